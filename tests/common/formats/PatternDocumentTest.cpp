// The serial program's pattern document: its counts, indicators, stitch cursor and record edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/formats/DesignIndicators.h"
#include "common/formats/PatternDocument.h"
#include "common/formats/StitchCursorText.h"
#include "common/formats/TapeEncoder.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {


// `changes` blocks of one stitch each, then `tail`.
std::string manyBlocks(int changes, const std::string& tail) {
  std::string records;
  // Each pass appends one colour change and one (1,0) stitch, so manyBlocks(2, "E") gives "C1
  // (1,0) C1 (1,0) E" and the stitches move x forward by `changes` in all.
  for (int i = 0; i < changes; ++i) records += "C1 (1,0) ";
  return records + tail;
}

// A document holding `records` (needles of entries 1.. as given), set up as after opening.
struct Pattern {
  PatternDocument doc;
  // needles[k] becomes the low byte of entry k + 1 with a zero high byte, so {3, 5} fills entries
  // 1 and 2. The list, the entries and the read-only flag are all in place before the set-up below
  // reads them.
  explicit Pattern(const std::string& records, const std::vector<int>& needles = {}, bool readOnly = false) {
    doc.Data().stitches = listFrom(records);
    for (std::size_t k = 0; k < needles.size(); ++k)
      doc.Data().header.SetEntry(static_cast<int>(k + 1), {static_cast<std::uint8_t>(needles[k]), 0});
    doc.Data().cells.readOnly = readOnly;
    // Runs last, so the opening count, the colour blocks and the cursor come from the records,
    // entries and flag set above, as after a file is opened.
    doc.SetUpAfterOpen();
  }
  // The cursor at a record with its serial number.
  void At(std::size_t index, std::int32_t number) {
    // Index and number are set separately, so a caller passes a matching pair: in WithJump, index
    // 3 (the jump's move) goes with number 3, the same number as the jump's code at index 2.
    doc.Data().stitches.SetCursorIndex(index);
    doc.Session().SetNumber(number);
  }
  std::size_t Index() const { return doc.Data().stitches.CursorIndex(); }
  std::int32_t Number() const { return doc.Session().Number(); }
  std::string List() const { return listText(doc.Data().stitches); }
  std::vector<int> Needles(int count) const {
    std::vector<int> out;
    // Only the low byte of each entry is read; the frame-out bit tested in SerialIndicators lives
    // in the high byte.
    for (int k = 1; k <= count; ++k) out.push_back(doc.Data().header.Entry(k).b0);
    return out;
  }
};

// The needle defaults to 0, the value a block gets when no sidecar entry applies.
ColorBlock block(int color, int firstStitch, int recordCount, int number, int needle = 0) {
  return {.color = color, .firstStitch = firstStitch, .recordCount = recordCount, .number = number, .needle = needle};
}

// 0 C1, 1 (1,0), 2 J, 3 (5,5), 4 (2,0), 5 E. Serial numbers: 1, 2, 3 (the jump), -, 4, 5.
const char* const WithJump = "C1 (1,0) J (5,5) (2,0) E";
// 0 C1, 1 (1,0), 2 (2,0), 3 (3,0), 4 C2, 5 (4,0), 6 C3, 7 (5,0), 8 E; needles 3, 5, 7.
const char* const ThreeBlocks = "C1 (1,0) (2,0) (3,0) C2 (4,0) C3 (5,0) E";

}  // namespace

TEST(PatternRecount, Table) {
  struct Case {
    const char* name;
    const char* records;
    int stitchesAfterUndo;  // RecountAfterUndo and the opening count
    int stitchesAfterEdit;  // RecountPattern
    int changes;
    std::vector<ColorBlock> blocks;
    PatternInfo extents;  // width, height, max x, max y, min x, min y only
  };
  // Moves are relative and add up from a start at (0,0), which counts in the extents: "(1,2)
  // (3,-1)" visits (1,2) and (4,1), giving max x 4, max y 2, min y 0 and height 2. The two stitch
  // counts differ only where a colour change sits right before the end record, which only
  // RecountPattern counts. An empty list still yields one block of colour 0.
  const Case cases[] = {
      {"two blocks", "C5 (3,4) C7 (0,0) E", 3, 3, 2, {block(5, 0, 3, 1), block(7, 2, 2, 2)},
       {.width = 3, .height = 4, .maxX = 3, .maxY = 4}},
      {"a colour change right before the end", "C5 (3,4) C7 E", 1, 2, 1, {block(5, 0, 4, 1)},
       {.width = 3, .height = 4, .maxX = 3, .maxY = 4}},
      {"a colour change as the last record", "C5 (3,4) C7", 1, 1, 1, {block(5, 0, 3, 1)},
       {.width = 3, .height = 4, .maxX = 3, .maxY = 4}},
      {"no colour change at all", "(1,2) (3,-1) E", 2, 2, 0, {block(0, 0, 3, 1)},
       {.width = 4, .height = 2, .maxX = 4, .maxY = 2}},
      {"an empty list", "", 0, 0, 0, {block(0, 0, 0, 1)}, {}},
      {"extents include the start point", "C1 (5,5) (5,5) E", 2, 2, 1, {block(1, 0, 4, 1)},
       {.width = 10, .height = 10, .maxX = 10, .maxY = 10}},
      {"left of and below the start", "C1 (-3,-2) (1,1) E", 2, 2, 1, {block(1, 0, 4, 1)},
       {.width = 3, .height = 2, .minX = -3, .minY = -2}},
      {"a jump moves, its code only counts", "C1 J (4,0) C2 (1,0) E", 3, 3, 2, {block(1, 0, 4, 1), block(2, 2, 2, 2)},
       {.width = 5, .maxX = 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern p(c.records);  // the opening count
    // Only the stitch count differs between the three checks; the colour changes, extents and
    // blocks must match after each.
    const auto check = [&](int stitches) {
      const PatternInfo& info = p.doc.Data().patternInfo;
      EXPECT_EQ(info.stitches, stitches);
      EXPECT_EQ(info.colorChanges, c.changes);
      EXPECT_EQ(info.width, c.extents.width);
      EXPECT_EQ(info.height, c.extents.height);
      EXPECT_EQ(info.maxX, c.extents.maxX);
      EXPECT_EQ(info.maxY, c.extents.maxY);
      EXPECT_EQ(info.minX, c.extents.minX);
      EXPECT_EQ(info.minY, c.extents.minY);
      EXPECT_EQ(p.doc.Data().colorBlocks, c.blocks);
    };
    // The opening count from the constructor must equal the after-undo count.
    check(c.stitchesAfterUndo);
    // The edit recount runs before the undo recount, so the last check proves each recount works
    // from the list alone and keeps no extra stitch from the one before.
    p.doc.RecountPattern();
    check(c.stitchesAfterEdit);
    p.doc.RecountAfterUndo();
    check(c.stitchesAfterUndo);
  }
}

TEST(PatternRecount, RecountsKeepTheListCursor) {
  Pattern p(ThreeBlocks);
  // Index 5 is the (4,0) stitch; neither recount may move the cursor off it.
  p.At(5, 6);
  p.doc.RecountPattern();
  EXPECT_EQ(p.Index(), 5u);
  p.doc.RecountAfterUndo();
  EXPECT_EQ(p.Index(), 5u);
}

TEST(PatternOpeningCount, NeedlesFromTheRecordForBlocksOneTo250Only) {
  // 300 blocks open (no limit), the needles of blocks 1..250 come from the record's entries.
  Pattern p(manyBlocks(300, "E"));
  SidecarHeader& header = p.doc.Data().header;
  // k % 15 + 1 is always between 1 and 15, never 0, so any block showing 0 read no entry.
  for (int k = 1; k <= 250; ++k) header.SetEntry(k, {static_cast<std::uint8_t>(k % 15 + 1), 0});
  // The bytes after the entry table are set to 0xA5, so if they were read as entries 251 onwards,
  // blocks 251 to 300 would show 0xA5 instead of 0.
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) header.MutableData()[at] = 0xA5;
  // The constructor ran the set-up before these entries existed, so it runs again to rebuild the
  // blocks from them.
  p.doc.SetUpAfterOpen();
  const auto& blocks = p.doc.Data().colorBlocks;
  ASSERT_EQ(blocks.size(), 300u);
  EXPECT_EQ(p.doc.Data().patternInfo.colorChanges, 300);
  // Block k takes entry k: blocks[0] gets 1 % 15 + 1 = 2, and blocks[249] gets 250 % 15 + 1 = 11.
  EXPECT_EQ(blocks[0].needle, 1 % 15 + 1);
  EXPECT_EQ(blocks[249].needle, 250 % 15 + 1);
  EXPECT_EQ(blocks[250].needle, 0);  // no entry 251: the bytes after the table are not needles
  EXPECT_EQ(blocks[299].needle, 0);
}

TEST(PatternOpeningCount, OpensARealTapeWithItsSidecar) {
  TempFolder dir;
  // C1 and C2 each start a block, but C3 sits right before the end, so the tape yields two blocks
  // and only entries 1 and 2 apply.
  put(dir / "rose.tap", encodeTape(listFrom("C1 (10,0) C2 (0,10) C3 E"), TapeDialect::Zorvo));
  // The sidecar takes the tape's name with a .zv1 extension and is written beside it, where Open
  // finds it here.
  SidecarHeader sidecar = SidecarHeader::Default("rose.tap");
  sidecar.SetEntry(1, {4, 0});
  // Entry 2's high byte 1 is its frame-out bit; together with the set needles it raises both
  // indicators checked below.
  sidecar.SetEntry(2, {9, 1});
  put(dir / "rose.zv1", Bytes(sidecar.Data().begin(), sidecar.Data().end()));
  PatternDocument doc;
  // The dialect is set before Open, so the tape is read in the same dialect it was encoded in.
  doc.Data().tapeDialect = TapeDialect::Zorvo;
  ASSERT_TRUE(doc.Open(dir / "rose.tap", {}));
  // Blocks (first stitch, records, number, needle); the colours are the reader's.
  const auto& blocks = doc.Data().colorBlocks;
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].firstStitch, 0);
  EXPECT_EQ(blocks[0].recordCount, 3);
  EXPECT_EQ(blocks[0].number, 1);
  EXPECT_EQ(blocks[0].needle, 4);
  EXPECT_EQ(blocks[1].firstStitch, 2);
  EXPECT_EQ(blocks[1].recordCount, 3);
  EXPECT_EQ(blocks[1].number, 2);
  EXPECT_EQ(blocks[1].needle, 9);
  // The opening count: the trailing colour change before the end counts nothing.
  EXPECT_EQ(doc.Data().patternInfo.stitches, 3);
  EXPECT_FALSE(doc.Data().cells.readOnly);
  EXPECT_TRUE(doc.CanEdit());
  // Open leaves the cursor numbered 1, with stitchCursor matching it.
  EXPECT_EQ(doc.Session().Number(), 1);
  EXPECT_EQ(doc.Data().cells.stitchCursor, 1);
  EXPECT_EQ(doc.Indicators(), (DesignIndicators{.needle = true, .frameOut = true}));

  // Without a sidecar every block's needle is 0.
  put(dir / "bare.tap", encodeTape(listFrom("C1 (10,0) C2 (0,10) E"), TapeDialect::Zorvo));
  PatternDocument bare;
  bare.Data().tapeDialect = TapeDialect::Zorvo;
  ASSERT_TRUE(bare.Open(dir / "bare.tap", {}));
  for (const ColorBlock& b : bare.Data().colorBlocks) EXPECT_EQ(b.needle, 0);

  // A file that does not read leaves no pattern.
  put(dir / "cut.tap", Bytes{0x01});
  PatternDocument cut;
  EXPECT_FALSE(cut.Open(dir / "cut.tap", {}));
  // Open returns false and the stitch list is left empty.
  EXPECT_TRUE(cut.Data().stitches.IsEmpty());
}

TEST(PatternOpeningCount, ManyColourChangesOpenAndTheDstFamilyIsReadOnly) {
  TempFolder dir;
  // 300 blocks: the LAN viewer refuses such a tape, the serial pattern window opens it.
  put(dir / "many.tap", encodeTape(listFrom(manyBlocks(300, "E")), TapeDialect::Zorvo));
  DesignViewData lan;
  // OpenDesign refuses the same file with TooManyColorChanges, while PatternDocument opens it
  // below.
  EXPECT_EQ(OpenDesign(dir / "many.tap", {}, lan).status, DesignOpenStatus::TooManyColorChanges);
  PatternDocument many;
  many.Data().tapeDialect = TapeDialect::Zorvo;
  ASSERT_TRUE(many.Open(dir / "many.tap", {}));
  EXPECT_EQ(many.Data().colorBlocks.size(), 300u);
  EXPECT_EQ(many.Data().patternInfo.colorChanges, 300);
  // Each of the 300 stitches moves x by 1 from the start at 0, so the width is 300.
  EXPECT_EQ(many.Data().patternInfo.width, 300);
  EXPECT_TRUE(many.CanEdit());

  // A .dst is stepped through, never edited.
  Bytes dst = tajimaHeader();
  const Bytes body = encodeTape(listFrom("C1 (10,0) (0,10) E"), TapeDialect::Zorvo);
  dst.insert(dst.end(), body.begin(), body.end());
  put(dir / "leaf.dst", dst);
  PatternDocument leaf;
  ASSERT_TRUE(leaf.Open(dir / "leaf.dst", {}));
  // Opening a .dst sets readOnly, so CanEdit is false and Delete is refused with NotAllowed, yet
  // SearchNext still moves the cursor.
  EXPECT_TRUE(leaf.Data().cells.readOnly);
  EXPECT_EQ(leaf.Data().kind, DesignFileKind::Dst);
  EXPECT_FALSE(leaf.CanEdit());
  EXPECT_EQ(leaf.Delete().refusal, EditRefusal::NotAllowed);
  leaf.Data().cells.searchMethod = SearchMethod::Step1;
  EXPECT_TRUE(leaf.SearchNext());
}

TEST(SerialIndicators, Table) {
  struct Case {
    const char* what;
    void (*change)(SidecarHeader&);
    int colorChanges;
    DesignIndicators expected;
  };
  // Each case starts from the default sidecar and changes one byte. Cases that write the byte
  // after a named offset (161, 169, 131, 137, 147) touch that u16's high byte, so a change in
  // either byte raises the indicator. Entry k has its low byte at 1022 + 2k and its high byte at
  // 1023 + 2k, so entry 3 is byte 1028.
  const Case cases[] = {
      {"defaults", [](SidecarHeader&) {}, 5, {}},
      {"u16 at 164 = 2", [](SidecarHeader& h) { h.MutableData()[164] = 2; }, 5, {.repeat = true}},
      {"u16 at 160 alone", [](SidecarHeader& h) { h.MutableData()[160] = 1; }, 5, {.repeat = true}},
      {"high byte at 161 alone", [](SidecarHeader& h) { h.MutableData()[161] = 1; }, 5, {.repeat = true}},
      {"u16 at 166", [](SidecarHeader& h) { h.MutableData()[166] = 1; }, 5, {.repeat = true}},
      {"u16 at 168", [](SidecarHeader& h) { h.MutableData()[169] = 1; }, 5, {.repeat = true}},
      {"scale 90 at 128", [](SidecarHeader& h) { h.MutableData()[128] = 90; }, 5, {.adjust = true}},
      {"u16 at 130 = 356", [](SidecarHeader& h) { h.MutableData()[131] = 1; }, 5, {.adjust = true}},
      {"u16 at 132", [](SidecarHeader& h) { h.MutableData()[132] = 1; }, 5, {.adjust = true}},
      {"u16 at 136", [](SidecarHeader& h) { h.MutableData()[137] = 1; }, 5, {.adjust = true}},
      {"u16 at 144", [](SidecarHeader& h) { h.MutableData()[144] = 1; }, 5, {.offset = true}},
      {"u16 at 146", [](SidecarHeader& h) { h.MutableData()[147] = 0x80; }, 5, {.offset = true}},
      {"entry 3 set with 5 changes", [](SidecarHeader& h) { h.MutableData()[1022 + 2 * 3] = 2; }, 5, {.needle = true}},
      {"entry 6 set with 5 changes", [](SidecarHeader& h) { h.MutableData()[1022 + 2 * 6] = 2; }, 5, {}},
      {"frame-out bit of entry 5", [](SidecarHeader& h) { h.MutableData()[1023 + 2 * 5] = 0x01; }, 5,
       {.frameOut = true}},
      {"other high-byte bits", [](SidecarHeader& h) { h.MutableData()[1023 + 2 * 1] = 0xFE; }, 5, {}},
      {"300 blocks: entry 250 is the last read", [](SidecarHeader& h) { h.MutableData()[1022 + 2 * 250] = 1; }, 300,
       {.needle = true}},
  };
  for (const Case& c : cases) {
    SidecarHeader header = SidecarHeader::Default("a.tap");
    c.change(header);
    EXPECT_EQ(SerialIndicators(header, c.colorChanges), c.expected) << c.what;
  }
  // The priority is the serial program's rule only.
  SidecarHeader priority = SidecarHeader::Default("a.tap");
  // Byte 160 alone raises repeat through SerialIndicators above, but raises nothing through
  // UpdateIndicators.
  priority.MutableData()[160] = 1;
  EXPECT_EQ(UpdateIndicators(priority, 5), DesignIndicators{});

  // 300 blocks: what lies after the table is never read as entries 251...
  SidecarHeader past = SidecarHeader::Default("a.tap");
  // If these bytes were read as entries 251 to 300, the 0xFF values would raise needle and
  // frame-out; neither is raised.
  for (std::size_t i = SidecarOffset::EntriesEnd; i < SidecarOffset::Size; ++i) past.MutableData()[i] = 0xFF;
  EXPECT_EQ(SerialIndicators(past, 300), DesignIndicators{});
}

TEST(SerialStitchText, Table) {
  struct Case {
    const char* records;
    std::size_t index;
    std::int32_t cursor;
    // The fields are number, word, x and y. The shown number is the cursor minus 2, so cursor 2
    // shows "0", cursor 5 shows "3", and cursor 1 on a lone C1 shows "-1".
    StitchCursorText expected;
  };
  // The record words are passed in, so the cases check where each word appears, not its wording.
  const StitchWords words{.jump = "JMP", .colourChange = "CHG", .end = "END"};
  // Coordinates are tenths of a millimetre, so (12,-121) shows "1.2" and "-12.1". A jump's code
  // shows the move after it, or "-" when no move follows. Colour changes and the end show "0.0", a
  // plain stitch's word is "-", and an index past the list gives an empty text.
  const Case cases[] = {
      {WithJump, 1, 2, {"0", "-", "0.1", "0.0"}},
      {WithJump, 2, 3, {"1", "JMP", "0.5", "0.5"}},  // a jump code shows its move
      {WithJump, 3, 3, {"1", "JMP", "0.5", "0.5"}},  // the jump's move
      {WithJump, 5, 5, {"3", "END", "0.0", "0.0"}},
      {"C1 (1,0) C2 (12,-121) (10,0) (-5,0) E", 2, 3, {"1", "CHG", "0.0", "0.0"}},
      {"C1 (1,0) C2 (12,-121) (10,0) (-5,0) E", 3, 4, {"2", "-", "1.2", "-12.1"}},
      {"C1 (1,0) C2 (12,-121) (10,0) (-5,0) E", 4, 5, {"3", "-", "1", "0.0"}},
      {"C1 (1,0) C2 (12,-121) (10,0) (-5,0) E", 5, 6, {"4", "-", "-0.5", "0.0"}},
      {"C1 (1,0) J", 2, 3, {"1", "JMP", "-", "-"}},  // a jump code with no move after it
      {"C1", 0, 1, {"-1", "CHG", "0.0", "0.0"}},
      {"C1", 1, 2, {}},  // past the list: nothing
      {"", 0, 1, {}},
  };
  for (const Case& c : cases) {
    const StitchList list = listFrom(c.records);
    EXPECT_EQ(ShowCurrentStitch(list.Records(), c.index, c.cursor, words), c.expected)
        << c.records << " at " << c.index;
  }
}

TEST(SerialStitchText, MillimetresWhateverTheLocale) {
  // Zero keeps one decimal as "0.0", other whole millimetres drop it (10 gives "1", 120 gives
  // "12"), and the rest show one decimal after a '.', so -125 gives "-12.5".
  const std::pair<int, const char*> cases[] = {{0, "0.0"},    {1, "0.1"},   {-1, "-0.1"}, {10, "1"},
                                               {-10, "-1"},   {121, "12.1"}, {-121, "-12.1"}, {120, "12"},
                                               {-125, "-12.5"}};
  for (const auto& [tenths, text] : cases) EXPECT_EQ(SerialTenthsText(tenths), text) << tenths;
}

TEST(SerialStitchCursor, NumbersFromOneAndNeverRestsOnTheLeadingColourChange) {
  Pattern p(WithJump);
  EXPECT_EQ(p.Index(), 0u);
  EXPECT_EQ(p.Number(), 1);
  // Shown: the leading colour change is left for the record after it, number 2, shown as 0.
  EXPECT_EQ(p.doc.CurrentStitch({}).number, "0");
  // Showing the stitch moves the cursor to index 1 and number 2 and updates stitchCursor, so
  // CurrentStitch changes state as well as reading it.
  EXPECT_EQ(p.Index(), 1u);
  EXPECT_EQ(p.Number(), 2);
  EXPECT_EQ(p.doc.Data().cells.stitchCursor, 2);
}

TEST(SerialStitchCursor, SearchTable) {
  struct Case {
    const char* name;
    const char* records;
    std::size_t from;
    std::int32_t fromNumber;
    bool next;
    std::uint8_t method;
    std::size_t index;
    std::int32_t number;
  };
  // A jump's code and its move share one serial number, so after a jump the numbers trail the
  // indices by one: in "C1 J (1,1) (2,0) C2 (1,0) E" the C2 at index 4 has number 4. A forward
  // step longer than what is left stops on the end record, or on the last record when there is
  // none. Backward searches stop at index 1, never at the leading colour change at index 0.
  const Case cases[] = {
      {"step 1 onto a jump lands on its move", WithJump, 1, 2, true, SearchMethod::Step1, 3, 3},
      {"step 1 from a jump's move", WithJump, 3, 3, true, SearchMethod::Step1, 4, 4},
      {"step 1 from a jump's code passes its move", WithJump, 2, 3, true, SearchMethod::Step1, 4, 4},
      {"step 10 stops at the end record", WithJump, 1, 2, true, SearchMethod::Step10, 5, 5},
      {"step 100 stops at the end record", WithJump, 1, 2, true, SearchMethod::Step100, 5, 5},
      {"step 1000 stops at the end record", WithJump, 1, 2, true, SearchMethod::Step1000, 5, 5},
      {"step 10 at the list end stays", "C1 (1,0) (2,0)", 2, 3, true, SearchMethod::Step10, 2, 3},
      {"step 1000 at the end record stays", WithJump, 5, 5, true, SearchMethod::Step1000, 5, 5},
      {"jump search stops on the move", WithJump, 1, 2, true, SearchMethod::Jump, 3, 3},
      {"end search", WithJump, 1, 2, true, SearchMethod::StartEnd, 5, 5},
      {"colour change search", ThreeBlocks, 1, 2, true, SearchMethod::ColourChange, 4, 5},
      {"colour change search passes a jump once", "C1 J (1,1) (2,0) C2 (1,0) E", 1, 2, true,
       SearchMethod::ColourChange, 4, 4},
      {"back 1 onto a jump's move", WithJump, 4, 4, false, SearchMethod::Step1, 3, 3},
      {"back 1 from a jump's move", WithJump, 3, 3, false, SearchMethod::Step1, 1, 2},
      {"back 10 never lands on the leading change", WithJump, 5, 5, false, SearchMethod::Step10, 1, 2},
      {"back 1000 never lands on the leading change", ThreeBlocks, 8, 9, false, SearchMethod::Step1000, 1, 2},
      {"back by jump stops on its code", WithJump, 5, 5, false, SearchMethod::Jump, 2, 3},
      {"back by jump from the jump's move goes on", "C1 J (1,1) (2,0) J (3,3) E", 5, 4, false, SearchMethod::Jump,
       1, 2},
      {"back by colour change", ThreeBlocks, 8, 9, false, SearchMethod::ColourChange, 6, 7},
      {"back by colour change to the start", ThreeBlocks, 3, 4, false, SearchMethod::ColourChange, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern p(c.records);
    p.At(c.from, c.fromNumber);
    p.doc.Data().cells.searchMethod = c.method;
    // Each case runs exactly one search, from the position set by At.
    const bool moved = c.next ? p.doc.SearchNext() : p.doc.SearchBack();
    EXPECT_EQ(p.Index(), c.index);
    EXPECT_EQ(p.Number(), c.number);
    // The result is true exactly when the serial number changed, so a search that stays in place
    // returns false.
    EXPECT_EQ(moved, c.number != c.fromNumber);
    // In every case stitchCursor equals the new session number.
    EXPECT_EQ(p.doc.Data().cells.stitchCursor, c.number);
  }
}

TEST(SerialEdits, Table) {
  enum class Op { Change, Insert, Delete, Null };
  struct Row {
    const char* name;
    const char* list;
    std::vector<int> needles;
    std::size_t cursor;
    std::int32_t number;
    Op op;
    StitchRecord value;
    bool jump;
    const char* expectedList;
    std::size_t expectedCursor;
    std::int32_t expectedNumber;
    std::vector<int> expectedNeedles;
  };
  // Every colour change made or inserted here carries colour 0, written C0 in the expected lists.
  const StitchRecord C0 = StitchRecord::ColourChange(0);
  // A new colour change adds a block with needle 0 and shifts later entries up: a C0 at index 2
  // turns {3,5,7} into {3,0,5,7}. A colour change made into a stitch or deleted drops its entry
  // ({3,7}), except that deleting the last one leaves the table as it was. A jump's code and its
  // move are edited as one. Inserts go before the cursor record, and before the jump's code when
  // the cursor is on its move.
  const Row rows[] = {
      {"a stitch made a colour change: colour 0, needles shift", ThreeBlocks, {3, 5, 7}, 2, 3, Op::Change, C0, false,
       "C1 (1,0) C0 (3,0) C2 (4,0) C3 (5,0) E", 2, 3, {3, 0, 5, 7, 0}},
      {"a changed colour change keeps its colour", ThreeBlocks, {3, 5, 7}, 4, 5, Op::Change, C0, false, ThreeBlocks,
       4, 5, {3, 5, 7, 0}},
      {"a colour change made a stitch", ThreeBlocks, {3, 5, 7}, 4, 5, Op::Change, StitchRecord::Move(4, 4), false,
       "C1 (1,0) (2,0) (3,0) (4,4) (4,0) C3 (5,0) E", 4, 5, {3, 7, 0, 0}},
      {"delete a jump from its code", WithJump, {3}, 2, 3, Op::Delete, {}, false, "C1 (1,0) (2,0) E", 2, 3, {3, 0}},
      {"delete a jump from its move", WithJump, {3}, 3, 3, Op::Delete, {}, false, "C1 (1,0) (2,0) E", 2, 3, {3, 0}},
      {"delete the last colour change leaves the table", ThreeBlocks, {3, 5, 7}, 6, 7, Op::Delete, {}, false,
       "C1 (1,0) (2,0) (3,0) C2 (4,0) (5,0) E", 6, 7, {3, 5, 7, 0}},
      {"delete a middle colour change", ThreeBlocks, {3, 5, 7}, 4, 5, Op::Delete, {}, false,
       "C1 (1,0) (2,0) (3,0) (4,0) C3 (5,0) E", 4, 5, {3, 7, 0, 0}},
      {"delete the last record", "C1 (1,0) E", {3}, 2, 3, Op::Delete, {}, false, "C1 (1,0)", 1, 2, {3, 0}},
      {"delete the last record after a jump rests on its move", "C1 J (4,4) (1,1)", {3}, 3, 3, Op::Delete, {}, false,
       "C1 J (4,4)", 2, 2, {3, 0}},
      {"a jump's move kept a jump", WithJump, {3}, 3, 3, Op::Change, StitchRecord::Move(6, 6), true,
       "C1 (1,0) J (6,6) (2,0) E", 2, 3, {3, 0}},
      {"a jump's move made a stitch loses its code", WithJump, {3}, 3, 3, Op::Change, StitchRecord::Move(6, 6), false,
       "C1 (1,0) (6,6) (2,0) E", 2, 3, {3, 0}},
      {"a stitch made a jump", WithJump, {3}, 4, 4, Op::Change, StitchRecord::Move(7, 7), true,
       "C1 (1,0) J (5,5) J (7,7) E", 4, 4, {3, 0}},
      {"insert at a jump's move goes before its code", WithJump, {3}, 3, 3, Op::Insert, StitchRecord::Move(7, 7),
       false, "C1 (1,0) (7,7) J (5,5) (2,0) E", 2, 3, {3, 0}},
      {"insert a jump", WithJump, {3}, 4, 4, Op::Insert, StitchRecord::Move(7, 7), true,
       "C1 (1,0) J (5,5) J (7,7) (2,0) E", 4, 4, {3, 0}},
      {"insert a colour change", ThreeBlocks, {3, 5, 7}, 5, 6, Op::Insert, C0, false,
       "C1 (1,0) (2,0) (3,0) C2 C0 (4,0) C3 (5,0) E", 5, 6, {3, 5, 0, 7, 0}},
      {"null stitch at a jump's move", WithJump, {3}, 3, 3, Op::Null, {}, false, "C1 (1,0) (0,0) J (5,5) (2,0) E", 2,
       3, {3, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Pattern p(row.list, row.needles);
    p.At(row.cursor, row.number);
    EditResult result;
    switch (row.op) {
      case Op::Change: result = p.doc.Change(row.value, row.jump); break;
      case Op::Insert: result = p.doc.Insert(row.value, row.jump); break;
      case Op::Delete: result = p.doc.Delete(); break;
      case Op::Null: result = p.doc.InsertNull(); break;
    }
    // Every row must succeed; refusals are tested separately below.
    ASSERT_TRUE(result.Done());
    EXPECT_EQ(p.List(), row.expectedList);
    EXPECT_EQ(p.Index(), row.expectedCursor);
    EXPECT_EQ(p.Number(), row.expectedNumber);
    // Comparing as many entries as the row lists also checks that the entry after the last block
    // reads 0.
    EXPECT_EQ(p.Needles(static_cast<int>(row.expectedNeedles.size())), row.expectedNeedles);
    // Every edit that succeeds sets the edited flag.
    EXPECT_TRUE(p.doc.Data().cells.edited);
  }
}

TEST(SerialEdits, WhatTheEditorIsOffered) {
  Pattern p(WithJump);
  struct Case {
    std::size_t index;
    StitchRecord change;
    bool jump;
  };
  const Case cases[] = {
      {1, StitchRecord::Move(1, 0), false},
      {2, StitchRecord::Move(5, 5), true},  // a jump's code: its move, as a jump
      {3, StitchRecord::Move(5, 5), true},  // a jump's move: preselected as a jump, not a stitch
      {5, StitchRecord::End(), false},
  };
  for (const Case& c : cases) {
    // The number is 2 in every case; only the index picks the record that is offered.
    p.At(c.index, 2);
    const auto change = p.doc.ChangeTarget();
    // At index 2 and index 3, the jump's code and its move both offer the move (5,5) marked as a
    // jump. At index 5 the end record is offered as End().
    ASSERT_TRUE(change) << c.index;
    EXPECT_EQ(change->record, c.change) << c.index;
    EXPECT_EQ(change->jump, c.jump) << c.index;
    // Insert offers a copy of the same record.
    const auto offer = p.doc.InsertOffer();
    ASSERT_TRUE(offer) << c.index;
    EXPECT_EQ(offer->record, c.change) << c.index;
    EXPECT_EQ(offer->jump, c.jump) << c.index;
  }
}

// A cursor just reset rests on the leading colour change (number 1) until shown; an edit then
// takes the record after it (number 2), never the leading colour change itself.
TEST(SerialEdits, AResetCursorNeverEditsTheLeadingColourChange) {
  enum class Op { Target, Offer, Change, Insert, Delete, Null };
  const struct {
    Op op;
    const char* expectedList;
  } cases[] = {
      {Op::Target, ThreeBlocks},
      {Op::Offer, ThreeBlocks},
      {Op::Change, "C1 (9,9) (2,0) (3,0) C2 (4,0) C3 (5,0) E"},
      {Op::Insert, "C1 (9,9) (1,0) (2,0) (3,0) C2 (4,0) C3 (5,0) E"},
      {Op::Delete, "C1 (2,0) (3,0) C2 (4,0) C3 (5,0) E"},
      {Op::Null, "C1 (0,0) (1,0) (2,0) (3,0) C2 (4,0) C3 (5,0) E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expectedList);
    // Opening leaves the cursor at index 0 with number 1, as the two asserts below check.
    Pattern p(ThreeBlocks, {3, 5, 7});
    ASSERT_EQ(p.Index(), 0u);
    ASSERT_EQ(p.Number(), 1);
    // Each operation first moves the cursor to index 1, number 2, and acts on the (1,0) stitch
    // there. Delete removes that stitch, while Insert and InsertNull put the new record in front
    // of it.
    switch (c.op) {
      case Op::Target: EXPECT_EQ(p.doc.ChangeTarget()->record, StitchRecord::Move(1, 0)); break;
      case Op::Offer: EXPECT_EQ(p.doc.InsertOffer()->record, StitchRecord::Move(1, 0)); break;
      case Op::Change: EXPECT_TRUE(p.doc.Change(StitchRecord::Move(9, 9), false)); break;
      case Op::Insert: EXPECT_TRUE(p.doc.Insert(StitchRecord::Move(9, 9), false)); break;
      case Op::Delete: EXPECT_TRUE(p.doc.Delete()); break;
      case Op::Null: EXPECT_TRUE(p.doc.InsertNull()); break;
    }
    EXPECT_EQ(p.List(), c.expectedList);
    EXPECT_EQ(p.Index(), 1u);
    EXPECT_EQ(p.Number(), 2);
    EXPECT_EQ(p.doc.Data().cells.stitchCursor, 2);
    // None of these edits touches a colour change, so the entries stay 3, 5, 7 and the next one
    // reads 0.
    EXPECT_EQ(p.Needles(4), (std::vector<int>{3, 5, 7, 0}));
  }
}

TEST(SerialEdits, MoreThan250BlocksRefuseAddingOrRemovingAColourChange) {
  // 251 blocks of "C1 (1,0)" followed by "(2,0) E" make 504 records with 251 colour changes, one
  // more than the 250 entries.
  Pattern p(manyBlocks(251, "(2,0) E"));
  SidecarHeader& header = p.doc.Data().header;
  for (int k = 1; k <= 250; ++k) header.SetEntry(k, {static_cast<std::uint8_t>(k % 15 + 1), 0});
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) header.MutableData()[at] = 0xA5;
  const SidecarHeader before = header;
  const std::string listBefore = p.List();
  const std::size_t stitch = p.doc.Data().stitches.Count() - 2;  // the (2,0)
  // With no jumps, the number is the index plus one: index 502 has number 503.
  p.At(stitch, 503);
  // Turning a stitch into a colour change, or inserting one, would add a block, and both are
  // refused with NeedleTableFull.
  EXPECT_EQ(p.doc.Change(StitchRecord::ColourChange(0), false).refusal, EditRefusal::NeedleTableFull);
  EXPECT_EQ(p.doc.Insert(StitchRecord::ColourChange(0), false).refusal, EditRefusal::NeedleTableFull);
  p.At(2, 3);  // colour change 2
  // Deleting this colour change, or turning it into a stitch, would remove a block and is refused
  // the same way.
  EXPECT_EQ(p.doc.Delete().refusal, EditRefusal::NeedleTableFull);
  EXPECT_EQ(p.doc.Change(StitchRecord::Move(1, 1), false).refusal, EditRefusal::NeedleTableFull);
  // A refused edit leaves the header bytes, the list and the edited flag as they were.
  EXPECT_EQ(header, before);
  EXPECT_EQ(p.List(), listBefore);
  EXPECT_FALSE(p.doc.Data().cells.edited);
  // Edits that leave the colour changes alone still work.
  p.At(stitch, 503);
  // These edits keep the count at 251 colour changes, so they go through, and the header still
  // matches its copy.
  EXPECT_TRUE(p.doc.Change(StitchRecord::Move(3, 3), false));
  EXPECT_TRUE(p.doc.InsertNull());
  EXPECT_TRUE(p.doc.Insert(StitchRecord::Move(1, 1), true));
  EXPECT_EQ(header, before);
}

TEST(SerialEdits, BareListsAndReadOnlyPatternsAreNotEdited) {
  // An empty list and a lone leading colour change have no record to edit and give NoRecord; a
  // read-only pattern with records gives NotAllowed.
  const struct {
    const char* records;
    bool readOnly;
    EditRefusal refusal;
  } cases[] = {
      {"", false, EditRefusal::NoRecord},
      {"C1", false, EditRefusal::NoRecord},
      {"C1 (1,0) E", true, EditRefusal::NotAllowed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    Pattern p(c.records, {}, c.readOnly);
    const std::string before = p.List();
    EXPECT_FALSE(p.doc.CanEdit());
    EXPECT_EQ(p.doc.Change(StitchRecord::Move(1, 1), false).refusal, c.refusal);
    EXPECT_EQ(p.doc.Insert(StitchRecord::Move(1, 1), false).refusal, c.refusal);
    EXPECT_EQ(p.doc.Delete().refusal, c.refusal);
    EXPECT_EQ(p.doc.InsertNull().refusal, c.refusal);
    // Every refused edit leaves the list and the edited flag unchanged.
    EXPECT_EQ(p.List(), before);
    EXPECT_FALSE(p.doc.Data().cells.edited);
    // Stepping and showing never fail.
    p.doc.Data().cells.searchMethod = SearchMethod::Step1000;
    p.doc.SearchNext();
    p.doc.SearchBack();
    p.doc.CurrentStitch({});
  }
}

TEST(SerialEdits, UndoAndRevertBringBackListAndNeedleTable) {
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "revert");
    Pattern p("C1 (1,0) (2,0) C2 (3,0) C3 E", {3, 5});
    // Display settings are changed as well, to check that undo and revert reset them along with
    // the list.
    p.doc.Data().cells.scalePercentX = 80;
    p.doc.Data().cells.adjust = 4;
    p.doc.Data().cells.settingsChanged = true;
    p.At(2, 3);
    // Turning the (2,0) stitch at index 2 into a colour change adds a block, so entry 2 becomes 0
    // and the 5 moves to entry 3.
    ASSERT_TRUE(p.doc.Change(StitchRecord::ColourChange(0), false));
    ASSERT_EQ(p.Needles(3), (std::vector<int>{3, 0, 5}));
    // Both bring back the list and the needle entries from before the edit, and put the cursor at
    // index 0, number 1.
    ASSERT_TRUE(undo ? p.doc.Undo() : p.doc.Revert());
    EXPECT_EQ(p.List(), "C1 (1,0) (2,0) C2 (3,0) C3 E");
    EXPECT_EQ(p.Needles(3), (std::vector<int>{3, 5, 0}));
    // The trailing colour change counts one stitch after a revert, none after an undo.
    EXPECT_EQ(p.doc.Data().patternInfo.stitches, undo ? 4 : 5);
    EXPECT_FALSE(p.doc.Data().cells.edited);
    EXPECT_FALSE(p.doc.Data().cells.settingsChanged);
    // Scale returns to 100, adjust to 0, and settingsChanged is cleared.
    EXPECT_EQ(p.doc.Data().cells.scalePercentX, 100);
    EXPECT_EQ(p.doc.Data().cells.adjust, 0);
    EXPECT_EQ(p.Index(), 0u);
    EXPECT_EQ(p.Number(), 1);
  }
}
