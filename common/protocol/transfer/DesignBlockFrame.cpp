/*
 * Builds the fixed-size frames that carry design data block by block and reads the machine's
 * answers to them. Each block frame has a fixed header, the block number and count, data
 * zero-filled to DesignBlockDataSize, and the closing pair. A sidecar is one block numbered 1 of
 * 1. Answers are recognised by fixed header bytes, and the 'Y' answer byte means the block was
 * accepted.
 */
#include "common/protocol/transfer/DesignBlockFrame.h"

#include <algorithm>

#include "common/protocol/FrameView.h"
#include "common/protocol/transfer/DesignSendKind.h"

namespace {
constexpr std::uint16_t BlockLengthField = DesignBlockFrameSize - 6;  // 3081
}

Bytes buildDesignBlockFrame(std::uint16_t blockNumber, std::uint16_t blockCount, ByteView data) {
  Bytes frame;
  frame.reserve(DesignBlockFrameSize);
  frame.insert(frame.end(), {0x55, 0x3C, 0x55, 'M'});
  le::append16(frame, BlockLengthField);
  frame.insert(frame.end(), {'P', 'P', 'S'});
  le::append16(frame, blockNumber);
  le::append16(frame, blockCount);
  // Data longer than one block is cut to DesignBlockDataSize.
  const std::size_t used = std::min<std::size_t>(data.size(), DesignBlockDataSize);
  frame.insert(frame.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(used));
  // Short data is filled with zeros, so every frame has the same size.
  frame.resize(DesignBlockDataOffset + DesignBlockDataSize, 0x00);
  frame.insert(frame.end(), {0x0D, 0x00});
  return frame;
}

Bytes buildSidecarBlockFrame(ByteView sidecar) { return buildDesignBlockFrame(1, 1, sidecar); }

Bytes buildErrorClearFrame() {
  return Bytes{0x55, 0x3C, 0x55, 'E', 0x05, 0x00, 'C', 'R', 0x00, 0x0D, 0x00};
}

bool isBlockAcknowledge(ByteView frame) {
  return frame.size() >= 9 && frame[0] == 0x55 && frame[1] == 0x3E && frame[2] == 0x55 && frame[3] == 'M' &&
         frame[6] == 'P' && frame[7] == 'P' && frame[8] == 'R';
}

std::optional<BlockAnswer> readBlockAnswer(ByteView frame) {
  // A frame too short for the answer byte gives nothing; any byte other than 'Y' counts as
  // refused.
  const auto answer = replyData(frame).u8(BlockAnswerOffset);
  if (!answer) return std::nullopt;
  return *answer == 'Y' ? BlockAnswer::Accepted : BlockAnswer::Refused;
}
