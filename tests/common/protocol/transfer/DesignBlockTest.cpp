#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/protocol/transfer/DesignBlockFrame.h"
#include "common/protocol/transfer/DesignBlockReader.h"
#include "common/protocol/transfer/DesignListOperations.h"
#include "common/protocol/transfer/DesignSendKind.h"
#include "tests/support/TempFolder.h"

namespace {

// A file whose byte i is (i * 7 + 3) & 0xFF, so every block's bytes are told apart.
std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

struct BlockCase {
  const char* name;
  std::size_t fileSize;
  std::uint32_t blocks;
  std::size_t firstFileByte;  // the file byte the first block begins with
  std::size_t lastDataBytes;  // file bytes in the last block; the rest is zero
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name << " of " << c.fileSize << " bytes"; }

class BlockTable : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockTable, FramesCarryTheFileAfterItsHeader) {
  const BlockCase& c = GetParam();
  TempFolder folder;
  const std::string content = patterned(c.fileSize);
  writeBytes(folder / c.name, content);

  DesignBlockReader reader;
  ASSERT_EQ(reader.open(folder / c.name), DesignBlockReader::Status::Ok);
  ASSERT_EQ(reader.blockCount(), c.blocks);

  for (std::uint32_t k = 1; k <= c.blocks; ++k) {
    Bytes frame;
    ASSERT_TRUE(reader.frame(k, frame));
    ASSERT_EQ(frame.size(), 3087u);
    EXPECT_EQ(le::u16(frame, 9), k);
    EXPECT_EQ(le::u16(frame, 11), c.blocks);
    const std::size_t dataBytes = k == c.blocks ? c.lastDataBytes : 3072;
    const std::size_t fileStart = c.firstFileByte + (k - 1) * 3072;
    EXPECT_EQ(std::string(frame.begin() + 13, frame.begin() + 13 + static_cast<long>(dataBytes)),
              content.substr(fileStart, dataBytes));
    for (std::size_t i = 13 + dataBytes; i < 3085; ++i) ASSERT_EQ(frame[i], 0) << "padding byte " << i;
  }
  Bytes beyond;
  EXPECT_FALSE(reader.frame(c.blocks + 1, beyond));
}

INSTANTIATE_TEST_SUITE_P(
    Designs, BlockTable,
    ::testing::Values(BlockCase{"one.tap", 3072, 1, 0, 3072}, BlockCase{"two.tap", 3073, 2, 0, 1},
                      BlockCase{"header.dst", 512 + 6144, 2, 512, 3072}, BlockCase{"small.uxy", 256 + 100, 1, 256, 100},
                      BlockCase{"empty.dst", 512, 0, 512, 0}, BlockCase{"short.dst", 100, 0, 512, 0},
                      BlockCase{"upper.DSZ", 512 + 3072 * 3 + 5, 4, 512, 5}, BlockCase{"mixed.Dsb", 512 + 3072 + 7, 2, 512, 7},
                      BlockCase{"data.dat", 4000, 2, 0, 928}, BlockCase{"other.u01", 256 + 3072, 1, 256, 3072}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return name;
    });

TEST(DesignSendKind, ByTheFileNamesExtensionInAnyCase) {
  EXPECT_EQ(designSendKindFor("/a/b.tap"), DesignSendKind::Tape);
  EXPECT_EQ(designSendKindFor("/a/b.Dst"), DesignSendKind::Tajima);
  EXPECT_EQ(designSendKindFor("/a/b.DSB"), DesignSendKind::Tajima);
  EXPECT_EQ(designSendKindFor("/a/b.dsz"), DesignSendKind::Tajima);
  EXPECT_EQ(designSendKindFor("/a/b.DAT"), DesignSendKind::DesignData);
  EXPECT_EQ(designSendKindFor("/a/b.uxy"), DesignSendKind::Uxy);
  EXPECT_EQ(designSendKindFor("/a/b.U01"), DesignSendKind::Uxy);
  // Only the file name's last extension counts, never a dot in a folder name.
  EXPECT_EQ(designSendKindFor("/designs.dst/flower.tap"), DesignSendKind::Tape);
  EXPECT_EQ(designSendKindFor("/a/flower.old.dst"), DesignSendKind::Tajima);
  // Anything else goes whole, as a tape.
  EXPECT_EQ(designSendKindFor("/a/b.txt"), DesignSendKind::Tape);
  EXPECT_EQ(designSendKindFor("/a/noextension"), DesignSendKind::Tape);
}

TEST(DesignPayload, BlockCountMustFitSixteenBits) {
  const DesignPayload largest = planDesignPayload(DesignSendKind::Tape, std::uint64_t{65535} * 3072);
  EXPECT_FALSE(largest.tooLarge);
  EXPECT_EQ(largest.blockCount, 65535u);
  const DesignPayload over = planDesignPayload(DesignSendKind::Tape, std::uint64_t{65535} * 3072 + 1);
  EXPECT_TRUE(over.tooLarge);
  EXPECT_TRUE(planDesignPayload(DesignSendKind::Tajima, std::uint64_t{65535} * 3072 + 513).tooLarge);
  EXPECT_FALSE(planDesignPayload(DesignSendKind::Tajima, std::uint64_t{65535} * 3072 + 512).tooLarge);
}

TEST(DesignBlockReader, RefusesAPayloadTooLargeForTheBlockCount) {
  TempFolder folder;
  const auto path = folder / "huge.tap";
  writeBytes(path, "");
  std::filesystem::resize_file(path, std::uintmax_t{65536} * 3072);  // sparse: costs no disk
  DesignBlockReader reader;
  EXPECT_EQ(reader.open(path), DesignBlockReader::Status::TooLarge);
}

// One design sent to many machines is read from its file once: a block one reader has read is
// what every other reader of the same file state sends. Shown by changing the file's bytes
// behind the readers' backs while keeping its size and time.
TEST(DesignBlockReader, ReadersOfOneFileReadEachBlockOnce) {
  TempFolder folder;
  const auto path = folder / "shared.tap";
  const std::string content = patterned(3 * 3072);
  writeBytes(path, content);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  DesignBlockReader first;
  DesignBlockReader second;
  ASSERT_EQ(first.open(path), DesignBlockReader::Status::Ok);
  ASSERT_EQ(second.open(path), DesignBlockReader::Status::Ok);
  Bytes fromFirst;
  ASSERT_TRUE(first.frame(1, fromFirst));

  {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_NE(fd, -1);
    const std::string other(3 * 3072, 'X');
    ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  }
  Bytes fromSecond;
  ASSERT_TRUE(second.frame(1, fromSecond));
  EXPECT_EQ(fromSecond, fromFirst) << "block 1 was read again";
  // A block nobody had read yet comes from the file as it is now.
  Bytes third;
  ASSERT_TRUE(second.frame(2, third));
  EXPECT_EQ(third[DesignBlockDataOffset], 'X');

  // Once every reader has let go, a new one reads the file afresh.
  first.close();
  second.close();
  DesignBlockReader later;
  ASSERT_EQ(later.open(path), DesignBlockReader::Status::Ok);
  Bytes afresh;
  ASSERT_TRUE(later.frame(1, afresh));
  EXPECT_EQ(afresh[DesignBlockDataOffset], 'X');
}

TEST(DesignBlockFrame, ByteExactHeaderAndEnd) {
  const Bytes data{1, 2, 3};
  const Bytes frame = buildDesignBlockFrame(0x0102, 0x0304, data);
  ASSERT_EQ(frame.size(), 3087u);
  const Bytes head(frame.begin(), frame.begin() + 16);
  EXPECT_EQ(head, (Bytes{0x55, 0x3C, 0x55, 0x4D, 0x09, 0x0C, 'P', 'P', 'S', 0x02, 0x01, 0x04, 0x03, 1, 2, 3}));
  EXPECT_EQ(frame[3085], 0x0D);
  EXPECT_EQ(frame[3086], 0x00);
}

TEST(DesignBlockFrame, SidecarIsBlockOneOfOne) {
  Bytes sidecar(3072);
  for (std::size_t i = 0; i < sidecar.size(); ++i) sidecar[i] = static_cast<std::uint8_t>(i);
  const Bytes frame = buildSidecarBlockFrame(sidecar);
  EXPECT_EQ(le::u16(frame, 9), 1);
  EXPECT_EQ(le::u16(frame, 11), 1);
  EXPECT_TRUE(std::equal(sidecar.begin(), sidecar.end(), frame.begin() + 13));
  // A short sidecar file leaves the rest zero.
  const Bytes shortFrame = buildSidecarBlockFrame(Bytes(10, 0xAB));
  EXPECT_EQ(shortFrame[22], 0xAB);
  EXPECT_EQ(shortFrame[23], 0x00);
}

TEST(DesignBlockFrame, ErrorClearIsElevenBytes) {
  EXPECT_EQ(buildErrorClearFrame(), (Bytes{0x55, 0x3C, 0x55, 'E', 0x05, 0x00, 'C', 'R', 0x00, 0x0D, 0x00}));
}

TEST(BlockAnswer, OnlyYAcceptsAndAShortFrameSaysNothing) {
  Bytes ack{0x55, 0x3E, 0x55, 'M', 0x08, 0x00, 'P', 'P', 'R', 0, 0, 0, 0, 'Y', 0x0D, 0x00};
  EXPECT_TRUE(isBlockAcknowledge(ack));
  EXPECT_EQ(readBlockAnswer(ack), BlockAnswer::Accepted);
  ack[13] = 'N';
  EXPECT_EQ(readBlockAnswer(ack), BlockAnswer::Refused);
  ack[13] = 'y';
  EXPECT_EQ(readBlockAnswer(ack), BlockAnswer::Refused);
  const Bytes cut(ack.begin(), ack.begin() + 13);
  EXPECT_EQ(readBlockAnswer(cut), std::nullopt);
  Bytes other = ack;
  other[8] = 'E';
  EXPECT_FALSE(isBlockAcknowledge(other));
}

// The machine's replies around a send, closed by 0x0D 0x00: the closing bytes are never an
// answer, a stitch count or a list entry.
TEST(BlockAnswer, ClosingBytesAreNoAnswer) {
  const Bytes noAnswer{0x55, 0x3E, 0x55, 'M', 0x08, 0x00, 'P', 'P', 'R', 0, 0, 0, 0, 0x0D, 0x00};
  EXPECT_EQ(readBlockAnswer(noAnswer), std::nullopt);
}

// M "PPE": number 9, name 10-17, stitches 18-20; M "PPF": number 9-10, name 11-18, stitches
// 19-21; M "PPN": current 9, 16-byte entries from 10 (number +0, name +2, stitches +12).
TEST(DesignReplies, ReadBeforeTheirEndMark) {
  const auto closed = [](std::string_view letters, Bytes data) {
    Bytes frame{0x55, 0x3E, 0x55, 'M', 0, 0};
    frame.insert(frame.end(), letters.begin(), letters.end());
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(0x0D);
    frame.push_back(0x00);
    frame[4] = static_cast<std::uint8_t>(frame.size() - 6);
    return frame;
  };
  const Bytes ppe{7, 'L', 'O', 'G', 'O', 0, 0, 0, 0, 0x34, 0x12, 0x01};
  const auto eight = readConfirmation8(closed("PPE", ppe));
  ASSERT_TRUE(eight.has_value());
  EXPECT_EQ(eight->number, 7);
  EXPECT_EQ(eight->name, "LOGO");
  EXPECT_EQ(eight->stitches, 0x011234);
  // The stitches' top byte missing: the mark's 0x0D would be read as it.
  EXPECT_EQ(readConfirmation8(closed("PPE", Bytes(ppe.begin(), ppe.end() - 1))), std::nullopt);
  EXPECT_EQ(readConfirmation8(closed("PPE", Bytes(ppe.begin(), ppe.end() - 2))), std::nullopt);

  const Bytes ppf{0x2C, 0x01, 'S', 'T', 'A', 'R', 0, 0, 0, 0, 0x10, 0x00, 0x00};
  const auto sixteen = readConfirmation16(closed("PPF", ppf));
  ASSERT_TRUE(sixteen.has_value());
  EXPECT_EQ(sixteen->number, 300);
  EXPECT_EQ(sixteen->stitches, 16);
  EXPECT_EQ(readConfirmation16(closed("PPF", Bytes(ppf.begin(), ppf.end() - 1))), std::nullopt);

  Bytes names{4};
  for (const std::uint8_t number : {4, 9}) {
    Bytes entry(16, 0);
    entry[0] = number;
    entry[2] = 'A';
    entry[12] = 100;
    names.insert(names.end(), entry.begin(), entry.end());
  }
  const auto whole = readPatternNames8(closed("PPN", names));
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->current, 4);
  ASSERT_EQ(whole->designs.size(), 2u);
  // The second entry's last two bytes missing: the mark would complete it.
  const auto cut = readPatternNames8(closed("PPN", Bytes(names.begin(), names.end() - 2)));
  ASSERT_TRUE(cut.has_value());
  ASSERT_EQ(cut->designs.size(), 1u);
  EXPECT_EQ(cut->designs[0].number, 4);
  EXPECT_EQ(cut->designs[0].stitches, 100);
  // No current design: the mark's 0x0D would be design 13.
  EXPECT_EQ(readPatternNames8(closed("PPN", {})), std::nullopt);
}

}  // namespace
