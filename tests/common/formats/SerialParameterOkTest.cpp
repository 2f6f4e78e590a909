/*
 * Tests how a serial pattern window commits its needle choices and frame-out marks into the
 * sidecar header and design. The result depends on the sidecar switch and on where the sidecar
 * lives. Window holds the header, design and two flags, which cells() hands to the commit. Store
 * captures whatever header the write callback receives and replies with a chosen answer. Each test
 * makes its edits through NeedleAssignment or FrameOutMarks, commits them, then checks the
 * outcome, the header bytes, the stored copy and the window's flags.
 */
#include "common/formats/SerialParameterOk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "tests/common/formats/NeedleDesignFixture.h"

namespace {

// A pattern window's values around a design of `blocks` colour blocks.
struct Window {
  explicit Window(int blocks) : design(blockDesign(blocks)), count(blocks) {
    header = SidecarHeader::Default("rose.tap", SidecarNameRule::Serial);
    // Bytes past the needle table carry something, so a write beyond it shows.
    for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at)
      header.MutableData()[at] = static_cast<std::uint8_t>(0xA5 ^ at);
    // Seven differs from every block count used here, so offset 20 shows whether a commit rewrote
    // the count (3, 4 or 250) or left it alone.
    header.SetColorChangeCount(7);
  }
  // The tests read w.changed and w.inUse after the commit, so the commit's verdict on both reaches
  // these fields through the cells built here.
  SerialPatternCells cells() { return {header, design.blocks, design.stitches, count, changed, inUse}; }

  BlockDesign design;
  SidecarHeader header;
  int count;
  bool changed = false;
  bool inUse = false;
};

// Records what reached the store.
struct Store {
  // Each header the commit hands over is copied into stored and answered with answer; stored stays
  // empty when the commit never calls it.
  SerialSidecarWrite write() {
    return [this](const SidecarHeader& header) {
      stored = header;
      return answer;
    };
  }
  bool answer = true;
  std::optional<SidecarHeader> stored;
};

TEST(SerialNeedleOk, SwitchOffKeepsNothingAndStoresNothing) {
  Window w(3);
  w.header.SetEntry(2, {0x04, 0x00});
  const SidecarHeader before = w.header;
  NeedleAssignment a(w.design.blocks, w.design.stitches, w.header, NeedleColours());
  a.SelectRow(0);
  a.PressNeedle(5);
  Store store;
  const auto outcome =
      CommitSerialNeedles(a, w.cells(), false, SerialSidecarPlace::BesidePattern, store.write());
  EXPECT_EQ(outcome, SerialOkOutcome::SidecarsOff);
  EXPECT_TRUE(w.header == before);
  EXPECT_FALSE(store.stored);
  EXPECT_FALSE(w.changed);
  EXPECT_EQ(changeColours(w.design.stitches), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(w.inUse);  // block 2's needle, as the header has it
}

TEST(SerialNeedleOk, VolumeWithoutSidecarKeepsThePatternAsItWas) {
  Window w(3);
  const SidecarHeader before = w.header;
  NeedleAssignment a(w.design.blocks, w.design.stitches, w.header, NeedleColours());
  a.PressNeedle(5);
  Store store;
  // Even with the switch on, having nowhere to store gives NoTarget before anything is written, so
  // block 0 keeps needle 0.
  EXPECT_EQ(CommitSerialNeedles(a, w.cells(), true, SerialSidecarPlace::Nowhere, store.write()),
            SerialOkOutcome::NoTarget);
  EXPECT_TRUE(w.header == before);
  EXPECT_FALSE(store.stored);
  EXPECT_EQ(w.design.blocks[0].needle, 0);
  EXPECT_FALSE(w.inUse);
}

// Switch on: entries, offset 20 and the lists are committed before the store; a failed store
// leaves them committed.
TEST(SerialNeedleOk, CommitsThenStores) {
  // Both store answers leave the same header behind, so a failed store does not undo the committed
  // entries.
  for (const bool storeWorks : {true, false}) {
    SCOPED_TRACE(storeWorks);
    Window w(3);
    NeedleAssignment a(w.design.blocks, w.design.stitches, w.header, NeedleColours());
    a.SelectRow(1);
    a.PressNeedle(4);
    a.SetStop(true);
    a.ChooseSpeed(SpeedChange::Sph);
    Store store;
    store.answer = storeWorks;
    const auto outcome =
        CommitSerialNeedles(a, w.cells(), true, SerialSidecarPlace::ReadOnlyMediaCopy, store.write());
    EXPECT_EQ(outcome, storeWorks ? SerialOkOutcome::Stored : SerialOkOutcome::StoreFailed);
    const auto& bytes = w.header.Data();
    // Row 1 is block 2, whose entry sits at 1022 + 2 × 2 = 1026; 0x84 is 0x80 for stop plus needle
    // 4.
    EXPECT_EQ(bytes[1022 + 2 * 2], 0x84);  // needle byte of block 2: needle 4, stop
    EXPECT_EQ(bytes[1023 + 2 * 2], 0x0A);  // setting byte: sph
    // Offset 20 now holds the block count 3 in place of the 7 set by Window.
    EXPECT_EQ(bytes[20], 3);
    EXPECT_EQ(bytes[21], 0);
    ASSERT_TRUE(store.stored);
    EXPECT_TRUE(*store.stored == w.header);
    EXPECT_TRUE(w.changed);
    EXPECT_TRUE(w.inUse);
    EXPECT_EQ(w.design.blocks[1].needle, 0x84);
    // Only the edited block's change colour moves, to 16 × 4 + 5 = 69.
    EXPECT_EQ(changeColours(w.design.stitches), (std::vector<int>{1, 16 * 4 + 5, 3}));
  }
}

TEST(SerialNeedleOk, ResetThenOkClearsEveryEntry) {
  Window w(4);
  for (int k = 1; k <= 4; ++k) w.header.SetEntry(k, {static_cast<std::uint8_t>(0x80 | k), 0x07});
  NeedleAssignment a(w.design.blocks, w.design.stitches, w.header, NeedleColours());
  // Reset before any press makes the commit write zero to each of the four entries that held stop,
  // needle k and setting 7.
  a.Reset(w.design.blocks, w.design.stitches);
  Store store;
  EXPECT_EQ(CommitSerialNeedles(a, w.cells(), true, SerialSidecarPlace::BesidePattern, store.write()),
            SerialOkOutcome::Stored);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(w.header.Data()[1022 + 2 * static_cast<std::size_t>(k)], 0) << k;
    EXPECT_EQ(w.header.Data()[1023 + 2 * static_cast<std::size_t>(k)], 0) << k;
  }
  EXPECT_EQ(w.header.Data()[20], 4);
  EXPECT_FALSE(w.inUse);
}

// 300 colour blocks: entries 1..250 are the table, offset 20 holds 250, and nothing from
// byte 1524 on changes.
TEST(SerialNeedleOk, BlocksPastTheTableTouchNothingBeyondIt) {
  Window w(300);
  const SidecarHeader before = w.header;
  NeedleAssignment a(w.design.blocks, w.design.stitches, w.header, NeedleColours());
  // Rows 0 and 249 are blocks 1 and 250, the table's first and last entries; rows 250 and 299 fall
  // past it.
  for (int row : {0, 249, 250, 299}) {
    a.SelectRow(row);
    a.PressNeedle(9);
    a.SetStop(true);
    a.ChooseSpeed(SpeedChange::Spm);
  }
  Store store;
  ASSERT_EQ(CommitSerialNeedles(a, w.cells(), true, SerialSidecarPlace::BesidePattern, store.write()),
            SerialOkOutcome::Stored);
  EXPECT_EQ(w.header.Data()[1024], 0x89);
  EXPECT_EQ(w.header.Data()[1022 + 2 * 250], 0x89);
  // The count is held at 250 although the design has 300 blocks.
  EXPECT_EQ(w.header.Data()[20], 250);
  EXPECT_EQ(w.header.Data()[21], 0);
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at)
    ASSERT_EQ(w.header.Data()[at], before.Data()[at]) << at;
}

TEST(SerialFrameOutOk, SwitchOffChangesMarksInMemoryOnly) {
  Window w(3);
  w.header.SetEntry(2, {0x02, 0x06});
  w.header.SetFrameOutX(100);
  w.header.SetFrameOutY(200);
  FrameOutMarks marks(w.design.blocks, w.design.stitches, w.header);
  marks.SetMark(1, true);
  Store store;
  // With the switch off, marking block 2 raises its setting byte from 0x06 to 0x07 in memory, but
  // the distances 1000 × 1000 and the count are not written.
  EXPECT_EQ(CommitSerialFrameOut(marks, 1000, 1000, w.cells(), false, SerialSidecarPlace::BesidePattern,
                                 store.write()),
            SerialOkOutcome::SidecarsOff);
  EXPECT_EQ(w.header.Data()[1023 + 2 * 2], 0x07);
  EXPECT_EQ(w.header.FrameOutX(), 100);
  EXPECT_EQ(w.header.FrameOutY(), 200);
  EXPECT_EQ(w.header.Data()[20], 7);  // the count is written with the file only
  EXPECT_FALSE(store.stored);
  EXPECT_TRUE(w.changed);
  EXPECT_TRUE(w.inUse);
}

TEST(SerialFrameOutOk, SwitchOnStoresDistancesAndCount) {
  Window w(3);
  w.header.SetEntry(3, {0x01, 0x07});
  FrameOutMarks marks(w.design.blocks, w.design.stitches, w.header);
  // Clearing the mark on block 3 takes its setting byte from 0x07 to 0x06.
  marks.SetMark(2, false);
  Store store;
  EXPECT_EQ(CommitSerialFrameOut(marks, -1000, 1000, w.cells(), true, SerialSidecarPlace::BesidePattern,
                                 store.write()),
            SerialOkOutcome::Stored);
  const auto& bytes = w.header.Data();
  EXPECT_EQ(bytes[1023 + 2 * 3], 0x06);
  EXPECT_EQ(bytes[152], 0x18);  // -1000 = 0xFC18
  EXPECT_EQ(bytes[153], 0xFC);
  EXPECT_EQ(bytes[154], 0xE8);  // 1000 = 0x03E8
  EXPECT_EQ(bytes[155], 0x03);
  EXPECT_EQ(bytes[20], 3);
  ASSERT_TRUE(store.stored);
  EXPECT_TRUE(*store.stored == w.header);
  EXPECT_FALSE(w.inUse);
}

TEST(SerialFrameOutOk, VolumeWithoutSidecarStillChangesMemory) {
  Window w(2);
  FrameOutMarks marks(w.design.blocks, w.design.stitches, w.header);
  marks.SetMark(0, true);
  Store store;
  // The memory edits go through without a place to store, but the count stays at 7 and nothing is
  // stored.
  EXPECT_EQ(CommitSerialFrameOut(marks, 5, 6, w.cells(), true, SerialSidecarPlace::Nowhere, store.write()),
            SerialOkOutcome::NoTarget);
  EXPECT_EQ(w.header.Data()[1023 + 2], 0x01);
  EXPECT_EQ(w.header.FrameOutX(), 5);
  EXPECT_EQ(w.header.Data()[20], 7);
  EXPECT_FALSE(store.stored);
  EXPECT_TRUE(w.inUse);
}

}  // namespace
