#include "common/core/TextLines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(TextLines, WritesEveryLineWithCrLf) {
  TempFolder dir;
  const Lines lines = {"Head 1      12", "", "Total  5", "caf\xE9"};
  const WriteResult result = writeCrLfTextFile(dir / "host.zvo", lines);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(readBytes(dir / "host.zvo"), std::string("Head 1      12\r\n\r\nTotal  5\r\ncaf\xE9\r\n"));

  // Rewriting replaces the whole file; no lines: an empty file.
  ASSERT_TRUE(writeCrLfTextFile(dir / "host.zvo", Lines{}).ok);
  EXPECT_EQ(readBytes(dir / "host.zvo"), "");
  EXPECT_TRUE(fs::exists(dir / "host.zvo"));
}

TEST(TextLines, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  TempFolder dir;
  // A target name of 250 bytes exists, but the temporary name beside it would be too long.
  const std::string longName(250, 'r');
  writeBytes(dir / longName, "old report\r\n");
  const WriteResult result = writeCrLfTextFile(dir / longName, Lines{"new"});
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(readBytes(dir / longName), "old report\r\n");

  writeBytes(dir / "file", "x");
  EXPECT_FALSE(writeCrLfTextFile(dir / "file" / "host.zvo", Lines{"a"}).ok);
}

TEST(TextLines, SplitsAtCrLfAndLf) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\nc", {"a", "b", "c"}},    // the last line without an end counts
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"a\n\n", {"a", ""}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\rb\r\n", {"a\rb"}},           // a CR inside a line is text
      {"a\r\r\n", {"a\r"}},             // only the CR right before LF goes
      {"a\r", {"a"}},                   // a CR LF cut short at the end
      {"\xE9t\xE9\r\n", {"\xE9t\xE9"}},  // bytes kept as they are
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitTextLines(c.text), c.lines) << c.text;
}

TEST(TextLines, ReadsBackWhatWasWritten) {
  TempFolder dir;
  writeBytes(dir / "mixed.txt", "one\r\ntwo\nthree");
  const TextFileLines mixed = readTextFileLines(dir / "mixed.txt");
  ASSERT_EQ(mixed.status, TextReadStatus::Ok);
  EXPECT_EQ(mixed.lines, (Lines{"one", "two", "three"}));

  const Lines written = {"No.  1", "", "  3.14%"};
  ASSERT_TRUE(writeCrLfTextFile(dir / "round.zvo", written).ok);
  const TextFileLines back = readTextFileLines(dir / "round.zvo");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.lines, written);
}

TEST(TextLines, WhatCannotBeReadIsAStatusNotAnException) {
  TempFolder dir;
  const TextFileLines missing = readTextFileLines(dir / "missing.zvo");
  EXPECT_EQ(missing.status, TextReadStatus::NotFound);
  EXPECT_TRUE(missing.lines.empty());
  EXPECT_FALSE(missing);

  fs::create_directory(dir / "folder");
  EXPECT_EQ(readTextFileLines(dir / "folder").status, TextReadStatus::NotRegularFile);

  // A FIFO is refused at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(readTextFileLines(dir / "fifo").status, TextReadStatus::NotRegularFile);

  writeBytes(dir / "big.txt", std::string(101, 'x'));
  const TextFileLines big = readTextFileLines(dir / "big.txt", 100);
  EXPECT_EQ(big.status, TextReadStatus::TooLarge);
  EXPECT_TRUE(big.lines.empty());
  EXPECT_TRUE(readTextFileLines(dir / "big.txt", 101));
}

}  // namespace
