// The layout as one design. Every expected list, count and picture is worked out by hand from
// the export's rules: the return jump's q + 1 pieces, the centre halved toward zero, the walk
// of the EPL header, the picture's pen start and its lines that leave out their end pixel, and
// the squeeze's 3-byte records. Designs are real TAP files loaded through zvTap.so.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/formats/StitchRecord.h"
#include "common/formats/ZorvoTap.h"
#include "lan/lettering/model/ColourChangeSqueeze.h"
#include "lan/lettering/model/EplPreview.h"
#include "lan/lettering/model/LayoutExport.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEmbLines.h"
#include "tests/lan/lettering/model/LayoutObjectTestSupport.h"
#include "tests/lan/lettering/model/LineTestSupport.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

namespace {

using LayoutExport::AppendReturnJump;
using LayoutExport::BuildOutputList;
using LayoutExport::CentreOf;
using LayoutExport::LayoutBounds;

// "82 00 53 0a" written n times.
std::string times(int n, const std::string& hex) {
  std::string all;
  for (int i = 0; i < n; ++i) all += hex + " ";
  return all;
}

// ---- the return jump --------------------------------------------------------------------------

TEST(ReturnJump, IsQPlusOneEqualJumpsTheRestAndAZeroStitch) {
  struct Case {
    const char* name;
    std::int64_t dx, dy;  // layout orientation, y downwards
    std::string expected;
  };
  const Case cases[] = {
      // q = 2: three jumps of (83, -10), written [83, 10]; the rest (1, 0).
      {"250 right, 30 up", 250, -30, times(3, "82 00 53 0a") + "82 00 01 00 00 00"},
      {"nothing to go back", 0, 0, "82 00 00 00 00 00"},
      // q = 0: the whole move is the rest.
      {"within one record", 100, 50, "82 00 64 ce 00 00"},
      // 121 / 121 = 1: two jumps of 60 and a rest of 1, although 121 would fit one record.
      {"exactly 121 left and down", -121, 121, "82 00 c4 c4 82 00 c4 c4 82 00 ff ff 00 00"},
      // q = 1: (-10, -72) twice, written [-10, 72]; the rest (0, -1) written [0, 1].
      {"20 left, 145 up", -20, -145, "82 00 f6 48 82 00 f6 48 82 00 00 01 00 00"},
      // q = 1: (120, 0) twice; the rest of nothing is still written.
      {"an exact division", 240, 0, "82 00 78 00 82 00 78 00 82 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    StitchList list;
    AppendReturnJump(list, c.dx, c.dy);
    EXPECT_EQ(recordsOf(list), itemsOf(c.expected)) << c.name;
  }
}

TEST(ReturnJump, LongMovesStayWithinOneRecordAndAddUpExactly) {
  struct Case {
    std::int64_t dx, dy;
    std::size_t jumps;  // 0: not counted
  };
  const Case cases[] = {
      {20'000, 0, 167},          // q = 165: 166 jumps of 120 and the rest of 80
      {-20'000, 14'000, 167},    // 166 of (-120, 84) and the rest (-80, 56)
      {30'000, 0, 0},            // the rest of 240 is beyond one record: cut again
      {14'762, -14'761, 0},      // 121 x 122: the first move whose rest can exceed 121
      {-1'000'003, 777'777, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    StitchList list;
    AppendReturnJump(list, c.dx, c.dy);
    const MoveSum sum = sumMoves(list);
    EXPECT_TRUE(sum.allWithinRecords);
    EXPECT_EQ(sum.x, c.dx);
    EXPECT_EQ(sum.y, c.dy);
    // Jump marker and move in pairs, then the zero stitch.
    const auto items = list.Records();
    ASSERT_EQ(items.size() % 2, 1u);
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) ASSERT_TRUE(items[i].IsJumpMarker()) << i;
    EXPECT_EQ(items.back(), StitchRecord::Move(0, 0));
    if (c.jumps) {
      EXPECT_EQ(items.size(), 2 * c.jumps + 1);
    }
  }
}

TEST(ReturnJump, The20000PiecesAreTheEqualOnesThenTheRest) {
  StitchList list;
  AppendReturnJump(list, -20'000, 14'000);
  ASSERT_EQ(list.Count(), 2u * 167 + 1);
  EXPECT_EQ(list[1], StitchRecord::Move(-120, -84));
  EXPECT_EQ(list[2 * 165 + 1], StitchRecord::Move(-120, -84));
  EXPECT_EQ(list[2 * 166 + 1], StitchRecord::Move(-80, -56));
}

// ---- bounds and centre -----------------------------------------------------------------------

TEST(LayoutCentre, IsTheMiddleOfTheBoundsHalvedTowardZero) {
  struct Case {
    LayoutRect bounds;
    LayoutPoint centre;
  };
  const Case cases[] = {
      {{-100, -40, 300, 60}, {100, 10}},
      {{-101, -41, 0, 0}, {-50, -20}},  // -50.5 and -20.5 go toward zero, not down
      {{3, 5, 4, 6}, {3, 5}},
      {{2'000'000'000, 2'000'000'000, 2'100'000'000, 2'100'000'000}, {2'050'000'000, 2'050'000'000}},
  };
  for (const Case& c : cases) EXPECT_EQ(CentreOf(c.bounds), c.centre);
}

std::unique_ptr<TEmbLines> newLine(std::int32_t x, std::int32_t y) {
  return std::make_unique<TEmbLines>(PluginBinder(ZV_PLUGIN_DIR), 0, 0, x, y, 10, TDrawParameter{});
}

TEST(LayoutCentre, TheBoundsWidenOverEveryLine) {
  // One 100 x 100 object (top 50, bottom -50) on each line, centred on the line's point.
  LayoutLines lines;
  lines.push_back(newLine(1000, 500));
  lines.push_back(newLine(0, 2000));
  lines.push_back(newLine(400, 900));
  for (auto& line : lines) line->InsertLoaded(makeStub({}));
  EXPECT_EQ(LayoutBounds(lines), (LayoutRect{-50, 450, 1050, 2050}));
  EXPECT_EQ(CentreOf(LayoutBounds(lines)), (LayoutPoint{500, 1250}));
}

// ---- the output list -------------------------------------------------------------------------

// A TAP design through the tape format: the stitches (20, 10) and (20, -10) from its first
// point (y upwards), 40 wide and 10 high. The tape plug-in gives it the colour of block 0, red,
// and keeps the file's opening zero jump as its first item.
std::string writeDesign(const TempFolder& folder) {
  const std::vector<StitchRecord> items{{0x81, 0x00}, {0x00, 0xFF}, StitchRecord::Move(20, 10),
                                        StitchRecord::Move(20, -10), StitchRecord::End()};
  const std::filesystem::path path = folder / "design.tap";
  EXPECT_TRUE(writeZorvoTapFile(items, path));
  return path.string();
}

// A line at (1000, y) holding that design: box (980, y - 5, 1020, y + 5), first stitch at
// (980, y + 5), through (1000, y - 5) to (1020, y + 5).
std::unique_ptr<TEmbLines> designLine(const std::string& design, std::int32_t y) {
  auto line = newLine(1000, y);
  EXPECT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  return line;
}

TEST(OutputList, StartsAndEndsAtTheCentreWhenAsked) {
  TempFolder folder;
  const std::string design = writeDesign(folder);
  struct Case {
    const char* name;
    std::vector<std::int32_t> lineYs;
    bool centreStartEnd;
    std::string expected;
  };
  // The design's own zero jump, its two stitches and the closing green.
  const std::string stitches = "82 00 00 00 14 0a 14 f6 81 00 ff 00 ";
  const Case cases[] = {
      // Bounds (980, 495, 1020, 505): centre (1000, 500). Red first; the jump (-20, 5) to the
      // first stitch; back from (1020, 505) by (-20, -5); the zero stitch; the end.
      {"one line, from the centre", {500}, true,
       "81 00 00 ff 82 00 ec fb " + stitches + "82 00 ec 05 00 00 80 00"},
      // The design begins at its own start: a zero jump out and back; no colour, no way back.
      {"one line, from its start", {500}, false,
       "82 00 00 00 82 00 01 00 82 00 ff 00 " + stitches + "80 00"},
      // Bounds (980, 495, 1020, 805): centre (1000, 650). (-20, -145) to the first line in two
      // jumps and a rest; (-40, 300) to the second in three and a rest; back by (-20, -155).
      {"two lines, from the centre", {500, 800}, true,
       "81 00 00 ff 82 00 f6 48 82 00 f6 48 82 00 00 01 " + stitches +
           "82 00 f3 9c 82 00 f3 9c 82 00 f3 9c 82 00 ff 00 " + stitches +
           "82 00 f6 4d 82 00 f6 4d 82 00 00 01 00 00 80 00"},
      // The second line is still reached by a jump from where the first one ended.
      {"two lines, from the first start", {500, 800}, false,
       "82 00 00 00 82 00 01 00 82 00 ff 00 " + stitches +
           "82 00 f3 9c 82 00 f3 9c 82 00 f3 9c 82 00 ff 00 " + stitches + "80 00"},
  };
  for (const Case& c : cases) {
    LayoutLines lines;
    for (const std::int32_t y : c.lineYs) lines.push_back(designLine(design, y));
    EXPECT_EQ(recordsOf(BuildOutputList(lines, c.centreStartEnd)), itemsOf(c.expected)) << c.name;
  }
}

TEST(OutputList, TheFirstColourLosesItsTopByte) {
  // A line whose first object has the colour 0x80123456 and no stitches: [0x81, 0x12]
  // [0x34, 0x56], and the pen never leaves the centre.
  LayoutLines lines;
  lines.push_back(newLine(1000, 500));
  lines.front()->InsertLoaded(makeStub({.colour = 0x80123456u}));
  EXPECT_EQ(recordsOf(BuildOutputList(lines, true)), itemsOf("81 12 34 56 82 00 00 00 00 00 80 00"));
}

TEST(OutputList, OfNoLinesIsTheEndRecord) {
  const LayoutLines none;
  EXPECT_EQ(recordsOf(BuildOutputList(none, true)), itemsOf("80 00"));
  EXPECT_EQ(recordsOf(BuildOutputList(none, false)), itemsOf("80 00"));
}

// ---- the EPL pattern information ------------------------------------------------------------

// Three colour changes (0x102030, 0x010203, 0xFF0000): records 0..12; the running position
// (10, 0), (20, 10), jump to (0, 10), (0, 0), (20, 20); the colour halves are no moves.
const char* const ThreeColours =
    "81 10 20 30 0a 00 0a 0a "  // 0..3
    "81 01 02 03 82 00 ec 00 00 f6 "  // 4..8
    "81 ff 00 00 14 14 80 00";  // 9..12

struct BlockFigures {
  std::int32_t colour, index, count;
  friend bool operator==(const BlockFigures&, const BlockFigures&) = default;
};

std::vector<BlockFigures> figuresOf(const std::vector<ZvEplColorBlock>& blocks) {
  std::vector<BlockFigures> figures;
  for (const ZvEplColorBlock& b : blocks) figures.push_back({b.colorRef, b.recordIndex, b.recordCount});
  return figures;
}

TEST(EplHeader, CountsRecordsExtremesAndBlocks) {
  struct Case {
    const char* name;
    const char* items;
    PluginCalls::EplInfo info;
    std::vector<BlockFigures> blocks;
  };
  const Case cases[] = {
      // The first block counts from record 0 to 3, the second from 5 to 8, the last from 10
      // to the end record.
      {"three colour changes", ThreeColours, {13, 3, 20, 20, 20, 20, 0, 0, 0, 0},
       {{0x102030, 0, 4}, {0x010203, 4, 4}, {0xFF0000, 9, 3}}},
      // Records before the first colour change belong to the first block; y stays upwards; the
      // 0x83 record counts but does not move.
      {"a stitch before the colour", "0a f6 81 00 01 02 83 05 f6 0a 80 00", {6, 1, 10, 10, 10, 0, 0, -10, 0, 0},
       {{0x000102, 1, 6}}},
      // Sound form: one block of everything, no colour.
      {"no colour change", "0a 00 0a 00 80 00", {3, 0, 20, 0, 20, 0, 0, 0, 0, 0}, {{0, 0, 3}}},
      {"nothing at all", "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    const StitchList list = listOfItems(itemsOf(c.items));
    std::vector<ZvEplColorBlock> blocks;
    EXPECT_EQ(ComputeEplHeader(list, blocks), c.info) << c.name;
    EXPECT_EQ(figuresOf(blocks), c.blocks) << c.name;
  }
}

// ---- the display pictures --------------------------------------------------------------------

using Slot = std::vector<std::uint8_t>;

Slot slotOf(const std::vector<std::uint8_t>& images, int slot) {
  return Slot(images.begin() + slot * LcdSlotBytes, images.begin() + (slot + 1) * LcdSlotBytes);
}

// A picture with the pixels (x, row) for x in [x0, x1] and row in [row0, row1] of each run set.
struct Run {
  int x0, x1, row0, row1;
};
Slot picture(std::initializer_list<Run> runs) {
  Slot slot(LcdSlotBytes, 0);
  for (const Run& r : runs)
    for (int row = r.row0; row <= r.row1; ++row)
      for (int x = r.x0; x <= r.x1; ++x) slot[row * 7 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  return slot;
}

struct Rendered {
  StitchList list;
  std::vector<ZvEplColorBlock> blocks;
  PluginCalls::EplInfo info{};
  std::vector<std::uint8_t> images;  // on the heap, exactly 16632 bytes: the sanitizer sees past it
  double scale = 0;
  int blocksDrawn = 0;
};

Rendered render(const std::vector<StitchRecord>& items) {
  Rendered r;
  r.list = listOfItems(items);
  r.info = ComputeEplHeader(r.list, r.blocks);
  r.images.assign(ZV_EPL_IMAGE_BYTES, 0xAA);  // as the buffer comes: not cleared
  TLcdData lcd(r.list, r.blocks, r.info, LcdImages(r.images.data(), ZV_EPL_IMAGE_BYTES));
  lcd.Render();
  r.scale = lcd.Scale();
  r.blocksDrawn = lcd.BlocksDrawn();
  return r;
}

// Three colours, 55 x 55 units, so one unit a pixel: a line along the top (row 0), a jump to the
// bottom left and a line along the bottom (row 55), a jump back to the top left and a line down
// the left edge (column 0). The pen starts at trunc((56 - 55) / 2) = 0 on both axes.
const char* const Frame =
    "81 00 00 ff 37 00 "                  // red: (0, 0) -> (55, 0)
    "81 00 ff 00 82 00 c9 c9 37 00 "      // green: jump to (0, -55), -> (55, -55)
    "81 ff 00 00 82 00 c9 37 00 c9 80 00";  // blue: jump to (0, 0), -> (0, -55)

TEST(LcdImages, EachColourBlockIsItsSilhouetteWithTheEndPixelLeftOut) {
  const Rendered r = render(itemsOf(Frame));
  EXPECT_EQ(r.info[2], 55);
  EXPECT_EQ(r.info[3], 55);
  EXPECT_DOUBLE_EQ(r.scale, 1.0);
  EXPECT_EQ(r.blocksDrawn, 3);
  EXPECT_EQ(slotOf(r.images, 1), picture({{0, 54, 0, 0}}));
  EXPECT_EQ(slotOf(r.images, 2), picture({{0, 54, 55, 55}}));
  EXPECT_EQ(slotOf(r.images, 3), picture({{0, 0, 0, 54}}));
  for (int slot = 4; slot < LcdSlots; ++slot) EXPECT_EQ(slotOf(r.images, slot), Slot(LcdSlotBytes, 0)) << slot;
}

TEST(LcdImages, SlotZeroMarksEveryColourChangeAlongRowsThenColumns) {
  // The picture: (0, 0) blue (drawn last), row 0 red from x 1 to 54, row 55 green from 0 to
  // 54, column 0 blue from row 1 to 54, white elsewhere. Rows, with the reference running on
  // from blue at (0, 0): row 0 marks x 1 (red) and 55 (white); rows 1..54 mark x 0 (blue) and
  // 1 (white); row 55 marks 0 (green) and 55 (white). Columns from the bottom, the reference
  // going on from white: column 0 marks rows 55 (green) and 54 (blue); columns 1..54 mark rows
  // 55, 54 and 0; column 55 marks row 55 (white after red).
  const Rendered r = render(itemsOf(Frame));
  EXPECT_EQ(slotOf(r.images, 0), picture({{1, 55, 0, 0}, {0, 1, 1, 53}, {0, 54, 54, 54}, {0, 55, 55, 55}}));
}

TEST(LcdImages, TheReferenceRunsOnFromTheRowsIntoTheColumns) {
  // Black, no colour change: a jump from (0, 0) to (55, -55), then 54 to the left. Scale 1, pen
  // at pixel (0, 0); the line covers row 55 from x 55 down to 2. The rows mark x 2 of row 55
  // and end on black; so the first column, from the bottom, marks its white (0, 55) against
  // that black; columns 2..55 mark rows 55 and 54.
  const Rendered r = render(itemsOf("82 00 37 c9 ca 00 80 00"));
  EXPECT_DOUBLE_EQ(r.scale, 1.0);
  EXPECT_EQ(slotOf(r.images, 0), picture({{0, 0, 55, 55}, {2, 55, 54, 55}}));
}

TEST(LcdImages, TheLargerExtentSetsTheScale) {
  struct Case {
    const char* name;
    const char* items;
    double scale;
  };
  const Case cases[] = {
      {"as wide as high", Frame, 1.0},
      {"110 high, 10 wide", "81 00 00 ff 0a 37 00 37 80 00", 2.0},
      {"110 wide, 10 high", "81 00 00 ff 37 0a 37 00 80 00", 2.0},
      // Sound form: no size is drawn at 1 unit a pixel, never divided by 0.
      {"no size", "81 00 00 ff 00 00 80 00", 1.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(render(itemsOf(c.items)).scale, c.scale) << c.name;
}

TEST(LcdImages, The110HighLineSpans55Pixels) {
  // Scale 2; the pen starts at x = trunc(2 x (56 - 0 / 2) x 0.5) = 56 units, pixel 28, and
  // y = trunc(2 x (56 - 110 / 2) x 0.5 + 110) = 111, pixel 55. Straight up by 110 to y = 1,
  // pixel 0: the line covers rows 55 up to 1, the end pixel left out.
  const Rendered r = render(itemsOf("81 00 00 ff 00 6e 80 00"));
  EXPECT_DOUBLE_EQ(r.scale, 2.0);
  EXPECT_EQ(slotOf(r.images, 1), picture({{28, 28, 1, 55}}));
}

TEST(LcdImages, ThePenStartsWhereTheDesignsBoxSitsInTheMiddle) {
  struct Case {
    const char* name;
    const char* items;
    Slot slot1;
  };
  const Case cases[] = {
      // 55 to the left: min x -55, scale 1. x = trunc(1 x (56 - 55) x 0.5 + 55) = 55, y =
      // trunc(56 x 0.5) = 28; the line runs along row 28 from x 55 to 1, the end pixel left out.
      {"to the left", "81 00 00 ff c9 00 80 00", picture({{1, 55, 28, 28}})},
      // 55 down (y upwards as stored): max y 0, min y -55. x = 28, y = trunc(0.5 + 0) = 0; the
      // line runs down column 28 from row 0 to 54.
      {"downwards", "81 00 00 ff 00 c9 80 00", picture({{28, 28, 0, 54}})},
  };
  for (const Case& c : cases) {
    const Rendered r = render(itemsOf(c.items));
    EXPECT_DOUBLE_EQ(r.scale, 1.0) << c.name;
    EXPECT_EQ(slotOf(r.images, 1), c.slot1) << c.name;
  }
}

TEST(LcdImages, ADesignOfNoSizeDrawsNothingAndClearsEverySlot) {
  const Rendered r = render(itemsOf("81 00 00 ff 00 00 80 00"));
  for (int slot = 0; slot < LcdSlots; ++slot) EXPECT_EQ(slotOf(r.images, slot), Slot(LcdSlotBytes, 0)) << slot;
}

TEST(LcdImages, ListWithoutColourChangeShowsOnlyTheWholeDesign) {
  // 55 across, no height: scale 1, the pen at (0, trunc(56 / 2)) = row 28, drawn black from
  // x 0 to 54. Rows (reference white): row 28 marks x 0 (black) and 55 (white). Columns from
  // the bottom: columns 0..54 mark row 28 (black) and row 27 (white again).
  const Rendered r = render(itemsOf("37 00 80 00"));
  EXPECT_EQ(r.blocksDrawn, 0);
  EXPECT_EQ(slotOf(r.images, 0), picture({{0, 55, 28, 28}, {0, 54, 27, 27}}));
  for (int slot = 1; slot < LcdSlots; ++slot) EXPECT_EQ(slotOf(r.images, slot), Slot(LcdSlotBytes, 0)) << slot;
}

TEST(LcdImages, FortyColourChangesDrawTheFirst32BlocksInsideTheBuffer) {
  // Block k: a colour change and one stitch 1 unit right of the one before; with scale 40/55 the
  // first 32 blocks each leave at least one pixel.
  std::vector<StitchRecord> items;
  for (int k = 1; k <= 40; ++k) {
    items.push_back({0x81, static_cast<std::uint8_t>(k)});
    items.push_back({0, 0});
    items.push_back(StitchRecord::Move(1, 0));
  }
  items.push_back(StitchRecord::End());
  const Rendered r = render(items);
  EXPECT_EQ(r.info[1], 40);
  EXPECT_EQ(r.blocks.size(), 40u);
  EXPECT_EQ(r.blocksDrawn, 32);
  for (int slot = 1; slot <= 32; ++slot) EXPECT_NE(slotOf(r.images, slot), Slot(LcdSlotBytes, 0)) << slot;
}

// ---- the colour-change squeeze ---------------------------------------------------------------

std::string bytesOf(const std::string& hex) {
  std::string bytes;
  std::istringstream in(hex);
  unsigned b = 0;
  while (in >> std::hex >> b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(ColourSqueeze, KeepsTheFirstOfEachRunAndNothingAfterTheEnd) {
  struct Case {
    const char* name;
    std::string file, squeezed;
  };
  const Case cases[] = {
      {"three in a row",
       "00 00 83 01 02 03 00 00 c3 00 00 c3 00 00 c3 04 05 03 00 00 f3",
       "00 00 83 01 02 03 00 00 c3 04 05 03 00 00 f3"},
      {"separated by a stitch", "00 00 c3 01 02 03 00 00 c3 00 00 f3", "00 00 c3 01 02 03 00 00 c3 00 00 f3"},
      {"nothing after the end", "01 02 03 00 00 f3 00 00 c3 01 02 03", "01 02 03 00 00 f3"},
      // Only zero movement makes a colour change: 05 00 c3 ends the run and is kept.
      {"a colour change with a move", "00 00 c3 05 00 c3 00 00 c3 00 00 f3",
       "00 00 c3 05 00 c3 00 00 c3 00 00 f3"},
      {"no end record", "01 02 03 00 00 c3 00 00 c3", "01 02 03 00 00 c3"},
      {"no end record, a short last part", "00 00 c3 00 00 c3 07 08", "00 00 c3 07 08"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::filesystem::path tap = folder / "layout.tap";
    writeBytes(tap, bytesOf(c.file));
    const SqueezeResult result = SqueezeColorChanges(tap);
    EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
    EXPECT_EQ(readBytes(tap), bytesOf(c.squeezed)) << c.name;
    // Nothing else is left in the folder.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.exists();
    EXPECT_EQ(files, 1u) << c.name;
  }
}

TEST(ColourSqueeze, AFolderThatTakesNoFileLeavesTheFileWhole) {
  // Tried as an ordinary user: an administrator may write into a read-only folder.
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);  // an ordinary user may look in
  const std::filesystem::path closed = folder / "closed";
  std::filesystem::create_directory(closed);
  const std::string bytes = bytesOf("00 00 c3 00 00 c3 00 00 f3");
  writeBytes(closed / "layout.tap", bytes);
  ::chmod((closed / "layout.tap").c_str(), 0644);
  ::chmod(closed.c_str(), 0555);
  const int outcome = asOrdinaryUser([&closed] {
    const SqueezeResult result = SqueezeColorChanges(closed / "layout.tap");
    return result.ok ? 1 : result.error.empty() ? 2 : 0;
  });
  ::chmod(closed.c_str(), 0755);
  EXPECT_EQ(outcome, 0) << "1: squeezed, 2: refused without a reason";
  EXPECT_EQ(readBytes(closed / "layout.tap"), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(closed), std::filesystem::directory_iterator()), 1);
}

TEST(ColourSqueeze, AWriteThatFailsLeavesTheFileWhole) {
  // The file-size limit holds for every user: the squeezed file cannot be written past 8 bytes.
  TempFolder folder;
  const std::string bytes = bytesOf("01 02 03 01 02 03 00 00 c3 00 00 c3 01 02 03 00 00 f3");
  writeBytes(folder / "layout.tap", bytes);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const SqueezeResult result = SqueezeColorChanges(folder / "layout.tap");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(readBytes(folder / "layout.tap"), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
            1);
}

TEST(ColourSqueeze, AFileThatCannotBeReadIsReportedAndNothingIsMade) {
  TempFolder folder;
  const SqueezeResult missing = SqueezeColorChanges(folder / "missing.tap");
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
  std::filesystem::create_directory(folder / "folder.tap");
  EXPECT_FALSE(SqueezeColorChanges(folder / "folder.tap").ok);
  EXPECT_FALSE(std::filesystem::exists(folder / "missing.tap"));
}

TEST(ColourSqueeze, ALinkStaysALinkToTheSqueezedFile) {
  TempFolder folder;
  writeBytes(folder / "real.tap", bytesOf("00 00 c3 00 00 c3 00 00 f3"));
  std::filesystem::create_symlink("real.tap", folder / "link.tap");
  ASSERT_TRUE(SqueezeColorChanges(folder / "link.tap").ok);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.tap"));
  EXPECT_EQ(readBytes(folder / "real.tap"), bytesOf("00 00 c3 00 00 f3"));
}

}  // namespace
