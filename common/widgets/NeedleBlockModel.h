#pragma once
// The colour-block list of the needle and frame-out windows: a list model over NeedleBlockRow
// and the painter of its rows (25 pixels high: block number, colour swatch with the needle and
// its marks, first stitch, speed change, a silver frame). Where the windows differ (positions,
// the speed label, the contrast rule of the swatch text) the layout says so.

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <vector>

#include "common/formats/NeedleBlockRows.h"

// Where the parts of a row go, in pixels from the row's left edge.
struct NeedleRowLayout {
  int number = 4;
  int swatchLeft = 38;
  int swatchRight = 94;
  int stitch = 106;      // below 0: no first stitch
  int speed = 168;       // below 0: no speed label
  int needle = 46;       // the needle number on the swatch
  int mark = 76;         // "@" or "*"
  int borer = 54;        // "B "
  bool keepContrast = true;  // swatchTextColour's contrast rule
  bool stopMark = true;      // "*" for a stop; without it a stop shows as no mark
  bool frame = true;         // the silver frame around the row
  bool shortNumber = false;  // the block number with two blanks before one digit and none before more
  int borerTop = 1;          // the row of "B " below the row's top

  static NeedleRowLayout NeedleSelection() { return {}; }
  static NeedleRowLayout FrameOut() { return {14, 48, 104, 116, -1, 56, 86, 65, false}; }
  // The lists of a machine's colour changes on the remote panel: no first stitch.
  static NeedleRowLayout MachineNeedles() { return {16, 48, 104, -1, 128, 56, 86, 64, true}; }
  static NeedleRowLayout MachineFrameOut() { return {20, 48, 104, -1, -1, 56, 86, 65, false, false, false, true, 0}; }
};

class NeedleBlockModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit NeedleBlockModel(QObject* parent = nullptr);

  void SetRows(std::vector<NeedleBlockRow> rows);
  const std::vector<NeedleBlockRow>& Rows() const { return rows_; }
  const NeedleBlockRow* Row(int row) const;

  // How the rows are drawn: what a screen reader is told of a row is what the row shows.
  void SetLayout(const NeedleRowLayout& layout) { layout_ = layout; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The display text is the stitch position (the painter draws the row itself); the accessible
  // text is the row's drawn texts in their order.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<NeedleBlockRow> rows_;
  NeedleRowLayout layout_;
};

class QListView;

// A list of block rows as the needle and frame-out windows show it: the model's rows drawn
// with `layout`, 16-pixel Arial, one row selected at a time.
QListView* makeNeedleBlockList(QWidget* parent, const char* name, NeedleBlockModel* model, NeedleRowLayout layout);

class NeedleBlockDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int RowHeight = 25;

  explicit NeedleBlockDelegate(NeedleRowLayout layout, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  NeedleRowLayout layout_;
};
