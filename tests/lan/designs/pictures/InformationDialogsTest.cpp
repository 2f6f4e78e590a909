/*
 * Tests the two design information dialogs, TfrmThumbInfo and TfrmFileInfo, and the text helpers
 * they use, on designs that the fixtures write into temporary folders. Each dialog gets a path
 * first (SetDesign or SetFile). File-system fields are checked at once. The drawn preview, the
 * stitch counts and the millimetre measures are checked only after waitShown reports the design
 * loaded. Pixels of the painted picture are read back to check line positions, XOR marks and
 * needle colours. One test puts its own in-memory settings, volume layer and data folder in place
 * of the program's read setup and sets it back before it ends.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>

#include <sys/stat.h>

#include "common/core/Settings.h"
#include "common/services/DataFolder.h"
#include "lan/designs/pictures/PictureBox.h"
#include "lan/designs/pictures/PictureFormat.h"
#include "lan/designs/pictures/PictureLoader.h"
#include "lan/designs/pictures/TfrmFileInfo.h"
#include "lan/designs/pictures/TfrmThumbInfo.h"
#include "tests/lan/designs/pictures/PictureFixtures.h"

using namespace pictures_test;

namespace {

template <typename Dialog>
bool waitShown(Dialog& dialog) {
  // Returns waitFor's answer, so a design that never loads fails the ASSERT instead of leaving the
  // measures unchecked.
  return waitFor([&] { return dialog.designLoaded(); });
}

TEST(MillimetresText, ShortestGeneralForm) {
  // The argument is in tenths of a millimetre. Whole values drop the ".0" (40 gives "4"), and
  // large values keep every digit with no exponent (12345678 gives "1234567.8").
  EXPECT_EQ(millimetresText(123), "12.3");
  EXPECT_EQ(millimetresText(40), "4");
  EXPECT_EQ(millimetresText(-123), "-12.3");
  EXPECT_EQ(millimetresText(0), "0");
  EXPECT_EQ(millimetresText(600), "60");
  EXPECT_EQ(millimetresText(12345678), "1234567.8");
}

TEST(TfrmThumbInfo, ShowsALargeDesignAtItsFittingScale) {
  TempFolder folder;
  const auto path = writeTap(folder, "large.tap", cornerDesign(1000, 600));
  TfrmThumbInfo dialog;
  ASSERT_TRUE(dialog.SetDesign(qpath(path)));
  EXPECT_EQ(dialog.lblNameValue->text(), "large.tap");
  ASSERT_TRUE(waitShown(dialog));
  // A negative scale divides: 1000 tenths / 3 is about 333 px, which fits the 402 px box, and 600
  // / 3 is 200 rows, the offset used in the pixel checks below.
  EXPECT_EQ(dialog.geometry().scale, -3);
  EXPECT_EQ(dialog.lblHeightValue->text(), "60");
  EXPECT_EQ(dialog.lblWidthValue->text(), "100");
  EXPECT_EQ(dialog.lblStitchesValue->text(), QString::number(dialog.stitchCount()));
  // The dialog and its picture box have fixed sizes: the box is 402 by 335, starting 33 px from
  // the top.
  EXPECT_EQ(dialog.size(), QSize(402, 444));
  EXPECT_EQ(dialog.PaintBox1->geometry(), QRect(0, 33, 402, 335));
  // x0 = 34, y0 = 67: the first line runs along row 67 + 200 from column 34.
  const QImage& shown = dialog.PaintBox1->picture();
  // The line starts exactly at column 34: column 33 on the same row is still white.
  EXPECT_NE(shown.pixel(34, 267), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(33, 267), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(0, 100), qRgb(0, 0, 0));
}

TEST(TfrmThumbInfo, ScalesASmallDesignUp) {
  TempFolder folder;
  const auto path = writeTap(folder, "small.tap", cornerDesign(100, 50));
  TfrmThumbInfo dialog;
  ASSERT_TRUE(dialog.SetDesign(qpath(path)));
  ASSERT_TRUE(waitShown(dialog));
  // A positive scale multiplies: 100 by 50 tenths at 4 gives 400 by 200 pixels.
  EXPECT_EQ(dialog.geometry().scale, 4);
  EXPECT_EQ(dialog.lblWidthValue->text(), "10");
  EXPECT_EQ(dialog.lblHeightValue->text(), "5");
}

TEST(TfrmThumbInfo, TheMoveAfterAJumpCountsAsAStitch) {
  TempFolder folder;
  StitchList list;
  list.Append(StitchRecord::ColourChange(1));
  list.Append(StitchRecord::Move(10, 0));
  list.Append(StitchRecord::JumpMarker());
  list.Append(StitchRecord::Move(30, 0));
  list.Append(StitchRecord::Move(10, 10));
  list.Append(StitchRecord::End());
  const auto path = writeTap(folder, "jump.tap", list);
  TfrmThumbInfo dialog;
  ASSERT_TRUE(dialog.SetDesign(qpath(path)));
  ASSERT_TRUE(waitShown(dialog));
  // The three moves give 3 stitches, the one after the jump marker included. x runs 10 + 30 + 10 =
  // 50 tenths, shown as 5 mm.
  EXPECT_EQ(dialog.lblStitchesValue->text(), "3");
  EXPECT_EQ(dialog.lblWidthValue->text(), "5");
}

TEST(TfrmThumbInfo, AFileOfNoDesignKindShowsNothing) {
  TempFolder folder;
  writeBytes(folder / "notes.txt", "\x01\x02\x03\x04\x05\x06");
  TfrmThumbInfo dialog;
  ASSERT_TRUE(dialog.SetDesign(qpath(folder / "notes.txt")));
  ASSERT_TRUE(waitShown(dialog));
  // Bytes of no known design kind still load, and every count reads 0.
  EXPECT_EQ(dialog.lblStitchesValue->text(), "0");
  EXPECT_EQ(dialog.lblWidthValue->text(), "0");
  EXPECT_EQ(dialog.lblHeightValue->text(), "0");
}

TEST(TfrmThumbInfo, AMissingFileFailsWithTheSystemsWords) {
  TempFolder folder;
  TfrmThumbInfo dialog;
  EXPECT_FALSE(dialog.SetDesign(qpath(folder / "gone.tap")));
  // The error text is the system's own message for the missing file, and the dialog stays hidden.
  EXPECT_EQ(dialog.errorText(), "No such file or directory");
  EXPECT_FALSE(dialog.isVisible());
}

TEST(TfrmThumbInfo, OkCloses) {
  TfrmThumbInfo dialog;
  dialog.show();
  dialog.btnOk->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// x from -123 to 377, y from -50 to 250, ending in a colour change right before the end.
StitchList extentsDesign() {
  StitchList list;
  list.Append(StitchRecord::ColourChange(1));
  moveBy(list, -123, -50);
  list.Append(StitchRecord::ColourChange(2));
  moveBy(list, 500, 0);
  moveBy(list, 0, 300);
  moveBy(list, -100, -100);
  list.Append(StitchRecord::ColourChange(3));
  list.Append(StitchRecord::End());
  return list;
}

TEST(TfrmFileInfo, ShowsSizesAndExtentsInMillimetres) {
  TempFolder folder;
  const auto path = writeTap(folder, "extents.tap", extentsDesign());
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(path)));
  EXPECT_EQ(dialog.edFileName->text(), "extents.tap");
  EXPECT_EQ(dialog.edType->text(), "ZORVO");
  // The size is the byte count on disk. The read-only box is shown but cannot be changed here.
  EXPECT_EQ(dialog.edSize->text(), QString::number(std::filesystem::file_size(path)));
  EXPECT_FALSE(dialog.edWriteDate->text().isEmpty());
  EXPECT_FALSE(dialog.cbReadOnly->isChecked());
  EXPECT_FALSE(dialog.cbReadOnly->isEnabled());
  ASSERT_TRUE(waitShown(dialog));
  // 500 by 300 tenths give 50 by 30 mm. The plus and minus extents come from x -123..377 and y
  // -50..250.
  EXPECT_EQ(dialog.lblWidthValue->text(), "50");
  EXPECT_EQ(dialog.lblHeightValue->text(), "30");
  EXPECT_EQ(dialog.lblPXValue->text(), "37.7");
  EXPECT_EQ(dialog.lblMXValue->text(), "-12.3");
  EXPECT_EQ(dialog.lblPYValue->text(), "25");
  EXPECT_EQ(dialog.lblMYValue->text(), "-5");
  // The three colour change records of extentsDesign are expected to read as 2 changes.
  EXPECT_EQ(dialog.lblChangeValue->text(), "2");
  // Scale -4 divides 500 tenths down to 125 px.
  EXPECT_EQ(dialog.geometry().scale, -4);
  EXPECT_EQ(dialog.size(), QSize(392, 355));
}

// Pixels of the preview within `radius` of a point that have the colour.
int pixelsNear(const QImage& image, QPoint centre, int radius, QRgb colour) {
  // Counts a square of side 2*radius+1. image.valid skips points outside the picture, so marks
  // near an edge do not read past it.
  int count = 0;
  for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
    for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
      if (image.valid(x, y) && image.pixel(x, y) == colour) ++count;
  return count;
}

TEST(TfrmFileInfo, MarksTheStartAndTheEndByXor) {
  TempFolder folder;
  const auto path = writeTap(folder, "extents.tap", extentsDesign());
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(path)));
  ASSERT_TRUE(waitShown(dialog));
  const ThumbnailGeometry& g = dialog.geometry();
  const QImage& preview = dialog.PaintBox1->picture();
  // The start mark is centred on the origin, converted to picture pixels and truncated to int.
  const QPoint start(static_cast<int>(g.ToBitmapUnits(g.originX)), static_cast<int>(g.ToBitmapUnits(g.originY)));
  const QPoint end(static_cast<int>(g.ToBitmapUnits(dialog.endPoint().x)),
                   static_cast<int>(g.ToBitmapUnits(dialog.endPoint().y)));
  // On white, yellow by XOR shows blue and red shows cyan.
  EXPECT_GT(pixelsNear(preview, start + QPoint(15, 0), 1, qRgb(0, 0, 255)), 0);
  EXPECT_GT(pixelsNear(preview, start + QPoint(0, -15), 1, qRgb(0, 0, 255)), 0);
  EXPECT_GT(pixelsNear(preview, end + QPoint(6, 0), 1, qRgb(0, 255, 255)), 0);
  EXPECT_EQ(pixelsNear(preview, end, 2, qRgb(0, 255, 255)), 0);  // the square is not filled
}

TEST(TfrmFileInfo, ADstIsReadAsDstWhateverFormatIsChosen) {
  TempFolder folder;
  const auto path = writeDst(folder, "design.dst", cornerDesign(200, 100));
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(path)));
  EXPECT_EQ(dialog.edType->text(), "DST");
  ASSERT_TRUE(waitShown(dialog));
  const QString stitches = dialog.lblStitchesValue->text();
  EXPECT_EQ(dialog.lblWidthValue->text(), "20");

  dialog.dataFormatButtons->button(2)->click();  // "Brd"
  EXPECT_EQ(dialog.dataFormat(), TapeDialect::Brd);
  ASSERT_TRUE(waitShown(dialog));
  // A DST file gives the same stitches and width whichever data format is chosen.
  EXPECT_EQ(dialog.lblStitchesValue->text(), stitches);
  EXPECT_EQ(dialog.lblWidthValue->text(), "20");
}

TEST(TfrmFileInfo, TheDataFormatChoiceReadsATapAgain) {
  TempFolder folder;
  const auto path = writeTap(folder, "design.tap", cornerDesign(200, 100));
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(path)));
  ASSERT_TRUE(waitShown(dialog));
  EXPECT_EQ(dialog.lblWidthValue->text(), "20");
  // The spy counts re-reads: choosing a format must redraw exactly once.
  QSignalSpy shown(&dialog, &TfrmFileInfo::designShown);
  dialog.dataFormatButtons->button(3)->click();  // "Zsk": the same bytes read another way
  ASSERT_TRUE(waitShown(dialog));
  EXPECT_EQ(shown.count(), 1);
  EXPECT_EQ(dialog.dataFormat(), TapeDialect::Zsk);
  // Zsk reads the same tap bytes another way, so the width no longer comes out as 20.
  EXPECT_NE(dialog.lblWidthValue->text(), "20");
}

TEST(TfrmFileInfo, AnyOtherFileIsAFileReadAsTap) {
  TempFolder folder;
  const auto tap = writeTap(folder, "source.tap", cornerDesign(200, 100));
  std::filesystem::copy_file(tap, folder / "notes.txt");
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(folder / "notes.txt")));
  // An unknown extension is typed "File" and read as a tap, so the 200-tenth width still shows as
  // 20.
  EXPECT_EQ(dialog.edType->text(), "File");
  ASSERT_TRUE(waitShown(dialog));
  EXPECT_EQ(dialog.lblWidthValue->text(), "20");
}

void expectEmptyPreview(const TfrmFileInfo& dialog) {
  EXPECT_EQ(dialog.lblStitchesValue->text(), "0");
  EXPECT_EQ(dialog.lblChangeValue->text(), "0");
  for (QLabel* value : {dialog.lblWidthValue, dialog.lblHeightValue, dialog.lblPXValue, dialog.lblMXValue,
                        dialog.lblPYValue, dialog.lblMYValue})
    EXPECT_EQ(value->text(), "0");
  // Both marks at the centre.
  EXPECT_EQ(dialog.geometry().originX, 75);
  EXPECT_EQ(dialog.geometry().originY, 75);
  EXPECT_EQ(dialog.endPoint().x, 75);
  EXPECT_GT(pixelsNear(dialog.PaintBox1->picture(), QPoint(90, 75), 1, qRgb(0, 0, 255)), 0);
}

TEST(TfrmFileInfo, AFolderHasNoSizeAndAnEmptyPreview) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "designs");
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(folder / "designs")));
  EXPECT_EQ(dialog.edType->text(), "Folder");
  // A folder hides the size label and leaves the size empty, but still shows a date and an icon.
  EXPECT_TRUE(dialog.lblSize->isHidden());
  EXPECT_TRUE(dialog.edSize->text().isEmpty());
  EXPECT_FALSE(dialog.edWriteDate->text().isEmpty());
  EXPECT_FALSE(dialog.fileIcon().isNull());
  ASSERT_TRUE(waitShown(dialog));
  expectEmptyPreview(dialog);
}

TEST(TfrmFileInfo, AFifoNamedLikeADesignNeverBlocks) {
  TempFolder folder;
  const auto fifo = folder / "x.tap";
  // A FIFO with a design name: SetFile returns without waiting for a writer, and the preview stays
  // empty.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(fifo)));
  EXPECT_EQ(dialog.edType->text(), "ZORVO");
  ASSERT_TRUE(waitShown(dialog));
  expectEmptyPreview(dialog);
}

TEST(TfrmFileInfo, AFileOverTheSizeCapIsShownEmpty) {
  TempFolder folder;
  const auto huge = folder / "huge.dst";
  writeBytes(huge, "");
  // The 2 GiB sparse file shows its exact size in bytes, but its drawing is left empty.
  std::filesystem::resize_file(huge, 2ull * 1024 * 1024 * 1024);  // sparse: nothing is written
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(huge)));
  EXPECT_EQ(dialog.edSize->text(), "2147483648");
  ASSERT_TRUE(waitShown(dialog));
  expectEmptyPreview(dialog);
}

TEST(TfrmFileInfo, AReadOnlyFileIsMarked) {
  TempFolder folder;
  const auto path = writeTap(folder, "locked.tap", cornerDesign(20, 20));
  // Only read permissions for owner and group mark the file read-only in the dialog.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  TfrmFileInfo dialog;
  ASSERT_TRUE(dialog.SetFile(qpath(path)));
  EXPECT_TRUE(dialog.cbReadOnly->isChecked());
}

TEST(TfrmFileInfo, AMissingFileFailsWithTheSystemsWords) {
  TempFolder folder;
  TfrmFileInfo dialog;
  EXPECT_FALSE(dialog.SetFile(qpath(folder / "gone.dst")));
  EXPECT_EQ(dialog.errorText(), "No such file or directory");
}

TEST(InformationDialogs, BothTakeTheOperatorsNeedleColours) {
  // Needle 1 is 176 in the program's settings: the block sewn with needle 1 shows entry 176,
  // not the default 21, in the design information and in the file information.
  ProgramNeedleColour needle1(1, 176);
  TempFolder folder;
  const auto path = writeTapWithNeedle(folder, "needle.tap", cornerDesign(1000, 600), 1);
  {
    TfrmThumbInfo dialog;
    ASSERT_TRUE(dialog.SetDesign(qpath(path)));
    ASSERT_TRUE(waitShown(dialog));
    // x0 = 34, y0 = 67: the first line runs along row 67 + 200 from column 34.
    EXPECT_EQ(dialog.PaintBox1->picture().pixel(40, 267), paletteEntryPixel(176));
  }
  {
    TfrmFileInfo dialog;
    ASSERT_TRUE(dialog.SetFile(qpath(path)));
    ASSERT_TRUE(waitShown(dialog));
    const QImage& preview = dialog.PaintBox1->picture();
    EXPECT_GT(pixelsNear(preview, QPoint(preview.width() / 2, preview.height() / 2), preview.width(), paletteEntryPixel(176)), 0);
    EXPECT_EQ(pixelsNear(preview, QPoint(preview.width() / 2, preview.height() / 2), preview.width(), paletteEntryPixel(21)), 0);
  }
}

TEST(InformationDialogs, TheProgramsSetupIsItsSettingsVolumesAndDataFolder) {
  const PictureReadSetup setup = PictureLoader::ProgramReadSetup();
  // The program's default setup has settings and volumes, and uses the data folder as its
  // temporary root.
  EXPECT_NE(setup.settings, nullptr);
  EXPECT_NE(setup.volumes, nullptr);
  EXPECT_EQ(QString::fromStdString(setup.temporaryRoot.string()), DataFolder::path());
}

TEST(InformationDialogs, ADesignOnAReadOnlyMediumTakesItsSidecarFromTheDataFolder) {
  // The program's volume layer says "CD-ROM": the file information takes the sidecar kept in
  // <data folder>/zvoctemp, not the one beside the design.
  struct ReadOnlyMedia final : VolumeInfo {
    DriveKind DriveKindOf(const std::filesystem::path&) const override { return DriveKind::CdRom; }
  };
  static const ReadOnlyMedia media;
  TempFolder data;
  TempFolder disc;
  MemorySettingsStore settings;
  writeInt(settings, LanSettings::NdlColKey(1), 176);
  writeInt(settings, LanSettings::NdlColKey(2), 60);
  // In-memory settings map needle 1 to entry 176 and needle 2 to entry 60. The disc design is
  // written with needle 2, and the copy in zvoctemp with needle 1.
  PictureLoader::SetProgramReadSetup([&] { return PictureReadSetup{&settings, &media, data.path()}; });
  const auto path = writeTapWithNeedle(disc, "disc.tap", cornerDesign(1000, 600), 2);
  std::filesystem::create_directory(data / "zvoctemp");
  writeTapWithNeedle(data, "zvoctemp/disc.tap", cornerDesign(10, 10), 1);
  {
    TfrmFileInfo dialog;
    ASSERT_TRUE(dialog.SetFile(qpath(path)));
    ASSERT_TRUE(waitShown(dialog));
    const QImage& preview = dialog.PaintBox1->picture();
    const QPoint centre(preview.width() / 2, preview.height() / 2);
    // Seeing 176 and no 60 shows the preview took its needle from the data folder's copy.
    EXPECT_GT(pixelsNear(preview, centre, preview.width(), paletteEntryPixel(176)), 0);
    EXPECT_EQ(pixelsNear(preview, centre, preview.width(), paletteEntryPixel(60)), 0);
  }
  // The replaced read setup is set back with an empty function before the test ends.
  PictureLoader::SetProgramReadSetup({});
}

TEST(FileTimeText, LeavesOutAnExactMidnight) {
  const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime);
  const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
  const QDateTime lateAfternoon(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
  // The short date, then the long time without its zone, in the locale's own words.
  const QLocale german(QLocale::German, QLocale::Germany);
  // An exact midnight gives the short date alone. Other times add the long time.
  EXPECT_EQ(fileTimeText(midnight, german), QStringLiteral("05.03.24"));
  EXPECT_EQ(fileTimeText(afternoon, german), QStringLiteral("05.03.24 14:07:09"));
  EXPECT_EQ(fileTimeText(lateAfternoon, german), QStringLiteral("31.12.24 23:59:59"));
  const QLocale arabic(QLocale::Arabic, QLocale::Egypt);  // digits of its own
  EXPECT_EQ(fileTimeText(midnight, arabic), arabic.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
  // Egyptian Arabic writes its own digits, so the ASCII "07" of the minutes never appears.
  EXPECT_FALSE(fileTimeText(afternoon, arabic).contains(QStringLiteral("07")));
  // The program's own texts follow the system's locale.
  EXPECT_EQ(fileTimeText(afternoon), fileTimeText(afternoon, QLocale::system()));
}

}  // namespace
