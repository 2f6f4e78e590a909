/*
 * Tests the machine log's parts one at a time: the error-code text table and the lines built from
 * it, the date stamp, decoding and building of the 'I' 'G' message record (frames come from
 * machineFrame), the in-memory log's line and character bounds, saving and reloading it in a
 * temporary folder, and the escaping that turns any machine name into one plain file name. Each
 * test builds its own input, so no state is shared and no test depends on another.
 */
#include "common/protocol/MachineLog.h"

#include <gtest/gtest.h>

#include "common/protocol/MachineErrors.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

// Gives the decoders a FrameView of a test frame; every caller passes a frame that lives through
// the decode call.
FrameView view(const Bytes& bytes) { return FrameView(ByteView(bytes)); }

TEST(MachineErrorTexts, Table) {
  const struct {
    unsigned code;
    std::string_view text;
  } cases[] = {
      {0, "Default error"}, {1, "Circuit board"}, {3, "undefinition"}, {21, "Needle move"},
      {22, "Needle move"},  {23, "undefinition"}, {44, "undefinition"}, {60, "X limit"},
      {65, "Y Center sens."}, {131, "Reader device not ready"}, {222, "Calender Data"},
      {223, "undefinition"}, {255, "undefinition"}, {300, "undefinition"},
  };
  // Codes without their own text, including those past 255 such as 300, fall back to
  // "undefinition".
  for (const auto& c : cases) EXPECT_EQ(MachineErrorCodeText(c.code), c.text) << c.code;
  int withText = 0;
  // Of the 256 one-byte codes exactly 64 have a text, so adding or dropping a table entry changes
  // this count.
  for (unsigned code = 0; code < 256; ++code) withText += hasMachineErrorText(code) ? 1 : 0;
  EXPECT_EQ(withText, 64);
}

TEST(MachineErrorTexts, ErrorLine) {
  EXPECT_EQ(machineErrorLine(60), "E-60 X limit");
  EXPECT_EQ(machineErrorLine(0), "E-??? Default error");
  EXPECT_EQ(machineErrorLine(23), "E-23 undefinition");
  // The second argument replaces the table text: code 300 is printed with the text looked up for
  // 44.
  EXPECT_EQ(machineErrorLine(300, MachineErrorCodeText(44)), "E-300 undefinition");
}

TEST(MachineErrorTexts, DateStampAndDatedLine) {
  // Each field is two digits with zero padding: month/day/hour:minute.
  EXPECT_EQ(logDateStamp(4, 25, 13, 7), "04/25/13:07");
  EXPECT_EQ(logDateStamp(12, 1, 0, 0), "12/01/00:00");
  EXPECT_EQ(datedLogLine("04/25/13:07", "E-60 X limit"), "04/25/13:07\tE-60 X limit");
}

TEST(MachineMessageRecord, TextUpToTwentyCharactersAndTheRecordsDate) {
  // A total of 49 bytes gives a payload length of 43 in bytes 4..5.
  Bytes frame = machineFrame('I', "G", 49);
  // The text starts at byte 11, and 30 characters reach byte 40. Bytes 37..40 are then overwritten
  // by the date, and only the first 20 characters are read as text.
  putText(frame, 11, "123456789012345678901234567890");  // 30 characters, runs into the date bytes
  frame[37] = 4;
  frame[38] = 5;
  frame[39] = 9;
  frame[40] = 7;
  // Byte 37 is the day and byte 38 the month, so 4, 5, 9, 7 read as "05/04/09:07".
  const auto message = decodeMachineMessage(view(frame));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text, "12345678901234567890");
  EXPECT_EQ(message->stamp, "05/04/09:07");
}

TEST(MachineMessageRecord, TextEndsAtNulAndShortFramesAreDropped) {
  Bytes frame = machineFrame('I', "G", 49);
  putText(frame, 11, "Hello\0World");
  EXPECT_EQ(decodeMachineMessage(view(frame))->text, "Hello");
  // Forty bytes end before byte 40, the minute, so the record is dropped rather than decoded in
  // part.
  const Bytes cut(frame.begin(), frame.begin() + 40);
  EXPECT_FALSE(decodeMachineMessage(view(cut)));
}

TEST(MachineMessageRecord, OwnRecordRoundTrips) {
  // The arguments are day 25 and month 4, which gives the stamp "04/25/13:07" below.
  const Bytes record = buildMessageRecord("No receiving data.", 25, 4, 13, 7);
  ASSERT_EQ(record.size(), 49u);
  EXPECT_EQ(*le::u16(record, 4), 43);
  EXPECT_EQ(record[6], 'G');
  EXPECT_EQ(record[7], 0xFF);
  // Byte 10, between the sub-letters and the text, is a space.
  EXPECT_EQ(record[10], ' ');
  const auto message = decodeMachineMessage(view(record));
  EXPECT_EQ(message->text, "No receiving data.");
  EXPECT_EQ(message->stamp, "04/25/13:07");
  const Bytes longText = buildMessageRecord("abcdefghijklmnopqrstuvwxyz0123", 1, 1, 1, 1);
  // The builder writes at most 25 characters from byte 11: 'y', the 25th, sits at 35 and a zero at
  // 36.
  EXPECT_EQ(longText[11 + 24], 'y');
  EXPECT_EQ(longText[11 + 25], 0) << "at most 25 characters, then a NUL";
}

TEST(MachineLogLines, NewestFirstTrimmedToTwoHundred) {
  MachineLog log;
  for (int i = 1; i <= 201; ++i) {
    log.insertFirst("line " + std::to_string(i));
    log.trim();
  }
  ASSERT_EQ(log.lines().size(), 200u);
  EXPECT_EQ(log.lines().front(), "line 201");
  EXPECT_EQ(log.lines().back(), "line 2");
}

TEST(MachineLogLines, NewestLineIsKeptWhenTheCharacterBoundIsReached) {
  MachineLog log;
  // Each line counts 98 characters plus 2 for the line end. Of the 150 lines only the newest 100
  // fit the bound.
  for (int i = 0; i < 150; ++i) log.insertFirst(std::string(98, 'a'));  // 100 characters each, line end included
  EXPECT_EQ(log.lines().size(), 100u);
  log.insertFirst("new");
  EXPECT_EQ(log.lines().front(), "new");
  std::size_t total = 0;
  for (const auto& line : log.lines()) total += line.size() + 2;
  EXPECT_LE(total, MachineLog::MaxCharacters);
  // A line longer than the whole bound is cut to MaxCharacters - 2, and every older line is
  // dropped.
  log.insertFirst(std::string(20000, 'b'));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines().front().size(), MachineLog::MaxCharacters - 2);
}

TEST(MachineLogFile, SavedNewestFirstWithCrLfAndReloaded) {
  TempFolder folder;
  const auto file = folder / "emb-1.lgh";
  MachineLog log;
  log.insertFirst("04/25/13:07\tLog-in");
  log.insertFirst("04/25/13:08\tE-60 X limit");
  ASSERT_TRUE(log.save(file));
  EXPECT_EQ(readBytes(file), "04/25/13:08\tE-60 X limit\r\n04/25/13:07\tLog-in\r\n");

  MachineLog again;
  ASSERT_TRUE(again.load(file));
  EXPECT_EQ(again.lines(), log.lines());
  // A failed load leaves the lines already held.
  EXPECT_FALSE(again.load(folder / "missing.lgh"));
  EXPECT_EQ(again.lines(), log.lines());
}

TEST(MachineLogFile, FiveHundredLinesAreCutByTheFirstDatedLine) {
  TempFolder folder;
  const auto file = folder / "m.lgh";
  std::string text;
  // The file starts with l500. After "new" is inserted and the log is trimmed, 200 lines remain:
  // new, then l500 down to l302.
  for (int i = 500; i >= 1; --i) text += "l" + std::to_string(i) + "\r\n";
  writeBytes(file, text);
  MachineLog log;
  ASSERT_TRUE(log.load(file));
  EXPECT_EQ(log.lines().size(), 500u) << "nothing is trimmed on loading";
  log.insertFirst("new");
  log.trim();
  ASSERT_TRUE(log.save(file));
  const auto lines = MachineLog::linesFromFileText(readBytes(file));
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.front(), "new");
  EXPECT_EQ(lines.back(), "l302");
}

TEST(MachineLogFile, UnwritableFolderLeavesTheLogInMemory) {
  TempFolder folder;
  MachineLog log;
  log.insertFirst("x");
  // The save fails because the folder does not exist, but the lines stay in memory.
  EXPECT_FALSE(log.save(folder / "no-such-folder" / "m.lgh"));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(MachineLogFileName, HostileNamesStayPlainFileNames) {
  EXPECT_EQ(machineLogFileName("emb-01"), "emb-01.lgh");
  EXPECT_EQ(machineLogFileName("192.168.0.10"), "192.168.0.10.lgh");
  // A '/' becomes %2F, and dots inside a name stay as they are.
  EXPECT_EQ(machineLogFileName("../../etc/passwd"), "..%2F..%2Fetc%2Fpasswd.lgh");
  // A name made only of dots has each dot escaped, so it cannot name the current or parent folder.
  EXPECT_EQ(machineLogFileName(".."), "%2E%2E.lgh");
  EXPECT_EQ(machineLogFileName("."), "%2E.lgh");
  EXPECT_EQ(machineLogFileName(""), "%.lgh");
  EXPECT_EQ(machineLogFileName("a b\\c\nd"), "a%20b%5Cc%0Ad.lgh");
  // 1000 characters are cut to 200, plus ".lgh".
  EXPECT_EQ(machineLogFileName(std::string(1000, 'x')).size(), 204u);

  TempFolder folder;
  // The last name holds a NUL byte, kept by the explicit length.
  const std::string_view hostileNames[] = {"../escape", "/etc/x", "..", "a/../../b", std::string_view("\0x", 2)};
  for (std::string_view hostile : hostileNames) {
    const std::string name = machineLogFileName(hostile);
    const auto path = folder.path() / name;
    // Each escaped name stays directly inside the folder.
    EXPECT_EQ(path.parent_path(), folder.path()) << name;
    EXPECT_EQ(path.filename().string(), name);
    MachineLog log;
    log.insertFirst("x");
    EXPECT_TRUE(log.save(path)) << name;
  }
}

TEST(MachineLogFileName, EveryFileOfAMachineHasTheSameSafeName) {
  struct Case {
    std::string_view machine;
    MachineFileKind kind;
    const char* name;
  } cases[] = {
      {"emb-01", MachineFileKind::Log, "emb-01.lgh"},
      {"emb-01", MachineFileKind::LogBackup, "emb-01.BAK"},
      {"emb-01", MachineFileKind::ReportText, "emb-01.zvo"},
      {"emb-01", MachineFileKind::ReportSchema, "emb-01.sch"},
      {"emb-01", MachineFileKind::BatchSize, "emb-01.prd"},
      {"../$DPI", MachineFileKind::ReportSchema, "..%2F%24DPI.sch"},
      {"..", MachineFileKind::ReportText, "%2E%2E.zvo"},
      {"", MachineFileKind::BatchSize, "%.prd"},
      {"line]\nField9=x", MachineFileKind::ReportSchema, "line%5D%0AField9%3Dx.sch"},
  };
  // Every kind shares the same escaped base and differs only in its extension. '$', ']' and '='
  // are escaped too.
  for (const auto& c : cases) EXPECT_EQ(machineFileName(c.machine, c.kind), c.name) << c.machine;
  EXPECT_EQ(machineFileBaseName("a b"), "a%20b");
}

// Names that a flattening to '_' would join: each pair must keep two files apart, and the
// plain one of a pair keeps its own name.
TEST(MachineLogFileName, DistinctNamesNeverShareAFile) {
  const std::string longName(300, 'L');
  const std::pair<std::string, std::string> pairs[] = {
      {"LINE 1", "LINE_1"},
      {"LINE%201", "LINE 1"},
      {".", "_"},
      {"..", "__"},
      {"", "_"},
      {"a~b", "a_b"},
      {longName + "1", longName + "2"},
      {std::string(190, 'x') + " " + std::string(50, 'y'), std::string(190, 'x') + "_" + std::string(50, 'y')},
  };
  // Each pair stays apart after escaping, and after cutting at 204 characters the two
  // 300-character names that differ only in their last character still differ.
  for (const auto& [first, second] : pairs) {
    EXPECT_NE(machineLogFileName(first), machineLogFileName(second)) << first << " / " << second;
    EXPECT_LE(machineLogFileName(first).size(), 204u);
  }
  // Underscores are not escaped.
  EXPECT_EQ(machineLogFileName("LINE_1"), "LINE_1.lgh");
  EXPECT_EQ(machineLogFileName("a_b"), "a_b.lgh");
}

}  // namespace
