/*
 * Tests that a NeedleAssignment edits a working copy of a design's colour-change table and
 * colours, and checks the row text and mark helpers and FrameOutMarks. Each test builds an n-block
 * design with blockDesign and a SidecarHeader whose entries are 1-based by block. It constructs
 * the editor, selects a 0-based row, applies edits, then reads Rows(), TableEntry, WorkStitches or
 * what PutEntries writes back into a header. Row k-1 and TableEntry(k) therefore describe the same
 * block.
 */
#include "common/formats/NeedleAssignment.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/FrameOutMarks.h"
#include "common/formats/NeedleBlockRows.h"
#include "tests/common/formats/NeedleDesignFixture.h"

namespace {

// Each edit is a small struct, so one case can list a mixed sequence of editor calls inside an
// Action variant.
struct Press {
  int needle;
};
struct Stop {
  bool on;
};
struct Speed {
  std::uint8_t value;
};
struct Borer {
  bool on;
};
using Action = std::variant<Press, Stop, Speed, Borer>;

// A variant holds one alternative, so exactly one get_if succeeds and each action makes a single
// editor call.
void apply(NeedleAssignment& a, const Action& action) {
  if (const auto* p = std::get_if<Press>(&action)) a.PressNeedle(p->needle);
  if (const auto* s = std::get_if<Stop>(&action)) a.SetStop(s->on);
  if (const auto* v = std::get_if<Speed>(&action)) a.ChooseSpeed(v->value);
  if (const auto* b = std::get_if<Borer>(&action)) a.SetBorer(b->on);
}

// Starts from the default header, where the tests expect every entry to be empty, and sets only
// the 1-based entry `block`.
SidecarHeader headerWith(int block, ColorChangeEntry entry) {
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  header.SetEntry(block, entry);
  return header;
}

}  // namespace

// Each case: block 2 starts with `start`, is selected, and takes the actions in order.
TEST(NeedleAssignment, ActionsOnOneBlock) {
  // Byte 0 of an entry carries the needle in its low bits, stop in bit 7 and borer in bit 6. Byte
  // 1 carries frame-out in bit 0 and the speed in bits 1-3. Example: {0x85, 0x01} plus Press{3}
  // gives {0x03, 0x01}, because needle 5 becomes 3, stop is dropped and frame-out stays.
  struct Case {
    const char* name;
    ColorChangeEntry start;
    std::vector<Action> actions;
    ColorChangeEntry expected;
  };
  const std::vector<Case> cases = {
      {"another needle clears stop and borer, keeps frame-out", {0x85, 0x01}, {Press{3}}, {0x03, 0x01}},
      {"the same needle again changes nothing", {0x85, 0x01}, {Press{3}, Press{3}}, {0x03, 0x01}},
      {"the block's own needle keeps stop", {0x83, 0x00}, {Press{3}}, {0x83, 0x00}},
      {"the block's own needle keeps borer", {0x43, 0x00}, {Press{3}}, {0x43, 0x00}},
      {"sp1 keeps the frame-out bit", {0x00, 0x01}, {Speed{SpeedChange::Sp1}}, {0x00, 0x09}},
      {"spm replaces sph", {0x02, 0x0A}, {Speed{SpeedChange::Spm}}, {0x02, 0x02}},
      {"speed drops bits 4-7", {0x02, 0xF1}, {Speed{SpeedChange::Sph}}, {0x02, 0x0B}},
      {"another needle returns a shown speed to normal", {0x05, 0x09}, {Press{7}}, {0x07, 0x01}},
      {"stop sets bit 7", {0x03, 0x00}, {Stop{true}}, {0x83, 0x00}},
      {"stop cleared", {0x83, 0x00}, {Stop{false}}, {0x03, 0x00}},
      {"borer sets bit 6, keeps stop", {0x83, 0x01}, {Borer{true}}, {0xC3, 0x01}},
      {"borer cleared, stop kept", {0xC3, 0x00}, {Borer{false}}, {0x83, 0x00}},
      {"needle 16", {0x00, 0x00}, {Press{16}}, {0x10, 0x00}},
  };
  const BlockDesign design = blockDesign(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The header is rebuilt for each case, so edits from one case never reach the next.
    // SelectRow(1) is block 2, whose entry is TableEntry(2).
    NeedleAssignment a(design.blocks, design.stitches, headerWith(2, c.start), NeedleColours());
    a.SelectRow(1);
    for (const Action& action : c.actions) apply(a, action);
    EXPECT_EQ(a.Rows()[1].entry, c.expected);
    EXPECT_EQ(a.TableEntry(2), c.expected);
    // Block 1's entry must stay empty, which shows an edit touches only the selected block.
    EXPECT_EQ(a.TableEntry(1), ColorChangeEntry{});
  }
}

// Recolouring changes the editor's rows and work stitches, while the caller's stitch list keeps
// colours 1, 2, 3.
TEST(NeedleAssignment, PressedNeedleRecoloursTheWorkCopiesOnly) {
  const BlockDesign design = blockDesign(3);
  NeedleAssignment a(design.blocks, design.stitches, SidecarHeader::Default("rose.tap"), NeedleColours());
  a.SelectRow(1);
  a.PressNeedle(3);
  // Needle 3's colour by default is 16 * 3 + 5.
  EXPECT_EQ(a.Rows()[1].colour, 53);
  EXPECT_EQ(changeColours(a.WorkStitches()), (std::vector<int>{1, 53, 3}));
  // Needle 16 maps to colour 0 rather than 16 * 16 + 5.
  a.PressNeedle(16);
  EXPECT_EQ(a.Rows()[1].colour, 0);
  EXPECT_EQ(changeColours(a.WorkStitches()), (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(changeColours(design.stitches), (std::vector<int>{1, 2, 3}));
}

// Entry 1 has byte 1 of 0x08 (sp1), and entry 2 has 0x04, which has no label. Entry 3 is empty.
TEST(NeedleAssignment, ShownSpeedFollowsNamedSpeedsOnly) {
  const BlockDesign design = blockDesign(3);
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  header.SetEntry(1, {0x01, 0x08});
  header.SetEntry(2, {0x01, 0x04});  // no name: the shown speed stays
  NeedleAssignment a(design.blocks, design.stitches, header, NeedleColours());
  // The editor starts on row 0, so block 1's sp1 is shown.
  EXPECT_EQ(a.ShownSpeed(), SpeedChange::Sp1);
  a.SelectRow(1);
  EXPECT_EQ(a.ShownSpeed(), SpeedChange::Sp1);
  a.SelectRow(2);
  // Block 3's empty entry returns the shown speed to Normal, unlike the unnamed 0x04.
  EXPECT_EQ(a.ShownSpeed(), SpeedChange::Normal);
}

TEST(NeedleAssignment, ResetClearsEntriesAndNumbersTheColours) {
  const BlockDesign design = blockDesign(3);
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  header.SetEntry(1, {0x85, 0x03});
  header.SetEntry(3, {0x02, 0x00});
  // The copy lets the test confirm Reset and the constructor leave the passed blocks alone (block
  // 1 keeps 90).
  BlockDesign recoloured = design;
  recoloured.blocks[0].color = 90;
  NeedleAssignment a(recoloured.blocks, recoloured.stitches, header, NeedleColours());
  a.Reset(recoloured.blocks, recoloured.stitches);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(a.Rows()[static_cast<std::size_t>(k - 1)].entry, ColorChangeEntry{});
    // After Reset, block k's colour is its own number k, not the 90 given to block 1.
    EXPECT_EQ(a.Rows()[static_cast<std::size_t>(k - 1)].colour, k);
    EXPECT_EQ(a.TableEntry(k), ColorChangeEntry{});
  }
  SidecarHeader saved = header;
  // PutEntries writes the cleared entries over the header's old 0x85 and 0x02 entries.
  a.PutEntries(saved);
  EXPECT_EQ(saved.Entry(1), ColorChangeEntry{});
  EXPECT_EQ(saved.Entry(3), ColorChangeEntry{});
  EXPECT_EQ(recoloured.blocks[0].color, 90);  // the design is not touched
}

// Colour-change numbers wrap at 256. Index 254 is block 255 and gets 255, index 255 is block 256
// and gets 0, and index 256 gets 1.
TEST(NeedleAssignment, ResetNumbersColourChangesModulo256) {
  const BlockDesign design = blockDesign(300);
  NeedleAssignment a(design.blocks, design.stitches, SidecarHeader::Default("rose.tap"), NeedleColours());
  a.Reset(design.blocks, design.stitches);
  const std::vector<int> colours = changeColours(a.WorkStitches());
  ASSERT_EQ(colours.size(), 300u);
  EXPECT_EQ(colours[0], 1);
  EXPECT_EQ(colours[254], 255);
  EXPECT_EQ(colours[255], 0);
  EXPECT_EQ(colours[256], 1);
}

// Blocks 1 and 2 use needle 4, block 3 uses needle 5, and block 4 has no entry.
TEST(NeedleAssignment, PaletteRecoloursEveryBlockOfTheNeedle) {
  BlockDesign design = blockDesign(4);
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  header.SetEntry(1, {0x04, 0x00});
  header.SetEntry(2, {0x84, 0x00});  // needle 4 with stop
  header.SetEntry(3, {0x05, 0x00});
  // Copies each entry's byte 0 into the block's needle field, so the blocks agree with the table.
  // Block 2 gets 0x84, which includes the stop bit.
  for (int k = 1; k <= 3; ++k) design.blocks[static_cast<std::size_t>(k - 1)].needle = header.Entry(k).b0;
  NeedleAssignment a(design.blocks, design.stitches, header, NeedleColours());
  a.SelectNeedle(4);
  // Picking 37 for needle 4 also recolours block 2, even with stop set, so the needle is compared
  // without the stop bit. Block 3 keeps 3.
  a.PickPaletteColour(37, design.blocks);
  EXPECT_EQ(a.NeedleColour(4), 37);
  EXPECT_EQ(design.blocks[0].color, 37);
  EXPECT_EQ(design.blocks[1].color, 37);
  EXPECT_EQ(design.blocks[2].color, 3);
  EXPECT_EQ(a.Rows()[0].colour, 37);
  EXPECT_EQ(a.Rows()[1].colour, 37);
  EXPECT_EQ(a.Rows()[2].colour, 3);

  // Leaving the palette: blocks in their needles' colours, no needle gives 0.
  a.ApplyNeedleColours(design.blocks, design.stitches);
  EXPECT_EQ(design.blocks[0].color, 37);
  EXPECT_EQ(design.blocks[2].color, 16 * 5 + 5);
  EXPECT_EQ(design.blocks[3].color, 0);
  EXPECT_EQ(design.blocks[1].needle, 0x84);
  EXPECT_EQ(changeColours(design.stitches), (std::vector<int>{37, 37, 85, 0}));
  EXPECT_EQ(a.CurrentRow(), 0);

  MemorySettingsStore store;
  a.SaveNeedleColours(store);
  EXPECT_EQ(NeedleColours::load(store).Stored(4), 37);
  // Needle 1 was never picked, so it stores its default of 16 * 1 + 5 = 21.
  EXPECT_EQ(NeedleColours::load(store).Stored(1), 21);
}

// Needle 16's colour stays 0 even after a palette pick, and block 1, using another needle, is
// untouched.
TEST(NeedleAssignment, Needle16KeepsColourZero) {
  BlockDesign design = blockDesign(2);
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  header.SetEntry(2, {0x10, 0x00});
  design.blocks[1].needle = 0x10;
  NeedleAssignment a(design.blocks, design.stitches, header, NeedleColours());
  a.SelectNeedle(16);
  a.PickPaletteColour(37, design.blocks);
  EXPECT_EQ(a.NeedleColour(16), 0);
  EXPECT_EQ(design.blocks[1].color, 0);
  EXPECT_EQ(a.Rows()[1].colour, 0);
  EXPECT_EQ(design.blocks[0].color, 1);
}

// A stored colour of 300 does not fit a colour number, so the needle shows 0, and pressing it
// gives the row 0.
TEST(NeedleAssignment, OutOfRangeStoredColourShowsZero) {
  MemorySettingsStore store;
  writeInt(store, LanSettings::NdlColKey(3), 300);
  const BlockDesign design = blockDesign(1);
  NeedleAssignment a(design.blocks, design.stitches, SidecarHeader::Default("rose.tap"), NeedleColours::load(store));
  EXPECT_EQ(a.NeedleColour(3), 0);
  a.PressNeedle(3);
  EXPECT_EQ(a.Rows()[0].colour, 0);
}

// The table holds 250 entries. Block 251 and later still appear as rows but are read-only with
// empty entries.
TEST(NeedleAssignment, BlocksPast250AreReadOnlyAndNothingPastTheTableIsWritten) {
  const BlockDesign design = blockDesign(300);
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  header.SetEntry(250, {0x02, 0x00});
  // The reserved bytes after the entries carry something of their own.
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) header.MutableData()[at] = 0xEE;
  NeedleAssignment a(design.blocks, design.stitches, header, NeedleColours());
  ASSERT_EQ(a.BlockCount(), 300);
  EXPECT_TRUE(a.Rows()[249].editable);
  EXPECT_EQ(a.Rows()[249].entry, (ColorChangeEntry{0x02, 0x00}));
  EXPECT_FALSE(a.Rows()[250].editable);
  EXPECT_EQ(a.Rows()[250].entry, ColorChangeEntry{});

  // Row 259 is block 260, so the needle, stop and speed edits are all ignored. Its colour stays
  // the block's own 260 & 0xFF = 4.
  a.SelectRow(259);
  a.PressNeedle(5);
  a.SetStop(true);
  a.ChooseSpeed(SpeedChange::Sp2);
  EXPECT_EQ(a.Rows()[259].entry, ColorChangeEntry{});
  EXPECT_EQ(a.Rows()[259].colour, 260 & 0xFF);

  a.SelectRow(249);
  a.PressNeedle(6);
  SidecarHeader saved = header;
  a.PutEntries(saved);
  // The count written is capped at the table's 250 entries, not the design's 300 blocks.
  EXPECT_EQ(saved.ColorChangeCount(), 250);
  EXPECT_EQ(saved.Data()[1522], 0x06);  // entry 250 at 1024 + 2 * 249
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at)
    ASSERT_EQ(saved.Data()[at], 0xEE) << at;
}

// CommitLists copies the edits into the caller's lists. Needle 2 gives colour 16 * 2 + 5 = 37 in
// both the block and the first colour change. The needle byte holds only 0x02, since the speed
// lives in byte 1, and unused is left 0.
TEST(NeedleAssignment, CommitReplacesTheDesignLists) {
  BlockDesign design = blockDesign(2);
  NeedleAssignment a(design.blocks, design.stitches, SidecarHeader::Default("rose.tap"), NeedleColours());
  a.SelectRow(0);
  a.PressNeedle(2);
  a.ChooseSpeed(SpeedChange::Sph);
  a.CommitLists(design.blocks, design.stitches);
  EXPECT_EQ(design.blocks[0].needle, 0x02);
  EXPECT_EQ(design.blocks[0].color, 37);
  EXPECT_EQ(design.blocks[0].unused, 0);
  EXPECT_EQ(changeColours(design.stitches), (std::vector<int>{37, 2}));
}

// The table counts as in use when a byte 0 within the design's blocks is nonzero. A speed or
// frame-out byte 1 alone does not count, and neither does an entry past the last block.
TEST(NeedleAssignment, TableInUseWhenAByte0IsSet) {
  struct Case {
    ColorChangeEntry entry;
    int block;
    int blocks;
    bool inUse;
  };
  const std::vector<Case> cases = {
      {{0x00, 0x00}, 1, 3, false}, {{0x00, 0x09}, 1, 3, false}, {{0x03, 0x00}, 2, 3, true},
      {{0x80, 0x00}, 3, 3, true},  {{0x03, 0x00}, 4, 3, false},  // past the design's blocks
      {{0x03, 0x00}, 250, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(needleTableInUse(headerWith(c.block, c.entry), c.blocks), c.inUse);
  }
}

// Shorter numbers get more leading spaces, and wide numbers are not cut. Speed labels read only
// bits 1-3 of byte 1, so 0x09 still reads sp1. Values 0x04, 0x0C and 0x0E have no label.
TEST(NeedleBlockRows, Texts) {
  const std::vector<std::pair<int, std::string>> numbers = {
      {9, "    9"}, {10, "  10"}, {99, "  99"}, {100, "100"}, {1000, "1000"}};
  for (const auto& [n, text] : numbers) EXPECT_EQ(blockNumberText(n), text);
  const std::vector<std::pair<int, std::string>> positions = {
      {0, "          0"}, {12, "        12"}, {12345, "  12345"}, {123456, "123456"}, {1234567, "1234567"}};
  for (const auto& [n, text] : positions) EXPECT_EQ(stitchPositionText(n), text);
  const std::vector<std::pair<std::uint8_t, std::string>> speeds = {
      {0x00, ""}, {0x0A, "sph"}, {0x08, "sp1"}, {0x06, "sp2"}, {0x02, "spm"}, {0x04, ""}, {0x0C, ""},
      {0x0E, ""}, {0x09, "sp1"}};
  for (const auto& [b1, label] : speeds) EXPECT_EQ(speedChangeLabel(b1), label) << int(b1);
}

// The frame-out bit shows "@" even when stop is set, and stop alone shows "*". A borer entry hides
// its needle unless stop is also set (0xC3). Needle numbers under 10 are padded to three
// characters.
TEST(NeedleBlockRows, Marks) {
  struct Case {
    ColorChangeEntry entry;
    bool showNeedle;
    const char* needle;
    const char* mark;
    bool borer;
  };
  const std::vector<Case> cases = {
      {{0x03, 0x01}, true, "  3", "@", false},  {{0x83, 0x01}, true, "  3", "@", false},
      {{0x83, 0x00}, true, "  3", "*", false},  {{0x40, 0x00}, false, "  0", "", true},
      {{0x4C, 0x00}, false, "12", "", true},    {{0xC3, 0x00}, true, "  3", "*", true},
      {{0x00, 0x00}, true, "  0", "", false},   {{0x10, 0x08}, true, "16", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.entry.b0));
    const NeedleRowMarks marks = needleRowMarks(c.entry);
    EXPECT_EQ(marks.showNeedle, c.showNeedle);
    EXPECT_EQ(marks.needle, c.needle);
    EXPECT_EQ(marks.mark, c.mark);
    EXPECT_EQ(marks.borer, c.borer);
  }
}

// Without keepContrast the text is the swatch's inverse, 0xFFFFFF minus the swatch. With
// keepContrast, an inverse too near mid grey is pushed away, so 0x808080 gives 0x404040.
TEST(NeedleBlockRows, SwatchTextColour) {
  struct Case {
    ColorRef swatch;
    bool keepContrast;
    ColorRef text;
  };
  const std::vector<Case> cases = {
      {0x000000, true, 0xFFFFFF},  {0xFFFFFF, true, 0x000000},
      {0x7F7F7F, true, 0xBFBFBF},  // inverse 0x808080 lies 65793 away
      {0x808080, true, 0x404040},  {0x7F7F7F, false, 0x808080},
      {0x0000E0, true, 0xFFFF1F},
  };
  for (const Case& c : cases) EXPECT_EQ(swatchTextColour(c.swatch, c.keepContrast), c.text) << std::hex << c.swatch;
}

// SetMark takes a 0-based block index, so index 2 edits entry 3. Only bit 0 of byte 1 changes, and
// 0x83 and the 0x08 speed bits stay. Entry 3 sits at 1024 + 2 * 2 = 1028.
TEST(FrameOutMarks, MarkIsBit0OfByte1Only) {
  const BlockDesign design = blockDesign(4);
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  header.SetEntry(3, {0x83, 0x08});
  FrameOutMarks marks(design.blocks, design.stitches, header);
  marks.SetMark(2, true);
  EXPECT_EQ(marks.TableEntry(3), (ColorChangeEntry{0x83, 0x09}));
  SidecarHeader saved = header;
  marks.PutEntries(saved, 4);
  EXPECT_EQ(saved.Data()[1028], 0x83);
  EXPECT_EQ(saved.Data()[1029], 0x09);
  EXPECT_EQ(saved.ColorChangeCount(), 4);
  EXPECT_TRUE(frameOutInUse(saved, 4));
  marks.SetMark(2, false);
  marks.PutEntries(saved, 4);
  EXPECT_EQ(saved.Data()[1029], 0x08);
  // With the mark cleared, byte 1 keeps 0x08, yet frame-out no longer counts as in use because it
  // follows bit 0 alone.
  EXPECT_FALSE(frameOutInUse(saved, 4));
}

TEST(FrameOutMarks, BlocksPast250CannotBeMarked) {
  const BlockDesign design = blockDesign(300);
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) header.MutableData()[at] = 0xEE;
  FrameOutMarks marks(design.blocks, design.stitches, header);
  // Index 270 lies past the 250-entry table, so the mark is refused.
  marks.SetMark(270, true);
  EXPECT_FALSE(marks.Marked(270));
  EXPECT_FALSE(marks.Editable(270));
  marks.SetMark(249, true);
  SidecarHeader saved = header;
  marks.PutEntries(saved, 300);
  EXPECT_EQ(saved.ColorChangeCount(), 250);
  // Index 249 is entry 250, and its byte 1 sits at 1024 + 2 * 249 + 1 = 1523.
  EXPECT_EQ(saved.Data()[1523], 0x01);
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) ASSERT_EQ(saved.Data()[at], 0xEE);
}
