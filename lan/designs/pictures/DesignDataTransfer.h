#pragma once
// The machine's design data (M "MDS"): the machine sends the stitch data of its current design
// unasked, in numbered packets, and is asked for each next one with D "MDR". The PC never
// draws this data (the thumbnail comes from the PC's own file), so the packets are counted,
// not kept. A completed transfer tells the machine window that the machine has a current design.
//
// Packet: bytes 9-10 the packet number (u16, the first is 0); bytes 11-12 of packet 0 the number
// of packets announced; 4-byte records from byte 13, each starting below the frame's size - 3.
// As machines have always been answered, a transfer announcing N >= 2 packets is complete after
// N - 1 of them (packets 0 to N - 2), one announcing 1 after packet 0.
//
// Plain C++; the machine window's picture object runs the 0.3 s pause before each request.

#include <cstdint>
#include <optional>
#include <string>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"

class DesignDataTransfer {
 public:
  enum class Action {
    None,         // the packet changed nothing (not the expected one, too short, no transfer)
    Cleared,      // packet 0 announcing no packets: the transfer state is cleared
    RequestNext,  // ask for the next packet (after the pause)
    Complete,     // the last packet has come: the machine has a current design
  };
  struct Outcome {
    Action action = Action::None;
    // Packet 0 started (or restarted) a transfer: the window's thumbnail flag is cleared.
    bool started = false;
  };

  // Only packet 0 starts a transfer; a packet 0 while one runs starts it again (a transfer
  // whose next packet never came would otherwise block every later one).
  Outcome ReceivePacket(const FrameView& frame);
  void Reset();

  bool running() const { return running_; }
  int nextPacket() const { return nextPacket_; }
  unsigned packetsCounted() const { return packetsCounted_; }
  unsigned packetsAnnounced() const { return packetsAnnounced_; }
  std::uint64_t recordsCounted() const { return recordsCounted_; }

  // 55 3C 55 'D' 0A 00 'M' 'D' 'R' 00 00 00 00 'Y' 0D 00: no leading zero bytes.
  static Bytes NextPacketRequest();
  static constexpr int RequestPauseMilliseconds = 300;

 private:
  bool running_ = false;
  int nextPacket_ = 0;
  unsigned packetsCounted_ = 0;
  unsigned packetsAnnounced_ = 0;
  std::uint64_t recordsCounted_ = 0;
};

// M "RRP": the repeat counter the machine window shows after a repeat reply.
struct RepeatReplyDisplay {
  bool showCounter = false;  // false: the counter is emptied and the repeat mark hidden
  std::string text;          // "c / n": the kept current repeat (0-based) + 1, and pieces X x Y
};
// Empty when the frame is too short to hold both piece counts.
std::optional<RepeatReplyDisplay> repeatReplyDisplay(const FrameView& frame, int keptCurrentRepeat);
