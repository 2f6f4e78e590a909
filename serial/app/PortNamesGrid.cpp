/*
 * Edits the port-name table, one row per port up to ComPortNames::HighestPort. load fills column 1
 * from the file, rows reads the cells back, and commit normalises them with commitNames, writes
 * them back into the cells, keeps the table and writes the file. A watch on the application's
 * focus commits whenever focus leaves the grid while it is visible; committed is emitted only
 * after a successful write.
 */
#include "serial/app/PortNamesGrid.h"

#include <QApplication>
#include <QHeaderView>

#include "common/widgets/MessageBoxes.h"
#include "serial/app/SerialTexts.h"

namespace {

QString fromUtf16(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string toUtf16(const QString& text) { return text.toStdU16String(); }

}  // namespace

PortNamesGrid::PortNamesGrid(QString file, int portColumnWidth, int nameColumnWidth, QWidget* parent)
    : QTableWidget(ComPortNames::HighestPort, 2, parent), file_(std::move(file)) {
  setObjectName(QStringLiteral("StringGrid_ComList"));
  setAccessibleName(QStringLiteral("StringGrid_ComList"));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setColumnWidth(0, portColumnWidth);
  setColumnWidth(1, nameColumnWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  for (int row = 0; row < ComPortNames::HighestPort; ++row) {
    // Port cells carry only ItemIsEnabled, so they cannot be edited; name cells keep their default
    // flags.
    auto* port = new QTableWidgetItem(QStringLiteral("COM%1").arg(row + 1));
    port->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, port);
    setItem(row, 1, new QTableWidgetItem());
  }
  connect(qApp, &QApplication::focusChanged, this, &PortNamesGrid::focusMoved);
}

PortNamesGrid::~PortNamesGrid() = default;

void PortNamesGrid::load() {
  table_ = ComPortNames::read(file_.toStdString()).table;
  for (int row = 0; row < ComPortNames::HighestPort; ++row)
    item(row, 1)->setText(fromUtf16(table_[static_cast<std::size_t>(row + 1)]));
}

std::vector<std::u16string> PortNamesGrid::rows() const {
  std::vector<std::u16string> names;
  for (int row = 0; row < ComPortNames::HighestPort; ++row) names.push_back(toUtf16(item(row, 1)->text()));
  return names;
}

bool PortNamesGrid::commit() {
  const std::vector<std::u16string> names = ComPortNames::commitNames(rows());
  for (int row = 0; row < ComPortNames::HighestPort; ++row)
    item(row, 1)->setText(fromUtf16(names[static_cast<std::size_t>(row)]));
  table_ = ComPortNames::tableOf(names);
  const std::string error = ComPortNames::write(file_.toStdString(), table_);
  // On a failed write table_ already holds the new names, but committed is not emitted.
  if (!error.empty()) {
    ShowError(this, serialText("ComPortName.WriteFailed").arg(file_, QString::fromLocal8Bit(error.c_str())));
    return false;
  }
  emit committed();
  return true;
}

// Null is never held; the grid itself or any widget inside it, such as an open cell editor,
// counts.
bool PortNamesGrid::holds(QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

void PortNamesGrid::focusMoved(QWidget* old, QWidget* now) {
  // A move within the grid, or leaving it while hidden, does not commit.
  if (holds(old) && !holds(now) && isVisible()) commit();
}
