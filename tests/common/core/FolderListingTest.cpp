/*
 * Checks name matching against patterns with '*', '?' and backslash escapes, where a leading '.'
 * is matched only by a pattern that starts with one, plus an ASCII case-insensitive mode and the
 * escaping that turns any text into a pattern that matches only itself. A fixture folder of files,
 * folders, links and a FIFO then checks that listFolder returns only matching names of the
 * requested kind, in byte order, with a status for missing paths and for paths that are not
 * folders.
 */
#include "common/core/FolderListing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(FolderListing, PatternMatching) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // For 'a.dat.dat' against '*.dat', a '*' that stops before the first '.dat' leaves '.dat' still
  // to match, so the '*' must extend to take 'a.dat'. The run of 'a's against eight stars contains
  // no 'c', so it has to come out false.
  const Case cases[] = {
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abc", "*", true},
      {"", "*", true},
      {"", "", true},
      {"a", "", false},
      {"abc", "*c", true},
      {"abc", "*b", false},
      {"abc", "a*", true},
      {"abc", "a**c", true},
      {"Zorvo1_000007.dat", "Zorvo1_*.dat", true},
      {"Zorvo1_000007.dat.tmp", "Zorvo1_*.dat", false},
      {"Zorvo12_000007.dat", "Zorvo1_*.dat", false},
      {"Zorvo1_.dat", "Zorvo1_*.dat", true},
      {"MacInfo_3.dat1", "*.dat*", true},
      {"a.dat.dat", "*.dat", true},  // the '*' has to give back what it took
      {"ABC.DAT", "*.dat", false},   // case counts
      {"\xC3\xA9", "?", true},       // é is one character
      {"\xC3\xA9", "??", false},
      {"x\xC3\xA9y", "x?y", true},
      {"a.b", "a?b", true},
      {".hidden", "*", false},  // a leading '.' only for a pattern that starts with one
      {".hidden", "?hidden", false},
      {".a_9.dat.Xy12Ab", "*.dat*", false},
      {".hidden", ".*", true},
      {".hidden", ".hidden", true},
      {"a.hidden", "a*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
      {"Z*_1.dat", "Z\\*_*.dat", true},  // an escaped '*' is a '*'
      {"Z1_1.dat", "Z\\*_*.dat", false},
      {"Z?", "Z\\?", true},
      {"Z1", "Z\\?", false},
      {"a\\b", "a\\\\b", true},
      {"ab", "a\\b", true},    // any other escaped character is itself
      {"a\\", "a\\", true},    // a '\' that ends the pattern is a '\'
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesNamePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FolderListing, LettersInEitherCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // Only A to Z and a to z fold: '@' and '`', or '_' and DEL, differ by the same 0x20 bit yet must
  // stay unequal.
  const Case cases[] = {
      {"MACINFO_1.DAT", "MacInfo_*.dat", true},
      {"zorvo1_000007.dat", "Zorvo1_*.dat", true},
      {"ZORVO*_000007.DAT", "Zorvo\\*_*.dat", true},
      {"Zorvo12_000007.dat", "zorvo1_*.dat", false},
      {"a[", "A{", false},  // '[' and '{' differ by the same bit as 'A' and 'a'
      {"@", "`", false},
      {"_", "\x7F", false},
      {"\xC3\x89", "\xC3\xA9", false},  // only ASCII letters: É is not é
      {".HIDDEN", "*", false},
      {".HIDDEN", ".hidden", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesNamePattern(c.name, c.pattern, NameCase::IgnoreAsciiCase), c.matches)
        << c.name << " ~ " << c.pattern;
  EXPECT_FALSE(matchesNamePattern("MACINFO_1.DAT", "MacInfo_*.dat"));  // exact unless asked
}

// A name from outside put into a pattern matches itself only, whatever it holds.
TEST(FolderListing, LiteralPatterns) {
  struct Case {
    const char* text;
    const char* pattern;
  };
  // Each '*', '?' and '\' gains a leading backslash, and every other character, including a space,
  // passes through unchanged.
  const Case cases[] = {
      {"Zorvo 1", "Zorvo 1"},
      {"Zorvo*", "Zorvo\\*"},
      {"M?", "M\\?"},
      {"a\\b", "a\\\\b"},
      {"*?\\", "\\*\\?\\\\"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(literalNamePattern(c.text), c.pattern) << c.text;
    EXPECT_TRUE(matchesNamePattern(c.text, literalNamePattern(c.text))) << c.text;
  }
  EXPECT_FALSE(matchesNamePattern("Zorvo1_000001.dat", literalNamePattern("Zorvo*") + "_*.dat"));
  // The escaped '?' needs a literal '?', so 'MX' fails, although an unescaped '?' would accept the
  // 'X'.
  EXPECT_FALSE(matchesNamePattern("MX", literalNamePattern("M?")));
}

// A folder with files in no particular order, a sub-folder, links and a FIFO named like orders.
class FolderListingFolder : public ::testing::Test {
 protected:
  // Regular files in mixed case and order, a hidden rewrite in progress, two folders, two file
  // links, a folder link and a FIFO, plus a second folder outside that the links point into.
  void SetUp() override {
    const fs::path& d = dir_.path();
    // ".a_9.dat.Xy12Ab": a rewrite of a_9.dat in progress.
    for (const char* name :
         {"b_2.dat", "a_9.dat", "B_3.dat", "a_10.dat", "A_1.dat", "a_1.dat.bak", "notes.txt", ".a_9.dat.Xy12Ab"})
      writeBytes(d / name, "x");
    fs::create_directory(d / "d_1.dat");
    fs::create_directory(d / "Archive");
    fs::create_directory(outside_.path() / "elsewhere");
    writeBytes(outside_.path() / "secret.dat", "s");
    fs::create_symlink(d / "a_9.dat", d / "e_1.dat");                   // a link to a file inside
    fs::create_symlink(outside_.path() / "secret.dat", d / "f_1.dat");  // a link to a file outside
    fs::create_directory_symlink(outside_.path() / "elsewhere", d / "Linked");
    // The FIFO has a '.dat' name, so only its kind keeps it out of '*_*.dat'.
    ASSERT_EQ(::mkfifo((d / "g_1.dat").c_str(), 0600), 0);
  }
  TempFolder dir_;
  TempFolder outside_;
};

TEST_F(FolderListingFolder, RegularFilesMatchingThePatternSortedByName) {
  struct Case {
    const char* pattern;
    Names names;
  };
  // d_1.dat (a folder), e_1.dat and f_1.dat (links, even the one pointing inside) and g_1.dat (a
  // FIFO) are all absent, so only regular files count. a_10.dat sorts before a_9.dat because '1'
  // precedes '9' byte by byte.
  const Case cases[] = {
      {"*_*.dat", {"A_1.dat", "B_3.dat", "a_10.dat", "a_9.dat", "b_2.dat"}},  // byte order: capitals first
      {"a_*.dat", {"a_10.dat", "a_9.dat"}},
      {"*.dat*", {"A_1.dat", "B_3.dat", "a_1.dat.bak", "a_10.dat", "a_9.dat", "b_2.dat"}},
      {"*", {"A_1.dat", "B_3.dat", "a_1.dat.bak", "a_10.dat", "a_9.dat", "b_2.dat", "notes.txt"}},
      {"z*", {}},
  };
  for (const Case& c : cases) {
    const FolderListing listing = listFolder(dir_.path(), c.pattern);
    EXPECT_EQ(listing.status, ListingStatus::Ok) << c.pattern;
    EXPECT_EQ(listing.names, c.names) << c.pattern;
  }
}

TEST_F(FolderListingFolder, AMachineNamedWithAWildcardListsOnlyItsOwnFiles) {
  writeBytes(dir_.path() / "a*_4.dat", "x");
  // Unescaped, 'a*_*.dat' would also take a_10.dat and a_9.dat.
  const FolderListing own = listFolder(dir_.path(), literalNamePattern("a*") + "_*.dat");
  ASSERT_TRUE(own);
  EXPECT_EQ(own.names, (Names{"a*_4.dat"}));
}

TEST_F(FolderListingFolder, EitherCaseKeepsTheByteOrder) {
  const FolderListing listing =
      listFolder(dir_.path(), "a_*.dat", ListedKind::Files, NameCase::IgnoreAsciiCase);
  ASSERT_TRUE(listing);
  // Case is ignored only for matching: 'A_1.dat' still sorts first because 'A' is below 'a', and
  // a_1.dat.bak stays out because the pattern ends in '.dat'.
  EXPECT_EQ(listing.names, (Names{"A_1.dat", "a_10.dat", "a_9.dat"}));
}

TEST_F(FolderListingFolder, FoldersAreListedOnlyWhenAskedFor) {
  const FolderListing folders = listFolder(dir_.path(), "*", ListedKind::Folders);
  ASSERT_TRUE(folders);
  // 'Archive' comes before 'd_1.dat' in byte order.
  EXPECT_EQ(folders.names, (Names{"Archive", "d_1.dat"}));  // the linked folder is left out
}

// A missing path and a path that is a file get different statuses, both with no names, while an
// empty folder that exists is Ok.
TEST(FolderListing, AMissingFolderOrAFileListsNothing) {
  TempFolder dir;
  const FolderListing missing = listFolder(dir / "Orders", "*.dat");
  EXPECT_EQ(missing.status, ListingStatus::Missing);
  EXPECT_TRUE(missing.names.empty());
  EXPECT_FALSE(missing);

  writeBytes(dir / "Orders", "a file");
  const FolderListing file = listFolder(dir / "Orders", "*");
  EXPECT_EQ(file.status, ListingStatus::NotAFolder);
  EXPECT_TRUE(file.names.empty());

  fs::create_directory(dir / "Empty");
  const FolderListing empty = listFolder(dir / "Empty", "*");
  EXPECT_EQ(empty.status, ListingStatus::Ok);
  EXPECT_TRUE(empty.names.empty());
}

}  // namespace
