/*
 * Converts the COM port name file to and from a table of UTF-16 names, and prepares typed names
 * for storage. decode and encode work on the raw image, and read and write move it between the
 * image and disk; read writes an empty file when none exists. commitNames and then tableOf turn
 * edited rows into a table for write.
 */
#include "common/formats/ComPortNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/DataFile.h"

namespace ComPortNames {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The first `units` units of name, never ending on the first half of a surrogate pair.
std::u16string cut(const std::u16string& name, std::size_t units) {
  // Cutting never leaves a lone high surrogate: a 64-unit name whose unit 63 is a high surrogate
  // is cut to 62 units.
  if (name.size() <= units) return name;
  std::size_t end = units;
  if (end > 0 && isHighSurrogate(name[end - 1])) --end;
  return name.substr(0, end);
}

std::u16string withoutBlanks(const std::u16string& name) {
  std::u16string out;
  out.reserve(name.size());
  for (const char16_t unit : name)
    if (unit != u' ') out.push_back(unit);
  return out;
}

std::u16string suffixed(const std::u16string& name, int k) {
  std::u16string suffix = u"(";
  for (const char digit : std::to_string(k)) suffix.push_back(static_cast<char16_t>(digit));
  suffix.push_back(u')');
  // The name is shortened so that name plus suffix fits: with "(2)" (3 units) at most 60 units of
  // the name remain, so the result is at most 63 units.
  return cut(name, LongestName - suffix.size()) + suffix;
}

}  // namespace

Table decode(ByteView bytes) {
  Table table;
  // Bytes past FileBytes are ignored.
  const std::size_t size = std::min(bytes.size(), FileBytes);
  for (int n = 1; n < SlotCount; ++n) {
    const std::size_t start = static_cast<std::size_t>(n) * SlotBytes;
    std::u16string name;
    // A name ends at its NUL, at the end of its slot (less the terminator) or where the
    // bytes end; an odd last byte is no unit.
    for (std::size_t i = 0; i < LongestName; ++i) {
      const std::size_t at = start + 2 * i;
      // A unit needs both of its bytes, so an odd last byte is dropped.
      if (at + 1 >= size) break;
      // Low byte first (little-endian).
      const auto unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
      if (unit == 0) break;
      name.push_back(unit);
    }
    table[static_cast<std::size_t>(n)] = cut(name, LongestName);
  }
  return table;
}

Bytes encode(const Table& table) {
  // The image starts zero-filled, so slot 0, each terminator and each slot's tail stay zero. A
  // name of at most 63 units takes at most 126 bytes, leaving room for the NUL.
  Bytes bytes(FileBytes, 0);
  for (int n = 1; n < SlotCount; ++n) {
    const std::u16string name = cut(table[static_cast<std::size_t>(n)], LongestName);
    std::size_t at = static_cast<std::size_t>(n) * SlotBytes;
    for (const char16_t unit : name) {
      bytes[at] = static_cast<std::uint8_t>(unit & 0xFF);
      bytes[at + 1] = static_cast<std::uint8_t>(unit >> 8);
      at += 2;
    }
  }
  return bytes;
}

ReadResult read(const std::filesystem::path& file) {
  ReadResult result;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    result.created = true;
    result.error = write(file, result.table);
    // created is true only when the empty file was really written.
    if (!result.error.empty()) result.created = false;
    return result;
  }
  TDataRead reader;
  if (!reader.Open(file)) {
    result.error = std::strerror(errno);
    return result;
  }
  Bytes bytes(FileBytes, 0);
  std::size_t filled = 0;
  while (filled < FileBytes) {
    std::size_t got = 0;
    // Reads until the image is full, a read fails or no bytes come, so short reads are joined.
    if (!reader.Read(bytes.data() + filled, FileBytes - filled, &got) || got == 0) break;
    filled += got;
  }
  // Trimmed to what was read, so decode leaves the slots past the end empty.
  bytes.resize(filled);
  result.table = decode(bytes);
  return result;
}

std::string write(const std::filesystem::path& file, const Table& table) {
  const Bytes bytes = encode(table);
  AtomicFileWriter writer(file);
  if (!writer.Open() || !writer.Write(bytes) || !writer.Commit()) {
    std::string why = writer.Error();
    // A failure with no message from the writer still returns a non-empty reason, because an empty
    // string means success.
    return why.empty() ? std::string("the file could not be written") : why;
  }
  return {};
}

std::vector<std::u16string> commitNames(std::vector<std::u16string> rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    rows[r] = cut(withoutBlanks(rows[r]), LongestName);
    if (rows[r].empty()) continue;
    const std::u16string name = rows[r];
    int k = 2;
    // Each other row equal to this one gets the next suffix, earlier rows as well as later ones.
    // Example: "A", "A", "A" becomes "A", "A(2)", "A(3)"; the renamed rows no longer match when
    // their turn comes.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i == r || rows[i] != name) continue;
      rows[i] = suffixed(rows[i], k++);
    }
  }
  return rows;
}

Table tableOf(const std::vector<std::u16string>& rows) {
  Table table;
  // Row r goes to slot r + 1; rows past the thirtieth are dropped.
  for (std::size_t r = 0; r < rows.size() && r + 1 < table.size(); ++r) table[r + 1] = cut(rows[r], LongestName);
  return table;
}

}  // namespace ComPortNames
