#include <gtest/gtest.h>

#include "common/formats/StitchList.h"
#include "tests/common/formats/FormatsTestSupport.h"

TEST(StitchRecord, KindIsToldByTheFirstByte) {
  EXPECT_TRUE(StitchRecord::End().IsEnd());
  EXPECT_TRUE(StitchRecord::ColourChange(7).IsColourChange());
  EXPECT_TRUE(StitchRecord::JumpMarker().IsJumpMarker());
  for (int v : {-121, -1, 0, 1, 121}) {
    const StitchRecord move = StitchRecord::Move(v, -v);
    EXPECT_TRUE(move.IsMove());
    EXPECT_EQ(move.Dx(), v);
    EXPECT_EQ(move.Dy(), -v);
  }
  // Bytes 0x80..0x82 read as signed are -128..-126: never a move.
  EXPECT_FALSE((StitchRecord{0x80, 5}).IsMove());
  EXPECT_TRUE((StitchRecord{0x83, 0}).IsMove());
}

TEST(StitchList, CursorWalksAndStopsAtTheEnds) {
  StitchList list = listFrom("C1 (1,0) (2,0) E");
  ASSERT_EQ(list.Current(), &list[0]);
  EXPECT_EQ(recordText(*list.Next()), "(1,0)");
  EXPECT_EQ(recordText(*list.Next()), "(2,0)");
  EXPECT_EQ(recordText(*list.Next()), "E");
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(recordText(*list.Current()), "E");  // still on the last record
  EXPECT_EQ(recordText(*list.PeekPrevious()), "(2,0)");
  list.Rewind();
  EXPECT_EQ(list.Previous(), nullptr);
  EXPECT_EQ(recordText(*list.Current()), "C1");
  EXPECT_EQ(recordText(*list.PeekNext()), "(1,0)");
}

TEST(StitchList, InsertRemoveAndReplaceKeepTheCursorRules) {
  StitchList list = listFrom("C1 (1,0) (2,0)");
  list.Next();  // on (1,0)
  list.InsertBeforeCurrent(StitchRecord::JumpMarker());
  EXPECT_EQ(listText(list), "C1 J (1,0) (2,0)");
  EXPECT_EQ(list.CursorIndex(), 1u);  // on the new record

  list.RemoveCurrent();  // the following record takes the cursor
  EXPECT_EQ(listText(list), "C1 (1,0) (2,0)");
  EXPECT_EQ(recordText(*list.Current()), "(1,0)");

  EXPECT_TRUE(list.ReplaceCurrent(StitchRecord::Move(5, -5)));
  EXPECT_EQ(listText(list), "C1 (5,-5) (2,0)");

  list.SetCursorIndex(2);
  list.RemoveCurrent();  // the last one: the cursor goes back
  EXPECT_EQ(recordText(*list.Current()), "(5,-5)");
  list.RemoveCurrent();
  list.RemoveCurrent();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_FALSE(list.ReplaceCurrent(StitchRecord::End()));
  list.RemoveCurrent();  // harmless without a cursor

  list.InsertBeforeCurrent(StitchRecord::End());  // an empty list takes it at the front
  EXPECT_EQ(listText(list), "E");
}

TEST(StitchList, TwoBytesARecord) {
  StitchList list;
  list.Reserve(1000);
  for (int i = 0; i < 1000; ++i) list.Append(StitchRecord::Move(1, 1));
  EXPECT_EQ(list.CapacityBytes(), 2000u);
}

TEST(StitchList, CopiesMovesBulkAppendsAndTruncates) {
  StitchList list = listFrom("C1 (1,0) (2,0)");
  list.SetCursorIndex(1);
  StitchList copy = list;  // records and cursor
  EXPECT_TRUE(copy == list);
  EXPECT_EQ(copy.CursorIndex(), 1u);
  copy.Append(StitchRecord::End());
  EXPECT_EQ(listText(list), "C1 (1,0) (2,0)") << "a copy has records of its own";

  StitchList moved = std::move(copy);
  EXPECT_EQ(listText(moved), "C1 (1,0) (2,0) E");
  EXPECT_TRUE(copy.IsEmpty());  // a moved-from list is empty
  copy = moved;
  EXPECT_TRUE(copy == moved);
  EXPECT_FALSE(copy == list);

  // Records written into the room ahead count once committed; the cursor goes to the last.
  list.Reserve(list.Count() + 2);
  ASSERT_GE(list.Spare(), 2u);
  StitchRecord* out = list.AppendPosition();
  *out++ = StitchRecord::JumpMarker();
  *out++ = StitchRecord::Move(-3, 4);
  list.CommitAppend(out);
  EXPECT_EQ(listText(list), "C1 (1,0) (2,0) J (-3,4)");
  EXPECT_EQ(list.CursorIndex(), 4u);
  list.CommitAppend(list.AppendPosition());  // nothing written: nothing changes
  EXPECT_EQ(list.CursorIndex(), 4u);

  list.Truncate(2);
  EXPECT_EQ(listText(list), "C1 (1,0)");
  EXPECT_EQ(list.CursorIndex(), 1u);  // the cursor stays on a record
  list.Truncate(5);                   // longer than the list: nothing
  EXPECT_EQ(list.Count(), 2u);
  list.Truncate(0);
  EXPECT_EQ(list.Current(), nullptr);
}
