/*
 * Decodes the machine's folder and name-search requests from a received frame and builds the PC's
 * replies. Request fields are copied through fixedField or read by bounded accessors, so reads
 * past the data give zero. Names cross between the machine's Latin-1 and the program's UTF-8 here,
 * in both directions.
 */
#include "common/protocol/folders/FolderFrames.h"

#include <algorithm>

#include "common/protocol/Frames.h"

namespace folders {
namespace {

// The frame's bytes [offset, offset + width), zero where its data has ended (its closing
// 0x0D 0x00 is no part of a name).
std::string fixedField(const FrameView& received, std::size_t offset, std::size_t width) {
  const FrameView frame = replyData(received);
  std::string field(width, '\0');
  // u8 yields no value past the data, which value_or turns into zero, padding a short frame.
  for (std::size_t i = 0; i < width; ++i) field[i] = static_cast<char>(frame.u8(offset + i).value_or(0));
  return field;
}

bool isMachineRequest(const FrameView& frame, char type, std::string_view letters) {
  return frame.isFromMachine() && frame.size() >= frames::ValuesOffset && frame.is(type, letters);
}

}  // namespace

FolderRequest folderRequestOf(const FrameView& frame) {
  if (isMachineRequest(frame, 'N', "CDI")) return FolderRequest::GoToRoot;
  if (isMachineRequest(frame, 'N', "CDF")) return FolderRequest::ChangeFolder;
  if (isMachineRequest(frame, 'N', "CDR")) return FolderRequest::List;
  if (isMachineRequest(frame, 'N', "CDS")) return FolderRequest::Send;
  if (isMachineRequest(frame, 'N', "CDH")) return FolderRequest::SendWithSidecar;
  if (isMachineRequest(frame, 'N', "CDL")) return FolderRequest::LongName;
  return FolderRequest::None;
}

bool isNameSearchRequest(const FrameView& frame) { return isMachineRequest(frame, 'M', "SFR"); }

std::string folderNameOf(const FrameView& frame) {
  std::string name = fixedField(frame, frames::ValuesOffset, 8);
  // Cut at the first zero (npos keeps all 8 bytes), then trailing blanks: "DIR  \0.." becomes
  // "DIR".
  name.resize(std::min(name.find('\0'), name.size()));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return latin1ToUtf8(name);
}

std::string listedFileNameOf(const FrameView& frame) {
  std::string field = fixedField(frame, frames::ValuesOffset, 13);
  std::string name;
  for (char c : field) {
    if (c == '\0') break;
    // Blanks anywhere are dropped, so a padded "NAME    .DST" becomes "NAME.DST".
    if (c != ' ') name.push_back(c);
  }
  return latin1ToUtf8(name);
}

std::optional<NameSearchRequest> nameSearchRequestOf(const FrameView& received) {
  // A name without its zero byte ends where the frame's closing 0x0D 0x00 begin.
  const FrameView frame = replyData(received);
  auto flag = frame.u8(frames::ValuesOffset);
  // A frame whose data ends before the flag byte gives nothing.
  if (!flag) return std::nullopt;
  NameSearchRequest request;
  // Only the value 1 sets it; 0 and any other value leave it false.
  request.sidecarFirst = *flag == 1;
  request.name = *frame.zeroTerminatedText(frames::ValuesOffset + 1, MaxSearchNameLength);
  return request;
}

Bytes buildFolderListingReply(std::span<const FolderListingEntry> entries) {
  // At most 256 entries; the rest are silently left out.
  const std::size_t n = std::min(entries.size(), MaxListingEntries);
  Bytes values;
  values.reserve(32 * n);
  // All names come first, then all labels in the same order, not name and label paired per entry.
  for (std::size_t i = 0; i < n; ++i) values.insert(values.end(), entries[i].name.begin(), entries[i].name.end());
  for (std::size_t i = 0; i < n; ++i) values.insert(values.end(), entries[i].label.begin(), entries[i].label.end());
  return buildCommandFrame('N', "CDR", values, false);
}

Bytes buildLongNameReply(std::string_view utf8Name) {
  std::string latin1 = utf8ToLatin1(utf8Name);
  // Cut to 259 bytes so the 260-byte field always ends with at least one zero.
  latin1.resize(std::min(latin1.size(), LongNameFieldSize - 1));
  Bytes values(latin1.begin(), latin1.end());
  values.resize(LongNameFieldSize, 0);
  return buildCommandFrame('N', "CDL", values, false);
}

Bytes buildNameSearchReply(int count) {
  // Only the low 8 bits travel: 300 becomes 44, and -1 becomes 255.
  const std::uint8_t low = static_cast<std::uint8_t>(static_cast<unsigned>(count) & 0xFF);
  return buildCommandFrame('M', "SFR", ByteView(&low, 1), true);
}

std::string utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // The lead byte fixes the length; a stray continuation byte (0x80 to 0xBF) gets length 1 and
    // so is malformed.
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    bool wellFormed = length > 1 && i + length <= utf8.size();
    for (std::size_t k = 1; wellFormed && k < length; ++k)
      wellFormed = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    if (wellFormed && length == 2) {
      // For example "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9. An overlong C0 80 decodes to 0 and
      // becomes '?'.
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      out.push_back(code >= 0x80 && code <= 0xFF ? static_cast<char>(code) : '?');
    } else {
      out.push_back('?');
    }
    // A well-formed three- or four-byte character is skipped whole as one '?'; a malformed byte
    // advances by one, so the following bytes are read afresh.
    i += wellFormed ? length : 1;
  }
  return out;
}

}  // namespace folders
