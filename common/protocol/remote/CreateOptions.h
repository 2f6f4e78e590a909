#pragma once
// A machine's data-creation options: the 25-byte record `CreateOptions` that the M "RCR" reply
// carries at bytes 9 to 33 and the default-set frame carries after "RCR", the table of its
// options (letter of the M "FC" set frame, range, caption), the five 42-byte default frames,
// the bytes put into whichever default frame is sent, and which options each machine type
// takes. Both programs' data-creation dialogs use it; how a program maps its machines' type
// codes onto these rules is its own (CreateTypePolicy).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"
#include "common/protocol/remote/RemoteFrames.h"

namespace remote {

// The bytes of the record, in order.
enum class CreateField : std::uint8_t {
  ThreadBreakBack = 0,
  AllHeadMending = 1,
  SlowMendOut = 2,
  AutoThreadCut = 3,
  CutAtNullJump = 4,
  CutAtJump = 5,
  ChangeIsAlwaysCut = 6,
  FullLengthCut = 7,
  LockStitchAtStart = 8,
  ThreadBackLong = 9,
  CapFrame = 10,
  QuickStartMode = 11,
  WidthDataLimit = 12,
  KeepNullData = 13,
  SkipNullData = 14,
  CombJumpData = 15,
  StitchSweep = 16,
  SweepLength = 17,
  DataFormat = 18,
  Trace = 19,
  MakeTraceData = 20,
  TraceType = 21,
  AdjustWidthAllPattern = 22,
  ConvertCap = 23,
  WideCapMode = 24,
};
inline constexpr std::size_t CreateFieldCount = CreateOptionsSize;

struct CreateOptions {
  CreateOptionBytes bytes{};

  std::uint8_t operator[](CreateField field) const { return bytes[static_cast<std::size_t>(field)]; }
  std::uint8_t& operator[](CreateField field) { return bytes[static_cast<std::size_t>(field)]; }
  bool operator==(const CreateOptions&) const = default;

  // The record at the start of `bytes`; nothing when fewer than 25 bytes are held.
  static std::optional<CreateOptions> read(const std::uint8_t* bytes, std::size_t length);
  // The record of an M "RCR" frame (reply or default set), read at frame bytes 9 to 33;
  // nothing for another frame or one too short to hold it.
  static std::optional<CreateOptions> ofFrame(const std::uint8_t* frame, std::size_t length);
  // As the dialogs keep a received record: every flag byte as 1 when not 0, the numbers and
  // choices as they came.
  CreateOptions stored() const;
};

// How an option is set.
enum class CreateKind : std::uint8_t {
  Flag,     // a check box: 0 or 1
  Number,   // a track bar group, whole numbers
  Tenths,   // a track bar group shown as millimetres (position / 10); signed where low < 0
  Choice,   // a radio group
  ReadOnly, // the cap frame: only read
};

struct CreateOptionInfo {
  CreateField field;
  char letter;           // in the M "FC" set frame; 0: never sent alone
  CreateKind kind;
  int low;
  int high;
  int number;            // the number its caption starts with, 1 to 24; 0: no control
  const char* control;   // the control's name on the form
  const char* caption;   // the control's caption (UTF-8)
};

// The 25 options in record order.
const std::array<CreateOptionInfo, CreateFieldCount>& createOptionTable();
const CreateOptionInfo& createOptionInfo(CreateField field);

// The byte an option's M "FC" set frame carries: 1 or 0 for a flag, else the low byte of the
// value (two's complement for a negative value).
std::uint8_t createOptionByte(const CreateOptionInfo& info, int value);
// The 20-byte M "FC" frame of one option.
Bytes buildCreateOptionSet(CreateField field, int value);

// ---- machine types ----------------------------------------------------------------------------
// The rules below are written for the type codes 1 to 8 and "any other"; a program says, by
// its policy, which rule a type code of its machines follows (the LAN program's types 9 and
// 13 follow type 8, the serial program's follow "any other").
using CreateTypePolicy = int (*)(int typeCode);
int lanCreateType(int typeCode);
int ownCreateType(int typeCode);

// Whether the machine type (after the policy) takes the option; the cap frame never has a
// control.
bool createOptionEnabled(CreateField field, int ruleType);

// The five default frames, 42 bytes each, byte for byte (template 1 to 5).
inline constexpr std::size_t CreateDefaultsFrameSize = 42;
using CreateDefaultsFrame = std::array<std::uint8_t, CreateDefaultsFrameSize>;
const CreateDefaultsFrame& createDefaultsTemplate(int number);
// The template a machine type (after the policy) gets: 1 for 1, 2 for 2, 4 for 4 and 8, 5 for
// 5 and 6, 3 for any other.
int createDefaultsTemplateFor(int ruleType);
// The default-set frame for a machine type: its template with AllHeadMending, SlowMendOut and
// FullLengthCut by type (or from `cells`), CapFrame from `capFrame`, and Trace,
// MakeTraceData and WideCapMode from `cells`.
Bytes buildCreateDefaultsFor(int ruleType, const CreateOptions& cells, std::uint8_t capFrame);

// ---- the numeric groups ------------------------------------------------------------------------
// What a change of a group's edit text does to its track bar. The edit's text is tested for
// an optional '-', digits and at most one '.'; "", "-", "." and "-." are incomplete (nothing
// changes).
struct CreateEditChange {
  std::optional<int> position;     // where the track bar goes (already limited to the range)
  std::optional<std::string> text; // the edit's new text now ("" empties it)
  bool operator==(const CreateEditChange&) const = default;
};
// Whole numbers (CutAtJump, WidthDataLimit): a number moves the track bar, limited to the
// range; any other text (a '.' too) puts `position` back into the edit.
// Tenths (SweepLength, AdjustWidthAllPattern): a number of millimetres, truncated to tenths,
// moves the track bar, limited to the range, and a text with more than one decimal is
// rewritten with the tenths it gave; any other text empties the edit.
CreateEditChange createEditChange(const CreateOptionInfo& info, std::string_view text, int position);
// The edit's text for a track bar position: "8", "0.5", "-0.5".
std::string createEditText(const CreateOptionInfo& info, int position);
// The track bar position a stored value gives: limited to the range; AdjustWidthAllPattern is
// a signed byte.
int createPositionOf(const CreateOptionInfo& info, std::uint8_t stored);

}  // namespace remote
