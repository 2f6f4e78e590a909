#pragma once
// "Design": the machine's current design as the PC holds it, drawn large at the largest
// whole scale that fits, with its file name, size in millimetres and stitch count. The file is
// read once, off the UI thread, when the dialog is given it; nothing is written.

#include <QDialog>
#include <QString>

#include "lan/designs/pictures/PictureLoader.h"

class QFrame;
class QLabel;
class QPushButton;
class PictureBox;

class TfrmThumbInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmThumbInfo(QWidget* owner = nullptr);

  // Called once before the dialog is shown. False when nothing is at the path: errorText()
  // then holds the system's words, and the dialog is not to be shown.
  bool SetDesign(const QString& designPath);
  QString errorText() const { return errorText_; }

  // Starts reading the design; the picture and values follow when it has been read.
  void LoadDesign(const QString& designPath);
  bool designLoaded() const { return loaded_; }
  quint64 stitchCount() const { return stitchCount_; }
  const ThumbnailGeometry& geometry() const { return geometry_; }

  void setReadSetup(const PictureReadSetup& setup) { loader_.SetReadSetup(setup); }

  QPushButton* btnOk;
  PictureBox* PaintBox1;
  QFrame* Panel1;
  QLabel* lblHeight;
  QLabel* lblHeightValue;
  QLabel* Label1;
  QLabel* lblWidth;
  QLabel* lblWidthValue;
  QLabel* Label2;
  QLabel* lblName;
  QLabel* lblNameValue;
  QLabel* lblStitches;
  QLabel* lblStitchesValue;
  QFrame* Bevel1;
  QFrame* Bevel2;

  static constexpr int ClientWidth = 402;
  static constexpr int ClientHeight = 444;

 signals:
  // The design has been read and its picture and values are shown.
  void designShown();

 public slots:
  void btnOkClick();

 private:
  void showPicture(const PictureResult& result);

  PictureLoader loader_;
  QString errorText_;
  bool loaded_ = false;
  quint64 stitchCount_ = 0;
  ThumbnailGeometry geometry_;
};
