#pragma once
// TBarImage, the barcode picture: turns `Code` into a barcode of one of twelve symbologies and
// shows it. The picture is a bitmap (QImage) or, with `BarPicture` picEMF/picWMF while `Match`
// is on, a scalable picture kept as SVG text next to its bitmap.
//
// Setting a property repaints the barcode; callers that set several switch `BarEnabled` off
// first and on again afterwards, which repaints once. The change events pass `watch`: true only
// while a paste started by the clipboard watch runs.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

#include "common/formats/BarcodeEncoders.h"
#include "common/widgets/BarcodeLayout.h"

enum TPictures : int { picBMP = 0, picEMF = 1, picWMF = 2 };

class TBarImage : public QWidget {
  Q_OBJECT

 public:
  explicit TBarImage(QWidget* owner = nullptr);
  ~TBarImage() override;

  // --- properties
  barcode::TBarTypes BarType() const { return barType_; }
  void SetBarType(barcode::TBarTypes value);
  QString Code() const { return code_; }
  void SetCode(const QString& value);
  QString CommentUp() const { return commentUp_; }
  void SetCommentUp(const QString& value);
  barcode::TLocation CommentUpLoc() const { return commentUpLoc_; }
  void SetCommentUpLoc(barcode::TLocation value);
  QString CommentDown() const { return commentDown_; }
  void SetCommentDown(const QString& value);
  barcode::TLocation CommentDownLoc() const { return commentDownLoc_; }
  void SetCommentDownLoc(barcode::TLocation value);
  QChar StartChar() const { return startChar_; }
  void SetStartChar(QChar value);
  QChar StopChar() const { return stopChar_; }
  void SetStopChar(QChar value);
  bool CD() const { return cd_; }
  void SetCD(bool value);
  QString CDC() const;
  int CDN() const { return cdn_; }
  int Scale() const { return scale_; }
  void SetScale(int value);
  int Angle() const { return angle_; }
  void SetAngle(int value);
  bool Reverse() const { return reverse_; }
  void SetReverse(bool value);
  QString Symbol() const { return symbol_; }
  bool SymbolDisp() const { return symbolDisp_; }
  void SetSymbolDisp(bool value);
  QString WorkSymbol() const { return workSymbol_; }
  bool Automatic() const { return automatic_; }
  void SetAutomatic(bool value);
  const QFont& BarFont() const { return barFont_; }
  void SetBarFont(const QFont* value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  QColor BarColor() const { return barColor_; }
  void SetBarColor(const QColor& value);
  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& value);
  int BarWidth() const { return barWidth_; }
  int BarHeight() const { return barHeight_; }
  void SetBarHeight(int value);
  int BarLeft() const { return barLeft_; }
  void SetBarLeft(int value);
  int BarTop() const { return barTop_; }
  void SetBarTop(int value);
  int BarSpaceUp() const { return spaceUp_; }
  void SetBarSpaceUp(int value);
  int BarSpaceDown() const { return spaceDown_; }
  void SetBarSpaceDown(int value);
  int BarSpaceLeft() const { return spaceLeft_; }
  void SetBarSpaceLeft(int value);
  int BarSpaceRight() const { return spaceRight_; }
  void SetBarSpaceRight(int value);
  bool Match() const { return match_; }
  void SetMatch(bool value);
  TPictures BarPicture() const { return barPicture_; }
  void SetBarPicture(TPictures value);
  int ElementRatio() const { return elementRatio_; }
  void SetElementRatio(int value);
  bool BarEnabled() const { return barEnabled_; }
  void SetBarEnabled(bool value);
  bool BarDebug() const { return barDebug_; }
  void SetBarDebug(bool value) { barDebug_ = value; }
  bool BarDisped() const { return barDisped_; }
  bool ClearOption() const { return clearOption_; }
  void SetClearOption(bool value);
  int BarFrame() const { return barFrame_; }
  void SetBarFrame(int value);
  bool ClipWatch() const { return clipWatch_; }
  void SetClipWatch(bool value);
  // The clipboard notice handler; holds the picture's own (paste the copied text) from the start.
  void SetOnClipChange(std::function<void()> handler);
  bool HasOnClipChange() const { return static_cast<bool>(onClipChange_); }

  // --- the picture
  // The bitmap as drawn (null when the picture is empty).
  const QImage& Picture() const { return picture_; }
  // The scalable picture's SVG text (empty unless the last painting drew one).
  const QByteArray& Metafile() const { return metafile_; }
  // The picture to draw on by hand: an empty picture becomes a bitmap of the control's size.
  QImage& Canvas();

  // --- operations
  void Clear();
  void CopyToClipboard() const;
  void PasteFromClipboard();
  void RepaintBarcode() { PaintBar(); }
  void RepaintUPCA2E();
  void RepaintUPCE2A();

 signals:
  void OnChangeCode(bool watch);
  void OnChangedCode(bool watch);
  void OnPaintBar(bool watch);
  void OnPaintedBar(bool watch);
  void OnClick();

 protected:
  void PaintBar();
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The encoder's result and what it needs of the properties.
  barcode::EncodeResult Encode();
  bool EncodeForPainting();
  void DrawBitmap();
  void DrawMetafile();
  barcode::Layout Measure(const barcode::EncodeResult& encoded, int left, int top);
  void PaintLayout(QPainter& painter, const barcode::Layout& layout);
  void RotatePicture(int angle);
  void MirrorPicture();
  void UpdateClipboardViewer();
  void ClipChanged();
  void ClipboardChanged();

  barcode::TBarTypes barType_ = barcode::cbarJAN;
  QString code_;
  QString commentUp_;
  barcode::TLocation commentUpLoc_ = barcode::locLeft;
  QString commentDown_;
  barcode::TLocation commentDownLoc_ = barcode::locLeft;
  QChar startChar_ = QLatin1Char('A');
  QChar stopChar_ = QLatin1Char('A');
  bool cd_ = false;
  int cdn_ = -1;
  int scale_ = 1;
  int angle_ = 0;
  bool reverse_ = false;
  QString symbol_;
  QString workSymbol_;
  barcode::EncodeResult encoded_;
  bool symbolDisp_ = true;
  bool automatic_ = true;
  QFont barFont_;
  bool transparent_ = false;
  QColor barColor_ = Qt::black;
  QColor backColor_ = Qt::white;
  int barWidth_ = 0;
  int barHeight_ = 105;
  int barLeft_ = 0;
  int barTop_ = 0;
  int spaceUp_ = 0;
  int spaceDown_ = 0;
  int spaceLeft_ = 10;
  int spaceRight_ = 10;
  bool match_ = false;
  TPictures barPicture_ = picBMP;
  int elementRatio_ = 20;
  bool barEnabled_ = true;
  bool barDebug_ = false;
  bool barDisped_ = false;
  bool clearOption_ = false;
  int barFrame_ = 0;
  bool clipWatch_ = false;

  QImage picture_;
  QByteArray metafile_;
  std::function<void()> onClipChange_;
  bool registered_ = false;
  bool watch_ = false;
  bool skip_ = false;
};
