/*
 * Tests the tape and Tajima design readers, the tape writers and the design report against files
 * written into temporary folders. The tests cover dialect detection from a file's leading bytes,
 * refusal of files that are not plain or are too large, and reading each kind of file. They also
 * cover sidecar records and needle colours, where the sidecar is looked for on each volume kind,
 * writing each tape form and failed writes. Most tests write bytes with put and hexBytes, read
 * them through readDesign or a reader object, and compare listText against a compact notation of
 * colour changes, jumps, moves and ends. Two tests compare a process-wide count taken before and
 * after the code under test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "common/core/LanSettings.h"
#include "common/formats/DesignReader.h"
#include "common/formats/DesignReport.h"
#include "common/formats/TapeEncoder.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// These are the same bytes the Zorvo writer produces for "C5 J (30,-40) (12,0) C9 E" in the writer
// test. Reading them back gives "C1 J (30,-40) (12,0) C2 E", because the reader numbers colours
// itself.
const char* const Example = "50 55 83 04 01 03 00 00 C3 00 00 F3";  // Zorvo

// The bytes this process has read so far, as the kernel counts them.
std::uint64_t bytesReadSoFar() {
  // On Linux, rchar counts every byte passed through read calls, including bytes served from the
  // page cache. So reading a sparse file still shows up in this count.
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  // Each line is a key with its colon, then a number. Extraction stops when the stream fails at
  // the end of the file.
  while (io >> key >> value)
    if (key == "rchar:") return value;
  // The test is marked failed but goes on, and a zero here only makes the caller's difference
  // meaningless.
  ADD_FAILURE() << "no read count in /proc/self/io";
  return 0;
}

}  // namespace

TEST(DialectDetection, Table) {
  struct Case {
    const char* bytes;
    TapeDialect expected;
  };
  // Auto is the expected answer whenever no dialect can be told, from the empty input to a run of
  // 0xFF bytes.
  const Case cases[] = {
      {"00 00 83 00 00 C3", TapeDialect::Zorvo},
      {"E1 00 00 E8 00 00", TapeDialect::Brd},
      {"00 00 00 00 81 00 00 82 05 03 80", TapeDialect::Zsk},
      {"28 1E A1 00 0C 80", TapeDialect::Zsk},  // no leading zeros: the first bytes are a record
      {"", TapeDialect::Auto},
      {"00", TapeDialect::Auto},
      {"00 00 83", TapeDialect::Auto},           // one record, the next one is past the end
      {"00 00 00 00 00 00", TapeDialect::Auto},  // zeros without a marked byte
      {"FF FF FF FF FF FF", TapeDialect::Auto},
  };
  // Streaming c.bytes names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(detectTapeDialect(hexBytes(c.bytes)), c.expected) << c.bytes;
}

TEST(DialectDetection, NeverWaitsAndLooksAtAPrefixOnly) {
  TempFolder dir;
  // This is a directory whose name ends like a tape file, so the extension alone must not let
  // detection treat it as a design.
  std::filesystem::create_directory(dir / "folder.tap");
  EXPECT_EQ(DetectTapeDialect(dir / "folder.tap"), TapeDialect::Auto);
  // Opening a FIFO for reading waits for a writer. So this call returning Auto shows that
  // detection never blocks on it.
  ASSERT_EQ(::mkfifo((dir / "pipe.tap").c_str(), 0600), 0);
  EXPECT_EQ(DetectTapeDialect(dir / "pipe.tap"), TapeDialect::Auto);
  EXPECT_EQ(DetectTapeDialect(dir / "missing.tap"), TapeDialect::Auto);

  // 1 GiB of zeros (a sparse file): the Zsk skip finds no marked byte in the prefix and stops,
  // having read the prefix and not the gigabyte.
  const auto huge = dir / "zeros.tap";
  { std::ofstream touch(huge); }
  std::filesystem::resize_file(huge, 1ull << 30);
  const std::uint64_t readBefore = bytesReadSoFar();
  EXPECT_EQ(DetectTapeDialect(huge), TapeDialect::Auto);
  // The bound is twice the detection prefix. This allows some reading besides the prefix while
  // still ruling out a read of the whole gigabyte.
  EXPECT_LE(bytesReadSoFar() - readBefore, 2 * DialectDetectionPrefix);
  // When Auto detection finds nothing, resolution falls back to Zorvo. An explicit dialect is
  // returned as given.
  EXPECT_EQ(resolveTapeDialect(TapeDialect::Auto, huge), TapeDialect::Zorvo);
  EXPECT_EQ(resolveTapeDialect(TapeDialect::Zsk, huge), TapeDialect::Zsk);
}

TEST(DesignReader, RefusedFilesLeaveListAndRecordUntouched) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder.tap");
  ASSERT_EQ(::mkfifo((dir / "pipe.tap").c_str(), 0600), 0);
  const auto big = dir / "big.dst";
  { std::ofstream touch(big); }
  // This file is one byte over DesignFileSizeCap, the smallest size that must be refused.
  std::filesystem::resize_file(big, DesignFileSizeCap + 1);
  put(dir / "ok.tap", hexBytes(Example));
  // The link leads to a character device, which has no end to read to. It must be refused as not a
  // regular file rather than read.
  std::filesystem::create_symlink("/dev/zero", dir / "device.dst");

  struct Case {
    const char* name;
    DesignReadStatus status;
  };
  const Case cases[] = {
      {"missing.tap", DesignReadStatus::NotFound},
      {"folder.tap", DesignReadStatus::NotRegularFile},
      {"pipe.tap", DesignReadStatus::NotRegularFile},  // must not block
      {"device.dst", DesignReadStatus::NotRegularFile},
      {"big.dst", DesignReadStatus::TooLarge},
  };
  for (const Case& c : cases) {
    StitchList list;
    SidecarHeader header = SidecarHeader::Default(c.name);
    const SidecarHeader before = header;
    // An empty context means default settings. Every refusal must return false with its own
    // status, keep the list empty and leave the header equal to the copy taken before.
    const DesignReadResult result = readDesign(dir / c.name, header, list, TapeDialect::Auto,
                                               SidecarPlacement::BesideDesign, {});
    EXPECT_FALSE(result) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_TRUE(list.IsEmpty()) << c.name;
    EXPECT_TRUE(header == before) << c.name;
  }
  // Exactly at the cap is still read.
  const auto atCap = dir / "cap.tap";
  put(atCap, hexBytes("01 00 03"));
  // The three record bytes are padded with zeros up to 3000 bytes. The cap is inclusive, so a
  // sizeCap of 3000 reads the file and 2999 refuses it as TooLarge.
  std::filesystem::resize_file(atCap, 3000);
  StitchList list;
  SidecarHeader header;
  DesignReadContext small;
  small.sizeCap = 3000;
  EXPECT_TRUE(readDesign(atCap, header, list, TapeDialect::Zorvo, SidecarPlacement::BesideDesign, small));
  small.sizeCap = 2999;
  // Clearing the list makes the second read start from an empty list, as the refused cases above
  // do.
  list.Clear();
  EXPECT_EQ(readDesign(atCap, header, list, TapeDialect::Zorvo, SidecarPlacement::BesideDesign, small).status,
            DesignReadStatus::TooLarge);
}

TEST(DesignReader, ReadsEachKindWithItsRules) {
  TempFolder dir;
  put(dir / "a.tap", hexBytes(Example));
  // The mixed-case extensions show that the kind is matched without regard to case. With Auto, the
  // record bytes alone decide between Zorvo, Brd and Zsk.
  put(dir / "b.TAP", hexBytes("E1 00 00 C1 28 1E 80 00 0C E8 00 00 F8 00 00"));
  put(dir / "c.Tap", hexBytes("00 00 00 00 81 28 1E A1 00 0C 80 00 00 82 00 00 90"));
  Bytes dst = tajimaHeader();
  // The Tajima header comes first, then the records. The reader decides that the file is a DST
  // from the extension, not from its spelling.
  for (auto b : hexBytes("01 00 03 00 00 83 00 00 F3")) dst.push_back(b);
  put(dir / "d.Dst", dst);

  struct Case {
    const char* name;
    const char* records;
  };
  const Case cases[] = {
      {"a.tap", "C1 J (30,-40) (12,0) C2 E"},
      {"b.TAP", "C1 J (30,-40) (12,0) E"},  // Auto finds Brd
      {"c.Tap", "C1 J (30,-40) (12,0) E"},  // Auto finds Zsk
      {"d.Dst", "C1 (1,0) E"},              // a DST despite the spelling; its zero jump dropped
  };
  for (const Case& c : cases) {
    StitchList list;
    SidecarHeader header;
    ASSERT_TRUE(readDesign(dir / c.name, header, list, TapeDialect::Auto, SidecarPlacement::BesideDesign, {}));
    EXPECT_EQ(listText(list), c.records) << c.name;
    // Every successful read leaves the cursor on record 0.
    EXPECT_EQ(list.CursorIndex(), 0u);
  }
}

TEST(DesignReader, SidecarFillsRecordAndColours) {
  TempFolder dir;
  // The dot in the folder name checks that the sidecar name comes from the design's own file name
  // and not from the first dot in the path.
  std::filesystem::create_directory(dir / "a.b");  // a dot in the folder name
  const auto design = dir / "a.b" / "rose.tap";
  put(design, hexBytes("00 00 C3 00 00 C3"));
  // Needle entries 0, 3, 0 become colours C1, C53, C2. Needle 0 blocks take a running number
  // starting at 1, while needle 3 takes its colour, 53.
  Bytes sidecar = sidecarWithNeedles({0, 3, 0});
  sidecar[3] = 0x11;     // the tape readers keep the caller's byte 3
  sidecar[200] = 0x42;   // a reserved byte comes through
  sidecar[2000] = 0x77;  // past the entries: only the DST family takes it
  // The upper-case sidecar is still found for rose.tap, so the sidecar lookup ignores case.
  put(dir / "a.b" / "ROSE.ZV1", sidecar);

  StitchList list;
  SidecarHeader header = SidecarHeader::Default("rose.tap");
  TNewZorvoTape tape(list);
  const DesignReadResult result = tape.ReadZorvoTape(design, header);
  ASSERT_TRUE(result);
  ASSERT_TRUE(result.sidecar);
  EXPECT_EQ(result.sidecar->filename(), "ROSE.ZV1");
  EXPECT_EQ(listText(list), "C1 C53 C2");
  // Byte 3 keeps the 0xAA that was in the header before the read, not the sidecar's 0x11. Byte
  // 2000 stays zero because the tape readers copy only up to the end of the entries.
  EXPECT_EQ(header.Data()[3], 0xAA);
  EXPECT_EQ(header.Data()[200], 0x42);
  EXPECT_EQ(header.Data()[2000], 0);

  // The same reader object again: the needle-0 number goes on from where it stopped.
  list.Clear();
  // The running number is held in the reader object, so the two needle-0 blocks now get 3 and 4.
  ASSERT_TRUE(tape.ReadZorvoTape(design, header));
  EXPECT_EQ(listText(list), "C3 C53 C4");

  // The DST family copies the whole record.
  Bytes dst = tajimaHeader();
  put(dir / "a.b" / "rose.dst", dst);
  StitchList dstList;
  SidecarHeader whole;
  TTajimaDST reader(dstList);
  ASSERT_TRUE(reader.ReadDstFile(dir / "a.b" / "rose.dst", whole));
  EXPECT_EQ(listText(dstList), "C1");
  // The DST reader takes the sidecar's byte 3 and the byte at 2000, which the tape reader left
  // alone.
  EXPECT_EQ(whole.Data()[3], 0x11);
  EXPECT_EQ(whole.Data()[2000], 0x77);
}

TEST(DesignReader, ShortSidecarLeavesTheRestOfTheRecord) {
  TempFolder dir;
  put(dir / "s.tap", {});
  put(dir / "s.zv1", Bytes(100, 0x09));
  SidecarHeader header = SidecarHeader::Default("s.tap");
  StitchList list;
  // Only the 100 sidecar bytes are copied over the start of the record. Byte 3 is still the
  // caller's, and ScaleX at offset 128 keeps the default 100.
  ASSERT_TRUE(TNewZorvoTape(list).ReadZorvoTapePlain(dir / "s.tap", header));
  EXPECT_EQ(header.Data()[0], 0x09);
  EXPECT_EQ(header.Data()[3], 0xAA);
  EXPECT_EQ(header.Data()[99], 0x09);
  EXPECT_EQ(header.ScaleX(), 100);  // offset 128 untouched
  EXPECT_EQ(listText(list), "C1");  // no entry for block 1 in 100 bytes
}

TEST(DesignReader, WrongMagicIsStillLoaded) {
  TempFolder dir;
  put(dir / "m.tap", {});
  Bytes sidecar(SidecarOffset::Size, 0);
  sidecar[SidecarOffset::ScaleX] = 7;
  put(dir / "m.zv1", sidecar);
  SidecarHeader header = SidecarHeader::Default("m.tap");
  StitchList list;
  ASSERT_TRUE(TNewZorvoTape(list).ReadZorvoTape(dir / "m.tap", header));
  // A sidecar without the magic value is still copied, so its ScaleX of 7 arrives in the header.
  EXPECT_EQ(header.ScaleX(), 7);
  EXPECT_FALSE(header.HasMagic());
}

TEST(DesignReader, SidecarPlaceFollowsTheVolume) {
  TempFolder dir;
  TempFolder data;
  put(dir / "v.dsb", tajimaHeader());
  // Needle 2 gives colour 37. Later, needle 4 gives 69, so C37 or C69 shows which sidecar was
  // read, and C1 shows that none was.
  put(dir / "v.zv1", sidecarWithNeedles({2}));  // colour 37 beside the design

  auto colourWith = [&](DriveKind kind) {
    FakeVolumes volumes(kind);
    DesignReadContext context;
    context.volumes = &volumes;
    context.temporaryRoot = data.path();
    StitchList list;
    SidecarHeader header;
    TTajimaDST reader(list, context);
    EXPECT_TRUE(reader.ReadDsbFile(dir / "v.dsb", header));
    return listText(list);
  };
  // Fixed, removable, remote and RAM-disk volumes use the sidecar beside the design. Unknown
  // volumes and volumes without a root directory use no sidecar.
  EXPECT_EQ(colourWith(DriveKind::Fixed), "C37");
  EXPECT_EQ(colourWith(DriveKind::Removable), "C37");
  EXPECT_EQ(colourWith(DriveKind::Remote), "C37");
  EXPECT_EQ(colourWith(DriveKind::RamDisk), "C37");
  EXPECT_EQ(colourWith(DriveKind::Unknown), "C1");
  EXPECT_EQ(colourWith(DriveKind::NoRootDirectory), "C1");
  // On a CD-ROM the sidecar comes from the data folder's zvoctemp, made when missing.
  EXPECT_EQ(colourWith(DriveKind::CdRom), "C1");
  EXPECT_TRUE(std::filesystem::is_directory(data / "zvoctemp"));
  put(data / "zvoctemp" / "v.ZV1", sidecarWithNeedles({4}));
  EXPECT_EQ(colourWith(DriveKind::CdRom), "C69");

  // The plain readers always look beside the design.
  FakeVolumes unknown(DriveKind::Unknown);
  DesignReadContext context;
  context.volumes = &unknown;
  StitchList list;
  SidecarHeader header;
  // The plain reader looks beside the design even on an Unknown volume, where ReadDsbFile would
  // find nothing.
  ASSERT_TRUE(TTajimaDST(list, context).ReadDsbPlain(dir / "v.dsb", header));
  EXPECT_EQ(listText(list), "C37");
}

TEST(DesignReader, NeedleColoursComeFromTheSettings) {
  TempFolder dir;
  put(dir / "n.tap", hexBytes("00 00 C3 00 00 C3"));
  put(dir / "n.zv1", sidecarWithNeedles({1, 3, 7}));
  MemorySettingsStore settings;
  // Needle 1 takes 200 from the settings. The text "abc" under NdlCol3 cannot be read as a number,
  // so needle 3 keeps 53 and needle 7 keeps its default of 117.
  writeInt(settings, LanSettings::NdlColKey(1), 200);
  settings.writeText("NDLCOL", "NdlCol3", "abc");  // unreadable: the default
  DesignReadContext context;
  context.settings = &settings;
  StitchList list;
  SidecarHeader header;
  ASSERT_TRUE(TNewZorvoTape(list, context).ReadZorvoTape(dir / "n.tap", header));
  EXPECT_EQ(listText(list), "C200 C53 C117");
}

TEST(TapeWriter, WritesEachFormAndKeepsTheCursor) {
  TempFolder dir;
  StitchList list = listFrom("C5 J (30,-40) (12,0) C9 E");
  list.SetCursorIndex(3);
  TNewZorvoTape tape(list);
  ASSERT_TRUE(tape.WriteZorvoTape(dir / "z.tap"));
  ASSERT_TRUE(tape.WriteBrdTape(dir / "b.tap"));
  ASSERT_TRUE(tape.WriteZskTape(dir / "s.tap"));
  // Writing all three forms must not move the cursor, which was set to 3.
  EXPECT_EQ(list.CursorIndex(), 3u);
  // These expected bytes are the same inputs that the reader test decodes, so the writers and
  // readers agree in each form.
  EXPECT_EQ(hexText(asView(readBytes(dir / "z.tap"))), "50 55 83 04 01 03 00 00 C3 00 00 F3");
  EXPECT_EQ(hexText(asView(readBytes(dir / "b.tap"))), "E1 00 00 C1 28 1E 80 00 0C E8 00 00 F8 00 00");
  EXPECT_EQ(hexText(asView(readBytes(dir / "s.tap"))), "00 00 00 00 81 28 1E A1 00 0C 80 00 00 82 00 00 90");
}

TEST(TapeWriter, FailedWriteReportsFailureAndLeavesTheOldFile) {
  TempFolder dir;
  const auto design = dir / "keep.tap";
  writeBytes(design, "old design bytes");
  StitchList list;
  list.Append(StitchRecord::ColourChange(1));
  // 5000 moves take the output far past the 1000-byte limit set below.
  for (int i = 0; i < 5000; ++i) list.Append(StitchRecord::Move(1, 1));

  // The file-size limit makes the write fail part-way, as a full disk would.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default, SIGXFSZ kills a process that writes past RLIMIT_FSIZE. Ignoring it makes the write
  // fail with an error instead.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const WriteResult result = TNewZorvoTape(list).WriteZorvoTape(design);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(readBytes(design), "old design bytes");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // Only keep.tap remains, still holding its old bytes, so the partly written output was neither
  // left behind nor moved over the old file.
  EXPECT_EQ(entries, 1);  // no temporary file left behind

  EXPECT_FALSE(TNewZorvoTape(list).WriteZorvoTape(dir / "no-such-folder" / "x.tap"));
}

TEST(DesignReport, DescribesKindFormBlocksAndSidecar) {
  TempFolder dir;
  put(dir / "r.tap", hexBytes("E1 00 00 C1 28 1E 80 00 0C E8 00 00 80 01 01 F8 00 00"));
  // Setting bit 0x80 on needle 5 makes block 2 print "stop" in the report.
  put(dir / "r.zv1", sidecarWithNeedles({3, 0x80 | 5}));
  const std::string report = describeDesign(dir / "r.tap");
  for (const char* expected : {"kind: .TAP\n", "dialect: Brd (detected: Brd)\n", "read: ok\n",
                               "records: 7  stitches: 2  jumps: 1  colour blocks: 2  end records: 1\n",
                               "extent: x 0.0 .. 4.3 mm, y -4.0 .. 0.0 mm, last position 4.3 -3.9\n",
                               "  1: colour 53, first record 0, stitches 1, jumps 1, needle 3, speed 0\n",
                               "  2: colour 85, first record 4, stitches 1, jumps 0, needle 5, stop, speed 0\n",
                               "  1: jump marker\n", "  2: move 30 -40\n"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;

  const std::string missing = describeDesign(dir / "gone.dsb");
  // Even for a file that is missing, the report states the record form it expects from the .dsb
  // kind.
  EXPECT_NE(missing.find("record form: Brd after a 512-byte header\n"), std::string::npos) << missing;
  EXPECT_NE(missing.find("read: not found\n"), std::string::npos) << missing;
}

TEST(DesignReader, AFolderOfDesignsWithoutSidecarsIsListedOnceForAllOfThem) {
  TempFolder dir;
  Bytes dst(512, 0x20);
  for (auto b : hexBytes("01 00 03 00 00 83 00 00 F3")) dst.push_back(b);
  for (int n = 0; n < 40; ++n) put(dir / ("d" + std::to_string(n) + ".dst"), dst);
  std::filesystem::last_write_time(dir.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const std::uint64_t before = sidecarFolderListings();
  for (int n = 0; n < 40; ++n) {
    StitchList list;
    SidecarHeader header;
    TTajimaDST reader(list);
    ASSERT_TRUE(reader.ReadDstFile(dir / ("d" + std::to_string(n) + ".dst"), header));
    EXPECT_EQ(listText(list), "C1 (1,0) E");
  }
  // Forty reads in one folder with no sidecars must list the folder only once.
  EXPECT_EQ(sidecarFolderListings() - before, 1u);
}

TEST(DesignReader, AShortDesignPaddedToALargeFileKeepsOnlyTheRoomItNeeds) {
  // 58 records, then 8 MiB of padding after the end record.
  TempFolder dir;
  StitchList design;
  design.Append(StitchRecord::ColourChange(1));
  for (int n = 0; n < 57; ++n) design.Append(StitchRecord::Move(3, 2));
  design.Append(StitchRecord::End());
  Bytes file = encodeTape(design, TapeDialect::Zorvo);
  file.resize(file.size() + 8 * 1024 * 1024, 0x00);
  put(dir / "padded.tap", file);
  StitchList list;
  SidecarHeader header;
  ASSERT_TRUE(readDesign(dir / "padded.tap", header, list, TapeDialect::Zorvo, SidecarPlacement::BesideDesign, {}));
  // One colour change, 57 moves and the end make 59 records. The padding after the end adds none
  // and must not leave the list holding room for it.
  EXPECT_EQ(list.Count(), 59u);
  EXPECT_LT(list.CapacityBytes(), 64u * 1024u);
}

TEST(DesignReader, ADesignLongerThanOneReadComesOutWhole) {
  // 100,000 stitches of every move, with jumps and colour changes: the file is read in
  // pieces that cut records apart, in every form.
  StitchList design;
  design.Append(StitchRecord::ColourChange(1));
  int block = 1;
  for (int n = 0; n < 100'000; ++n) {
    // A colour change comes before every 10,007th stitch, first at n = 10,006. That gives 9 more
    // blocks, numbered 2 to 10.
    if (n % 10'007 == 10'006) design.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(++block)));
    if (n % 97 == 96) design.Append(StitchRecord::JumpMarker());
    // Since 243 is 3 to the 5th and 7 shares no factor with it, both dx and dy run through every
    // value from -121 to 121.
    design.Append(StitchRecord::Move(n % 243 - 121, (n * 7) % 243 - 121));
  }
  design.Append(StitchRecord::End());

  TempFolder dir;
  const struct {
    const char* name;
    TapeDialect form;
    bool tajimaHeader;
  } cases[] = {
      {"z.tap", TapeDialect::Zorvo, false}, {"b.tap", TapeDialect::Brd, false}, {"k.tap", TapeDialect::Zsk, false},
      {"d.dst", TapeDialect::Zorvo, true},  {"d.dsb", TapeDialect::Brd, true},  {"d.dsz", TapeDialect::Zsk, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = encodeTape(design, c.form);
    // The 512 bytes of 0x20 in front stand for the Tajima header, turning the three tape forms
    // into .dst, .dsb and .dsz files.
    if (c.tajimaHeader) file.insert(file.begin(), 512, 0x20);
    put(dir / c.name, file);
    StitchList list;
    SidecarHeader header;
    ASSERT_TRUE(readDesign(dir / c.name, header, list, c.form, SidecarPlacement::BesideDesign, {}));
    EXPECT_TRUE(list == design);
    EXPECT_EQ(list.CursorIndex(), 0u);
    // A TAP file of no given form: the first piece read tells the form and is decoded too.
    StitchList told;
    // The header left by the previous read is reused here. Only the record list is compared, and
    // it must match the design in full.
    ASSERT_TRUE(readDesign(dir / c.name, header, told, TapeDialect::Auto, SidecarPlacement::BesideDesign, {}));
    EXPECT_TRUE(told == design);
  }
}
