/*
 * Builds the Information dialog at fixed pixel positions, fills it from one path, and shows the
 * design's preview and measures once its picture arrives. SetFile checks the path, fills the
 * file's own fields at once and then calls ReadDesignInfo. ReadDesignInfo starts a new loader
 * generation and queues one FileInformation request of the preview's size. The loader's
 * pictureReady signal brings the result back to showDesign, which stores the geometry and end
 * point before drawing the start and end marks, because both marks are placed through the stored
 * geometry. Choosing another data format reads the same path again in that form.
 */
#include "lan/designs/pictures/TfrmFileInfo.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "common/formats/DesignFileKind.h"
#include "common/widgets/Messages.h"
#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/PictureBox.h"
#include "lan/designs/pictures/PictureFormat.h"

namespace {

// The colour of the dialog's face: the light blue of an inactive title bar's gradient.
const QColor FaceColour(0xD7, 0xE4, 0xF2);

// A positive width gives the label a fixed box of that width and 16 px height; zero lets it size
// itself to its text.
QLabel* label(QWidget* parent, const char* name, int left, int top, const QString& text, int width = 0) {
  auto* created = new QLabel(text, parent);
  created->setObjectName(QString::fromLatin1(name));
  created->move(left, top);
  if (width > 0) {
    created->resize(width, 16);
  } else {
    created->adjustSize();
  }
  return created;
}

// Unframed edits take the dialog's face colour as their base and lose their text margins, so a
// value reads like plain text on the face.
QLineEdit* edit(QWidget* parent, const char* name, const QRect& place, bool framed, bool readOnly) {
  auto* created = new QLineEdit(parent);
  created->setObjectName(QString::fromLatin1(name));
  created->setGeometry(place);
  created->setFrame(framed);
  created->setReadOnly(readOnly);
  if (!framed) {
    QPalette flat = created->palette();
    flat.setColor(QPalette::Base, FaceColour);
    created->setPalette(flat);
    created->setTextMargins(0, 0, 0, 0);
  }
  return created;
}

// The line is inset by left on both sides: at left 7 it runs 392 - 14 = 378 px, from x 7 to 385.
QFrame* bevel(QWidget* parent, const char* name, int left, int top) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(left, top, TfrmFileInfo::ClientWidth - 2 * left, 2);
  return line;
}

// Folders are named before any design kind is asked for; a file of no design kind falls through to
// the generic File text.
QString typeText(const QFileInfo& info) {
  if (info.isDir()) {
    //% "Folder"
    return translatedText(QT_TRID_NOOP("TfrmFileInfo.TypeFolder"), "Folder");
  }
  switch (designFileKindOf(std::filesystem::path(info.filePath().toStdString()))) {
    case DesignFileKind::Tap: return QStringLiteral("ZORVO");
    case DesignFileKind::Dst: return QStringLiteral("DST");
    case DesignFileKind::Dsb: return QStringLiteral("DSB");
    case DesignFileKind::Dsz: return QStringLiteral("DSZ");
    case DesignFileKind::None: break;
  }
  //% "File"
  return translatedText(QT_TRID_NOOP("TfrmFileInfo.TypeFile"), "File");
}

}  // namespace

TfrmFileInfo::TfrmFileInfo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmFileInfo"));
  //% "Information"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmFileInfo.Caption"), "Information"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(ClientWidth, ClientHeight);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(12);
  setFont(arial);
  setAutoFillBackground(true);
  // The face colour is set for both the Window and Button roles, so widgets painted with either
  // role share the dialog's face.
  QPalette face = palette();
  face.setColor(QPalette::Window, FaceColour);
  face.setColor(QPalette::Button, FaceColour);
  setPalette(face);
  buildControls();
  // Results reach showDesign on this dialog's thread, after the loader's queued delivery.
  connect(&loader_, &PictureLoader::pictureReady, this, &TfrmFileInfo::showDesign);
}

void TfrmFileInfo::buildControls() {
  IconImage = new QLabel(this);
  IconImage->setObjectName(QStringLiteral("IconImage"));
  IconImage->setGeometry(8, 8, 48, 48);
  IconImage->setAttribute(Qt::WA_TranslucentBackground);

  edFileName = edit(this, "edFileName", QRect(68, 8, 269, 23), true, true);
  //% "Type:"
  lblType = label(this, "lblType", 60, 50, translatedText(QT_TRID_NOOP("TfrmFileInfo.lblType"), "Type:"));
  edType = edit(this, "edType", QRect(100, 50, 89, 15), false, false);
  //% "Size:"
  lblSize = label(this, "lblSize", 201, 50, translatedText(QT_TRID_NOOP("TfrmFileInfo.lblSize"), "Size:"));
  edSize = edit(this, "edSize", QRect(241, 50, 62, 15), false, true);
  //% "bytes"
  Label1 = label(this, "Label1", 308, 50, translatedText(QT_TRID_NOOP("TfrmFileInfo.bytes"), "bytes"));
  // Each value edit takes its label's translated text as its accessible name, so a screen reader
  // announces it by that label.
  edFileName->setAccessibleName(windowTitle());
  edType->setAccessibleName(lblType->text());
  edSize->setAccessibleName(lblSize->text());

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setGeometry(13, 73, 154, 154);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // PaintBox1 is made without a parent; setWidget hands it to the scroll area, which then owns it.
  PaintBox1 = new PictureBox;
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  // The 150 px picture sits in a 154 px scroll area, and the horizontal bar appears only when the
  // picture outgrows the viewport.
  PaintBox1->setFixedSize(PreviewSize, PreviewSize);
  ScrollBox1->setWidget(PaintBox1);

  //% "Stitches:"
  lblStitches = label(this, "lblStitches", 185, 80, translatedText(QT_TRID_NOOP("TfrmFileInfo.lblStitches"), "Stitches:"));
  lblStitchesValue = label(this, "lblStitchesValue", 246, 80, QString(), 130);
  //% "Change"
  lblChange = label(this, "lblChange", 185, 98, translatedText(QT_TRID_NOOP("TfrmFileInfo.lblChange"), "Change"));
  lblChangeValue = label(this, "lblChangeValue", 246, 97, QString(), 130);
  //% "Width:"
  lblWidth = label(this, "lblWidth", 185, 130, translatedText(QT_TRID_NOOP("TfrmFileInfo.lblWidth"), "Width:"));
  lblWidthValue = label(this, "lblWidthValue", 246, 130, QString(), 130);
  //% "Height:"
  lblHeight = label(this, "lblHeight", 185, 148, translatedText(QT_TRID_NOOP("TfrmFileInfo.lblHeight"), "Height:"));
  lblHeightValue = label(this, "lblHeightValue", 246, 148, QString(), 130);
  lblPX = label(this, "lblPX", 185, 182, QStringLiteral("+X:"));
  lblPXValue = label(this, "lblPXValue", 206, 182, QString(), 64);
  lblMX = label(this, "lblMX", 273, 182, QStringLiteral("-X:"));
  lblMXValue = label(this, "lblMXValue", 295, 182, QString(), 90);
  lblPY = label(this, "lblPY", 185, 200, QStringLiteral("+Y:"));
  lblPYValue = label(this, "lblPYValue", 206, 200, QString(), 64);
  lblMY = label(this, "lblMY", 273, 200, QStringLiteral("-Y:"));
  lblMYValue = label(this, "lblMYValue", 295, 200, QString(), 90);
  const std::pair<QLabel*, QLabel*> named[] = {
      {lblStitches, lblStitchesValue}, {lblChange, lblChangeValue}, {lblWidth, lblWidthValue},
      {lblHeight, lblHeightValue},     {lblPX, lblPXValue},         {lblMX, lblMXValue},
      {lblPY, lblPYValue},             {lblMY, lblMYValue}};
  for (const auto& [name, value] : named) value->setAccessibleName(name->text());

  //% "Data format"
  rgpDataFormat = new QGroupBox(translatedText(QT_TRID_NOOP("TfrmFileInfo.rgpDataFormat"), "Data format"), this);
  rgpDataFormat->setObjectName(QStringLiteral("rgpDataFormat"));
  rgpDataFormat->setGeometry(12, 231, 370, 45);
  dataFormatButtons = new QButtonGroup(this);
  auto* row = new QHBoxLayout(rgpDataFormat);
  row->setContentsMargins(8, 2, 8, 2);
  // Button ids 0 to 3 are cast straight to TapeDialect in rgpDataFormatClick, so these items must
  // stay in the order of those enum values.
  const char* const items[] = {"Auto", "Zorvo", "Brd", "Zsk"};
  for (int index = 0; index < 4; ++index) {
    auto* item = new QRadioButton(QString::fromLatin1(items[index]), rgpDataFormat);
    item->setObjectName(QStringLiteral("rgpDataFormat%1").arg(index));
    dataFormatButtons->addButton(item, index);
    row->addWidget(item, 1);
  }
  // Auto is checked to match dataFormat_'s initial value; setChecked emits no idClicked, so no
  // read starts here.
  dataFormatButtons->button(0)->setChecked(true);
  connect(dataFormatButtons, &QButtonGroup::idClicked, this, [this] { rgpDataFormatClick(); });

  //% "Read only"
  cbReadOnly = new QCheckBox(translatedText(QT_TRID_NOOP("TfrmFileInfo.cbReadOnly"), "Read only"), this);
  cbReadOnly->setObjectName(QStringLiteral("cbReadOnly"));
  cbReadOnly->move(17, 294);
  cbReadOnly->adjustSize();
  // The check box only reports the file's state, and disabling it keeps the operator from toggling
  // it.
  cbReadOnly->setEnabled(false);
  //% "Last write"
  lblWrite = label(this, "lblWrite", 153, 294, translatedText(QT_TRID_NOOP("TfrmFileInfo.lblWrite"), "Last write"));
  edWriteDate = edit(this, "edWriteDate", QRect(224, 294, 130, 15), false, true);
  edWriteDate->setAccessibleName(lblWrite->text());

  //% "OK"
  btnOk = new QPushButton(translatedText(QT_TRID_NOOP("TfrmFileInfo.btnOk"), "OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setGeometry(156, 325, 80, 25);
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &TfrmFileInfo::btnOkClick);

  Bevel1 = bevel(this, "Bevel1", 7, 283);
  Bevel2 = bevel(this, "Bevel2", 9, 71);
  Bevel4 = bevel(this, "Bevel4", 7, 314);

  // Until the first result arrives, the preview is a framed white square of the preview size.
  QImage empty = whitePicture(QSize(PreviewSize, PreviewSize));
  drawPictureFrame(empty);
  PaintBox1->setPicture(empty);
}

// A missing path returns false with errorText_ set and every field, path_ included, left as it
// was. Because path_ stays empty, a later data format click then reads nothing. On success this
// returns true once the file's fields are filled; the preview and measures follow later through
// showDesign.
bool TfrmFileInfo::SetFile(const QString& path) {
  if (!pathExists(path, &errorText_)) return false;
  path_ = path;
  const QFileInfo info(path);
  // The theme icon for the file's type is tried first; otherwise the provider's generic folder or
  // file icon is used.
  if (!LoadShellIcon(path)) {
    icon_ = QFileIconProvider().icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
  }
  IconImage->setPixmap(icon_.pixmap(48, 48));
  edFileName->setText(info.fileName());
  // The file's own read-only state: no write permission for its owner.
  cbReadOnly->setChecked(!(info.permissions() & QFileDevice::WriteOwner));
  edType->setText(typeText(info));
  // A folder has no byte count, so its size label is hidden and the size edit is emptied.
  if (info.isDir()) {
    lblSize->hide();
    edSize->clear();
  } else {
    lblSize->show();
    edSize->setText(QString::number(static_cast<qint64>(info.size())));
  }
  edWriteDate->setText(fileTimeText(info.lastModified()));
  ReadDesignInfo(path);
  return true;
}

// When a type has neither a specific nor a generic theme icon, this returns false and leaves icon_
// untouched.
bool TfrmFileInfo::LoadShellIcon(const QString& path) {
  // By the name only: the file's contents are never opened for its icon.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QFileInfo(path), QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) return false;
  icon_ = icon;
  return true;
}

// loaded_ goes false at once, and StartGeneration makes any earlier request stale, so the result
// of a previous data format choice is dropped rather than shown over this one.
void TfrmFileInfo::ReadDesignInfo(const QString& path) {
  loaded_ = false;
  loader_.StartGeneration();
  PictureRequest request;
  request.path = path;
  request.rule = PictureReadRule::FileInformation;
  request.tapDialect = dataFormat_;
  request.box = QSize(PreviewSize, PreviewSize);
  loader_.Request(request);
}

// Every result of the current generation is shown without a check of readOk, so a failed read
// still replaces the values and the preview with what the result holds.
void TfrmFileInfo::showDesign(const PictureResult& result) {
  // geometry_ must be stored first, because markCentre reads it when the start and end marks are
  // placed.
  geometry_ = result.geometry;
  end_ = result.end;
  lblStitchesValue->setText(QString::number(result.counts.stitches));
  lblChangeValue->setText(QString::number(result.counts.colorBlocks));
  lblWidthValue->setText(millimetresText(geometry_.width));
  lblHeightValue->setText(millimetresText(geometry_.height));
  lblPXValue->setText(millimetresText(geometry_.maxX));
  lblMXValue->setText(millimetresText(geometry_.minX));
  lblPYValue->setText(millimetresText(geometry_.maxY));
  lblMYValue->setText(millimetresText(geometry_.minY));
  QImage preview = result.image;
  // The frame goes on first and the XOR marks last, so the marks invert whatever lies under them,
  // frame lines included.
  drawPictureFrame(preview);
  DrawStartMark(preview, geometry_.originX, geometry_.originY);
  DrawEndMark(preview, end_.x, end_.y);
  PaintBox1->setPicture(preview);
  loaded_ = true;
  emit designShown();
}

namespace {
// Each axis is converted through the geometry and then clamped to plus or minus 2^20 before the
// cast to int; for example, 5,000,000 becomes 1,048,576, a value the painter still takes.
QPoint markCentre(const ThumbnailGeometry& geometry, std::int64_t x, std::int64_t y) {
  // Far-off positions (a straight line drawn at scale 1) are kept where a painter can take them.
  constexpr std::int64_t Limit = 1 << 20;
  return QPoint(static_cast<int>(std::clamp(geometry.ToBitmapUnits(x), -Limit, Limit)),
                static_cast<int>(std::clamp(geometry.ToBitmapUnits(y), -Limit, Limit)));
}
}  // namespace

// The cross runs from 20 px left to 20 px right of the centre and likewise up and down, with a 2
// px pen; antialiasing is off so that each covered pixel is XORed whole.
void TfrmFileInfo::DrawStartMark(QImage& preview, std::int64_t x, std::int64_t y) const {
  const QPoint centre = markCentre(geometry_, x, y);
  QPainter painter(&preview);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Against white, yellow gives 255,255,0 XOR 255,255,255 = 0,0,255.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::yellow, 2));
  painter.drawLine(centre.x() - 20, centre.y(), centre.x() + 20, centre.y());
  painter.drawLine(centre.x(), centre.y() - 20, centre.x(), centre.y() + 20);
}

// The mark is a 12 px square outline from 6 px above-left to 6 px below-right of the centre;
// NoBrush leaves its inside untouched, and red XOR white gives 0,255,255.
void TfrmFileInfo::DrawEndMark(QImage& preview, std::int64_t x, std::int64_t y) const {
  const QPoint centre = markCentre(geometry_, x, y);
  QPainter painter(&preview);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::red, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(centre.x() - 6, centre.y() - 6, 12, 12));
}

// checkedId is -1 when no button is checked, and any id outside 0 to 3 falls back to Auto. The
// file is read again only when a path is set, which needs SetFile to have succeeded.
void TfrmFileInfo::rgpDataFormatClick() {
  const int checked = dataFormatButtons->checkedId();
  dataFormat_ = checked >= 0 && checked <= 3 ? static_cast<TapeDialect>(checked) : TapeDialect::Auto;
  if (!path_.isEmpty()) ReadDesignInfo(path_);
}

// OK closes the dialog with the Accepted result.
void TfrmFileInfo::btnOkClick() { accept(); }
