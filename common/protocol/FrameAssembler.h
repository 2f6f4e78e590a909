#pragma once
// Turns the byte stream of one connection into frames. One assembler per connection, so
// one machine's bytes can never mix with another's.
//
// - Every complete frame of a read is delivered, in order; bytes after a frame's end are
//   kept as the start of the next one.
// - Bytes before a frame start (55 3E 55 from a machine, 55 3C 55 echoed PC frames) are
//   skipped.
// - A frame is complete at 6 + length bytes.
// - A header announcing more than the policy's largest frame, or less than its smallest, is
//   dropped: the search for a start goes on from its second byte.
// - A frame that has not completed within the policy's time is dropped by checkTimeout().
//
// The policy says how a connection's frames look:
// - lan(): machine (55 3E 55) and echoed PC (55 3C 55) starts; frames of 9 to 4096 bytes (a
//   frame always carries its letters); the progress report I "%G" 0xFF is complete at length
//   bytes; dropped 5 s after its first bytes.
// - serial(): machine starts only; frames of 6 to 8192 bytes (length 0 is complete at its
//   header); dropped 3 s after its last byte, since a slow line may take longer than that
//   for a whole frame.
// - usb(): as serial(), with frames of at most 4096 bytes (the USB frame buffer).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/core/Bytes.h"

struct FramePolicy {
  std::size_t minimumFrame;
  std::size_t maximumFrame;
  bool commandStarts;    // 55 3C 55 begins a frame too
  bool progressReports;  // I "%G" 0xFF counts its length from its first byte
  bool timeFromLastByte; // the time runs from the last byte received, not the first
  std::chrono::milliseconds timeout;

  static constexpr FramePolicy lan() { return {9, 4096, true, true, false, std::chrono::milliseconds(5000)}; }
  static constexpr FramePolicy serial() { return {6, 8192, false, false, true, std::chrono::milliseconds(3000)}; }
  static constexpr FramePolicy usb() { return {6, 4096, false, false, true, std::chrono::milliseconds(3000)}; }
};

class FrameAssembler {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  static constexpr std::chrono::milliseconds ReceiveTimeout{5000};  // of the LAN policy

  FrameAssembler() : FrameAssembler(FramePolicy::lan()) {}
  explicit FrameAssembler(const FramePolicy& policy) : policy_(policy) {}
  const FramePolicy& policy() const { return policy_; }

  // Every frame completed by these bytes, in order.
  std::vector<Bytes> feed(ByteView bytes, TimePoint now);
  // The same without copies: onFrame sees each frame while it is valid (during the call).
  void feed(ByteView bytes, TimePoint now, const std::function<void(ByteView)>& onFrame);

  // True once when an unfinished frame has waited the policy's time (since its first or its
  // last bytes); the unfinished bytes are dropped then. Only the bytes fed so far are judged:
  // a link feeds what its connection already holds first, since a check that runs late (its
  // thread was busy) would otherwise drop a frame whose rest came in time.
  bool checkTimeout(TimePoint now);
  // When checkTimeout() will next have something to do; only meaningful while inProgress().
  TimePoint deadline() const { return frameStart_ + policy_.timeout; }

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

  FramePolicy policy_;
  Bytes pending_;
  TimePoint frameStart_{};
  std::uint64_t framesDelivered_ = 0;
  std::uint64_t framesDropped_ = 0;
  std::uint64_t bytesSkipped_ = 0;
};
