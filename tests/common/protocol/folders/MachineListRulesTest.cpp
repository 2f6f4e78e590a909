/*
 * Checks the machine list rules: how typed address parts and machine names are cleaned, how a
 * hosts-style line is laid out, and how a line is added on top of a list only when neither its
 * address nor its name is already there. MachineListText does the same adding and erasing on the
 * file's text while keeping each line's own ending, so the text it gives back differs only where a
 * line was added or erased.
 */
#include "common/protocol/folders/MachineListRules.h"

#include <gtest/gtest.h>

using namespace folders;

TEST(MachineListRules, DigitFieldsDropLeadingZerosOrClear) {
  struct Case {
    const char* typed;
    const char* digit;
    const char* octet;
  };
  // normaliseDigitText drops leading zeros but keeps one zero, and clears the text if any
  // character is not a digit, a sign or a blank included; normaliseOctetText also keeps only the
  // longest beginning that is at most 255, so "256" gives "25" and "07891" gives "78".
  const Case cases[] = {
      {"", "", ""},       {"0", "0", "0"},       {"007", "7", "7"},        {"00", "0", "0"},
      {"7a", "", ""},     {"255", "255", "255"}, {"256", "256", "25"},     {"999", "999", "99"},
      {"1234", "1234", "123"}, {"-1", "", ""},   {" 1", "", ""},           {"07891", "7891", "78"},
      {"000000000000000000000000001", "1", "1"}, {"99999999999999999999999", "99999999999999999999999", "99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normaliseDigitText(c.typed), c.digit) << c.typed;
    EXPECT_EQ(normaliseOctetText(c.typed), c.octet) << c.typed;
  }
  // isOctetText takes 0 to 255 written without a leading zero, so "07" and the empty text fail.
  EXPECT_TRUE(isOctetText("0"));
  EXPECT_TRUE(isOctetText("255"));
  EXPECT_FALSE(isOctetText("256"));
  EXPECT_FALSE(isOctetText("07"));
  EXPECT_FALSE(isOctetText(""));
  EXPECT_FALSE(isOctetText("1a"));
}

TEST(MachineListRules, MachineNamesKeepTheirLongestValidBeginningInUpperCase) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Letters are upper-cased and the name ends before the first character that is not a letter,
  // digit, '-' or '_', so a bad first character leaves nothing; at most 15 characters are kept,
  // and a non-ASCII letter counts as bad.
  const Case cases[] = {
      {"head_a", "HEAD_A"}, {"AB#", "AB"}, {"a-b_c9", "A-B_C9"}, {"#AB", ""}, {"ab cd", "AB"},
      {"abcdefghijklmnopq", "ABCDEFGHIJKLMNO"}, {"\xC3\xA4" "b", ""}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normaliseMachineName(c.typed), c.kept) << c.typed;
  EXPECT_TRUE(isMachineNameText("head_a"));
  EXPECT_FALSE(isMachineNameText("AB#"));
  EXPECT_FALSE(isMachineNameText(""));
}

TEST(MachineListRules, HostsLinePutsTheNameInColumn18) {
  EXPECT_EQ(formatHostsLine("10.0.0.5", "HEAD_A"), "10.0.0.5         HEAD_A");
  EXPECT_EQ(formatHostsLine("192.168.100.200", "M"), "192.168.100.200  M");
}

TEST(MachineListRules, AddPutsTheNewLineOnTopAndKeepsTheRest) {
  std::vector<std::string> lines{"# machines of hall 2", "", "10.0.0.9\tEMB9 emb9-alias", "::1 localhost"};
  const auto before = lines;
  ASSERT_EQ(addMachine(lines, {"10", "0", "0", "5"}, "head_a"), AddOutcome::Added);
  ASSERT_EQ(lines.size(), before.size() + 1);
  EXPECT_EQ(lines[0], "10.0.0.5         HEAD_A");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), before);
}

TEST(MachineListRules, DuplicatesAreRefusedAndChangeNothing) {
  const std::vector<std::string> start{"10.0.0.5         HEAD_A", "# 10.0.0.7 COMMENTED", "10.0.0.9\tEMB9 emb9-alias",
                                       "010.000.000.011 PADDED"};
  struct Case {
    std::array<std::string, 4> parts;
    const char* name;
    AddOutcome outcome;
  };
  const Case cases[] = {
      {{"10", "0", "0", "5"}, "head_a", AddOutcome::LineExists},
      {{"10", "0", "0", "5"}, "OTHER", AddOutcome::AddressTaken},
      {{"10", "0", "0", "9"}, "X", AddOutcome::AddressTaken},   // tab-separated line
      {{"10", "0", "0", "11"}, "X", AddOutcome::AddressTaken},  // written with leading zeros
      {{"10", "0", "0", "6"}, "Head_A", AddOutcome::NameTaken},
      {{"10", "0", "0", "6"}, "EMB9-ALIAS", AddOutcome::NameTaken},
      {{"10", "0", "0", "9"}, "HEAD_A", AddOutcome::AddressAndNameTaken},
      {{"10", "0", "0", ""}, "X", AddOutcome::MissingData},
      {{"10", "0", "0", "6"}, "", AddOutcome::MissingData},
      {{"999", "0", "0", "6"}, "X", AddOutcome::MissingData},
      {{"10", "0", "0", "6"}, "A B", AddOutcome::MissingData},
  };
  for (const Case& c : cases) {
    auto lines = start;
    EXPECT_EQ(addMachine(lines, c.parts, c.name), c.outcome) << c.name;
    // A refused add leaves the list exactly as it was.
    EXPECT_EQ(lines, start) << c.name;
  }
  auto lines = start;
  EXPECT_EQ(addMachine(lines, {"10", "0", "0", "7"}, "COMMENTED"), AddOutcome::Added);  // comments hold nothing
}

TEST(MachineListRules, TheListTextKeepsEveryLinesOwnEnd) {
  const struct {
    const char* file;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\r\n\rb\r\n", {"a", "", "", "b"}},
      {"\n", {""}},
      {"10.0.0.9\tEMB9", {"10.0.0.9\tEMB9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Lines may end in CR LF, LF or CR, each kept with its line, so text() gives the file back
    // byte for byte; "\n" is one empty line, and a last line without an ending gets none.
    const MachineListText list(c.file);
    EXPECT_EQ(list.lines(), c.lines);
    EXPECT_EQ(list.text(), c.file) << "read and written back unchanged";
  }

  MachineListText list("# hall\n10.0.0.9 EMB9\r");
  // In this list the new line is written with CR LF.
  EXPECT_EQ(list.add({"10", "0", "0", "5"}, "A"), AddOutcome::Added);
  EXPECT_EQ(list.text(), "10.0.0.5         A\r\n# hall\n10.0.0.9 EMB9\r");
  EXPECT_EQ(list.add({"10", "0", "0", "9"}, "B"), AddOutcome::AddressTaken);
  EXPECT_EQ(list.text(), "10.0.0.5         A\r\n# hall\n10.0.0.9 EMB9\r");
  EXPECT_TRUE(list.erase(1));
  EXPECT_EQ(list.text(), "10.0.0.5         A\r\n10.0.0.9 EMB9\r");
  // Only two lines are left, so index 2 is out of range and nothing is erased.
  EXPECT_FALSE(list.erase(2));
  EXPECT_TRUE(list.erase(1));
  EXPECT_TRUE(list.erase(0));
  EXPECT_EQ(list.text(), "");
}

TEST(MachineListRules, LinesSplitOnAnyEndAndJoinWithLineFeeds) {
  // splitLines drops the endings and makes no empty line after a final one; joinLines ends every
  // line with LF, the last one too.
  EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(splitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(splitLines(""), std::vector<std::string>{});
  EXPECT_EQ(joinLines({"a", "", "b"}), "a\n\nb\n");
  EXPECT_EQ(joinLines({}), "");
  // Blanks before the address are skipped and names run until '#'; a line holding only a comment,
  // or nothing, has no entry.
  auto entry = parseHostsLine("  10.0.0.1   A  B # c");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->address, "10.0.0.1");
  EXPECT_EQ(entry->names, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(parseHostsLine("   # only a comment"));
  EXPECT_FALSE(parseHostsLine(""));
}
