/*
 * Counts the packets of the machine's design-data transfer, builds the request for each next
 * packet, and turns a repeat reply into the text of the window's repeat counter. ReceivePacket
 * keeps the transfer's state from one packet to the next, and Reset clears that state when a
 * transfer completes or is cleared.
 */
#include "lan/designs/pictures/DesignDataTransfer.h"

#include "common/protocol/Frames.h"
#include "common/protocol/MachineStatus.h"

namespace {
constexpr std::size_t PacketNumberOffset = 9;
constexpr std::size_t AnnouncedOffset = 11;
constexpr std::size_t FirstRecordOffset = 13;
constexpr std::size_t RecordSize = 4;

// Counts the 4-byte records that start below size - 3. A 21-byte frame gives span 5, with records
// at 13 and 17. A 20-byte frame gives only the record at 13, and any frame under 17 bytes gives
// none.
std::uint64_t recordsIn(std::size_t frameSize) {
  // Records start at 13, 17, ... while the start lies below the frame's size - 3.
  if (frameSize < FirstRecordOffset + 4) return 0;
  const std::size_t span = frameSize - 3 - FirstRecordOffset;
  return (span + RecordSize - 1) / RecordSize;
}
}  // namespace

DesignDataTransfer::Outcome DesignDataTransfer::ReceivePacket(const FrameView& frame) {
  Outcome outcome;
  const std::optional<std::uint16_t> packet = frame.u16(PacketNumberOffset);
  if (!packet) return outcome;

  if (*packet == 0) {
    const std::optional<std::uint16_t> announced = frame.u16(AnnouncedOffset);
    if (!announced) return outcome;
    if (*announced == 0) {
      Reset();
      outcome.action = Action::Cleared;
      return outcome;
    }
    running_ = true;
    packetsAnnounced_ = *announced;
    packetsCounted_ = 1;
    nextPacket_ = 0;
    recordsCounted_ = 0;
    outcome.started = true;
  }
  // A packet out of order, or one that arrives with no transfer running, changes nothing and asks
  // for nothing, so the transfer waits until a packet 0 starts it again.
  if (!running_ || *packet != nextPacket_) return outcome;

  recordsCounted_ += recordsIn(frame.size());
  ++nextPacket_;
  ++packetsCounted_;
  // packetsCounted_ already stands at 1 from packet 0, so a transfer announcing 3 completes after
  // packets 0 and 1, and one announcing 1 or 2 completes after packet 0 alone.
  if (packetsCounted_ < packetsAnnounced_) {
    outcome.action = Action::RequestNext;
  } else {
    Reset();
    outcome.action = Action::Complete;
  }
  return outcome;
}

void DesignDataTransfer::Reset() {
  running_ = false;
  nextPacket_ = 0;
  packetsCounted_ = 0;
  packetsAnnounced_ = 0;
  recordsCounted_ = 0;
}

Bytes DesignDataTransfer::NextPacketRequest() {
  const std::uint8_t values[] = {0, 0, 0, 0, 'Y'};
  return buildCommandFrame('D', "MDR", ByteView(values, sizeof values), false);
}

std::optional<RepeatReplyDisplay> repeatReplyDisplay(const FrameView& received, int keptCurrentRepeat) {
  const FrameView frame = replyData(received);
  const std::optional<std::uint8_t> piecesX = frame.u8(9);
  const std::optional<std::uint8_t> piecesY = frame.u8(10);
  if (!piecesX || !piecesY) return std::nullopt;
  // The total number of pieces: 3 across and 2 down give 6.
  const RepeatCount count{int{*piecesX} * int{*piecesY}, keptCurrentRepeat};
  RepeatReplyDisplay display;
  display.showCounter = repeatCounterShown(count);
  display.text = repeatCounterText(count);
  return display;
}
