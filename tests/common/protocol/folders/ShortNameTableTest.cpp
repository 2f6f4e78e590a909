/*
 * Checks ShortNameTable, which gives each name of a folder an 8.3 alias: a valid short name keeps
 * itself unless another name differs from it only in case, and other names get a cleaned base, '~'
 * and a number. Numbers follow the byte order of the names, so the aliases do not depend on the
 * order the names were read in, and resolve finds a name by exact text, then in any case, then by
 * alias.
 */
#include "common/protocol/folders/ShortNameTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace folders;

namespace {
std::string shortNameIn(const ShortNameTable& table, const std::string& name) {
  auto index = table.indexOf(name);
  // Gives "<missing>" when indexOf finds no such name, so a failed lookup shows in the compared
  // text.
  return index ? table.shortName(*index) : std::string("<missing>");
}
}  // namespace

TEST(ShortNameTable, ValidShortNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // A base of one to eight characters and an optional extension of one to three after a single
  // dot, in either case; '~' and '$' pass, while a blank, '+', brackets, non-ASCII bytes, a
  // leading or trailing dot, a second dot and the empty name fail.
  const Case cases[] = {
      {"DESIGN1.DST", true},  {"design1.dst", true}, {"A", true},           {"ABCDEFGH.ABC", true},
      {"A~1.T$P", true},      {"ABCDEFGHI.DST", false}, {"A.ABCD", false},  {"My design.dst", false},
      {"A.B.C", false},       {".bashrc", false},    {"A.", false},         {"", false},
      {"A+B.TAP", false},     {"\xC3\xA4.TAP", false}, {"..", false},        {"A[1].DST", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidShortName(c.name), c.valid) << c.name;
}

TEST(ShortNameTable, AliasesFollowTheFamiliarForm) {
  const ShortNameTable table({"My design.dst", "DESIGN1.DST", "verylongname.tap", "a+b=c.dsz", ".bashrc",
                              "\xC3\xA4rger mit \xC3\xBC.tap", "archive.tar.gz", "no extension at all",
                              " .tap", "x.tapestry", "Folder Name"});
  struct Case {
    const char* name;
    const char* shortName;
  };
  // Blanks inside a base are dropped, other bad characters become '_' (the two-byte ä a single
  // '_'), the base is cut to six characters and the extension to the first three after the last
  // dot; a name with no dot gets no extension.
  const Case cases[] = {
      {"My design.dst", "MYDESI~1.DST"},
      {"DESIGN1.DST", "DESIGN1.DST"},
      {"verylongname.tap", "VERYLO~1.TAP"},
      {"a+b=c.dsz", "A_B_C~1.DSZ"},
      {".bashrc", "BASHRC~1"},
      {"\xC3\xA4rger mit \xC3\xBC.tap", "_RGERM~1.TAP"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"no extension at all", "NOEXTE~1"},
      {" .tap", "_~1.TAP"},
      {"x.tapestry", "X~1.TAP"},
      {"Folder Name", "FOLDER~1"},
  };
  for (const Case& c : cases) EXPECT_EQ(shortNameIn(table, c.name), c.shortName) << c.name;
}

TEST(ShortNameTable, AliasesAreUniqueAndAvoidRealNames) {
  const ShortNameTable table({"My design.dst", "My design 2.dst", "MYDESI~1.DST", "my designer.dst"});
  // Being a valid short name, MYDESI~1.DST keeps itself, so the generated aliases start at ~2.
  EXPECT_EQ(shortNameIn(table, "MYDESI~1.DST"), "MYDESI~1.DST");
  // Sorted by bytes: "My design 2.dst" < "My design.dst" < "my designer.dst".
  EXPECT_EQ(shortNameIn(table, "My design 2.dst"), "MYDESI~2.DST");
  EXPECT_EQ(shortNameIn(table, "My design.dst"), "MYDESI~3.DST");
  EXPECT_EQ(shortNameIn(table, "my designer.dst"), "MYDESI~4.DST");
}

TEST(ShortNameTable, NamesThatDifferOnlyInCaseStayApart) {
  const ShortNameTable table({"abc.dst", "ABC.DST"});
  EXPECT_EQ(shortNameIn(table, "ABC.DST"), "ABC.DST");
  // abc.dst is valid too, but since it differs from ABC.DST only in case it gets an alias.
  EXPECT_EQ(shortNameIn(table, "abc.dst"), "ABC~1.DST");
  // The alias and the exact name both reach abc.dst; "Abc.Dst" matches neither exactly and
  // resolves to ABC.DST.
  EXPECT_EQ(table.name(*table.resolve("ABC~1.DST")), "abc.dst");
  EXPECT_EQ(table.name(*table.resolve("abc.dst")), "abc.dst");
  EXPECT_EQ(table.name(*table.resolve("Abc.Dst")), "ABC.DST");
}

TEST(ShortNameTable, ManySimilarNamesGetDistinctAliasesQuickly) {
  std::vector<std::string> names;
  // 3000 names that share their first six cleaned letters.
  for (int i = 0; i < 3000; ++i) names.push_back("My design " + std::to_string(i) + ".dst");
  const ShortNameTable table(names);
  std::vector<std::string> aliases;
  for (std::size_t i = 0; i < table.size(); ++i) {
    ASSERT_TRUE(isValidShortName(table.alias(i))) << table.alias(i);
    aliases.push_back(table.alias(i));
  }
  std::sort(aliases.begin(), aliases.end());
  EXPECT_EQ(std::adjacent_find(aliases.begin(), aliases.end()), aliases.end());
  // As the number grows the base shrinks so the whole stays eight characters: ~9 leaves six
  // letters, ~10 five and ~3000 three.
  EXPECT_EQ(table.alias(0), "MYDESI~1.DST");
  EXPECT_EQ(table.alias(8), "MYDESI~9.DST");
  EXPECT_EQ(table.alias(9), "MYDES~10.DST");
  EXPECT_EQ(table.alias(2999), "MYD~3000.DST");
}

TEST(ShortNameTable, SameFolderGivesSameAliasesWhateverTheReadOrder) {
  std::vector<std::string> names{"My design.dst", "My design 2.dst", "Other one.tap", "ZZ top.tap", "A.TAP"};
  const ShortNameTable first(names);
  // A fixed seed gives the same shuffles on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(names.begin(), names.end(), random);
    const ShortNameTable again(names);
    for (const std::string& name : names) EXPECT_EQ(shortNameIn(again, name), shortNameIn(first, name));
  }
}

TEST(ShortNameTable, ResolvesExactThenAnyCaseThenAlias) {
  const ShortNameTable table({"My design.dst", "DESIGN1.DST"});
  EXPECT_EQ(table.name(*table.resolve("DESIGN1.DST")), "DESIGN1.DST");
  EXPECT_EQ(table.name(*table.resolve("design1.dst")), "DESIGN1.DST");
  EXPECT_EQ(table.name(*table.resolve("MYDESI~1.DST")), "My design.dst");
  EXPECT_EQ(table.name(*table.resolve("mydesi~1.dst")), "My design.dst");
  // No second alias exists; the empty name and a name holding a path resolve to nothing.
  EXPECT_FALSE(table.resolve("MYDESI~2.DST"));
  EXPECT_FALSE(table.resolve(""));
  EXPECT_FALSE(table.resolve("../DESIGN1.DST"));
}
