/*
 * Checks isPlainFileName on names taken from outside data. A name passes only when it is
 * non-empty, is not ".", and holds no "..", no forward or back slash and no control byte (below
 * 0x20, or 0x7F). An optional field length caps how long it may be.
 */
#include "common/core/PlainFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainFileName, NamesFromOutsideData) {
  using namespace std::string_literals;
  struct Case {
    // A std::string, so the case built as "a\0b"s keeps its embedded zero byte.
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"ORDER_7.dat", true},
      {"Zorvo 1_000007.dat", true},
      {"a.b", true},
      {".hidden", true},
      {"Z\xC3\xBCrich", true},  // bytes above 0x7F pass
      {"", false},
      {".", false},  // the folder itself
      {"..", false},
      {"../x", false},
      {"x/..", false},
      {"a..b", false},  // any "..", not only a whole ".." part
      {"...", false},
      {"a/b", false},
      {"/etc", false},
      {"a\\b", false},
      {"..\\x", false},
      {"x\x01", false},
      {"x\x1F", false},
      {"\tx", false},
      {"x\n", false},
      {"x\x7F", false},
      {"a\0b"s, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

TEST(PlainFileName, WithinItsField) {
  // A name of exactly the field's 16 characters passes; one of 17 fails.
  EXPECT_TRUE(isPlainFileName("ABCDEFGHIJKLMNOP", 16));
  EXPECT_FALSE(isPlainFileName("ABCDEFGHIJKLMNOPQ", 16));
  EXPECT_TRUE(isPlainFileName("ABCDEFGHIJKLMNOPQ"));  // no field given: any length
  EXPECT_FALSE(isPlainFileName("../x", 16));
}

}  // namespace
