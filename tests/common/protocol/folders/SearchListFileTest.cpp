/*
 * Checks the search list file: encodeSearchList writes paths as UTF-16 little-endian behind the
 * mark 0xFF 0xFE with a bare line feed after each path, decodeSearchList reads such text back in
 * several encodings and line ends, and readSearchList and writeSearchList carry the two to and
 * from a file.
 */
#include "common/protocol/folders/SearchListFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

using namespace folders;

TEST(SearchListFile, WritesUtf16WithMarkAndBareLineFeeds) {
  // é is U+00E9, written E9 00; U+1F600 needs a surrogate pair: 0xF600 above 0x10000 splits into
  // 0x3D and 0x200, giving 0xD83D 0xDE00, written low byte first as 3D D8 00 DE.
  const Bytes bytes = encodeSearchList({"/d/abc.TAP", "/d/\xC3\xA9.dst", "/d/\xF0\x9F\x98\x80.tap"});
  const Bytes expected{0xFF, 0xFE, '/', 0, 'd', 0, '/', 0, 'a', 0, 'b', 0, 'c', 0, '.', 0, 'T', 0, 'A', 0, 'P', 0,
                       0x0A, 0, '/', 0, 'd', 0, '/', 0, 0xE9, 0, '.', 0, 'd', 0, 's', 0, 't', 0, 0x0A, 0,
                       '/', 0, 'd', 0, '/', 0, 0x3D, 0xD8, 0x00, 0xDE, '.', 0, 't', 0, 'a', 0, 'p', 0, 0x0A, 0};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(decodeSearchList(bytes), (std::vector<std::string>{"/d/abc.TAP", "/d/\xC3\xA9.dst", "/d/\xF0\x9F\x98\x80.tap"}));
}

TEST(SearchListFile, PathsThatAreNotUtf8AreLeftOut) {
  // A path that is not valid UTF-8 is left out without trace, and no paths give the mark alone.
  EXPECT_EQ(encodeSearchList({"/d/\xFF.tap", "/d/ok.tap"}), encodeSearchList({"/d/ok.tap"}));
  EXPECT_EQ(encodeSearchList({}), (Bytes{0xFF, 0xFE}));
}

TEST(SearchListFile, ReadsAnyMarkAndAnyLineEnd) {
  struct Case {
    Bytes bytes;
    std::vector<std::string> lines;
  };
  // Without a mark the bytes are read as 8-bit text and empty lines vanish; a UTF-8 mark is
  // skipped, 0xFE 0xFF reads big-endian, a lone surrogate becomes U+FFFD and an odd last byte is
  // dropped.
  const Case cases[] = {
      {{'/', 'a', '\r', '\n', '/', 'b', '\r', '/', 'c', '\n', '\n', '/', 'd'}, {"/a", "/b", "/c", "/d"}},
      {{0xEF, 0xBB, 0xBF, '/', 'a', '\n'}, {"/a"}},
      {{0xFE, 0xFF, 0, '/', 0, 'a', 0, '\r', 0, '\n', 0, '/', 0, 'b'}, {"/a", "/b"}},
      {{0xFF, 0xFE, '/', 0, 'a', 0, '\r', 0, '\n', 0}, {"/a"}},
      {{0xFF, 0xFE, '/', 0, 0x00, 0xD8, 'x', 0}, {"/\xEF\xBF\xBDx"}},  // a lone surrogate
      {{0xFF, 0xFE, '/', 0, 'a'}, {"/"}},                              // an odd last byte
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeSearchList(c.bytes), c.lines);
}

TEST(SearchListFile, ReadingAMissingFileGivesNothing) {
  TempFolder folder;
  // A missing file and a folder both give no list at all, not an empty one.
  EXPECT_FALSE(readSearchList(folder / "Design_DB.txt"));
  EXPECT_FALSE(readSearchList(folder.path()));
  ASSERT_TRUE(writeSearchList(folder / "Design_DB.txt", {"/x/a.tap"}));
  EXPECT_EQ(readSearchList(folder / "Design_DB.txt"), (std::vector<std::string>{"/x/a.tap"}));
  EXPECT_EQ(readBytes(folder / "Design_DB.txt").substr(0, 2), "\xFF\xFE");
}
