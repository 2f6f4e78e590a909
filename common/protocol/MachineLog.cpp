/*
 * Keeps a machine's log as a deque of lines, newest first, and reads and writes it as a CR LF text
 * file. insertFirst and setLines enforce a total character bound through keepCharacterBound, while
 * the line count is bounded only when trim is called. The file also derives a distinct file name
 * per machine, and decodes and builds the 49-byte message records in the I 'G' frame layout.
 */
#include "common/protocol/MachineLog.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "common/core/FileWriteQueue.h"
#include "common/core/TextLines.h"
#include "common/protocol/MachineErrors.h"
#include "common/protocol/MachineStatus.h"

namespace {

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes
// but one character.
std::size_t characterCount(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `count` characters of UTF-8 text.
std::string_view firstCharacters(std::string_view utf8, std::size_t count) {
  // The cut falls on the lead byte of character count + 1, so a multi-byte character is never
  // split; a text of at most count characters comes back whole.
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (seen == count) return utf8.substr(0, i);
    ++seen;
  }
  return utf8;
}

constexpr std::size_t LineEnd = 2;  // CR LF

}  // namespace

void MachineLog::insertFirst(std::string_view line) {
  // The line is cut to MaxCharacters - LineEnd, so with its CR LF it fits the bound alone, which
  // keepCharacterBound needs to keep it as the first line.
  lines_.emplace_front(firstCharacters(line, MaxCharacters - LineEnd));
  keepCharacterBound();
}

// insertFirst does not call this, so the deque may hold more than MaxLines lines until trim runs.
void MachineLog::trim() {
  while (lines_.size() > MaxLines) lines_.pop_back();
}

void MachineLog::setLines(std::vector<std::string> lines) {
  lines_.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  for (auto& line : lines_)
    if (characterCount(line) > MaxCharacters - LineEnd) line = std::string(firstCharacters(line, MaxCharacters - LineEnd));
  keepCharacterBound();
}

void MachineLog::keepCharacterBound() {
  std::size_t total = 0;
  std::size_t kept = 0;
  for (const auto& line : lines_) {
    const std::size_t size = characterCount(line) + LineEnd;
    // kept > 0 always keeps the newest line. Everything after the first line that does not fit is
    // dropped, even shorter lines: sizes 6000, 5000, 100 against 10000 keep only the first.
    if (kept > 0 && total + size > MaxCharacters) break;
    total += size;
    ++kept;
  }
  lines_.resize(kept);
}

std::string MachineLog::fileText() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> MachineLog::linesFromFileText(std::string_view text) {
  return splitTextLines(text);
}

bool MachineLog::load(const std::filesystem::path& file) {
  Bytes bytes;
  if (!readNewestContent(file, MaxFileBytes, bytes)) return false;
  std::string text(bytes.begin(), bytes.end());
  // A read exactly at the bound is taken as cut, so a partial last line is dropped; a text ending
  // in '\n' loses nothing.
  if (text.size() == MaxFileBytes) {
    // Only whole lines: what follows the last line end was cut by the size bound.
    const std::size_t lastEnd = text.rfind('\n');
    // With no line end at all the whole read counts as one cut line and nothing is kept.
    text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
  }
  setLines(linesFromFileText(text));
  return true;
}

WriteResult MachineLog::save(const std::filesystem::path& file) const {
  const std::string text = fileText();
  return submitWholeFile(file, Bytes(text.begin(), text.end()));
}

namespace {

bool plainFileNameByte(char c) {
  // Only these bytes stay plain; '%' and '~' are always escaped, which keeps escapes and the hash
  // marker unambiguous.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

std::uint64_t nameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

// Two machines of the hall must never share a file, so the name is escaped, not flattened:
// every other byte becomes '%' and two hex digits, which no plain name contains. A name too
// long for a file name keeps its beginning and is told apart by a hash of the whole, after a
// '~' (escaped everywhere else).
std::string machineFileBaseName(std::string_view machineName) {
  constexpr std::size_t MaxBase = 200;
  constexpr char Hex[] = "0123456789ABCDEF";
  // An empty name becomes "%", which no other name gives, since every escaped '%' is followed by
  // two hex digits.
  if (machineName.empty()) return "%";
  std::string base;
  // "." and ".." would name the folder itself or its parent, so their dots are escaped too: ".."
  // becomes "%2E%2E".
  const bool dotsOnly = machineName == "." || machineName == "..";
  for (char c : machineName) {
    const auto byte = static_cast<unsigned char>(c);
    if (plainFileNameByte(c) && !dotsOnly) {
      base.push_back(c);
    } else {
      base.push_back('%');
      base.push_back(Hex[byte >> 4]);
      base.push_back(Hex[byte & 0x0F]);
    }
  }
  if (base.size() <= MaxBase) return base;
  constexpr std::size_t HashDigits = 16;
  // keep = 200 - 16 - 1 = 183, so the kept part, '~' and 16 hex digits make at most 200 bytes.
  std::size_t keep = MaxBase - HashDigits - 1;
  // An escape is never cut in half.
  if (base[keep - 1] == '%') keep -= 1;
  else if (base[keep - 2] == '%') keep -= 2;
  base.resize(keep);
  base.push_back('~');
  const std::uint64_t hash = nameHash(machineName);
  // Sixteen hex digits, most significant first.
  for (int shift = 60; shift >= 0; shift -= 4) base.push_back(Hex[(hash >> shift) & 0x0F]);
  return base;
}

std::string machineFileName(std::string_view machineName, MachineFileKind kind) {
  // The initial value covers a kind outside the listed ones.
  const char* extension = ".lgh";
  switch (kind) {
    case MachineFileKind::Log: extension = ".lgh"; break;
    case MachineFileKind::LogBackup: extension = ".BAK"; break;
    case MachineFileKind::ReportText: extension = ".zvo"; break;
    case MachineFileKind::ReportSchema: extension = ".sch"; break;
    case MachineFileKind::BatchSize: extension = ".prd"; break;
  }
  return machineFileBaseName(machineName) + extension;
}

std::string machineLogFileName(std::string_view machineName) { return machineFileName(machineName, MachineFileKind::Log); }

std::optional<MachineMessage> decodeMachineMessage(const FrameView& received) {
  const FrameView frame = replyData(received);
  constexpr std::size_t TextOffset = 11;
  constexpr std::size_t DateEnd = 41;  // bytes 37-40
  // After this check every read below lies inside the frame: the text slice ends at 31 and the
  // date bytes at 40, so the dereferences are defined.
  if (frame.size() < DateEnd) return std::nullopt;
  MachineMessage message;
  message.text = machineFieldText(*frame.slice(TextOffset, MessageTextShown), true);
  // Byte 38 is the month and byte 37 the day, the same places buildMessageRecord writes them.
  message.stamp = logDateStamp(*frame.u8(38), *frame.u8(37), *frame.u8(39), *frame.u8(40));
  return message;
}

Bytes buildMessageRecord(std::string_view latin1Text, int day, int month, int hour, int minute) {
  Bytes record(MessageRecordSize, 0);
  record[0] = 'U';
  record[1] = '>';
  record[2] = 'U';
  record[3] = 'I';
  // 49 - 6 = 43: the length counts the bytes after the length field, as in the machine frame
  // shape.
  le::put16(record, 4, static_cast<std::uint16_t>(MessageRecordSize - 6));
  record[6] = 'G';
  record[7] = 0xFF;
  record[8] = 0xFF;
  record[9] = 0;
  record[10] = ' ';
  // At most 25 bytes fill 11..35, so byte 36 stays zero before the date at 37, and a shorter text
  // is zero-padded; decodeMachineMessage reads only the first 20 of these bytes.
  const std::string_view text = latin1Text.substr(0, OwnMessageTextMax);
  std::copy(text.begin(), text.end(), record.begin() + 11);
  record[37] = static_cast<std::uint8_t>(day);
  record[38] = static_cast<std::uint8_t>(month);
  record[39] = static_cast<std::uint8_t>(hour);
  record[40] = static_cast<std::uint8_t>(minute);
  return record;
}

// The end mark is removed first, so a frame whose byte 10 is part of 0D 00 gives an empty
// optional.
std::optional<std::uint8_t> machineErrorCodeOf(const FrameView& frame) { return replyData(frame).u8(10); }
