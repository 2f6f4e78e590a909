/*
 * Tests for the remote protocol's frame builders and reply parsers, checked byte for byte against
 * hex text. Every sent frame begins with six zero bytes ahead of its 55 3C 55 header, so a frame
 * offset maps to a buffer index through sentIndex (offset plus six). Replies are built by
 * machineFrame around a block of values and handed to the parse functions as a pointer and a
 * length. The later tests cut replies short, or place the 0D 00 end mark inside the length, to
 * show that each parser reads only whole fields.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/protocol/Frames.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "tests/common/protocol/remote/FrameBytes.h"

using namespace remote;
using namespace framebytes;

// ---- frames the PC sends -----------------------------------------------------------------------

struct SentCase {
  // Printed with any failing expectation so the failing row can be found.
  const char* name;
  // Called once, inside the loop, so each builder call belongs to the row that names it.
  std::function<Bytes()> build;
  // Hex text read by hex(); the leading 00x6 writes the six zero bytes that open every sent frame,
  // as the RCR defaults row shows by writing them out one by one.
  const char* expected;
};

// Each frame is 55 3C 55, a type letter, a little-endian length, the command letters, the values
// and 0D 00. The length counts every byte after the length field, end mark included: for RIR the
// bytes 52 49 52 0D 00 are five, hence 05 00.
TEST(RemoteFrames, EverySentFrameIsByteExact) {
  // Two-letter commands fill their third letter with FF. In FC W, 0xFB is -5 as a signed byte,
  // which the row names -0.5. In FD stitch 12345, 0x3039 goes out as the four little-endian bytes
  // 39 30 00 00. In PPP rename, 0x123 goes out as 23 01 and the name AB is padded with spaces to
  // eight bytes.
  const std::vector<SentCase> cases{
      {"RIR", [] { return buildRequest(Request::MachineStatus); }, "00x6 55 3C 55 52 05 00 52 49 52 0D 00"},
      {"RCR", [] { return buildRequest(Request::CreateSettings); }, "00x6 55 3C 55 52 05 00 52 43 52 0D 00"},
      {"RND", [] { return buildRequest(Request::NeedleSettings); }, "00x6 55 3C 55 52 05 00 52 4E 44 0D 00"},
      {"RFO", [] { return buildRequest(Request::FrameOutSettings); }, "00x6 55 3C 55 52 05 00 52 46 4F 0D 00"},
      {"RW", [] { return buildRequest(Request::DirectPosition); }, "00x6 55 3C 55 52 05 00 52 57 FF 0D 00"},
      {"ROF", [] { return buildRequest(Request::OffsetSettings); }, "00x6 55 3C 55 52 05 00 52 4F 46 0D 00"},
      {"RAD", [] { return buildRequest(Request::AdjustSettings); }, "00x6 55 3C 55 52 05 00 52 41 44 0D 00"},
      {"ROG", [] { return buildRequest(Request::OriginSetting); }, "00x6 55 3C 55 52 05 00 52 4F 47 0D 00"},
      {"RRP", [] { return buildRequest(Request::RepeatSettings); }, "00x6 55 3C 55 52 05 00 52 52 50 0D 00"},
      {"RD", [] { return buildRequest(Request::PatternList); }, "00x6 55 3C 55 52 05 00 52 44 FF 0D 00"},
      {"RJ", [] { return buildRequest(Request::MachineState); }, "00x6 55 3C 55 52 05 00 52 4A FF 0D 00"},
      {"RI", [] { return buildRequest(Request::LetterClose); }, "00x6 55 3C 55 52 05 00 52 49 FF 0D 00"},
      {"DT Y", [] { return buildDesignTop(true); }, "00x6 55 3C 55 4F 05 00 44 54 59 0D 00"},
      {"DT N", [] { return buildDesignTop(false); }, "00x6 55 3C 55 4F 05 00 44 54 4E 0D 00"},
      {"FC W -0.5", [] { return buildCreateOption('W', 0xFB); }, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 57 FB 0D 00"},
      {"FC N on", [] { return buildCreateOption('N', 1); }, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 4E 01 0D 00"},
      {"FC Z remote mode", [] { return buildRemoteModeStart(); }, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 5A 00 0D 00"},
      {"FD stitch 12345", [] { return buildDirectMoveToStitch(12345); },
       "00x6 55 3C 55 4D 10 00 46 44 FF 2F 39 30 00 00 2F 01 00 2F 01 00 0D 00"},
      {"FD change 5", [] { return buildDirectMoveToChange(5); },
       "00x6 55 3C 55 4D 10 00 46 44 FF 2F 01 00 00 00 2F 05 00 2F 01 00 0D 00"},
      {"FFE", [] { return buildFramePosition(FramePosition::Entry); }, "00x6 55 3C 55 4D 06 00 46 46 45 2F 0D 00"},
      {"FFP", [] { return buildFramePosition(FramePosition::Return); }, "00x6 55 3C 55 4D 06 00 46 46 50 2F 0D 00"},
      {"FFR", [] { return buildFramePosition(FramePosition::Repair); }, "00x6 55 3C 55 4D 06 00 46 46 52 2F 0D 00"},
      {"PPP select", [] { return buildPatternOperation(PatternOperation::Select, 5, "DESIGN01"); },
       "00x6 55 3C 55 4D 11 00 50 50 50 01 05 00 44 45 53 49 47 4E 30 31 00 0D 00"},
      {"PPP rename", [] { return buildPatternOperation(PatternOperation::Rename, 0x123, "AB"); },
       "00x6 55 3C 55 4D 11 00 50 50 50 03 23 01 41 42 20 20 20 20 20 20 00 0D 00"},
      {"POF", [] { return buildOffsetSet(100, -5); }, "00x6 55 3C 55 4D 0B 00 50 4F 46 2F 64 00 2F FB FF 0D 00"},
      {"PAA", [] { return buildAdjustSet({100, 150, -359, -5, 5}); },
       "00x6 55 3C 55 4D 0D 00 50 41 41 64 00 96 00 99 FE FB 05 0D 00"},
      {"PO on", [] { return buildOriginSet(true); }, "00x6 55 3C 55 4D 07 00 50 4F FF 2F 73 0D 00"},
      {"PO off", [] { return buildOriginSet(false); }, "00x6 55 3C 55 4D 07 00 50 4F FF 2F 72 0D 00"},
      {"PKA", [] { return buildRepeatSet({2, 3, 100, -100, repeatPriorityLetter(1)}); },
       "00x6 55 3C 55 4D 0C 00 50 4B 41 02 03 64 00 9C FF 79 0D 00"},
      {"LS", [] { return buildLetters("ABC", 1, 2, 290); },
       "00x6 55 3C 55 4D 14 00 4C 53 FF 59 00 01 02 03 22 01 00 00 00 00 41 42 43 00 0D 00 "
       "00 00 00 00 00 00 00 00 00 00 00 00"},
      // The serial program's letter frame: as long as its letters.
      {"LS exact", [] { return buildLetters("ABC", 1, 3, 180, LetterFrameSize::Exact); },
       "00x6 55 3C 55 4D 14 00 4C 53 FF 59 00 01 03 03 B4 00 00 00 00 00 41 42 43 00 0D 00"},
      // Template 1 of the data-creation defaults, sent as it stands.
      {"RCR defaults",
       [] {
         // Twenty-five option bytes give the length 30 (0x1E): three letters, 25 values and the
         // two end bytes.
         return buildCreateDefaults({1, 0, 0, 1, 1, 3, 1, 0, 1, 0, 0, 0, 13, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 1, 0});
       },
       "00 00 00 00 00 00 55 3c 55 4d 1e 00 52 43 52 01 00 00 01 01 03 01 00 01 00 00 00 0d 00 00 00 00 04 00 00 "
       "00 01 00 01 00 0d 00"},
  };
  // Comparing dumps rather than byte vectors makes a failure print both frames as readable hex.
  for (const SentCase& c : cases) EXPECT_EQ(dump(c.build()), dump(hex(c.expected))) << c.name;
}

// Every size includes the six leading zero bytes.
TEST(RemoteFrames, SizesOfTheFixedFrames) {
  // The six zeros, 55 3C 55 4F, two length bytes, D T and the Y or N byte, then 0D 00: 17 bytes.
  EXPECT_EQ(buildDesignTop(true).size(), 17u);
  EXPECT_EQ(buildCreateOption('A', 1).size(), 20u);
  EXPECT_EQ(buildCreateDefaults({}).size(), 42u);
  // Six zeros, nine header bytes up to the count at offset 9, 250 two-byte entries and 0D 00 make
  // 518 bytes, whatever entries are given.
  EXPECT_EQ(buildNeedleSet(0, {}).size(), 518u);
  // The x, y and count fields, each behind a '/', take offsets 9 to 16, so the 500 entry bytes sit
  // at 17 to 516 and the frame is 525 bytes.
  EXPECT_EQ(buildFrameOutSet(0, 0, {}).size(), 525u);
  // Fifteen letters fill the padded letter frame exactly; a shorter name is zero-filled to the
  // same 44 bytes, as the LS row shows.
  EXPECT_EQ(buildLetters("ABCDEFGHIJKLMNO", 0, 0, 0).size(), 44u);
  EXPECT_EQ(buildDirectMoveToStitch(0).size(), 28u);
  EXPECT_EQ(buildFramePosition(FramePosition::Entry).size(), 18u);
  EXPECT_EQ(buildPatternOperation(PatternOperation::Delete, 1, "A").size(), 29u);
  EXPECT_EQ(buildOffsetSet(0, 0).size(), 23u);
  EXPECT_EQ(buildAdjustSet({}).size(), 25u);
  EXPECT_EQ(buildOriginSet(true).size(), 19u);
  EXPECT_EQ(buildRepeatSet({}).size(), 24u);
}

TEST(RemoteFrames, SentIndexIsFrameOffsetPlusSix) {
  // The length 506 is the 512-byte frame less its first six bytes (55 3C 55, the type and the
  // length field itself).
  const Bytes frame = buildNeedleSet(12, {});
  // The payload length (frame offset 4) stands at index 10 of the sent buffer.
  EXPECT_EQ(le::u16(frame, sentIndex(4)), 506);
  // The count argument 12 lands at frame offset 9, just after the three letters.
  EXPECT_EQ(frame[sentIndex(9)], 12);
}

TEST(RemoteFrames, LettersOutsideOneToFifteenBuildNothing) {
  // Both an empty name and a sixteen-letter name give an empty buffer, never a shortened frame.
  EXPECT_TRUE(buildLetters("", 0, 0, 0).empty());
  EXPECT_TRUE(buildLetters("ABCDEFGHIJKLMNOP", 0, 0, 0).empty());
  const Bytes fifteen = buildLetters("ABCDEFGHIJKLMNO", 2, 3, 0);
  // 15 + 17 = 32, the bytes from frame offset 6 through the end mark at 36 and 37.
  EXPECT_EQ(le::u16(fifteen, sentIndex(4)), 32);  // n + 17
  // With fifteen letters, the NUL after the name is followed at once by the end mark, with no zero
  // fill after it.
  EXPECT_EQ(dump(Bytes(fifteen.end() - 3, fifteen.end())), "00 0d 00 ");
}

TEST(RemoteFrames, NeedleSetSendsTheEntriesThenZeroPairs) {
  // Twelve identical entries, so every one of the first twelve positions can be checked against
  // the same two bytes.
  std::vector<ColorChangeEntry> entries(12, ColorChangeEntry{0xC3, 0x09});
  const Bytes frame = buildNeedleSet(12, entries);
  // The header, then the count 0x0C and the first two entries.
  EXPECT_EQ(dump(Bytes(frame.begin(), frame.begin() + 20)), dump(hex("00x6 55 3C 55 4D FA 01 50 4E FF 0C C3 09 C3 09")));
  // Entry i sits at frame offset 10 + 2i; the positions past the twelve given entries must stay
  // zero.
  for (std::size_t i = 0; i < 250; ++i) {
    const std::size_t at = sentIndex(10 + 2 * i);
    EXPECT_EQ(frame[at], i < 12 ? 0xC3 : 0x00) << i;
    EXPECT_EQ(frame[at + 1], i < 12 ? 0x09 : 0x00) << i;
  }
  // 10 + 2 × 250 = 510, where the end mark begins.
  EXPECT_EQ(frame[sentIndex(510)], 0x0D);
  // More than 250 entries: only 250 positions go out.
  EXPECT_EQ(buildNeedleSet(255, std::vector<ColorChangeEntry>(300, {1, 0})).size(), 518u);
}

TEST(RemoteFrames, FrameOutSetStopsAtTheFirstEntryWithoutNeedleByte) {
  // Entries 1 to 3 with needles, entry 4 frame out without needle: 3 sent, count 3.
  const std::vector<ColorChangeEntry> entries{{1, 0}, {2, 1}, {0x43, 0}, {0, 1}, {5, 0}};
  // x -1000 goes out as 18 FC and y 1000 as E8 03, each behind a '/'.
  const Bytes frame = buildFrameOutSet(-1000, 1000, entries);
  // The count 03 at offset 16 is followed by 01 00, 02 01 and 43 00, then zeros: the entry {0, 1}
  // and the {5, 0} after it are not sent.
  EXPECT_EQ(dump(Bytes(frame.begin(), frame.begin() + 31)),
            dump(hex("00x6 55 3C 55 4D 01 02 50 46 FF 2F 18 FC 2F E8 03 2F 03 01 00 02 01 43 00 00 00")));
  // Every position after the stopping entry is zero, so nothing from later entries gets into the
  // frame.
  for (std::size_t i = 3; i < 250; ++i) EXPECT_EQ(le::u16(frame, sentIndex(17 + 2 * i)), 0) << i;
  EXPECT_EQ(dump(Bytes(frame.end() - 2, frame.end())), "0d 00 ");
  // A needle byte with only the borer or stop bit is copied but not counted: needles 2, borer
  // alone, then none: two entries go, one counted (index 22 of the sent buffer).
  const Bytes borer = buildFrameOutSet(0, 0, {{2, 0}, {0x40, 0}, {0, 0}, {7, 0}});
  // Sent index 22 is frame offset 16, the count byte.
  EXPECT_EQ(borer[22], 1);
  // {2, 0} and {0x40, 0} are copied; {0, 0} stops the copy, so {7, 0} never appears.
  EXPECT_EQ(dump(Bytes(borer.begin() + 23, borer.begin() + 31)), "02 00 40 00 00 00 00 00 ");
}

// ---- replies ----------------------------------------------------------------------------------------

TEST(RemoteReplies, StatusAsThePanelReadsIt) {
  // The values cover frame offsets 9 to 34; 34 is the last byte the status parser reads, matching
  // its minimum of 35 in the truncation test.
  Bytes values(35 - 9, 0);
  // Lets the test write by frame offset instead of by index into values.
  auto at = [&values](std::size_t offset) -> std::uint8_t& { return values[offset - 9]; };
  at(9) = 1;
  at(10) = 0x2A;
  // 0x012A read little-endian.
  at(11) = 0x01;  // 298
  const char name[] = "ABCDEFGHIJ";
  // Nine letters and no NUL, so only the parser's eight-character limit ends the name.
  for (int i = 0; i < 9; ++i) at(12 + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(name[i]);
  at(22) = 0x39;
  at(23) = 0x30;  // 12345
  at(27) = 'Y';
  at(29) = 'Y';
  at(31) = 12;
  at(32) = 3;
  at(33) = 'Y';
  at(34) = 1;
  // The three letters take offsets 6 to 8, so values begins at offset 9.
  const Bytes frame = machineFrame('M', "PI\xFF", values);
  const auto status = parsePanelStatus(frame.data(), frame.size());
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->hasPattern);
  EXPECT_EQ(status->number, 298);
  EXPECT_EQ(status->name, "ABCDEFGH") << "a name without NUL ends after 8 characters";
  EXPECT_EQ(status->stitches, 12345u);
  EXPECT_TRUE(status->designTop);
  EXPECT_TRUE(status->capFrame);
  EXPECT_EQ(status->needle, 12);
  EXPECT_EQ(status->typeCode, 3);
  EXPECT_TRUE(status->convertCap);
  EXPECT_EQ(status->capMode, 1);
}

TEST(RemoteReplies, RepliesFromTheirExamples) {
  {
    // '/' x -1000 '/' y 1000 '/' count 3, followed by 250 entries whose needle bytes run from 1 to
    // 250.
    Bytes values{'/', 0x18, 0xFC, '/', 0xE8, 0x03, '/', 3};
    for (int i = 0; i < 250; ++i) values.insert(values.end(), {static_cast<std::uint8_t>(i + 1), 0});
    const Bytes frame = machineFrame('M', "PF\xFF", values);
    const auto reply = parseFrameOutReply(frame.data(), frame.size());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->x, -1000);
    EXPECT_EQ(reply->y, 1000);
    EXPECT_EQ(reply->changeCount, 3);
    EXPECT_EQ(reply->entries.size(), 3u) << "as many entries as the count names";
  }
  {
    // A count above 125 is read whole (the set frame carries 250 positions).
    Bytes values{'/', 0, 0, '/', 0, 0, '/', 200};
    for (int i = 0; i < 250; ++i) values.insert(values.end(), {1, 0});
    const Bytes frame = machineFrame('M', "PF\xFF", values);
    // 200 of the 250 entries are read.
    EXPECT_EQ(parseFrameOutReply(frame.data(), frame.size())->entries.size(), 200u);
  }
  {
    // The stitch 0x3039 = 12345 as four little-endian bytes, then the change 5 as two.
    const Bytes frame = machineFrame('M', "FD\xFF", hex("2F 39 30 00 00 2F 05 00 2F 01 00"));
    const auto reply = parseDirectReply(frame.data(), frame.size());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->stitch, 12345);
    EXPECT_EQ(reply->change, 5);
  }
  {
    // 18 FC is -1000 as a signed 16-bit value.
    const Bytes frame = machineFrame('M', "POF", hex("2F 64 00 2F 18 FC"));
    const auto reply = parseOffsetReply(frame.data(), frame.size());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->x, 100);
    EXPECT_EQ(reply->y, -1000);
  }
  {
    // The same eight bytes as the PAA frame's values: 99 FE is -359, and FB as a signed byte is
    // -5.
    const Bytes frame = machineFrame('M', "RAD", hex("64 00 96 00 99 FE FB 05"));
    EXPECT_EQ(parseAdjustReply(frame.data(), frame.size()), (AdjustData{100, 150, -359, -5, 5}));
  }
  {
    const Bytes on = machineFrame('M', "PO\xFF", hex("2F 73"));
    const Bytes upper = machineFrame('M', "PO\xFF", hex("2F 53"));
    EXPECT_EQ(parseOriginReply(on.data(), on.size()), true);
    EXPECT_EQ(parseOriginReply(upper.data(), upper.size()), false) << "only 's' is on";
  }
  {
    // The priority byte 1 comes back as 1; only repeatPriorityLetter turns it into a letter.
    const Bytes frame = machineFrame('M', "RRP", hex("02 03 64 00 9C FF 01"));
    const auto reply = parseRepeatReply(frame.data(), frame.size());
    EXPECT_EQ(reply, (RepeatData{2, 3, 100, -100, 1}));
    // Priority 1 maps to the 'y' the PKA frame sends and 0 to 'x'; any other value passes through
    // as itself.
    EXPECT_EQ(repeatPriorityLetter(reply->priority), 'y');
    EXPECT_EQ(repeatPriorityLetter(0), 'x');
    EXPECT_EQ(repeatPriorityLetter(7), 7);
  }
  {
    // Twenty-five option bytes, as in the RCR defaults frame.
    Bytes options(25, 0);
    options[10] = 1;
    options[23] = 2;
    options[24] = 0;
    const Bytes frame = machineFrame('M', "RCR", options);
    const auto record = parseCreateSettings(frame.data(), frame.size());
    ASSERT_TRUE(record);
    // Bytes 10 and 23 set and byte 24 clear give a cap frame and cap conversion, but no wide cap.
    const CapModes modes = capModesOf(*record);
    EXPECT_TRUE(modes.capFrame);
    EXPECT_FALSE(modes.wideCap);
    EXPECT_TRUE(modes.convertCap);
  }
  {
    // DT has only two letters, so the answer byte sits at offset 8.
    const Bytes yes = machineFrame('O', "DT", hex("59"));
    const Bytes other = machineFrame('O', "DT", hex("3F"));
    EXPECT_EQ(parseDesignTopReply(yes.data(), yes.size()), DesignTopState::On);
    // A byte other than Y, here '?', reads as Neither.
    EXPECT_EQ(parseDesignTopReply(other.data(), other.size()), DesignTopState::Neither);
  }
}

TEST(RemoteReplies, NeedleReplyCountAboveTheEntriesIsClamped) {
  // With only "PN" as letters, the 0xFF takes offset 8 and the count 255 offset 9, with entries
  // from 10.
  Bytes values{0xFF, 255};
  for (int i = 0; i < 250; ++i) values.insert(values.end(), {0xC3, 0x09});
  const Bytes frame = machineFrame('M', "PN", values);
  const auto reply = parseNeedleReply(frame.data(), frame.size());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->changeCount, 250) << "the count is cut to the entries held";
  EXPECT_EQ(reply->entries.size(), 250u);
  EXPECT_EQ(reply->rows(), 250u);
  EXPECT_EQ(reply->entries[0], (ColorChangeEntry{0xC3, 0x09}));
  // needle() of the needle byte 0xC3 gives 3.
  EXPECT_EQ(reply->entries[0].needle(), 3);
  // Cut after 12 entries: 12 held, 12 rows.
  const Bytes cut(frame.begin(), frame.begin() + 10 + 24);
  EXPECT_EQ(parseNeedleReply(cut.data(), cut.size())->rows(), 12u);
}

TEST(RemoteReplies, PatternNamesAndPages) {
  Bytes values{7};
  // Builds one 16-byte list entry: the number at byte 0, the name from byte 2, and the stitches as
  // a 24-bit little-endian value at bytes 12 to 14.
  auto entry = [](std::uint8_t number, std::string_view name, std::uint32_t stitches) {
    Bytes e(16, 0);
    e[0] = number;
    for (std::size_t i = 0; i < name.size(); ++i) e[2 + i] = static_cast<std::uint8_t>(name[i]);
    e[12] = stitches & 0xFF;
    e[13] = (stitches >> 8) & 0xFF;
    e[14] = (stitches >> 16) & 0xFF;
    return e;
  };
  // The third entry is numbered 0, so NINE after it is never read.
  for (const Bytes& e : {entry(3, "ONE", 100), entry(7, "SEVEN", 0x012345), entry(0, "", 0), entry(9, "NINE", 1)})
    values.insert(values.end(), e.begin(), e.end());
  const Bytes frame = machineFrame('M', "PPN", values);
  const auto names = parsePatternNamesReply(frame.data(), frame.size());
  ASSERT_TRUE(names);
  EXPECT_EQ(names->current, 7);
  ASSERT_EQ(names->entries.size(), 2u) << "the entry numbered 0 ends the list";
  // Names come back padded with spaces to eight characters.
  EXPECT_EQ(names->entries[1], (PatternListEntry{7, "SEVEN   ", 0x012345}));
  // A three-digit zero-padded number, two spaces, the eight-character name, two spaces, and
  // 0x012345 printed as 74565.
  EXPECT_EQ(currentPatternLine(names->current, names->entries), "007  SEVEN     74565\n");
  // A current number absent from the list, the number 0 and an empty list all give the same line
  // of zeros and question marks.
  EXPECT_EQ(currentPatternLine(8, names->entries), "000  ????????  0\n");
  EXPECT_EQ(currentPatternLine(0, names->entries), "000  ????????  0\n");
  EXPECT_EQ(currentPatternLine(7, {}), "000  ????????  0\n");

  Bytes page{0x02, 0x01, 1, 0};  // current 258, last page 1, this page 0
  // One 16-byte entry: the number 0x0102 in two bytes, the name from byte 2 and the stitches 5 at
  // byte 10.
  Bytes one(16, 0);
  one[0] = 0x02;
  one[1] = 0x01;
  one[2] = 'P';
  one[10] = 5;
  page.insert(page.end(), one.begin(), one.end());
  const Bytes pageFrame = machineFrame('M', "PPM", page);
  const auto parsed = parsePatternListPage(pageFrame.data(), pageFrame.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->current, 258);
  EXPECT_FALSE(parsed->bad);
  ASSERT_EQ(parsed->entries.size(), 1u);
  EXPECT_EQ(parsed->entries[0].number, 258);
  EXPECT_EQ(parsed->entries[0].stitches, 5u);
  Bytes badEntry = page;
  // The entry starts four bytes into page, so this sets the entry's byte 14; a nonzero value there
  // marks the page bad.
  badEntry[4 + 14] = 1;
  const Bytes badFrame = machineFrame('M', "PPM", badEntry);
  EXPECT_TRUE(parsePatternListPage(badFrame.data(), badFrame.size())->bad);
  Bytes pastLast = page;
  // This page, 2, lies beyond the last page, 1, which also marks the page bad.
  pastLast[3] = 2;
  const Bytes pastFrame = machineFrame('M', "PPM", pastLast);
  EXPECT_TRUE(parsePatternListPage(pastFrame.data(), pastFrame.size())->bad);
}

// Every parser refuses a frame too short for its fixed fields; each cut is its own heap block,
// so a read past it is caught by the address sanitizer.
TEST(RemoteReplies, TruncatedFramesAreRefused) {
  using Parser = std::function<bool(const std::uint8_t*, std::size_t)>;
  struct Case {
    const char* name;
    Bytes frame;
    // The shortest length the parser accepts; every shorter cut must fail and this one must
    // succeed. For example, PI reads through offset 34, so it needs 35.
    std::size_t minimum;
    Parser parse;
  };
  // 600 bytes leave every reply far longer than its minimum, so the uncut frame holds all its
  // fixed fields.
  const Bytes filler(600, 0x01);
  // machineFrame sizes each frame around the same filler; only the type and letters differ between
  // cases.
  auto with = [&filler](char type, std::string_view letters) { return machineFrame(type, letters, filler); };
  const std::vector<Case> cases{
      {"PI", with('M', "PI\xFF"), 35, [](auto d, auto n) { return parsePanelStatus(d, n).has_value(); }},
      {"RCR", with('M', "RCR"), 34, [](auto d, auto n) { return parseCreateSettings(d, n).has_value(); }},
      {"DT", with('O', "DT"), 9, [](auto d, auto n) { return parseDesignTopReply(d, n).has_value(); }},
      {"PN", with('M', "PN\xFF"), 10, [](auto d, auto n) { return parseNeedleReply(d, n).has_value(); }},
      {"PF", with('M', "PF\xFF"), 17, [](auto d, auto n) { return parseFrameOutReply(d, n).has_value(); }},
      {"FD", with('M', "FD\xFF"), 17, [](auto d, auto n) { return parseDirectReply(d, n).has_value(); }},
      {"POF", with('M', "POF"), 15, [](auto d, auto n) { return parseOffsetReply(d, n).has_value(); }},
      {"RAD", with('M', "RAD"), 17, [](auto d, auto n) { return parseAdjustReply(d, n).has_value(); }},
      {"PO", with('M', "PO\xFF"), 11, [](auto d, auto n) { return parseOriginReply(d, n).has_value(); }},
      {"RRP", with('M', "RRP"), 16, [](auto d, auto n) { return parseRepeatReply(d, n).has_value(); }},
      {"PPN", with('M', "PPN"), 10, [](auto d, auto n) { return parsePatternNamesReply(d, n).has_value(); }},
      {"PX", with('M', "PX\xFF"), 12, [](auto d, auto n) { return parseSpeedReply(d, n).has_value(); }},
      {"PH", with('M', "PH\xFF"), 14, [](auto d, auto n) { return parseStitchCountReply(d, n).has_value(); }},
      {"PXX", with('M', "PXX"), 18, [](auto d, auto n) { return parseSpeedAndStitchReply(d, n).has_value(); }},
      {"PL", with('M', "PL\xFF"), 11, [](auto d, auto n) { return parseNeedleNumberReply(d, n).has_value(); }},
      {"PPM", with('M', "PPM"), 13, [](auto d, auto n) { return parsePatternListPage(d, n).has_value(); }},
  };
  for (const Case& c : cases) {
    // Lengths above the minimum are not tried here; the last cut, at the minimum itself, is the
    // only one that must succeed.
    for (std::size_t length = 0; length <= c.minimum; ++length) {
      const std::vector<std::uint8_t> cut(c.frame.begin(), c.frame.begin() + static_cast<std::ptrdiff_t>(length));
      // Succeeding below the minimum would mean reading bytes the cut does not hold.
      EXPECT_EQ(c.parse(cut.data(), cut.size()), length == c.minimum) << c.name << " cut to " << length;
    }
    // The whole frame of another kind is not this reply.
    const Bytes other = machineFrame('M', "XYZ", filler);
    EXPECT_FALSE(c.parse(other.data(), other.size())) << c.name;
  }
}

// Replies as a machine sends them, with their end mark 0x0D 0x00 inside the length: fields and
// entries come only from the data before the mark. Each row: the reply, and what the parser
// gives, written from the replies' layouts ("refused" for nothing).
TEST(RemoteReplies, FieldsAndEntriesComeFromTheDataBeforeTheEndMark) {
  const Bytes End{0x0D, 0x00};
  // Puts the end mark inside the values, so that machineFrame's length covers it, as it does in a
  // machine's reply.
  const auto ended = [&End](Bytes values) {
    values.insert(values.end(), End.begin(), End.end());
    return values;
  };
  // Entry i has needle byte i % 15 + 1, so the 250th entry (i = 249) has needle 10 and the third
  // has needle 3.
  const auto entries = [](std::size_t count) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), {static_cast<std::uint8_t>(i % 15 + 1), 0x02});
    return out;
  };
  const auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Sums up a needle or frame-out reply as its count, the number of entries held and the last
  // needle, so that one string compares all three.
  const auto needles = [](const auto& reply) {
    std::string text = "count " + std::to_string(reply.changeCount) + " entries " + std::to_string(reply.entries.size());
    if (!reply.entries.empty()) text += " last needle " + std::to_string(reply.entries.back().needle());
    return text;
  };
  using Parse = std::function<std::string(const Bytes&)>;
  // Turns a parser's optional result into "refused" or into the row's description.
  const auto refusedOr = [](const auto& parsed, const auto& describe) -> std::string {
    return parsed ? describe(*parsed) : std::string("refused");
  };
  const Parse pn = [&](const Bytes& f) { return refusedOr(parseNeedleReply(f.data(), f.size()), needles); };
  const Parse pf = [&](const Bytes& f) {
    return refusedOr(parseFrameOutReply(f.data(), f.size()), [&](const FrameOutReply& r) {
      return "x " + std::to_string(r.x) + " y " + std::to_string(r.y) + " " + needles(r);
    });
  };
  const Parse rad = [&](const Bytes& f) {
    return refusedOr(parseAdjustReply(f.data(), f.size()), [](const AdjustData& a) {
      return std::to_string(a.xScale) + " " + std::to_string(a.yScale) + " " + std::to_string(a.angle) + " " +
             std::to_string(a.width) + " " + std::to_string(a.conversion);
    });
  };
  const Parse pof = [&](const Bytes& f) {
    return refusedOr(parseOffsetReply(f.data(), f.size()),
                     [](const OffsetData& o) { return std::to_string(o.x) + " " + std::to_string(o.y); });
  };
  const Parse rrp = [&](const Bytes& f) {
    return refusedOr(parseRepeatReply(f.data(), f.size()), [](const RepeatData& r) {
      return std::to_string(r.piecesX) + " " + std::to_string(r.piecesY) + " " + std::to_string(r.spaceX) + " " +
             std::to_string(r.spaceY) + " " + std::to_string(r.priority);
    });
  };
  const Parse fd = [&](const Bytes& f) {
    return refusedOr(parseDirectReply(f.data(), f.size()),
                     [](const DirectPosition& d) { return std::to_string(d.stitch) + " " + std::to_string(d.change); });
  };
  const Parse rcr = [&](const Bytes& f) {
    return refusedOr(parseCreateSettings(f.data(), f.size()),
                     [](const CreateOptionBytes& o) { return "option 24 = " + std::to_string(o[24]); });
  };
  const Parse pi = [&](const Bytes& f) {
    return refusedOr(parsePanelStatus(f.data(), f.size()),
                     [](const PanelStatus& s) { return "cap mode " + std::to_string(s.capMode); });
  };
  const Bytes xy{'/', 0x18, 0xFC, '/', 0xE8, 0x03, '/'};  // X -100.0, Y 100.0, then the count
  // The last option is set to 1 so the row shows it was read from the data; in the one-short case
  // that position would hold the end mark's 0x0D.
  Bytes options(25, 0);
  options[24] = 1;
  // Index 25 here is frame offset 34, the cap mode byte.
  Bytes panel(26, 0);  // bytes 9 to 34
  panel[25] = 1;
  struct Case {
    const char* name;
    Parse parse;
    Bytes frame;
    std::string expected;
  };
  // PN keeps every entry present, up to 250, whatever its count; PF keeps only as many entries as
  // its count. Both cut a count above the entries held. A reply with only the end mark where the
  // count belongs is refused, since 0x0D would otherwise be read as the count.
  const std::vector<Case> cases{
      {"PN exact", pn, machineFrame('M', "PN\xFF", ended(join({12}, entries(250)))), "count 12 entries 250 last needle 10"},
      {"PN count 255, 3 entries, end mark", pn, machineFrame('M', "PN\xFF", ended(join({255}, entries(3)))),
       "count 3 entries 3 last needle 3"},
      {"PN count 255, 3 entries, no end mark", pn, machineFrame('M', "PN\xFF", join({255}, entries(3))),
       "count 3 entries 3 last needle 3"},
      {"PN count 0", pn, machineFrame('M', "PN\xFF", ended(join({0}, entries(250)))), "count 0 entries 250 last needle 10"},
      {"PN count alone", pn, machineFrame('M', "PN\xFF", ended({7})), "count 0 entries 0"},
      {"PN no count", pn, machineFrame('M', "PN\xFF", ended({})), "refused"},
      {"PN longest", pn, machineFrame('M', "PN\xFF", ended(join({250}, entries(260)))), "count 250 entries 250 last needle 10"},
      {"PF exact", pf, machineFrame('M', "PF\xFF", ended(join(join(xy, {3}), entries(250)))),
       "x -1000 y 1000 count 3 entries 3 last needle 3"},
      {"PF count 255, 3 entries, end mark", pf, machineFrame('M', "PF\xFF", ended(join(join(xy, {255}), entries(3)))),
       "x -1000 y 1000 count 3 entries 3 last needle 3"},
      {"PF count 255, 3 entries, no end mark", pf, machineFrame('M', "PF\xFF", join(join(xy, {255}), entries(3))),
       "x -1000 y 1000 count 3 entries 3 last needle 3"},
      {"PF count 0", pf, machineFrame('M', "PF\xFF", ended(join(join(xy, {0}), entries(250)))), "x -1000 y 1000 count 0 entries 0"},
      {"PF without its count", pf, machineFrame('M', "PF\xFF", ended(xy)), "refused"},
      {"PF longest", pf, machineFrame('M', "PF\xFF", ended(join(join(xy, {250}), entries(250)))),
       "x -1000 y 1000 count 250 entries 250 last needle 10"},
      {"RAD exact", rad, machineFrame('M', "RAD", ended(hex("64 00 96 00 99 FE FB 05"))), "100 150 -359 -5 5"},
      {"RAD one field short", rad, machineFrame('M', "RAD", ended(hex("64 00 96 00 99 FE FB"))), "refused"},
      {"RAD two fields short", rad, machineFrame('M', "RAD", ended(hex("64 00 96 00 99 FE"))), "refused"},
      {"POF exact", pof, machineFrame('M', "POF", ended(hex("2F 64 00 2F 18 FC"))), "100 -1000"},
      {"POF one field short", pof, machineFrame('M', "POF", ended(hex("2F 64 00 2F"))), "refused"},
      {"RRP exact", rrp, machineFrame('M', "RRP", ended(hex("02 03 64 00 9C FF 01"))), "2 3 100 -100 1"},
      {"RRP one field short", rrp, machineFrame('M', "RRP", ended(hex("02 03 64 00 9C FF"))), "refused"},
      {"FD exact", fd, machineFrame('M', "FD\xFF", ended(hex("2F 39 30 00 00 2F 05 00 2F 01 00"))), "12345 5"},
      {"FD without the change", fd, machineFrame('M', "FD\xFF", ended(hex("2F 39 30 00 00 2F"))), "refused"},
      {"RCR exact", rcr, machineFrame('M', "RCR", ended(options)), "option 24 = 1"},
      {"RCR one option short", rcr, machineFrame('M', "RCR", ended(Bytes(options.begin(), options.end() - 1))), "refused"},
      {"PI exact", pi, machineFrame('M', "PI\xFF", ended(panel)), "cap mode 1"},
      {"PI one byte short", pi, machineFrame('M', "PI\xFF", ended(Bytes(panel.begin(), panel.end() - 1))), "refused"},
  };
  for (const Case& c : cases) {
    // Each frame its own heap block: a read past it is caught by the address sanitizer.
    const std::vector<std::uint8_t> frame(c.frame.begin(), c.frame.end());
    EXPECT_EQ(c.parse(frame), c.expected) << c.name;
  }
}
