/*
 * Builds the byte buffers the PC sends to a machine in remote operation and reads the machine's
 * replies into plain values. Every builder puts its fields into a payload that ends with 0x0D 0x00
 * and wraps it with commandFrame, which adds the six leading zero bytes, the start bytes, the type
 * letter and the payload length. Every parser first cuts the received frame with replyData and
 * checks its type letter and tag with FrameView::is. It then reads fields at fixed frame offsets,
 * refusing the frame when a field is missing or a minimum size is not met. The pattern-line
 * helpers at the end turn parsed pattern lists into the machine window's designLine text.
 */
#include "common/protocol/remote/RemoteFrames.h"

#include <algorithm>

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "common/protocol/MachineStatus.h"

namespace remote {

namespace {

// A command frame of the given type and payload (the bytes after the length field, closing
// 0x0D 0x00 included), with its six leading zero bytes.
Bytes commandFrame(char type, const Bytes& payload) {
  // The type letter ends at frame offset 3, so the length field lands at sent index 10 and a
  // payload of n bytes gives n + 12 bytes in all; "DT" 'Y' plus the closing pair is 5 bytes, so
  // 17.
  Bytes frame(SentOffset, 0x00);
  frame.insert(frame.end(), std::begin(frames::CommandStart), std::end(frames::CommandStart));
  frame.push_back(static_cast<std::uint8_t>(type));
  le::append16(frame, static_cast<std::uint16_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

// Each char goes out as one byte, with no terminator added.
void appendText(Bytes& out, std::string_view text) {
  for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

// Every payload ends with this pair, and commandFrame counts it in the length field.
void appendClosing(Bytes& out) {
  out.push_back(0x0D);
  out.push_back(0x00);
}

// Always writes exactly 250 pairs (500 bytes), whatever count is; count must not exceed
// entries.size(), since entries[i] is read for every i below it.
void appendEntries(Bytes& out, const std::vector<ColorChangeEntry>& entries, std::size_t count) {
  for (std::size_t i = 0; i < ColorChangePositions; ++i) {
    // Positions from count onward go out as zero pairs, so a list of 3 entries is followed by 247
    // zero pairs.
    const ColorChangeEntry entry = i < count ? entries[i] : ColorChangeEntry{};
    out.push_back(entry.needleByte);
    out.push_back(entry.flagsByte);
  }
}

// Reads at most wanted pairs, never more than 250, and never past the end of the data held from
// offset.
std::vector<ColorChangeEntry> entriesAt(const FrameView& frame, std::size_t offset, std::size_t wanted) {
  std::vector<ColorChangeEntry> entries;
  // Whole pairs only: with 15 bytes of data and offset 10 there are 5 bytes left, so 2 pairs are
  // read and the odd byte is ignored. An offset at or past the end gives 0.
  const std::size_t held = frame.size() > offset ? (frame.size() - offset) / 2 : 0;
  const std::size_t count = std::min({wanted, held, ColorChangePositions});
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back({*frame.u8(offset + 2 * i), *frame.u8(offset + 2 * i + 1)});
  return entries;
}

// Eight name bytes, a zero byte shown as a blank.
std::string entryName(const FrameView& frame, std::size_t offset) {
  return machineFieldText(*frame.slice(offset, 8), false);
}

}  // namespace

// Each request is a fixed template; the function returns an empty buffer only for a value outside
// the enum.
Bytes buildRequest(Request request) {
  switch (request) {
    case Request::MachineStatus: return toBytes(CommandTemplate::MachineStatusRequest);
    case Request::CreateSettings: return toBytes(CommandTemplate::CreateSettingsRequest);
    case Request::NeedleSettings: return toBytes(CommandTemplate::NeedleSettingsRequest);
    case Request::FrameOutSettings: return toBytes(CommandTemplate::FrameOutSettingsRequest);
    case Request::DirectPosition: return toBytes(CommandTemplate::DirectPositionRequest);
    case Request::OffsetSettings: return toBytes(CommandTemplate::OffsetSettingsRequest);
    case Request::AdjustSettings: return toBytes(CommandTemplate::AdjustSettingsRequest);
    case Request::OriginSetting: return toBytes(CommandTemplate::OriginSettingRequest);
    case Request::RepeatSettings: return toBytes(CommandTemplate::RepeatSettingsRequest);
    case Request::PatternList: return toBytes(CommandTemplate::PatternListRequest);
    case Request::MachineState: return toBytes(CommandTemplate::StateRequest);
    // The letter-close request has no stored template and is built from its type and tag bytes.
    case Request::LetterClose: return toBytes(makeCommandTemplate('R', 'R', 'I', 0xFF));
  }
  return {};
}

Bytes buildDesignTop(bool on) {
  Bytes payload;
  appendText(payload, "DT");
  payload.push_back(on ? 'Y' : 'N');
  appendClosing(payload);
  return commandFrame('O', payload);
}

// The payload is 8 bytes: "FC", 0xFF, '/', the letter, the value and the closing pair, which makes
// 20 bytes sent.
Bytes buildCreateOption(char letter, std::uint8_t value) {
  Bytes payload;
  appendText(payload, "FC");
  payload.push_back(0xFF);
  payload.push_back('/');
  payload.push_back(static_cast<std::uint8_t>(letter));
  payload.push_back(value);
  appendClosing(payload);
  return commandFrame('M', payload);
}

// The same option frame, with letter 'Z' and value 0.
Bytes buildRemoteModeStart() { return buildCreateOption('Z', 0); }

// The payload is "RCR", the 25 option bytes and the closing pair, 30 bytes in all, which gives 42
// sent.
Bytes buildCreateDefaults(const CreateOptionBytes& options) {
  Bytes payload;
  appendText(payload, "RCR");
  payload.insert(payload.end(), options.begin(), options.end());
  appendClosing(payload);
  return commandFrame('M', payload);
}

// The payload is 2 + 1 + 1 + 500 + 2 = 506 bytes, so 518 are sent; changeCount is sent as given,
// even if it names more entries than the list holds.
Bytes buildNeedleSet(std::uint8_t changeCount, const std::vector<ColorChangeEntry>& entries) {
  Bytes payload;
  appendText(payload, "PN");
  payload.push_back(0xFF);
  payload.push_back(changeCount);
  // The count is the whole list, so appendEntries writes the first 250 entries and drops any
  // beyond.
  appendEntries(payload, entries, entries.size());
  appendClosing(payload);
  return commandFrame('M', payload);
}

Bytes buildFrameOutSet(std::int16_t x, std::int16_t y, const std::vector<ColorChangeEntry>& entries) {
  std::size_t copied = 0;
  std::uint8_t withNeedle = 0;
  // Copying stops at the first entry whose whole needle byte is 0. With entries {0x03,..},
  // {0x40,..}, {0x00,..}, two are copied: 0x40 has bit 6 set, so it is copied, but its needle bits
  // are 0, so withNeedle ends at 1.
  while (copied < entries.size() && copied < ColorChangePositions && entries[copied].needleByte != 0) {
    if (entries[copied].needle() != 0) ++withNeedle;
    ++copied;
  }
  Bytes payload;
  appendText(payload, "PF");
  payload.push_back(0xFF);
  payload.push_back('/');
  le::append16(payload, static_cast<std::uint16_t>(x));
  payload.push_back('/');
  le::append16(payload, static_cast<std::uint16_t>(y));
  payload.push_back('/');
  payload.push_back(withNeedle);
  appendEntries(payload, entries, copied);
  appendClosing(payload);
  return commandFrame('M', payload);
}

// The exact frame is 29 + n bytes: the payload is 17 bytes of fixed fields and closing, plus n
// letter bytes.
Bytes buildLetters(std::string_view letters, std::uint8_t style, std::uint8_t size, std::uint16_t areaLimit,
                   LetterFrameSize frameSize) {
  constexpr std::size_t MaximumLetters = 15;
  constexpr std::size_t SentSize = 44;
  // An empty or too long text gives an empty buffer, not a frame.
  if (letters.empty() || letters.size() > MaximumLetters) return {};
  Bytes payload;
  appendText(payload, "LS");
  payload.push_back(0xFF);
  payload.push_back('Y');
  payload.push_back(0x00);
  payload.push_back(style);
  payload.push_back(size);
  payload.push_back(static_cast<std::uint8_t>(letters.size()));
  le::append16(payload, areaLimit);
  payload.insert(payload.end(), 4, 0x00);
  appendText(payload, letters);
  // A zero byte follows the letters, ahead of the closing pair.
  payload.push_back(0x00);
  appendClosing(payload);
  Bytes frame = commandFrame('M', payload);
  // Padding only grows the frame: "AB" gives 31 bytes, which become 44 after 13 zero bytes; 15
  // letters already make 44.
  if (frameSize == LetterFrameSize::Padded) frame.resize(SentSize, 0x00);
  return frame;
}

namespace {

// The payload is 16 bytes: a 4-byte stitch, a 2-byte change, a fixed 2-byte 1 and the separators,
// so 28 bytes are sent.
Bytes directMove(std::int32_t stitch, std::uint16_t change) {
  Bytes payload;
  appendText(payload, "FD");
  payload.push_back(0xFF);
  payload.push_back('/');
  le::append32(payload, static_cast<std::uint32_t>(stitch));
  payload.push_back('/');
  le::append16(payload, change);
  payload.push_back('/');
  le::append16(payload, 1);
  appendClosing(payload);
  return commandFrame('M', payload);
}

}  // namespace

// Each target fills the other field with 1: moving to stitch 500 sends change 1, and moving to
// change 3 sends stitch 1.
Bytes buildDirectMoveToStitch(std::int32_t stitch) { return directMove(stitch, 1); }
Bytes buildDirectMoveToChange(std::uint16_t change) { return directMove(1, change); }

// Three letters, '/' and the closing pair make 6 payload bytes, so 18 bytes are sent.
Bytes buildFramePosition(FramePosition command) {
  Bytes payload;
  switch (command) {
    case FramePosition::Entry: appendText(payload, "FFE"); break;
    case FramePosition::Return: appendText(payload, "FFP"); break;
    case FramePosition::Repair: appendText(payload, "FFR"); break;
  }
  payload.push_back('/');
  appendClosing(payload);
  return commandFrame('M', payload);
}

Bytes buildPatternOperation(PatternOperation operation, std::uint16_t number, std::string_view name) {
  Bytes payload;
  appendText(payload, "PPP");
  payload.push_back(static_cast<std::uint8_t>(operation));
  le::append16(payload, number);
  // A name is cut at 8 bytes or filled with blanks, so "ABC" goes out as "ABC" followed by five
  // blanks.
  for (std::size_t i = 0; i < 8; ++i) payload.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ');
  payload.push_back(0x00);
  appendClosing(payload);
  return commandFrame('M', payload);
}

// Negative values go out in two's complement, low byte first: an X of -15 is sent as 0xF1 0xFF.
Bytes buildOffsetSet(std::int16_t x, std::int16_t y) {
  Bytes payload;
  appendText(payload, "POF");
  payload.push_back('/');
  le::append16(payload, static_cast<std::uint16_t>(x));
  payload.push_back('/');
  le::append16(payload, static_cast<std::uint16_t>(y));
  appendClosing(payload);
  return commandFrame('M', payload);
}

// The width is narrowed to one byte, so a width of -5 is sent as 0xFB.
Bytes buildAdjustSet(const AdjustData& adjust) {
  Bytes payload;
  appendText(payload, "PAA");
  le::append16(payload, static_cast<std::uint16_t>(adjust.xScale));
  le::append16(payload, static_cast<std::uint16_t>(adjust.yScale));
  le::append16(payload, static_cast<std::uint16_t>(adjust.angle));
  payload.push_back(static_cast<std::uint8_t>(adjust.width));
  payload.push_back(adjust.conversion);
  appendClosing(payload);
  return commandFrame('M', payload);
}

Bytes buildOriginSet(bool on) { return buildOriginSetCode(on ? OriginOnCode : OriginOffCode); }

Bytes buildOriginSetCode(std::uint8_t code) {
  Bytes payload;
  appendText(payload, "PO");
  payload.push_back(0xFF);
  payload.push_back('/');
  payload.push_back(code);
  appendClosing(payload);
  return commandFrame('M', payload);
}

Bytes buildRepeatSet(const RepeatData& repeat) {
  Bytes payload;
  appendText(payload, "PKA");
  payload.push_back(repeat.piecesX);
  payload.push_back(repeat.piecesY);
  le::append16(payload, static_cast<std::uint16_t>(repeat.spaceX));
  le::append16(payload, static_cast<std::uint16_t>(repeat.spaceY));
  payload.push_back(repeat.priority);
  appendClosing(payload);
  return commandFrame('M', payload);
}

// 0 and 1 map to the letters; any other value, including 'x' or 'y' itself, passes through
// unchanged, so calling this twice gives the same result.
std::uint8_t repeatPriorityLetter(std::uint8_t replyPriority) {
  if (replyPriority == 0) return 'x';
  if (replyPriority == 1) return 'y';
  return replyPriority;
}

// ---- replies ------------------------------------------------------------------------------------

std::optional<PanelStatus> parsePanelStatus(const std::uint8_t* bytes, std::size_t length) {
  // The view holds the data before the closing pair, so the size checks below exclude the end
  // mark.
  const FrameView frame = replyData(bytes, length);
  // With at least 35 bytes, every offset read below (at most 34) is present, so each dereference
  // has a value; bytes 21, 26, 28 and 30 are not read.
  if (!frame.is('M', "PI\xFF") || frame.size() < PanelStatusMinimumSize) return std::nullopt;
  PanelStatus status;
  status.hasPattern = *frame.u8(9) != 0;
  status.number = *frame.u16(10);
  status.name = machineFieldText(*frame.slice(12, 8), true);
  status.stitches = *frame.u32(22);
  status.designTop = *frame.u8(27) == 'Y';
  status.capFrame = *frame.u8(29) == 'Y';
  status.needle = *frame.u8(31);
  status.typeCode = *frame.u8(32);
  status.convertCap = *frame.u8(33) == 'Y';
  status.capMode = *frame.u8(34);
  return status;
}

std::optional<CreateOptionBytes> parseCreateSettings(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "RCR")) return std::nullopt;
  // The record is bytes 9 to 33; a frame shorter than that gives nothing rather than a partial
  // record.
  const auto record = frame.slice(9, CreateOptionsSize);
  if (!record) return std::nullopt;
  CreateOptionBytes options{};
  std::copy(record->begin(), record->end(), options.begin());
  return options;
}

CapModes capModesOf(const CreateOptionBytes& options) {
  // The byte order differs from the field order: byte 10 is capFrame, byte 24 wideCap and byte 23
  // convertCap.
  return {options[10] != 0, options[24] != 0, options[23] != 0};
}

std::optional<DesignTopState> parseDesignTopReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('O', "DT")) return std::nullopt;
  const auto value = frame.u8(8);
  if (!value) return std::nullopt;
  if (*value == 'Y') return DesignTopState::On;
  if (*value == 'N') return DesignTopState::Off;
  // Any byte other than 'Y' or 'N' is reported as Neither rather than refused.
  return DesignTopState::Neither;
}

std::optional<std::uint16_t> parseSpeedReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "PX\xFF")) return std::nullopt;
  // The optional from u16 is returned as it is, so a frame too short for bytes 10-11 gives
  // nothing.
  return frame.u16(10);
}

std::optional<std::uint32_t> parseStitchCountReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "PH\xFF")) return std::nullopt;
  return frame.u32(10);
}

std::optional<SpeedAndStitches> parseSpeedAndStitchReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  // At least 18 bytes cover the stitch count at bytes 14-17.
  if (!frame.is('M', "PXX") || frame.size() < SpeedAndStitchesMinimumSize) return std::nullopt;
  return SpeedAndStitches{*frame.u16(10), *frame.u32(14)};
}

std::optional<std::int8_t> parseNeedleNumberReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "PL\xFF")) return std::nullopt;
  // The needle number is read signed.
  return frame.s8(10);
}

std::optional<NeedleReply> parseNeedleReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "PN\xFF")) return std::nullopt;
  const auto count = frame.u8(9);
  if (!count) return std::nullopt;
  NeedleReply reply;
  // All entries held are read, up to 250, whatever the count says; the count is then clamped to
  // them.
  reply.entries = entriesAt(frame, 10, ColorChangePositions);
  // A count beyond the entries held would list, and send back, entries nobody saw.
  reply.changeCount = static_cast<std::uint8_t>(std::min<std::size_t>(*count, reply.entries.size()));
  return reply;
}

std::optional<FrameOutReply> parseFrameOutReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "PF\xFF")) return std::nullopt;
  const auto x = frame.s16(10);
  const auto y = frame.s16(13);
  const auto count = frame.u8(16);
  // A missing X, Y or count refuses the whole reply.
  if (!x || !y || !count) return std::nullopt;
  FrameOutReply reply;
  reply.x = *x;
  reply.y = *y;
  // Unlike the needle reply, only as many entries as the count names are read; a count of 7 with 4
  // pairs held gives 4 entries and a changeCount of 4.
  reply.entries = entriesAt(frame, 17, *count);
  reply.changeCount = static_cast<std::uint8_t>(reply.entries.size());
  return reply;
}

std::optional<DirectPosition> parseDirectReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "FD\xFF")) return std::nullopt;
  const auto stitch = frame.s32(10);
  // This follows the layout of the command: the '/' at byte 14 lies between stitch and change and
  // is not read.
  const auto change = frame.u16(15);
  if (!stitch || !change) return std::nullopt;
  return DirectPosition{*stitch, *change};
}

std::optional<OffsetData> parseOffsetReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "POF")) return std::nullopt;
  const auto x = frame.s16(10);
  // Bytes 9 and 12 carry the separators of the set command's layout and are skipped.
  const auto y = frame.s16(13);
  if (!x || !y) return std::nullopt;
  return OffsetData{*x, *y};
}

std::optional<AdjustData> parseAdjustReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  // At least 17 bytes cover the last field, the conversion byte at 16.
  if (!frame.is('M', "RAD") || frame.size() < 17) return std::nullopt;
  return AdjustData{*frame.s16(9), *frame.s16(11), *frame.s16(13), *frame.s8(15), *frame.u8(16)};
}

std::optional<bool> parseOriginReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "PO\xFF")) return std::nullopt;
  const auto value = frame.u8(10);
  if (!value) return std::nullopt;
  // Only 's' counts as on; any other byte is off.
  return *value == 's';
}

std::optional<RepeatData> parseRepeatReply(const std::uint8_t* bytes, std::size_t length) {
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "RRP") || frame.size() < 16) return std::nullopt;
  // At least 16 bytes cover the priority at byte 15; the priority stays the reply's number, and
  // repeatPriorityLetter turns it into the command letter.
  return RepeatData{*frame.u8(9), *frame.u8(10), *frame.s16(11), *frame.s16(13), *frame.u8(15)};
}

std::optional<PatternNamesReply> parsePatternNamesReply(const std::uint8_t* bytes, std::size_t length) {
  constexpr std::size_t EntrySize = 16;
  const FrameView frame = replyData(bytes, length);
  if (!frame.is('M', "PPN")) return std::nullopt;
  const auto current = frame.u8(9);
  if (!current) return std::nullopt;
  PatternNamesReply reply;
  reply.current = *current;
  // Stops after 250 entries, at the first entry not wholly held, or at number 0; entries start at
  // 10, 26, 42 and so on.
  for (std::size_t offset = 10; reply.entries.size() < PatternNamesMaximum; offset += EntrySize) {
    if (!frame.slice(offset, EntrySize)) break;
    const std::uint8_t number = *frame.u8(offset);
    if (number == 0) break;
    // Here the number is one byte, the name is at +2 and the 3-byte stitch count at +12.
    reply.entries.push_back({number, entryName(frame, offset + 2), *frame.u24(offset + 12)});
  }
  return reply;
}

std::optional<PatternListPage> parsePatternListPage(const std::uint8_t* bytes, std::size_t length) {
  constexpr std::size_t EntrySize = 16;
  const FrameView frame = replyData(bytes, length);
  // At least 13 bytes cover the header fields up to the page index at byte 12.
  if (!frame.is('M', "PPM") || frame.size() < 13) return std::nullopt;
  PatternListPage page;
  page.current = *frame.u16(9);
  page.lastPage = *frame.u8(11);
  page.page = *frame.u8(12);
  // A page index above the last page marks the page bad but still returns it.
  page.bad = page.page > page.lastPage;
  // Entries are bounded only by the frame's length, not by PatternNamesMaximum.
  for (std::size_t offset = 13; frame.slice(offset, EntrySize); offset += EntrySize) {
    const std::uint16_t number = *frame.u16(offset);
    if (number == 0) break;
    // Any nonzero value in an entry's last two bytes marks the page bad; the entry is still kept.
    if (*frame.u16(offset + 14) != 0) page.bad = true;
    page.entries.push_back({number, entryName(frame, offset + 2), *frame.u24(offset + 10)});
  }
  return page;
}

std::string currentPatternLine(int current, const std::vector<PatternListEntry>& entries) {
  // Number 0 never matches, and only the first entry with a matching number is used.
  if (current != 0) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [current](const PatternListEntry& entry) { return entry.number == current; });
    if (found != entries.end()) return designLine(found->number, found->name, found->stitches);
  }
  return designLine(0, "????????", 0);
}

std::string listPatternLine(int current, const std::vector<PatternListEntry>& entries) {
  return entries.empty() ? designLine(0, "", 0) : currentPatternLine(current, entries);
}

}  // namespace remote
