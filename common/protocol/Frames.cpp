/*
 * Assembles outgoing frames byte by byte in the header layout and derives the history and reset
 * requests from fixed templates. Command and machine frames share one builder; only the start
 * mark, the leading zeros and the closing bytes differ.
 */
#include "common/protocol/Frames.h"

#include <limits>

namespace {

Bytes buildFrame(const std::uint8_t (&start)[3], char type, std::string_view letters, ByteView values,
                 bool leadingZeros, bool closingBytes) {
  // Short letters are padded to three, so the payload always counts at least three letter bytes;
  // "PI" with two values and closing bytes gives 3 + 2 + 2 = 7.
  const std::size_t letterCount = letters.size() < 3 ? 3 : letters.size();
  const std::size_t payload = letterCount + values.size() + (closingBytes ? 2 : 0);
  // The check runs before anything is built, so an oversized payload gives an empty vector instead
  // of a wrapped length.
  if (payload > std::numeric_limits<std::uint16_t>::max()) return {};
  Bytes frame;
  frame.reserve((leadingZeros ? frames::LeadingZeroCount : 0) + frames::HeaderSize + payload);
  // The leading zeros come before the start mark and are not counted in the length field.
  if (leadingZeros) frame.insert(frame.end(), frames::LeadingZeroCount, 0x00);
  frame.insert(frame.end(), std::begin(start), std::end(start));
  frame.push_back(static_cast<std::uint8_t>(type));
  le::append16(frame, static_cast<std::uint16_t>(payload));
  for (char letter : letters) frame.push_back(static_cast<std::uint8_t>(letter));
  for (std::size_t i = letters.size(); i < 3; ++i) frame.push_back(frames::NoLetter);
  frame.insert(frame.end(), values.begin(), values.end());
  if (closingBytes) {
    frame.push_back(0x0D);
    frame.push_back(0x00);
  }
  return frame;
}

}  // namespace

Bytes buildCommandFrame(char type, std::string_view letters, ByteView values, bool leadingZeros) {
  return buildFrame(frames::CommandStart, type, letters, values, leadingZeros, true);
}

Bytes buildMachineFrame(char type, std::string_view letters, ByteView values) {
  return buildFrame(frames::MachineStart, type, letters, values, false, false);
}

CommandTemplateBytes historyRequestFor(std::uint8_t kind) {
  CommandTemplateBytes request = CommandTemplate::HistoryReportRequest;
  switch (kind) {
    case 1: return request;
    // Index 13 is the second letter (type at 9, length at 10-11, first letter at 12), so each case
    // replaces the 'U' of "RU".
    case 2: request[13] = 'X'; return request;
    case 4: request[13] = 'Y'; return request;
    default: break;
  }
  // Kinds other than 1, 2 and 4 without bit 0x08 return "RU" 0xFF unchanged; when both 0x40 and
  // 0x20 are set, 'B' wins.
  if (kind & 0x08) {
    request[13] = 'Z';
    request[14] = (kind & 0x40) ? 'B' : (kind & 0x20) ? 'A' : frames::NoLetter;
  }
  return request;
}

Bytes productionResetFrame(std::uint8_t kind) {
  // The kind is the third letter; with the default leading zeros and closing bytes the frame is 6
  // + 6 + 3 + 2 + 2 = 19 bytes.
  const char letters[] = {'%', 'R', static_cast<char>(kind)};
  const Bytes values{0x0F, 0xFF};
  return buildCommandFrame('I', std::string_view(letters, sizeof letters), values);
}
