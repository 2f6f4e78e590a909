/*
 * Describes the 25-byte data-creation record and converts between it, the machines' frames and the
 * dialogs' controls. Table holds one CreateOptionInfo per record byte in record order;
 * createOptionInfo indexes it by field, and the set-frame and edit helpers take each option's
 * kind, letter and range from it. A CreateTypePolicy maps a machine's type code to a rule type
 * before the per-type rules apply: createOptionEnabled, createDefaultsTemplateFor and
 * buildCreateDefaultsFor. buildCreateDefaultsFor copies one of the fixed Templates and overwrites
 * selected record bytes in the copy. All tables are constant, so calls share no changing state.
 */
#include "common/protocol/remote/CreateOptions.h"

#include <algorithm>

#include "common/core/Tenths.h"
#include "common/formats/MillimetreEdit.h"
#include "common/protocol/FrameView.h"

namespace remote {

namespace {

using F = CreateField;
using K = CreateKind;

// Entry i must describe record byte i, because createOptionInfo indexes this array by the field's
// value. The set-frame letter is not always 'A' plus the index: the cap frame has none, and the
// wide cap mode uses 'K'.
const std::array<CreateOptionInfo, CreateFieldCount> Table = {{
    {F::ThreadBreakBack, 'A', K::Flag, 0, 1, 4, "cbThreadBreakBack", " 4.T\xEF\xBD\x88read break back"},
    {F::AllHeadMending, 'B', K::Flag, 0, 1, 23, "cbAllHeadMending", "23.All head mending"},
    {F::SlowMendOut, 'C', K::Flag, 0, 1, 24, "cbSlowMendOut", "24.Slow(Mend out)"},
    {F::AutoThreadCut, 'D', K::Flag, 0, 1, 8, "cbAutoThreadCut", " 8.Auto thread cut"},
    {F::CutAtNullJump, 'E', K::Flag, 0, 1, 10, "cbCutAtNullJump", "10.Cut at null jump"},
    {F::CutAtJump, 'F', K::Number, 0, 8, 9, "gbCutAtJumpData", " 9.Cut at jump data"},
    {F::ChangeIsAlwaysCut, 'G', K::Flag, 0, 1, 11, "cbChangeIsAlwaysCut", "11.Change is always cut"},
    {F::FullLengthCut, 'H', K::Flag, 0, 1, 14, "cbFullLengthCut", "14.Full length cut"},
    {F::LockStitchAtStart, 'I', K::Flag, 0, 1, 18, "cbLockStitchAtStart", "18.Lock stitch at start"},
    {F::ThreadBackLong, 'J', K::Flag, 0, 1, 15, "cbThreadBackLong", "15.Long lock stitch"},
    {F::CapFrame, 0, K::ReadOnly, 0, 1, 0, "", ""},
    {F::QuickStartMode, 'L', K::Flag, 0, 1, 7, "cbQuickStartMode", " 7.Quick start mode"},
    {F::WidthDataLimit, 'M', K::Number, 1, 13, 5, "gbWidthDataLimit", " 5.Width data limit"},
    {F::KeepNullData, 'N', K::Flag, 0, 1, 1, "cbKeepNullData", " 1.Keep null stitch(CHG.)"},
    {F::SkipNullData, 'O', K::Flag, 0, 1, 2, "cbSkipNullData", " 2.Skip null stitch"},
    {F::CombJumpData, 'P', K::Flag, 0, 1, 3, "cbCombJumpData", " 3.Combine jump"},
    {F::StitchSweep, 'Q', K::Flag, 0, 1, 12, "cbStitchSweep", "12. Stitch sweeper"},
    {F::SweepLength, 'R', K::Tenths, 1, 8, 13, "rgSweepLength", "13.Sweep length"},
    {F::DataFormat, 'S', K::Choice, 0, 3, 16, "rgDataFormat", "16.Data Format"},
    {F::Trace, 'T', K::Flag, 0, 1, 20, "cbTrace", "20.Trace"},
    {F::MakeTraceData, 'U', K::Flag, 0, 1, 21, "cbMakeTraceData", "21.Make trace data"},
    {F::TraceType, 'V', K::Choice, 0, 1, 17, "rgTraceType", "17.Trace type"},
    {F::AdjustWidthAllPattern, 'W', K::Tenths, -10, 10, 19, "gbAdjustWidthAllPattern", "19.Width data all"},
    {F::ConvertCap, 'X', K::Flag, 0, 1, 6, "cbConvertCap", " 6.Convert Cap"},
    {F::WideCapMode, 'K', K::Flag, 0, 1, 22, "cbWideCapMode", "22.Wide cap mode"},
}};

// The five default frames as the machines expect them.
const std::array<CreateDefaultsFrame, 5> Templates = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x3c, 0x55, 0x4d, 0x1e, 0x00, 0x52, 0x43, 0x52, 0x01, 0x00, 0x00, 0x01, 0x01, 0x03,
     0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0d, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x3c, 0x55, 0x4d, 0x1e, 0x00, 0x52, 0x43, 0x52, 0x01, 0x00, 0x00, 0x01, 0x01, 0x03,
     0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0d, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x3c, 0x55, 0x4d, 0x1e, 0x00, 0x52, 0x43, 0x52, 0x01, 0x00, 0x00, 0x01, 0x01, 0x03,
     0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x3c, 0x55, 0x4d, 0x1e, 0x00, 0x52, 0x43, 0x52, 0x01, 0x00, 0x00, 0x01, 0x01, 0x03,
     0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x3c, 0x55, 0x4d, 0x1e, 0x00, 0x52, 0x43, 0x52, 0x01, 0x00, 0x00, 0x01, 0x01, 0x03,
     0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0d, 0x00},
}};

// The record's place in a sent default frame.
constexpr std::size_t DefaultsRecordIndex = sentIndex(9);

bool isOneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

std::optional<CreateOptions> CreateOptions::read(const std::uint8_t* bytes, std::size_t length) {
  // A null pointer or a buffer shorter than the record gives nothing. Bytes past the 25th are
  // ignored.
  if (!bytes || length < CreateFieldCount) return std::nullopt;
  CreateOptions options;
  std::copy(bytes, bytes + CreateFieldCount, options.bytes.begin());
  return options;
}

std::optional<CreateOptions> CreateOptions::ofFrame(const std::uint8_t* frame, std::size_t length) {
  // parseCreateSettings alone decides whether the frame qualifies; its record is wrapped
  // unchanged.
  const auto record = parseCreateSettings(frame, length);
  if (!record) return std::nullopt;
  return CreateOptions{*record};
}

CreateOptions CreateOptions::stored() const {
  CreateOptions result = *this;
  // Flag and read-only bytes are normalised to 0 or 1, so a received 0x05 is kept as 1. Number,
  // Tenths and Choice bytes keep their received values, even when they fall outside the table's
  // range.
  for (const CreateOptionInfo& info : Table)
    if (info.kind == CreateKind::Flag || info.kind == CreateKind::ReadOnly) result[info.field] = (*this)[info.field] != 0 ? 1 : 0;
  return result;
}

const std::array<CreateOptionInfo, CreateFieldCount>& createOptionTable() { return Table; }

const CreateOptionInfo& createOptionInfo(CreateField field) { return Table[static_cast<std::size_t>(field)]; }

std::uint8_t createOptionByte(const CreateOptionInfo& info, int value) {
  // A flag sends 1 for any non-zero value. Other kinds send the low byte, so -5 goes as 0xFB and
  // 300 as 0x2C.
  if (info.kind == CreateKind::Flag) return value != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(value & 0xFF);
}

Bytes buildCreateOptionSet(CreateField field, int value) {
  const CreateOptionInfo& info = createOptionInfo(field);
  return buildCreateOption(info.letter, createOptionByte(info, value));
}

// Types 9 and 13 follow the type-8 rules; every other code passes through unchanged.
int lanCreateType(int typeCode) { return typeCode == 9 || typeCode == 13 ? 8 : typeCode; }

int ownCreateType(int typeCode) { return typeCode; }

namespace {

// The options a machine type leaves disabled, by the letters of their record bytes (byte i is
// 'A' + i: Y is the wide cap mode); a type without a row enables every option.
struct CreateProfileRow {
  int firstType;
  int lastType;
  std::string_view disabled;
};
constexpr std::array<CreateProfileRow, 4> CreateProfiles = {{
    {1, 1, "YTUBC"},
    {2, 2, "YTU"},
    {3, 4, "YTUH"},
    {5, 8, "YTUHAJI"},
}};

}  // namespace

bool createOptionEnabled(CreateField field, int ruleType) {
  if (field == F::CapFrame) return false;  // it has no control
  // Profile letters name record bytes as 'A' plus the index, not the set-frame letters, so 'Y' is
  // the wide cap mode. For example, rule type 3 with FullLengthCut (index 7, letter 'H') finds 'H'
  // in "YTUH", so that option is disabled.
  const char letter = static_cast<char>('A' + static_cast<int>(field));
  for (const CreateProfileRow& row : CreateProfiles)
    if (ruleType >= row.firstType && ruleType <= row.lastType) return row.disabled.find(letter) == std::string_view::npos;
  return true;
}

const CreateDefaultsFrame& createDefaultsTemplate(int number) {
  // Numbers outside 1 to 5 are clamped, so 0 gives template 1 and 9 gives template 5.
  return Templates[static_cast<std::size_t>(std::clamp(number, 1, 5) - 1)];
}

int createDefaultsTemplateFor(int ruleType) {
  switch (ruleType) {
    case 1: return 1;
    case 2: return 2;
    case 4:
    case 8: return 4;
    case 5:
    case 6: return 5;
    // Types 3 and 7, and every type outside 1 to 8, use template 3.
    default: return 3;
  }
}

Bytes buildCreateDefaultsFor(int ruleType, const CreateOptions& cells, std::uint8_t capFrame) {
  const CreateDefaultsFrame& chosen = createDefaultsTemplate(createDefaultsTemplateFor(ruleType));
  // The template is copied so the shared constant stays untouched. Every record byte not written
  // below keeps the template's value.
  Bytes frame(chosen.begin(), chosen.end());
  const auto put = [&frame](CreateField field, std::uint8_t value) {
    // Record byte i sits at DefaultsRecordIndex + i in the frame.
    frame[DefaultsRecordIndex + static_cast<std::size_t>(field)] = value;
  };
  // Only type 1 sends the dialog's AllHeadMending; every other type sends 0.
  put(F::AllHeadMending, ruleType == 1 ? cells[F::AllHeadMending] : 0);
  // SlowMendOut is fixed by type: 0 for types 2, 3, 5, 6 and 7, and 1 for types 4 and 8. Type 1
  // and any other type send the dialog's value.
  if (isOneOf(ruleType, {2, 3, 5, 6, 7}))
    put(F::SlowMendOut, 0);
  else if (isOneOf(ruleType, {4, 8}))
    put(F::SlowMendOut, 1);
  else
    put(F::SlowMendOut, cells[F::SlowMendOut]);
  // Types 1 and 2 always send FullLengthCut as 0.
  put(F::FullLengthCut, isOneOf(ruleType, {1, 2}) ? 0 : cells[F::FullLengthCut]);
  // The cap frame comes from the caller rather than from cells.
  put(F::CapFrame, capFrame);
  put(F::Trace, cells[F::Trace]);
  put(F::MakeTraceData, cells[F::MakeTraceData]);
  put(F::WideCapMode, cells[F::WideCapMode]);
  return frame;
}

namespace {

// An optional '-', then digits with at most one '.'.
bool isDecimalText(std::string_view text) {
  // Accepts "1.", ".5" and "-.5". An empty text, or a lone "-" once the sign is removed, is
  // rejected.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

CreateEditChange createEditChange(const CreateOptionInfo& info, std::string_view text, int position) {
  // These partial inputs leave both the track bar and the edit unchanged, so typing can continue.
  if (text.empty() || text == "-" || text == "." || text == "-.") return {};
  const bool tenths = info.kind == CreateKind::Tenths;
  // For whole numbers a decimal point counts as invalid, so "2.5" puts the current position back
  // into the edit. For Tenths options, any invalid text empties the edit.
  if (!isDecimalText(text) || (!tenths && text.find('.') != std::string_view::npos))
    return {std::nullopt, tenths ? std::string() : createEditText(info, position)};
  const TenthsResult parsed = parseTenths(text);
  // Digits beyond what a 32-bit number holds: as far as the range goes.
  const std::int64_t tenthsValue =
      parsed.status == TenthsStatus::Ok ? parsed.value : (text.front() == '-' ? -(1LL << 40) : (1LL << 40));
  // Whole numbers drop the tenths: "8" parses as 80 tenths and gives 8.
  const std::int64_t value = tenths ? tenthsValue : tenthsValue / 10;
  const int limited = static_cast<int>(std::clamp<std::int64_t>(value, info.low, info.high));
  CreateEditChange change{limited, std::nullopt};
  const auto point = text.find('.');
  // A text with two or more digits after the point is rewritten from the limited value. For
  // AdjustWidthAllPattern, "-0.55" gives -5 tenths and the text "-0.5".
  if (tenths && point != std::string_view::npos && text.size() - point > 2) change.text = createEditText(info, limited);
  return change;
}

std::string createEditText(const CreateOptionInfo& info, int position) {
  return info.kind == CreateKind::Tenths ? tenthsText(position) : std::to_string(position);
}

int createPositionOf(const CreateOptionInfo& info, std::uint8_t stored) {
  // Only a range that reaches below zero reads the byte as signed, so for AdjustWidthAllPattern
  // 0xFB gives -5. Unsigned values are then clamped, so WidthDataLimit stored as 0 shows as 1.
  const int value = info.low < 0 ? static_cast<int>(static_cast<std::int8_t>(stored)) : static_cast<int>(stored);
  return std::clamp(value, info.low, info.high);
}

}  // namespace remote
