/*
 * Checks encodeTape against fixed hex strings for the Zorvo, Brd and Zsk dialects, then reads the
 * bytes back with decodeTape to check round trips. The encode helper turns record text from
 * listFrom into bytes and then into spaced hex with hexText. The decode helper reads with a fresh
 * colour rule for each call, so colours come back as a running count from C1, not as the written
 * numbers. The tests cover the opening colour change, empty lists, lists of odd shape, long moves
 * that must be split, every move from -121 to 121, and random lists.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/formats/BlockColourRule.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/TapeDecoder.h"
#include "common/formats/TapeEncoder.h"
#include "tests/common/formats/FormatsTestSupport.h"

namespace {

// The result is hex text so that a failing comparison prints the whole byte string.
std::string encode(const std::string& records, TapeDialect form) {
  return hexText(encodeTape(listFrom(records), form));
}

// The NeedleColours and the empty BlockColourRule are built fresh on each call, so no state
// carries over from one decode to the next.
StitchList decode(ByteView bytes, TapeDialect form) {
  std::uint32_t needleZero = 1;
  NeedleColours needles;
  BlockColourRule colours({}, needles, needleZero);
  StitchList list;
  // The reader uses the same dialect the encoder wrote, so dialect detection plays no part in
  // these round trips.
  decodeTape(bytes, TapeReadPolicy::Tap(form), colours, list);
  return list;
}

// Auto is left out of the loops; the first test checks that it writes exactly what Zorvo writes.
constexpr TapeDialect AllForms[] = {TapeDialect::Zorvo, TapeDialect::Brd, TapeDialect::Zsk};

}  // namespace

TEST(TapeEncoder, WrittenExampleInEachForm) {
  const std::string example = "C5 J (30,-40) (12,0) C9 E";
  // Reading the Zorvo bytes against the record tests: C5 writes nothing, J and (30,-40) become one
  // jump record 50 55 83, C9 becomes 00 00 C3 and E becomes 00 00 F3. Brd and Zsk instead open
  // with the lead that an empty list also gets.
  EXPECT_EQ(encode(example, TapeDialect::Zorvo), "50 55 83 04 01 03 00 00 C3 00 00 F3");
  EXPECT_EQ(encode(example, TapeDialect::Brd), "E1 00 00 C1 28 1E 80 00 0C E8 00 00 F8 00 00");
  EXPECT_EQ(encode(example, TapeDialect::Zsk), "00 00 00 00 81 28 1E A1 00 0C 80 00 00 82 00 00 90");
  EXPECT_EQ(encode(example, TapeDialect::Auto), encode(example, TapeDialect::Zorvo));

  // Read back: counter colours; Brd and Zsk put the end in place of the colour change before it.
  for (TapeDialect form : AllForms) {
    const Bytes bytes = encodeTape(listFrom(example), form);
    // The decoder numbers colours by counting, so C5 and C9 come back as C1 and C2.
    EXPECT_EQ(listText(decode(bytes, form)),
              form == TapeDialect::Zorvo ? "C1 J (30,-40) (12,0) C2 E" : "C1 J (30,-40) (12,0) E");
  }
}

TEST(TapeEncoder, OpeningRecordOnlyGivesJustTheLead) {
  // Zorvo writes no lead, so a lone opening colour change gives no bytes at all. Brd always writes
  // 3 lead bytes and Zsk 5.
  EXPECT_EQ(encodeTape(listFrom("C1"), TapeDialect::Zorvo).size(), 0u);
  EXPECT_EQ(encode("C1", TapeDialect::Brd), "E1 00 00");
  EXPECT_EQ(encode("C1", TapeDialect::Zsk), "00 00 00 00 81");
  EXPECT_EQ(encodeTape(StitchList(), TapeDialect::Brd).size(), 3u);  // even an empty list
}

TEST(TapeEncoder, FirstRecordIsLeftOutOnlyWhenItIsAColourChange) {
  // The editor may remove the opening colour change: the stitch that then leads the list is
  // still written (+1 in x is 01 00 03; the end 00 00 F3).
  EXPECT_EQ(encode("(1,0) (1,0) E", TapeDialect::Zorvo), "01 00 03 01 00 03 00 00 F3");
  // The number of an opening colour change is never written, so C7 gives the same bytes as a list
  // with no colour change.
  EXPECT_EQ(encode("C7 (1,0) (1,0) E", TapeDialect::Zorvo), "01 00 03 01 00 03 00 00 F3");
  // A jump marker is not a record of its own. It is merged into the move that follows it, which is
  // written with the jump control byte.
  EXPECT_EQ(encode("J (1,0) E", TapeDialect::Zorvo), "01 00 83 00 00 F3");
  // The decoder supplies C1 at the front even though no colour change was written.
  for (TapeDialect form : AllForms)
    EXPECT_EQ(listText(decode(encodeTape(listFrom("(1,0) (-1,0) E"), form), form)), "C1 (1,0) (-1,0) E");
}

TEST(TapeEncoder, ListsOfUnusualShape) {
  struct Case {
    const char* what;
    const char* records;
    const char* zorvo;
    const char* brd;
    const char* zsk;
  };
  // A trailing jump marker with no move still writes a zero jump. In Brd and Zsk that record has
  // the same bytes as the lead.
  const Case cases[] = {
      {"jump marker at the end", "C1 (1,0) J", "01 00 03 00 00 83", "E1 00 00 80 00 01 E1 00 00",
       "00 00 00 00 81 00 01 80 00 00 81"},
      {"jump marker before a colour change", "C1 J C2 (1,0)", "00 00 83 00 00 C3 01 00 03",
       "E1 00 00 E1 00 00 E8 00 00 80 00 01", "00 00 00 00 81 00 00 81 00 00 82 00 01 80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode(c.records, TapeDialect::Zorvo), c.zorvo) << c.what;
    EXPECT_EQ(encode(c.records, TapeDialect::Brd), c.brd) << c.what;
    EXPECT_EQ(encode(c.records, TapeDialect::Zsk), c.zsk) << c.what;
  }
  // A move beyond 121 is cut as the readers cut long records, in every form.
  for (TapeDialect form : AllForms) {
    // Trace: 125 splits into 62 and then 63 as a jump, and y 10 splits into 5 and 5. The first
    // half is rounded toward zero.
    EXPECT_EQ(listText(decode(encodeTape(listFrom("C1 (125,10)"), form), form)), "C1 (62,5) J (63,5)");
    // When the long move is itself a jump, both halves come back as jumps.
    EXPECT_EQ(listText(decode(encodeTape(listFrom("C1 J (-125,0)"), form), form)), "C1 J (-62,0) J (-63,0)");
    // Move bytes at the very edge of the record: -125 and -128.
    EXPECT_EQ(listText(decode(encodeTape(listFrom("C1 (-125,-128)"), form), form)), "C1 (-62,-64) J (-63,-64)");
  }
}

TEST(TapeEncoder, EveryMoveRoundTripsInEveryForm) {
  // Each list holds 243 × 243 = 59049 moves. In the jumps list every move has a jump marker in
  // front of it.
  StitchList stitches;
  StitchList jumps;
  stitches.Append(StitchRecord::ColourChange(1));
  jumps.Append(StitchRecord::ColourChange(1));
  for (int dx = -121; dx <= 121; ++dx)
    for (int dy = -121; dy <= 121; ++dy) {
      stitches.Append(StitchRecord::Move(dx, dy));
      jumps.Append(StitchRecord::JumpMarker());
      jumps.Append(StitchRecord::Move(dx, dy));
    }
  for (TapeDialect form : AllForms) {
    // operator== compares whole lists; int(form) names the dialect when a check fails.
    EXPECT_TRUE(decode(encodeTape(stitches, form), form) == stitches) << int(form);
    EXPECT_TRUE(decode(encodeTape(jumps, form), form) == jumps) << int(form);
  }
}

TEST(TapeEncoder, RandomListsRoundTrip) {
  // The seed is fixed, so a failing round repeats exactly.
  std::mt19937 random(20240601);
  for (int round = 0; round < 200; ++round) {
    StitchList list;
    list.Append(StitchRecord::ColourChange(1));
    int colour = 1;
    // A list gets 0 to 59 records after the opening C1.
    const int length = static_cast<int>(random() % 60);
    std::uniform_int_distribution<int> move(-121, 121);
    for (int i = 0; i < length; ++i) {
      // One case in six is a colour change and one is a jump, and the rest are stitches. Colours
      // count up by one, so the decoder's counted numbers match them.
      switch (random() % 6) {
        case 0:
          list.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(++colour)));
          break;
        case 1:
          list.Append(StitchRecord::JumpMarker());
          list.Append(StitchRecord::Move(move(random), move(random)));
          break;
        default:
          list.Append(StitchRecord::Move(move(random), move(random)));
      }
    }
    list.Append(StitchRecord::End());
    for (TapeDialect form : AllForms) {
      StitchList expected = list;
      // Brd and Zsk drop a colour change that stands right before the end.
      if (form != TapeDialect::Zorvo && expected.Count() > 2 && expected[expected.Count() - 2].IsColourChange()) {
        // Removal goes through the cursor, so the cursor is moved onto the record first.
        expected.SetCursorIndex(expected.Count() - 2);
        expected.RemoveCurrent();
      }
      const StitchList back = decode(encodeTape(list, form), form);
      // ASSERT stops the test at the first failing round instead of reporting every later round as
      // well.
      ASSERT_EQ(listText(back), listText(expected)) << "round " << round << " form " << int(form);
    }
  }
}
