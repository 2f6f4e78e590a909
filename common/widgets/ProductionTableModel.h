#pragma once
// The production text as a read-only table for a table view: one row a head, the fields of its
// schema as columns, the field names as column titles, numbers right-aligned. Texts are 8-bit
// (names from the machines) and shown as Latin-1. Both programs' production windows show it.

#include <QAbstractTableModel>
#include <QString>

#include "common/formats/FixedWidthTable.h"

class ProductionTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ProductionTableModel(QObject* parent = nullptr);

  // Shows `table` read by `schema` (its field types decide the alignment).
  void setTable(FixedWidthTable table, FixedWidthSchema schema);
  void clear();
  const FixedWidthTable& table() const { return table_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  FixedWidthTable table_;
  FixedWidthSchema schema_;
};
