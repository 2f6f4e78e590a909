// The user hoop file "zvocustom.cus": five 6-byte entries (number, type, size 1 and size 2 as
// little-endian 16-bit millimetres), read up to 30 bytes and written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/formats/UserFrames.h"
#include "tests/support/TempFolder.h"

namespace {

// Bytes 1, 2, 3, ... up to `count`.
std::string counting(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

TEST(UserFrames, TheFirstThirtyBytesTheRestZero) {
  TempFolder folder;
  struct Case {
    const char* name;
    int size;  // -1: no file
    int taken;
  };
  const Case cases[] = {{"missing", -1, 0}, {"empty", 0, 0}, {"short", 10, 10}, {"exact", 30, 30}, {"long", 40, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / (std::string(c.name) + ".cus");
    if (c.size >= 0) writeBytes(path, counting(c.size));
    const UserFrames frames = ReadUserFrames(path);
    for (int i = 0; i < UserFrameFileSize; ++i)
      EXPECT_EQ(frames[static_cast<std::size_t>(i)], i < c.taken ? i + 1 : 0) << "byte " << i;
  }
  // A folder in the file's place reads as no file.
  EXPECT_EQ(ReadUserFrames(folder.path()), UserFrames{});
}

TEST(UserFrames, EntriesFieldByField) {
  TempFolder folder;
  // Entry 0: round 150 mm; entry 1: rectangle 300 x 200 mm (0x012C, 0x00C8); 12 bytes in all.
  const std::string twelve("\x00\x00\x96\x00\x00\x00\x01\x01\x2C\x01\xC8\x00", 12);
  writeBytes(folder / "zvocustom.cus", twelve);
  const UserFrames frames = ReadUserFrames(folder / "zvocustom.cus");
  EXPECT_EQ(UserFrameAt(frames, 0), (UserFrameEntry{0, UserFrameEntry::Round, 150, 0}));
  EXPECT_EQ(UserFrameAt(frames, 1), (UserFrameEntry{1, UserFrameEntry::Rectangle, 300, 200}));
  for (int i = 2; i < UserFrameCount; ++i) EXPECT_EQ(UserFrameAt(frames, i), UserFrameEntry{}) << i;
  EXPECT_EQ(UserFrameText(UserFrameAt(frames, 0)), "  150");
  EXPECT_EQ(UserFrameText(UserFrameAt(frames, 1)), "  300 * 200");
  EXPECT_EQ(UserFrameText(UserFrameAt(frames, 2)), "  Custom");
  EXPECT_EQ(UserFrameText({0, UserFrameEntry::Rectangle, 0, 200}), "  Custom");
  EXPECT_EQ(UserFrameText({0, UserFrameEntry::Rectangle, 65535, 65535}), "  65535 * 65535");
  EXPECT_EQ(UserFrameAt(frames, 5), UserFrameEntry{});
  EXPECT_EQ(UserFrameAt(frames, -1), UserFrameEntry{});

  // Written back: all 30 bytes, the first 12 as they were.
  ASSERT_TRUE(WriteUserFrames(folder / "zvocustom.cus", frames));
  EXPECT_EQ(readBytes(folder / "zvocustom.cus"), twelve + std::string(18, '\0'));
}

TEST(UserFrames, SetAnEntryAndRoundTripThroughTheFile) {
  TempFolder folder;
  UserFrames frames{};
  SetUserFrame(frames, 4, {4, UserFrameEntry::Rectangle, 0x1234, 0xABCD});
  SetUserFrame(frames, 7, {7, UserFrameEntry::Round, 99, 0});  // no such entry: nothing
  EXPECT_EQ(frames[24], 4);
  EXPECT_EQ(frames[25], 1);
  EXPECT_EQ(frames[26], 0x34);
  EXPECT_EQ(frames[27], 0x12);
  EXPECT_EQ(frames[28], 0xCD);
  EXPECT_EQ(frames[29], 0xAB);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(frames[static_cast<std::size_t>(i)], 0) << i;

  // A missing file is created.
  const auto path = folder / "zvocustom.cus";
  ASSERT_TRUE(WriteUserFrames(path, frames));
  EXPECT_EQ(std::filesystem::file_size(path), 30u);
  EXPECT_EQ(ReadUserFrames(path), frames);
}

TEST(UserFrames, AWriteThatFailsSaysSoAndLeavesNoFile) {
  TempFolder folder;
  // The file's place is taken by a folder: the file cannot be replaced.
  std::filesystem::create_directory(folder / "zvocustom.cus");
  const WriteResult result = WriteUserFrames(folder / "zvocustom.cus", UserFrames{});
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "zvocustom.cus"));
  // A folder that is not there.
  EXPECT_FALSE(WriteUserFrames(folder / "missing" / "zvocustom.cus", UserFrames{}));
  // Nothing half-written beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
