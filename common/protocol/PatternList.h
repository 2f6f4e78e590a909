#pragma once
// The machine's pattern memory as it reports it: the names frame M "PPN" (one frame of up to
// 99 entries) and the paged list M "PPM" (a chain of pages, each asked for with "RD").
// Every entry is read within the received bytes: an entry cut off by the frame's end is not
// read, and the paged list never grows past MaxEntries however many pages arrive.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/protocol/FrameView.h"
#include "common/protocol/MachineStatus.h"

// PatternListEntry: number, 8-character name (a NUL shown as a blank), stitch count.
struct PatternListEntry {
  std::uint16_t number = 0;
  std::string name;
  std::uint32_t stitches = 0;
  bool operator==(const PatternListEntry&) const = default;
};

// b0 + b1 * 256 + b2 * 65536.
std::uint32_t ReadUInt24(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);

// The first entry with the given number, or null.
const PatternListEntry* findPattern(const std::vector<PatternListEntry>& entries, int number);

// M "PPN": the current number (byte 9) and the entries from byte 10.
struct PatternNames {
  int current = 0;
  std::vector<PatternListEntry> entries;
  std::optional<RepeatCount> repeat;  // only when the frame reaches byte 1598 and byte 1594 is 'R'
};
std::optional<PatternNames> decodePatternNames(const FrameView& frame);

// Current pattern number of a M "PPM" page (bytes 9-10).
std::optional<int> currentPatternOfPage(const FrameView& frame);

// The paged pattern list of one machine window.
class PatternListCollector {
 public:
  static constexpr std::size_t MaxEntries = 65535;
  // Every page that is not the last makes the window ask for the next one. A list ends within
  // this many pages (twice what the page index can name, for a start again at page 0), so a
  // machine answering "more" forever ends as a bad list.
  static constexpr int MaxChainPages = 512;

  // Where a page ends. The LAN program reads whole entries within the received bytes and
  // takes a cut-off entry as the page's end. The serial program ends a page at its payload
  // (6 + the length field) and takes an entry cut by that end as a bad page.
  enum class PageBound { ReceivedBytes, Payload };
  explicit PatternListCollector(PageBound bound = PageBound::ReceivedBytes) : bound_(bound) {}

  enum class PageResult : int {
    Complete = 0,  // the last page: the list is whole
    More = 1,      // more pages follow: ask for the next one
    Bad = -1,      // a malformed page: what was appended stays
    Dropped = 2,   // the frame is too short to be a page at all: nothing changed
  };

  PageResult ParsePatternListPage(const FrameView& frame);

  const std::vector<PatternListEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

 private:
  PageResult parsePage(const FrameView& frame);

  PageBound bound_;
  std::vector<PatternListEntry> entries_;
  int chainPages_ = 0;  // pages since the last list ended
};
