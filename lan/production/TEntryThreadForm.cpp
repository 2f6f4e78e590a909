/*
 * Edits the user thread list in a grid of RowCount rows, one per table record, and sends the list
 * to connected machines. The constructor fills a zeroed UserThreadTable from the host's thread
 * list file and copies it into the grid. Cell edits only mark a row's record as in use. StoreGrid
 * later copies the whole grid back into the table, clears empty rows and saves the file, and
 * Entry, Delete(Line) and Close all call it. Every host callback is checked before use.
 */
#include "lan/production/TEntryThreadForm.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/core/Bytes.h"
#include "common/widgets/Messages.h"

namespace {

constexpr int ClientWidth = 514;
constexpr int ClientHeight = 382;
constexpr int Border = 10;
constexpr int PanelWidth = 114;
constexpr int RowHeight = 20;
constexpr int EntryButtonHeight = 50;
constexpr int ColumnWidths[] = {30, 50, 30, 80};
// What a "Color" cell stands for when it holds no number, and what the store takes then.
constexpr std::uint32_t ShownColourWhenNone = 6;
constexpr std::uint32_t StoredColourWhenNoNumber = 8;

// The number a cell holds: "0x" for hexadecimal, else decimal.
std::optional<std::uint32_t> cellNumber(const QString& text) {
  // Empty text fails the conversion too, so "" gives nullopt, while "0x1A" and "26" both give 26.
  bool ok = false;
  std::uint32_t value = 0;
  if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    value = text.mid(2).toUInt(&ok, 16);
  else
    value = text.toUInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

QColor colourOf(std::uint32_t value) {
  // Low byte red, then green, then blue. valueOf packs the same way, so the two round-trip any
  // 24-bit value.
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

std::uint32_t valueOf(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

// "0x" and the digits, upper case.
QString hexText(std::uint32_t value, int digits) {
  // Pads to the given number of digits with zeros: hexText(0xFF, 6) gives "0x0000FF".
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// Restores the cursor shown before, however the handler ends.
struct HourglassCursor {
  HourglassCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// The grid's cells: the editors with the input rules of each column, the swatches, and the
// selected cell in blue with bold white text.
class ThreadCellDelegate : public QStyledItemDelegate {
 public:
  explicit ThreadCellDelegate(TEntryThreadForm* form) : QStyledItemDelegate(form), form_(form) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    // Qt's mask letters differ from those the list was defined with: the same rules as patterns.
    static const char* const patterns[] = {"", "", "^[A-Za-z0-9]{0,2}$", "^[0-9]{0,4}$", "^[A-Za-z0-9]{0,20}$"};
    // No. and Color get no editor; the colour changes only through the colour dialog.
    if (index.column() < TEntryThreadForm::CodeColumn) return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(patterns[index.column()])), editor));
    return editor;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    // Once the model has the new text, the row is marked in use in the table, so StoreGrid keeps
    // it.
    form_->TL_SGSetEditText(index.row(), index.data().toString());
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(Qt::blue) : palette.color(QPalette::Window));
    const QString text = index.data().toString();
    // A cell holding just "0" shows no text.
    if (text != QLatin1String("0")) {
      QFont font = option.font;
      font.setBold(selected);
      painter->setFont(font);
      painter->setPen(selected ? QColor(Qt::white) : palette.color(QPalette::WindowText));
      painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    if (index.column() == TEntryThreadForm::ColorColumn) {
      const std::uint32_t value = TEntryThreadForm::cellColour(text);
      // The swatch fills the whole cell over the text. A colour cell holding no number shows
      // colour 6 from cellColour.
      painter->fillRect(option.rect, colourOf(value));
      if (selected) {
        // The border colour is the value shifted right four bits, which mixes neighbouring
        // channels: 0xFF0000 (blue) gives 0x0FF000, that is green 0xF0 with blue 0x0F.
        painter->setPen(colourOf(value >> 4));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
      }
    }
    painter->restore();
  }

 private:
  TEntryThreadForm* form_;
};

TEntryThreadForm::TEntryThreadForm(Host host, QWidget* owner)
    : QDialog(owner), host_(std::move(host)), table_(std::make_unique<UserThreadTable>()) {
  // Without the callback or a file, every record stays zero, so every row starts empty.
  table_->fill(0);
  if (const auto file = host_.threadListFile ? host_.threadListFile() : std::nullopt)
    LoadUserThreadList(*file, *table_, host_.wait, host_.clock);
  buildControls();
  fillGrid();
}

TEntryThreadForm::~TEntryThreadForm() = default;

void TEntryThreadForm::buildControls() {
  setObjectName(QStringLiteral("EntryThreadForm"));
  //% "Entry thread list"
  setWindowTitle(translatedText(QT_TRID_NOOP("TEntryThreadForm.Caption"), "Entry thread list"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  resize(ClientWidth, ClientHeight);

  TL_SG = new QTableWidget(RowCount, ColumnCount, this);
  TL_SG->setObjectName(QStringLiteral("TL_SG"));
  TL_SG->setHorizontalHeaderLabels({
      //% "No."
      translatedText(QT_TRID_NOOP("TEntryThreadForm.No"), "No."),
      //% "Color"
      translatedText(QT_TRID_NOOP("TEntryThreadForm.Color"), "Color"),
      //% "Code"
      translatedText(QT_TRID_NOOP("TEntryThreadForm.Code"), "Code"),
      //% "ThreadNum"
      translatedText(QT_TRID_NOOP("TEntryThreadForm.ThreadNum"), "ThreadNum"),
      //% "Name"
      translatedText(QT_TRID_NOOP("TEntryThreadForm.Name"), "Name"),
  });
  TL_SG->setAccessibleName(windowTitle());
  TL_SG->verticalHeader()->hide();
  TL_SG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  TL_SG->verticalHeader()->setDefaultSectionSize(RowHeight);
  TL_SG->setSelectionMode(QAbstractItemView::SingleSelection);
  TL_SG->setSelectionBehavior(QAbstractItemView::SelectItems);
  TL_SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TL_SG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TL_SG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  TL_SG->setItemDelegate(new ThreadCellDelegate(this));
  // Every column except Name gets its fixed width from ColumnWidths, in column order.
  for (int column = 0; column < NameColumn; ++column) TL_SG->setColumnWidth(column, ColumnWidths[column]);
  // "Name" takes the rest of the grid's width.
  TL_SG->horizontalHeader()->setStretchLastSection(true);
  connect(TL_SG, &QTableWidget::cellDoubleClicked, this, &TEntryThreadForm::ThreadListStringGridDblClick);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                            //% "Entry"
                            translatedText(QT_TRID_NOOP("TEntryThreadForm.Entry"), "Entry"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setFixedHeight(EntryButtonHeight);
  //% "Delete(Line)"
  DeleteList = new QPushButton(translatedText(QT_TRID_NOOP("TEntryThreadForm.DeleteList"), "Delete(Line)"), this);
  DeleteList->setObjectName(QStringLiteral("DeleteList"));
  //% "Close"
  Close = new QPushButton(translatedText(QT_TRID_NOOP("TEntryThreadForm.Close"), "Close"), this);
  Close->setObjectName(QStringLiteral("Close"));
  // None of the buttons becomes the default, so Enter in the grid does not press one.
  for (QPushButton* button : {BitBtn1, DeleteList, Close}) button->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, &TEntryThreadForm::EntryClick);
  connect(DeleteList, &QPushButton::clicked, this, &TEntryThreadForm::DeleteListClick);
  connect(Close, &QPushButton::clicked, this, &TEntryThreadForm::CloseClick);

  ColorDialog = new QColorDialog(this);
  ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
  ColorDialog->setOption(QColorDialog::DontUseNativeDialog);

  auto* panel = new QWidget(this);
  panel->setFixedWidth(PanelWidth);
  auto* buttons = new QVBoxLayout(panel);
  buttons->setContentsMargins(Border, Border, Border, Border);
  buttons->addStretch();
  for (QPushButton* button : {BitBtn1, DeleteList, Close}) buttons->addWidget(button);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(Border, Border, 0, Border);
  layout->setSpacing(0);
  layout->addWidget(TL_SG, 1);
  layout->addWidget(panel);
}

void TEntryThreadForm::fillGrid() {
  // Signals are blocked while the items go in, so nothing connected to the grid reacts to the
  // initial fill.
  const QSignalBlocker quiet(TL_SG);
  for (int row = 0; row < RowCount; ++row) {
    const UserThreadRecord entry = userThreadRecord(*table_, static_cast<std::size_t>(row));
    QString cells[ColumnCount];
    cells[NumberColumn] = QString::number(row + 1);
    // A record with entryNo 0 is unused, and its row shows only the row number.
    if (entry.entryNo != 0) {
      cells[ColorColumn] = hexText(entry.threadColor, 8);
      cells[CodeColumn] = QString::fromStdString(latin1ToUtf8(entry.threadCode));
      cells[ThreadNumColumn] = QString::number(entry.threadNum);
      cells[NameColumn] = QString::fromStdString(latin1ToUtf8(entry.threadName));
    }
    for (int column = 0; column < ColumnCount; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      // No. and Color stay read-only in place; the colour changes only by double-click.
      if (column < CodeColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      TL_SG->setItem(row, column, item);
    }
  }
}

std::uint32_t TEntryThreadForm::cellColour(const QString& text) {
  return cellNumber(text).value_or(ShownColourWhenNone);
}

void TEntryThreadForm::TL_SGSetEditText(int row, const QString& text) {
  // Empty text does not clear the mark. A row once edited stays in use until StoreGrid finds it
  // all empty.
  if (row < 0 || row >= RowCount || text.isEmpty()) return;
  UserThreadRecord entry = userThreadRecord(*table_, static_cast<std::size_t>(row));
  entry.entryNo = static_cast<std::uint16_t>(row + 1);
  putUserThreadRecord(*table_, static_cast<std::size_t>(row), entry);
}

void TEntryThreadForm::ThreadListStringGridDblClick(int row, int column) {
  if (column != ColorColumn || row < 0 || row >= RowCount) return;
  QTableWidgetItem* cell = TL_SG->item(row, column);
  // The dialog starts on the cell's colour, or colour 6 when the cell holds no number.
  ColorDialog->setCurrentColor(colourOf(cellColour(cell->text())));
  if (ColorDialog->exec() != QDialog::Accepted) return;
  // The chosen colour is written back as six hex digits.
  cell->setText(hexText(valueOf(ColorDialog->selectedColor()), 6));
}

void TEntryThreadForm::StoreGrid() {
  for (int row = 0; row < RowCount; ++row) {
    const auto index = static_cast<std::size_t>(row);
    UserThreadRecord entry = userThreadRecord(*table_, index);
    // Rows never marked in use are written back as blank records, whatever their cells show.
    if (entry.entryNo == 0) {
      putUserThreadRecord(*table_, index, UserThreadRecord{});
      continue;
    }
    const QString colour = TL_SG->item(row, ColorColumn)->text();
    // Empty colour text stores 0, text that is not a number stores 8, and any number is cut to 24
    // bits: "0x12345678" stores 0x345678.
    entry.threadColor = colour.isEmpty() ? 0 : cellNumber(colour).value_or(StoredColourWhenNoNumber) & 0xFFFFFF;
    entry.threadCode = toAsciiField(TL_SG->item(row, CodeColumn)->text().toStdString());
    // The editor takes digits only; anything else left in the cell counts as none.
    entry.threadNum = static_cast<std::uint16_t>(cellNumber(TL_SG->item(row, ThreadNumColumn)->text()).value_or(0));
    entry.threadName = toAsciiField(TL_SG->item(row, NameColumn)->text().toStdString());
    // A row with every field empty or zero is cleared. This also resets its entryNo, so later
    // stores skip it until it is edited again.
    if (entry.threadColor == 0 && entry.threadCode.empty() && entry.threadNum == 0 && entry.threadName.empty()) {
      putUserThreadRecord(*table_, index, UserThreadRecord{});
      continue;
    }
    // entryNo comes from the No. cell, which fillGrid set to row + 1.
    entry.entryNo = static_cast<std::uint16_t>(TL_SG->item(row, NumberColumn)->text().toUInt());
    putUserThreadRecord(*table_, index, entry);
  }
  // The file is written only when the host names one; the table is updated either way.
  if (const auto file = host_.threadListFile ? host_.threadListFile() : std::nullopt)
    SaveUserThreadList(*file, *table_, host_.wait, host_.clock);
}

void TEntryThreadForm::EntryClick() {
  QMessageBox question(QMessageBox::Warning, message(MessageId::STitleWarning), message(MessageId::SSavezv1ptntmp),
                       QMessageBox::Ok | QMessageBox::Cancel, this);
  if (question.exec() != QMessageBox::Ok) return;
  // self is checked after each call that goes back to the host. The handler stops once the dialog
  // has been deleted.
  QPointer<TEntryThreadForm> self(this);
  HourglassCursor hourglass;
  StoreGrid();
  if (!self) return;
  // A missing connection count callback counts as none. With zero or fewer connections, nothing is
  // sent.
  const int count = host_.connectionCount ? host_.connectionCount() : 0;
  if (count <= 0) {
    QMessageBox box(QMessageBox::Information, message(MessageId::STitleError), message(MessageId::SMachineNotReady),
                    QMessageBox::Ok, this);
    box.exec();
    return;
  }
  std::vector<Machine> machines = host_.machines ? host_.machines() : std::vector<Machine>{};
  // Only the first count machines are served.
  if (machines.size() > static_cast<std::size_t>(count)) machines.resize(static_cast<std::size_t>(count));
  for (const Machine& machine : machines) {
    // Each machine gets a page freshly loaded from the thread list file, so it receives what was
    // saved rather than the grid. Without a file the page stays zero.
    auto page = std::make_unique<UserThreadTable>();
    page->fill(0);
    if (const auto file = host_.threadListFile ? host_.threadListFile() : std::nullopt)
      LoadUserThreadList(*file, *page, host_.wait, host_.clock);
    if (!self) return;
    const int state = machine.waitForState ? machine.waitForState() : -1;
    if (!self) return;
    // Only state 0 sends. Any other state, including -1 when there is no state callback, shows the
    // busy message instead.
    if (state == 0) {
      // The machine asks for the other pages itself.
      if (machine.send) machine.send(ByteView(threadListPageFrame(*page, 0)));
    } else if (host_.showInformation) {
      host_.showInformation(this, message(MessageId::SMachineBusy));
      if (!self) return;
    }
  }
}

void TEntryThreadForm::DeleteListClick() {
  const int row = TL_SG->currentRow();
  if (row < 0) return;
  // Clearing Color through Name and then storing leaves the row all empty, so StoreGrid clears its
  // record; No. keeps its number.
  for (int column = ColorColumn; column < ColumnCount; ++column) TL_SG->item(row, column)->setText(QString());
  StoreGrid();
  // The current cell moves down a row, keeping its column, unless this was the last row.
  if (row + 1 < RowCount) TL_SG->setCurrentCell(row + 1, TL_SG->currentColumn());
}

void TEntryThreadForm::CloseClick() {
  QMessageBox question(QMessageBox::Warning,
                       //% "Caution"
                       translatedText(QT_TRID_NOOP("TEntryThreadForm.CloseCaption"), "Caution"),
                       message(MessageId::SSaveChangePattern1), QMessageBox::Ok | QMessageBox::Cancel, this);
  // Cancel also closes the dialog, but without storing, so grid edits since the last store are
  // dropped. Ok stores and saves first.
  if (question.exec() != QMessageBox::Ok) {
    reject();
    return;
  }
  StoreGrid();
  accept();
}
