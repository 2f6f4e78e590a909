#pragma once
// The five user hoops of the hoop check and their file "zvocustom.cus" in the data folder: five
// 6-byte entries, 30 bytes, no header. An entry is its number (0..4, written by the editor and
// read by nothing), its type (0 round, 1 rectangle, others draw nothing) and two little-endian
// 16-bit sizes in millimetres: the diameter or the height, and the width (0 for a round hoop).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/core/AtomicFile.h"

inline constexpr int UserFrameCount = 5;
inline constexpr int UserFrameEntrySize = 6;
inline constexpr int UserFrameFileSize = UserFrameCount * UserFrameEntrySize;  // 30
using UserFrames = std::array<std::uint8_t, UserFrameFileSize>;
inline constexpr const char* UserFrameFileName = "zvocustom.cus";

struct UserFrameEntry {
  static constexpr std::uint8_t Round = 0;
  static constexpr std::uint8_t Rectangle = 1;

  std::uint8_t number = 0;
  std::uint8_t type = Round;
  std::uint16_t size1 = 0;  // diameter L of a round hoop, height Y of a rectangle
  std::uint16_t size2 = 0;  // width X of a rectangle

  friend bool operator==(const UserFrameEntry&, const UserFrameEntry&) = default;
};

// Entry `index` (0..4) of the buffer, and the buffer with that entry replaced. An index out of
// range reads as an empty entry and changes nothing.
UserFrameEntry UserFrameAt(const UserFrames& frames, int index);
void SetUserFrame(UserFrames& frames, int index, const UserFrameEntry& entry);

// The list text of an entry: "  150" (a size 1 only), "  300 * 200" (both sizes), "  Custom"
// (no size 1).
std::string UserFrameText(const UserFrameEntry& entry);

// The first 30 bytes of the file; a missing, unreadable or shorter file leaves the rest zero.
UserFrames ReadUserFrames(const std::filesystem::path& path);
// All 30 bytes, replacing the file as a whole or creating it; a failure leaves the old file as
// it was and says why.
WriteResult WriteUserFrames(const std::filesystem::path& path, const UserFrames& frames);
