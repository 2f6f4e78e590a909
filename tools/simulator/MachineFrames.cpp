/*
 * Builds the frames a simulated machine sends to the PC: status, state, frame position, block
 * answers, progress, production data, pattern lists and replies to the PC's 'R' requests. It also
 * takes the PC's 'M' setting frames into a MachineProfile. The profile is the shared state: a
 * setting taken here shows up in later replies, so the offsets from a POF frame come back in the
 * ROF reply. named turns text such as "progress:500:3:1" into one of these frames.
 */
#include "tools/simulator/MachineFrames.h"

#include <QStringList>

#include <algorithm>

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"

namespace MachineFrames {

namespace {

// The status frame's whole size, header included.
constexpr std::size_t StatusFrameSize = 48;

// Blanks are removed first. An odd number of digits or any non-hex character clears ok and returns
// no bytes; "12 ab" gives 0x12 0xAB.
Bytes fromHex(const QString& text, bool& ok) {
  QString digits = text;
  digits.remove(' ');
  ok = digits.size() % 2 == 0;
  for (QChar c : digits)
    if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) ok = false;
  if (!ok) return {};
  const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

Bytes status(const MachineProfile& profile) {
  // values is sized so the built frame is 48 bytes; at turns a frame offset into an index into
  // values.
  Bytes values(StatusFrameSize - frames::ValuesOffset, 0);
  auto at = [&values](std::size_t frameOffset) { return frameOffset - frames::ValuesOffset; };
  values[at(9)] = profile.hasDesign ? 1 : 0;
  le::put16(values, at(10), profile.designNumber);
  // At most 8 name bytes; shorter names leave zeros after them.
  for (int i = 0; i < 8 && i < profile.designName.size(); ++i)
    values[at(12) + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(profile.designName[i]);
  le::put32(values, at(22), profile.stitches);
  values[at(27)] = profile.designTop ? 'Y' : 'N';
  values[at(32)] = profile.typeCode;
  // The repeat fields are written only for a positive repeat count and stay zero otherwise.
  if (profile.repeatCount > 0) {
    values[at(35)] = 'R';
    le::put16(values, at(36), profile.repeatCount);
    le::put16(values, at(38), profile.currentRepeat);
  }
  le::put32(values, at(41), profile.progress);
  values[at(29)] = profile.capFrame ? 'Y' : 'N';
  values[at(33)] = profile.convertCap ? 'Y' : 'N';
  values[at(31)] = profile.needle;
  // A capKind that is set wins; otherwise 1 for a wide cap and 0 for any other.
  values[at(34)] = profile.capKind.value_or(profile.wideCap ? 1 : 0);
  return buildMachineFrame('M', "PI", values);
}

// The values are empty, or a 2-byte little-endian error code when one is given.
Bytes state(const QByteArray& letters, std::optional<std::uint16_t> errorCode) {
  Bytes values;
  if (errorCode) {
    values.resize(2);
    le::put16(values, 0, *errorCode);
  }
  return buildMachineFrame('M', std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())), values);
}

// Takes "XYZ" or "XYZ:7". The letters must be exactly three, at most one colon is allowed, and a
// code above 0xFFFF is refused.
std::optional<StateReply> parseStateReply(const QString& text) {
  const QStringList parts = text.split(':');
  if (parts.size() > 2 || parts[0].size() != 3) return std::nullopt;
  StateReply reply{parts[0].toLatin1(), std::nullopt};
  if (parts.size() == 2) {
    bool ok = false;
    const uint code = parts[1].toUInt(&ok);
    if (!ok || code > 0xFFFF) return std::nullopt;
    reply.errorCode = static_cast<std::uint16_t>(code);
  }
  return reply;
}

// Four points, each a '/' and a 16-bit value, 12 value bytes in all. A smaller size cuts the frame
// and rewrites its length field to match; a larger size leaves the frame whole.
Bytes framePosition(const MachineProfile& profile, std::size_t size) {
  Bytes values;
  for (std::int16_t value : {profile.frameP1X, profile.frameP1Y, profile.frameP2X, profile.frameP2Y}) {
    values.push_back('/');
    le::append16(values, static_cast<std::uint16_t>(value));
  }
  Bytes frame = buildMachineFrame('M', "PFP", values);
  if (size < frame.size()) {
    frame.resize(size);
    le::put16(frame, 4, static_cast<std::uint16_t>(size - frames::HeaderSize));
  }
  return frame;
}

Bytes acknowledgement(char answer) {
  // Bytes 9 to 12 are not read by the PC; the answer stands at byte 13.
  return buildMachineFrame('M', "PPR", Bytes{0, 0, 0, 0, static_cast<std::uint8_t>(answer)});
}

// Value bytes: 0 spare, 1 and 2 the repeat count, 3 and 4 the current repeat, 5 spare, 6 to 9 the
// progress.
Bytes progress(std::uint32_t value, std::uint16_t repeats, std::uint16_t currentRepeat) {
  // A spare byte, n and c of the repeat counter, a spare byte, then the progress value.
  Bytes values(10, 0);
  le::put16(values, 1, repeats);
  le::put16(values, 3, currentRepeat);
  le::put32(values, 6, value);
  Bytes frame = buildMachineFrame('I', "%G", values);
  // The length field at byte 4 is then set to the whole frame's size, header included.
  le::put16(frame, 4, static_cast<std::uint16_t>(frame.size()));
  return frame;
}

namespace {

// 250 colour-change positions from the profile's entries, zero pairs after them.
void appendColourChanges(Bytes& values, const Bytes& entries) {
  // Always 500 bytes, that is 250 pairs; profile bytes past 500 are dropped.
  for (std::size_t i = 0; i < 500; ++i) values.push_back(i < entries.size() ? entries[i] : 0);
}

void appendName(Bytes& values, const QByteArray& name) {
  // Exactly 8 bytes: cut, or filled with zeros.
  for (int i = 0; i < 8; ++i) values.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

}  // namespace

std::optional<Bytes> remoteReply(const QByteArray& request, const MachineProfile& profile) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(request.constData()), static_cast<std::size_t>(request.size()));
  // Only 'R' requests get a reply; any other type, or unknown letters, gives nothing.
  if (view.type() != 'R') return std::nullopt;
  Bytes values;
  if (view.hasLetters("RCR")) {
    // The stored options are cut or zero-padded to 25 bytes before the three cap flags overwrite
    // indexes 10, 23 and 24.
    Bytes options = profile.createOptions;
    options.resize(25, 0);
    options[10] = profile.capFrame ? 1 : 0;
    options[23] = profile.convertCap ? 1 : 0;
    options[24] = profile.wideCap ? 1 : 0;
    return buildMachineFrame('M', "RCR", options);
  }
  if (view.hasLetters("RND")) {
    // The count is the number of whole pairs: 5 stored bytes give 2.
    values.push_back(static_cast<std::uint8_t>(profile.colourChanges.size() / 2));
    appendColourChanges(values, profile.colourChanges);
    return buildMachineFrame('M', "PN", values);
  }
  if (view.hasLetters("RFO")) {
    values.push_back('/');
    le::append16(values, static_cast<std::uint16_t>(profile.frameOutX));
    values.push_back('/');
    le::append16(values, static_cast<std::uint16_t>(profile.frameOutY));
    values.push_back('/');
    values.push_back(static_cast<std::uint8_t>(profile.colourChanges.size() / 2));
    appendColourChanges(values, profile.colourChanges);
    return buildMachineFrame('M', "PF", values);
  }
  if (view.hasLetters("RW\xFF")) {
    values.push_back('/');
    // The stitch setting as 32 bits, the change setting as 16 bits, then a fixed 1.
    le::append32(values, static_cast<std::uint32_t>(profile.directStitch));
    values.push_back('/');
    le::append16(values, profile.directChange);
    values.push_back('/');
    le::append16(values, 1);
    return buildMachineFrame('M', "FD", values);
  }
  if (view.hasLetters("ROF")) {
    values.push_back('/');
    le::append16(values, static_cast<std::uint16_t>(profile.offsetX));
    values.push_back('/');
    le::append16(values, static_cast<std::uint16_t>(profile.offsetY));
    return buildMachineFrame('M', "POF", values);
  }
  if (view.hasLetters("RAD")) return buildMachineFrame('M', "RAD", profile.adjust);
  // 's' when auto origin is on, 'r' when it is off.
  if (view.hasLetters("ROG")) return buildMachineFrame('M', "PO", Bytes{'/', static_cast<std::uint8_t>(profile.autoOrigin ? 's' : 'r')});
  if (view.hasLetters("RRP")) return buildMachineFrame('M', "RRP", profile.repeat);
  return std::nullopt;
}

// Takes only 'M' frames that did not come from the machine. A frame too short for its fields
// returns false and leaves the profile untouched.
bool takeRemoteSetting(const QByteArray& frame, MachineProfile& profile) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  if (view.type() != 'M' || view.isFromMachine()) return false;
  const auto values = [&view](std::size_t from, std::size_t count) -> std::optional<Bytes> {
    const auto slice = view.slice(from, count);
    if (!slice) return std::nullopt;
    return Bytes(slice->begin(), slice->end());
  };
  if (view.hasLetters("POF") && view.u8(9) == '/') {
    // x at byte 10 and y at 13, with the separator at 12 between them.
    const auto x = view.s16(10);
    const auto y = view.s16(13);
    if (!x || !y) return false;
    profile.offsetX = *x;
    profile.offsetY = *y;
    return true;
  }
  if (view.hasLetters("PAA")) {
    const auto adjust = values(9, 8);
    if (!adjust) return false;
    profile.adjust = *adjust;
    return true;
  }
  if (view.hasLetters("PO\xFF")) {
    // The value after the separator at 9; anything but 's' turns auto origin off.
    const auto value = view.u8(10);
    if (!value) return false;
    profile.autoOrigin = *value == 's';
    return true;
  }
  if (view.hasLetters("PKA")) {
    // Seven repeat bytes from byte 9; the last one is the priority.
    auto repeat = values(9, 7);
    if (!repeat) return false;
    // The machine answers the priority as a number: 'x' 0, 'y' 1, anything else as it came.
    std::uint8_t& priority = (*repeat)[6];
    if (priority == 'x') priority = 0;
    else if (priority == 'y') priority = 1;
    profile.repeat = *repeat;
    return true;
  }
  return false;
}

Bytes patternNames(const MachineProfile& profile) {
  // The design number is cut to a byte here.
  Bytes values{static_cast<std::uint8_t>(profile.hasDesign ? profile.designNumber : 0)};
  // The names frame holds at most 250 patterns.
  const std::size_t count = std::min<std::size_t>(profile.patterns.size(), 250);
  // Each entry is 16 bytes: the number byte, a zero, the 8-byte name, two zeros, the stitch count
  // in 3 little-endian bytes, a zero. Stitch counts above 24 bits lose their high bits.
  for (std::size_t i = 0; i < count; ++i) {
    const MachineProfile::Pattern& pattern = profile.patterns[i];
    values.push_back(static_cast<std::uint8_t>(pattern.number));
    values.push_back(0);
    appendName(values, pattern.name);
    values.insert(values.end(), {0, 0});
    values.insert(values.end(), {static_cast<std::uint8_t>(pattern.stitches & 0xFF),
                                 static_cast<std::uint8_t>((pattern.stitches >> 8) & 0xFF),
                                 static_cast<std::uint8_t>((pattern.stitches >> 16) & 0xFF), 0});
  }
  // Sixteen zero bytes close the list.
  values.insert(values.end(), 16, 0);
  return buildMachineFrame('M', "PPN", values);
}

Bytes patternListPage(const MachineProfile& profile) { return patternListPage(profile, 0, 1); }

// Splits the patterns into pages of ceil(count / pages), with pages below 1 taken as 1. With 5
// patterns on 2 pages a page holds 3: page 0 gets 0..2, page 1 gets 3 and 4, and page 2 is empty.
// Each entry is 16 bytes: a 16-bit number, an 8-byte name, 3 stitch bytes and 3 zeros.
Bytes patternListPage(const MachineProfile& profile, int page, int pages) {
  const std::size_t count = profile.patterns.size();
  const std::size_t parts = static_cast<std::size_t>(std::max(pages, 1));
  const std::size_t perPage = (count + parts - 1) / parts;
  const std::size_t first = std::min(count, static_cast<std::size_t>(std::max(page, 0)) * perPage);
  const std::size_t last = std::min(count, first + perPage);
  Bytes values;
  le::append16(values, profile.hasDesign ? profile.designNumber : 0);
  values.push_back(static_cast<std::uint8_t>(parts - 1));  // the last page
  values.push_back(static_cast<std::uint8_t>(page));       // this page
  for (std::size_t i = first; i < last; ++i) {
    const MachineProfile::Pattern& pattern = profile.patterns[i];
    le::append16(values, pattern.number);
    appendName(values, pattern.name);
    values.insert(values.end(), {static_cast<std::uint8_t>(pattern.stitches & 0xFF),
                                 static_cast<std::uint8_t>((pattern.stitches >> 8) & 0xFF),
                                 static_cast<std::uint8_t>((pattern.stitches >> 16) & 0xFF), 0, 0, 0});
  }
  values.insert(values.end(), 16, 0);
  return buildMachineFrame('M', "PPM", values);
}

// PPP: operation 1 selects, 2 deletes and 3 renames the pattern whose number matches. An unknown
// number or an unknown operation returns false.
bool applySetting(MachineProfile& profile, const QByteArray& frame) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  if (view.isFromMachine() || view.type() != 'M') return false;
  if (view.hasLetters("PPP")) {
    const auto operation = view.u8(9);
    const auto number = view.u16(10);
    const auto name = view.slice(12, 8);
    if (!operation || !number || !name) return false;
    auto& patterns = profile.patterns;
    const auto found = std::find_if(patterns.begin(), patterns.end(),
                                    [&](const MachineProfile::Pattern& p) { return p.number == *number; });
    if (found == patterns.end()) return false;
    switch (*operation) {
      case 1:
        profile.hasDesign = true;
        profile.designNumber = found->number;
        profile.designName = found->name;
        profile.stitches = found->stitches;
        return true;
      case 2:
        // Deleting the current design clears only hasDesign; its number, name and stitch count are
        // kept.
        if (profile.designNumber == found->number) profile.hasDesign = false;
        patterns.erase(found);
        return true;
      case 3:
        // The name is taken as 8 bytes with trailing blanks cut; zero bytes stay in it.
        found->name = QByteArray(reinterpret_cast<const char*>(name->data()), 8);
        while (found->name.endsWith(' ')) found->name.chop(1);
        if (profile.designNumber == found->number) profile.designName = found->name;
        return true;
      default:
        return false;
    }
  }
  if (view.hasLetters("FD\xFF")) {
    const auto stitch = view.s32(10);
    const auto change = view.u16(15);
    if (!stitch || !change) return false;
    // A stitch value of 1 with a change value other than 1 sets the change value: stitch 1 with
    // change 4 sets directChange to 4. Any other pair sets the stitch value: 250 with 1 sets
    // directStitch to 250.
    if (*stitch == 1 && *change != 1) {
      profile.directChange = *change;
    } else {
      profile.directStitch = *stitch;
    }
    return true;
  }
  return false;
}

// An 'O' frame without values.
Bytes designTopReply(bool on) { return buildMachineFrame('O', on ? "DTY" : "DTN", {}); }

// Byte 9 of these replies is not read: a separator stands there.
Bytes speedReply(std::uint16_t speed) {
  Bytes values{'/'};
  le::append16(values, speed);
  return buildMachineFrame('M', "PX", values);
}

Bytes stitchCountReply(std::uint32_t stitches) {
  Bytes values{'/'};
  le::append32(values, stitches);
  return buildMachineFrame('M', "PH", values);
}

Bytes needleNumberReply(std::uint8_t needle) { return buildMachineFrame('M', "PL", Bytes{'/', needle}); }

// Any 'M' or 'O' frame that did not come from the machine.
bool isSettingFrame(const QByteArray& frame) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  return !view.isFromMachine() && (view.type() == 'M' || view.type() == 'O');
}

bool keepSetting(const QByteArray& frame, MachineProfile& profile) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  if (view.isFromMachine() || view.type() != 'M') return false;
  // Reads up to 2 × count bytes and stops early at the end of the frame.
  const auto entryBytes = [&view](std::size_t offset, std::size_t count) {
    Bytes entries;
    for (std::size_t i = 0; i < 2 * count; ++i) {
      const auto value = view.u8(offset + i);
      if (!value) break;
      entries.push_back(*value);
    }
    return entries;
  };
  if (view.hasLetters("PN\xFF")) {
    const auto count = view.u8(9);
    if (!count) return false;
    // The count at byte 9 is a number of pairs; a short frame gives fewer bytes.
    profile.colourChanges = entryBytes(10, *count);
    return true;
  }
  if (view.hasLetters("PF\xFF")) {
    const auto x = view.s16(10);
    const auto y = view.s16(13);
    if (!x || !y) return false;
    profile.frameOutX = *x;
    profile.frameOutY = *y;
    // PF rewrites the stored colour changes in place, and only as many pairs as the profile
    // already holds; it never adds any.
    const Bytes entries = entryBytes(17, profile.colourChanges.size() / 2);
    std::copy(entries.begin(), entries.end(), profile.colourChanges.begin());
    return true;
  }
  return false;
}

// The kind is "name:argument", with the name compared without case. A bad argument falls through
// to the end and gives nothing, and so does an unknown name.
std::optional<Bytes> named(const QString& kind, const MachineProfile& profile) {
  const QString name = kind.section(':', 0, 0).toLower();
  const QString argument = kind.section(':', 1);
  if (name == "status") return status(profile);
  if (name == "state") {
    if (const auto reply = parseStateReply(argument)) return state(reply->letters, reply->errorCode);
  }
  if (name == "ack" && argument.size() == 1) return acknowledgement(argument.at(0).toLatin1());
  if (name == "progress") {
    const QStringList parts = argument.split(':');
    // One number, or three: progress, repeats and current repeat. Only the first may exceed 16
    // bits.
    bool ok = parts.size() == 1 || parts.size() == 3;
    std::uint32_t numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; ok && i < parts.size(); ++i) {
      const uint number = parts[i].toUInt(&ok);
      ok = ok && (i == 0 || number <= 0xFFFF);
      numbers[i] = number;
    }
    if (ok)
      return progress(numbers[0], static_cast<std::uint16_t>(numbers[1]), static_cast<std::uint16_t>(numbers[2]));
  }
  if (name == "frame") {
    const QStringList parts = argument.split(':');
    // A one-character type, letters of up to three characters, then optional hex values:
    // "frame:M:PX:2f 10 00".
    if (parts.size() >= 2 && parts[0].size() == 1 && parts[1].size() <= 3) {
      bool ok = true;
      const Bytes values = parts.size() > 2 ? fromHex(parts[2], ok) : Bytes{};
      const QByteArray letters = parts[1].toLatin1();
      if (ok)
        return buildMachineFrame(parts[0].at(0).toLatin1(),
                                 std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())), values);
    }
  }
  if (name == "hex") {
    bool ok = false;
    Bytes bytes = fromHex(argument, ok);
    // Raw bytes, sent exactly as written, as long as there is at least one.
    if (ok && !bytes.empty()) return bytes;
  }
  return std::nullopt;
}

Bytes productionReply(const ProductionData& data) {
  // Value offsets are the frame offsets minus 9, so the 166-byte frame has 157 value bytes.
  Bytes values(166 - 9, 0);
  // The head count is clamped into one byte.
  values[0] = static_cast<std::uint8_t>(std::clamp(data.headCount, 0, 255));
  const MutableByteView fields(values.data(), values.size());
  for (std::size_t i = 0; i < 32; ++i) {
    // Up to 32 heads: thread breaks from frame byte 10 and production from 74, 16 bits each.
    if (i < data.threadBreaks.size()) le::put16(fields, 10 - 9 + 2 * i, data.threadBreaks[i]);
    if (i < data.production.size()) le::put16(fields, 74 - 9 + 2 * i, data.production[i]);
  }
  le::put32(fields, 138 - 9, data.stillMinutes);
  le::put32(fields, 146 - 9, data.totalMinutes);
  // At most 16 name bytes at frame byte 150.
  for (std::size_t i = 0; i < data.name.size() && i < 16; ++i)
    values[150 - 9 + i] = static_cast<std::uint8_t>(data.name[i]);
  return buildMachineFrame('I', "%C", values);
}

// Reads "still:total:production/breaks,…": "30:480:100/2,95/0" gives two heads, with production
// 100 and 95 and breaks 2 and 0.
std::optional<ProductionData> parseProductionData(const QString& text) {
  const QStringList parts = text.split(':');
  if (parts.size() != 3) return std::nullopt;
  ProductionData data;
  bool stillOk = false;
  bool totalOk = false;
  data.stillMinutes = parts[0].toUInt(&stillOk);
  data.totalMinutes = parts[1].toUInt(&totalOk);
  if (!stillOk || !totalOk) return std::nullopt;
  // Empty entries are skipped, so "30:480:" gives no heads and a head count of 0.
  const QStringList heads = parts[2].split(',', Qt::SkipEmptyParts);
  if (heads.size() > 32) return std::nullopt;
  for (const QString& head : heads) {
    const QStringList counts = head.split('/');
    bool productionOk = false;
    bool breaksOk = false;
    const uint production = counts.value(0).toUInt(&productionOk);
    const uint breaks = counts.value(1).toUInt(&breaksOk);
    if (counts.size() != 2 || !productionOk || !breaksOk || production > 65535 || breaks > 65535) return std::nullopt;
    data.production.push_back(static_cast<std::uint16_t>(production));
    data.threadBreaks.push_back(static_cast<std::uint16_t>(breaks));
  }
  data.headCount = static_cast<int>(heads.size());
  return data;
}

}  // namespace MachineFrames
