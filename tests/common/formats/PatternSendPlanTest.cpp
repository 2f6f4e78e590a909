// The send plan of both transports, from real files in a temporary folder: which bytes go to
// the machine, in which pieces, and which sidecar goes with them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/formats/PatternSendPlan.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/support/TempFolder.h"

namespace {

// The 17-byte state request: six zeros, 'U' '<' 'U', 'R', length 5, "RJ", 0xFF, CR, 0.
const Bytes StateRequest = {0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 'R', 5, 0, 'R', 'J', 0xFF, 0x0D, 0};
// One zero block as it appears in wireBytes. The tests expect it between the sidecar and the
// pattern and, on the serial line, after the pattern.
const Bytes Zeros(12, 0);

// Bytes that differ from one position to the next, so that a shifted or skipped byte shows.
std::string fileBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // Each byte is (i * 7 + seed + i / 251) & 0xFF, so neighbouring bytes differ by 7 and the i /
  // 251 term shifts the sequence every 251 bytes; with seed 3 the bytes start 3, 10, 17. Different
  // seeds keep a pattern apart from its sidecar.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
  return bytes;
}

Bytes asBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
Bytes slice(const std::string& text, std::size_t from, std::size_t length) {
  return asBytes(text.substr(from, length));
}

std::vector<std::size_t> sizesOf(const std::vector<Bytes>& pieces) {
  std::vector<std::size_t> sizes;
  for (const Bytes& piece : pieces) sizes.push_back(piece.size());
  return sizes;
}

std::vector<SendStepKind> kindsOf(const PatternSendPlan& plan) {
  std::vector<SendStepKind> kinds;
  for (const SendStep& step : plan.steps) kinds.push_back(step.kind);
  return kinds;
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class PatternSendPlanTest : public ::testing::Test {
 protected:
  // Volumes default to none. The sidecar search gets them together with the data folder, where the
  // copy for read-only media is looked up.
  PatternSendSettings settings(PatternTransport transport, const VolumeInfo* volumes = nullptr) const {
    PatternSendSettings result;
    result.transport = transport;
    result.sidecarSearch = SidecarSearch::serialProgram(volumes, data.path());
    return result;
  }

  // `designs` holds the patterns and the sidecars beside them; `data` holds the copies.
  TempFolder designs;
  TempFolder data;
};

TEST_F(PatternSendPlanTest, PiecesOfBothTransports) {
  using K = SendStepKind;
  struct Case {
    const char* name;
    std::size_t fileSize;
    PatternTransport transport;
    std::size_t sentFrom;  // the header left out
    std::vector<std::size_t> pieces;
  };
  const std::vector<std::size_t> usbDst(9, 1024);
  std::vector<std::size_t> usbDstPieces = usbDst;
  usbDstPieces.push_back(784);
  std::vector<std::size_t> serialDstPieces(19, 512);
  serialDstPieces.push_back(272);
  // Every .dst, .dsb and .dsz, in any letter case, leaves out its first 512 bytes, while .tap
  // sends all of its bytes. USB cuts what is sent into 1024-byte pieces and the serial line into
  // 512-byte pieces: 10512 - 512 = 10000 is 9 x 1024 + 784 on USB and 19 x 512 + 272 on serial. A
  // 512-byte .dst has no pieces, and h.dst leaves out all of its 100 bytes.
  const Case cases[] = {
      {"a.dst", 10512, PatternTransport::Usb, 512, usbDstPieces},
      {"b.DsT", 10512, PatternTransport::Usb, 512, usbDstPieces},
      {"c.DSB", 10512, PatternTransport::Serial, 512, serialDstPieces},
      {"d.dsz", 2560, PatternTransport::Usb, 512, {1024, 1024}},
      {"e.tap", 1000, PatternTransport::Serial, 0, {512, 488}},
      {"f.TAP", 1000, PatternTransport::Usb, 0, {1000}},
      {"g.dst", 512, PatternTransport::Usb, 512, {}},
      {"h.dst", 100, PatternTransport::Serial, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = fileBytes(c.fileSize, 3);
    writeBytes(designs / c.name, file);
    const PatternPlanOutcome outcome = planPatternSend(designs / c.name, settings(c.transport));
    ASSERT_TRUE(outcome);
    const PatternSendPlan& plan = outcome.plan;
    // The pattern size counts only the bytes sent, after the header is left out.
    EXPECT_EQ(plan.patternSize, c.fileSize - c.sentFrom);
    EXPECT_EQ(sizesOf(plan.patternPieces()), c.pieces);
    // No sidecar file is written in this test, so none is found.
    EXPECT_FALSE(plan.sidecar.has_value());
    const Bytes body = slice(file, c.sentFrom, std::string::npos);
    // Both transports start with the state request and a zero block; only the serial line adds
    // another zero block after the pattern.
    if (c.transport == PatternTransport::Usb) {
      EXPECT_EQ(plan.wireBytes(), joined({StateRequest, Zeros, body})) << "no closing zero block on USB";
    } else {
      EXPECT_EQ(plan.wireBytes(), joined({StateRequest, Zeros, body, Zeros}));
    }
    const std::vector<SendStepKind> kinds = kindsOf(plan);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], K::StateCheck);
    EXPECT_EQ(kinds[1], K::ZeroBlock);
    // Pattern pieces start at step 2, after the state check and the zero block.
    EXPECT_EQ(plan.firstPatternStep(), 2u);
  }
}

TEST_F(PatternSendPlanTest, SidecarByTransportAndSwitch) {
  using K = SendStepKind;
  // 1500 bytes make 1024 + 476 on USB and 512 + 512 + 476 on serial, which gives the two and three
  // Pattern steps below.
  const std::string pattern = fileBytes(1500, 9);
  const std::string sidecar = fileBytes(3072, 41);
  writeBytes(designs / "rose.tap", pattern);
  writeBytes(designs / "rose.zv1", sidecar);
  const Bytes body = asBytes(pattern);

  // USB sends an existing sidecar whatever the switch says: a zero block, then 3 x 1024.
  for (bool switchedOn : {false, true}) {
    PatternSendSettings usb = settings(PatternTransport::Usb);
    usb.sidecarsOnSerial = switchedOn;
    const PatternPlanOutcome outcome = planPatternSend(designs / "rose.tap", usb);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome.plan.sidecarSent);
    EXPECT_EQ(kindsOf(outcome.plan), (std::vector<SendStepKind>{K::StateCheck, K::ZeroBlock, K::Sidecar, K::Sidecar,
                                                                K::Sidecar, K::ZeroBlock, K::Pattern, K::Pattern}));
    // Steps 2 to 4 carry the 3072-byte sidecar in order, so step 4 holds its last 1024 bytes.
    EXPECT_EQ(outcome.plan.steps[2].bytes, slice(sidecar, 0, 1024));
    EXPECT_EQ(outcome.plan.steps[4].bytes, slice(sidecar, 2048, 1024));
    EXPECT_EQ(outcome.plan.wireBytes(), joined({StateRequest, Zeros, asBytes(sidecar), Zeros, body}));
  }

  // The serial line sends it only while sidecars are switched on (Zv1Wr 0), as one block.
  PatternSendSettings serial = settings(PatternTransport::Serial);
  serial.sidecarsOnSerial = false;
  PatternPlanOutcome off = planPatternSend(designs / "rose.tap", serial);
  ASSERT_TRUE(off);
  EXPECT_FALSE(off.plan.sidecarSent);
  EXPECT_TRUE(off.plan.sidecar.has_value()) << "the sidecar is there, only not sent";
  EXPECT_EQ(off.plan.wireBytes(), joined({StateRequest, Zeros, body, Zeros}));

  serial.sidecarsOnSerial = true;
  PatternPlanOutcome on = planPatternSend(designs / "rose.tap", serial);
  ASSERT_TRUE(on);
  EXPECT_TRUE(on.plan.sidecarSent);
  // With the switch on, the serial line sends the sidecar right after the state check, then two
  // zero blocks before the pattern and one after it.
  EXPECT_EQ(kindsOf(on.plan), (std::vector<SendStepKind>{K::StateCheck, K::Sidecar, K::ZeroBlock, K::ZeroBlock,
                                                         K::Pattern, K::Pattern, K::Pattern, K::ZeroBlock}));
  EXPECT_EQ(on.plan.wireBytes(), joined({StateRequest, asBytes(sidecar), Zeros, Zeros, body, Zeros}));

  // A longer sidecar: the serial line takes its first 3072 bytes, USB all of it.
  const std::string longer = fileBytes(4000, 77);
  writeBytes(designs / "rose.zv1", longer);
  on = planPatternSend(designs / "rose.tap", serial);
  ASSERT_TRUE(on);
  // The 4000-byte sidecar is cut to its first 3072 bytes in one serial step; USB below sends all
  // 4000.
  EXPECT_EQ(on.plan.steps[1].bytes, slice(longer, 0, 3072));
  const PatternPlanOutcome usbLonger = planPatternSend(designs / "rose.tap", settings(PatternTransport::Usb));
  EXPECT_EQ(usbLonger.plan.wireBytes(), joined({StateRequest, Zeros, asBytes(longer), Zeros, body}));
}

TEST_F(PatternSendPlanTest, OneWayMachineHasNoStateCheck) {
  writeBytes(designs / "a.tap", fileBytes(10, 1));
  for (PatternTransport transport : {PatternTransport::Serial, PatternTransport::Usb}) {
    // Without a two-way machine, either transport drops the state check, so the zero block comes
    // first and pattern pieces start at step 1.
    PatternSendSettings oneWay = settings(transport);
    oneWay.twoWayMachine = false;
    const PatternPlanOutcome outcome = planPatternSend(designs / "a.tap", oneWay);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome.plan.steps.front().kind, SendStepKind::ZeroBlock);
    EXPECT_EQ(outcome.plan.firstPatternStep(), 1u);
  }
}

TEST_F(PatternSendPlanTest, SidecarByVolume) {
  const std::string pattern = fileBytes(100, 5);
  const std::string beside = fileBytes(3072, 11);
  const std::string copy = fileBytes(3072, 13);
  // cd.dst is 612 bytes, so 100 remain after the 512-byte header. Different bytes beside the
  // pattern and in the data folder show which sidecar was picked.
  writeBytes(designs / "cd.dst", fileBytes(612, 5));
  writeBytes(designs / "cd.zv1", beside);
  std::filesystem::create_directories(data / "zvoctemp300");
  // The copy sits in zvoctemp300 under the data folder with an upper-case .ZV1 extension, and the
  // path checked below must match it exactly.
  writeBytes(data / "zvoctemp300" / "cd.ZV1", copy);

  // Read-only media: the writable copy below the data folder, not the file beside the pattern.
  const FakeVolumes cdRom(DriveKind::CdRom);
  PatternPlanOutcome outcome = planPatternSend(designs / "cd.dst", settings(PatternTransport::Usb, &cdRom));
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(outcome.plan.sidecar.has_value());
  EXPECT_EQ(*outcome.plan.sidecar, data / "zvoctemp300" / "cd.ZV1");
  // Step 2 is the first 1024 bytes of the copy, after the state check and the zero block.
  EXPECT_EQ(outcome.plan.steps[2].bytes, slice(copy, 0, 1024));

  // Fixed, removable, remote and RAM volumes: beside the pattern.
  for (DriveKind kind : {DriveKind::Fixed, DriveKind::Removable, DriveKind::Remote, DriveKind::RamDisk}) {
    const FakeVolumes volumes(kind);
    outcome = planPatternSend(designs / "cd.dst", settings(PatternTransport::Usb, &volumes));
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome.plan.sidecar.has_value());
    EXPECT_EQ(*outcome.plan.sidecar, designs / "cd.zv1");
  }

  // A volume of unknown kind, or none: no sidecar, the pattern still goes.
  for (DriveKind kind : {DriveKind::Unknown, DriveKind::NoRootDirectory}) {
    const FakeVolumes volumes(kind);
    outcome = planPatternSend(designs / "cd.dst", settings(PatternTransport::Usb, &volumes));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome.plan.sidecar.has_value());
    EXPECT_FALSE(outcome.plan.sidecarSent);
    EXPECT_EQ(outcome.plan.patternSize, 100u);
  }

  // A CD pattern with no copy in the data folder has no sidecar.
  std::filesystem::remove(data / "zvoctemp300" / "cd.ZV1");
  outcome = planPatternSend(designs / "cd.dst", settings(PatternTransport::Usb, &cdRom));
  ASSERT_TRUE(outcome);
  // The cd.zv1 beside the pattern is not used in the copy's place.
  EXPECT_FALSE(outcome.plan.sidecar.has_value());
}

TEST_F(PatternSendPlanTest, EmptySidecar) {
  writeBytes(designs / "p.tap", fileBytes(20, 2));
  writeBytes(designs / "p.ZV1", "");
  // An empty sidecar: the serial line has nothing to send but still sends its zero block; the
  // USB pipes send the zero block in front of it.
  PatternSendSettings serial = settings(PatternTransport::Serial);
  serial.sidecarsOnSerial = true;
  PatternPlanOutcome outcome = planPatternSend(designs / "p.tap", serial);
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(outcome.plan.sidecar.has_value());
  EXPECT_EQ(*outcome.plan.sidecar, designs / "p.ZV1");
  EXPECT_FALSE(outcome.plan.sidecarSent);
  // A non-empty sidecar on serial gives state request, sidecar, zero block, zero block, pattern,
  // zero block; the empty one adds no bytes, so only the two zero blocks remain where it would go.
  EXPECT_EQ(outcome.plan.wireBytes(), joined({StateRequest, Zeros, Zeros, asBytes(fileBytes(20, 2)), Zeros}));
  outcome = planPatternSend(designs / "p.tap", settings(PatternTransport::Usb));
  ASSERT_TRUE(outcome);
  // USB counts the empty sidecar as sent, and its wire bytes are the state request, the zero block
  // before the sidecar, the zero block after it, then the pattern.
  EXPECT_TRUE(outcome.plan.sidecarSent);
  EXPECT_EQ(outcome.plan.wireBytes(), joined({StateRequest, Zeros, Zeros, asBytes(fileBytes(20, 2))}));
}

TEST_F(PatternSendPlanTest, UnreadablePatternGivesNoPlan) {
  // A missing file gives NotFound, and a folder with a pattern's name gives NotRegularFile.
  EXPECT_EQ(planPatternSend(designs / "missing.tap", settings(PatternTransport::Usb)).status, DesignReadStatus::NotFound);
  std::filesystem::create_directory(designs / "folder.dst");
  EXPECT_EQ(planPatternSend(designs / "folder.dst", settings(PatternTransport::Usb)).status,
            DesignReadStatus::NotRegularFile);
  // A FIFO named like a pattern is refused, not waited on.
  ASSERT_EQ(::mkfifo((designs / "pipe.tap").c_str(), 0600), 0);
  EXPECT_EQ(planPatternSend(designs / "pipe.tap", settings(PatternTransport::Serial)).status,
            DesignReadStatus::NotRegularFile);
}

TEST(PatternSendProgress, StepByTotal) {
  struct Case {
    std::int64_t total;
    std::int64_t step;
  };
  // The expected steps fit this rule, in integer division: 3 for totals up to 60, total / 5 from
  // 61 to 30000 (61 gives 12, 10000 gives 2000), and total / 10 above that (30001 gives 3000,
  // 1048576 gives 104857).
  const Case cases[] = {{0, 3}, {1, 3}, {60, 3}, {61, 12}, {30000, 6000}, {30001, 3000}, {10000, 2000}, {1048576, 104857}};
  for (const Case& c : cases) EXPECT_EQ(progressStepFor(c.total), c.step) << c.total;
}

}  // namespace
