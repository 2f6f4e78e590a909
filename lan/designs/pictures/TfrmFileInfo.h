#pragma once
// "Information": one file's icon, name, type, size, last write time and read-only state, and
// for a design a 150 x 150 preview with its start and end points marked, its stitch and colour
// block counts, its size and its extents in the four directions, in millimetres. "Data format"
// chooses the form in which a TAP file (or a file of no design kind) is read; each choice reads
// the file again, off the UI thread. Nothing is written.

#include <QDialog>
#include <QIcon>
#include <QString>

#include "lan/designs/pictures/PictureLoader.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class PictureBox;

class TfrmFileInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmFileInfo(QWidget* owner = nullptr);

  // Called once before the dialog is shown. False when nothing is at the path: errorText()
  // then holds the system's words, and the dialog is not to be shown.
  bool SetFile(const QString& path);
  QString errorText() const { return errorText_; }

  // The icon of the file's type; false when the desktop has none for it (the generic file
  // icon is shown then).
  bool LoadShellIcon(const QString& path);
  // Starts reading the design in the chosen data format; the preview and values follow.
  void ReadDesignInfo(const QString& path);

  // Marks on the preview at a position in design units: a yellow cross (start) and a red
  // square (end), drawn by XOR so that they stay visible on any thread colour. On the white
  // cloth the cross therefore shows blue and the square cyan.
  void DrawStartMark(QImage& preview, std::int64_t x, std::int64_t y) const;
  void DrawEndMark(QImage& preview, std::int64_t x, std::int64_t y) const;

  bool designLoaded() const { return loaded_; }
  TapeDialect dataFormat() const { return dataFormat_; }
  const ThumbnailGeometry& geometry() const { return geometry_; }
  const DrawnEnd& endPoint() const { return end_; }
  const QIcon& fileIcon() const { return icon_; }

  void setReadSetup(const PictureReadSetup& setup) { loader_.SetReadSetup(setup); }

  QLabel* IconImage;
  QLineEdit* edFileName;
  QLabel* lblType;
  QLineEdit* edType;
  QLabel* lblSize;
  QLineEdit* edSize;
  QLabel* Label1;
  QScrollArea* ScrollBox1;
  PictureBox* PaintBox1;
  QLabel* lblStitches;
  QLabel* lblStitchesValue;
  QLabel* lblChange;
  QLabel* lblChangeValue;
  QLabel* lblWidth;
  QLabel* lblWidthValue;
  QLabel* lblHeight;
  QLabel* lblHeightValue;
  QLabel* lblPX;
  QLabel* lblPXValue;
  QLabel* lblMX;
  QLabel* lblMXValue;
  QLabel* lblPY;
  QLabel* lblPYValue;
  QLabel* lblMY;
  QLabel* lblMYValue;
  QGroupBox* rgpDataFormat;
  QButtonGroup* dataFormatButtons;
  QCheckBox* cbReadOnly;
  QLabel* lblWrite;
  QLineEdit* edWriteDate;
  QPushButton* btnOk;
  QFrame* Bevel1;
  QFrame* Bevel2;
  QFrame* Bevel4;

  static constexpr int ClientWidth = 392;
  static constexpr int ClientHeight = 355;
  static constexpr int PreviewSize = 150;

 signals:
  // The design has been read and the preview and values are shown.
  void designShown();

 public slots:
  void rgpDataFormatClick();
  void btnOkClick();

 private:
  void buildControls();
  void showDesign(const PictureResult& result);

  PictureLoader loader_;
  QString path_;
  QString errorText_;
  QIcon icon_;
  TapeDialect dataFormat_ = TapeDialect::Auto;
  bool loaded_ = false;
  ThumbnailGeometry geometry_;
  DrawnEnd end_;
};
