#include "FolderFrames.h"

#include <algorithm>

namespace folders {
namespace {

constexpr std::size_t TypeOffset = 3;
constexpr std::size_t LettersOffset = 6;
constexpr std::size_t ValuesOffset = 9;

bool isMachineFrame(ByteView frame) {
  return frame.size() >= LettersOffset + 3 && frame[0] == 'U' && frame[1] == '>' && frame[2] == 'U';
}

bool hasLetters(ByteView frame, char type, std::string_view letters) {
  if (!isMachineFrame(frame) || frame[TypeOffset] != static_cast<std::uint8_t>(type)) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (frame[LettersOffset + i] != static_cast<std::uint8_t>(letters[i])) return false;
  return true;
}

// The frame's bytes [offset, offset + width), zero where the frame has ended.
std::string fixedField(ByteView frame, std::size_t offset, std::size_t width) {
  std::string field(width, '\0');
  for (std::size_t i = 0; i < width && offset + i < frame.size(); ++i)
    field[i] = static_cast<char>(frame[offset + i]);
  return field;
}

void appendHeader(Bytes& out, char type, std::uint16_t length, std::string_view letters) {
  out.push_back('U');
  out.push_back('<');
  out.push_back('U');
  out.push_back(static_cast<std::uint8_t>(type));
  le::append16(out, length);
  for (char c : letters) out.push_back(static_cast<std::uint8_t>(c));
}

void appendEnd(Bytes& out) {
  out.push_back(0x0D);
  out.push_back(0x00);
}

}  // namespace

FolderRequest folderRequestOf(ByteView frame) {
  if (hasLetters(frame, 'N', "CDI")) return FolderRequest::GoToRoot;
  if (hasLetters(frame, 'N', "CDF")) return FolderRequest::ChangeFolder;
  if (hasLetters(frame, 'N', "CDR")) return FolderRequest::List;
  if (hasLetters(frame, 'N', "CDS")) return FolderRequest::Send;
  if (hasLetters(frame, 'N', "CDH")) return FolderRequest::SendWithSidecar;
  if (hasLetters(frame, 'N', "CDL")) return FolderRequest::LongName;
  return FolderRequest::None;
}

bool isNameSearchRequest(ByteView frame) { return hasLetters(frame, 'M', "SFR"); }

std::string folderNameOf(ByteView frame) {
  std::string name = fixedField(frame, ValuesOffset, 8);
  name.resize(std::min(name.find('\0'), name.size()));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return latin1ToUtf8(name);
}

std::string listedFileNameOf(ByteView frame) {
  std::string field = fixedField(frame, ValuesOffset, 13);
  std::string name;
  for (char c : field) {
    if (c == '\0') break;
    if (c != ' ') name.push_back(c);
  }
  return latin1ToUtf8(name);
}

std::optional<NameSearchRequest> nameSearchRequestOf(ByteView frame) {
  if (frame.size() <= ValuesOffset) return std::nullopt;
  NameSearchRequest request;
  request.sidecarFirst = frame[ValuesOffset] == 1;
  std::size_t end = frame.size();
  if (end >= ValuesOffset + 3 && frame[end - 2] == 0x0D && frame[end - 1] == 0x00) end -= 2;
  std::string name;
  for (std::size_t i = ValuesOffset + 1; i < end && name.size() < MaxSearchNameLength; ++i) {
    if (frame[i] == 0) break;
    name.push_back(static_cast<char>(frame[i]));
  }
  request.name = latin1ToUtf8(name);
  return request;
}

Bytes buildFolderListingReply(std::span<const FolderListingEntry> entries) {
  const std::size_t n = std::min(entries.size(), MaxListingEntries);
  Bytes out;
  out.reserve(32 * n + 11);
  appendHeader(out, 'N', static_cast<std::uint16_t>(32 * n + 5), "CDR");
  for (std::size_t i = 0; i < n; ++i) out.insert(out.end(), entries[i].name.begin(), entries[i].name.end());
  for (std::size_t i = 0; i < n; ++i) out.insert(out.end(), entries[i].label.begin(), entries[i].label.end());
  appendEnd(out);
  return out;
}

Bytes buildLongNameReply(std::string_view utf8Name) {
  Bytes out;
  out.reserve(271);
  appendHeader(out, 'N', 265, "CDL");
  std::string latin1 = utf8ToLatin1(utf8Name);
  latin1.resize(std::min(latin1.size(), LongNameFieldSize - 1));
  for (char c : latin1) out.push_back(static_cast<std::uint8_t>(c));
  out.resize(9 + LongNameFieldSize, 0);
  appendEnd(out);
  return out;
}

Bytes buildNameSearchReply(int count) {
  Bytes out(6, 0);
  appendHeader(out, 'M', 6, "SFR");
  out.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(count) & 0xFF));
  appendEnd(out);
  return out;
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
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    bool wellFormed = length > 1 && i + length <= utf8.size();
    for (std::size_t k = 1; wellFormed && k < length; ++k)
      wellFormed = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    if (wellFormed && length == 2) {
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      out.push_back(code >= 0x80 && code <= 0xFF ? static_cast<char>(code) : '?');
    } else {
      out.push_back('?');
    }
    i += wellFormed ? length : 1;
  }
  return out;
}

}  // namespace folders
