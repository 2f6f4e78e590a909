#pragma once
// The colour-block list of the needle and frame-out windows: a list model over NeedleBlockRow
// and the painter of its rows (25 pixels high: block number, colour swatch with the needle and
// its marks, first stitch, speed change, a silver frame). Where the windows differ (positions,
// the speed label, the contrast rule of the swatch text) the layout says so.

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <vector>

#include "common/formats/NeedleBlockRows.h"

class NeedleBlockModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit NeedleBlockModel(QObject* parent = nullptr);

  void SetRows(std::vector<NeedleBlockRow> rows);
  const std::vector<NeedleBlockRow>& Rows() const { return rows_; }
  const NeedleBlockRow* Row(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The display text is the stitch position (the painter draws the row itself).
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<NeedleBlockRow> rows_;
};

// Where the parts of a row go, in pixels from the row's left edge.
struct NeedleRowLayout {
  int number = 4;
  int swatchLeft = 38;
  int swatchRight = 94;
  int stitch = 106;
  int speed = 168;       // below 0: no speed label
  int needle = 46;       // the needle number on the swatch
  int mark = 76;         // "@" or "*"
  int borer = 54;        // "B "
  bool keepContrast = true;  // swatchTextColour's contrast rule

  static NeedleRowLayout NeedleSelection() { return {}; }
  static NeedleRowLayout FrameOut() { return {14, 48, 104, 116, -1, 56, 86, 65, false}; }
};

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
