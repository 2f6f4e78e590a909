// The serial program's reading rules against the LAN program's, its edge cases, and its
// pattern paths, default sidecars, temporary sidecars and save estimate.
#include <gtest/gtest.h>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DefaultSidecar.h"
#include "common/formats/DesignReader.h"
#include "common/formats/PatternPaths.h"
#include "common/formats/SidecarPath.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"

namespace {

Bytes dstFamily(const char* body) {
  Bytes file = tajimaHeader();
  for (auto b : hexBytes(body)) file.push_back(b);
  return file;
}

// The serial program's context with its switch Zv1Rd as given.
struct SerialContext {
  MemorySettingsStore settings;
  DesignReadContext context;
  SerialContext(int zv1Rd, const VolumeInfo* volumes, const std::filesystem::path& dataFolder) {
    writeInt(settings, SerialSettings::Zv1Rd, zv1Rd);
    context = DesignReadContext::serialProgram(&settings, volumes, dataFolder);
  }
};

std::string readWith(const std::filesystem::path& path, const DesignReadContext& context,
                     SidecarHeader* header = nullptr) {
  StitchList list;
  SidecarHeader own = SidecarHeader::Default(path.filename().string());
  const DesignReadResult result =
      readDesign(path, header ? *header : own, list, TapeDialect::Auto, SidecarPlacement::ByDriveKind, context);
  return result ? listText(list) : std::string("failed");
}

}  // namespace

// Small files read with the LAN program's rules and the serial program's: they differ only
// where the serial rules are fields of their own.
TEST(SerialReading, DiffersFromTheLanRulesOnlyInItsFields) {
  TempFolder dir;
  TempFolder data;
  put(dir / "zero.dst", dstFamily("01 00 03 00 00 83 00 00 F3"));  // a zero-length jump
  put(dir / "zero.dsb", dstFamily("E1 00 00 80 00 01 E1 00 00 F8 00 00"));
  put(dir / "zero.dsz", dstFamily("00 00 81 00 01 80 00 00 81 00 00 90"));
  put(dir / "same.tap", hexBytes("50 55 83 04 01 03 00 00 C3 00 00 F3"));
  put(dir / "null.tap", hexBytes("01 00 03 00 00 00 00 00 F3"));  // 00 00 00: a null stitch
  put(dir / "long.dsb", dstFamily("E1 00 00 80 0A 7D F8 00 00"));  // |dx| 125: split, not one stitch
  put(dir / "cut.tap", hexBytes("01 00 03 00 00"));                // a partial last record
  put(dir / "blocks.tap", hexBytes("00 00 C3 00 00 C3"));
  put(dir / "blocks.zv1", sidecarWithNeedles({3, 3, 3}));
  put(dir / "cd.tap", hexBytes("01 00 03"));
  std::filesystem::create_directories(data / "zvoctemp");
  std::filesystem::create_directories(data / "zvoctemp300");
  put(data / "zvoctemp" / "cd.zv1", sidecarWithNeedles({4}));
  put(data / "zvoctemp300" / "cd.zv1", sidecarWithNeedles({2}));

  struct Case {
    const char* name;
    DriveKind volume;
    int zv1Rd;
    const char* lan;
    const char* serial;
  };
  const Case cases[] = {
      {"zero.dst", DriveKind::Fixed, 0, "C1 (1,0) E", "C1 (1,0) J (0,0) E"},
      {"zero.dsb", DriveKind::Fixed, 0, "C1 (1,0) E", "C1 (1,0) J (0,0) E"},
      {"zero.dsz", DriveKind::Fixed, 0, "C1 (1,0) E", "C1 (1,0) J (0,0) E"},
      {"same.tap", DriveKind::Fixed, 0, "C1 J (30,-40) (12,0) C2 E", "C1 J (30,-40) (12,0) C2 E"},
      {"null.tap", DriveKind::Fixed, 0, "C1 (1,0) (0,0) E", "C1 (1,0) (0,0) E"},
      {"long.dsb", DriveKind::Fixed, 0, "C1 (62,5) J (63,5) E", "C1 (62,5) J (63,5) E"},
      {"cut.tap", DriveKind::Fixed, 0, "C1 (1,0)", "C1 (1,0)"},
      // Sidecar switch: 0 reads it (needle 3: colour 53), 1 leaves the block numbers.
      {"blocks.tap", DriveKind::Fixed, 0, "C53 C53 C53", "C53 C53 C53"},
      {"blocks.tap", DriveKind::Fixed, 1, "C53 C53 C53", "C1 C2 C3"},
      // Read-only media: each program's own folder below the data folder (needle 4: 69, 2: 37).
      {"cd.tap", DriveKind::CdRom, 0, "C69 (1,0)", "C37 (1,0)"},
  };
  for (const Case& c : cases) {
    FakeVolumes volumes(c.volume);
    DesignReadContext lan;
    lan.volumes = &volumes;
    lan.temporaryRoot = data.path();
    SerialContext serial(c.zv1Rd, &volumes, data.path());
    EXPECT_EQ(readWith(dir / c.name, lan), c.lan) << c.name << " Zv1Rd " << c.zv1Rd;
    EXPECT_EQ(readWith(dir / c.name, serial.context), c.serial) << c.name << " Zv1Rd " << c.zv1Rd;
  }
}

TEST(SerialReading, SidecarsSwitchedOffLeaveTheCallersRecord) {
  TempFolder dir;
  put(dir / "p.tap", hexBytes("00 00 C3"));
  Bytes sidecar = sidecarWithNeedles({3, 3});
  sidecar[SidecarOffset::ScaleX] = 50;
  put(dir / "p.zv1", sidecar);
  for (const DesignFileKind kind : {DesignFileKind::Tap, DesignFileKind::Dst}) {
    const auto path = dir / (kind == DesignFileKind::Tap ? "p.tap" : "p.dst");
    if (kind == DesignFileKind::Dst) put(path, dstFamily("00 00 C3"));
    SerialContext off(1, nullptr, dir.path());
    SidecarHeader header = FillDefaultSidecarHeader("P.TAP");
    header.SetPriority(7);
    const SidecarHeader before = header;
    StitchList list;
    const DesignReadResult result =
        readDesign(path, header, list, TapeDialect::Zorvo, SidecarPlacement::ByDriveKind, off.context);
    ASSERT_TRUE(result) << path;
    EXPECT_FALSE(result.sidecar) << path;
    EXPECT_TRUE(header == before) << path;
    // With the switch on, the same file's record comes in.
    SerialContext on(0, nullptr, dir.path());
    list.Clear();
    ASSERT_TRUE(readDesign(path, header, list, TapeDialect::Zorvo, SidecarPlacement::ByDriveKind, on.context));
    EXPECT_EQ(header.ScaleX(), 50) << path;
  }
}

TEST(SerialReading, EdgeCases) {
  TempFolder dir;
  SerialContext serial(0, nullptr, dir.path());

  // An empty file opens with the first block alone; so does a .dst that ends in its header.
  put(dir / "empty.tap", {});
  EXPECT_EQ(readWith(dir / "empty.tap", serial.context), "C1");
  const Bytes header = tajimaHeader();
  put(dir / "header.dst", Bytes(header.begin(), header.begin() + 300));
  EXPECT_EQ(readWith(dir / "header.dst", serial.context), "C1");

  // A colour change that carries a move keeps its block number, sidecar or not; the needle-0
  // number counts on across the blocks that have needle 0 (block 2 has needle 2: colour 37).
  put(dir / "moves.tap", hexBytes("00 00 C3 01 00 C3 00 00 C3 00 00 C3 00 00 F3"));
  put(dir / "moves.zv1", sidecarWithNeedles({0, 2, 9, 0, 0}));
  EXPECT_EQ(readWith(dir / "moves.tap", serial.context), "C1 C37 C3 (1,0) C2 C3 E");
}

TEST(SerialReading, BlocksReadTheirNeedleAtTheirOwnOffset) {
  // 251 blocks: blocks 200 and 250 read the sidecar bytes at 1422 and 1522 (1022 + 2k); every
  // other entry holds needle 1 (colour 21); block 251 has no entry and keeps its number.
  TempFolder dir;
  Bytes tape;
  for (int block = 2; block <= 251; ++block)
    for (auto b : hexBytes("00 00 C3")) tape.push_back(b);
  put(dir / "many.tap", tape);
  Bytes sidecar(SidecarOffset::Size, 0);
  for (std::size_t at = 1024; at < 1524; at += 2) sidecar[at] = 1;
  sidecar[1422] = 5;
  sidecar[1522] = 7;
  put(dir / "many.zv1", sidecar);
  SerialContext serial(0, nullptr, dir.path());
  StitchList list;
  SidecarHeader header;
  ASSERT_TRUE(readDesign(dir / "many.tap", header, list, TapeDialect::Zorvo, SidecarPlacement::ByDriveKind,
                         serial.context));
  const auto records = list.Records();
  ASSERT_EQ(records.size(), 251u);
  for (std::size_t k = 1; k <= 251; ++k) {
    const int expected = k == 200 ? 85 : k == 250 ? 117 : k == 251 ? 251 : 21;
    EXPECT_EQ(records[k - 1], StitchRecord::ColourChange(static_cast<std::uint8_t>(expected))) << "block " << k;
  }
}

TEST(PatternPaths, SidecarOfAPatternInADottedFolderIsItsOwn) {
  EXPECT_EQ(sidecarPathFor("/d/my.designs/a.tap"), std::filesystem::path("/d/my.designs/a.zv1"));
  EXPECT_EQ(sidecarPathFor("/d/x/ABC.TAP"), std::filesystem::path("/d/x/ABC.zv1"));
  EXPECT_EQ(sidecarPathFor("/d/x/noext"), std::filesystem::path("/d/x/noext.zv1"));

  // Two patterns of a dotted folder get two default sidecars, none in the parent folder.
  TempFolder dir;
  std::filesystem::create_directory(dir / "my.designs");
  FixedDrives fixed;
  for (const char* name : {"a.tap", "b.tap"}) {
    put(dir / "my.designs" / name, hexBytes("01 00 03"));
    const MissingSidecarResult made = CreateMissingSidecar(dir / "my.designs" / name, fixed);
    EXPECT_EQ(made.outcome, MissingSidecarOutcome::Written) << made.error;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "my.designs" / "a.zv1"));
  EXPECT_TRUE(std::filesystem::exists(dir / "my.designs" / "b.zv1"));
  EXPECT_FALSE(std::filesystem::exists(dir / "my.zv1"));
}

TEST(DefaultSidecar, RecordBytesAndNames) {
  struct Case {
    const char* fileName;
    const char* name;
  };
  const Case cases[] = {
      {"ABC.TAP", "ABC     "},        {"ABCDEFGHIJ.TAP", "ABCDEFGH"}, {"A.T", "A.T     "},
      {"ABCD", "        "},           {"ABCDEFGHIJKL", "ABCDEFGH"},   {"ABCDEFGHIJKLM", "ABCDEFGH"},
      {"/d/my.designs/AB.DST", "AB      "},
  };
  for (const Case& c : cases) {
    SidecarHeader::Image expected{};
    for (std::size_t i : {0u, 2u}) expected[i] = 0x55;
    for (std::size_t i : {1u, 3u}) expected[i] = 0xAA;
    expected[20] = 1;
    expected[128] = 100;
    expected[130] = 100;
    expected[162] = 1;
    expected[163] = 1;
    expected[164] = 1;
    for (std::size_t i = 0; i < 8; ++i) expected[240 + i] = static_cast<std::uint8_t>(c.name[i]);
    expected[248] = 'T';
    expected[249] = 'A';
    expected[250] = 'P';
    EXPECT_TRUE(FillDefaultSidecarHeader(c.fileName).Data() == expected) << c.fileName;
  }
  // The LAN program's rule leaves a short name blank.
  EXPECT_EQ(SidecarHeader::Default("A.T").Name(), "        ");
}

TEST(DefaultSidecar, WrittenFileNamedUpToTheFirstDotAndGivenToTheWindow) {
  TempFolder dir;
  SidecarHeader window;
  ASSERT_TRUE(WriteDefaultSidecar(dir / "rose.v2.tap", &window));
  const std::string file = readBytes(dir / "rose.v2.zv1");
  ASSERT_EQ(file.size(), SidecarOffset::Size);
  EXPECT_EQ(file.substr(240, 11), "rose    TAP");
  EXPECT_EQ(file, asString(window.View()));

  // A file that cannot be written: the failure is told, the window still has its record.
  SidecarHeader missing;
  const WriteResult failed = WriteDefaultSidecar(dir / "gone" / "x.tap", &missing);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(failed.error.empty());
  EXPECT_EQ(missing.Name(), "x       ");
}

TEST(DefaultSidecar, MissingSidecarIsWrittenWhereTheVolumeAllows) {
  struct Case {
    DriveKind volume;
    MissingSidecarOutcome outcome;
  };
  const Case cases[] = {
      {DriveKind::Fixed, MissingSidecarOutcome::Written},     {DriveKind::Remote, MissingSidecarOutcome::Written},
      {DriveKind::RamDisk, MissingSidecarOutcome::Written},   {DriveKind::Removable, MissingSidecarOutcome::Written},
      {DriveKind::CdRom, MissingSidecarOutcome::NotWritable}, {DriveKind::Unknown, MissingSidecarOutcome::NotWritable},
      {DriveKind::NoRootDirectory, MissingSidecarOutcome::NotWritable},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    put(dir / "p.tap", hexBytes("01 00 03"));
    FakeVolumes volumes(c.volume);
    SidecarHeader window = FillDefaultSidecarHeader("p.tap");
    window.SetPriority(9);
    const MissingSidecarResult result = CreateMissingSidecar(dir / "p.tap", volumes, &window);
    EXPECT_EQ(result.outcome, c.outcome) << static_cast<int>(c.volume);
    const bool written = c.outcome == MissingSidecarOutcome::Written;
    EXPECT_EQ(std::filesystem::exists(dir / "p.zv1"), written) << static_cast<int>(c.volume);
    EXPECT_EQ(window.Priority(), written ? 0 : 9) << static_cast<int>(c.volume);
  }

  // An existing sidecar in another spelling stays as it is.
  TempFolder dir;
  put(dir / "q.tap", hexBytes("01 00 03"));
  put(dir / "Q.ZV1", Bytes(10, 0x33));
  FixedDrives fixed;
  const MissingSidecarResult exists = CreateMissingSidecar(dir / "q.tap", fixed);
  EXPECT_EQ(exists.outcome, MissingSidecarOutcome::Exists);
  EXPECT_EQ(readBytes(dir / "Q.ZV1"), std::string(10, '\x33'));
  EXPECT_FALSE(std::filesystem::exists(dir / "q.zv1"));

  // A folder that is gone: a failure with its reason.
  const MissingSidecarResult failed = CreateMissingSidecar(dir / "gone" / "q.tap", fixed);
  EXPECT_EQ(failed.outcome, MissingSidecarOutcome::Failed);
  EXPECT_FALSE(failed.error.empty());
}

TEST(DefaultSidecar, SidecarWriterReplacesWholeOrNothing) {
  TempFolder dir;
  put(dir / "s.zv1", Bytes(5000, 0x44));  // a longer old file
  SidecarHeader header = FillDefaultSidecarHeader("s.tap");
  header.SetOffsetX(-12);
  ASSERT_TRUE(WriteSidecarHeader(dir / "s.zv1", header));
  // The record's parameters and entries; the bytes after them are the old file's.
  EXPECT_EQ(readBytes(dir / "s.zv1"), asString(header.View()).substr(0, 1524) + std::string(3072 - 1524, '\x44'));

  std::filesystem::create_directory(dir / "folder.zv1");
  EXPECT_FALSE(WriteSidecarHeader(dir / "folder.zv1", header));
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2);  // no temporary file left behind
}

TEST(PatternPaths, TemporarySidecarGoesWhenTheWindowCloses) {
  struct Case {
    DriveKind volume;
    const char* folder;  // where the temporary sidecar lies
    bool removed;
  };
  const Case cases[] = {
      {DriveKind::CdRom, "zvoctemp300", true},
      {DriveKind::Removable, "zvoftemp300", true},
      {DriveKind::Fixed, "zvoctemp300", false},
      {DriveKind::Fixed, "zvoftemp300", false},
  };
  for (const Case& c : cases) {
    TempFolder media;
    TempFolder data;
    const auto pattern = media / "a.b.tap";
    put(pattern, hexBytes("01 00 03"));
    put(media / "a.b.zv1", Bytes(10, 1));  // beside the pattern: never touched here
    FakeVolumes volumes(c.volume);
    std::error_code error;
    const auto copy = TempCopyPath(data / c.folder, pattern, &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(copy, data / c.folder / "a.b.tap");
    put(sidecarPathFor(copy), Bytes(10, 2));

    OpenPatternList list;
    EXPECT_FALSE(list.IsPatternOpen(pattern));
    const TempSidecarRemoval removal = ReleaseTempCopy(list, pattern, data.path(), volumes);
    EXPECT_TRUE(removal);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(std::filesystem::exists(data / c.folder / "a.b.zv1"), !c.removed) << c.folder;
    EXPECT_TRUE(std::filesystem::exists(media / "a.b.zv1"));
    EXPECT_TRUE(std::filesystem::exists(pattern));
  }
}

TEST(PatternPaths, OpenListKnowsAPatternByItsCleanedPath) {
  OpenPatternList list;
  EXPECT_FALSE(list.IsPatternOpen("/d/x/../a.tap"));
  EXPECT_TRUE(list.IsPatternOpen("/d/./a.tap"));
  EXPECT_FALSE(list.IsPatternOpen("/d/A.tap"));  // letter case counts, as for the files
  EXPECT_EQ(list.Paths().size(), 2u);
  EXPECT_TRUE(list.Remove("/d//a.tap"));
  EXPECT_FALSE(list.Contains("/d/a.tap"));
  EXPECT_FALSE(list.Remove("/d/a.tap"));
}

TEST(SaveEstimate, Table) {
  struct Case {
    const char* what;
    std::string list;
    std::int64_t bytes;
  };
  auto moves = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += " (1,1)";
    return text;
  };
  const Case cases[] = {
      {"ten records", "C1" + moves(8) + " E", 4096},
      {"a change, 2000 moves, the end", "C1" + moves(2000) + " E", 9075},
      {"just under 1024", "C1" + moves(340) + " E", 4096},  // 341 x 3 = 1023
      {"just over", "C1" + moves(341) + " E", 1026 + 3072},
      {"jumps and changes are not counted", "C1" + moves(340) + " J (5,5) C2 J (1,1) E", 1029 + 3072},
      {"empty", "", 4096},
  };
  for (const Case& c : cases) EXPECT_EQ(EstimateSavedSize(listFrom(c.list)), c.bytes) << c.what;
}
