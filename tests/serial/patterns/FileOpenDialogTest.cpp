// The "Open design" dialog offscreen over real files in a temporary folder: the preview read
// off the UI thread (kind by extension in any case, placing and zoom by the drawing core), the
// figures, the sidecar switch, Ok without a name, the Preview switch and a volume that cannot
// be listed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DriveKind.h"
#include "common/formats/TapeEncoder.h"
#include "serial/app/PatternPreview.h"
#include "serial/app/TfrmFileOpen.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

using R = StitchRecord;
using formtest::RecordedBox;
using formtest::RecordingBoxes;
namespace S = SerialSettings;

// Runs the event loop until `done` holds (false after 20 s: something is broken).
bool drainUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(20000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

StitchList listOf(std::initializer_list<R> records) {
  StitchList list;
  for (R record : records) list.Append(record);
  return list;
}

bool allWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return false;
  return true;
}

class FileOpenDialogFixture : public ::testing::Test {
 protected:
  QString qt(const std::filesystem::path& path) const { return QString::fromStdString(path.string()); }
  std::unique_ptr<TfrmFileOpen> makeDialog(QList<OpenVolume> volumes = {}) {
    if (volumes.isEmpty()) volumes = {{QStringLiteral("work"), qt(folder.path())}};
    TfrmFileOpen::Options options;
    options.volumes = [volumes] { return volumes; };
    options.beep = [this] { ++beeps; };
    options.volumeKinds = &drives;
    auto dialog = std::make_unique<TfrmFileOpen>(settings, qt(folder.path()), options);
    dialog->show();
    return dialog;
  }
  // Chooses a file in the file list, as a click does, and waits for its preview.
  static void choose(TfrmFileOpen& dialog, const QString& name) {
    auto* model = static_cast<QFileSystemModel*>(dialog.flbxFileList->model());
    QModelIndex index;
    ASSERT_TRUE(drainUntil([&] {
      index = model->index(QDir(dialog.Folder()).filePath(name));
      return index.isValid() && index.parent() == dialog.flbxFileList->rootIndex();
    }));
    dialog.flbxFileList->setCurrentIndex(index);
    ASSERT_EQ(dialog.edOpenFileName->text(), name);
    ASSERT_TRUE(drainUntil([&] { return !dialog.PreviewPending(); }));
  }

  TempFolder folder;
  MemorySettingsStore settings;
  FixedDrives drives;
  int beeps = 0;
};

TEST_F(FileOpenDialogFixture, AMixedCaseTapIsPreviewedAsTapAfterADst) {
  // 121 + 121 + 5 = 247 units wide, 60 high; three stitches; the colour change before the end
  // is no colour.
  const StitchList tap = listOf({R::ColourChange(3), R::Move(121, 0), R::Move(121, 50), R::ColourChange(5),
                                 R::Move(5, 10), R::ColourChange(7), R::End()});
  ASSERT_TRUE(writeTapeFile(tap, TapeDialect::Zorvo, folder.path() / "a.Tap").ok);
  Bytes dst(512, 0x20);
  const Bytes body = encodeTape(listOf({R::ColourChange(1), R::Move(10, 10), R::End()}), TapeDialect::Zorvo);
  dst.insert(dst.end(), body.begin(), body.end());
  std::ofstream(folder.path() / "b.dst", std::ios::binary)
      .write(reinterpret_cast<const char*>(dst.data()), static_cast<std::streamsize>(dst.size()));
  std::ofstream(folder.path() / "notes.txt") << "notes";

  auto dialog = makeDialog();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open design"));
  EXPECT_GE(dialog->minimumWidth(), 600);
  EXPECT_GE(dialog->minimumHeight(), 430);
  choose(*dialog, QStringLiteral("b.dst"));
  ASSERT_TRUE(dialog->PreviewValid());
  EXPECT_EQ(dialog->lbStitches->text(), QStringLiteral("1"));
  choose(*dialog, QStringLiteral("a.Tap"));
  ASSERT_TRUE(dialog->PreviewValid());
  EXPECT_EQ(dialog->GetFileKind(), DesignFileKind::Tap);
  EXPECT_EQ(dialog->lbWidth->text(), QStringLiteral("24.7"));
  EXPECT_EQ(dialog->lbHeight->text(), QStringLiteral("6"));
  EXPECT_EQ(dialog->lbStitches->text(), QStringLiteral("3"));
  EXPECT_EQ(dialog->lbColor->text(), QStringLiteral("2"));
  EXPECT_FALSE(allWhite(dialog->pbxPreview->grab().toImage()));
  // For review: the dialog with its preview.
  QDir().mkpath(QStringLiteral("/tmp/pattern-shots"));
  dialog->grab().save(QStringLiteral("/tmp/pattern-shots/open-design.png"));
  // The file list shows the four kinds only, sorted by name.
  auto* model = static_cast<QFileSystemModel*>(dialog->flbxFileList->model());
  const QModelIndex root = dialog->flbxFileList->rootIndex();
  ASSERT_EQ(model->rowCount(root), 2);
  EXPECT_EQ(model->index(0, 0, root).data().toString(), QStringLiteral("a.Tap"));
  EXPECT_EQ(model->index(1, 0, root).data().toString(), QStringLiteral("b.dst"));
}

TEST_F(FileOpenDialogFixture, TheZoomAndPlacementFollowTheBoxRules) {
  // Width x height in units, the scale, and the origin from x0 = (243 - scaled width) / 2 and
  // y0 = (241 - scaled height) / 2 turned back into units.
  const struct {
    int stepsX, stepX, stepsY, stepY;
    std::int64_t scale, originX, originY;
  } cases[] = {
      {1, 100, 1, 50, 2, 10, 85},        // 100 x 50: zoom 2 (3 would need 300 > 243), x0 = 21
      {20, 100, 5, 100, -9, 90, 1337},   // 2000 x 500: 2000 / 8 = 250 > 243, 2000 / 9 = 222
      {1, 0, 1, 0, 1, 121, 120},         // nothing to measure: zoom 1, the start in the middle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    StitchList list;
    list.Append(R::ColourChange(1));
    for (int i = 0; i < c.stepsX; ++i) list.Append(R::Move(c.stepX, 0));
    for (int i = 0; i < c.stepsY; ++i) list.Append(R::Move(0, c.stepY));
    list.Append(R::End());
    const auto path = folder.path() / "zoom.tap";
    ASSERT_TRUE(writeTapeFile(list, TapeDialect::Zorvo, path).ok);
    PatternPreviewRequest request;
    request.path = path;
    request.box = QSize(TfrmFileOpen::PreviewWidth, TfrmFileOpen::PreviewHeight);
    const PatternPreview preview = loadPatternPreview(request);
    ASSERT_TRUE(preview.valid);
    EXPECT_EQ(preview.geometry.scale, c.scale);
    EXPECT_EQ(preview.geometry.originX, c.originX);
    EXPECT_EQ(preview.geometry.originY, c.originY);
    EXPECT_EQ(preview.picture.size(), QSize(243, 241));
  }
}

TEST_F(FileOpenDialogFixture, SizesAreShownInMillimetres) {
  const struct {
    std::int64_t tenths;
    const char* text;
  } cases[] = {{1234, "123.4"}, {60, "6"}, {1, "0.1"}, {0, "0"}, {-5, "0"}, {123456, "12345.6"}};
  for (const auto& c : cases) EXPECT_EQ(previewMillimetres(c.tenths), QString::fromLatin1(c.text)) << c.tenths;
}

TEST_F(FileOpenDialogFixture, ReadWriteWritesBothSidecarSwitches) {
  writeInt(settings, S::Zv1Wr, 0);
  auto dialog = makeDialog();
  // A stored 0 ticks the switch, and the tick writes both.
  EXPECT_TRUE(dialog->cbEtcFunc->isChecked());
  EXPECT_EQ(readInt(settings, S::Zv1Rd, -1), 0);
  dialog->cbEtcFunc->click();
  EXPECT_EQ(readInt(settings, S::Zv1Rd, -1), 1);
  EXPECT_EQ(readInt(settings, S::Zv1Wr, -1), 1);
  dialog->cbEtcFunc->click();
  EXPECT_EQ(readInt(settings, S::Zv1Rd, -1), 0);
  EXPECT_EQ(readInt(settings, S::Zv1Wr, -1), 0);
}

TEST_F(FileOpenDialogFixture, ReadWriteIsTickedWhenNoSwitchIsStored) {
  // The dialog reads Zv1Wr with the default 0: a first open ticks "read / write" and stores 0
  // for both switches; a stored 1 leaves it clear and writes nothing.
  {
    auto dialog = makeDialog();
    EXPECT_TRUE(dialog->cbEtcFunc->isChecked());
    EXPECT_EQ(readInt(settings, S::Zv1Rd, -1), 0);
    EXPECT_EQ(readInt(settings, S::Zv1Wr, -1), 0);
  }
  writeInt(settings, S::Zv1Wr, 1);
  writeInt(settings, S::Zv1Rd, 1);
  auto dialog = makeDialog();
  EXPECT_FALSE(dialog->cbEtcFunc->isChecked());
  EXPECT_EQ(readInt(settings, S::Zv1Rd, -1), 1);
  EXPECT_EQ(readInt(settings, S::Zv1Wr, -1), 1);
}

TEST_F(FileOpenDialogFixture, OkWithoutAChosenNameOnlyBeeps) {
  ASSERT_TRUE(writeTapeFile(listOf({R::ColourChange(1), R::Move(5, 5), R::End()}), TapeDialect::Zorvo,
                            folder.path() / "a.tap")
                  .ok);
  auto dialog = makeDialog();
  dialog->btnOpenOk->click();
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  choose(*dialog, QStringLiteral("a.tap"));
  dialog->btnOpenOk->click();
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->ChosenPath(), qt(folder.path() / "a.tap"));
}

TEST_F(FileOpenDialogFixture, ClearingPreviewBlanksAtOnce) {
  ASSERT_TRUE(writeTapeFile(listOf({R::ColourChange(1), R::Move(50, 50), R::Move(-50, 20), R::End()}),
                            TapeDialect::Zorvo, folder.path() / "a.tap")
                  .ok);
  auto dialog = makeDialog();
  choose(*dialog, QStringLiteral("a.tap"));
  ASSERT_TRUE(dialog->PreviewValid());
  ASSERT_FALSE(allWhite(dialog->pbxPreview->grab().toImage()));
  dialog->ckbxPreview->click();
  EXPECT_FALSE(dialog->PreviewValid());
  EXPECT_TRUE(allWhite(dialog->pbxPreview->grab().toImage()));
}

TEST_F(FileOpenDialogFixture, AVolumeThatCannotBeListedBringsTheLastGoodOneBack) {
  RecordingBoxes boxes;
  auto dialog = makeDialog({{QStringLiteral("work"), qt(folder.path())},
                            {QStringLiteral("gone"), qt(folder.path() / "not-mounted")}});
  const QString before = dialog->Folder();
  EXPECT_EQ(dialog->dcbxDrive->currentIndex(), 0);
  dialog->dcbxDrive->setCurrentIndex(1);
  dialog->dcbxDriveChange(1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].icon, MessageBoxKind::Icon::Error);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("gone is not accessible.\nThe device is not ready."));
  EXPECT_EQ(dialog->dcbxDrive->currentIndex(), 0);
  EXPECT_EQ(dialog->Folder(), before);
}

}  // namespace
