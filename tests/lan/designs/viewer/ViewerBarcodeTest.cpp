// The viewer's file-name barcode panel and the barcode setting dialog, offscreen: the panel's
// parts, the barcode of the open design's name read back by zbarimg, the notices for names too
// long or not encodable, the setting dialog's round trip and the copy button.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>

#include "common/core/Settings.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/TBarImage.h"
#include "lan/designs/viewer/TBarcodeSettingForm.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/lan/designs/viewer/ViewerTestSupport.h"
#include "tests/support/BarcodeReading.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// Adds design(), which writes the same two-stitch tape under any file name, because the barcode
// depends only on the name.
struct Viewer : ViewerFixture {
  ViewerHost host() { return baseHost(); }
  // A small real design under `name`.
  QString design(const char* name) {
    const auto path = dir / name;
    writeBytes(path, asString(encodeTape(listFrom("C1 (10,5) (-3,2) E"), TapeDialect::Zorvo)));
    return qPath(path);
  }
};

// Reads the panel's picture, three times enlarged (its modules are one pixel wide).
barcodetest::Decoded readPanel(const TBarImage* image, const TempFolder& dir) {
  const QImage& picture = image->Picture();
  return barcodetest::zbarDecode(picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                 QString::fromStdString(dir.path().string()));
}

// Returns the x of the first dark pixel on row y, or -1 if the row has none.
int firstDarkColumn(const QImage& picture, int y) {
  for (int x = 0; x < picture.width(); ++x)
    if (barcodetest::dark(picture, x, y)) return x;
  return -1;
}

}  // namespace

TEST(ViewerBarcode, PanelPartsAreHiddenWhereTheyBelong) {
  Viewer v;
  TViewForm viewer(nullptr, QString(), v.host());
  EXPECT_TRUE(viewer.BarCodePanel->isHidden());
  // The panel is hidden at creation but already has its fixed geometry, and the image fills it
  // with a 3-pixel margin (360 - 354 = 6).
  EXPECT_EQ(viewer.BarCodePanel->geometry(), QRect(280, 532, 360, 52));
  EXPECT_EQ(viewer.VFBarcodeImage->parentWidget(), viewer.BarCodePanel);
  EXPECT_EQ(viewer.VFBarcodeImage->size(), QSize(354, 46));
  EXPECT_TRUE(viewer.barcodeCopy->isHidden());
  EXPECT_EQ(viewer.barcodeCopy->geometry(), QRect(646, 536, 102, 25));
  EXPECT_EQ(viewer.barcodeCopy->text(), QStringLiteral("Barcode Clip Copy"));
  EXPECT_EQ(viewer.barcodeCopy->toolTip(), QStringLiteral("Copy the BARCODE to the clipboard"));
  // Type 2 is CODE-39 in the setting dialog's list; it is the default, and the extension is
  // included.
  EXPECT_EQ(viewer.BarcodeType(), 2);
  EXPECT_TRUE(viewer.BarcodeWithExtension());
}

TEST(ViewerBarcode, DesignNameAsCode39AtItsPlace) {
  Viewer v;
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(v.design("ABC.TAP")));
  TBarImage* image = viewer.VFBarcodeImage;
  ASSERT_TRUE(image->BarDisped());
  EXPECT_EQ(image->BarType(), barcode::cbarCODE39);
  EXPECT_EQ(image->Code(), QStringLiteral("ABC.TAP"));
  EXPECT_EQ(image->Picture().size(), QSize(354, 46));
  // Seven characters: BarLeft (336 - 98) div 2 = 119, the bars after the 10-pixel quiet zone.
  EXPECT_EQ(image->BarLeft(), 119);
  // The bars begin at BarLeft plus the 10-pixel quiet zone: 119 + 10 = 129.
  EXPECT_EQ(firstDarkColumn(image->Picture(), 3), 129);
  EXPECT_EQ(QColor(image->Picture().pixel(0, 0)), QColor(Qt::white));
  EXPECT_EQ(readPanel(image, v.dir).text, QStringLiteral("ABC.TAP"));

  // The copy button puts the barcode on the clipboard.
  viewer.barcodeCopy->click();
  // The clipboard image is enlarged three times, like readPanel, before zbar decodes it.
  EXPECT_EQ(barcodetest::zbarDecode(QGuiApplication::clipboard()->image().scaled(354 * 3, 46 * 3),
                                    QString::fromStdString(v.dir.path().string()))
                .text,
            QStringLiteral("ABC.TAP"));

  // Nothing that the barcode shows changed: no new painting.
  int painted = 0;
  // Counts repaints, so the test can show that calls which leave the code unchanged do not
  // repaint.
  QObject::connect(image, &TBarImage::OnPaintBar, [&] { ++painted; });
  viewer.ShowFileBarcode();
  viewer.BarCodeComboBoxChange();
  EXPECT_EQ(painted, 0);

  // Without the extension.
  viewer.SetBarcodeWithExtension(false);
  viewer.ShowFileBarcode();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(image->Code(), QStringLiteral("ABC"));
  // At 14 pixels per character, three characters give (336 - 42) / 2 = 147.
  EXPECT_EQ(image->BarLeft(), (336 - 14 * 3) / 2);
  EXPECT_EQ(readPanel(image, v.dir).text, QStringLiteral("ABC"));
}

TEST(ViewerBarcode, NameNotEncodableShowsErrorAndCopiesNothing) {
  Viewer v;
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(v.design("design01.tap")));
  TBarImage* image = viewer.VFBarcodeImage;
  // Code 39 has no lower-case letters.
  EXPECT_FALSE(image->BarDisped());
  // An encoding failure shows a yellow background with red marks, and BarDisped stays false.
  EXPECT_EQ(QColor(image->Picture().pixel(0, 0)), QColor(Qt::yellow));
  EXPECT_EQ(image->Picture().size(), QSize(354, 46));
  int red = 0;
  for (int y = 0; y < 46; ++y)
    for (int x = 0; x < 354; ++x)
      if (QColor(image->Picture().pixel(x, y)) == QColor(Qt::red)) ++red;
  EXPECT_GT(red, 0);
  QGuiApplication::clipboard()->setText(QStringLiteral("KEEP"));
  viewer.barcodeCopy->click();
  // When no barcode is shown, the copy button leaves the clipboard's text untouched.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("KEEP"));

  // Code 128 has them.
  viewer.SetBarcodeType(barcode::cbarCODE128);
  viewer.ShowFileBarcode();
  EXPECT_TRUE(image->BarDisped());
  EXPECT_EQ(readPanel(image, v.dir).text, QStringLiteral("design01.tap"));
}

TEST(ViewerBarcode, NamesOver24CharactersForEveryType) {
  Viewer v;
  TViewForm viewer(nullptr, QString(), v.host());
  const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU.TAP");
  // 25 characters is one over the 24-character limit that every one of the twelve types is checked
  // against.
  ASSERT_EQ(name.size(), 25);
  ASSERT_TRUE(viewer.OpenDesignFile(v.design("ABCDEFGHIJKLMNOPQRSTU.TAP")));
  for (int type = 0; type <= 11; ++type) {
    viewer.SetBarcodeType(type);
    viewer.ShowFileBarcode();
    TBarImage* image = viewer.VFBarcodeImage;
    EXPECT_FALSE(image->BarDisped()) << type;
    // A name that is too long is expected to give a grey 0xC0C0C0 background, not the yellow of an
    // encoding error.
    EXPECT_EQ(QColor(image->Picture().pixel(0, 0)), QColor(0xC0, 0xC0, 0xC0)) << type;
  }
  // Without the extension the name fits again (21 characters).
  viewer.SetBarcodeType(barcode::cbarCODE39);
  viewer.SetBarcodeWithExtension(false);
  viewer.ShowFileBarcode();
  EXPECT_TRUE(viewer.VFBarcodeImage->BarDisped());
  EXPECT_EQ(viewer.VFBarcodeImage->Code(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
}

TEST(ViewerBarcode, ClickingTheImageOpensTheSettingAndRebuilds) {
  Viewer v;
  TViewForm viewer(nullptr, QString(), v.host());
  // The setting dialog reads and writes its choice through the static viewer pointer, so it is set
  // here and cleared at the end, before the local viewer is destroyed.
  TViewForm::SetViewForm(&viewer);
  ASSERT_TRUE(viewer.OpenDesignFile(v.design("design01.tap")));
  ASSERT_FALSE(viewer.VFBarcodeImage->BarDisped());
  bool shown = false;
  auto ran = formtest::whenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<TBarcodeSettingForm*>(modal);
    // The dialog opened from the image must be the one recorded in the static pointer, and must
    // start from the viewer's type 2 with the extension checked.
    shown = dialog && TBarcodeSettingForm::BarcodeSettingForm == dialog && dialog->ItemIndex() == 2 &&
            dialog->AddExt_ChkBox->isChecked();
    if (!dialog) return;
    // Button 10 is CODE-128, which can encode the lower-case name; without the extension the panel
    // should read "design01".
    dialog->BarcodeTypeItems->button(10)->click();
    dialog->AddExt_ChkBox->setChecked(false);
    dialog->close();  // the window's close button: the choice is stored all the same
  });
  emit viewer.VFBarcodeImage->OnClick();
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(shown);
  // After closing, the static dialog pointer goes back to null.
  EXPECT_EQ(TBarcodeSettingForm::BarcodeSettingForm, nullptr);
  EXPECT_EQ(viewer.BarcodeType(), 10);
  EXPECT_FALSE(viewer.BarcodeWithExtension());
  EXPECT_TRUE(viewer.VFBarcodeImage->BarDisped());
  EXPECT_EQ(readPanel(viewer.VFBarcodeImage, v.dir).text, QStringLiteral("design01"));
  TViewForm::SetViewForm(nullptr);
}

TEST(BarcodeSettingForm, DesignedStateWithoutAViewer) {
  // With no viewer registered, the dialog opens on CODE-39 with the extension unchecked.
  TViewForm::SetViewForm(nullptr);
  TBarcodeSettingForm dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Barcode setting"));
  EXPECT_EQ(dialog.BarcodeType->title(), QStringLiteral("Barcode type"));
  EXPECT_EQ(dialog.AddExt_ChkBox->text(), QStringLiteral("including extension"));
  QStringList items;
  for (int id = 0; id < 12; ++id) items << dialog.BarcodeTypeItems->button(id)->text();
  EXPECT_EQ(items, (QStringList{"JAN", "UPC", "CODE-39", "NW-7", "ITF", "CTF", "IATA", "MATRIX", "NEC", "CUSTOMER",
                                "CODE-128", "CODE-93"}));
  EXPECT_EQ(dialog.ItemIndex(), 2);
  EXPECT_FALSE(dialog.AddExt_ChkBox->isChecked());
  dialog.show();
  ASSERT_TRUE(formtest::waitFor([&] { return dialog.isVisible(); }));
  dialog.BarcodeTypeItems->button(7)->click();
  // With no viewer set there is nowhere to store the pick, so closing only hides the dialog.
  dialog.close();  // nowhere to store: nothing happens
  EXPECT_FALSE(dialog.isVisible());
}

TEST(BarcodeSettingForm, ReadsAndWritesTheViewersChoice) {
  Viewer v;
  TViewForm viewer(nullptr, QString(), v.host());
  TViewForm::SetViewForm(&viewer);
  viewer.SetBarcodeType(5);
  viewer.SetBarcodeWithExtension(false);
  struct Row {
    int pick;
    bool extension;
    void (*close)(TBarcodeSettingForm&);
  };
  // Every way of closing the dialog (the window's close button, reject and accept) is expected to
  // store the pick and the extension flag.
  const Row rows[] = {{11, true, [](TBarcodeSettingForm& d) { d.close(); }},
                      {0, false, [](TBarcodeSettingForm& d) { d.reject(); }},
                      {9, true, [](TBarcodeSettingForm& d) { d.accept(); }}};
  int shownType = 5;
  bool shownExtension = false;
  for (const Row& row : rows) {
    TBarcodeSettingForm dialog(&viewer);
    // Each new dialog must open on the choice stored by the row before it, starting from the 5 and
    // false set above.
    EXPECT_EQ(dialog.ItemIndex(), shownType);
    EXPECT_EQ(dialog.AddExt_ChkBox->isChecked(), shownExtension);
    dialog.show();
    dialog.BarcodeTypeItems->button(row.pick)->click();
    dialog.AddExt_ChkBox->setChecked(row.extension);
    row.close(dialog);
    EXPECT_EQ(viewer.BarcodeType(), row.pick);
    EXPECT_EQ(viewer.BarcodeWithExtension(), row.extension);
    shownType = row.pick;
    shownExtension = row.extension;
  }
  TViewForm::SetViewForm(nullptr);
}
