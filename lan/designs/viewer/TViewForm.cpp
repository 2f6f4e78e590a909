/*
 * Builds the design viewer window and opens one design file into it. The window holds a menu bar,
 * tool bar, indicator column, design view, editor panel, a hidden data format choice and a status
 * bar. Construction runs CreateControls and then FormCreate, which restores the stored window size
 * and the barcode defaults. ShowDesignViewer registers the window as TViewForm::ViewForm, sets the
 * needle count, opens the file and runs the dialog modally. OpenDesign reads the file into data_
 * through ::OpenDesign, then pushes the result to the indicators, the view and the status text.
 * Closing passes through QueryClose, which ends any open edit, and flags keep FormClose and
 * StoreWindowSize to one run each.
 */
#include "lan/designs/viewer/TViewForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DesignFile.h"
#include "common/formats/DesignIndicators.h"
#include "common/services/DataFolder.h"
#include "common/services/MountTableVolumes.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/MillimetresText.h"
#include "common/widgets/ToolIcons.h"
#include "lan/ui/ProgramValues.h"

// ShowDesignViewer sets it, and the destructor clears it only while it still points at this
// window.
TViewForm* TViewForm::ViewForm = nullptr;

namespace {

// Goes through QFile::encodeName, so the path bytes are in the local file system encoding rather
// than UTF-16.
std::filesystem::path toPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// The tool bar and indicator pictures are drawn, so the program needs no image files: a
// framed tile with a short mark.
QPixmap tile(int size, const QColor& fill, const QString& mark) { return ToolIcons::markTile(size, fill, mark); }

// 32 pixels, matching the 32x32 icon size the tool bar is given in CreateToolBar.
QIcon toolIcon(const QColor& fill, const QString& mark) { return QIcon(tile(32, fill, mark)); }

// Which commands the window has: they are created here with their names, hints and initial
// states; what they do is added by the parts that carry them out.
struct ToolCommand {
  // Points at the member that receives the created action, so one table entry both builds the
  // command and stores it.
  QAction** action;
  const char* name;
  // Translation id; hint is the text used when no translation exists, and it also becomes the
  // action text, tool tip and accessible name.
  const char* id;
  const char* hint;
  QColor fill;
  // Short text drawn on the icon tile.
  const char* mark;
};

}  // namespace

TViewForm::TViewForm(QWidget* owner, const QString& designPath, ViewerHost host)
    : QDialog(owner), host_(std::move(host)), currentDesignPath_(designPath) {
  // An empty start folder falls back first to the program's start folder and then to the data
  // folder. The read context, the stale pattern cleanup and FormClose all use whichever results.
  if (host_.startFolder.isEmpty()) host_.startFolder = programValues().startFolder;
  if (host_.startFolder.isEmpty()) host_.startFolder = DataFolder::path();
  // CreateControls must come first, because FormCreate uses tbtnJumpLine, ThreadColor and
  // OptionsO1's siblings it creates.
  CreateControls();
  FormCreate();
  setWindowTitle(designPath);
}

// Both calls are guarded by flags, so a window already closed through closeEvent neither rescans
// nor stores its size a second time.
TViewForm::~TViewForm() {
  FormClose();
  StoreWindowSize();
  if (ViewForm == this) ViewForm = nullptr;
}

// Uses the host's store when one is given. Otherwise it opens one on first use and keeps it in
// ownSettings_ for the window's life.
SettingsStore& TViewForm::settings() {
  if (host_.settings) return *host_.settings;
  if (!ownSettings_) ownSettings_ = openLanSettings();
  return *ownSettings_;
}

const VolumeInfo& TViewForm::volumes() const {
  // Function-local static, created on first use and shared by every viewer whose host gives no
  // volumes.
  static const MountTableVolumes mountTable;
  return host_.volumes ? *host_.volumes : mountTable;
}

// Built fresh for each read and holds pointers into this window's settings and volumes, so it must
// not outlive the window.
DesignReadContext TViewForm::readContext() {
  DesignReadContext context;
  context.settings = &settings();
  context.volumes = &volumes();
  context.temporaryRoot = toPath(host_.startFolder);
  return context;
}

void TViewForm::CreateControls() {
  setObjectName(QStringLiteral("ViewForm"));
  setModal(true);
  setMinimumSize(MinimumWidth, MinimumHeight);
  QFont arial(QStringLiteral("Arial"));
  // Copies the inherited point size, so only the font family changes.
  arial.setPointSize(font().pointSize());
  setFont(arial);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateMenus();
  // setMenuBar places the menu bar above every item in the layout, whatever order the items are
  // added in.
  layout->setMenuBar(patternMenu1);
  CreateToolBar();
  layout->addWidget(ToolBar1);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(CreateIndicatorColumn());
  // DisplayArea: the paint view and, on its right, the simple editor's panel.
  PaintBox1 = new DesignView(this);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  PaintBox1->setCursor(Qt::SizeAllCursor);
  //% "Design"
  PaintBox1->setAccessibleName(translatedText(QT_TRID_NOOP("TViewForm.PaintBox1"), "Design"));
  // Stretch 1 gives the view all spare width; the indicator column and the editor panel keep their
  // own widths.
  middle->addWidget(PaintBox1, 1);
  CreateEditPanel();
  middle->addWidget(editMainPanel);
  // Stretch 1 gives the middle row all spare height; the tool bar, format choice and status bar
  // keep their natural heights.
  layout->addLayout(middle, 1);

  // The data format choice for tapes stays hidden until its command shows it.
  //% "Data format"
  rgpDataFormat = new QGroupBox(translatedText(QT_TRID_NOOP("TViewForm.rgpDataFormat"), "Data format"), this);
  rgpDataFormat->setObjectName(QStringLiteral("rgpDataFormat"));
  auto* formats = new QHBoxLayout(rgpDataFormat);
  auto* formatItems = new QButtonGroup(rgpDataFormat);
  for (const char* item : {"Auto", "Zorvo", "Brd", "Zsk"}) {
    auto* button = new QRadioButton(QString::fromLatin1(item), rgpDataFormat);
    // formats->count() is the number of buttons added so far. So Auto, the first, is checked, and
    // ids run 0..3 in list order: Auto 0, Zorvo 1, Brd 2, Zsk 3.
    button->setChecked(formats->count() == 0);
    formatItems->addButton(button, formats->count());
    formats->addWidget(button);
  }
  // idClicked passes the button id (0..3 as above) to rgpDataFormatClick.
  connect(formatItems, &QButtonGroup::idClicked, this, &TViewForm::rgpDataFormatClick);
  rgpDataFormat->hide();
  layout->addWidget(rgpDataFormat);

  infoStatusBar = new QStatusBar(this);
  infoStatusBar->setObjectName(QStringLiteral("infoStatusBar"));
  infoStatusBar->setSizeGripEnabled(true);
  infoStatusPanel0 = new QLabel(infoStatusBar);
  // Panel 0 keeps a fixed width. Panel 1 takes the rest of the bar through stretch 1 and holds the
  // design status text.
  infoStatusPanel0->setFixedWidth(FirstStatusPanelWidth);
  infoStatusPanel0->setFrameShape(QFrame::NoFrame);
  infoStatusPanel1 = new QLabel(infoStatusBar);
  infoStatusPanel1->setObjectName(QStringLiteral("infoStatusPanel1"));
  infoStatusPanel1->setMinimumWidth(SecondStatusPanelWidth);
  infoStatusPanel1->setFrameShape(QFrame::StyledPanel);
  infoStatusBar->addWidget(infoStatusPanel0);
  infoStatusBar->addWidget(infoStatusPanel1, 1);
  layout->addWidget(infoStatusBar);
  CreateBarcodePanel();
}

void TViewForm::CreateMenus() {
  patternMenu1 = new QMenuBar(this);
  patternMenu1->setObjectName(QStringLiteral("patternMenu1"));
  // Stores the new action through the reference, so each member is set before the connect calls
  // below use it.
  const auto item = [this](QMenu* menu, QAction*& action, const char* name, const char* id, const char* text) {
    action = menu->addAction(translatedText(id, text));
    action->setObjectName(QString::fromLatin1(name));
  };
  //% "File(&F)"
  QMenu* file = patternMenu1->addMenu(translatedText(QT_TRID_NOOP("TViewForm.File"), "File(&F)"));
  //% "Save As...(&A)"
  item(file, SaveAsA1, "SaveAsA1", QT_TRID_NOOP("TViewForm.SaveAsA1"), "Save As...(&A)");
  //% "Edit revert(&R)"
  item(file, EditRevertR1, "EditRevertR1", QT_TRID_NOOP("TViewForm.EditRevertR1"), "Edit revert(&R)");
  //% "Options(&O)"
  item(file, OptionsO1, "OptionsO1", QT_TRID_NOOP("TViewForm.OptionsO1"), "Options(&O)");
  //% "Print(&P)"
  item(file, PrintP1, "PrintP1", QT_TRID_NOOP("TViewForm.PrintP1"), "Print(&P)");
  //% "Printer setup(&U)"
  item(file, PrinterSetupU1, "PrinterSetupU1", QT_TRID_NOOP("TViewForm.PrinterSetupU1"), "Printer setup(&U)");
  //% "Exit(&X)"
  item(file, ExitX1, "ExitX1", QT_TRID_NOOP("TViewForm.ExitX1"), "Exit(&X)");
  // Exit goes through close and so through closeEvent, where QueryClose can still keep the window
  // open.
  connect(ExitX1, &QAction::triggered, this, &TViewForm::close);
  connect(SaveAsA1, &QAction::triggered, this, &TViewForm::Saveas1Click);
  connect(OptionsO1, &QAction::triggered, this, &TViewForm::OptionsO1Click);
  connect(PrintP1, &QAction::triggered, this, &TViewForm::Print2Click);
  connect(PrinterSetupU1, &QAction::triggered, this, &TViewForm::Printersetup2Click);

  //% "Parameter(&M)"
  QMenu* parameter = patternMenu1->addMenu(translatedText(QT_TRID_NOOP("TViewForm.Parameter"), "Parameter(&M)"));
  // The Parameter menu's own action, not an item; it stands for the whole menu on the menu bar.
  ParameterM1 = parameter->menuAction();
  ParameterM1->setObjectName(QStringLiteral("ParameterM1"));
  //% "Needle selection(&N)"
  item(parameter, NeedleSelectionN1, "NeedleSelectionN1", QT_TRID_NOOP("TViewForm.NeedleSelectionN1"),
       "Needle selection(&N)");
  //% "Design adjust(&D)"
  item(parameter, DesignAdjustD1, "DesignAdjustD1", QT_TRID_NOOP("TViewForm.DesignAdjustD1"), "Design adjust(&D)");
  //% "Repeat(&R)"
  item(parameter, RepeatR1, "RepeatR1", QT_TRID_NOOP("TViewForm.RepeatR1"), "Repeat(&R)");
  //% "Frame out(&F)"
  item(parameter, FrameOutF1, "FrameOutF1", QT_TRID_NOOP("TViewForm.FrameOutF1"), "Frame out(&F)");
  //% "Offset(&O)"
  item(parameter, OffsetO1, "OffsetO1", QT_TRID_NOOP("TViewForm.OffsetO1"), "Offset(&O)");

  //% "Simple edit(&E)"
  SimpleEditE1 = patternMenu1->addAction(translatedText(QT_TRID_NOOP("TViewForm.SimpleEditE1"), "Simple edit(&E)"));
  // Simple edit sits directly on the menu bar as an action, with no submenu.
  SimpleEditE1->setObjectName(QStringLiteral("SimpleEditE1"));

  connect(NeedleSelectionN1, &QAction::triggered, this, &TViewForm::NeedleselectionN1Click);
  connect(DesignAdjustD1, &QAction::triggered, this, &TViewForm::DesignadjustD1Click);
  connect(RepeatR1, &QAction::triggered, this, &TViewForm::RepeatR1Click);
  connect(FrameOutF1, &QAction::triggered, this, &TViewForm::FrameoutF1Click);
  connect(OffsetO1, &QAction::triggered, this, &TViewForm::OffsetO1Click);
  connect(SimpleEditE1, &QAction::triggered, this, &TViewForm::SimpleEditClick);
  connect(EditRevertR1, &QAction::triggered, this, &TViewForm::Revert1Click);
}

void TViewForm::CreateToolBar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(32, 32));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The quoted texts are the buttons' hints; they are also the buttons' names for keyboard
  // users and screen readers.
  const ToolCommand parameters[] = {
      //% "Needle select"
      {&tbtnNeedle, "tbtnNeedle", QT_TRID_NOOP("TViewForm.tbtnNeedle"), "Needle select", QColor(0, 120, 215), "N"},
      //% "Design adjust"
      {&tbtnScale, "tbtnScale", QT_TRID_NOOP("TViewForm.tbtnScale"), "Design adjust", QColor(0, 150, 80), "Adj"},
      //% "Repeat"
      {&tbtnRepeat, "tbtnRepeat", QT_TRID_NOOP("TViewForm.tbtnRepeat"), "Repeat", QColor(200, 120, 0), "Rep"},
      //% "Offset"
      {&tbtnOffset, "tbtnOffset", QT_TRID_NOOP("TViewForm.tbtnOffset"), "Offset", QColor(120, 60, 160), "Off"},
      //% "Frame out"
      {&tbtnFrmout, "tbtnFrmout", QT_TRID_NOOP("TViewForm.tbtnFrmout"), "Frame out", QColor(190, 30, 45), "FO"},
      //% "Simple Edit"
      {&tbtnEdit, "tbtnEdit", QT_TRID_NOOP("TViewForm.tbtnEdit"), "Simple Edit", QColor(230, 230, 230), "Edit"},
      //% "Send pattern"
      {&tbtnSend, "tbtnSend", QT_TRID_NOOP("TViewForm.tbtnSend"), "Send pattern", QColor(255, 215, 0), "Send"},
  };
  const ToolCommand views[] = {
      //% "Show color change block"
      {&tbtnEach, "tbtnEach", QT_TRID_NOOP("TViewForm.tbtnEach"), "Show color change block", QColor(250, 180, 200),
       "Each"},
      //% "Change cloth color"
      {&tbtnBackColor, "tbtnBackColor", QT_TRID_NOOP("TViewForm.tbtnBackColor"), "Change cloth color",
       QColor(255, 255, 255), "Clth"},
  };
  const ToolCommand zooms[] = {
      //% "Zoom in"
      {&tbtnZoomin, "tbtnZoomin", QT_TRID_NOOP("TViewForm.tbtnZoomin"), "Zoom in", QColor(220, 240, 255), "+"},
      //% "Zoom out"
      {&tbtnZoomout, "tbtnZoomout", QT_TRID_NOOP("TViewForm.tbtnZoomout"), "Zoom out", QColor(220, 240, 255), "-"},
  };
  const ToolCommand files[] = {
      //% "Save pattern"
      {&tbtnSaveAs, "tbtnSaveAs", QT_TRID_NOOP("TViewForm.tbtnSaveAs"), "Save pattern", QColor(60, 90, 160), "Save"},
      //% "Print"
      {&tbtnPrint, "tbtnPrint", QT_TRID_NOOP("TViewForm.tbtnPrint"), "Print", QColor(200, 200, 200), "Prt"},
  };
  const ToolCommand switches[] = {
      //% "Show jump line"
      {&tbtnJumpLine, "tbtnJumpLine", QT_TRID_NOOP("TViewForm.tbtnJumpLine"), "Show jump line", QColor(255, 255, 255),
       "Jmp"},
      //% "Show needle down point"
      {&tbtnNdlDown, "tbtnNdlDown", QT_TRID_NOOP("TViewForm.tbtnNdlDown"), "Show needle down point",
       QColor(255, 255, 160), "Pt"},
      //% "Dot size"
      {&tbtnDotSize, "tbtnDotSize", QT_TRID_NOOP("TViewForm.tbtnDotSize"), "Dot size", QColor(255, 255, 160), "Dot"},
  };
  const ToolCommand threads[] = {
      //% "Entry Color List"
      {&ThreadColor, "ThreadColor", QT_TRID_NOOP("TViewForm.ThreadColor"), "Entry Color List", QColor(0, 170, 170),
       "Col"},
  };
  // Adds one tool command. The translated hint becomes the action text, tool tip and accessible
  // name, and the created action is written back through command.action.
  const auto add = [this](const ToolCommand& command) {
    const QString hint = translatedText(command.id, command.hint);
    QAction* action = ToolBar1->addAction(toolIcon(command.fill, QString::fromLatin1(command.mark)), hint);
    action->setObjectName(QString::fromLatin1(command.name));
    action->setToolTip(hint);
    // widgetForAction can give null, so the button's name, fixed size and accessible name are set
    // only when a widget exists.
    if (QWidget* button = ToolBar1->widgetForAction(action)) {
      button->setObjectName(QString::fromLatin1(command.name));
      button->setFixedSize(ToolButtonWidth, ToolButtonHeight);
      button->setAccessibleName(hint);
    }
    *command.action = action;
  };
  for (const ToolCommand& c : parameters) add(c);
  ToolBar1->addSeparator();
  for (const ToolCommand& c : views) add(c);
  ToolBar1->addSeparator();
  for (const ToolCommand& c : zooms) add(c);
  ToolBar1->addSeparator();
  for (const ToolCommand& c : files) add(c);
  ToolBar1->addSeparator();
  // Two separators in a row come between the file group and the display switches.
  ToolBar1->addSeparator();
  for (const ToolCommand& c : switches) add(c);
  ToolBar1->addSeparator();
  for (const ToolCommand& c : threads) add(c);

  // Colour block view and saving start disabled; OpenDesignFile enables saving only when a design
  // is open. Dot size is checkable but also starts disabled.
  tbtnEach->setEnabled(false);
  tbtnSaveAs->setEnabled(false);
  tbtnJumpLine->setCheckable(true);
  tbtnNdlDown->setCheckable(true);
  tbtnDotSize->setCheckable(true);
  tbtnDotSize->setEnabled(false);

  // The tool buttons reuse the menu items' slots, so a button and its menu item run the same
  // handler.
  connect(tbtnNeedle, &QAction::triggered, this, &TViewForm::NeedleselectionN1Click);
  connect(tbtnScale, &QAction::triggered, this, &TViewForm::DesignadjustD1Click);
  connect(tbtnRepeat, &QAction::triggered, this, &TViewForm::RepeatR1Click);
  connect(tbtnFrmout, &QAction::triggered, this, &TViewForm::FrameoutF1Click);
  connect(tbtnOffset, &QAction::triggered, this, &TViewForm::OffsetO1Click);
  connect(ThreadColor, &QAction::triggered, this, &TViewForm::ThreadColorClick);
  connect(tbtnBackColor, &QAction::triggered, this, &TViewForm::tbtnBackColorClick);
  connect(tbtnSend, &QAction::triggered, this, &TViewForm::tbtnSendClick);
  connect(tbtnEdit, &QAction::triggered, this, &TViewForm::SimpleEditClick);
  connect(tbtnEach, &QAction::triggered, this, &TViewForm::tbtnEachClick);
  connect(tbtnSaveAs, &QAction::triggered, this, &TViewForm::Saveas1Click);
  connect(tbtnPrint, &QAction::triggered, this, &TViewForm::tbtnPrintClick);
  connect(tbtnJumpLine, &QAction::triggered, this, &TViewForm::tbtnJumpLineClick);
  connect(tbtnNdlDown, &QAction::triggered, this, &TViewForm::tbtnNdlDownClick);
  connect(tbtnDotSize, &QAction::triggered, this, &TViewForm::tbtnDotSizeClick);
  connect(tbtnZoomin, &QAction::triggered, this, &TViewForm::tbtnZoominClick);
  connect(tbtnZoomout, &QAction::triggered, this, &TViewForm::tbtnZoomoutClick);
}

// Builds a black, fixed-width column of indicator tiles. Each tile's tool tip and accessible name
// come from the translated text.
QWidget* TViewForm::CreateIndicatorColumn() {
  pnlIndicator = new QWidget(this);
  pnlIndicator->setObjectName(QStringLiteral("pnlIndicator"));
  pnlIndicator->setFixedWidth(IndicatorColumnWidth);
  pnlIndicator->setAutoFillBackground(true);
  QPalette black = pnlIndicator->palette();
  black.setColor(QPalette::Window, Qt::black);
  pnlIndicator->setPalette(black);
  auto* column = new QVBoxLayout(pnlIndicator);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  struct Indicator {
    QLabel** label;
    const char* name;
    const char* id;
    const char* text;
    QColor fill;
    const char* mark;
  };
  const Indicator indicators[] = {
      //% "Needle selection in use"
      {&ImageNeedleIndi, "ImageNeedleIndi", QT_TRID_NOOP("TViewForm.ImageNeedleIndi"), "Needle selection in use",
       QColor(0, 120, 215), "N"},
      //% "Design adjust in use"
      {&ImageScaleIndi, "ImageScaleIndi", QT_TRID_NOOP("TViewForm.ImageScaleIndi"), "Design adjust in use",
       QColor(0, 150, 80), "A"},
      //% "Repeat in use"
      {&ImageRepeatIndi, "ImageRepeatIndi", QT_TRID_NOOP("TViewForm.ImageRepeatIndi"), "Repeat in use",
       QColor(200, 120, 0), "R"},
      //% "Frame out in use"
      {&ImageFrmoutIndi, "ImageFrmoutIndi", QT_TRID_NOOP("TViewForm.ImageFrmoutIndi"), "Frame out in use",
       QColor(190, 30, 45), "F"},
      //% "Offset in use"
      {&ImageOffsetIndi, "ImageOffsetIndi", QT_TRID_NOOP("TViewForm.ImageOffsetIndi"), "Offset in use",
       QColor(120, 60, 160), "O"},
      //% "Edited"
      {&ImageDirtyIndi, "ImageDirtyIndi", QT_TRID_NOOP("TViewForm.ImageDirtyIndi"), "Edited", QColor(255, 215, 0),
       "E"},
  };
  for (const Indicator& indicator : indicators) {
    auto* label = new QLabel(pnlIndicator);
    label->setObjectName(QString::fromLatin1(indicator.name));
    label->setFixedSize(IndicatorSize, IndicatorSize);
    label->setPixmap(tile(IndicatorSize, indicator.fill, QString::fromLatin1(indicator.mark)));
    const QString text = translatedText(indicator.id, indicator.text);
    label->setToolTip(text);
    label->setAccessibleName(text);
    // All tiles start hidden. A hidden label takes no space in the layout, so the visible ones
    // pack toward the top.
    label->hide();
    column->addWidget(label);
    *indicator.label = label;
  }
  // The stretch soaks up the remaining height, keeping the tiles at the top of the column.
  column->addStretch(1);
  return pnlIndicator;
}

void TViewForm::FormCreate() {
  SettingsStore& store = settings();
  // Missing entries give the LanSettings defaults.
  const int savedHeight = readInt(store, LanSettings::ViewerHeight, LanSettings::DefaultViewerHeight);
  const int savedWidth = readInt(store, LanSettings::ViewerWidth, LanSettings::DefaultViewerWidth);
  // Read as the settings have always held it; nothing in the viewer depends on it.
  (void)readBool(store, LanSettings::BorerType, LanSettings::DefaultBorerType);
  // The size limits apply: a stored size below them shows (and is stored again) at the limits.
  resize(std::max(savedWidth, MinimumWidth), std::max(savedHeight, MinimumHeight));
  // Jump lines start on in both the cell data and the check button, so the two agree before any
  // design is read.
  data_.cells.jumpLine = true;
  tbtnJumpLine->setChecked(true);
  // The thread colour command is visible only when the host sets productionControl.
  ThreadColor->setVisible(host_.productionControl);
  // Type 2 with extension is the viewer's starting barcode choice; type 2 is also the barcode
  // dialog's default button.
  FBarcodeType = 2;
  FBarcodeWithExtension = true;
  ShowFileBarcode();
}

// A count from the machine disables Options. Passing false later does not enable it again.
void TViewForm::SetNeedleCount(int count, bool fromMachine) {
  needleCount_ = count;
  needleCountFromMachine_ = fromMachine;
  if (fromMachine) OptionsO1->setEnabled(false);
}

DesignOpenResult TViewForm::OpenDesignFile(const QString& path) {
  // The error_code overload of symlink_status does not throw. When the path cannot be examined,
  // the status it gives makes exists() false, so the file counts as missing.
  std::error_code error;
  const std::filesystem::path file = toPath(path);
  // Any kind of entry counts as there (a folder or a device then fails as a read).
  if (path.isEmpty() || (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))) {
    // NotFound returns before any state changes, so the title, the current path and the view stay
    // as they were.
    DesignOpenResult missing;
    missing.status = DesignOpenStatus::NotFound;
    missing.readStatus = DesignReadStatus::NotFound;
    return missing;
  }
  setWindowTitle(path);
  currentDesignPath_ = path;
  savedHere_ = false;
  OpenDesign(path);
  // Follows data_.designOpen, which OpenDesign clears before reading.
  tbtnSaveAs->setEnabled(data_.designOpen);
  // Returns the read's full result, whatever its status.
  return lastOpen_;
}

bool TViewForm::OpenDesign(const QString& path) {
  // Cleared first, so a failed read leaves no design marked as open.
  data_.designOpen = false;
  currentDesignPath_ = path;
  ShowFileBarcode();
  data_.cells.backColor = static_cast<std::uint32_t>(
      readInt(settings(), LanSettings::BackColor, LanSettings::DefaultBackColor)) & 0x00FFFFFFu;
  // The wait cursor covers only the read and is restored before either branch below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::filesystem::path file = toPath(path);
  lastOpen_ = ::OpenDesign(file, readContext(), data_);
  // Registration data belongs to the previous design and is dropped after every read, whether it
  // succeeded or not.
  registrationBlocks_.clear();
  registrationStitchCopy_.Clear();
  QApplication::restoreOverrideCursor();
  if (!lastOpen_) {
    // The view stays empty: only the cloth is drawn.
    PaintBox1->SetDesign(nullptr, nullptr);
    infoStatusPanel1->clear();
    return false;
  }

  UpdateIndicators();
  PaintBox1->SetJumpLines(data_.cells.jumpLine);
  tbtnJumpLine->setChecked(data_.cells.jumpLine);
  PaintBox1->SetDotSize(data_.cells.dotSize);
  tbtnDotSize->setChecked(data_.cells.dotSize);
  // No single colour block is selected for a newly read design.
  PaintBox1->SetEachBlock(std::nullopt);
  PaintBox1->SetClothColour(data_.cells.backColor);
  PaintBox1->SetDesign(&data_.stitches, &data_.header);
  // The fit needs the view's real size: before the window is first shown its layout has not
  // placed the view yet.
  if (layout()) layout()->activate();
  const PatternInfo& info = data_.patternInfo;
  PaintBox1->FitToDesign({info.width, info.height, info.maxX, info.maxY, info.minX, info.minY});
  ShowDesignStatus();
  // The pattern file a machine transfer leaves in the start folder is stale now.
  std::error_code ignored;
  std::filesystem::remove(toPath(host_.startFolder) / "zv1ptn.tmp", ignored);
  return true;
}

// Shows each indicator the header calls for and mirrors the states into the cell flags. Adjust and
// repeat are also kept as 0/1 words.
void TViewForm::UpdateIndicators() {
  const DesignIndicators shown = ::UpdateIndicators(data_.header, data_.patternInfo.colorChanges);
  // Once a needle table was seen the needle indicator stays: only the needle dialog hides it.
  if (shown.needle) ImageNeedleIndi->show();
  ImageScaleIndi->setVisible(shown.adjust);
  data_.cells.adjustUseWord = shown.adjust ? 1 : 0;
  ImageRepeatIndi->setVisible(shown.repeat);
  data_.cells.repeatUse = shown.repeat;
  data_.cells.repeatUseWord = shown.repeat ? 1 : 0;
  ImageFrmoutIndi->setVisible(shown.frameOut);
  data_.cells.frameOutUse = shown.frameOut;
  ImageOffsetIndi->setVisible(shown.offset);
  data_.cells.offsetUse = shown.offset;
}

// Lengths are tenths of a millimetre and go through millimetresText. For example, 1200 stitches
// and 3 changes give two spaces, the stitches label, ":1200", two spaces, the changes label and
// ":3". Width, height and the four extents follow in the same pattern.
QString TViewForm::DesignStatusText(const PatternInfo& info) {
  const auto mm = [](std::int32_t tenths) { return millimetresText(tenths); };
  const QString colon = QStringLiteral(":");
  return QStringLiteral("  ") + message(MessageId::SStitches) + colon + QString::number(info.stitches) +
         QStringLiteral("  ") + message(MessageId::SChanges) + colon + QString::number(info.colorChanges) +
         QStringLiteral("  ") + message(MessageId::SWidh) + colon + mm(info.width) + QStringLiteral("  ") +
         message(MessageId::SHeight) + colon + mm(info.height) + QStringLiteral("  +X:") + mm(info.maxX) +
         QStringLiteral("  -X:") + mm(info.minX) + QStringLiteral("  +Y:") + mm(info.maxY) +
         QStringLiteral("  -Y:") + mm(info.minY);
}

// Reads back the text last shown, which is empty after a failed read.
QString TViewForm::StatusText() const { return infoStatusPanel1->text(); }

void TViewForm::ShowDesignStatus() { infoStatusPanel1->setText(DesignStatusText(data_.patternInfo)); }


void TViewForm::tbtnZoominClick() { PaintBox1->ZoomIn(); }

void TViewForm::tbtnZoomoutClick() { PaintBox1->ZoomOut(); }

// A refused QueryClose ignores the event, so the window stays open and FormClose does not run.
void TViewForm::closeEvent(QCloseEvent* event) {
  if (!QueryClose()) {
    event->ignore();
    return;
  }
  FormClose();
  QDialog::closeEvent(event);
}

// When QueryClose refuses, the dialog stays open and the edit continues.
void TViewForm::reject() {
  // Escape and the close box both come here: the editor ends first.
  if (!QueryClose()) return;
  QDialog::reject();
}

// With an edit open, the user is told it will end, and closing goes ahead only if
// btnEditReturnClick returns true.
bool TViewForm::QueryClose() {
  if (!editing_) return true;
  ShowInformation(this, message(MessageId::STerminateEdit));
  return btnEditReturnClick();
}

// closed_ limits this to one run. The temporary sidecar is discarded only when a design path was
// read. The host's rescan runs only when rescanOnClose_ is set and the host supplied one.
void TViewForm::FormClose() {
  if (closed_) return;
  closed_ = true;
  if (!data_.designPath.empty()) DiscardTempSidecar(data_.designPath, toPath(host_.startFolder), volumes());
  if (rescanOnClose_ && host_.rescanAfterView) host_.rescanAfterView();
}

// Writes the final size once. For example, a 900x700 window stores height 700 and width 900, and
// FormCreate restores it the next time.
void TViewForm::StoreWindowSize() {
  if (sizeStored_) return;
  sizeStored_ = true;
  SettingsStore& store = settings();
  writeInt(store, LanSettings::ViewerHeight, height());
  writeInt(store, LanSettings::ViewerWidth, width());
}

bool ShowDesignViewer(QWidget* owner, const QString& designPath, int needleCount, bool needleCountFromMachine,
                      ViewerHost host) {
  // Lives on the stack, so it is destroyed when the function returns; the destructor then stores
  // the size and clears ViewForm.
  TViewForm viewer(owner, designPath, std::move(host));
  // Registered before the file is opened, so code that reads TViewForm::ViewForm finds this window
  // for as long as it is shown.
  TViewForm::SetViewForm(&viewer);
  viewer.SetNeedleCount(needleCount, needleCountFromMachine);
  const DesignOpenResult opened = viewer.OpenDesignFile(designPath);
  // Only NotFound is reported here. Other failed reads still show the window, with only the cloth
  // drawn.
  if (opened.status == DesignOpenStatus::NotFound) {
    // The system's own reason: a folder on the way that cannot be entered is not "missing".
    std::error_code reason;
    if (!designPath.isEmpty()) (void)std::filesystem::symlink_status(toPath(designPath), reason);
    // An empty path is never examined, so it gets the generic "no such file" reason.
    if (!reason) reason = std::make_error_code(std::errc::no_such_file_or_directory);
    ShowError(owner, designPath + QStringLiteral("\n") + QString::fromStdString(reason.message()));
    return false;
  }
  // Runs the modal loop. The result is true whenever the window was shown, whatever the user did
  // in it.
  viewer.exec();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The viewer's commands.
