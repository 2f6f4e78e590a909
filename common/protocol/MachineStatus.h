#pragma once
// What a machine reports about itself: its model, its state, the design it is working on and
// how far it has got. Each decoder turns one received frame into plain values; a frame too
// short for the fields it must carry decodes to nothing, so a handler never reads past it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/MachineStates.h"

// ---- models -----------------------------------------------------------------------------

enum class ModelIcon { VXA, VXB, VXK, VXM, Unknown };

struct MachineTypeInfo {
  std::string_view label;
  int needleCount = 15;
};

// MachineTypeTable: the model of a status frame's type code; unknown codes read "V**".
MachineTypeInfo machineTypeFor(int typeCode);
// The icon follows the label text, not the code.
ModelIcon modelIconForLabel(std::string_view label);
// Models whose production data are read by the detailed production window (Tdetail3).
bool isDetailGroup(std::string_view label);

inline constexpr std::string_view UnknownModelLabel = "Unknown";

// ---- repeat counter and progress ----------------------------------------------------------

struct RepeatCount {
  int total = 0;    // number of repeats, n
  int current = 0;  // current repeat, 0-based, c
  bool operator==(const RepeatCount&) const = default;
};

// "c+1 / n", or empty while fewer than two repeats are set.
std::string repeatCounterText(RepeatCount repeat);
inline bool repeatCounterShown(RepeatCount repeat) { return repeat.total >= 2; }

// The machine counts stitches from 1024. A design of fewer stitches gives an empty bar rather
// than a negative maximum.
int progressMaximumFor(std::uint32_t stitches);
// Position kept from a status frame's progress value: 0 up to 1024.
int keptProgressFor(std::uint32_t progressValue);
// Position of a progress report: models 1 to 9 and 13 count from 1024, the others from 0.
int reportedProgressFor(std::uint32_t progressValue, int typeCode);

// ---- design line ----------------------------------------------------------------------------

inline constexpr std::string_view PatternNotFoundText = "Pattern is not found.";
inline constexpr std::string_view DesignLineHeading = "ID   Name      Stitches";

// The design line "%003d  %-10s%d\n": number, name padded to ten characters, stitch count.
std::string designLine(int number, std::string_view name, std::uint32_t stitches);

// Machine text of a fixed field as UTF-8: every byte one Latin-1 character, control bytes shown
// as blanks. With stopAtNul the text ends at the first NUL (a C string in a fixed field);
// otherwise each NUL is a blank.
std::string machineFieldText(ByteView field, bool stopAtNul);

// ---- frames -----------------------------------------------------------------------------------

// MachineStatusFrame, M "PI" 0xFF.
struct MachineStatus {
  int typeCode = 0;
  bool hasDesign = false;
  // The fields below are set only when hasDesign.
  int designNumber = 0;
  std::string designName;  // exactly the frame's 8 name bytes, up to a NUL
  std::uint32_t stitches = 0;
  bool designTop = false;
  std::optional<RepeatCount> repeat;
  std::uint32_t progressValue = 0;
};
std::optional<MachineStatus> decodeMachineStatus(const FrameView& frame);

enum class StateIcon { Unchanged, None, Drive, Stop, Change, EndStop };
enum class WindowShade { Unchanged, Face, Shadow };

// The state frames M "DD?" and "DS?".
struct MachineStateChange {
  char letter = 0;  // 'D', 'F' ('D' 'D' ...) or 'E', 'M', 'N', 'S', 'T' ('D' 'S' ...)
  StateIcon icon = StateIcon::Unchanged;
  WindowShade shade = WindowShade::Unchanged;
  int machineState = 0;
  bool zeroProgress = false;
  std::optional<RepeatCount> repeat;  // "DDF"
  bool error = false;                 // "DSE"
  std::uint16_t errorNumber = 0;      // shown number, bytes 9-10
  std::uint8_t errorTextCode = 0;     // the text is chosen by byte 9 alone
};
std::optional<MachineStateChange> decodeStateFrame(const FrameView& frame);

// Progress report I "%G" 0xFF.
struct ProgressReport {
  RepeatCount repeat;
  std::uint32_t value = 0;
};
std::optional<ProgressReport> decodeProgressReport(const FrameView& frame);

// Design-top reply O "DT": byte 8 'Y' on, 'N' off, anything else neither.
enum class DesignTopReply { On, Off, Neither };
std::optional<DesignTopReply> decodeDesignTop(const FrameView& frame);
