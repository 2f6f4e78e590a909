#pragma once
// What part of a design file goes to the machine, and in how many blocks.
// The machine takes a design as 3072-byte blocks; the header of a Tajima-style file (512
// bytes) and of a ".uxy" file (256 bytes) stays on the PC.

#include <cstdint>
#include <string_view>

enum class DesignSendKind : int {
  Tape = 0,     // .tap
  Tajima = 1,   // .dst .dsb .dsz
  DesignData = 2,  // .dat
  Uxy = 3,      // .uxy .u01
};

inline constexpr std::uint32_t DesignBlockDataSize = 3072;
// The block count travels as an unsigned 16-bit number.
inline constexpr std::uint32_t MaximumDesignBlocks = 65535;

// By the file name's extension, in any case. A file of no listed kind goes as it is (kind 0).
DesignSendKind designSendKindFor(std::string_view path);
// Bytes stepped over before the first block.
std::uint32_t headerSizeOf(DesignSendKind kind);

struct DesignPayload {
  DesignSendKind kind = DesignSendKind::Tape;
  std::uint64_t offset = 0;      // first byte of the file that is sent
  std::uint64_t size = 0;        // bytes sent; 0 for a file no longer than its header
  std::uint32_t blockCount = 0;  // size / 3072, rounded up
  bool tooLarge = false;         // needs more blocks than the count field can say
};

DesignPayload planDesignPayload(DesignSendKind kind, std::uint64_t fileSize);
