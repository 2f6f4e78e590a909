// What the sidecar writers of both programs keep: a rewrite sets the parameters the dialog
// set and leaves every byte it neither read nor set as the file holds it (the production
// threads at 2048 among them), for designs read as TAP (which read bytes 0..1523 only) and as
// DST (which read all 3072); a new sidecar appears whole or not at all.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/core/Settings.h"
#include "common/core/SerialSettings.h"
#include "common/formats/DesignReader.h"
#include "common/formats/SerialSidecarStore.h"
#include "common/formats/SidecarSave.h"
#include "common/formats/TapeEncoder.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TempFolder.h"

namespace {

namespace O = SidecarOffset;

// The bytes of the record no named field covers, and everything after the colour entries.
const std::vector<std::pair<std::size_t, std::size_t>> UnownedRanges = {
    {4, 20},    {22, 128},  {138, 144}, {148, 152}, {156, 160},     {170, 191},
    {192, 240}, {251, 640}, {768, 1024}, {O::EntriesEnd, O::Size},
};

// A sidecar of the default record with a mark (never 0) in every byte of UnownedRanges.
std::string markedSidecar() {
  SidecarHeader record = SidecarHeader::Default("d.tap");
  for (const auto& [from, to] : UnownedRanges)
    for (std::size_t i = from; i < to; ++i) record.MutableData()[i] = static_cast<std::uint8_t>(0x80 | (i * 7 % 127));
  return std::string(record.Data().begin(), record.Data().end());
}

// Every byte of UnownedRanges that differs between the two files, as "offset: was -> is".
std::vector<std::string> unownedChanges(const std::string& before, const std::string& after) {
  std::vector<std::string> changes;
  if (after.size() != before.size()) return {"size " + std::to_string(after.size())};
  for (const auto& [from, to] : UnownedRanges)
    for (std::size_t i = from; i < to; ++i)
      if (before[i] != after[i]) changes.push_back(std::to_string(i));
  return changes;
}

std::string designBytes(const char* kind) {
  StitchList list;
  list.Append(StitchRecord::ColourChange(1));
  list.Append(StitchRecord::Move(10, 10));
  list.Append(StitchRecord::End());
  Bytes tape = encodeTape(list, TapeDialect::Zorvo);
  if (std::string(kind) == "dst") {
    Bytes file = tajimaHeader();
    file.insert(file.end(), tape.begin(), tape.end());
    tape = std::move(file);
  }
  return std::string(tape.begin(), tape.end());
}

enum class Writer { LanDialog, SerialDialog, LanSaveAs, SerialSaveAs };

struct Case {
  const char* what;
  const char* kind;  // "tap" or "dst"
  Writer writer;
};

}  // namespace

TEST(SidecarKeptBytes, EveryWriterKeepsWhatItNeitherReadNorSet) {
  const Case cases[] = {
      {"LAN dialog OK, TAP", "tap", Writer::LanDialog},       {"LAN dialog OK, DST", "dst", Writer::LanDialog},
      {"serial dialog OK, TAP", "tap", Writer::SerialDialog}, {"serial dialog OK, DST", "dst", Writer::SerialDialog},
      {"LAN Save As, TAP", "tap", Writer::LanSaveAs},         {"LAN Save As, DST", "dst", Writer::LanSaveAs},
      {"serial Save As, TAP", "tap", Writer::SerialSaveAs},   {"serial Save As, DST", "dst", Writer::SerialSaveAs},
  };
  const FakeVolumes fixed(DriveKind::Fixed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::filesystem::path design = dir / (std::string("d.") + c.kind);
    writeBytes(design, designBytes(c.kind));
    const std::string marked = markedSidecar();
    writeBytes(dir / "d.zv1", marked);

    const bool serial = c.writer == Writer::SerialDialog || c.writer == Writer::SerialSaveAs;
    MemorySettingsStore settings;
    writeInt(settings, SerialSettings::Zv1Rd, 0);
    const DesignReadContext context =
        serial ? DesignReadContext::serialProgram(&settings, &fixed, dir.path()) : DesignReadContext{};
    SidecarHeader record = SidecarHeader::Default(design.filename().string());
    StitchList list;
    ASSERT_TRUE(readDesign(design, record, list, TapeDialect::Auto, SidecarPlacement::BesideDesign, context));

    const auto setScale = [](SidecarHeader& h) { h.SetScaleX(150); };
    std::filesystem::path written = dir / "d.zv1";
    switch (c.writer) {
      case Writer::LanDialog:
        ASSERT_TRUE(saveSidecar(design, record, setScale, fixed));
        break;
      case Writer::SerialDialog:
        setScale(record);
        ASSERT_TRUE(StoreSerialSidecar(design, record, fixed, dir.path()));
        break;
      case Writer::LanSaveAs: {
        writeBytes(dir / "copy.tap", designBytes("tap"));
        SidecarSaveSteps steps;
        steps.carryFrom = dir / "d.zv1";
        ASSERT_TRUE(saveSidecar(dir / "copy.tap", record, setScale, fixed, steps));
        written = dir / "copy.zv1";
        break;
      }
      case Writer::SerialSaveAs:
        writeBytes(dir / "copy.tap", designBytes("tap"));
        setScale(record);
        ASSERT_TRUE(StoreSerialSidecar(dir / "copy.tap", record, fixed, dir.path(), dir / "d.zv1"));
        written = dir / "copy.zv1";
        break;
    }
    const std::string after = readBytes(written);
    EXPECT_EQ(unownedChanges(marked, after), std::vector<std::string>{});
    ASSERT_EQ(after.size(), O::Size);
    EXPECT_EQ(static_cast<unsigned char>(after[O::ScaleX]), 150u);
    EXPECT_TRUE(killtest::temporaryNames(dir.path()).empty());
  }
}

// The production threads a feed registered after the dialog read the record stay too: the
// bytes are taken from the file as it is at the save, not as it was at the read.
TEST(SidecarKeptBytes, BytesWrittenSinceTheReadAreKept) {
  TempFolder dir;
  writeBytes(dir / "d.tap", designBytes("tap"));
  writeBytes(dir / "d.zv1", markedSidecar());
  SidecarHeader record = SidecarHeader::Default("d.tap");
  StitchList list;
  ASSERT_TRUE(readDesign(dir / "d.tap", record, list, TapeDialect::Auto, SidecarPlacement::BesideDesign, {}));
  std::string now = readBytes(dir / "d.zv1");
  now.replace(O::ProductionThreads, 4, "\x01\x02\x03\x04");
  writeBytes(dir / "d.zv1", now);
  ASSERT_TRUE(saveSidecar(dir / "d.tap", record, [](SidecarHeader& h) { h.SetAngle(90); }, FakeVolumes(DriveKind::Fixed)));
  EXPECT_EQ(unownedChanges(now, readBytes(dir / "d.zv1")), std::vector<std::string>{});
}

// A new sidecar made by a dialog's OK, the process killed at each step: the sidecar is
// missing or whole, never empty or short (it would be sent with the design); the next save
// makes it and leaves no temporary file.
TEST(SidecarKeptBytes, ANewSidecarKilledAtEachStepIsWholeOrMissing) {
  const FakeVolumes fixed(DriveKind::Fixed);
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    TempFolder dir;
    writeBytes(dir / "d.tap", designBytes("tap"));
    SidecarHeader expected = SidecarHeader::Default("d.tap");
    expected.SetScaleX(120);
    const killtest::KillOutcome outcome = killtest::runKilledAtStep(step, [&] {
      SidecarHeader record = SidecarHeader::Default("d.tap");
      (void)saveSidecar(dir / "d.tap", record, [](SidecarHeader& h) { h.SetScaleX(120); }, fixed);
    });
    ASSERT_NE(outcome, killtest::KillOutcome::Failed);
    if (outcome == killtest::KillOutcome::Finished) break;
    const std::string whole(expected.Data().begin(), expected.Data().end());
    if (std::filesystem::exists(dir / "d.zv1")) {
      EXPECT_EQ(readBytes(dir / "d.zv1"), whole);
    }

    SidecarHeader again = SidecarHeader::Default("d.tap");
    ASSERT_TRUE(saveSidecar(dir / "d.tap", again, [](SidecarHeader& h) { h.SetScaleX(120); }, fixed));
    EXPECT_EQ(readBytes(dir / "d.zv1"), whole);
    EXPECT_EQ(killtest::temporaryNames(dir.path()), std::vector<std::string>{});
  }
  EXPECT_GT(step, 3);
}
