// The parameter dialogs' store of the active pattern's record, in the running main window with
// its own data folder and a volume layer of fixed answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>

#include "common/formats/TapeEncoder.h"
#include "common/services/DataFolder.h"
#include "serial/patterns/PatternWindows.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using zorvolink::PatternWindows;

// Answers the same drive kind for every path; each test sets `kind` before building the form, and
// that kind decides where the sidecar goes.
class OneKindOfVolume final : public VolumeInfo {
 public:
  DriveKind DriveKindOf(const std::filesystem::path&) const override { return kind; }
  DriveKind kind = DriveKind::Fixed;
};

// The one box expected both when the volume kind is unknown and when the write itself fails.
const RecordedBox ProtectedBox{MessageBoxKind::Icon::Warning, QStringLiteral("ERROR"),
                               QStringLiteral("Cancel write protection, and try again.")};

// Copies the bytes into a std::string so EXPECT_EQ can compare them with what readBytes returns.
std::string asString(ByteView bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

class ActiveSidecarStoreFixture : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    // The data folder lies inside the temporary folder, so the CD-ROM case writes under
    // folder_/data and nothing leaks outside the test.
    ASSERT_TRUE(DataFolder::set(QString::fromStdString((folder_ / "data").string())));
    options.patterns = nullptr;
    options.volumes = &volumes;
    // The factory builds a PatternWindows on the form's MDI area; its read context is fetched from
    // the form at each call, through the captured reference.
    options.makePatterns = [](TMainForm& form) -> std::unique_ptr<PatternFiles> {
      return std::make_unique<PatternWindows>(*form.mdiArea, form, [&form] { return form.PatternReadContext(); });
    };
    std::filesystem::create_directories(folder_ / "my.designs");
    StitchList list;
    list.Append(StitchRecord::ColourChange(1));
    // The moves alternate y = -5, +5, -5, +5 (i = 0..3), each with x = 10.
    for (int i = 0; i < 4; ++i) list.Append(StitchRecord::Move(10, i % 2 ? 5 : -5));
    list.Append(StitchRecord::End());
    ASSERT_TRUE(writeTapeFile(list, TapeDialect::Zorvo, pattern_).ok);
    // Scale and one byte are changed from the default so a file holding a default record would
    // fail the byte comparison.
    record_.SetScaleX(180);
    record_.MutableData()[3071] = 0x7E;
  }
  std::unique_ptr<TMainForm> formWithPattern() {
    auto form = makeForm();
    // EXPECT rather than ASSERT: a failed open is reported, but the form is still returned to the
    // test.
    EXPECT_TRUE(form->patternFiles().OpenPatternFile(QString::fromStdString(pattern_.string())));
    return form;
  }

  TempFolder folder_;
  std::filesystem::path pattern_ = folder_ / "my.designs" / "rose.tap";
  OneKindOfVolume volumes;
  SidecarHeader record_ = SidecarHeader::Default("rose.tap", SidecarNameRule::Serial);
};

TEST_F(ActiveSidecarStoreFixture, FixedVolumeWritesBesideThePattern) {
  // The recorder lives for the whole test, so any box shown during the save is counted.
  RecordingBoxes boxes;
  auto form = formWithPattern();
  EXPECT_TRUE(form->SaveActiveSidecar(record_));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(readBytes(folder_ / "my.designs" / "rose.zv1"), asString(record_.View()));
}

TEST_F(ActiveSidecarStoreFixture, CdRomWritesIntoTheDataFolder) {
  RecordingBoxes boxes;
  volumes.kind = DriveKind::CdRom;
  auto form = formWithPattern();
  EXPECT_TRUE(form->SaveActiveSidecar(record_));
  EXPECT_TRUE(boxes.boxes.empty());
  // On a CD-ROM the sidecar goes under the data folder's zvoctemp300 subfolder instead of beside
  // the pattern.
  EXPECT_EQ(readBytes(folder_ / "data" / "zvoctemp300" / "rose.zv1"), asString(record_.View()));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "my.designs" / "rose.zv1"));
}

TEST_F(ActiveSidecarStoreFixture, UnknownVolumeTellsAndWritesNothing) {
  RecordingBoxes boxes;
  volumes.kind = DriveKind::Unknown;
  auto form = formWithPattern();
  EXPECT_FALSE(form->SaveActiveSidecar(record_));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], ProtectedBox);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "my.designs" / "rose.zv1"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "zvoctemp300" / "rose.zv1"));
}

// A sidecar that cannot be replaced (a folder of that name stands in its way): the message,
// and what stood there stays.
TEST_F(ActiveSidecarStoreFixture, FailedWriteTellsAndKeepsWhatWasThere) {
  RecordingBoxes boxes;
  auto form = formWithPattern();
  // Made after the pattern is open, so only the save meets the blocking folder; the file inside
  // shows nothing was removed.
  std::filesystem::create_directory(folder_ / "my.designs" / "rose.zv1");
  writeBytes(folder_ / "my.designs" / "rose.zv1" / "keep", "kept");
  EXPECT_FALSE(form->SaveActiveSidecar(record_));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], ProtectedBox);
  EXPECT_EQ(readBytes(folder_ / "my.designs" / "rose.zv1" / "keep"), "kept");
}

TEST_F(ActiveSidecarStoreFixture, SwitchIsReadAsStoredNow) {
  auto form = makeForm();
  // Reads 1 before anything is stored, then 0 from the same form once stored, so the value is not
  // cached.
  EXPECT_EQ(form->GetZv1Rd(), 1);  // the default: sidecars not in use
  store(QStringLiteral("RDSET/Zv1Rd"), QStringLiteral("0"));
  EXPECT_EQ(form->GetZv1Rd(), 0);
}

}  // namespace
