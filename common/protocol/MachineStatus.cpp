/*
 * Turns the machine's status, state, progress and design-top frames into plain structs, and
 * supplies the helpers their handlers use to show them: model lookup by type code, repeat counter
 * text, progress positions offset by 1024, and the fixed-width design line. The status, state and
 * design-top decoders first take replyData of the received frame and read fixed byte offsets from
 * it. The progress report is read from the frame as it was received. Every field is read either
 * after a length check or through an optional read, and repeatAt runs only after its caller has
 * checked that the frame reaches the repeat bytes.
 */
#include "common/protocol/MachineStatus.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace {

struct TypeRow {
  int code;
  std::string_view label;
  int needles;
};

// Codes 10 to 12, codes above 13 and codes of 0 or below are absent, so machineTypeFor gives them
// OtherType.
constexpr std::array<TypeRow, 10> TypeRows{{
    {1, "VXK-0901", 12},
    {2, "VXK-A", 12},
    {3, "VXB", 15},
    {4, "VXA", 15},
    {5, "VXM", 7},
    {6, "VXK2", 12},
    {7, "VXB2", 15},
    {8, "VXA2", 15},
    {9, "VYA", 15},
    {13, "VXA3", 15},
}};

constexpr MachineTypeInfo OtherType{"V**", 15};

// Values below 0 become 0 and values above INT_MAX become INT_MAX; for example, a progress of 500
// minus 1024 gives 0, not -524.
int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

// Reads without a length check; callers first make sure the frame reaches currentOffset + 2.
RepeatCount repeatAt(const FrameView& frame, std::size_t totalOffset, std::size_t currentOffset) {
  return RepeatCount{*frame.u16(totalOffset), *frame.u16(currentOffset)};
}

// Number of characters in UTF-8 text.
std::size_t characterCount(std::string_view utf8) {
  // Counts every byte that is not a continuation byte (10xxxxxx), so "é" stored as 0xC3 0xA9
  // counts as one.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

MachineTypeInfo machineTypeFor(int typeCode) {
  for (const auto& row : TypeRows)
    if (row.code == typeCode) return MachineTypeInfo{row.label, row.needles};
  return OtherType;
}

ModelIcon modelIconForLabel(std::string_view label) {
  if (label == "VXA" || label == "VXA2" || label == "VYA" || label == "VXA3") return ModelIcon::VXA;
  if (label == "VXB" || label == "VXB2") return ModelIcon::VXB;
  if (label == "VXK-A" || label == "VXK-0901" || label == "VXK2") return ModelIcon::VXK;
  if (label == "VXM") return ModelIcon::VXM;
  return ModelIcon::Unknown;
}

bool isDetailGroup(std::string_view label) {
  return label == "VXM" || label == "VXK2" || label == "VXB2" || label == "VXA2" || label == "VYA" ||
         label == "VXA3";
}

// A total of 3 with current 0 gives "1 / 3"; a total of 0 or 1 gives an empty string.
std::string repeatCounterText(RepeatCount repeat) {
  if (!repeatCounterShown(repeat)) return {};
  return std::to_string(repeat.current + 1) + " / " + std::to_string(repeat.total);
}

// 5000 stitches give a maximum of 3976; 800 stitches give 0.
int progressMaximumFor(std::uint32_t stitches) { return clampToInt(std::int64_t{stitches} - 1024); }

// A value of 1500 keeps 476; any value up to 1024 keeps 0.
int keptProgressFor(std::uint32_t progressValue) {
  return progressValue > 1024 ? clampToInt(std::int64_t{progressValue} - 1024) : 0;
}

// A value of 1500 reports 476 on type 4 but 1500 on type 10; a value of 900 on type 4 clamps to 0.
int reportedProgressFor(std::uint32_t progressValue, int typeCode) {
  const bool fromDesignStart = (typeCode >= 1 && typeCode <= 9) || typeCode == 13;
  return clampToInt(std::int64_t{progressValue} - (fromDesignStart ? 1024 : 0));
}

std::string designLine(int number, std::string_view name, std::uint32_t stitches) {
  char numberText[16];
  // Prints at least three digits: 7 becomes "007" and 1234 keeps all four; 16 bytes hold any int.
  std::snprintf(numberText, sizeof numberText, "%03d", number);
  std::string line = numberText;
  line += "  ";
  line += name;
  // Padding counts characters, not bytes, so a two-byte UTF-8 letter takes one column. A name of
  // ten or more characters gets no padding and runs straight into the count.
  for (std::size_t n = characterCount(name); n < 10; ++n) line += ' ';
  line += std::to_string(stitches);
  line += '\n';
  return line;
}

std::string machineFieldText(ByteView field, bool stopAtNul) {
  std::string latin1;
  latin1.reserve(field.size());
  for (std::uint8_t byte : field) {
    if (byte == 0 && stopAtNul) break;
    // C0 controls, DEL and the C1 range 0x80-0x9F become blanks; without stopAtNul, a NUL falls in
    // the C0 range and becomes a blank too.
    const bool control = byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0);
    latin1.push_back(control ? ' ' : static_cast<char>(byte));
  }
  return latin1ToUtf8(latin1);
}

std::optional<MachineStatus> decodeMachineStatus(const FrameView& received) {
  const FrameView frame = replyData(received);
  constexpr std::size_t TypeOffset = 32;
  constexpr std::size_t ProgressEnd = 45;  // bytes 41-44
  const auto designFlag = frame.u8(9);
  const auto typeCode = frame.u8(TypeOffset);
  // A frame without a design needs only bytes 9 and 32, so a short frame that has them still
  // decodes.
  if (!designFlag || !typeCode) return std::nullopt;

  MachineStatus status;
  status.typeCode = *typeCode;
  status.hasDesign = *designFlag != 0;
  if (!status.hasDesign) return status;

  // The design fields reach byte 44, so a shorter frame is rejected even though its type code was
  // already read.
  if (frame.size() < ProgressEnd) return std::nullopt;
  status.designNumber = *frame.u16(10);
  // The name is bytes 12-19, cut at the first NUL; the stitch count is bytes 22-25.
  status.designName = machineFieldText(*frame.slice(12, 8), true);
  status.stitches = *frame.u32(22);
  status.designTop = *frame.u8(27) == 'Y';
  // Without an 'R' at byte 35 the repeat stays empty, and bytes 36-39 are not read.
  if (*frame.u8(35) == 'R') status.repeat = repeatAt(frame, 36, 38);
  status.progressValue = *frame.u32(41);
  return status;
}

std::optional<MachineStateChange> decodeStateFrame(const FrameView& received) {
  const FrameView frame = replyData(received);
  // Nine bytes is the least any state frame is taken at; the 'F' and 'E' cases check for the 13
  // and 11 bytes their further fields need.
  if (frame.type() != 'M' || frame.size() < 9) return std::nullopt;
  MachineStateChange change;
  change.letter = static_cast<char>(frame.letter(2));
  if (frame.hasLetters("DD")) {
    switch (change.letter) {
      case 'D':
        change.icon = StateIcon::Drive;
        change.shade = WindowShade::Face;
        change.machineState = MachineState::Busy;
        return change;
      case 'F':
        // The repeat total and current are bytes 9-10 and 11-12, so 13 bytes are needed.
        if (frame.size() < 13) return std::nullopt;
        change.icon = StateIcon::EndStop;
        change.shade = WindowShade::Shadow;
        change.machineState = MachineState::Menu;
        change.zeroProgress = true;
        change.repeat = repeatAt(frame, 9, 11);
        return change;
      default:
        return std::nullopt;
    }
  }
  if (!frame.hasLetters("DS")) return std::nullopt;
  switch (change.letter) {
    case 'E':
      if (frame.size() < 11) return std::nullopt;
      change.icon = StateIcon::None;
      change.machineState = MachineState::Error;
      change.error = true;
      // errorNumber reads bytes 9-10, while errorTextCode takes byte 9 alone from the same place.
      change.errorNumber = *frame.u16(9);
      change.errorTextCode = *frame.u8(9);
      return change;
    case 'M':
      // Icon and shade stay Unchanged, so only the state moves to Menu.
      change.machineState = MachineState::Menu;
      return change;
    case 'N':
      change.icon = StateIcon::Stop;
      change.shade = WindowShade::Shadow;
      change.machineState = MachineState::Ready;
      return change;
    case 'S':
      change.icon = StateIcon::Change;
      change.machineState = MachineState::ColourChange;
      return change;
    case 'T':
      change.icon = StateIcon::EndStop;
      change.shade = WindowShade::Shadow;
      change.machineState = MachineState::Ready;
      return change;
    default:
      return std::nullopt;
  }
}

// Read as it came: the LAN link completes this report at its length field's count, short of
// its end mark, so its last bytes are data even when they are 0x0D 0x00.
std::optional<ProgressReport> decodeProgressReport(const FrameView& frame) {
  // The repeat at bytes 10-13 and the value at bytes 15-18 need 19 bytes; byte 14 is not read.
  if (frame.size() < 19) return std::nullopt;
  return ProgressReport{repeatAt(frame, 10, 12), *frame.u32(15)};
}

std::optional<DesignTopReply> decodeDesignTop(const FrameView& received) {
  const FrameView frame = replyData(received);
  const auto reply = frame.u8(8);
  // A frame too short to hold byte 8 gives nothing; any byte other than 'Y' or 'N' gives Neither.
  if (!reply) return std::nullopt;
  if (*reply == 'Y') return DesignTopReply::On;
  if (*reply == 'N') return DesignTopReply::Off;
  return DesignTopReply::Neither;
}
