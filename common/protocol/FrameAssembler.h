#pragma once
// Turns the byte stream of one connection into frames. One assembler per connection, so
// one machine's bytes can never mix with another's.
//
// - Every complete frame of a read is delivered, in order; bytes after a frame's end are
//   kept as the start of the next one.
// - Bytes before a frame start (55 3E 55 from a machine, 55 3C 55 echoed PC frames) are
//   skipped.
// - A frame is complete at 6 + length bytes; the progress report I "%G" 0xFF is complete at
//   length bytes.
// - A header announcing more than 4096 bytes, or too few to hold the sub-letters, is
//   dropped: the search for a start goes on from its second byte.
// - A frame that has not completed 5 s after its first bytes arrived is dropped by
//   checkTimeout().

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/core/Bytes.h"

class FrameAssembler {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  static constexpr std::chrono::milliseconds ReceiveTimeout{5000};

  // Every frame completed by these bytes, in order.
  std::vector<Bytes> feed(ByteView bytes, TimePoint now);
  // The same without copies: onFrame sees each frame while it is valid (during the call).
  void feed(ByteView bytes, TimePoint now, const std::function<void(ByteView)>& onFrame);

  // True once when an unfinished frame has waited ReceiveTimeout since its first bytes;
  // the unfinished bytes are dropped then.
  bool checkTimeout(TimePoint now);
  // When checkTimeout() will next have something to do; only meaningful while inProgress().
  TimePoint deadline() const { return frameStart_ + ReceiveTimeout; }

  // Bytes of an unfinished frame (or of a possible frame start) are held.
  bool inProgress() const { return !pending_.empty(); }
  std::size_t pendingSize() const { return pending_.size(); }
  void reset();

  // Running counts, for the connection's log.
  std::uint64_t framesDelivered() const { return framesDelivered_; }
  std::uint64_t framesDropped() const { return framesDropped_; }  // bad header or timed out
  std::uint64_t bytesSkipped() const { return bytesSkipped_; }    // junk before a start

 private:
  std::size_t scan(ByteView bytes, const std::function<void(ByteView)>& onFrame);

  Bytes pending_;
  TimePoint frameStart_{};
  std::uint64_t framesDelivered_ = 0;
  std::uint64_t framesDropped_ = 0;
  std::uint64_t bytesSkipped_ = 0;
};
