// The production design list without a window: listing the record files of a real folder,
// grouping them by design file, the extents and placement of a design, the thread colours of
// its blocks and the preview lines drawn onto a small surface.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lan/production/model/DesignDataList.h"
#include "tests/lan/production/DesignRecordBytes.h"
#include "tests/support/TempFolder.h"

namespace {

void writeRecord(const TempFolder& folder, const std::string& file, const std::string& no,
                 const std::string& name, const std::string& path) {
  writeBytes(folder / file, designrecord::bytes(no, name, path));
}

std::vector<std::string> fileNames(const std::vector<DesignListEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.fileName);
  return names;
}

// Each group as "label: file file ...".
std::vector<std::string> groupTexts(const std::vector<DesignListEntry>& entries) {
  std::vector<std::string> texts;
  for (const DesignListGroup& g : GroupDesignData(entries)) {
    std::string text = g.label + ":";
    for (std::size_t i : g.entries) text += " " + entries[i].designNo;
    texts.push_back(text);
  }
  return texts;
}

TEST(DesignDataList, RecordsOfOneDesignFileFormOneGroupLabelledByTheFirstInNameOrder) {
  TempFolder folder;
  writeRecord(folder, "B200.dat", "B200", "rose second", "/designs/rose.tap");
  writeRecord(folder, "A100.dat", "A100", "rose", "/designs/rose.tap");
  writeRecord(folder, "C300.dat", "C300", "tulip", "/designs/tulip.dst");
  const auto entries = ListDesignData(folder.path());
  EXPECT_EQ(fileNames(entries), (std::vector<std::string>{"A100.dat", "B200.dat", "C300.dat"}));
  EXPECT_EQ(groupTexts(entries), (std::vector<std::string>{"rose: A100 B200", "tulip: C300"}));
  EXPECT_EQ(entries[2].designPath, "/designs/tulip.dst");
}

TEST(DesignDataList, AnOversizeOrUnreadableRecordFileIsLeftOutAndTheLaterOnesAreListed) {
  TempFolder folder;
  writeRecord(folder, "A.dat", "A", "a", "/d/a.tap");
  writeBytes(folder / "B.dat",
             designrecord::bytes("B", "b", "/d/b.tap") + std::string(1, '\0'));  // 1537 bytes
  std::filesystem::create_directory(folder / "C.dat");                           // not a file
  writeRecord(folder, "D.dat", "D", "d", "/d/d.tap");
  writeBytes(folder / "E.dat", std::string("E\0\0", 3));  // short: the rest reads as zero
  writeRecord(folder, "F.txt", "F", "f", "/d/f.tap");     // no record file
  const auto entries = ListDesignData(folder.path());
  EXPECT_EQ(fileNames(entries), (std::vector<std::string>{"A.dat", "D.dat", "E.dat"}));
  EXPECT_EQ(entries[2].designNo, "E");
  EXPECT_EQ(entries[2].designPath, "");
  EXPECT_TRUE(HasDesignDataFiles(folder.path()));
  EXPECT_TRUE(ListDesignData(folder / "missing").empty());
  EXPECT_FALSE(HasDesignDataFiles(folder / "missing"));
}

TEST(DesignDataList, RecordsWithoutDesignPathFormOneGroupAndTheRecordsAfterThemAreGrouped) {
  TempFolder folder;
  writeRecord(folder, "1.dat", "1", "rose", "/d/rose.tap");
  writeRecord(folder, "2.dat", "2", "lost", "");
  writeRecord(folder, "3.dat", "3", "tulip", "/d/tulip.tap");
  writeRecord(folder, "4.dat", "4", "gone", "");
  writeRecord(folder, "5.dat", "5", "rose again", "/d/rose.tap");
  EXPECT_EQ(groupTexts(ListDesignData(folder.path())),
            (std::vector<std::string>{"rose: 1 5", "lost: 2 4", "tulip: 3"}));
}

TEST(DesignDataList, FieldsAreTakenUpToTheirFirstNulWithinTheirWidth) {
  TempFolder folder;
  // A design number of 16 bytes without NUL ends at its field; a 64-byte name at its own.
  writeRecord(folder, "x.dat", std::string(16, 'N'), std::string(64, 'M'), std::string(256, 'P'));
  const auto entries = ListDesignData(folder.path());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].designNo, std::string(16, 'N'));
  EXPECT_EQ(entries[0].designName, std::string(64, 'M'));
  EXPECT_EQ(entries[0].designPath, std::string(256, 'P'));
}

StitchRecord move(int dx, int dy) { return StitchRecord::Move(dx, dy); }

TEST(DesignDataList, ExtentsSumTheMovesFromTheStartUpToTheEnd) {
  const std::vector<StitchRecord> records = {StitchRecord::ColourChange(1),
                                             move(10, 5),
                                             StitchRecord::JumpMarker(),
                                             move(-30, 0),
                                             StitchRecord::ColourChange(2),
                                             move(0, -20),
                                             move(121, 1),
                                             StitchRecord::ColourChange(3),
                                             StitchRecord::End(),
                                             move(100, 100)};
  const DesignExtents e = ComputeExtents(records);
  // Positions: (0,0) (10,5) (-20,5) (-20,-15) (101,-14).
  EXPECT_EQ(e.minX, -20);
  EXPECT_EQ(e.maxX, 101);
  EXPECT_EQ(e.minY, -15);
  EXPECT_EQ(e.maxY, 5);
  EXPECT_EQ(e.width(), 121);
  EXPECT_EQ(e.height(), 20);
  EXPECT_EQ(e.stitches, 4);
  EXPECT_EQ(e.colourBlocks, 2);  // the last colour change stands before the end
}

TEST(DesignDataList, ThreadNumberZeroOrPastTheListHasNoColour) {
  UserThreadTable table{};
  const std::string list = designrecord::threadList({{1, 0x112233}, {1000, 0x445566}});
  std::copy(list.begin(), list.end(), table.begin());
  EXPECT_EQ(userThreadColour(table, 1), 0x112233u);
  EXPECT_EQ(userThreadColour(table, 1000), 0x445566u);
  EXPECT_EQ(userThreadColour(table, 2), 0u);  // a free entry is black
  EXPECT_FALSE(userThreadColour(table, 0).has_value());
  EXPECT_FALSE(userThreadColour(table, 1001).has_value());
  EXPECT_FALSE(userThreadColour(table, 0xFFFF).has_value());

  DesignDataRecord record;
  record.colorCount = 4;
  record.threadNo[0] = 1000;
  record.threadNo[1] = 0;
  record.threadNo[2] = 1001;
  record.threadNo[3] = 1;
  const auto colours = designBlockColours(record, table);
  ASSERT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[0], 0x445566u);
  EXPECT_FALSE(colours[1].has_value());
  EXPECT_FALSE(colours[2].has_value());
  EXPECT_EQ(colours[3], 0x112233u);
  record.colorCount = 0xFFFF;  // more blocks than the record has threads for
  EXPECT_EQ(designBlockColours(record, table).size(), 512u);
}

TEST(DesignDataList, TheDesignIsCentredWithItsTopAtTheTopMargin) {
  struct Case {
    std::int64_t minX, maxX, minY, maxY;
    int boxWidth, boxHeight;
    int scale;
    std::int64_t startX, startY;
  };
  const Case cases[] = {
      // 10 x 4 in 100 x 50: 9 x (90 < 100, 36 < 50); margins 5 and 7 pixels are 0 units.
      {0, 10, 0, 4, 100, 50, 9, 0, 4},
      // 10 x 4 from (-3, -1): the start moves right by 3 and down to the top (maximum y 3).
      {-3, 7, -1, 3, 100, 50, 9, 3, 3},
      // 300 x 100 in 100 x 100: divided by 3; 100 pixels wide, 33 high; margin 33 px = 99 units.
      {0, 300, 0, 100, 100, 100, -3, 0, 199},
      // 20 x 20 in 200 x 100: 4 x (80 < 100); margins 60 and 10 pixels: 15 and 2 units.
      {-5, 15, -10, 10, 200, 100, 4, 20, 12},
  };
  for (const Case& c : cases) {
    DesignExtents e;
    e.minX = c.minX, e.maxX = c.maxX, e.minY = c.minY, e.maxY = c.maxY;
    const PreviewPlacement p = placePreview(e, c.boxWidth, c.boxHeight);
    EXPECT_EQ(p.scale, c.scale) << c.boxWidth << "x" << c.boxHeight;
    EXPECT_EQ(p.startX, c.startX) << c.boxWidth << "x" << c.boxHeight;
    EXPECT_EQ(p.startY, c.startY) << c.boxWidth << "x" << c.boxHeight;
  }
}

// A 12 x 8 surface, white.
struct Surface {
  static constexpr int Width = 12, Height = 8;
  std::array<std::uint32_t, Width * Height> pixels;
  Surface() { pixels.fill(White); }
  PixelSurface surface() { return {pixels.data(), Width, Height, Width}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * Width + x)]; }
  static constexpr std::uint32_t White = 0xFFFFFFFFu;
};

TEST(DesignDataList, PreviewLinesTakeTheBlockColoursAndOnlyMoveAfterAJump) {
  Surface s;
  const std::vector<StitchRecord> records = {StitchRecord::ColourChange(1),
                                             move(3, 0),  // (1,1) -> (4,1) in block 1's colour
                                             StitchRecord::JumpMarker(),
                                             move(0, -2),  // pen to (4,3), nothing drawn
                                             move(-3, 0),  // (4,3) -> (1,3)
                                             StitchRecord::ColourChange(2),
                                             move(0, -3),  // (1,3) -> (1,6): no thread
                                             StitchRecord::ColourChange(3),
                                             move(5, 0),  // (1,6) -> (6,6): past the blocks
                                             StitchRecord::End(),
                                             move(4, 0)};  // after the end: nothing
  const std::vector<std::optional<std::uint32_t>> colours = {0x0000FF, std::nullopt};
  DrawPreviewLines(records, {1, 1, 1}, colours, s.surface());
  const std::uint32_t red = 0xFFFF0000u;  // 0x00BBGGRR 0x0000FF
  const std::uint32_t six = 0xFF060000u;  // colour 6: red 6
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(s.at(x, 1), red) << x;
  EXPECT_EQ(s.at(4, 2), Surface::White);  // the jump
  for (int x = 2; x <= 4; ++x) EXPECT_EQ(s.at(x, 3), red) << x;
  EXPECT_EQ(s.at(1, 3), six);  // the next block's line starts there
  EXPECT_EQ(s.at(1, 5), six);
  EXPECT_EQ(s.at(1, 6), six);
  EXPECT_EQ(s.at(3, 6), six);
  EXPECT_EQ(s.at(6, 6), six);
  EXPECT_EQ(s.at(8, 6), Surface::White);  // the move after the end
  EXPECT_EQ(s.at(0, 0), Surface::White);
}

TEST(DesignDataList, APreviewReducedByADivisorPlacesPointsByWholeDivision) {
  Surface s;
  // Scale -2: the point (3, 1) is pixel (1, 0); (9, 1) is (4, 0).
  const std::vector<StitchRecord> records = {StitchRecord::ColourChange(1), move(6, 0), StitchRecord::End()};
  const std::vector<std::optional<std::uint32_t>> colours = {0x00FF00};
  DrawPreviewLines(records, {-2, 3, 1}, colours, s.surface());
  EXPECT_EQ(s.at(0, 0), Surface::White);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(s.at(x, 0), 0xFF00FF00u) << x;
  EXPECT_EQ(s.at(5, 0), Surface::White);
}

}  // namespace
