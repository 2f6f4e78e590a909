#pragma once
// The machine names of the COM ports for the Multi connection mode, file "ComPortName.bin":
// 31 slots of 128 bytes (3968 bytes, no header). Slot 0 is unused and zero; slot n holds the
// name of COMn (n = 1..30) as UTF-16 little-endian code units followed by a NUL unit, the rest
// of the slot zero. A name has at most 63 units.
//
// Reading is tolerant: a missing file is created empty, a short one leaves the missing slots
// (and the tail of a name cut by its end) empty, bytes beyond 3968 are not read. Writing
// replaces the whole file atomically and says when it failed.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/core/Bytes.h"

namespace ComPortNames {

inline constexpr const char* FileName = "ComPortName.bin";
inline constexpr std::size_t SlotBytes = 128;
inline constexpr int SlotCount = 31;
inline constexpr int HighestPort = 30;
inline constexpr std::size_t FileBytes = SlotBytes * SlotCount;  // 3968
inline constexpr std::size_t LongestName = SlotBytes / 2 - 1;     // 63 units

// Index n is COMn's name (n = 1..30); index 0 is never used.
using Table = std::array<std::u16string, SlotCount>;

// The names in a file image of any length (a short image gives empty slots).
Table decode(ByteView bytes);
// The file image: always FileBytes bytes; names over LongestName units are cut.
Bytes encode(const Table& table);

struct ReadResult {
  Table table;
  bool created = false;  // the file was missing and has been created empty
  std::string error;     // the file could not be read or created (the names are empty)
};
ReadResult read(const std::filesystem::path& file);
// Empty on success, else why the file could not be written (the old file is then whole).
std::string write(const std::filesystem::path& file, const Table& table);

// The names the operator typed for COM1..COM30 (rows 0..29) made ready to store: every blank
// (space) is removed; a name found again in another row gets "(2)", "(3)", ... in the order the rows
// are visited (each row is compared with every row in turn, from the first); a name longer than
// LongestName units is cut first, and a suffix that would not fit shortens the name before it
// (a suffix is never cut off, or the names would be equal again).
std::vector<std::u16string> commitNames(std::vector<std::u16string> rows);

// The table of the committed rows (row r is COM r+1).
Table tableOf(const std::vector<std::u16string>& rows);

}  // namespace ComPortNames
