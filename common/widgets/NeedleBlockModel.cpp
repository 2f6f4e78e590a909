#include "common/widgets/NeedleBlockModel.h"

#include <QListView>
#include <QPainter>
#include <QStringList>

#include "common/widgets/Messages.h"
#include "common/widgets/PaletteGrid.h"

namespace {

// "  7", "12", "125".
std::string shortBlockNumberText(int number) { return (number >= 0 && number < 10 ? "  " : "") + std::to_string(number); }

}  // namespace

NeedleBlockModel::NeedleBlockModel(QObject* parent) : QAbstractListModel(parent) {}

void NeedleBlockModel::SetRows(std::vector<NeedleBlockRow> rows) {
  if (rows.size() == rows_.size()) {
    rows_ = std::move(rows);
    if (!rows_.empty()) emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
    return;
  }
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

namespace {

// The texts a row draws, left to right, each trimmed: block number, needle, mark, borer,
// first stitch, speed change.
QString spokenRow(const NeedleBlockRow& row, const NeedleRowLayout& layout) {
  QStringList parts;
  const auto add = [&parts](const std::string& text) {
    const QString part = QString::fromStdString(text).trimmed();
    if (!part.isEmpty()) parts << part;
  };
  add(layout.shortNumber ? shortBlockNumberText(row.number) : blockNumberText(row.number));
  const NeedleRowMarks marks = needleRowMarks(layout.stopMark ? row.entry : withStop(row.entry, false));
  if (marks.showNeedle) add(marks.needle);
  add(marks.mark);
  if (marks.borer) add(BorerText);
  if (layout.stitch >= 0) add(stitchPositionText(row.firstStitch));
  if (layout.speed >= 0) add(speedChangeLabel(row.entry.b1));
  return parts.join(QLatin1Char(' '));
}

}  // namespace

const NeedleBlockRow* NeedleBlockModel::Row(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(row)];
}

int NeedleBlockModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant NeedleBlockModel::data(const QModelIndex& index, int role) const {
  const NeedleBlockRow* row = index.isValid() ? Row(index.row()) : nullptr;
  if (!row) return {};
  if (role == Qt::DisplayRole) return QString::number(row->firstStitch);
  if (role == Qt::AccessibleTextRole) return spokenRow(*row, layout_);
  return {};
}

NeedleBlockDelegate::NeedleBlockDelegate(NeedleRowLayout layout, QObject* parent)
    : QStyledItemDelegate(parent), layout_(layout) {}

QSize NeedleBlockDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width() > 0 ? option.rect.width() : 200, RowHeight};
}

void NeedleBlockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const auto* model = qobject_cast<const NeedleBlockModel*>(index.model());
  const NeedleBlockRow* row = model ? model->Row(index.row()) : nullptr;
  if (!row) return;
  const QRect r = option.rect;
  const int x = r.left();
  const int top = r.top();
  painter->save();
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
  QFont font = option.font;
  font.setBold(false);
  painter->setFont(font);
  painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
  const auto text = [&](int at, int dy, const std::string& s) {
    painter->drawText(QRect(x + at, top + dy, r.width(), r.height()), Qt::AlignLeft | Qt::AlignTop,
                      QString::fromStdString(s));
  };
  text(layout_.number, 2, layout_.shortNumber ? shortBlockNumberText(row->number) : blockNumberText(row->number));
  if (layout_.stitch >= 0) text(layout_.stitch, 2, stitchPositionText(row->firstStitch));
  if (layout_.speed >= 0) text(layout_.speed, 1, speedChangeLabel(row->entry.b1));

  const ColorRef swatch = row->Swatch();
  painter->fillRect(QRect(QPoint(x + layout_.swatchLeft, top), QPoint(x + layout_.swatchRight - 1, r.bottom())),
                    toQColor(swatch));
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(toQColor(swatchTextColour(swatch, layout_.keepContrast)));
  const NeedleRowMarks marks = needleRowMarks(layout_.stopMark ? row->entry : withStop(row->entry, false));
  if (marks.showNeedle) text(layout_.needle, 1, marks.needle);
  if (!marks.mark.empty()) text(layout_.mark, 1, marks.mark);
  if (marks.borer) text(layout_.borer, layout_.borerTop, BorerText);

  if (layout_.frame) {
    painter->setPen(QColor(0xC0, 0xC0, 0xC0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QListView* makeNeedleBlockList(QWidget* parent, const char* name, NeedleBlockModel* model, NeedleRowLayout layout) {
  auto* list = new QListView(parent);
  list->setObjectName(QString::fromLatin1(name));
  //% "Colour blocks"
  list->setAccessibleName(translatedText(QT_TRID_NOOP("NeedleBlockList"), "Colour blocks"));
  list->setModel(model);
  model->SetLayout(layout);
  list->setItemDelegate(new NeedleBlockDelegate(layout, list));
  list->setUniformItemSizes(true);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(16);
  list->setFont(font);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}
