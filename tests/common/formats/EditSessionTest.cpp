/*
 * Exercises the edit session that keeps a stitch list, its needle-table header, the pattern info
 * and the colour blocks in step. EditedDesign builds a list from record text, fills needle entries
 * from 1 upward, then calls Start, which keeps the copy Revert returns to. The tests drive
 * changes, inserts, deletes, null stitches and searches. After each one they compare list text,
 * cursor index, record number and needle entries. They also cover the 250-entry table limit,
 * refusals that leave everything untouched, block tracking, recount, revert, and that a design
 * missing its leading colour change still saves and reopens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/formats/DesignOpen.h"
#include "common/formats/EditSession.h"
#include "common/formats/TapeEncoder.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// A design in memory with an editor over it. Needle table entries are set from a list of
// needles (entry 1 first).
struct EditedDesign {
  StitchList list;
  SidecarHeader header;
  PatternInfo info;
  std::vector<ColorBlock> blocks;
  // Declared after list, header, info and blocks, so those are constructed before the session is
  // given them; moving this member up would hand it unconstructed objects.
  EditSession session{list, header, info, blocks};

  // needles[k] goes to entry k + 1 as its needle with a second byte of 0. Start runs only after
  // list and table are filled, so Revert returns to this state.
  EditedDesign(const std::string& records, const std::vector<int>& needles = {}) {
    list = listFrom(records);
    for (std::size_t k = 0; k < needles.size(); ++k)
      header.SetEntry(static_cast<int>(k + 1), {static_cast<std::uint8_t>(needles[k]), 0});
    session.Start();
  }
  // The cursor at a record, with its number as the searches would count it.
  void At(std::size_t index, std::int32_t number) {
    list.SetCursorIndex(index);
    // The number is set apart from the index and is not worked out from it. After a jump the two
    // differ: the jump's code and move share one number.
    session.SetNumber(number);
  }
  // Returns the needle byte of entries 1 to count. Asking past the filled entries checks that they
  // were cleared to 0.
  std::vector<int> Needles(int count) const {
    std::vector<int> out;
    for (int k = 1; k <= count; ++k) out.push_back(header.Entry(k).b0);
    return out;
  }
};

// Blocks 1..3 with needles 3, 5, 7:
//   0 C1, 1 (1,0), 2 (2,0), 3 (3,0), 4 C2, 5 (4,0), 6 C3, 7 (5,0), 8 E
const char* const ThreeBlocks = "C1 (1,0) (2,0) (3,0) C2 (4,0) C3 (5,0) E";

enum class Op { Change, Insert, Delete, Null };

// expectedNeedles also sets how many entries are compared, so trailing zeros check that shifted
// entries were cleared.
struct EditRow {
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

}  // namespace

TEST(EditSession, EditsKeepTheListCursorAndNeedleTableInStep) {
  const StitchRecord C0 = StitchRecord::ColourChange(0);
  // In each row the needle table shifts with the colour changes. A stitch turned into a change
  // opens entry 2 with needle 0 and pushes 5 and 7 to entries 3 and 4. Deleting C2 removes needle
  // 5 and pulls 7 to entry 2. A jump is a code record plus a move, so turning a stitch into a jump
  // adds a record, and deleting the code removes both. Deleting the final record moves the cursor
  // back; after a jump it lands on the code (index 1, number 1).
  const EditRow rows[] = {
      {"stitch made the 2nd colour change", ThreeBlocks, {3, 5, 7}, 2, 2, Op::Change, C0, false,
       "C1 (1,0) C0 (3,0) C2 (4,0) C3 (5,0) E", 2, 2, {3, 0, 5, 7, 0}},
      {"that colour change back into a stitch", "C1 (1,0) C0 (3,0) C2 (4,0) C3 (5,0) E", {3, 0, 5, 7}, 2, 2,
       Op::Change, StitchRecord::Move(2, 0), false, ThreeBlocks, 2, 2, {3, 5, 7, 0, 0}},
      {"delete the 2nd of three colour changes", ThreeBlocks, {3, 5, 7}, 4, 4, Op::Delete, {}, false,
       "C1 (1,0) (2,0) (3,0) (4,0) C3 (5,0) E", 4, 4, {3, 7, 0, 0}},
      {"delete the leading colour change", ThreeBlocks, {3, 5, 7}, 0, 0, Op::Delete, {}, false,
       "(1,0) (2,0) (3,0) C2 (4,0) C3 (5,0) E", 0, 0, {5, 7, 0, 0}},
      {"a colour change made a jump", ThreeBlocks, {3, 5, 7}, 4, 4, Op::Change, StitchRecord::Move(3, 3), true,
       "C1 (1,0) (2,0) (3,0) J (3,3) (4,0) C3 (5,0) E", 4, 4, {3, 7, 0, 0}},
      {"insert a colour change in block 2", ThreeBlocks, {3, 5, 7}, 5, 5, Op::Insert, C0, false,
       "C1 (1,0) (2,0) (3,0) C2 C0 (4,0) C3 (5,0) E", 5, 5, {3, 5, 0, 7, 0}},
      {"delete a jump removes code and move", "C1 (1,0) J (9,9) (2,0) E", {3}, 2, 2, Op::Delete, {}, false,
       "C1 (1,0) (2,0) E", 2, 2, {3, 0}},
      {"a stitch made a jump inserts the code", "C1 (1,0) (2,0) E", {3}, 1, 1, Op::Change, StitchRecord::Move(5, -5),
       true, "C1 J (5,-5) (2,0) E", 1, 1, {3, 0}},
      {"insert with Jump: code, new, old", "C1 (1,0) (2,0) E", {3}, 2, 2, Op::Insert, StitchRecord::Move(7, 7), true,
       "C1 (1,0) J (7,7) (2,0) E", 2, 2, {3, 0}},
      {"a jump keeps its code", "C1 J (5,5) (2,0) E", {3}, 1, 1, Op::Change, StitchRecord::Move(6, 6), true,
       "C1 J (6,6) (2,0) E", 1, 1, {3, 0}},
      {"a jump made a stitch loses its code", "C1 J (5,5) (2,0) E", {3}, 1, 1, Op::Change, StitchRecord::Move(6, 6),
       false, "C1 (6,6) (2,0) E", 1, 1, {3, 0}},
      {"a jump made a colour change", "C1 (1,0) J (5,5) C2 (2,0) E", {3, 5}, 2, 2, Op::Change, C0, false,
       "C1 (1,0) C0 C2 (2,0) E", 2, 2, {3, 0, 5, 0}},
      {"null stitch before the cursor", ThreeBlocks, {3, 5, 7}, 1, 1, Op::Null, {}, false,
       "C1 (0,0) (1,0) (2,0) (3,0) C2 (4,0) C3 (5,0) E", 1, 1, {3, 5, 7, 0}},
      {"delete the last record", "C1 (1,0) E", {3}, 2, 2, Op::Delete, {}, false, "C1 (1,0)", 1, 1, {3, 0}},
      {"delete a last record after a jump lands on its code", "C1 J (4,4) E", {3}, 3, 2, Op::Delete, {}, false,
       "C1 J (4,4)", 1, 1, {3, 0}},
      {"the leading colour change made a stitch", ThreeBlocks, {3, 5, 7}, 0, 0, Op::Change, StitchRecord::Move(9, 9),
       false, "(9,9) (1,0) (2,0) (3,0) C2 (4,0) C3 (5,0) E", 0, 0, {5, 7, 0, 0}},
  };
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh design, so rows do not depend on one another.
    EditedDesign d(row.list, row.needles);
    d.At(row.cursor, row.number);
    EditResult result;
    switch (row.op) {
      case Op::Change: result = d.session.Change(row.value, row.jump); break;
      case Op::Insert: result = d.session.Insert(row.value, row.jump); break;
      case Op::Delete: result = d.session.Delete(); break;
      case Op::Null: result = d.session.InsertNull(); break;
    }
    // An ASSERT failure here ends the whole test, not just this row; the later checks need the
    // edit to have happened.
    ASSERT_TRUE(result.Done());
    EXPECT_EQ(listText(d.list), row.expectedList);
    EXPECT_EQ(d.list.CursorIndex(), row.expectedCursor);
    EXPECT_EQ(d.session.Number(), row.expectedNumber);
    EXPECT_EQ(d.Needles(static_cast<int>(row.expectedNeedles.size())), row.expectedNeedles);
  }
}

TEST(EditSession, OnlyTheNeedleMovesTheMarksStay) {
  EditedDesign d(ThreeBlocks, {3, 5, 7});
  d.header.SetEntry(2, {5, 0x01});  // frame-out after block 2
  d.At(2, 2);
  // The new colour change at index 2 opens entry 2. Needle 5 moves on to entry 3, while the 0x01
  // mark stays with entry 2.
  ASSERT_TRUE(d.session.Change(StitchRecord::ColourChange(0), false));
  EXPECT_EQ(d.header.Entry(2), (ColorChangeEntry{0, 0x01}));
  EXPECT_EQ(d.header.Entry(3), (ColorChangeEntry{5, 0x00}));
}

// `changes` blocks of one stitch each, then `tail`.
std::string manyBlocks(int changes, const std::string& tail) {
  std::string records;
  for (int i = 0; i < changes; ++i) records += "C1 (1,0) ";
  return records + tail;
}

// Marks every byte after the needle table, and every entry with a needle of its own.
void markRecord(SidecarHeader& header) {
  // Needles k % 15 + 1 run from 1 to 15 and are never 0, so an entry cleared by an edit stands out
  // as 0.
  for (int k = 1; k <= 250; ++k) header.SetEntry(k, {static_cast<std::uint8_t>(k % 15 + 1), 0});
  // 0xA5 fills every byte from the table's end to the header's end, so any write past the table
  // shows in firstChangedAfterTable.
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) header.MutableData()[at] = 0xA5;
}

// Returns the first offset after the table that no longer holds 0xA5, or Size when every one still
// does.
std::size_t firstChangedAfterTable(const SidecarHeader& header) {
  for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at)
    if (header.Data()[at] != 0xA5) return at;
  return SidecarOffset::Size;
}

TEST(EditSession, TheTableOfTwoHundredFiftyEntriesIsNeverOverrun) {
  // 250 colour changes: a 251st would need entry 251, which lies past the table (and, after
  // further edits, past the record).
  EditedDesign d(manyBlocks(250, "(2,0) E"));
  markRecord(d.header);
  const SidecarHeader before = d.header;
  const std::string listBefore = listText(d.list);
  // Count() - 2 is the (2,0) record at index 500. Its number is also 500, since 250 blocks of two
  // records come before it and there are no jumps.
  d.At(d.list.Count() - 2, 500);
  EXPECT_EQ(d.session.Change(StitchRecord::ColourChange(0), false).refusal, EditRefusal::NeedleTableFull);
  EXPECT_EQ(d.session.Insert(StitchRecord::ColourChange(0), false).refusal, EditRefusal::NeedleTableFull);
  // Both refusals leave the header byte for byte and the list text unchanged.
  EXPECT_EQ(d.header, before);
  EXPECT_EQ(listText(d.list), listBefore);
  // A jump or a stitch still goes in.
  EXPECT_TRUE(d.session.Insert(StitchRecord::Move(1, 1), true));

  // With 249 the last entry is opened and the bytes after the table stay.
  EditedDesign r(manyBlocks(249, "(2,0) E"));
  markRecord(r.header);
  r.At(r.list.Count() - 2, 498);
  // Number 498 is 249 blocks of two records. The new change after block 249 opens entry 250 with
  // needle 0. The old entry 250 is dropped rather than moved to 251, and the bytes after the table
  // stay 0xA5.
  ASSERT_TRUE(r.session.Change(StitchRecord::ColourChange(0), false));
  EXPECT_EQ(r.header.Entry(249).b0, 249 % 15 + 1);
  EXPECT_EQ(r.header.Entry(250).b0, 0);
  EXPECT_EQ(firstChangedAfterTable(r.header), SidecarOffset::Size);

  // 251 colour changes (a tape that still opens): deleting one moves only what the table holds.
  EditedDesign o(manyBlocks(251, "E"));
  markRecord(o.header);
  // Deleting the second C1 pulls each later entry down one place: entry 2 gets 3 % 15 + 1 and
  // entry 249 gets 250 % 15 + 1. Entry 250 is cleared to 0, and no block past 250 is read into the
  // table.
  o.At(2, 2);  // colour change 2
  ASSERT_TRUE(o.session.Delete());
  EXPECT_EQ(o.header.Entry(2).b0, 3 % 15 + 1);
  EXPECT_EQ(o.header.Entry(249).b0, 250 % 15 + 1);
  EXPECT_EQ(o.header.Entry(250).b0, 0);
  EXPECT_EQ(firstChangedAfterTable(o.header), SidecarOffset::Size);
}

TEST(EditSession, RefusalsLeaveTheDesignAsItWas) {
  // An empty list: nothing to change or delete; an insertion makes the first record.
  EditedDesign empty("");
  // With no records there is nothing to delete, change or search, but InsertNull still adds a
  // (0,0) record as the first.
  EXPECT_EQ(empty.session.Delete().refusal, EditRefusal::NoRecord);
  EXPECT_EQ(empty.session.Change(StitchRecord::Move(1, 1), false).refusal, EditRefusal::NoRecord);
  EXPECT_FALSE(empty.session.ChangeTarget());
  EXPECT_EQ(empty.session.CurrentView().kind, CursorRecordKind::None);
  EXPECT_FALSE(empty.session.SearchNext(SearchMethod::Step1));
  EXPECT_FALSE(empty.session.SearchBack(SearchMethod::Jump));
  ASSERT_TRUE(empty.session.InsertNull());
  EXPECT_EQ(listText(empty.list), "(0,0)");

  // The only record deleted: an empty design, no blocks, Each draws everything.
  EditedDesign one("C1");
  // Deleting the only record resets the number to 0, empties the blocks and returns the info to
  // its default.
  ASSERT_TRUE(one.session.Delete());
  EXPECT_TRUE(one.list.IsEmpty());
  EXPECT_EQ(one.session.Number(), 0);
  EXPECT_TRUE(one.blocks.empty());
  EXPECT_EQ(one.info, PatternInfo{});
  EXPECT_FALSE(one.session.CurrentEachBlock());
  EXPECT_EQ(one.session.Delete().refusal, EditRefusal::NoRecord);

  // A design of the DST family: stepped through, never edited.
  EditedDesign dsb(ThreeBlocks, {3, 5, 7});
  EditPolicy readOnly;
  readOnly.editsAllowed = false;
  // With editsAllowed false, searches still move the cursor (here to C2 at index 4). Every kind of
  // edit is refused with NotAllowed, and list and header are left unchanged.
  dsb.session.SetPolicy(readOnly);
  const SidecarHeader header = dsb.header;
  EXPECT_TRUE(dsb.session.SearchNext(SearchMethod::ColourChange));
  EXPECT_EQ(dsb.list.CursorIndex(), 4u);
  EXPECT_EQ(dsb.session.Change(StitchRecord::Move(1, 1), false).refusal, EditRefusal::NotAllowed);
  EXPECT_EQ(dsb.session.Insert(StitchRecord::ColourChange(0), false).refusal, EditRefusal::NotAllowed);
  EXPECT_EQ(dsb.session.Delete().refusal, EditRefusal::NotAllowed);
  EXPECT_EQ(dsb.session.InsertNull().refusal, EditRefusal::NotAllowed);
  EXPECT_EQ(listText(dsb.list), ThreeBlocks);
  EXPECT_EQ(dsb.header, header);

  // What no record editor gives: a move past 12.1 mm, a lone jump code.
  EditedDesign d(ThreeBlocks);
  d.At(1, 1);
  EXPECT_EQ(d.session.Change(StitchRecord{0x83, 0}, false).refusal, EditRefusal::InvalidRecord);
  EXPECT_EQ(d.session.Change(StitchRecord::Move(0, 122), false).refusal, EditRefusal::InvalidRecord);
  EXPECT_EQ(d.session.Insert(StitchRecord::JumpMarker(), false).refusal, EditRefusal::InvalidRecord);
  // The refused records left the list exactly as it was built.
  EXPECT_EQ(listText(d.list), ThreeBlocks);
}

TEST(EditSession, SearchesStopWhereTheirMethodSays) {
  // 0 C1, 1 (1,0), 2 J, 3 (5,5), 4 (2,0), 5 C2, 6 (3,0), 7 E; numbers 0 1 2 2 3 4 5 6
  const char* list = "C1 (1,0) J (5,5) (2,0) C2 (3,0) E";
  struct Row {
    const char* name;
    std::size_t from;
    std::int32_t fromNumber;
    bool next;
    std::uint8_t method;
    std::size_t cursor;
    std::int32_t number;
  };
  const Row rows[] = {
      {"step 1", 0, 0, true, SearchMethod::Step1, 1, 1},
      {"step 1 onto a jump stops on its code", 1, 1, true, SearchMethod::Step1, 2, 2},
      {"step 1 from a jump code passes its move", 2, 2, true, SearchMethod::Step1, 4, 3},
      {"step 10 counts the jump once and stops at the end", 0, 0, true, SearchMethod::Step10, 7, 6},
      {"step 1000 at the end stops on the end record", 6, 5, true, SearchMethod::Step1000, 7, 6},
      {"next by jump stops on the code", 0, 0, true, SearchMethod::Jump, 2, 2},
      {"next by jump from the code finds no other and stops at the end", 2, 2, true, SearchMethod::Jump, 7, 6},
      {"next by colour change", 0, 0, true, SearchMethod::ColourChange, 5, 4},
      {"next by start/end", 0, 0, true, SearchMethod::StartEnd, 7, 6},
      {"back by jump stops on the code", 7, 6, false, SearchMethod::Jump, 2, 2},
      {"back by colour change", 7, 6, false, SearchMethod::ColourChange, 5, 4},
      {"back by start/end runs to the first record", 7, 6, false, SearchMethod::StartEnd, 0, 0},
      {"back step 1 from after a jump lands on its code", 4, 3, false, SearchMethod::Step1, 2, 2},
      {"back step 1000 stops at the first record", 7, 6, false, SearchMethod::Step1000, 0, 0},
      {"back by colour change from the jump reaches the first", 2, 2, false, SearchMethod::ColourChange, 0, 0},
  };
  // Each row starts from a fresh design with the cursor and number set by At.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EditedDesign d(list);
    d.At(row.from, row.fromNumber);
    if (row.next) d.session.SearchNext(row.method);
    else d.session.SearchBack(row.method);
    EXPECT_EQ(d.list.CursorIndex(), row.cursor);
    EXPECT_EQ(d.session.Number(), row.number);
  }
  // At the ends nothing moves.
  EditedDesign d(list);
  // At either end the search returns false and the cursor does not move.
  d.At(7, 6);
  EXPECT_FALSE(d.session.SearchNext(SearchMethod::Step1));
  EXPECT_EQ(d.list.CursorIndex(), 7u);
  d.At(0, 0);
  EXPECT_FALSE(d.session.SearchBack(SearchMethod::Step1));
}

TEST(EditSession, TheBlockFollowsTheSearch) {
  // Stitch counts: block 2 starts at 4, block 3 at 6.
  EditedDesign d(ThreeBlocks);
  // RecountPattern builds the blocks. Their firstStitch values are the numbers of C2 (4) and C3
  // (6).
  d.session.RecountPattern();
  ASSERT_EQ(d.blocks.size(), 3u);
  ASSERT_EQ(d.blocks[1].firstStitch, 4);
  ASSERT_EQ(d.blocks[2].firstStitch, 6);
  EXPECT_EQ(d.session.CurrentEachBlock()->colour, 1);
  d.session.SearchNext(SearchMethod::ColourChange);  // number 4
  EXPECT_EQ(d.session.BlockIndex(), 1u);
  EXPECT_EQ(d.session.CurrentEachBlock()->firstStitch, 4u);
  EXPECT_EQ(d.session.CurrentEachBlock()->colour, 2);
  d.session.SearchNext(SearchMethod::ColourChange);  // number 6
  EXPECT_EQ(d.session.BlockIndex(), 2u);
  // The step back lands on number 5. That is below block 3's first stitch of 6, so the block index
  // falls back to 1.
  d.session.SearchBack(SearchMethod::Step1);  // number 5: block 3 starts after 5 - 1
  EXPECT_EQ(d.session.BlockIndex(), 1u);
}

TEST(EditSession, RecountDiffersFromTheOpeningAnalysis) {
  // A colour change directly before the end counts a stitch; blocks carry no needle.
  EditedDesign d("C1 (1,0) C2 (2,0) C3 E", {3, 5, 7});
  // Blocks from a recount carry needle 0 even though the header holds 3, 5 and 7. Block 2 counts
  // three records: C2, (2,0) and C3.
  d.session.RecountPattern();
  EXPECT_EQ(d.info.stitches, 4);  // two moves, the change that opens block 2, the change before the end
  EXPECT_EQ(d.info.colorChanges, 2);
  ASSERT_EQ(d.blocks.size(), 2u);
  EXPECT_EQ(d.blocks[0].needle, 0);
  EXPECT_EQ(d.blocks[1].needle, 0);
  EXPECT_EQ(d.blocks[1].recordCount, 3);

  // No limit on the colour changes.
  EditedDesign m(manyBlocks(300, "E"));
  m.list.SetCursorIndex(7);
  m.session.RecountPattern();
  EXPECT_EQ(m.info.colorChanges, 300);
  EXPECT_EQ(m.blocks.size(), 300u);
  EXPECT_EQ(m.list.CursorIndex(), 7u);  // the cursor stays
}

TEST(EditSession, RevertBringsBackListAndNeedleTable) {
  EditedDesign d(ThreeBlocks, {3, 5, 7});
  d.At(4, 4);
  ASSERT_TRUE(d.session.Delete());
  d.At(1, 1);
  ASSERT_TRUE(d.session.Change(StitchRecord::ColourChange(0), false));
  ASSERT_NE(listText(d.list), ThreeBlocks);
  // Revert brings back the list and needles from Start and puts the cursor at index 0 with number
  // 1. It also recounts, so colorChanges is 3 again.
  ASSERT_TRUE(d.session.Revert());
  EXPECT_EQ(listText(d.list), ThreeBlocks);
  EXPECT_EQ(d.Needles(4), (std::vector<int>{3, 5, 7, 0}));
  EXPECT_EQ(d.list.CursorIndex(), 0u);
  EXPECT_EQ(d.session.Number(), 1);
  EXPECT_EQ(d.info.colorChanges, 3);

  StitchList list;
  SidecarHeader header;
  PatternInfo info;
  std::vector<ColorBlock> blocks;
  // Start is never called, so there is no copy and Revert returns false.
  EditSession fresh(list, header, info, blocks);
  EXPECT_FALSE(fresh.Revert());  // no copy before editing started
}

TEST(EditSession, TheLeadingColourChangeGoneTheDesignStillSavesWhole) {
  TempFolder dir;
  struct Row {
    const char* name;
    Op op;
    StitchRecord value;
    const char* reread;
  };
  // Each row removes or replaces the leading C1. The reopened list begins with C1 again, and the
  // other records come back in order.
  const Row rows[] = {
      {"deleted", Op::Delete, {}, "C1 (1,0) (2,0) C2 (3,0) E"},
      {"replaced by a stitch", Op::Change, StitchRecord::Move(9, -9), "C1 (9,-9) (1,0) (2,0) C2 (3,0) E"},
      {"replaced by a jump", Op::Change, StitchRecord::Move(4, 4), "C1 J (4,4) (1,0) (2,0) C2 (3,0) E"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EditedDesign d("C1 (1,0) (2,0) C2 (3,0) E");
    d.At(0, 0);
    ASSERT_TRUE(row.op == Op::Delete ? d.session.Delete()
                                     : d.session.Change(row.value, row.value == StitchRecord::Move(4, 4)));
    // Every row writes the same file name, so each row overwrites the last.
    const std::filesystem::path file = dir / "EDIT.tap";
    ASSERT_TRUE(writeTapeFile(d.list, TapeDialect::Zorvo, file));
    DesignViewData reopened;
    ASSERT_TRUE(OpenDesign(file, DesignReadContext{}, reopened));
    EXPECT_EQ(listText(reopened.stitches), row.reread);
  }
}
