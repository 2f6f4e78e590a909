/*
 * Builds the pattern-list rows either from a names reply or from a page frame plus already
 * collected entries, finds the row of the current pattern, and formats IDs, selection lines and
 * name bytes. Entry names are kept as UTF-8 and turned back into the Latin-1 bytes the machine
 * uses. Both builders fill current and entries before calling findCurrentRow, which needs both.
 */
#include "common/protocol/remote/MachinePatternList.h"

#include <algorithm>
#include <cstdio>

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "common/protocol/MachineStatus.h"
#include "common/protocol/remote/RemoteFrames.h"

namespace remote {

namespace {

void findCurrentRow(MachinePatternRows& rows) {
  // First match only; currentRow is left unset when no entry has the number.
  const auto found = std::find_if(rows.entries.begin(), rows.entries.end(),
                                  [&rows](const PatternListEntry& entry) { return entry.number == rows.current; });
  if (found != rows.entries.end()) rows.currentRow = static_cast<std::size_t>(found - rows.entries.begin());
}

// Latin-1 bytes of a name kept as UTF-8 (characters beyond Latin-1 cannot occur: the name
// came from Latin-1 bytes; one would go out as '_').
std::string latin1Of(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes.push_back(static_cast<char>(lead));
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      // A two-byte sequence with lead 0xC2 or 0xC3 gives one byte 0x80..0xFF (0xC3 0x84 gives
      // 0xC4); a higher lead gives a value above 0xFF and so '_'.
      const unsigned value = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      bytes.push_back(value <= 0xFF ? static_cast<char>(value) : '_');
      ++i;
    } else if ((lead & 0xC0) != 0x80) {
      // Longer leads, and a two-byte lead with no byte after it, give '_'; continuation bytes are
      // skipped, so a three-byte character yields a single '_'.
      bytes.push_back('_');
    }
  }
  return bytes;
}

}  // namespace

std::optional<MachinePatternRows> patternRowsFromNames(const std::uint8_t* bytes, std::size_t length,
                                                       NamesBound bound) {
  if (bound == NamesBound::Payload) {
    // An entry reaching past the payload is not read, whatever bytes follow it.
    const auto payloadLength = FrameView(bytes, length).lengthField();
    // This only ever shortens the length: the payload end is used when it falls inside the
    // received bytes, and without a length field all received bytes are read.
    if (payloadLength) length = std::min(length, frames::HeaderSize + *payloadLength);
  }
  const auto names = parsePatternNamesReply(bytes, length);
  if (!names) return std::nullopt;
  MachinePatternRows rows;
  rows.current = names->current;
  rows.entries = names->entries;
  findCurrentRow(rows);
  return rows;
}

std::optional<MachinePatternRows> patternRowsFromList(const std::uint8_t* bytes, std::size_t length,
                                                      const std::vector<PatternListEntry>& collected) {
  const auto current = currentPatternOfPage(FrameView(bytes, length));
  if (!current) return std::nullopt;
  MachinePatternRows rows;
  rows.current = *current;
  const std::size_t count = std::min(collected.size(), CollectedRowsMaximum);
  rows.entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    PatternListEntry entry = collected[i];
    // Names of the paged list are plain ASCII: a byte with its top bit set shows as a blank.
    std::string name = latin1Of(entry.name);
    for (char& c : name)
      if (static_cast<unsigned char>(c) >= 0x80) c = ' ';
    entry.name = std::move(name);
    rows.entries.push_back(std::move(entry));
  }
  findCurrentRow(rows);
  return rows;
}

std::string patternIdText(int number, PatternTextStyle style) {
  if (style == PatternTextStyle::Serial) {
    char text[16];
    // 7 gives "007", 1234 stays "1234", and -5 gives "-05".
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
  }
  std::string text = std::to_string(number);
  // Only 0..9 get the leading 0; -3 stays "-3".
  if (number >= 0 && number < 10) text.insert(text.begin(), '0');
  return text;
}

std::string patternSelectionLine(const PatternListEntry& entry, PatternTextStyle style) {
  if (style == PatternTextStyle::Serial) {
    std::string line = designLine(entry.number, entry.name, entry.stitches);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  std::string line = patternIdText(entry.number);
  line += ' ';
  // The name is cut to 8 Latin-1 bytes before converting back, so the padding counts characters,
  // not UTF-8 bytes, and the pad count cannot go negative.
  const std::string name = latin1Of(entry.name).substr(0, PatternNameLength);
  line += latin1ToUtf8(name);
  line.append(PatternNameLength - name.size(), ' ');
  line += "  ";
  line += std::to_string(entry.stitches);
  return line;
}

std::string patternNameBytes(const PatternListEntry& entry) {
  std::string bytes = latin1Of(entry.name);
  // Pads with blanks or cuts, so the result is always exactly 8 bytes.
  bytes.resize(PatternNameLength, ' ');
  return bytes;
}

bool isPatternNameCharacter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

bool isPatternName(std::u32string_view name) {
  // The u32 view counts code points, so the length limit is in characters.
  return !name.empty() && name.size() <= PatternNameLength && std::all_of(name.begin(), name.end(), isPatternNameCharacter);
}

}  // namespace remote
