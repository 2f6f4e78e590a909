#pragma once
// The frames of remote operation: the requests and settings the PC sends to a machine's
// remote panel and setting dialogs, and the machine's replies. Both programs use them.
//
// Offsets. Every offset named in this module counts from the frame's first 'U' (a frame
// offset). A frame the PC sends is preceded by six zero bytes, which go out too, so in the
// sent buffer a field stands at frame offset + SentOffset (the payload length field, frame
// offset 4, is at index 10 of the sent buffer). The builders return the whole sent buffer;
// the parsers take the received frame from its first 'U' with its length, and refuse a
// frame too short for the fields they read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/PatternList.h"

namespace remote {

inline constexpr std::size_t SentOffset = 6;
// Index in the sent buffer of a field at the given frame offset.
constexpr std::size_t sentIndex(std::size_t frameOffset) { return frameOffset + SentOffset; }

// ---- requests (17 bytes each) ---------------------------------------------------------------

enum class Request {
  MachineStatus,     // R "RIR"   -> M "PI" 0xFF
  CreateSettings,    // R "RCR"   -> M "RCR"
  NeedleSettings,    // R "RND"   -> M "PN" 0xFF
  FrameOutSettings,  // R "RFO"   -> M "PF" 0xFF
  DirectPosition,    // R "RW" 0xFF -> M "FD" 0xFF
  OffsetSettings,    // R "ROF"   -> M "POF"
  AdjustSettings,    // R "RAD"   -> M "RAD"
  OriginSetting,     // R "ROG"   -> M "PO" 0xFF
  RepeatSettings,    // R "RRP"   -> M "RRP"
  PatternList,       // R "RD" 0xFF -> M "PPN" and M "PPM"
  MachineState,      // R "RJ" 0xFF -> a state frame
  LetterClose,       // R "RI" 0xFF, after letters were sent
};
Bytes buildRequest(Request request);

// ---- settings the PC sends --------------------------------------------------------------------

// O "DT" 'Y' | 'N': design top on or off (17 bytes).
Bytes buildDesignTop(bool on);

// M "FC" 0xFF '/' letter value: one data-creation option (20 bytes).
Bytes buildCreateOption(char letter, std::uint8_t value);

// M "FC" 0xFF '/' 'Z' 0: the PC operates the machine from now on; sent once as the serial
// program enters remote mode (20 bytes).
Bytes buildRemoteModeStart();

inline constexpr std::size_t CreateOptionsSize = 25;
using CreateOptionBytes = std::array<std::uint8_t, CreateOptionsSize>;
// M "RCR" with the whole 25-byte option record (42 bytes).
Bytes buildCreateDefaults(const CreateOptionBytes& options);

// ColorChangeEntry: byte 0 needle (bits 0-5), borer (bit 6), stop (bit 7); byte 1 frame out
// (bit 0), speed change code (bits 1-3).
struct ColorChangeEntry {
  std::uint8_t needleByte = 0;
  std::uint8_t flagsByte = 0;
  int needle() const { return needleByte & 0x3F; }
  bool operator==(const ColorChangeEntry&) const = default;
};
inline constexpr std::size_t ColorChangePositions = 250;

// M "PN" 0xFF: change count and 250 positions; entries past the given ones go out as zero
// pairs, entries past 250 are not sent (518 bytes).
Bytes buildNeedleSet(std::uint8_t changeCount, const std::vector<ColorChangeEntry>& entries);

// M "PF" 0xFF: X and Y distance (tenths of a millimetre) and the entries, copied until the
// list ends or an entry has needle byte 0; byte 16 counts the copied entries with a needle
// (525 bytes).
Bytes buildFrameOutSet(std::int16_t x, std::int16_t y, const std::vector<ColorChangeEntry>& entries);

// M "LS" 0xFF 'Y': letters (1 to 15 bytes, already in the machine's 8-bit set), font style
// 0-2, size code 0-3, area limit in mm. The LAN program sends it padded with zeros to 44
// bytes, the serial program as it is (n + 29 bytes). Empty when there are no letters or more
// than 15.
enum class LetterFrameSize { Padded, Exact };
Bytes buildLetters(std::string_view letters, std::uint8_t style, std::uint8_t size, std::uint16_t areaLimit,
                   LetterFrameSize frameSize = LetterFrameSize::Padded);

// M "FD" 0xFF: move to a stitch number, or to a colour-change number (28 bytes).
Bytes buildDirectMoveToStitch(std::int32_t stitch);
Bytes buildDirectMoveToChange(std::uint16_t change);

// M "FFE" / "FFP" / "FFR": register, return to, repair the frame position (18 bytes).
enum class FramePosition { Entry, Return, Repair };
Bytes buildFramePosition(FramePosition command);

// M "PPP": select, delete or rename a pattern in the machine's memory; name: 8 bytes,
// shorter names padded with blanks (29 bytes).
enum class PatternOperation : std::uint8_t { Select = 1, Delete = 2, Rename = 3 };
Bytes buildPatternOperation(PatternOperation operation, std::uint16_t number, std::string_view name);

// M "POF" '/' X '/' Y, tenths of a millimetre (23 bytes).
Bytes buildOffsetSet(std::int16_t x, std::int16_t y);

// M "PAA": X and Y scale (percent), angle (degrees), width (tenths of a mm), conversion (25 bytes).
struct AdjustData {
  std::int16_t xScale = 100;
  std::int16_t yScale = 100;
  std::int16_t angle = 0;
  std::int8_t width = 0;
  std::uint8_t conversion = 0;
  bool operator==(const AdjustData&) const = default;
};
Bytes buildAdjustSet(const AdjustData& adjust);

// M "PO" 0xFF '/' 's' | 'r': auto origin on or off (19 bytes).
Bytes buildOriginSet(bool on);
// The same frame with its code byte as given: zorvolink sends 0 when neither item is chosen.
inline constexpr std::uint8_t OriginOnCode = 's';
inline constexpr std::uint8_t OriginOffCode = 'r';
Bytes buildOriginSetCode(std::uint8_t code);

// M "PKA": repeat pieces, spaces (tenths of a mm) and priority byte ('x' or 'y', or what was
// kept) (24 bytes).
struct RepeatData {
  std::uint8_t piecesX = 0;
  std::uint8_t piecesY = 0;
  std::int16_t spaceX = 0;
  std::int16_t spaceY = 0;
  std::uint8_t priority = 0;  // the reply's 0 (X) or 1 (Y); the command's 'x' or 'y'
  bool operator==(const RepeatData&) const = default;
};
Bytes buildRepeatSet(const RepeatData& repeat);
// The command's priority letter for the reply's number: 0 'x', 1 'y', anything else unchanged.
std::uint8_t repeatPriorityLetter(std::uint8_t replyPriority);

// ---- replies from the machine ------------------------------------------------------------------
// Each parser takes the received frame (offset 0 at its first 'U') and its length and gives
// nothing when the frame is not that reply or is too short for the fields read. Fields and
// entries are read only from the data before the closing 0x0D 0x00: a reply one field short
// is refused, never filled up with its end mark.

// M "PI" 0xFF as the remote panel shows it (bytes 9 to 34).
struct PanelStatus {
  bool hasPattern = false;      // byte 9 not 0
  std::uint16_t number = 0;     // 10-11
  std::string name;             // 12-20, up to 8 bytes before a zero byte (Latin-1 as UTF-8)
  std::uint32_t stitches = 0;   // 22-25
  bool designTop = false;       // 27 'Y'
  bool capFrame = false;        // 29 'Y'
  std::uint8_t capMode = 0;     // 34: 0 normal, 1 wide, other: leave the indicators
  std::uint8_t needle = 0;      // 31
  std::uint8_t typeCode = 0;    // 32
  bool convertCap = false;      // 33 'Y'
};
inline constexpr std::size_t PanelStatusMinimumSize = 35;
std::optional<PanelStatus> parsePanelStatus(const std::uint8_t* bytes, std::size_t length);

// M "RCR": the 25-byte option record at bytes 9 to 33.
std::optional<CreateOptionBytes> parseCreateSettings(const std::uint8_t* bytes, std::size_t length);
// What the panel's cap indicators take from it.
struct CapModes {
  bool capFrame = false;    // option byte 10
  bool wideCap = false;     // option byte 24
  bool convertCap = false;  // option byte 23
};
CapModes capModesOf(const CreateOptionBytes& options);

// O "DT": byte 8.
enum class DesignTopState { On, Off, Neither };
std::optional<DesignTopState> parseDesignTopReply(const std::uint8_t* bytes, std::size_t length);

// The serial panel's displays: M "PX" 0xFF speed (10-11), M "PH" 0xFF stitch count (10-13),
// M "PXX" speed (10-11) and stitch count (14-17), M "PL" 0xFF needle number (10, signed).
std::optional<std::uint16_t> parseSpeedReply(const std::uint8_t* bytes, std::size_t length);
std::optional<std::uint32_t> parseStitchCountReply(const std::uint8_t* bytes, std::size_t length);
struct SpeedAndStitches {
  std::uint16_t speed = 0;
  std::uint32_t stitches = 0;
};
inline constexpr std::size_t SpeedAndStitchesMinimumSize = 18;
std::optional<SpeedAndStitches> parseSpeedAndStitchReply(const std::uint8_t* bytes, std::size_t length);
inline constexpr std::size_t NeedleNumberMinimumSize = 11;
std::optional<std::int8_t> parseNeedleNumberReply(const std::uint8_t* bytes, std::size_t length);

// M "PN" 0xFF: change count (byte 9) and the entries from byte 10 that the frame holds, at
// most 250; the count is cut to the entries held.
struct NeedleReply {
  std::uint8_t changeCount = 0;
  std::vector<ColorChangeEntry> entries;
  // The rows a list can show: the count, clamped to the entries held.
  std::size_t rows() const { return changeCount < entries.size() ? changeCount : entries.size(); }
};
std::optional<NeedleReply> parseNeedleReply(const std::uint8_t* bytes, std::size_t length);

// M "PF" 0xFF: X (10-11), Y (13-14), change count (16), entries from 17: as many as the count
// names, at most 250 and no more than the frame holds; the count is cut to the entries read.
struct FrameOutReply {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t changeCount = 0;
  std::vector<ColorChangeEntry> entries;
};
std::optional<FrameOutReply> parseFrameOutReply(const std::uint8_t* bytes, std::size_t length);

// M "FD" 0xFF: stitch number (10-13), colour-change number (15-16).
struct DirectPosition {
  std::int32_t stitch = 0;
  std::uint16_t change = 0;
};
std::optional<DirectPosition> parseDirectReply(const std::uint8_t* bytes, std::size_t length);

// M "POF": X (10-11), Y (13-14).
struct OffsetData {
  std::int16_t x = 0;
  std::int16_t y = 0;
};
std::optional<OffsetData> parseOffsetReply(const std::uint8_t* bytes, std::size_t length);

// M "RAD": bytes 9 to 16.
std::optional<AdjustData> parseAdjustReply(const std::uint8_t* bytes, std::size_t length);

// M "PO" 0xFF: byte 10 's' is on, anything else off.
std::optional<bool> parseOriginReply(const std::uint8_t* bytes, std::size_t length);

// M "RRP": bytes 9 to 15 (priority as the reply's number).
std::optional<RepeatData> parseRepeatReply(const std::uint8_t* bytes, std::size_t length);

// Patterns of the machine's memory are PatternListEntry (PatternList.h): the name's 8 bytes
// with a zero byte shown as a blank.

// M "PPN": current pattern (byte 9) and the 16-byte entries from byte 10 up to the first with
// number 0, as far as the frame holds them, at most 250.
struct PatternNamesReply {
  int current = 0;
  std::vector<PatternListEntry> entries;
};
inline constexpr std::size_t PatternNamesMaximum = 250;
std::optional<PatternNamesReply> parsePatternNamesReply(const std::uint8_t* bytes, std::size_t length);

// M "PPM" page: current pattern (9-10), last page (11), this page (12), entries from 13 up to
// the first with number 0 as far as the frame holds them; bad when an entry's bytes 14-15 are
// not both 0 or the page index is above the last.
struct PatternListPage {
  int current = 0;
  int lastPage = 0;
  int page = 0;
  bool bad = false;
  std::vector<PatternListEntry> entries;
};
std::optional<PatternListPage> parsePatternListPage(const std::uint8_t* bytes, std::size_t length);

// The pattern line "%003d  %-10s%d\n" of the entry with the current number; with no current
// number, no entries, or no matching entry: the line of pattern 000 "????????" with 0 stitches.
std::string currentPatternLine(int current, const std::vector<PatternListEntry>& entries);
// The serial panel's line for a complete M "PPM" list: as currentPatternLine, but an empty list
// shows pattern 000 with no name.
std::string listPatternLine(int current, const std::vector<PatternListEntry>& entries);
// The line itself is the machine window's designLine (MachineStatus.h).

}  // namespace remote
