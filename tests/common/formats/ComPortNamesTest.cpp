// The port names file: the slot layout as the format gives it (slot n at n * 128, UTF-16LE,
// a NUL after the name, zeros to the end of the slot), the tolerant read and the commit rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/formats/ComPortNames.h"
#include "tests/support/TempFolder.h"

namespace {

using ComPortNames::Table;

// A slot's bytes built by hand from the format: UTF-16LE units, then zeros to 128 bytes.
std::string slotBytes(const std::u16string& name) {
  std::string bytes;
  for (char16_t unit : name) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  bytes.resize(128, '\0');
  return bytes;
}

TEST(ComPortNames, WrittenFileHasTheSlotLayout) {
  TempFolder folder;
  Table table;
  table[1] = u"M1";
  table[5] = u"Näh\u30DF";  // a character outside Latin-1 stays whole
  table[30] = u"Z";
  const auto file = folder / "ComPortName.bin";
  ASSERT_EQ(ComPortNames::write(file, table), "");
  const std::string bytes = readBytes(file);
  ASSERT_EQ(bytes.size(), 3968u);
  std::string expected(128, '\0');
  for (int n = 1; n <= 30; ++n) expected += slotBytes(n == 1 ? u"M1" : n == 5 ? u"Näh\u30DF" : n == 30 ? u"Z" : u"");
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.substr(5 * 128, 10), std::string("N\0\xE4\0h\0\xDF\x30\0\0", 10));
  EXPECT_EQ(ComPortNames::read(file).table, table);
}

TEST(ComPortNames, ReadIsTolerant) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::pair<int, std::u16string>> names;  // every other slot empty
  };
  const std::u16string sixty(60, u'q');
  const std::string sevenNames = std::string(128, '\0') + slotBytes(u"A") + slotBytes(u"B") + slotBytes(u"C") +
                                 slotBytes(u"D") + slotBytes(u"E") + slotBytes(u"F") + slotBytes(sixty);
  const std::string full = std::string(128, 'x') + slotBytes(u"one") + std::string(29 * 128, '\0');
  const Case cases[] = {
      // 1000 bytes: slots 1 to 6 whole; slot 7 (from byte 896) holds 104 bytes, so its
      // 60-unit name ends after 52 units, where the zero fill begins; slots 8 on are empty.
      {"1000-byte file", sevenNames.substr(0, 1000),
       {{1, u"A"}, {2, u"B"}, {3, u"C"}, {4, u"D"}, {5, u"E"}, {6, u"F"}, {7, std::u16string(52, u'q')}}},
      // An odd last byte is no unit.
      {"odd end inside a name", sevenNames.substr(0, 7 * 128 + 7), {{1, u"A"}, {2, u"B"}, {3, u"C"}, {4, u"D"}, {5, u"E"}, {6, u"F"}, {7, u"qqq"}}},
      {"bytes beyond 3968 ignored", full + slotBytes(u"extra"), {{1, u"one"}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    writeBytes(folder / "ComPortName.bin", c.bytes);
    const auto result = ComPortNames::read(folder / "ComPortName.bin");
    EXPECT_FALSE(result.created);
    Table expected;
    for (const auto& [slot, name] : c.names) expected[static_cast<std::size_t>(slot)] = name;
    EXPECT_EQ(result.table, expected);
    // Reading changes nothing in the file.
    EXPECT_EQ(readBytes(folder / "ComPortName.bin"), c.bytes);
  }
}

TEST(ComPortNames, MissingFileIsCreatedEmpty) {
  TempFolder folder;
  const auto result = ComPortNames::read(folder / "ComPortName.bin");
  EXPECT_TRUE(result.created);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.table, Table{});
  EXPECT_EQ(readBytes(folder / "ComPortName.bin"), std::string(3968, '\0'));
}

TEST(ComPortNames, FailedWriteIsReported) {
  TempFolder folder;
  Table table;
  table[2] = u"lost";
  // The folder is not there.
  EXPECT_NE(ComPortNames::write(folder / "gone" / "ComPortName.bin", table), "");
  // A folder stands where the file should be: it is left as it was.
  std::filesystem::create_directory(folder / "ComPortName.bin");
  EXPECT_NE(ComPortNames::write(folder / "ComPortName.bin", table), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "ComPortName.bin"));
  EXPECT_EQ(std::filesystem::directory_iterator(folder.path())->path().filename(), "ComPortName.bin");
}

TEST(ComPortNames, CommitRemovesBlanksNumbersDuplicatesAndCutsLongNames) {
  const std::u16string seventy(70, u'n');
  const std::u16string sixtyThree(63, u'n');
  struct Case {
    const char* what;
    std::vector<std::u16string> typed;
    std::vector<std::u16string> stored;
  };
  const Case cases[] = {
      {"blank removed, then a duplicate", {u"A B", u"AB"}, {u"AB", u"AB(2)"}},
      {"three equal names", {u"A", u"A", u"A"}, {u"A", u"A(2)", u"A(3)"}},
      // Row 0 is compared before row 1 has lost its blank; row 1 then finds row 0 equal.
      {"the order of the rows decides", {u"AB", u"A B"}, {u"AB(2)", u"AB"}},
      {"case counts", {u"ab", u"AB"}, {u"ab", u"AB"}},
      {"blank names stay empty", {u"  ", u"", u"X"}, {u"", u"", u"X"}},
      {"70 units cut to 63", {seventy}, {sixtyThree}},
      // A suffix is kept whole: the name before it is shortened. Row 1 is cut only on its
      // own turn, so it is row 0 that gets the suffix (the order rule above).
      {"long duplicate keeps its suffix", {seventy, seventy}, {std::u16string(60, u'n') + u"(2)", sixtyThree}},
      // A surrogate pair is never split.
      {"surrogate pair at the cut", {std::u16string(62, u'n') + u"\U0001F600"}, {std::u16string(62, u'n')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::u16string> rows = c.typed;
    rows.resize(30);
    std::vector<std::u16string> expected = c.stored;
    expected.resize(30);
    EXPECT_EQ(ComPortNames::commitNames(rows), expected);
  }
}

TEST(ComPortNames, TableOfRowsPutsRowZeroInSlotOne) {
  std::vector<std::u16string> rows(30);
  rows[0] = u"first";
  rows[29] = u"last";
  const Table table = ComPortNames::tableOf(rows);
  EXPECT_EQ(table[0], u"");
  EXPECT_EQ(table[1], u"first");
  EXPECT_EQ(table[30], u"last");
}

}  // namespace
