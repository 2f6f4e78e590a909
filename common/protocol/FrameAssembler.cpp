#include "common/protocol/FrameAssembler.h"

#include <algorithm>
#include <cstring>

#include "common/protocol/Frames.h"

namespace {

bool isSecondStartByte(std::uint8_t byte, bool commandStarts) { return byte == 0x3E || (commandStarts && byte == 0x3C); }

bool isStartAt(ByteView bytes, std::size_t i, bool commandStarts) {
  return bytes[i] == 0x55 && isSecondStartByte(bytes[i + 1], commandStarts) && bytes[i + 2] == 0x55;
}

// The bytes from i to the end (fewer than three) may be the beginning of a start.
bool mayStartAt(ByteView bytes, std::size_t i, bool commandStarts) {
  if (bytes[i] != 0x55) return false;
  return i + 1 == bytes.size() || isSecondStartByte(bytes[i + 1], commandStarts);
}

// The progress report I "%G" 0xFF counts its length from the frame's first byte.
bool isProgressReport(ByteView frame) {
  return frame[1] == 0x3E && frame[3] == 'I' && frame[6] == '%' && frame[7] == 'G' && frame[8] == 0xFF;
}

}  // namespace

// Delivers the frames found in bytes; returns where the bytes to keep for the next read begin.
std::size_t FrameAssembler::scan(ByteView bytes, const std::function<void(ByteView)>& onFrame) {
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  for (;;) {
    std::size_t start = pos;
    while (start + 3 <= size && !isStartAt(bytes, start, policy_.commandStarts)) {
      const void* next = std::memchr(bytes.data() + start + 1, 0x55, size - start - 1);
      start = next ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - bytes.data()) : size;
    }
    if (start + 3 > size) {
      std::size_t keep = std::max(pos, size >= 2 ? size - 2 : std::size_t{0});
      while (keep < size && !mayStartAt(bytes, keep, policy_.commandStarts)) ++keep;
      bytesSkipped_ += keep - pos;
      return keep;
    }
    bytesSkipped_ += start - pos;
    pos = start;

    const std::size_t available = size - pos;
    if (available < frames::HeaderSize) return pos;
    const std::size_t length = static_cast<std::size_t>(bytes[pos + 4]) | (static_cast<std::size_t>(bytes[pos + 5]) << 8);
    std::size_t total = frames::HeaderSize + length;
    if (policy_.progressReports && bytes[pos + 3] == 'I' && bytes[pos + 1] == 0x3E) {
      if (available < frames::MinimumFrameSize) return pos;
      if (isProgressReport(bytes.subspan(pos))) total = length;
    }
    if (total > policy_.maximumFrame || total < policy_.minimumFrame) {
      // Not a frame: search on from the next byte, since a real start may overlap this one.
      ++framesDropped_;
      pos += 1;
      continue;
    }
    if (available < total) return pos;
    ++framesDelivered_;
    onFrame(bytes.subspan(pos, total));
    pos += total;
  }
}

void FrameAssembler::feed(ByteView bytes, TimePoint now, const std::function<void(ByteView)>& onFrame) {
  if (bytes.empty()) return;
  if (pending_.empty()) {
    const std::size_t keep = scan(bytes, onFrame);
    if (keep < bytes.size()) {
      pending_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(keep), bytes.end());
      frameStart_ = now;
    }
    return;
  }
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  const std::size_t keep = scan(pending_, onFrame);
  if (keep == 0) {  // the same unfinished frame goes on
    if (policy_.timeFromLastByte) frameStart_ = now;
    return;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(keep));
  if (!pending_.empty()) frameStart_ = now;
}

std::vector<Bytes> FrameAssembler::feed(ByteView bytes, TimePoint now) {
  std::vector<Bytes> frames;
  feed(bytes, now, [&frames](ByteView frame) { frames.emplace_back(frame.begin(), frame.end()); });
  return frames;
}

bool FrameAssembler::checkTimeout(TimePoint now) {
  if (pending_.empty() || now - frameStart_ < policy_.timeout) return false;
  pending_.clear();
  ++framesDropped_;
  return true;
}

void FrameAssembler::reset() { pending_.clear(); }
