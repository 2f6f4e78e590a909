/*
 * Feeds DesignDataTransfer "MDS" machine frames built by the local packet helper and checks what
 * each received packet asks the caller to do next. A transfer starts only with packet 0, whose
 * count of announced packets it keeps. After that, a packet is taken only when its number is the
 * one expected. The last announced packet completes the transfer and brings the packet counter
 * back to 0. Frames too short to hold a number and a count, and packets out of turn, give
 * Action::None. The next-packet request and the "RRP" repeat reply text are checked on their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/protocol/Frames.h"
#include "lan/designs/pictures/DesignDataTransfer.h"

namespace {

// M "MDS": packet number, the announced count (packet 0 only), `records` 4-byte records, 0D 00.
Bytes packet(std::uint16_t number, std::uint16_t announced, int records) {
  // The packet number and the announced count go in low byte first. The record bytes are filler
  // counting up from 0, cast to a byte.
  Bytes values{static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8),
               static_cast<std::uint8_t>(announced & 0xFF), static_cast<std::uint8_t>(announced >> 8)};
  for (int i = 0; i < records * 4; ++i) values.push_back(static_cast<std::uint8_t>(i));
  // Every packet ends with 0D 00 after its records, as the next-packet request also does.
  values.push_back(0x0D);
  values.push_back(0x00);
  return buildMachineFrame('M', "MDS", values);
}

using Action = DesignDataTransfer::Action;

TEST(DesignDataTransfer, TheNextPacketRequestIsByteExact) {
  // NextPacketRequest takes no arguments, so the request cannot depend on the transfer's state.
  const Bytes expected{0x55, 0x3C, 0x55, 'D', 0x0A, 0x00, 'M', 'D', 'R', 0, 0, 0, 0, 'Y', 0x0D, 0x00};
  EXPECT_EQ(DesignDataTransfer::NextPacketRequest(), expected);
}

TEST(DesignDataTransfer, ThreeAnnouncedPacketsCompleteAfterTheSecond) {
  DesignDataTransfer transfer;
  const Bytes first = packet(0, 3, 5);
  auto outcome = transfer.ReceivePacket(FrameView(first));
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.action, Action::RequestNext);
  EXPECT_TRUE(transfer.running());
  // With 3 announced, the counter stands at 2 after packet 0, and the 5 records of packet 0 are
  // counted.
  EXPECT_EQ(transfer.packetsCounted(), 2u);
  EXPECT_EQ(transfer.recordsCounted(), 5u);

  // Packet 1 carries 0xFFFF where packet 0 had its count, yet it completes the transfer, so that
  // field is read only in packet 0.
  const Bytes second = packet(1, 0xFFFF, 7);
  outcome = transfer.ReceivePacket(FrameView(second));
  EXPECT_FALSE(outcome.started);
  EXPECT_EQ(outcome.action, Action::Complete);
  EXPECT_FALSE(transfer.running());
  EXPECT_EQ(transfer.packetsCounted(), 0u);
}

TEST(DesignDataTransfer, OnePacketCompletesAtOnce) {
  DesignDataTransfer transfer;
  const Bytes only = packet(0, 1, 2);
  // One announced packet makes packet 0 also the last one, so it completes at once with no
  // RequestNext.
  EXPECT_EQ(transfer.ReceivePacket(FrameView(only)).action, Action::Complete);
}

TEST(DesignDataTransfer, NoAnnouncedPacketsChangesNothing) {
  DesignDataTransfer transfer;
  const Bytes empty = packet(0, 0, 0);
  const auto outcome = transfer.ReceivePacket(FrameView(empty));
  // A packet 0 announcing 0 packets answers Cleared and starts nothing.
  EXPECT_EQ(outcome.action, Action::Cleared);
  EXPECT_FALSE(outcome.started);
  EXPECT_FALSE(transfer.running());
}

TEST(DesignDataTransfer, OnlyPacketZeroStartsATransfer) {
  DesignDataTransfer transfer;
  // In a later packet bytes 11-12 are record data, not a count.
  const Bytes later = packet(1, 3, 4);
  // With no transfer running, a packet numbered 1 gives Action::None, although its bytes would
  // read as a count of 3.
  const auto outcome = transfer.ReceivePacket(FrameView(later));
  EXPECT_EQ(outcome.action, Action::None);
  EXPECT_FALSE(outcome.started);
  EXPECT_FALSE(transfer.running());
}

TEST(DesignDataTransfer, ANewPacketZeroRestartsARunningTransfer) {
  DesignDataTransfer transfer;
  const Bytes first = packet(0, 5, 1);
  transfer.ReceivePacket(FrameView(first));
  const Bytes second = packet(1, 0, 1);
  transfer.ReceivePacket(FrameView(second));
  ASSERT_EQ(transfer.nextPacket(), 2);

  // A fresh packet 0 mid-transfer takes its own count (3 instead of 5) and sets the expected
  // packet back to 1.
  const Bytes again = packet(0, 3, 1);
  const auto outcome = transfer.ReceivePacket(FrameView(again));
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.action, Action::RequestNext);
  EXPECT_EQ(transfer.nextPacket(), 1);
  EXPECT_EQ(transfer.packetsAnnounced(), 3u);
}

TEST(DesignDataTransfer, PacketsOutOfTurnAndShortFramesAreIgnored) {
  DesignDataTransfer transfer;
  const Bytes first = packet(0, 4, 1);
  transfer.ReceivePacket(FrameView(first));
  // Packet 2 arrives while packet 1 is expected: it is ignored and the expected number stays 1.
  const Bytes skipped = packet(2, 0, 1);
  EXPECT_EQ(transfer.ReceivePacket(FrameView(skipped)).action, Action::None);
  EXPECT_EQ(transfer.nextPacket(), 1);

  // One byte, and then three bytes, are too few to hold both the packet number and the count.
  const Bytes shortFrame = buildMachineFrame('M', "MDS", Bytes{0x00});
  EXPECT_EQ(transfer.ReceivePacket(FrameView(shortFrame)).action, Action::None);
  const Bytes headerOnly = buildMachineFrame('M', "MDS", Bytes{0x00, 0x00, 0x03});
  EXPECT_EQ(transfer.ReceivePacket(FrameView(headerOnly)).action, Action::None);
  // Ignored frames do not end a transfer that is running.
  EXPECT_TRUE(transfer.running());
}

TEST(RepeatReply, ShowsTheKeptRepeatOfAllPieces) {
  struct Case {
    std::uint8_t piecesX, piecesY;
    int kept;
    bool shown;
    const char* text;
  };
  // The text is kept+1 over piecesX*piecesY: 255 by 255 with 6 kept reads "7 / 65025". The counter
  // is hidden for 1 by 1 and when either count is 0.
  const Case cases[] = {{3, 2, 0, true, "1 / 6"}, {2, 1, 1, true, "2 / 2"}, {1, 1, 4, false, ""},
                        {0, 9, 0, false, ""},     {255, 255, 6, true, "7 / 65025"}};
  for (const Case& c : cases) {
    const Bytes frame = buildMachineFrame('M', "RRP", Bytes{c.piecesX, c.piecesY, 0x0D, 0x00});
    const auto display = repeatReplyDisplay(FrameView(frame), c.kept);
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->showCounter, c.shown);
    EXPECT_EQ(display->text, c.text);
  }
  // A single piece byte with no closing bytes gives no display at all.
  const Bytes tooShort = buildMachineFrame('M', "RRP", Bytes{3});
  EXPECT_FALSE(repeatReplyDisplay(FrameView(tooShort), 0).has_value());
  // Y missing before the closing bytes: the mark's 0x0D is no count of pieces.
  const Bytes closedShort = buildMachineFrame('M', "RRP", Bytes{3, 0x0D, 0x00});
  EXPECT_FALSE(repeatReplyDisplay(FrameView(closedShort), 0).has_value());
}

}  // namespace
