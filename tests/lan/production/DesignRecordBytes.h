#pragma once
// A registered design's record file written out by hand: designNo char[16] at 0, designName
// char[64] at 16, stitchCount s32 at 80, sewingMinutes s32 at 84, height u16 at 88, width u16
// at 90, colorCount u16 at 92, designPath char[256] at 256, threadNo u16[512] at 512; 1536
// bytes. And a user thread list entry (32 bytes: entryNo u16, threadColor u32 0x00BBGGRR, ...).

#include <cstdint>
#include <string>
#include <vector>

namespace designrecord {

inline void putLe(std::string& bytes, std::size_t at, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct Fields {
  std::string designNo;
  std::string designName;
  std::string designPath;
  std::int32_t stitchCount = 0;
  std::int32_t sewingMinutes = 0;
  std::uint16_t height = 0;
  std::uint16_t width = 0;
  std::vector<std::uint16_t> threads;  // colorCount is their number
};

inline std::string bytes(const Fields& f) {
  std::string record(1536, '\0');
  record.replace(0, f.designNo.size(), f.designNo);
  record.replace(16, f.designName.size(), f.designName);
  putLe(record, 80, static_cast<std::uint32_t>(f.stitchCount), 4);
  putLe(record, 84, static_cast<std::uint32_t>(f.sewingMinutes), 4);
  putLe(record, 88, f.height, 2);
  putLe(record, 90, f.width, 2);
  putLe(record, 92, f.threads.size(), 2);
  record.replace(256, f.designPath.size(), f.designPath);
  for (std::size_t k = 0; k < f.threads.size(); ++k) putLe(record, 512 + 2 * k, f.threads[k], 2);
  return record;
}

inline std::string bytes(const std::string& designNo, const std::string& designName,
                         const std::string& designPath, std::vector<std::uint16_t> threads = {}) {
  Fields f;
  f.designNo = designNo;
  f.designName = designName;
  f.designPath = designPath;
  f.threads = std::move(threads);
  return bytes(f);
}

// A thread list of 1000 entries, all free but those given (entry n at 32 x (n - 1)).
inline std::string threadList(const std::vector<std::pair<int, std::uint32_t>>& colours) {
  std::string list(32000, '\0');
  for (const auto& [entry, colour] : colours) {
    const std::size_t at = 32 * static_cast<std::size_t>(entry - 1);
    putLe(list, at, static_cast<std::uint16_t>(entry), 2);
    putLe(list, at + 2, colour, 4);
  }
  return list;
}

}  // namespace designrecord
