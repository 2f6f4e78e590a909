#pragma once
// The frames of a design transfer. A block frame starts directly with 'U' '<' 'U' (no
// leading zeros); its length field counts the bytes after it, as in every command frame.
//
//   55 3C 55 4D | 09 0C | 'P' 'P' 'S' | block u16 | count u16 | 3072 data | 0D 00

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/core/Bytes.h"

inline constexpr std::size_t DesignBlockFrameSize = 3087;
inline constexpr std::size_t DesignBlockNumberOffset = 9;
inline constexpr std::size_t DesignBlockCountOffset = 11;
inline constexpr std::size_t DesignBlockDataOffset = 13;
inline constexpr std::size_t ErrorClearFrameSize = 11;

// One block: data beyond 3072 bytes is not sent, a shorter block is padded with zeros.
Bytes buildDesignBlockFrame(std::uint16_t blockNumber, std::uint16_t blockCount, ByteView data);
// The sidecar travels alone as block 1 of 1.
Bytes buildSidecarBlockFrame(ByteView sidecar);
// E "CR": clears an error stop on the machine.
Bytes buildErrorClearFrame();

// Frame M "PPR": the machine's answer to the last block.
bool isBlockAcknowledge(ByteView frame);
enum class BlockAnswer { Accepted, Refused };
// 'Y' at byte 13 accepts, anything else refuses; nothing when the frame is too short to say.
std::optional<BlockAnswer> readBlockAnswer(ByteView frame);
inline constexpr std::size_t BlockAnswerOffset = 13;
