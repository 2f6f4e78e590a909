/*
 * Builds the Design dialog: an OK button across the top, the picture below it, and a raised panel
 * with the height, width, name and stitch count. SetDesign checks the path, shows the file name
 * and calls LoadDesign. LoadDesign starts a new loader generation and asks for a MachineDesign
 * picture the size of the picture box. The result arrives through pictureReady at showPicture,
 * which fills in the values and shows the picture inside its frame.
 */
#include "lan/designs/pictures/TfrmThumbInfo.h"

#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "common/widgets/Messages.h"
#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/PictureBox.h"
#include "lan/designs/pictures/PictureFormat.h"

namespace {

// Every label here gets a fixed box 16 px high, whatever the length of its text.
QLabel* fixedLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(left, top, width, 16);
  return label;
}

// These lines are a fixed 385 px long and are placed within Panel1.
QFrame* bevel(QWidget* parent, const char* name, int left, int top) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(left, top, 385, 2);
  return line;
}

}  // namespace

TfrmThumbInfo::TfrmThumbInfo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmThumbInfo"));
  //% "Design"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmThumbInfo.Caption"), "Design"));
  setFixedSize(ClientWidth, ClientHeight);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(12);
  setFont(arial);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  //% "OK"
  btnOk = new QPushButton(translatedText(QT_TRID_NOOP("TfrmThumbInfo.btnOk"), "OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  // The button takes the top 33 px, the picture box the next 335 px down to y 368, and the panel
  // 76 px below that.
  btnOk->setGeometry(0, 0, ClientWidth, 33);
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &TfrmThumbInfo::btnOkClick);

  PaintBox1 = new PictureBox(this);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  PaintBox1->setGeometry(0, 33, ClientWidth, 335);
  PaintBox1->setAccessibleName(windowTitle());

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 368, ClientWidth, 76);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);

  //% "Height : "
  lblHeight = fixedLabel(Panel1, "lblHeight", 8, 20, 80, translatedText(QT_TRID_NOOP("TfrmThumbInfo.lblHeight"), "Height : "));
  lblHeightValue = fixedLabel(Panel1, "lblHeightValue", 92, 20, 56, QString());
  //% "mm"
  Label1 = fixedLabel(Panel1, "Label1", 152, 20, 30, translatedText(QT_TRID_NOOP("TfrmThumbInfo.mm"), "mm"));
  //% "Width : "
  lblWidth = fixedLabel(Panel1, "lblWidth", 224, 20, 58, translatedText(QT_TRID_NOOP("TfrmThumbInfo.lblWidth"), "Width : "));
  lblWidthValue = fixedLabel(Panel1, "lblWidthValue", 284, 20, 56, QString());
  // Label2 reuses Label1's translated unit text instead of looking it up again.
  Label2 = fixedLabel(Panel1, "Label2", 344, 20, 30, Label1->text());
  //% "Name : "
  lblName = fixedLabel(Panel1, "lblName", 8, 50, 58, translatedText(QT_TRID_NOOP("TfrmThumbInfo.lblName"), "Name : "));
  lblNameValue = fixedLabel(Panel1, "lblNameValue", 68, 50, 160, QString());
  //% "Stitches : "
  lblStitches = fixedLabel(Panel1, "lblStitches", 233, 50, 74, translatedText(QT_TRID_NOOP("TfrmThumbInfo.lblStitches"), "Stitches : "));
  lblStitchesValue = fixedLabel(Panel1, "lblStitchesValue", 309, 50, 88, QString());
  // trimmed drops the surrounding spaces, so "Height : " gives the accessible name "Height :".
  lblHeightValue->setAccessibleName(lblHeight->text().trimmed());
  lblWidthValue->setAccessibleName(lblWidth->text().trimmed());
  lblNameValue->setAccessibleName(lblName->text().trimmed());
  lblStitchesValue->setAccessibleName(lblStitches->text().trimmed());
  Bevel1 = bevel(Panel1, "Bevel1", 8, 40);
  Bevel2 = bevel(Panel1, "Bevel2", 8, 10);

  // Until the result arrives, the box shows a framed white picture of its own size.
  QImage empty = whitePicture(PaintBox1->size());
  drawPictureFrame(empty);
  PaintBox1->setPicture(empty);

  connect(&loader_, &PictureLoader::pictureReady, this, &TfrmThumbInfo::showPicture);
  // The session ending closes the dialog, as it always has.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(application, &QGuiApplication::commitDataRequest, this, &QDialog::accept);
}

// A missing path returns false with errorText_ set and nothing changed; otherwise the name shows
// at once and the picture follows later.
bool TfrmThumbInfo::SetDesign(const QString& designPath) {
  if (!pathExists(designPath, &errorText_)) return false;
  lblNameValue->setText(QFileInfo(designPath).fileName());
  LoadDesign(designPath);
  return true;
}

// StartGeneration drops any picture still on its way for an earlier path, so only this request's
// result reaches showPicture.
void TfrmThumbInfo::LoadDesign(const QString& designPath) {
  loaded_ = false;
  loader_.StartGeneration();
  PictureRequest request;
  request.path = designPath;
  request.rule = PictureReadRule::MachineDesign;
  // The requested box is the picture box's current size, so the drawn result has the box's
  // dimensions.
  request.box = PaintBox1->size();
  loader_.Request(request);
}

// The result is shown whether or not the read succeeded, and with no start or end marks; loaded_
// and designShown tell callers that it has arrived.
void TfrmThumbInfo::showPicture(const PictureResult& result) {
  geometry_ = result.geometry;
  stitchCount_ = result.counts.stitches;
  lblStitchesValue->setText(QString::number(stitchCount_));
  lblHeightValue->setText(millimetresText(geometry_.height));
  lblWidthValue->setText(millimetresText(geometry_.width));
  QImage picture = result.image;
  drawPictureFrame(picture);
  PaintBox1->setPicture(picture);
  loaded_ = true;
  emit designShown();
}

// OK closes the dialog with the Accepted result.
void TfrmThumbInfo::btnOkClick() { accept(); }
