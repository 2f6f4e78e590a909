/*
 * Shows the production design list as a dialog laid out at fixed pixel positions: a tree of design
 * files and their numbers, a preview box, a colour grid and a data grid. The constructor reads the
 * design data folder once and fills the tree. Each change of the current node runs
 * DL_TreeViewChange, which reads the record file, fills both grids and starts a single-shot timer.
 * When the timer fires, DrawPreview reads the design file and draws it in the colours the colour
 * grid holds, so that grid must be filled first. selected_ holds the record on view; preview_
 * holds the picture the box paints.
 */
#include "lan/production/TDesignListForm.h"

#include <QBrush>
#include <QFrame>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <system_error>

#include "common/core/RegularFile.h"
#include "common/formats/DesignFileKind.h"
#include "common/formats/DesignReader.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeDialect.h"
#include "common/widgets/Messages.h"

namespace fs = std::filesystem;

namespace {

constexpr int ClientWidth = 696;
constexpr int ClientHeight = 500;
constexpr int TreePanelWidth = 305;
constexpr int TreeBorder = 10;
constexpr int RightBorder = 5;
constexpr int ColourGridWidth = 104;
constexpr int DataGridHeight = 170;
constexpr int ButtonHeight = 30;
constexpr int RowHeight = 20;
constexpr int TreeIndent = 19;
// Where "Error Format" goes: left of the box's middle by about half the text.
constexpr int ErrorTextShift = 34;

const QColor Cream(255, 251, 240);
const QColor SkyBlue(166, 202, 240);

// The low byte is red, the next green and the third blue, so 0x0000FF gives pure red; the top byte
// is ignored.
QColor colourOf(std::uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// "0x" and at least four upper-case hexadecimal digits.
QString hexText(std::uint32_t value) {
  // A field width of 4 pads short values with zeros, so 0xAB gives "0x00AB", and longer values
  // keep all their digits. The prefix is added after toUpper, so its x stays lower case.
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// The number a colour cell holds ("0x" for hexadecimal); 6 when it holds none.
std::uint32_t cellColour(const QString& text) {
  bool ok = false;
  // The prefix test ignores case, so "0X1F" reads as 31. Empty or malformed text fails the
  // conversion and takes the fallback.
  const std::uint32_t value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                  ? text.mid(2).toUInt(&ok, 16)
                                  : text.toUInt(&ok, 10);
  return ok ? value : PreviewColourWithoutThread;
}

QString fieldText(const std::string& bytes) {
  // Record fields are single-byte text, mapped byte for byte to Latin-1 characters.
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The tree's three pictures: a sheet for a design file, a swatch for a design number, a cross
// for a record that cannot be read.
QIcon treePicture(TDesignListForm::Picture picture) {
  // Drawn on a transparent 16×16 pixmap, so the tree's background shows around the shape.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case TDesignListForm::DesignFilePicture:
      painter.setPen(QColor(60, 60, 60));
      painter.setBrush(QColor(250, 230, 140));
      painter.drawRect(2, 1, 11, 14);
      painter.drawLine(5, 5, 10, 5);
      painter.drawLine(5, 8, 10, 8);
      painter.drawLine(5, 11, 10, 11);
      break;
    case TDesignListForm::DesignNumberPicture:
      painter.setPen(QColor(30, 70, 140));
      painter.setBrush(QColor(120, 170, 230));
      painter.drawEllipse(2, 2, 12, 12);
      break;
    case TDesignListForm::UnreadablePicture:
      painter.setPen(QPen(QColor(200, 0, 0), 2));
      painter.drawLine(3, 3, 13, 13);
      painter.drawLine(13, 3, 3, 13);
      break;
  }
  return QIcon(pixmap);
}

void setPicture(QTreeWidgetItem* node, TDesignListForm::Picture picture) {
  // The picture is also stored as item data, because DL_TreeViewChange decides what a node is from
  // PictureRole, not from its icon.
  node->setData(0, TDesignListForm::PictureRole, static_cast<int>(picture));
  node->setIcon(0, treePicture(picture));
}

// Column widths of 30 % and 70 % of the grid's client width (cut to whole pixels).
void splitColumns(QTableWidget* grid, bool verticalScrollBar) {
  // The width comes from the grid less its frame on both sides and, when the scroll bar is always
  // on, less the bar's width. Integer division rounds down: a client width of 97 gives 29 and 67,
  // leaving one pixel unused.
  int client = grid->width() - 2 * grid->frameWidth();
  if (verticalScrollBar) client -= grid->verticalScrollBar()->sizeHint().width();
  grid->setColumnWidth(0, client * 30 / 100);
  grid->setColumnWidth(1, client * 70 / 100);
}

QTableWidget* makeGrid(QWidget* parent, const QColor& background, bool verticalScrollBar) {
  // Starts with one row and two columns; callers set the row counts later. With headers hidden and
  // editing off, the grids only display.
  auto* grid = new QTableWidget(1, 2, parent);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(RowHeight);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(10);
  grid->setFont(font);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Base, background);
  grid->setPalette(palette);
  return grid;
}

void setCell(QTableWidget* grid, int row, int column, const QString& text) {
  auto* item = grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  item->setText(text);
}

// The paint box: shows the preview picture as drawn.
class PreviewBox : public QWidget {
 public:
  // Keeps a reference, not a copy. The form passes its preview_ member, so each new picture
  // assigned there is what the next paint shows.
  PreviewBox(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // A null image, as before anything has been assigned, paints plain white.
    if (image_.isNull())
      painter.fillRect(rect(), Qt::white);
    else
      painter.drawImage(0, 0, image_);
  }

 private:
  const QImage& image_;
};

// The colour column: each cell filled with the colour its text names; a block without thread
// as a hatched swatch; empty cells as the grid draws them.
class ColourCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Column 0, the block number, is drawn by the default delegate.
    if (index.column() != 1) return QStyledItemDelegate::paint(painter, option, index);
    const bool noThread = index.data(TDesignListForm::NoThreadRole).toBool();
    const QString text = index.data(Qt::DisplayRole).toString();
    // An empty cell without the no-thread flag, such as the single blank row of an empty grid,
    // also keeps the default drawing.
    if (!noThread && text.isEmpty()) return QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->fillRect(option.rect, option.palette.color(QPalette::Base));
    // The flag wins over the text: a no-thread cell is hatched black over white even if it holds
    // text.
    if (noThread) {
      painter->fillRect(option.rect, Qt::white);
      painter->fillRect(option.rect, QBrush(Qt::black, Qt::BDiagPattern));
    } else {
      // The hex text is parsed back into a colour; text that is not a number draws in cellColour's
      // fallback colour.
      painter->fillRect(option.rect, colourOf(cellColour(text)));
    }
    painter->restore();
  }
};

}  // namespace

TDesignListForm::TDesignListForm(ProductionFolder folder, QWidget* owner)
    : QDialog(owner), folder_(std::move(folder)) {
  //% "Design data list"
  setWindowTitle(translatedText(QT_TRID_NOOP("TDesignListForm.Caption"), "Design data list"));
  setFixedSize(ClientWidth, ClientHeight);
  QFont formFont(QStringLiteral("Tahoma"));
  formFont.setPixelSize(11);
  setFont(formFont);

  DL_TreeView = new QTreeWidget(this);
  DL_TreeView->setGeometry(TreeBorder, TreeBorder, TreePanelWidth - 2 * TreeBorder,
                           ClientHeight - 2 * TreeBorder);
  DL_TreeView->setHeaderHidden(true);
  DL_TreeView->setIndentation(TreeIndent);
  DL_TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The tree, the colour grid and the data grid have no captions on screen.
  DL_TreeView->setAccessibleName(windowTitle());
  {
    QPalette palette = DL_TreeView->palette();
    palette.setColor(QPalette::Base, Cream);
    // The selection stays visible when the tree loses the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    DL_TreeView->setPalette(palette);
  }

  // These positions derive from the fixed client size: left 310, right 691, buttons at y 465, and
  // the data grid at y 290. That leaves 280 pixels of height above for the preview frame, which is
  // 277 wide, and the colour grid, which starts at x 587.
  const int left = TreePanelWidth + RightBorder;
  const int right = ClientWidth - RightBorder;
  const int buttonsTop = ClientHeight - RightBorder - ButtonHeight;
  const int dataTop = buttonsTop - RightBorder - DataGridHeight;
  const int topHeight = dataTop - RightBorder - RightBorder;

  DrawFrame = new QFrame(this);
  DrawFrame->setGeometry(left, RightBorder, right - left - ColourGridWidth, topHeight);
  // The box is built before the first DrawPreview, which sizes its picture from the box. It is
  // handed preview_ by reference.
  PrevPaintBox = new PreviewBox(preview_, DrawFrame);
  PrevPaintBox->setGeometry(0, 0, DrawFrame->width(), DrawFrame->height());

  DC_StringGrid = makeGrid(this, SkyBlue, true);
  DC_StringGrid->setGeometry(right - ColourGridWidth, RightBorder, ColourGridWidth, topHeight);
  DC_StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DC_StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DC_StringGrid->setItemDelegate(new ColourCellDelegate(DC_StringGrid));
  //% "Thread colors"
  DC_StringGrid->setAccessibleName(translatedText(QT_TRID_NOOP("TDesignListForm.ThreadColors"), "Thread colors"));

  DP_StringGrid = makeGrid(this, Cream, false);
  DP_StringGrid->setGeometry(left, dataTop, right - left, DataGridHeight);
  DP_StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  DP_StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  //% "Design data"
  DP_StringGrid->setAccessibleName(translatedText(QT_TRID_NOOP("TDesignListForm.DesignData"), "Design data"));

  DeleteBtn = new QToolButton(this);
  //% "Delete"
  DeleteBtn->setText(translatedText(QT_TRID_NOOP("TDesignListForm.Delete"), "Delete"));
  DeleteBtn->setGeometry(left, buttonsTop, 80, ButtonHeight);
  DeleteBtn->setEnabled(false);
  SendBtn = new QToolButton(this);
  //% "Send"
  SendBtn->setText(translatedText(QT_TRID_NOOP("TDesignListForm.Send"), "Send"));
  SendBtn->setGeometry(left + 85, buttonsTop, 80, ButtonHeight);
  SendBtn->setEnabled(false);
  //% "Close"
  Close = new QPushButton(translatedText(QT_TRID_NOOP("TDesignListForm.Close"), "Close"), this);
  Close->setGeometry(right - 80, buttonsTop, 80, ButtonHeight);

  DrawTimer = new QTimer(this);
  DrawTimer->setSingleShot(true);
  DrawTimer->setInterval(DrawDelayMs);

  // Column widths depend on each grid's width, so they are set only after setGeometry.
  splitColumns(DC_StringGrid, true);
  splitColumns(DP_StringGrid, false);
  DC_StringGrid->setEnabled(false);
  DP_StringGrid->setEnabled(false);
  // Everything starts hidden and disabled, with an empty framed preview, until a design number is
  // selected.
  SetPanelsShown(false, false);
  DrawPreview(nullptr);

  connect(DL_TreeView, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { DL_TreeViewChange(current); });
  connect(DeleteBtn, &QToolButton::clicked, this, &TDesignListForm::DeleteBtnClick);
  connect(Close, &QPushButton::clicked, this, &TDesignListForm::CloseClick);
  connect(DrawTimer, &QTimer::timeout, this, &TDesignListForm::DrawTimerTimer);

  // designDataFolder returns an empty path when the production folder does not exist.
  const fs::path folderPath = designDataFolder();
  if (folderPath.empty() || !HasDesignDataFiles(folderPath)) {
    // Nothing registered (any more): say so once the window runs, and close it.
    QTimer::singleShot(0, this, [this] {
      QMessageBox::information(
          this,
          //% "Not found"
          translatedText(QT_TRID_NOOP("TMainForm.DesignDataNotFound.Caption"), "Not found"),
          //% "Design data not found."
          translatedText(QT_TRID_NOOP("TMainForm.DesignDataNotFound"), "Design data not found."));
      reject();
    });
    return;
  }
  // Only reached when the folder holds design data. Later deletions edit the tree directly instead
  // of rebuilding it.
  BuildTree(ListDesignData(folderPath));
}

TDesignListForm::~TDesignListForm() = default;

fs::path TDesignListForm::designDataFolder() const {
  // Callers treat the empty path as "no folder" and skip all file access.
  if (!folder_.exists()) return {};
  return folder_.folder(ProductionFolder::DesignData);
}

void TDesignListForm::BuildTree(const std::vector<DesignListEntry>& entries) {
  DL_TreeView->clear();
  for (const DesignListGroup& group : GroupDesignData(entries)) {
    // Only number nodes carry RecordFileRole. File nodes have none, and both reading and deleting
    // look a record up by that name.
    auto* fileNode = new QTreeWidgetItem(DL_TreeView, {fieldText(group.label)});
    setPicture(fileNode, DesignFilePicture);
    for (std::size_t index : group.entries) {
      const DesignListEntry& entry = entries[index];
      auto* numberNode = new QTreeWidgetItem(fileNode, {fieldText(entry.designNo)});
      setPicture(numberNode, DesignNumberPicture);
      numberNode->setData(0, RecordFileRole, QString::fromStdString(entry.fileName));
    }
  }
}

void TDesignListForm::SetPanelsShown(bool grids, bool frame) {
  // grids and frame are separate because an unreadable record shows the cleared preview frame
  // without the grids.
  DC_StringGrid->setVisible(grids);
  DP_StringGrid->setVisible(grids);
  DrawFrame->setVisible(frame);
}

void TDesignListForm::ClearDataGrid() {
  // clearContents deletes the items but keeps the row count, so the count is also reset to a
  // single empty row.
  DP_StringGrid->clearContents();
  DP_StringGrid->setRowCount(1);
}

void TDesignListForm::DL_TreeViewChange(QTreeWidgetItem* node) {
  // A draw still pending for the previous selection is cancelled before anything else changes.
  DrawTimer->stop();
  // With no current node the call is treated like a design file node and takes the last branch.
  const int picture = node ? node->data(0, PictureRole).toInt() : DesignFilePicture;
  const QString fileName = node ? node->data(0, RecordFileRole).toString() : QString();
  if (picture == DesignNumberPicture) {
    DrawFrame->setVisible(true);
    DC_StringGrid->setEnabled(true);
    DP_StringGrid->setEnabled(true);
    // The grid needs eight rows before the cells are written. Delete is enabled even if the read
    // below fails.
    DP_StringGrid->setRowCount(DataRows);
    DeleteBtn->setEnabled(true);
    const fs::path folderPath = designDataFolder();
    std::optional<DesignDataRecord> record;
    if (!folderPath.empty()) record = ReadDesignDataFile(folderPath / fileName.toStdString());
    if (!record) {
      // Only deleting is left for it; nothing of the record shown before stays on view.
      setPicture(node, UnreadablePicture);
      selected_.reset();
      ClearDataGrid();
      FillColorGrid(nullptr);
      DrawPreview(nullptr);
      SetPanelsShown(false, true);
      return;
    }
    SetPanelsShown(true, true);
    static const std::pair<const char*, const char*> headings[DataRows] = {
        //% "Design code"
        {QT_TRID_NOOP("TDesignListForm.DesignCode"), "Design code"},
        //% "Design name"
        {QT_TRID_NOOP("TDesignListForm.DesignName"), "Design name"},
        //% "Total stitch"
        {QT_TRID_NOOP("TDesignListForm.TotalStitch"), "Total stitch"},
        //% "Estimated time(m)"
        {QT_TRID_NOOP("TDesignListForm.EstimatedTime"), "Estimated time(m)"},
        //% "Size Y"
        {QT_TRID_NOOP("TDesignListForm.SizeY"), "Size Y"},
        //% "Size X"
        {QT_TRID_NOOP("TDesignListForm.SizeX"), "Size X"},
        //% "Color change"
        {QT_TRID_NOOP("TDesignListForm.ColorChange"), "Color change"},
        //% "Design path"
        {QT_TRID_NOOP("TDesignListForm.DesignPath"), "Design path"},
    };
    // values follows headings except for the design name, which row 1 takes directly. Rows 2 to 7
    // take values[1] to values[6], so Total stitch gets stitchCount and Design path the decoded
    // path; values[7] stays empty.
    const QString values[DataRows] = {
        fieldText(record->designNo),
        QString::number(record->stitchCount),
        QString::number(record->sewingMinutes),
        QString::number(record->height),
        QString::number(record->width),
        QString::number(record->colorCount),
        // The design path holds the path's UTF-8 bytes.
        QString::fromUtf8(record->designPath.data(), static_cast<qsizetype>(record->designPath.size())),
    };
    for (int row = 0; row < DataRows; ++row)
      setCell(DP_StringGrid, row, 0, translatedText(headings[row].first, headings[row].second));
    setCell(DP_StringGrid, 0, 1, values[0]);
    setCell(DP_StringGrid, 1, 1, fieldText(record->designName));
    for (int row = 2; row < DataRows; ++row) setCell(DP_StringGrid, row, 1, values[row - 1]);
    // The record moves into selected_ only after the grids are written from it; selected_ is what
    // the timer later draws.
    selected_ = std::move(record);
    // The block colours belong to the record: shown whether or not its design can be read.
    FillColorGrid(&*selected_);
    // The drawing waits DrawDelayMs (100 ms), and each new selection stops the timer first. Quick
    // browsing through the tree therefore draws only the node where it stops.
    DrawTimer->start();
    DP_StringGrid->selectRow(0);
    DC_StringGrid->selectRow(0);
    return;
  }
  // Design file nodes, unreadable nodes and a null node all land here: the grids are cleared and
  // hidden and the preview is emptied.
  DC_StringGrid->setEnabled(false);
  DP_StringGrid->setEnabled(false);
  ClearDataGrid();
  FillColorGrid(nullptr);
  DrawPreview(nullptr);
  // Delete stays usable only for an unreadable record, the one action left for it.
  DeleteBtn->setEnabled(node && picture == UnreadablePicture);
  SetPanelsShown(false, false);
}

void TDesignListForm::FillColorGrid(const DesignDataRecord* record) {
  // With no record, the grid keeps a single empty row, which the delegate paints by default.
  DC_StringGrid->clearContents();
  if (!record) {
    DC_StringGrid->setRowCount(1);
    return;
  }
  // One attempt at the whole list; a list that cannot be read leaves every colour black.
  UserThreadTable table{};
  if (folder_.ensureFolder(ProductionFolder::CommonList)) {
    if (const auto file = folder_.userThreadListFile()) {
      const RegularFileBytes read = readRegularFile(*file, userthreads::FileSize, OverCap::ReadUpToCap);
      if (read) std::copy(read.bytes.begin(), read.bytes.end(), table.begin());
    }
  }
  // There is one entry per colour block. An empty optional marks a block without thread; it is
  // stored as empty text with NoThreadRole set, so the delegate hatches it.
  const std::vector<std::optional<std::uint32_t>> colours = designBlockColours(*record, table);
  DC_StringGrid->setRowCount(static_cast<int>(colours.size()));
  for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
    // Block numbers are 1-based.
    setCell(DC_StringGrid, k, 0, QString::number(k + 1));
    setCell(DC_StringGrid, k, 1, colours[k] ? hexText(*colours[k]) : QString());
    DC_StringGrid->item(k, 1)->setData(NoThreadRole, !colours[k].has_value());
  }
}

void TDesignListForm::DrawTimerTimer() {
  DrawTimer->stop();
  // selected_ may have been reset since the timer started; then only an empty frame is drawn.
  DrawPreview(selected_ ? &*selected_ : nullptr);
}

void TDesignListForm::DrawPreview(const DesignDataRecord* record) {
  // The picture takes the box's current size, so for a 277×280 box it is 277×280 pixels.
  const int width = PrevPaintBox->width(), height = PrevPaintBox->height();
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  // The black border is drawn last on every path, so the design's lines cannot cover it.
  const auto frame = [&] {
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, height - 1);
  };
  if (!record) {
    frame();
    preview_ = picture;
    PrevPaintBox->update();
    return;
  }

  // The design by its tape form, else a DST-family file by its extension; the block colours
  // come from the colour grid, so the sidecar's content is not used.
  StitchList stitches;
  const fs::path path(record->designPath);
  SidecarHeader header = SidecarHeader::Default(path.filename().string());
  DesignReadResult read;
  // A tape dialect decides first. Auto falls back to the file's extension, and any other extension
  // reads nothing, leaving read as constructed.
  switch (DetectTapeDialect(path)) {
    case TapeDialect::Zorvo:
      read = TNewZorvoTape(stitches).ReadZorvoTape(path, header);
      break;
    case TapeDialect::Brd:
      read = TNewZorvoTape(stitches).ReadBrdTape(path, header);
      break;
    case TapeDialect::Zsk:
      read = TNewZorvoTape(stitches).ReadZskTape(path, header);
      break;
    case TapeDialect::Auto:
      switch (designFileKindOf(path)) {
        case DesignFileKind::Dst:
          read = TTajimaDST(stitches).ReadDstFile(path, header);
          break;
        case DesignFileKind::Dsb:
          read = TTajimaDST(stitches).ReadDsbFile(path, header);
          break;
        case DesignFileKind::Dsz:
          read = TTajimaDST(stitches).ReadDszFile(path, header);
          break;
        default:
          break;
      }
      break;
  }
  if (!read) {
    // A clean box with the text: never the picture of the design shown before.
    frame();
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    //% "Error Format"
    painter.drawText(width / 2 - ErrorTextShift, height / 2,
                     translatedText(QT_TRID_NOOP("TDesignListForm.ErrorFormat"), "Error Format"));
    // Painting is ended before the image is copied into preview_.
    painter.end();
    preview_ = picture;
    PrevPaintBox->update();
    return;
  }

  const DesignExtents extents = ComputeExtents(stitches.Records());
  std::vector<std::optional<std::uint32_t>> colours;
  colours.reserve(static_cast<std::size_t>(DC_StringGrid->rowCount()));
  // Colours are read back from the grid row by row. A missing item or a no-thread cell gives an
  // empty optional, and other cells give the number of their hex text. The drawing therefore uses
  // exactly what the grid shows.
  for (int row = 0; row < DC_StringGrid->rowCount(); ++row) {
    const QTableWidgetItem* item = DC_StringGrid->item(row, 1);
    if (!item || item->data(NoThreadRole).toBool())
      colours.emplace_back();
    else
      colours.emplace_back(cellColour(item->text()));
  }
  // The surface writes straight into the image's pixels. RGB32 pixels take 4 bytes, so the stride
  // in pixels is bytesPerLine / 4: rows of 1108 bytes give 277.
  PixelSurface surface{reinterpret_cast<std::uint32_t*>(picture.bits()), width, height,
                       picture.bytesPerLine() / 4};
  DrawPreviewLines(stitches.Records(), placePreview(extents, width, height), colours, surface);
  frame();
  preview_ = picture;
  PrevPaintBox->update();
}

void TDesignListForm::DeleteBtnClick() {
  // Acts on the current node. When there is no record file name or no folder, the handler ends
  // after the question without deleting.
  QTreeWidgetItem* node = DL_TreeView->currentItem();
  if (!node) return;
  QMessageBox question(
      QMessageBox::Information,
      //% "Order design data delete"
      translatedText(QT_TRID_NOOP("TDesignListForm.DeleteCaption"), "Order design data delete"),
      message(MessageId::SSure), QMessageBox::Ok | QMessageBox::Cancel, this);
  if (question.exec() != QMessageBox::Ok) return;
  const QString fileName = node->data(0, RecordFileRole).toString();
  const fs::path folderPath = designDataFolder();
  if (fileName.isEmpty() || folderPath.empty()) return;
  const fs::path file = folderPath / fileName.toStdString();
  std::error_code error;
  // symlink_status judges a link by itself, so a link with no target still counts as present. A
  // file that is already gone ends quietly, with the node still listed.
  if (!fs::exists(fs::symlink_status(file, error))) return;
  // Both a false return and a set error count as failure.
  if (!fs::remove(file, error) || error) {
    // The record is still there: it stays listed.
    QMessageBox::warning(this, message(MessageId::STitleError),
                         //% "The design data could not be deleted."
                         translatedText(QT_TRID_NOOP("TDesignListForm.DeleteFailed"),
                                        "The design data could not be deleted."));
    return;
  }
  // Only after a removal: the pending draw is stopped and every panel emptied before the node is
  // deleted.
  DrawTimer->stop();
  selected_.reset();
  ClearDataGrid();
  FillColorGrid(nullptr);
  DrawPreview(nullptr);
  DeleteBtn->setEnabled(false);
  // A design file node that loses its last number stays in the tree.
  delete node;
}

// Closing ends the dialog through reject, as Escape does.
void TDesignListForm::CloseClick() { reject(); }
