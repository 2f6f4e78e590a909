/*
 * Reads and writes the five hoop entries inside a 30-byte buffer, and loads and saves that buffer
 * as a whole. UserFrameAt and SetUserFrame find an entry through startOf only after validIndex
 * accepts the index, so an index outside 0..4 touches no byte.
 */
#include "common/formats/UserFrames.h"

#include <fstream>

namespace {

// Entry 3 starts at byte 18.
std::size_t startOf(int index) { return static_cast<std::size_t>(index) * UserFrameEntrySize; }

bool validIndex(int index) { return index >= 0 && index < UserFrameCount; }

}  // namespace

UserFrameEntry UserFrameAt(const UserFrames& frames, int index) {
  UserFrameEntry entry;
  if (!validIndex(index)) return entry;
  const std::size_t at = startOf(index);
  entry.number = frames[at];
  entry.type = frames[at + 1];
  // Each size is stored low byte first: the bytes 0x2C 0x01 read as 300.
  entry.size1 = static_cast<std::uint16_t>(frames[at + 2] | frames[at + 3] << 8);
  entry.size2 = static_cast<std::uint16_t>(frames[at + 4] | frames[at + 5] << 8);
  return entry;
}

void SetUserFrame(UserFrames& frames, int index, const UserFrameEntry& entry) {
  if (!validIndex(index)) return;
  const std::size_t at = startOf(index);
  frames[at] = entry.number;
  frames[at + 1] = entry.type;
  frames[at + 2] = static_cast<std::uint8_t>(entry.size1 & 0xFF);
  frames[at + 3] = static_cast<std::uint8_t>(entry.size1 >> 8);
  frames[at + 4] = static_cast<std::uint8_t>(entry.size2 & 0xFF);
  frames[at + 5] = static_cast<std::uint8_t>(entry.size2 >> 8);
}

std::string UserFrameText(const UserFrameEntry& entry) {
  // A zero size 1 reads as Custom whatever size 2 holds.
  if (entry.size1 == 0) return "  Custom";
  std::string text = "  " + std::to_string(entry.size1);
  if (entry.size2 != 0) text += " * " + std::to_string(entry.size2);
  return text;
}

UserFrames ReadUserFrames(const std::filesystem::path& path) {
  UserFrames frames{};
  std::ifstream file(path, std::ios::binary);
  if (!file) return frames;
  char bytes[UserFrameFileSize] = {};
  file.read(bytes, UserFrameFileSize);
  const std::streamsize read = file.gcount();
  // Only the bytes actually read are copied, so a short file leaves the rest zero.
  for (std::streamsize i = 0; i < read; ++i) frames[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
  return frames;
}

WriteResult WriteUserFrames(const std::filesystem::path& path, const UserFrames& frames) {
  return writeLinkedFileAtomically(path, ByteView(frames.data(), frames.size()));
}
