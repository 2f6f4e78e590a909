/*
 * Shows a FixedWidthTable through Qt's flat table model. The rows come from the table, and the
 * columns, their titles and their alignment come from the schema. setTable swaps both inside a
 * model reset, so attached views read everything again.
 */
#include "common/widgets/ProductionTableModel.h"

#include <utility>

ProductionTableModel::ProductionTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ProductionTableModel::setTable(FixedWidthTable table, FixedWidthSchema schema) {
  beginResetModel();
  table_ = std::move(table);
  schema_ = std::move(schema);
  endResetModel();
}

// schema_ is copied into the by-value parameter before setTable moves it back, so the column
// titles stay while the rows go.
void ProductionTableModel::clear() { setTable({}, schema_); }

int ProductionTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent has no children, which keeps the model flat.
  return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ProductionTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(schema_.fields.size());
}

QVariant ProductionTableModel::data(const QModelIndex& index, int role) const {
  // Indexes outside the current rows or columns answer an empty value.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const auto column = static_cast<std::size_t>(index.column());
  if (role == Qt::DisplayRole) {
    const std::vector<std::string>& fields = table_.rows[row];
    // A row with fewer fields than the schema shows empty cells at its end.
    return column < fields.size() ? QString::fromLatin1(fields[column]) : QString();
  }
  if (role == Qt::TextAlignmentRole) {
    const bool number = schema_.fields[column].type == FixedWidthField::Type::Number;
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

QVariant ProductionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1 in the vertical header.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromLatin1(schema_.fields[static_cast<std::size_t>(section)].name);
}

// No ItemIsEditable flag, so views cannot edit cells.
Qt::ItemFlags ProductionTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
