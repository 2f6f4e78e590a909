// Registration of designs for production without a window: the sewing-time estimate over real
// design files written out byte by byte, the search for earlier registrations over real record
// files in a temporary production folder, the number filter, the design name and the checks
// made before anything is written.
#include "lan/production/model/DesignRegistration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Tape records (Zorvo form), written out by hand: byte 1 carries x +1 (bit 0), x +9 (bit 2),
// y +1 (bit 7); byte 2 the same digits times 3 (bit 4: y -27, bit 6: y -3); byte 3 bits 0 and
// 1 always set, 0xC3 a colour change, 0xF3 the end.
const std::string Stitch10Minus30("\x05\x50\x03", 3);  // x +9 +1, y -27 -3
const std::string Stitch1Plus1("\x81\x00\x03", 3);      // x +1, y +1
const std::string ColourChange("\x00\x00\xC3", 3);
const std::string EndRecord("\x00\x00\xF3", 3);

std::string repeat(const std::string& record, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += record;
  return out;
}

SewingTimeEstimate estimateFile(const fs::path& path) {
  SewingTimeEstimate estimate{-1, -1};
  EXPECT_TRUE(EstimateSewingTime(path, estimate.profile1Ms, estimate.profile2Ms)) << path;
  return estimate;
}

StitchRecord rec(int b0, int b1) { return {static_cast<std::uint8_t>(b0), static_cast<std::uint8_t>(b1)}; }

}  // namespace

// The bands of the speed tables, at their edges.
TEST(SewingTime, SpeedTableBands) {
  struct Band {
    int m;
    std::int32_t profile1, profile2;
  };
  const Band bands[] = {{0, 1040, 820},  {10, 1040, 820}, {11, 1030, 810}, {16, 1030, 800}, {30, 970, 770},
                        {31, 920, 730},  {50, 830, 680},  {51, 770, 650},  {100, 550, 470}, {101, 530, 460},
                        {110, 530, 460}, {111, 500, 420}, {115, 500, 420}, {116, 500, 410}, {127, 500, 410}};
  for (const Band& band : bands) {
    EXPECT_EQ(sewingSpeedsProfile1()[static_cast<std::size_t>(band.m)], band.profile1) << band.m;
    EXPECT_EQ(sewingSpeedsProfile2()[static_cast<std::size_t>(band.m)], band.profile2) << band.m;
  }
}

// Real tape files: a short stitch costs 60000 / 1040 = 57 ms (profile 2: 73), a stitch whose
// look-ahead reaches 30 costs 61 / 77; the start 1000, each colour change 5000, the end 5000
// and 5000 more. The reader puts block 1's colour change in front of the file's records.
TEST(SewingTime, TapeFilesAreEstimatedByTheTables) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::int32_t profile1, profile2;
  };
  const Case cases[] = {
      // One block, no stitch: 1000 + 5000 + 5000 + 5000.
      {"empty.tap", EndRecord, 16000, 16000},
      // [10, -30] then three short stitches: the long one at m = 30, the others at m = 1.
      {"long.tap", Stitch10Minus30 + repeat(Stitch1Plus1, 3) + EndRecord, 16000 + 61 + 3 * 57, 16000 + 77 + 3 * 73},
      // The look-ahead stops before a colour change: the stitch before it is not slowed by the
      // long stitch of the next block.
      {"blocks.tap", Stitch1Plus1 + ColourChange + Stitch10Minus30 + EndRecord, 21000 + 57 + 61, 21000 + 73 + 77},
      // Upper-case extension, still a tape.
      {"SHORT.TAP", Stitch1Plus1 + EndRecord, 16000 + 57, 16000 + 73},
  };
  for (const Case& c : cases) {
    writeBytes(dir / c.name, c.bytes);
    const SewingTimeEstimate estimate = estimateFile(dir / c.name);
    EXPECT_EQ(estimate.profile1Ms, c.profile1) << c.name;
    EXPECT_EQ(estimate.profile2Ms, c.profile2) << c.name;
  }
  EXPECT_EQ(sewingMinutesOf(16000), 1);
}

// A .dst is read by its own reader (a 512-byte header before the records): read as a tape,
// the header's bytes would be taken for stitches.
TEST(SewingTime, DstFamilyByExtension) {
  TempFolder dir;
  std::string header(512, ' ');
  header.replace(0, 3, "LA:");
  header[511] = '\x1A';
  for (const char* name : {"rose.dst", "ROSE.DST"}) {
    writeBytes(dir / name, header + Stitch10Minus30 + repeat(Stitch1Plus1, 3) + EndRecord);
    const SewingTimeEstimate estimate = estimateFile(dir / name);
    EXPECT_EQ(estimate.profile1Ms, 16000 + 61 + 3 * 57) << name;
    EXPECT_EQ(estimate.profile2Ms, 16000 + 77 + 3 * 73) << name;
  }
}

// A design that cannot be read leaves both outputs as they were.
TEST(SewingTime, UnreadableDesignChangesNothing) {
  TempFolder dir;
  std::int32_t profile1 = 42;
  std::int32_t profile2 = 43;
  EXPECT_FALSE(EstimateSewingTime(dir / "missing.tap", profile1, profile2));
  fs::create_directory(dir / "folder.tap");
  EXPECT_FALSE(EstimateSewingTime(dir / "folder.tap", profile1, profile2));
  EXPECT_EQ(profile1, 42);
  EXPECT_EQ(profile2, 43);
}

// The look-ahead over stitch lists as the readers leave them.
TEST(SewingTime, LookAhead) {
  struct Case {
    const char* what;
    std::vector<StitchRecord> records;
    std::int32_t profile1, profile2;
  };
  const Case cases[] = {
      // A second 0x80 (a record [0x80, 0x80], no end) in the window reads as 128: held at the
      // last band, 120 / 146 ms. The record itself is skipped.
      {"0x80 record in the window", {rec(0x81, 1), rec(1, 1), rec(0x80, 0x80), rec(0x80, 0)}, 16000 + 120,
       16000 + 146},
      // A stitch whose dy byte is 0x80 (-128).
      {"0x80 dy byte", {rec(0x81, 1), rec(5, 0x80), rec(0x80, 0)}, 16000 + 120, 16000 + 146},
      // A jump marker in the window counts as 126; the marker itself costs nothing.
      {"jump marker", {rec(0x81, 1), rec(1, 1), rec(0x82, 0), rec(2, 2), rec(0x80, 0)}, 16000 + 120 + 57,
       16000 + 146 + 73},
      // Eight records: the first stitch does not see the ninth record (60: 770 / 640 a minute,
      // 77 / 93 ms), the eight after it do.
      {"eight records", {rec(0x81, 1), rec(1, 1), rec(1, 1), rec(1, 1), rec(1, 1), rec(1, 1), rec(1, 1), rec(1, 1),
                         rec(1, 1), rec(60, 0), rec(0x80, 0)},
       16000 + 57 + 8 * 77, 16000 + 73 + 8 * 93},
      // No end record: the list's end still costs the last 5000.
      {"no end record", {rec(0x81, 1), rec(1, 1)}, 1000 + 5000 + 57 + 5000, 1000 + 5000 + 73 + 5000},
  };
  for (const Case& c : cases) {
    const SewingTimeEstimate estimate = estimateSewingTime(c.records);
    EXPECT_EQ(estimate.profile1Ms, c.profile1) << c.what;
    EXPECT_EQ(estimate.profile2Ms, c.profile2) << c.what;
  }
}

TEST(SewingTime, MinutesAreWholeAndAtLeastOne) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1}, {16000, 1}, {119999, 1}, {120000, 2}, {3599999, 59}};
  for (const auto& [ms, minutes] : cases) EXPECT_EQ(sewingMinutesOf(ms), minutes) << ms;
}

namespace {

// A record file as production control keeps it, written out by hand: designNo at 0, designPath
// at 256, threadNo (u16 each) from 512; `size` bytes in all.
std::string recordBytes(const std::string& designNo, const std::string& designPath,
                        const std::vector<std::uint16_t>& threads, std::size_t size = 1536) {
  std::string bytes(size, '\0');
  bytes.replace(0, designNo.size(), designNo);
  bytes.replace(256, designPath.size(), designPath);
  for (std::size_t i = 0; i < threads.size(); ++i) {
    bytes[512 + 2 * i] = static_cast<char>(threads[i] & 0xFF);
    bytes[513 + 2 * i] = static_cast<char>(threads[i] >> 8);
  }
  return bytes;
}

class FindRecord : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir.path() / "Production" / "DesignData"); }
  ProductionFolder folder() const { return ProductionFolder(dir.path() / "Production"); }
  void write(const std::string& file, const std::string& bytes) {
    writeBytes(dir.path() / "Production" / "DesignData" / file, bytes);
  }
  FoundDesignRecord find(const std::string& path, std::vector<std::vector<std::string>>* offered = nullptr,
                         std::size_t answer = 0) {
    return FindDesignRecord(folder(), path, [&](const std::vector<std::string>& numbers) {
      if (offered) offered->push_back(numbers);
      return answer;
    });
  }
  TempFolder dir;
};

}  // namespace

TEST_F(FindRecord, NoRecordsAndNoFolder) {
  EXPECT_EQ(find("/d/flower.tap").result, DesignRecordResult::NoFiles);
  EXPECT_EQ(FindDesignRecord(ProductionFolder(dir.path() / "nowhere"), "/d/flower.tap", {}).result,
            DesignRecordResult::NoFiles);
  write("A1.dat", recordBytes("A1", "/d/other.tap", {3}));
  EXPECT_EQ(find("/d/flower.tap").result, DesignRecordResult::NoMatch);
}

// The stored path must begin with the design's: the same path, or a longer one with the same
// start; a shorter one does not match.
TEST_F(FindRecord, StoredPathBeginsWithTheDesignsPath) {
  write("A1.dat", recordBytes("A1", "/d/flower.tap", {2, 7, 2}));
  FoundDesignRecord found = find("/d/flower.tap");
  ASSERT_EQ(found.result, DesignRecordResult::Found);
  EXPECT_EQ(found.record.designNo, "A1");
  EXPECT_EQ(found.designPath, "/d/flower.tap");
  EXPECT_EQ(found.record.threadNo[0], 2);
  EXPECT_EQ(found.record.threadNo[1], 7);
  EXPECT_EQ(found.record.threadNo[2], 2);

  EXPECT_EQ(find("/d/flower").result, DesignRecordResult::Found);  // the stored one is longer
  EXPECT_EQ(find("/d/flower.tap2").result, DesignRecordResult::NoMatch);
  EXPECT_EQ(find("").result, DesignRecordResult::NoMatch);
}

// Two registrations: the pick list offers both numbers in name order, the choice is taken.
TEST_F(FindRecord, SeveralMatchesGoThroughThePickList) {
  write("B2.dat", recordBytes("B2", "/d/flower.tap", {5}));
  write("A1.dat", recordBytes("A1", "/d/flower.tap", {4}));
  std::vector<std::vector<std::string>> offered;
  const FoundDesignRecord found = find("/d/flower.tap", &offered, 1);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], (std::vector<std::string>{"A1", "B2"}));
  ASSERT_EQ(found.result, DesignRecordResult::Found);
  EXPECT_EQ(found.record.designNo, "B2");
  EXPECT_EQ(found.record.threadNo[0], 5);

  offered.clear();
  write("C3.dat", recordBytes("C3", "/d/rose.tap", {5}));
  EXPECT_EQ(find("/d/rose.tap", &offered).record.designNo, "C3");
  EXPECT_TRUE(offered.empty());  // one match: no pick list
}

// A file over 1536 bytes (listed first) is passed over, and the search goes on to the later
// ones; so is a record without a number. A short file reads as zeros past its end.
TEST_F(FindRecord, OversizeFilesAreSkipped) {
  write("0big.dat", recordBytes("0big", "/d/flower.tap", {9}, 1537));
  write("1none.dat", recordBytes("", "/d/flower.tap", {9}));
  write("A1.dat", recordBytes("A1", "/d/flower.tap", {2}));
  std::vector<std::vector<std::string>> offered;
  const FoundDesignRecord found = find("/d/flower.tap", &offered);
  ASSERT_EQ(found.result, DesignRecordResult::Found);
  EXPECT_EQ(found.record.designNo, "A1");
  EXPECT_TRUE(offered.empty());

  write("B1.dat", recordBytes("B1", "/d/short.tap", {}, 300));
  EXPECT_EQ(find("/d/short.tap").record.designNo, "B1");
}

// The folder is the production folder handed in: a registration in another folder is not seen.
TEST_F(FindRecord, OnlyTheGivenProductionFolderIsSearched) {
  write("A1.dat", recordBytes("A1", "/d/flower.tap", {2}));
  TempFolder other;
  fs::create_directories(other.path() / "DesignData");
  EXPECT_EQ(FindDesignRecord(ProductionFolder(other.path()), "/d/flower.tap", {}).result, DesignRecordResult::NoFiles);
  EXPECT_EQ(FindDesignRecord(folder(), "/d/flower.tap", {}).result, DesignRecordResult::Found);
}

// Typing into the number box: a character that is not allowed, or a sixteenth one, is removed
// again and the caret goes back by one.
TEST(DesignNumber, InputFilter) {
  struct Case {
    std::u32string text;
    std::size_t caret;
    std::u32string kept;
    std::size_t keptCaret;
  };
  const Case cases[] = {
      {U"Ab9_[x](y) -z", 13, U"Ab9_[x](y) -z", 13},
      {U"AB/", 3, U"AB", 2},
      {U"A/B", 2, U"AB", 1},
      {U"0123456789ABCDEF", 16, U"0123456789ABCDE", 15},
      {U"01234X56789ABCDE", 6, U"0123456789ABCDE", 5},  // typed in the middle
      {U"AB\u00E9", 3, U"AB", 2},                        // a letter outside ASCII
      {U"a.b", 2, U"ab", 1},
      {U"a/b", 3, U"ab", 2},                             // pasted
  };
  for (const Case& c : cases) {
    const DesignNumberInput kept = filterDesignNumber(c.text, c.caret);
    EXPECT_EQ(kept.text, c.kept);
    EXPECT_EQ(kept.caret, c.keptCaret);
  }
}

TEST(DesignName, FromTheFileName) {
  const std::string name60(60, 'n');
  const std::pair<std::string, std::string> cases[] = {
      {"flower.tap", "flower"},
      {"a.bc", "a.bc"},  // exactly four characters
      {"ab.cde", "ab"},
      {"abc.de", "abc.de"},  // only a three-letter extension goes
      {"noext", "noext"},
      {"my.design.dst", "my.design"},
      {"rose.jpeg", "rose.jpeg"},
      {std::string(64, 'x'), std::string(64, 'x')},
      {std::string(65, 'x'), "Error file name"},
      {name60 + ".tap", name60},
      {name60 + "a.tap", "Error file name"},  // 65 characters before the cut
      {"", "Error file name"},
      {"r\xC3\xB6se.tap", "r_se"},  // one '_' for each character outside ASCII
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(designNameOf(file), name) << file;
}

// The checks of "Design Entry", in their order.
TEST(RegistrationChecks, Refusals) {
  const std::vector<std::uint16_t> three{2, 7, 2};
  const std::vector<std::uint16_t> secondUnassigned{2, 0, 2};
  const std::vector<std::uint16_t> blocks513(513, 1);
  const std::vector<std::uint16_t> blocks512(512, 1);
  const std::string path255 = "/" + std::string(254, 'p');
  const std::string path256 = "/" + std::string(255, 'p');
  struct Case {
    const char* what;
    std::string number;
    std::string path;
    std::size_t colours;
    std::vector<std::uint16_t> threads;
    RegistrationRefusal refusal;
  };
  const Case cases[] = {
      {"fine", "FL-001", "/d/flower.tap", 3, three, RegistrationRefusal::None},
      {"no number", "", "/d/flower.tap", 3, three, RegistrationRefusal::NoDesignNumber},
      {"no number before the rest", "", path256, 513, blocks513, RegistrationRefusal::NoDesignNumber},
      {"block 2 unassigned", "FL-001", "/d/flower.tap", 3, secondUnassigned, RegistrationRefusal::ThreadMissing},
      {"513 blocks", "FL-001", "/d/flower.tap", 513, blocks513, RegistrationRefusal::TooManyColorBlocks},
      {"513 colour changes", "FL-001", "/d/flower.tap", 513, blocks512, RegistrationRefusal::TooManyColorBlocks},
      {"512 blocks", "FL-001", "/d/flower.tap", 512, blocks512, RegistrationRefusal::None},
      {"256-byte path", "FL-001", path256, 3, three, RegistrationRefusal::PathTooLong},
      {"255-byte path", "FL-001", path255, 3, three, RegistrationRefusal::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkRegistration(c.number, c.path, c.colours, c.threads), c.refusal) << c.what;
}

// The record's bytes as production control lays them out: designNo at 0, designName at 16,
// stitchCount at 80, sewingMinutes at 84, height 88, width 90, colorCount 92 (little-endian),
// designPath at 256, threadNo from 512; every other byte zero.
TEST(RegistrationRecord, Bytes) {
  RegistrationInput input;
  input.designNo = "FL-001";
  input.designPathBytes = "/d/flower.tap";
  input.fileName = "flower.tap";
  input.info.stitches = 0x012345;
  input.info.colorChanges = 3;
  input.info.width = 0x0201;
  input.info.height = 0x0403;
  input.sewingMinutes = 7;
  input.threads = {2, 0x0307, 2};
  const Bytes bytes = buildDesignRecord(input).write();
  ASSERT_EQ(bytes.size(), 1536u);
  std::string expected(1536, '\0');
  expected.replace(0, 6, "FL-001");
  expected.replace(16, 6, "flower");
  expected.replace(80, 4, std::string("\x45\x23\x01\x00", 4));
  expected.replace(84, 4, std::string("\x07\x00\x00\x00", 4));
  expected.replace(88, 2, "\x03\x04");
  expected.replace(90, 2, "\x01\x02");
  expected.replace(92, 2, std::string("\x03\x00", 2));
  expected.replace(256, 13, "/d/flower.tap");
  expected.replace(512, 6, std::string("\x02\x00\x07\x03\x02\x00", 6));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}
