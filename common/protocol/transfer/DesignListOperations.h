#pragma once
// What the machine reports about the designs in its memory, and how each report changes the
// design-list cache. Pure functions on a list; DesignListCache loads and saves around them.
// Frame offsets count from the frame's first 'U'.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/transfer/DesignListEntry.h"

// A design as the machine names it.
struct MachineDesign {
  std::int32_t number = 0;
  std::string name;  // the machine's bytes
  std::int32_t stitches = 0;
};

// M "PPE": number byte 9, name bytes 10..17 (a zero byte ends it), stitches u24 at 18.
std::optional<MachineDesign> readConfirmation8(ByteView frame);
// M "PPF": number u16 at 9, name bytes 11..18, stitches u24 at 19.
std::optional<MachineDesign> readConfirmation16(ByteView frame);

struct MachineDesignList {
  std::int32_t current = 0;  // the machine's current design; 0 none
  std::vector<MachineDesign> designs;
};
// M "PPN": current number byte 9, then at most 99 entries of 16 bytes from byte 10 up to one
// whose first byte is 0 (number byte 0, name bytes 2..9 with zero bytes read as blanks,
// stitches u24 at 12). Entries the frame does not hold whole are not read.
std::optional<MachineDesignList> readPatternNames8(ByteView frame);

// Paths of files that are not designs (design data, ".uxy", ".u01"), in any case.
bool isNotADesignPath(std::string_view path);
// Equal once blanks and control characters around them are trimmed and letters upper-cased.
bool sameNameLoosely(std::string_view a, std::string_view b);

// A new pending entry at the front.
void addSentDesign(DesignList& list, TEmbThumbnail entry);

// The newest pending entry of this machine whose name matches (or any, when the sidecar was
// not sent) takes the machine's number, name and stitches. True when one did.
bool confirmSentDesign(DesignList& list, std::string_view host, const MachineDesign& design, bool sidecarSent);

enum class DesignNumberWidth { Eight, Sixteen };

// Matches the cache against the machine's whole list: every pending entry of this machine
// takes the current number when its name matches; entries of this machine that the machine
// no longer holds are removed; entries of other machines stay. Returns the PC path of the
// current design when the cache knows it. A list with no current design changes nothing.
std::optional<std::string> reconcileDesignList(DesignList& list, std::string_view host, const MachineDesignList& machine,
                                               bool sidecarSent, DesignNumberWidth width);

struct DesignFileLookup {
  bool suspended = false;  // the newest entry is not a design: no look-up was made
  std::optional<std::string> path;
};
// The PC file of the design a status frame names.
DesignFileLookup findCurrentDesignFile(const DesignList& list, std::string_view host, std::int32_t number,
                                       std::string_view name, std::int32_t stitches);
