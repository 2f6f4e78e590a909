#include "lan/designs/viewer/TViewForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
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
#include <cerrno>
#include <optional>
#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DesignFile.h"
#include "common/formats/DesignIndicators.h"
#include "common/formats/SidecarPath.h"
#include "common/formats/SidecarSave.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/DataFolder.h"
#include "common/services/MountTableVolumes.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/DesignPrint.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/MillimetresText.h"
#include "common/widgets/PagePrinting.h"
#include "lan/designs/SidecarSaveMessages.h"
#include "lan/ui/ProgramValues.h"

TViewForm* TViewForm::ViewForm = nullptr;

namespace {

std::filesystem::path toPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// The tool bar and indicator pictures are drawn, so the program needs no image files: a
// framed tile with a short mark.
QPixmap tile(int size, const QColor& fill, const QString& mark) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(fill);
  painter.drawRect(QRect(1, 1, size - 3, size - 3));
  QFont font = painter.font();
  font.setPixelSize(size <= 16 ? 10 : 11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(fill.lightness() > 140 ? Qt::black : Qt::white);
  painter.drawText(QRect(1, 1, size - 3, size - 3), Qt::AlignCenter, mark);
  painter.end();
  return picture;
}

QIcon toolIcon(const QColor& fill, const QString& mark) { return QIcon(tile(32, fill, mark)); }

// Which commands the window has: they are created here with their names, hints and initial
// states; what they do is added by the parts that carry them out.
struct ToolCommand {
  QAction** action;
  const char* name;
  const char* id;
  const char* hint;
  QColor fill;
  const char* mark;
};

}  // namespace

TViewForm::TViewForm(QWidget* owner, const QString& designPath, ViewerHost host)
    : QDialog(owner), host_(std::move(host)), currentDesignPath_(designPath) {
  if (host_.startFolder.isEmpty()) host_.startFolder = programValues().startFolder;
  if (host_.startFolder.isEmpty()) host_.startFolder = DataFolder::path();
  CreateControls();
  FormCreate();
  setWindowTitle(designPath);
}

TViewForm::~TViewForm() {
  FormClose();
  StoreWindowSize();
  if (ViewForm == this) ViewForm = nullptr;
}

SettingsStore& TViewForm::settings() {
  if (host_.settings) return *host_.settings;
  if (!ownSettings_) ownSettings_ = openLanSettings();
  return *ownSettings_;
}

const VolumeInfo& TViewForm::volumes() const {
  static const MountTableVolumes mountTable;
  return host_.volumes ? *host_.volumes : mountTable;
}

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
  arial.setPointSize(font().pointSize());
  setFont(arial);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateMenus();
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
  middle->addWidget(PaintBox1, 1);
  editMainPanel = new QWidget(this);
  editMainPanel->setObjectName(QStringLiteral("editMainPanel"));
  editMainPanel->setFixedWidth(EditPanelWidth);
  editMainPanel->hide();
  middle->addWidget(editMainPanel);
  layout->addLayout(middle, 1);

  // The data format choice for tapes stays hidden until its command shows it.
  //% "Data format"
  rgpDataFormat = new QGroupBox(translatedText(QT_TRID_NOOP("TViewForm.rgpDataFormat"), "Data format"), this);
  rgpDataFormat->setObjectName(QStringLiteral("rgpDataFormat"));
  auto* formats = new QHBoxLayout(rgpDataFormat);
  auto* formatItems = new QButtonGroup(rgpDataFormat);
  for (const char* item : {"Auto", "Zorvo", "Brd", "Zsk"}) {
    auto* button = new QRadioButton(QString::fromLatin1(item), rgpDataFormat);
    button->setChecked(formats->count() == 0);
    formatItems->addButton(button, formats->count());
    formats->addWidget(button);
  }
  connect(formatItems, &QButtonGroup::idClicked, this, &TViewForm::rgpDataFormatClick);
  rgpDataFormat->hide();
  layout->addWidget(rgpDataFormat);

  infoStatusBar = new QStatusBar(this);
  infoStatusBar->setObjectName(QStringLiteral("infoStatusBar"));
  infoStatusBar->setSizeGripEnabled(true);
  infoStatusPanel0 = new QLabel(infoStatusBar);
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
  connect(ExitX1, &QAction::triggered, this, &TViewForm::close);
  connect(SaveAsA1, &QAction::triggered, this, &TViewForm::Saveas1Click);
  connect(OptionsO1, &QAction::triggered, this, &TViewForm::OptionsO1Click);
  connect(PrintP1, &QAction::triggered, this, &TViewForm::Print2Click);
  connect(PrinterSetupU1, &QAction::triggered, this, &TViewForm::Printersetup2Click);

  //% "Parameter(&M)"
  QMenu* parameter = patternMenu1->addMenu(translatedText(QT_TRID_NOOP("TViewForm.Parameter"), "Parameter(&M)"));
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
  SimpleEditE1->setObjectName(QStringLiteral("SimpleEditE1"));

  connect(NeedleSelectionN1, &QAction::triggered, this, &TViewForm::NeedleselectionN1Click);
  connect(DesignAdjustD1, &QAction::triggered, this, &TViewForm::DesignadjustD1Click);
  connect(RepeatR1, &QAction::triggered, this, &TViewForm::RepeatR1Click);
  connect(FrameOutF1, &QAction::triggered, this, &TViewForm::FrameoutF1Click);
  connect(OffsetO1, &QAction::triggered, this, &TViewForm::OffsetO1Click);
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
  const auto add = [this](const ToolCommand& command) {
    const QString hint = translatedText(command.id, command.hint);
    QAction* action = ToolBar1->addAction(toolIcon(command.fill, QString::fromLatin1(command.mark)), hint);
    action->setObjectName(QString::fromLatin1(command.name));
    action->setToolTip(hint);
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
  ToolBar1->addSeparator();
  for (const ToolCommand& c : switches) add(c);
  ToolBar1->addSeparator();
  for (const ToolCommand& c : threads) add(c);

  tbtnEach->setEnabled(false);
  tbtnSaveAs->setEnabled(false);
  tbtnJumpLine->setCheckable(true);
  tbtnNdlDown->setCheckable(true);
  tbtnDotSize->setCheckable(true);
  tbtnDotSize->setEnabled(false);

  connect(tbtnNeedle, &QAction::triggered, this, &TViewForm::NeedleselectionN1Click);
  connect(tbtnScale, &QAction::triggered, this, &TViewForm::DesignadjustD1Click);
  connect(tbtnRepeat, &QAction::triggered, this, &TViewForm::RepeatR1Click);
  connect(tbtnFrmout, &QAction::triggered, this, &TViewForm::FrameoutF1Click);
  connect(tbtnOffset, &QAction::triggered, this, &TViewForm::OffsetO1Click);
  connect(ThreadColor, &QAction::triggered, this, &TViewForm::ThreadColorClick);
  connect(tbtnBackColor, &QAction::triggered, this, &TViewForm::tbtnBackColorClick);
  connect(tbtnSend, &QAction::triggered, this, &TViewForm::tbtnSendClick);
  connect(tbtnSaveAs, &QAction::triggered, this, &TViewForm::Saveas1Click);
  connect(tbtnPrint, &QAction::triggered, this, &TViewForm::tbtnPrintClick);
  connect(tbtnJumpLine, &QAction::triggered, this, &TViewForm::tbtnJumpLineClick);
  connect(tbtnNdlDown, &QAction::triggered, this, &TViewForm::tbtnNdlDownClick);
  connect(tbtnDotSize, &QAction::triggered, this, &TViewForm::tbtnDotSizeClick);
  connect(tbtnZoomin, &QAction::triggered, this, &TViewForm::tbtnZoominClick);
  connect(tbtnZoomout, &QAction::triggered, this, &TViewForm::tbtnZoomoutClick);
}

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
    label->hide();
    column->addWidget(label);
    *indicator.label = label;
  }
  column->addStretch(1);
  return pnlIndicator;
}

void TViewForm::FormCreate() {
  SettingsStore& store = settings();
  const int savedHeight = readInt(store, LanSettings::ViewerHeight, LanSettings::DefaultViewerHeight);
  const int savedWidth = readInt(store, LanSettings::ViewerWidth, LanSettings::DefaultViewerWidth);
  // Read as the settings have always held it; nothing in the viewer depends on it.
  (void)readBool(store, LanSettings::BorerType, LanSettings::DefaultBorerType);
  // The size limits apply: a stored size below them shows (and is stored again) at the limits.
  resize(std::max(savedWidth, MinimumWidth), std::max(savedHeight, MinimumHeight));
  data_.cells.jumpLine = true;
  tbtnJumpLine->setChecked(true);
  ThreadColor->setVisible(host_.productionControl);
  FBarcodeType = 2;
  FBarcodeWithExtension = true;
  ShowFileBarcode();
}

void TViewForm::SetNeedleCount(int count, bool fromMachine) {
  needleCount_ = count;
  needleCountFromMachine_ = fromMachine;
  if (fromMachine) OptionsO1->setEnabled(false);
}

DesignOpenResult TViewForm::OpenDesignFile(const QString& path) {
  std::error_code error;
  const std::filesystem::path file = toPath(path);
  // Any kind of entry counts as there (a folder or a device then fails as a read).
  if (path.isEmpty() || (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))) {
    DesignOpenResult missing;
    missing.status = DesignOpenStatus::NotFound;
    missing.readStatus = DesignReadStatus::NotFound;
    return missing;
  }
  setWindowTitle(path);
  currentDesignPath_ = path;
  savedHere_ = false;
  OpenDesign(path);
  tbtnSaveAs->setEnabled(data_.designOpen);
  return lastOpen_;
}

bool TViewForm::OpenDesign(const QString& path) {
  data_.designOpen = false;
  currentDesignPath_ = path;
  ShowFileBarcode();
  data_.cells.backColor = static_cast<std::uint32_t>(
      readInt(settings(), LanSettings::BackColor, LanSettings::DefaultBackColor)) & 0x00FFFFFFu;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::filesystem::path file = toPath(path);
  lastOpen_ = ::OpenDesign(file, readContext(), data_);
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

QString TViewForm::StatusText() const { return infoStatusPanel1->text(); }

void TViewForm::ShowDesignStatus() { infoStatusPanel1->setText(DesignStatusText(data_.patternInfo)); }


void TViewForm::tbtnZoominClick() { PaintBox1->ZoomIn(); }

void TViewForm::tbtnZoomoutClick() { PaintBox1->ZoomOut(); }

void TViewForm::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

void TViewForm::FormClose() {
  if (closed_) return;
  closed_ = true;
  if (!data_.designPath.empty()) DiscardTempSidecar(data_.designPath, toPath(host_.startFolder), volumes());
}

void TViewForm::StoreWindowSize() {
  if (sizeStored_) return;
  sizeStored_ = true;
  SettingsStore& store = settings();
  writeInt(store, LanSettings::ViewerHeight, height());
  writeInt(store, LanSettings::ViewerWidth, width());
}

bool ShowDesignViewer(QWidget* owner, const QString& designPath, int needleCount, bool needleCountFromMachine,
                      ViewerHost host) {
  TViewForm viewer(owner, designPath, std::move(host));
  TViewForm::SetViewForm(&viewer);
  viewer.SetNeedleCount(needleCount, needleCountFromMachine);
  const DesignOpenResult opened = viewer.OpenDesignFile(designPath);
  if (opened.status == DesignOpenStatus::NotFound) {
    // The system's own reason: a folder on the way that cannot be entered is not "missing".
    std::error_code reason;
    if (!designPath.isEmpty()) (void)std::filesystem::symlink_status(toPath(designPath), reason);
    if (!reason) reason = std::make_error_code(std::errc::no_such_file_or_directory);
    ShowError(owner, designPath + QStringLiteral("\n") + QString::fromStdString(reason.message()));
    return false;
  }
  viewer.exec();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The viewer's commands.

void TViewForm::SetEditing(bool editing) {
  editing_ = editing;
  for (QAction* action : {tbtnNeedle, tbtnScale, tbtnRepeat, tbtnFrmout, tbtnOffset, NeedleSelectionN1,
                          DesignAdjustD1, RepeatR1, FrameOutF1, OffsetO1})
    action->setEnabled(!editing);
}

NeedleDialogData TViewForm::needleData() {
  DesignViewData& d = data_;
  return NeedleDialogData{d.stitches,
                          d.colorBlocks,
                          d.needleColors,
                          d.header,
                          d.needleEntry,
                          d.colorChangeCount,
                          d.colorChangeList,
                          d.colorChangeWorkList,
                          d.designInfo,
                          d.patternInfo,
                          d.cells.needleUse,
                          d.cells.edited,
                          d.cells.settingsChanged,
                          d.cells.needleUseWord,
                          needleCount_,
                          needleCountFromMachine_};
}

FrameOutDialogData TViewForm::frameOutData() {
  DesignViewData& d = data_;
  return FrameOutDialogData{d.stitches,       d.colorBlocks,         d.needleColors, d.header,
                            d.needleEntry,    d.colorChangeCount,    d.colorChangeList,
                            d.colorChangeWorkList, d.designInfo,     d.patternInfo,  d.cells.frameOutUse,
                            d.cells.edited,   d.cells.settingsChanged};
}

void TViewForm::NeedleselectionN1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.needle) return;
  data_.colorChangeCount = data_.patternInfo.colorChanges;
  ClearNeedleColors(data_.needleColors);
  NeedleDialogData lent = needleData();
  host_.dialogs.needle(this, lent);
  PaintBox1->Redraw();
}

void TViewForm::DesignadjustD1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.adjust) return;
  AdjustDialogData lent{data_.header, data_.cells.adjustUse, data_.cells.edited, data_.cells.settingsChanged,
                        data_.cells.adjustUseWord};
  // The drawing follows the adjusted header: a confirmed dialog redraws it.
  if (host_.dialogs.adjust(this, lent)) PaintBox1->Redraw();
}

void TViewForm::RepeatR1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.repeat) return;
  RepeatDialogData lent{data_.header, data_.cells.repeatUse, data_.cells.edited, data_.cells.settingsChanged,
                        data_.cells.repeatUseWord};
  host_.dialogs.repeat(this, lent);
  PaintBox1->Redraw();
}

void TViewForm::FrameoutF1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.frameOut) return;
  data_.colorChangeCount = data_.patternInfo.colorChanges;
  ClearNeedleColors(data_.needleColors);
  FrameOutDialogData lent = frameOutData();
  if (host_.dialogs.frameOut(this, lent)) PaintBox1->Redraw();
}

void TViewForm::OffsetO1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.offset) return;
  OffsetDialogData lent{data_.header, data_.cells.offsetUse, data_.cells.edited, data_.cells.settingsChanged};
  host_.dialogs.offset(this, lent);
  PaintBox1->Redraw();
}

void TViewForm::ThreadColorClick() {
  if (!data_.designOpen || !host_.dialogs.threads) return;
  data_.colorChangeCount = data_.patternInfo.colorChanges;
  ClearNeedleColors(data_.needleColors);
  NeedleDialogData lent = needleData();
  if (host_.dialogs.threads(this, lent)) PaintBox1->Redraw();
}

void TViewForm::tbtnBackColorClick() {
  if (!host_.dialogs.clothColour) return;
  const std::uint32_t remembered = data_.cells.backColor;
  if (host_.dialogs.clothColour(this, data_.cells.backColor)) {
    data_.cells.backColor &= 0x00FFFFFFu;
    PaintBox1->SetClothColour(data_.cells.backColor);
    writeInt(settings(), LanSettings::BackColor, static_cast<int>(data_.cells.backColor));
  } else {
    data_.cells.backColor = remembered;
  }
}

void TViewForm::OptionsO1Click() {
  if (!OptionsO1->isEnabled() || !host_.dialogs.options) return;
  host_.dialogs.options(this);
}

void TViewForm::tbtnSendClick() {
  // What goes to the machine is always a file on disk, never the edits held here: after a
  // Save As in this viewer the TAP it wrote (sending the file the viewer was opened from
  // would send the design without what was just saved); before that the design the opener
  // has selected, or the path the viewer opened when the opener selects none of its own.
  QString path;
  if (savedHere_) {
    path = currentDesignPath_;
  } else if (host_.selectedDesign) {
    path = *host_.selectedDesign;
  } else {
    path = currentDesignPath_.isEmpty() ? windowTitle() : currentDesignPath_;
  }
  // A sidecar alone is no design to send.
  if (path.isEmpty() || QFileInfo(path).suffix().compare(QStringLiteral("zv1"), Qt::CaseInsensitive) == 0) {
    ShowInformation(this, message(MessageId::SPleaseSelect));
    return;
  }
  if (host_.sendDesign) host_.sendDesign(this, path);
  PaintBox1->Redraw();
}

void TViewForm::tbtnJumpLineClick() {
  data_.cells.jumpLine = !data_.cells.jumpLine;
  tbtnJumpLine->setChecked(data_.cells.jumpLine);
  PaintBox1->SetJumpLines(data_.cells.jumpLine);
}

void TViewForm::tbtnNdlDownClick() {
  data_.cells.needleDown = !data_.cells.needleDown;
  tbtnNdlDown->setChecked(data_.cells.needleDown);
  tbtnDotSize->setEnabled(data_.cells.needleDown);
  PaintBox1->SetNeedlePoints(data_.cells.needleDown);
}

void TViewForm::tbtnDotSizeClick() {
  if (data_.cells.needleDown) {
    data_.cells.dotSize = !data_.cells.dotSize;
    PaintBox1->SetDotSize(data_.cells.dotSize);
  }
  tbtnDotSize->setChecked(data_.cells.dotSize);
}

void TViewForm::rgpDataFormatClick(int item) {
  if (item < 0 || item > 3) return;
  data_.tapeDialect = static_cast<TapeDialect>(item);
  if (!data_.designPath.empty()) DiscardTempSidecar(data_.designPath, toPath(host_.startFolder), volumes());
  data_.patternInfo = PatternInfo{};
  if (!currentDesignPath_.isEmpty()) {
    OpenDesign(currentDesignPath_);
    tbtnSaveAs->setEnabled(data_.designOpen);
  }
  PaintBox1->Redraw();
}

std::unique_ptr<QFileDialog> TViewForm::MakeSaveDialog(QWidget* owner, const QString& folder,
                                                       const QString& proposedName) {
  //% "Save As..."
  auto dialog = std::make_unique<QFileDialog>(owner, translatedText(QT_TRID_NOOP("TViewForm.dlgFileSave"), "Save As..."),
                                              folder, fileDialogFilter(QStringLiteral("ZORVO(*.tap)|*.tap")));
  dialog->setObjectName(QStringLiteral("dlgFileSave"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // The folder must exist; overwriting asks first (the dialog's default for saving).
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QStringLiteral("tap"));
  dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog->selectFile(proposedName);
  return dialog;
}

std::string TViewForm::SidecarNameField(const QString& fileName) {
  qsizetype n = fileName.size() - 4;
  if (n < 0 || n > static_cast<qsizetype>(SidecarOffset::NameLength)) n = SidecarOffset::NameLength;
  n = std::min(n, fileName.size());
  std::string field(SidecarOffset::NameLength, ' ');
  for (qsizetype i = 0; i < n; ++i) {
    // One byte a character; a character outside ASCII is written as '_' as in every name field.
    const char16_t c = fileName.at(i).unicode();
    field[static_cast<std::size_t>(i)] = c < 0x80 ? static_cast<char>(c) : '_';
  }
  return field;
}

void TViewForm::BackupStitchList() { stitchBackup_ = data_.stitches; }

void TViewForm::BackupNeedleTable() {
  for (std::size_t k = 0; k < SidecarOffset::EntryCount; ++k) {
    const ColorChangeEntry entry = data_.header.Entry(static_cast<int>(k + 1));
    data_.needleTableBackup[k] = static_cast<std::uint16_t>(entry.b0 | (entry.b1 << 8));
  }
}

bool TViewForm::Saveas1Click() {
  if (!data_.designOpen) return false;
  const QFileInfo current(currentDesignPath_);
  const QString proposed = current.completeBaseName() + QStringLiteral(".tap");
  // The form of the TAP follows the kind of the design: the DST family keeps its record form,
  // a TAP is told again from its records, others keep the form they were read in.
  TapeDialect dialect = data_.tapeDialect;
  const QString extension = current.suffix().toLower();
  bool becomesTap = false;
  if (extension == QLatin1String("dst")) {
    dialect = TapeDialect::Zorvo;
    becomesTap = true;
  } else if (extension == QLatin1String("dsb")) {
    dialect = TapeDialect::Brd;
    becomesTap = true;
  } else if (extension == QLatin1String("dsz")) {
    dialect = TapeDialect::Zsk;
    becomesTap = true;
  } else if (extension == QLatin1String("tap")) {
    dialect = TapeDialect::Auto;
  }

  QString chosen;
  if (host_.dialogs.saveAs) {
    chosen = host_.dialogs.saveAs(this, current.absolutePath(), proposed);
  } else {
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(this, current.absolutePath(), proposed);
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) chosen = dialog->selectedFiles().first();
  }
  if (chosen.isEmpty()) {
    PaintBox1->Redraw();
    return false;
  }

  if (dialect == TapeDialect::Auto) dialect = resolveTapeDialect(TapeDialect::Auto, toPath(currentDesignPath_));
  const std::filesystem::path target = toPath(chosen);
  const auto fail = [this](const QString& file, const QString& reason) {
    ShowError(this, file + QStringLiteral("\n") + reason);
    PaintBox1->Redraw();
    return false;
  };

  // Both files or neither: the TAP waits in its temporary file until the sidecar is saved, and
  // a failure on the way leaves the old files, the marks and the revert copies as they were.
  AtomicFileWriter tape(target);
  if (!tape.Open() || !tape.Write(encodeTape(data_.stitches, dialect)))
    return fail(chosen, QString::fromLocal8Bit(tape.Error().c_str()));
  const std::string name = SidecarNameField(QFileInfo(chosen).fileName());
  // The sidecar is saved before the TAP takes its place; should that last step fail, the
  // sidecar that was there goes back (or the new one goes away), so the old pair stays whole.
  const SidecarLookup oldSidecar = findSidecar(target);
  const SidecarHeader headerBefore = data_.header;
  std::optional<Bytes> oldSidecarBytes;
  if (oldSidecar.found) {
    DesignFileBytes old = readDesignFile(*oldSidecar.found, DesignFileSizeCap);
    if (old) oldSidecarBytes = std::move(old.bytes);
  }
  const SidecarSaveResult sidecar = saveSidecar(
      target, data_.header,
      [&name](SidecarHeader& record) {
        std::copy(name.begin(), name.end(), record.MutableData().begin() + SidecarOffset::Name);
      },
      volumes());
  if (!sidecar) {
    tape.Discard();
    const auto text = sidecarSaveMessage(sidecar.outcome, SidecarDialog::Needle);
    return fail(QString::fromStdString(sidecar.sidecar.string()),
                text ? message(std::string_view(text->textName)) : QString());
  }
  if (!tape.Commit()) {
    std::error_code ignored;
    if (oldSidecarBytes)
      (void)writeLinkedFileAtomically(sidecar.sidecar, *oldSidecarBytes);
    else if (!oldSidecar.found)
      std::filesystem::remove(sidecar.sidecar, ignored);
    data_.header = headerBefore;
    return fail(chosen, QString::fromLocal8Bit(tape.Error().c_str()));
  }

  data_.tapeDialect = dialect;
  if (becomesTap) data_.kind = DesignFileKind::Tap;
  currentDesignPath_ = chosen;
  savedHere_ = true;
  BackupStitchList();
  BackupNeedleTable();
  setWindowTitle(chosen);
  data_.cells.edited = false;
  data_.cells.settingsChanged = false;
  EditRevertR1->setEnabled(false);
  ImageDirtyIndi->hide();
  PaintBox1->Redraw();
  return true;
}

QPrinter& TViewForm::printer() { return host_.printer ? *host_.printer : programPrinter(); }

PrinterDialogs& TViewForm::printerDialogs() {
  return host_.printerDialogs ? *host_.printerDialogs : standardPrinterDialogs();
}

bool TViewForm::Print2Click() {
  QPrinter& target = printer();
  if (!printerDialogs().Print(this, target)) return false;
  const QString name = QFileInfo(currentDesignPath_).fileName();
  const bool open = data_.designOpen;
  const PagePrintResult printed = printOnePage(target, [&](QPainter& painter, const PageMetrics& page) {
    const std::span<const StitchRecord> records =
        open ? data_.stitches.Records() : std::span<const StitchRecord>();
    const std::span<const ColorBlock> blocks = open ? std::span<const ColorBlock>(data_.colorBlocks)
                                                    : std::span<const ColorBlock>();
    paintDesignPage(painter, page, name, open ? data_.patternInfo : PatternInfo{}, blocks, records,
                    data_.cells.jumpLine, data_.cells.needleDown);
  });
  if (!printed) ShowError(this, printed.error);
  return static_cast<bool>(printed);
}

void TViewForm::tbtnPrintClick() {
  Print2Click();
  PaintBox1->Redraw();
}

void TViewForm::Printersetup2Click() { printerDialogs().PageSetup(this, printer()); }
