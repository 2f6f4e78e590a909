// The viewer's file-name barcode: the hidden panel with its barcode picture and copy button,
// rebuilt for the design's file name in the type chosen in the barcode setting dialog.

#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "common/widgets/Messages.h"
#include "common/widgets/TBarImage.h"
#include "lan/designs/viewer/TBarcodeSettingForm.h"
#include "lan/designs/viewer/TViewForm.h"

namespace {

// Names longer than this get the grey notice in place of a barcode.
constexpr int MaxBarcodeName = 24;

// Clears the picture and fills it with `fill`, with `text` in red at `points` centred on it.
void showNotice(TBarImage* image, const QColor& fill, const QString& text, int points) {
  // A picture without a canvas is left cleared, and no redraw is asked for.
  image->Clear();
  QImage& canvas = image->Canvas();
  if (canvas.isNull()) return;
  canvas.fill(fill);
  QPainter painter(&canvas);
  QFont font = image->font();
  font.setPointSize(points);
  painter.setFont(font);
  painter.setPen(Qt::red);
  const QFontMetrics metrics(font, &canvas);
  // The text's box is centred: x uses the text's advance and y its height, then the ascent moves y
  // down to the baseline; 200 pixels of text on a 354-wide canvas starts at x = 77.
  const int x = (canvas.width() - metrics.horizontalAdvance(text)) / 2;
  const int y = (canvas.height() - metrics.height()) / 2;
  painter.drawText(x, y + metrics.ascent(), text);
  painter.end();
  image->update();
}

}  // namespace

// The panel and its parts start hidden; ShowFileBarcode fills the picture later for the design's
// name.
void TViewForm::CreateBarcodePanel() {
  BarCodePanel = new QFrame(this);
  BarCodePanel->setObjectName(QStringLiteral("BarCodePanel"));
  BarCodePanel->setFrameShape(QFrame::Box);
  BarCodePanel->setLineWidth(1);
  BarCodePanel->setAutoFillBackground(true);
  QPalette white = BarCodePanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  BarCodePanel->setPalette(white);
  BarCodePanel->setGeometry(280, 532, 360, 52);
  BarCodePanel->hide();

  VFBarcodeImage = new TBarImage(BarCodePanel);
  VFBarcodeImage->setObjectName(QStringLiteral("VFBarcodeImage"));
  VFBarcodeImage->setGeometry(3, 3, 354, 46);
  VFBarcodeImage->hide();
  // The bar is switched off while its settings are made and on again after the last one, the order
  // ShowFileBarcode keeps too.
  VFBarcodeImage->SetBarEnabled(false);
  VFBarcodeImage->SetBarType(barcode::cbarCODE39);
  VFBarcodeImage->SetScale(4);
  VFBarcodeImage->SetBarHeight(50);
  VFBarcodeImage->SetMatch(false);
  VFBarcodeImage->SetCD(false);
  VFBarcodeImage->SetStartChar(QLatin1Char('A'));
  VFBarcodeImage->SetStopChar(QLatin1Char('A'));
  VFBarcodeImage->SetCommentUpLoc(barcode::locCenter);
  VFBarcodeImage->SetCommentDownLoc(barcode::locCenter);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  VFBarcodeImage->setFont(tahoma);
  VFBarcodeImage->SetBarFont(&tahoma);
  VFBarcodeImage->SetBarEnabled(true);
  connect(VFBarcodeImage, &TBarImage::OnClick, this, &TViewForm::VFBarcodeImageClick);
  // After each painting of the bar, the handler shows the error notice when no bar was displayed.
  connect(VFBarcodeImage, &TBarImage::OnPaintedBar, this, &TViewForm::VFBarcodeImagePaintedBar);

  barcodeCopy = new QPushButton(this);
  barcodeCopy->setObjectName(QStringLiteral("barcodeCopy"));
  //% "Barcode Clip Copy"
  barcodeCopy->setText(translatedText(QT_TRID_NOOP("TViewForm.barcodeCopy"), "Barcode Clip Copy"));
  //% "Copy the BARCODE to the clipboard"
  barcodeCopy->setToolTip(
      translatedText(QT_TRID_NOOP("TViewForm.barcodeCopy.Hint"), "Copy the BARCODE to the clipboard"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(8);
  barcodeCopy->setFont(arial);
  barcodeCopy->setGeometry(646, 536, 102, 25);
  barcodeCopy->hide();
  connect(barcodeCopy, &QPushButton::clicked, this, &TViewForm::barcodeCopyClick);
}

void TViewForm::SetBarcodeType(int type) {
  // A type outside cbarJAN..cbarCODE93 is ignored, and the previous type stays.
  if (type >= barcode::cbarJAN && type <= barcode::cbarCODE93) FBarcodeType = type;
}

void TViewForm::ShowFileBarcode() {
  // The name comes from the path the viewer shows, so after a Save As it is the file that was
  // written.
  QString name = QFileInfo(currentDesignPath_).fileName();
  if (!FBarcodeWithExtension) {
    // The extension is cut at the last dot: "ab.c.tap" becomes "ab.c", and a name without a dot is
    // kept whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
  }
  // Nothing that the barcode shows changed: the picture stands as it is.
  const QString shownFor = QStringLiteral("%1|%2|%3").arg(FBarcodeType).arg(FBarcodeWithExtension).arg(name);
  if (shownFor == barcodeShownFor_) return;
  barcodeShownFor_ = shownFor;

  const int n = static_cast<int>(name.size());
  if (n > MaxBarcodeName) {
    //% "-- Over 24 characters --"
    showNotice(VFBarcodeImage, QColor(0xC0, 0xC0, 0xC0),
               translatedText(QT_TRID_NOOP("TViewForm.BarcodeOver24"), "-- Over 24 characters --"), 12);
    return;
  }
  // The left edge centres a bar 14 pixels a character in a 336-pixel width: 10 characters give
  // (336 - 140) / 2 = 98, and 24 characters give 0, so the length check above keeps it from going
  // negative.
  const int left = (336 - 14 * n) / 2;
  VFBarcodeImage->Clear();
  QImage& canvas = VFBarcodeImage->Canvas();
  if (!canvas.isNull()) canvas.fill(Qt::white);
  VFBarcodeImage->SetBarEnabled(false);
  VFBarcodeImage->SetBarType(static_cast<barcode::TBarTypes>(FBarcodeType));
  VFBarcodeImage->SetScale(1);
  VFBarcodeImage->SetSymbolDisp(true);
  VFBarcodeImage->SetTransparent(false);
  VFBarcodeImage->SetMatch(false);
  VFBarcodeImage->SetBarPicture(picBMP);
  VFBarcodeImage->SetBarColor(Qt::black);
  VFBarcodeImage->SetBackColor(Qt::white);
  VFBarcodeImage->SetBarHeight(40);
  VFBarcodeImage->SetBarLeft(left);
  VFBarcodeImage->SetBarTop(0);
  VFBarcodeImage->SetBarSpaceUp(0);
  VFBarcodeImage->SetBarSpaceDown(0);
  VFBarcodeImage->SetBarSpaceLeft(10);
  VFBarcodeImage->SetBarSpaceRight(10);
  VFBarcodeImage->SetCode(name);
  VFBarcodeImage->SetBarEnabled(true);
}

// When the bar could not be displayed, the panel goes back to its full 360-pixel width and shows
// the yellow error notice in place of the bar.
void TViewForm::VFBarcodeImagePaintedBar(bool) {
  if (VFBarcodeImage->BarDisped()) return;
  BarCodePanel->resize(360, BarCodePanel->height());
  //% "-- Error --"
  showNotice(VFBarcodeImage, Qt::yellow, translatedText(QT_TRID_NOOP("TViewForm.BarcodeError"), "-- Error --"), 24);
}

void TViewForm::VFBarcodeImageClick() {
  {
    TBarcodeSettingForm dialog(this);
    // The static pointer lets code reach the open setting dialog while it runs. The inner block
    // clears it before the dialog is destroyed.
    TBarcodeSettingForm::BarcodeSettingForm = &dialog;
    dialog.exec();
    TBarcodeSettingForm::BarcodeSettingForm = nullptr;
  }
  // The rebuild picks up any type or extension change the dialog made; when nothing changed, the
  // picture stands.
  ShowFileBarcode();
}

void TViewForm::barcodeCopyClick() {
  // Only a displayed bar is copied; a notice picture or an error picture is not copied.
  if (VFBarcodeImage->BarDisped()) VFBarcodeImage->CopyToClipboard();
}
