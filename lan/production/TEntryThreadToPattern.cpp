/*
 * Lets the user give each colour block of a design a thread from the user thread list, previews
 * the design in those colours, and registers it in the production folder. The constructor loads
 * the list, or keeps an all-empty one, and fills the left grid. SetDesign points the window at a
 * design, fills the block grid from a stored record or the palette, and rebuilds the viewer's
 * block list and stitch copy. Until SetDesign is called the preview stays white and Design Entry
 * does nothing. Double clicks copy a thread into the current block, and RenderPreview reads each
 * block's colour back from the block grid. SendButtonClick checks the input and then
 * writeRegistration saves a BMP of the preview and the record.
 */
#include "lan/production/TEntryThreadToPattern.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/Bytes.h"
#include "common/formats/ThreadPalette.h"
#include "common/widgets/Messages.h"
#include "lan/production/TEntryThreadForm.h"
#include "lan/production/model/PreviewScale.h"

// The preview box: draws the window's preview at its own size on every paint.
class RegistrationPreviewBox : public QWidget {
 public:
  // The size is fixed from the window's constants, and writeRegistration renders the saved BMP at
  // this widget's size, so the picture on disk matches what is shown.
  explicit RegistrationPreviewBox(TEntryThreadToPattern* form) : QWidget(form), form_(form) {
    setObjectName(QStringLiteral("PrevPaintBox"));
    setFixedSize(TEntryThreadToPattern::PreviewWidth, TEntryThreadToPattern::PreviewHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Nothing is cached: each paint asks the window for a new image, so an update() call is enough
    // to show a changed block colour.
    painter.drawImage(0, 0, form_->RenderPreview(width(), height()));
  }

 private:
  TEntryThreadToPattern* form_;
};

namespace {

// Widths of No., Color, Code and ThreadNum only; the Name column takes the rest because the last
// section stretches.
constexpr int ThreadColumnWidths[] = {30, 50, 30, 80};
// One width for each of the five block-grid columns, in the order No., Color, ListNo., Code,
// ThreadNum.
constexpr int PatternColumnWidths[] = {30, 50, 50, 30, 80};
constexpr int RowHeight = 20;
constexpr int PatternFontPixels = 12;
constexpr int Border = 8;

// "0x" and the digits, upper case.
QString hexText(std::uint32_t value, int digits) {
  // Only the digits are upper-cased; "0x" stays lower case. For example hexText(0xFF, 8) gives
  // "0x000000FF".
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The value holds red in its low byte, green in the next and blue in the third, so 0x000000FF
// gives pure red.
QColor colourOf(std::uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// Each byte becomes one character, so a stored code or name shows byte for byte with no decoding
// step.
QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Both grids' cells: the selected row in blue with bold white text, the others in the window
// colour; text centred on one line; the "Color" column of a data row filled with its colour.
class RegistrationCellDelegate : public QStyledItemDelegate {
 public:
  RegistrationCellDelegate(QObject* parent, int colourColumn, int fontPixels)
      : QStyledItemDelegate(parent), colourColumn_(colourColumn), fontPixels_(fontPixels) {}

  // The row colours are drawn here, not by the style, which is why changing the current cell needs
  // a viewport repaint to move the highlight.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(Qt::blue) : option.palette.color(QPalette::Window));
    QFont font = option.font;
    // A size of 0, as the thread grid passes, keeps the view's own font size.
    if (fontPixels_ > 0) font.setPixelSize(fontPixels_);
    font.setBold(selected);
    painter->setFont(font);
    painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::WindowText));
    const QString text = index.data().toString();
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    // The fill is drawn after the text and covers it, so a colour cell shows only its colour.
    // Empty or non-numeric text gets cellColour's fallback colour.
    if (index.column() == colourColumn_) painter->fillRect(option.rect, colourOf(TEntryThreadForm::cellColour(text)));
    painter->restore();
  }

 private:
  int colourColumn_;
  int fontPixels_;
};

// Rows keep a fixed height of 20 px. No cell can be edited in place, and a click selects one whole
// row, so the current row always names a whole thread or block.
QTableWidget* makeGrid(QWidget* parent, const QString& name, int rows, int columns, const QStringList& header) {
  auto* grid = new QTableWidget(rows, columns, parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels(header);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(RowHeight);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

// These captions are shared by both grids' headers and by the message boxes, so each text is
// translated under a single id.
QString informationCaption() {
  //% "Information"
  return translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SInformation"), "Information");
}
QString entryFailureText() {
  //% "Design entry failure"
  return translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SEntryFailure"), "Design entry failure");
}

QString noText() {
  //% "No."
  return translatedText(QT_TRID_NOOP("TEntryThreadToPattern.No"), "No.");
}
QString colorText() {
  //% "Color"
  return translatedText(QT_TRID_NOOP("TEntryThreadToPattern.Color"), "Color");
}
QString codeText() {
  //% "Code"
  return translatedText(QT_TRID_NOOP("TEntryThreadToPattern.Code"), "Code");
}
QString threadNumText() {
  //% "ThreadNum"
  return translatedText(QT_TRID_NOOP("TEntryThreadToPattern.ThreadNum"), "ThreadNum");
}

// The path as narrow bytes in the platform's encoding; this form is what FindDesignRecord and
// checkRegistration receive.
std::string pathBytes(const std::filesystem::path& path) { return path.string(); }

// symlink_status makes a link count as present even when its target is missing. On error the
// status reads as not found, so the function returns false and throws nothing.
bool entryExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

TEntryThreadToPattern::TEntryThreadToPattern(Host host, QWidget* owner)
    : QDialog(owner), host_(std::move(host)), table_(std::make_unique<UserThreadTable>()) {
  // Zero-filled so that, when no list file is loaded, every entry has entryNo 0 and fillThreadGrid
  // shows only its number.
  table_->fill(0);
  // A host without a folder callback works with a default-built folder.
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // A list that is not there is not waited for: only one another program holds is.
  if (const auto file = folder.userThreadListFile(); file && entryExists(*file))
    LoadUserThreadList(*file, *table_, host_.wait, host_.clock);
  buildControls();
  // Every thread-grid cell gets an item here, which later code relies on when it calls
  // item()->text() without a check.
  fillThreadGrid();
}

TEntryThreadToPattern::~TEntryThreadToPattern() = default;

void TEntryThreadToPattern::buildControls() {
  setObjectName(QStringLiteral("EntryThreadToPattern"));
  //% "Entry thread to pattern"
  setWindowTitle(translatedText(QT_TRID_NOOP("TEntryThreadToPattern.Caption"), "Entry thread to pattern"));

  ThreadListStringGrid = makeGrid(this, QStringLiteral("ThreadListStringGrid"), ThreadRows, ThreadColumnCount,
                                  {noText(), colorText(), codeText(), threadNumText(),
                                   //% "Name"
                                   translatedText(QT_TRID_NOOP("TEntryThreadToPattern.Name"), "Name")});
  //% "Thread list"
  ThreadListStringGrid->setAccessibleName(translatedText(QT_TRID_NOOP("TEntryThreadToPattern.ThreadList"), "Thread list"));
  // The loop stops before ThreadNameColumn, so the Name column gets no fixed width.
  for (int column = 0; column < ThreadNameColumn; ++column)
    ThreadListStringGrid->setColumnWidth(column, ThreadColumnWidths[column]);
  ThreadListStringGrid->horizontalHeader()->setStretchLastSection(true);
  // Size 0: the thread grid keeps the default font, while the block grid uses 12 px.
  ThreadListStringGrid->setItemDelegate(new RegistrationCellDelegate(this, ThreadColorColumn, 0));
  connect(ThreadListStringGrid, &QTableWidget::cellDoubleClicked, this,
          &TEntryThreadToPattern::ThreadListStringGridDblClick);
  // Moving the current thread row moves the blue highlight that the delegate paints, so both grids
  // are repainted.
  connect(ThreadListStringGrid, &QTableWidget::currentCellChanged, this,
          &TEntryThreadToPattern::ThreadListStringGridSelectCell);

  PatternList = makeGrid(this, QStringLiteral("PatternList"), 0, PatternColumnCount,
                         {noText(), colorText(),
                          //% "ListNo."
                          translatedText(QT_TRID_NOOP("TEntryThreadToPattern.ListNo"), "ListNo."), codeText(),
                          threadNumText()});
  //% "Colour blocks"
  PatternList->setAccessibleName(translatedText(QT_TRID_NOOP("TEntryThreadToPattern.PatternList"), "Colour blocks"));
  for (int column = 0; column < PatternColumnCount; ++column)
    PatternList->setColumnWidth(column, PatternColumnWidths[column]);
  PatternList->setItemDelegate(new RegistrationCellDelegate(this, BlockColorColumn, PatternFontPixels));
  // The preview is repainted whenever the current block changes.
  connect(PatternList, &QTableWidget::currentCellChanged, this, [this] { PrevPaintBox->update(); });

  PrevPaintBox = new RegistrationPreviewBox(this);

  edDesignNumber = new QLineEdit(this);
  edDesignNumber->setObjectName(QStringLiteral("edDesignNumber"));
  // IME composition is switched off for this box, so characters arrive as plain key input and each
  // one passes through edDesignNumberChange.
  edDesignNumber->setAttribute(Qt::WA_InputMethodEnabled, false);
  //% "Design number"
  auto* numberLabel = new QLabel(translatedText(QT_TRID_NOOP("TEntryThreadToPattern.DesignNumber"), "Design number"), this);
  numberLabel->setBuddy(edDesignNumber);
  edDesignNumber->setAccessibleName(numberLabel->text());
  connect(edDesignNumber, &QLineEdit::textChanged, this, &TEntryThreadToPattern::edDesignNumberChange);

  //% "Auto Increment"
  AutoIncrement = new QCheckBox(translatedText(QT_TRID_NOOP("TEntryThreadToPattern.AutoIncrement"), "Auto Increment"), this);
  AutoIncrement->setObjectName(QStringLiteral("AutoIncrement"));

  //% "Design Entry"
  SendButton = new QPushButton(translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SendButton"), "Design Entry"), this);
  SendButton->setObjectName(QStringLiteral("SendButton"));
  // This button never becomes the dialog's default, so pressing Return in the design-number box
  // does not start a registration.
  SendButton->setAutoDefault(false);
  connect(SendButton, &QPushButton::clicked, this, &TEntryThreadToPattern::SendButtonClick);

  auto* right = new QVBoxLayout;
  right->addWidget(PatternList, 1);
  right->addWidget(AutoIncrement);
  right->addWidget(PrevPaintBox, 0, Qt::AlignHCenter);
  auto* number = new QHBoxLayout;
  number->addWidget(numberLabel);
  number->addWidget(edDesignNumber, 1);
  right->addLayout(number);
  right->addWidget(SendButton);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(Border, Border, Border, Border);
  layout->addWidget(ThreadListStringGrid, 1);
  layout->addLayout(right);
  resize(760, 560);
}

void TEntryThreadToPattern::fillThreadGrid() {
  // Threads run from 1 to ThreadRows, and threadRow maps each to its grid row. An entry with
  // entryNo 0 shows only its number.
  for (int thread = 1; thread <= ThreadRows; ++thread) {
    const int row = threadRow(thread);
    QString cells[ThreadColumnCount];
    cells[ThreadNoColumn] = QString::number(thread);
    const UserThreadRecord entry = userThreadRecord(*table_, static_cast<std::size_t>(row));
    if (entry.entryNo != 0) {
      cells[ThreadColorColumn] = hexText(entry.threadColor, 8);
      cells[ThreadCodeColumn] = latin1(entry.threadCode);
      // A thread number of 0 is shown as a blank cell, not as "0".
      if (entry.threadNum != 0) cells[ThreadNumColumn] = QString::number(entry.threadNum);
      cells[ThreadNameColumn] = latin1(entry.threadName);
    }
    for (int column = 0; column < ThreadColumnCount; ++column)
      ThreadListStringGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
}

// Cells that were never given an item read as empty text.
QString TEntryThreadToPattern::patternText(int row, int column) const {
  const QTableWidgetItem* item = PatternList->item(row, column);
  return item ? item->text() : QString();
}

// Reuses the existing item so the row keeps its cell objects; an item is created only when there
// is none.
void TEntryThreadToPattern::setPatternText(int row, int column, const QString& text) {
  if (QTableWidgetItem* item = PatternList->item(row, column))
    item->setText(text);
  else
    PatternList->setItem(row, column, new QTableWidgetItem(text));
}

void TEntryThreadToPattern::SetDesign(ThreadEntryDialogData& design) {
  design_ = &design;
  NeedleDialogData& d = design.design;
  const std::string path = pathBytes(d.designPath);

  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // When the folder holds several records for this path, the host chooses one by index. Without a
  // chooser the first is taken.
  const FoundDesignRecord found = FindDesignRecord(folder, path, [this](const std::vector<std::string>& numbers) {
    return host_.chooseRecord ? host_.chooseRecord(this, numbers) : std::size_t{0};
  });
  found_ = found.result;
  const bool haveRecord = found.result == DesignRecordResult::Found;

  const int blocks = static_cast<int>(d.colorBlocks.size());
  // Rows kept from an earlier design still hold their items, so the loop below blanks every cell
  // before writing.
  PatternList->setRowCount(blocks);
  for (int k = 1; k <= blocks; ++k) {
    const int row = blockRow(k);
    for (int column = 0; column < PatternColumnCount; ++column) setPatternText(row, column, QString());
    setPatternText(row, BlockNoColumn, QString::number(k));
    const std::size_t index = static_cast<std::size_t>(k - 1);
    // A block takes a thread only when a record was found and that record has an entry at this
    // block's index; otherwise 0, which the next check treats as unassigned.
    const int thread = haveRecord && index < found.record.threadNo.size() ? found.record.threadNo[index] : 0;
    // A stored number outside the thread list names no thread: the block counts as unassigned.
    if (thread >= 1 && thread <= ThreadRows) {
      const int threadRowIndex = threadRow(thread);
      // The block copies the grid's text as it stands. A thread row with no entry gives empty
      // cells and the fallback colour.
      setPatternText(row, BlockColorColumn, ThreadListStringGrid->item(threadRowIndex, ThreadColorColumn)->text());
      setPatternText(row, ListNoColumn, QString::number(thread));
      setPatternText(row, BlockCodeColumn, ThreadListStringGrid->item(threadRowIndex, ThreadCodeColumn)->text());
      setPatternText(row, BlockThreadNumColumn, ThreadListStringGrid->item(threadRowIndex, ThreadNumColumn)->text());
    } else {
      // Only the low byte of the block's colour is used, as an index into ThreadPalette, and it is
      // shown with 6 hex digits.
      const auto colour = static_cast<std::uint8_t>(d.colorBlocks[index].color & 0xFF);
      setPatternText(row, BlockColorColumn, hexText(ThreadPalette[colour], 6));
    }
  }
  if (haveRecord) edDesignNumber->setText(latin1(found.record.designNo));
  // The first block becomes current so that a double click on a thread has a target straight away.
  if (blocks > 0) PatternList->setCurrentCell(0, 0);

  // The viewer's colour-block list and stitch copy, rebuilt from the design.
  design.blockList.clear();
  design.blockList.reserve(d.colorBlocks.size());
  for (int k = 1; k <= blocks; ++k) {
    ColorBlock entry = d.colorBlocks[static_cast<std::size_t>(k - 1)];
    // Each block's needle and unused bytes come from header entry k, not from the stored colour
    // block.
    const ColorChangeEntry bytes = d.header.Entry(k);
    entry.needle = bytes.b0;
    entry.unused = bytes.b1;
    design.blockList.push_back(entry);
  }
  design.stitchCopy.Clear();
  design.stitchCopy.Reserve(d.stitches.Count());
  for (const StitchRecord record : d.stitches.Records()) design.stitchCopy.Append(record);
  // Rewound after filling so the viewer reads the copy from its first record.
  design.stitchCopy.Rewind();
  repaintAll();
}

// The clicked cell is already current when this runs, so the current rows of both grids say which
// thread goes to which block.
void TEntryThreadToPattern::ThreadListStringGridDblClick() {
  const int threadRowIndex = ThreadListStringGrid->currentRow();
  const int row = PatternList->currentRow();
  // Nothing happens unless both grids have a current row.
  if (threadRowIndex < 0 || row < 0) return;
  setPatternText(row, BlockColorColumn, ThreadListStringGrid->item(threadRowIndex, ThreadColorColumn)->text());
  // ListNo. takes the thread's No. text, so it holds the thread number that assignedThreads later
  // reads.
  setPatternText(row, ListNoColumn, ThreadListStringGrid->item(threadRowIndex, ThreadNoColumn)->text());
  setPatternText(row, BlockCodeColumn, ThreadListStringGrid->item(threadRowIndex, ThreadCodeColumn)->text());
  setPatternText(row, BlockThreadNumColumn, ThreadListStringGrid->item(threadRowIndex, ThreadNumColumn)->text());
  // With Auto Increment the next block becomes current, so repeated double clicks fill blocks in
  // order. On the last block the selection stays put.
  if (AutoIncrement->isChecked() && row + 1 < PatternList->rowCount()) PatternList->setCurrentCell(row + 1, 0);
  repaintAll();
}

void TEntryThreadToPattern::ThreadListStringGridSelectCell() {
  ThreadListStringGrid->viewport()->update();
  PatternList->viewport()->update();
}

void TEntryThreadToPattern::repaintAll() {
  ThreadListStringGrid->viewport()->update();
  PatternList->viewport()->update();
  PrevPaintBox->update();
}

void TEntryThreadToPattern::edDesignNumberChange() {
  const QString text = edDesignNumber->text();
  if (text.isEmpty()) return;
  const std::u32string typed = text.toStdU32String();
  // The caret as a count of characters (the box counts UTF-16 units).
  const std::size_t caret = QStringView(text).left(edDesignNumber->cursorPosition()).toUcs4().size();
  const DesignNumberInput kept = filterDesignNumber(typed, caret);
  // When the filter keeps everything, the text and caret are left untouched.
  if (kept.text == typed) return;
  const QString keptText = QString::fromStdU32String(kept.text);
  // setText would emit textChanged again and re-enter this slot; the blocker stops that.
  const QSignalBlocker blocker(edDesignNumber);
  edDesignNumber->setText(keptText);
  // The kept caret, counted in characters, is turned back into UTF-16 units for the box.
  edDesignNumber->setCursorPosition(QString::fromStdU32String(kept.text.substr(0, kept.caret)).size());
}

QImage TEntryThreadToPattern::RenderPreview(int width, int height) const {
  // At least 1×1, so the image is never null and can still be saved.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!design_) return image;
  const NeedleDialogData& d = design_->design;
  const PatternInfo& info = d.patternInfo;
  const int scale = choosePreviewScale(info.width, info.height, width, height);
  const int scaledWidth = previewToPixels(info.width, scale);
  const int scaledHeight = previewToPixels(info.height, scale);
  // The pen starts at the left margin's design coordinate shifted by minX, and at the top margin's
  // shifted by maxY. Y counts downwards, so each move subtracts Dy and higher points land nearer
  // the top.
  long long x = previewToDesign((width - scaledWidth) / 2, scale) - info.minX;
  long long y = previewToDesign((height - scaledHeight) / 2, scale) + info.maxY;
  // A positive scale multiplies and a negative one divides by its size: with scale 2, 100 becomes
  // 200; with scale -4, 100 becomes 25.
  const auto pixels = [scale](long long value) { return static_cast<int>(scale > 0 ? value * scale : value / -scale); };
  const auto point = [&] { return QPoint(pixels(x), pixels(y)); };

  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 0));
  QPoint at = point();
  bool jump = false;
  int block = 0;
  for (const StitchRecord r : d.stitches.Records()) {
    // Stitches before the first colour change are drawn in black. The nth colour change switches
    // to the colour in block n's row, and blocks past the grid's end get the fallback colour.
    if (r.b0 == StitchRecord::ColourChangeByte) {
      ++block;
      const QString text = block <= PatternList->rowCount() ? patternText(blockRow(block), BlockColorColumn) : QString();
      painter.setPen(QPen(colourOf(TEntryThreadForm::cellColour(text)), 0));
      continue;
    }
    if (r.b0 == StitchRecord::JumpMarkerByte) {
      jump = true;
      continue;
    }
    // Only an end byte followed by b1 0 stops the drawing.
    if (r.b0 == StitchRecord::EndByte && r.b1 == 0) break;
    // A record whose Dx is out of range is skipped completely: it neither moves the pen nor clears
    // a pending jump.
    if (r.Dx() < -StitchRecord::MaxMove || r.Dx() > StitchRecord::MaxMove) continue;
    x += r.Dx();
    y -= r.Dy();
    const QPoint next = point();
    // After a jump marker the next move shifts the pen without drawing a line. The flag lasts for
    // one move only.
    if (!jump) painter.drawLine(at, next);
    at = next;
    jump = false;
  }
  return image;
}

std::vector<std::uint16_t> TEntryThreadToPattern::assignedThreads() const {
  std::vector<std::uint16_t> threads;
  threads.reserve(static_cast<std::size_t>(PatternList->rowCount()));
  for (int row = 0; row < PatternList->rowCount(); ++row) {
    bool ok = false;
    const unsigned number = patternText(row, ListNoColumn).toUInt(&ok);
    // Empty, non-numeric or too-large text gives 0: "12" becomes 12, while "" and "70000" both
    // become 0.
    threads.push_back(ok && number <= 0xFFFF ? static_cast<std::uint16_t>(number) : 0);
  }
  return threads;
}

// Returns exec()'s result, which is the standard button that was pressed; writeRegistration
// compares it with Ok.
int TEntryThreadToPattern::showBox(int icon, const QString& caption, const QString& text, int buttons) {
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), caption, text,
                  static_cast<QMessageBox::StandardButtons>(buttons), this);
  return box.exec();
}

void TEntryThreadToPattern::SendButtonClick() {
  if (!design_) return;
  NeedleDialogData& d = design_->design;
  const std::string designNo = edDesignNumber->text().toStdString();
  const std::string path = pathBytes(d.designPath);
  const std::vector<std::uint16_t> threads = assignedThreads();
  //% "Improper data"
  const QString improper = translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SImproperData"), "Improper data");
  // A negative colour-change count is treated as 0.
  const std::size_t colorCount = static_cast<std::size_t>(std::max(d.patternInfo.colorChanges, 0));
  switch (checkRegistration(designNo, path, colorCount, threads)) {
    case RegistrationRefusal::None:
      break;
    case RegistrationRefusal::NoDesignNumber:
      showBox(QMessageBox::Information,
              //% "Design name abnormal"
              translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SDesignNameAbnormal"), "Design name abnormal"),
              //% "Please enter a normal design name"
              translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SEnterDesignName"), "Please enter a normal design name"),
              QMessageBox::Ok);
      return;
    case RegistrationRefusal::PathTooLong:
      showBox(QMessageBox::Warning, improper,
              //% "The design's path is longer than 255 bytes: it cannot be registered"
              translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SPathTooLong"),
                             "The design's path is longer than 255 bytes: it cannot be registered"),
              QMessageBox::Ok);
      return;
    case RegistrationRefusal::TooManyColorBlocks:
      showBox(QMessageBox::Warning, improper,
              //% "The design has more than 512 colour blocks: it cannot be registered"
              translatedText(QT_TRID_NOOP("TEntryThreadToPattern.STooManyBlocks"),
                             "The design has more than 512 colour blocks: it cannot be registered"),
              QMessageBox::Ok);
      return;
    case RegistrationRefusal::ThreadMissing:
      // Only a block without a thread also beeps.
      QApplication::beep();
      showBox(QMessageBox::Warning, improper,
              //% "Please register the thread information"
              translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SRegisterThreads"),
                             "Please register the thread information"),
              QMessageBox::Ok);
      return;
  }

  const QString information = informationCaption();
  const QString failure = entryFailureText();
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // Without the production folder nothing is written anywhere.
  if (!folder.exists()) {
    showBox(QMessageBox::Information, information, failure, QMessageBox::Ok);
    return;
  }

  RegistrationInput input;
  input.designNo = designNo;
  input.designPathBytes = path;
  // Just the file name, without its folders; the full path goes in designPathBytes.
  input.fileName = d.designPath.filename().string();
  input.info = d.patternInfo;
  std::int32_t profile1 = 0;
  std::int32_t profile2 = 0;
  // The estimate fills both profiles, and only the first one feeds sewingMinutes.
  EstimateSewingTime(d.designPath, profile1, profile2);
  input.sewingMinutes = sewingMinutesOf(profile1);
  input.threads = threads;
  writeRegistration(folder, designNo, buildDesignRecord(input));
}

bool TEntryThreadToPattern::writeRegistration(const ProductionFolder& folder, const std::string& designNo,
                                              const DesignDataRecord& record) {
  const QString information = informationCaption();
  const QString failure = entryFailureText();
  const auto dataFolder = folder.ensureFolder(ProductionFolder::DesignData);
  const auto bmpFolder = folder.ensureFolder(ProductionFolder::DesignBmp);
  const auto dataFile = folder.designDataFile(designNo);
  // All three must be available: both folders created or present, and a data-file path for this
  // design number.
  if (!dataFolder || !bmpFolder || !dataFile) {
    showBox(QMessageBox::Information, information, failure, QMessageBox::Ok);
    return false;
  }
  // Any answer other than Ok, such as Cancel or closing the box, leaves both files as they were.
  if (entryExists(*dataFile) &&
      showBox(QMessageBox::Information,
              //% "There is an existing design"
              translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SExistingCaption"), "There is an existing design"),
              //% "Want to overwrite the existing design?"
              translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SOverwrite"), "Want to overwrite the existing design?"),
              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return false;

  QByteArray picture;
  QBuffer buffer(&picture);
  buffer.open(QIODevice::WriteOnly);
  // The BMP shows the current block colours at the preview box's size, encoded in memory; if
  // encoding fails, neither file is written.
  const bool drawn = RenderPreview(PrevPaintBox->width(), PrevPaintBox->height()).save(&buffer, "BMP");
  const Bytes recordBytes = record.write();
  // The BMP is written first. Because of &&, a failed BMP write skips the record, while a failed
  // record write leaves the new BMP in place. Each file is replaced atomically.
  const bool written =
      drawn &&
      writeFileAtomically(*bmpFolder / (designNo + ".bmp"),
                          ByteView(reinterpret_cast<const std::uint8_t*>(picture.constData()),
                                   static_cast<std::size_t>(picture.size())))
          .ok &&
      writeFileAtomically(*dataFile, ByteView(recordBytes.data(), recordBytes.size())).ok;
  // One box reports the result: completion when both writes succeeded, otherwise the failure text.
  showBox(QMessageBox::Information, information,
          //% "Complete Design Entry "
          written ? translatedText(QT_TRID_NOOP("TEntryThreadToPattern.SEntryComplete"), "Complete Design Entry ")
                  : failure,
          QMessageBox::Ok);
  return written;
}
