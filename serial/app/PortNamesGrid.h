#pragma once
// The editor of the machine names of COM1..COM30 (ComPortName.bin), as both link dialogs show
// it: column 0 the port, column 1 its name; only names can be edited. Leaving the grid
// commits the names (blanks removed, duplicates numbered, long names cut) and writes the file
// whole; a write that fails is told to the operator.

#include <QString>
#include <QTableWidget>

#include "common/formats/ComPortNames.h"

class PortNamesGrid : public QTableWidget {
  Q_OBJECT
 public:
  PortNamesGrid(QString file, int portColumnWidth, int nameColumnWidth, QWidget* parent = nullptr);
  ~PortNamesGrid() override;

  // Reads the file (a missing one is created empty) and fills the rows.
  void load();
  // The names as they stand in the rows (COM1 first), as typed.
  std::vector<std::u16string> rows() const;
  // Commits the rows and writes the file; false (told) when it could not be written.
  bool commit();
  const ComPortNames::Table& table() const { return table_; }

 signals:
  void committed();

 private:
  void focusMoved(QWidget* old, QWidget* now);
  bool holds(QWidget* widget) const;

  QString file_;
  ComPortNames::Table table_;
};
