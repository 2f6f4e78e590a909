// The layout window's controls: the menu, the tool bar with the view-move step, the view with
// its rulers and the mouse-position line, the file pane and the bottom panel with the current
// line's settings.

#include "lan/lettering/TfrmArranger.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/widgets/Messages.h"
#include "lan/lettering/ArrangerIcons.h"
#include "lan/lettering/LayoutImageBox.h"

namespace {

constexpr int ToolBarHeight = 38;
constexpr int ToolButtonWidth = 39;
constexpr int RulerThickness = 19;
constexpr int InformationHeight = 100;
constexpr int FilePaneWidth = 198;

QToolButton* toolButton(QWidget* parent, const char* name, const QIcon& icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(icon);
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(ToolButtonWidth, ToolBarHeight);
  button->setAutoRaise(true);
  return button;
}

QAction* menuItem(QMenu* menu, const char* name) {
  QAction* item = menu->addAction(QString());
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

// A radio group as a box of buttons; the buttons' ids are their item indexes.
QButtonGroup* radioItems(QGroupBox* box, int count) {
  auto* items = new QButtonGroup(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(4, 2, 4, 2);
  column->setSpacing(0);
  for (int index = 0; index < count; ++index) {
    auto* button = new QRadioButton(box);
    button->setObjectName(box->objectName() + QString::number(index));
    items->addButton(button, index);
    column->addWidget(button);
  }
  items->button(0)->setChecked(true);
  column->addStretch(1);
  return items;
}

QLabel* label(QWidget* parent, const char* name = nullptr) {
  auto* text = new QLabel(parent);
  if (name) text->setObjectName(QString::fromLatin1(name));
  return text;
}

}  // namespace

void TfrmArranger::buildForm() {
  setObjectName(QStringLiteral("frmArranger"));
  setMinimumSize(760, 590);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  QFont formFont = font();
  formFont.setPixelSize(12);
  setFont(formFont);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);

  // ---- menu
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  mnFile = MainMenu1->addMenu(QString());
  mnFile->setObjectName(QStringLiteral("mnFile"));
  mnNewFile = menuItem(mnFile, "mnNewFile");
  mnOpen = menuItem(mnFile, "mnOpen");
  mnSave = menuItem(mnFile, "mnSave");
  mnSaveAs = menuItem(mnFile, "mnSaveAs");
  mnFileImport = menuItem(mnFile, "mnFileImport");
  mnFileExport = menuItem(mnFile, "mnFileExport");
  mnSend = menuItem(mnFile, "mnSend");
  Exit1 = menuItem(mnFile, "Exit1");
  for (QAction* hidden : {mnOpen, mnSave, mnSaveAs, mnFileImport, mnSend}) hidden->setVisible(false);
  mnEdit = MainMenu1->addMenu(QString());
  mnEdit->setObjectName(QStringLiteral("mnEdit"));
  mnUndo = menuItem(mnEdit, "mnUndo");
  mnRedo = menuItem(mnEdit, "mnRedo");
  mnEdit->menuAction()->setVisible(false);
  form->setMenuBar(MainMenu1);
  connect(mnNewFile, &QAction::triggered, this, &TfrmArranger::tbtnNewFileClick);
  connect(mnFileImport, &QAction::triggered, this, &TfrmArranger::mnFileImportClick);
  connect(mnFileExport, &QAction::triggered, this, &TfrmArranger::tbtnExportClick);
  connect(mnSend, &QAction::triggered, this, &TfrmArranger::tbtnSendClick);
  connect(Exit1, &QAction::triggered, this, &TfrmArranger::Exit1Click);

  // ---- tool bar
  tbMenu = new QToolBar(this);
  tbMenu->setObjectName(QStringLiteral("tbMenu"));
  tbMenu->setFixedHeight(ToolBarHeight);
  tbMenu->setMovable(false);
  tbMenu->setFloatable(false);
  tbMenu->setContentsMargins(0, 0, 0, 0);
  tbtnNewFile = toolButton(tbMenu, "tbtnNewFile", ArrangerIcons::newFile());
  tbtnExport = toolButton(tbMenu, "tbtnExport", ArrangerIcons::save());
  tbtnSend = toolButton(tbMenu, "tbtnSend", ArrangerIcons::send());
  tbtnUndo = toolButton(tbMenu, "tbtnUndo", ArrangerIcons::undo());
  tbtnRedo = toolButton(tbMenu, "tbtnRedo", ArrangerIcons::redo());
  tbtnZoomIn = toolButton(tbMenu, "tbtnZoomIn", ArrangerIcons::zoomIn());
  tbtnZoomOut = toolButton(tbMenu, "tbtnZoomOut", ArrangerIcons::zoomOut());
  tbtnZoomAll = toolButton(tbMenu, "tbtnZoomAll", ArrangerIcons::zoomAll());
  tbtnCrossPointa = toolButton(tbMenu, "tbtnCrossPointa", ArrangerIcons::crossPointer());
  tbtnCrossPointa->setCheckable(true);
  tbtnPitch = toolButton(tbMenu, "tbtnPitch", ArrangerIcons::pitch());
  for (QToolButton* button : {tbtnNewFile, tbtnExport, tbtnSend}) tbMenu->addWidget(button);
  tbMenu->addSeparator();
  for (QToolButton* button : {tbtnUndo, tbtnRedo}) tbMenu->addWidget(button);
  tbMenu->addSeparator();
  for (QToolButton* button : {tbtnZoomIn, tbtnZoomOut, tbtnZoomAll, tbtnCrossPointa, tbtnPitch})
    tbMenu->addWidget(button);
  tbMenu->addSeparator();
  connect(tbtnNewFile, &QToolButton::clicked, this, &TfrmArranger::tbtnNewFileClick);
  connect(tbtnExport, &QToolButton::clicked, this, &TfrmArranger::tbtnExportClick);
  connect(tbtnSend, &QToolButton::clicked, this, &TfrmArranger::tbtnSendClick);
  connect(tbtnUndo, &QToolButton::clicked, this, &TfrmArranger::tbtnUndoClick);
  connect(tbtnRedo, &QToolButton::clicked, this, &TfrmArranger::tbtnRedoClick);
  connect(tbtnZoomIn, &QToolButton::clicked, this, &TfrmArranger::tbtnZoomInClick);
  connect(tbtnZoomOut, &QToolButton::clicked, this, &TfrmArranger::tbtnZoomOutClick);
  connect(tbtnZoomAll, &QToolButton::clicked, this, &TfrmArranger::tbtnZoomAllClick);
  connect(tbtnCrossPointa, &QToolButton::clicked, this, &TfrmArranger::tbtnCrossPointaClick);
  connect(tbtnPitch, &QToolButton::clicked, this, &TfrmArranger::tbtnPitch0Click);

  // Panel4: the view-move buttons and the step they move by.
  auto* panel4 = new QWidget(tbMenu);
  panel4->setObjectName(QStringLiteral("Panel4"));
  auto* moves = new QHBoxLayout(panel4);
  moves->setContentsMargins(4, 0, 4, 0);
  moves->setSpacing(1);
  const auto speedButton = [panel4](const char* name, const QIcon& icon) {
    auto* button = new QToolButton(panel4);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(25, 25);
    button->setAutoRaise(true);
    return button;
  };
  spBtnViewLeft = speedButton("spBtnViewLeft", ArrangerIcons::arrowLeft());
  spBtnViewTop = speedButton("spBtnViewTop", ArrangerIcons::arrowUp());
  spBtnViewBottom = speedButton("spBtnViewBottom", ArrangerIcons::arrowDown());
  spBtnViewRight = speedButton("spBtnViewRight", ArrangerIcons::arrowRight());
  for (QToolButton* button : {spBtnViewLeft, spBtnViewTop, spBtnViewBottom, spBtnViewRight})
    moves->addWidget(button);
  connect(spBtnViewLeft, &QToolButton::clicked, this, &TfrmArranger::spBtnViewLeftClick);
  connect(spBtnViewTop, &QToolButton::clicked, this, &TfrmArranger::spBtnViewTopClick);
  connect(spBtnViewBottom, &QToolButton::clicked, this, &TfrmArranger::spBtnViewBottomClick);
  connect(spBtnViewRight, &QToolButton::clicked, this, &TfrmArranger::spBtnViewRightClick);
  moves->addSpacing(6);
  edViewMoveValue = new QLineEdit(panel4);
  edViewMoveValue->setObjectName(QStringLiteral("edViewMoveValue"));
  edViewMoveValue->setFixedWidth(48);
  edViewMoveValue->setMaxLength(10);
  moves->addWidget(edViewMoveValue);
  // The up-down shows only its arrows beside the edit, which holds the number.
  udBtnViewMoveValue = new QSpinBox(panel4);
  udBtnViewMoveValue->setObjectName(QStringLiteral("udBtnViewMoveValue"));
  udBtnViewMoveValue->setRange(0, 500);
  udBtnViewMoveValue->setSingleStep(10);
  udBtnViewMoveValue->setValue(10);
  udBtnViewMoveValue->setFixedWidth(18);
  udBtnViewMoveValue->setFocusPolicy(Qt::NoFocus);
  moves->addWidget(udBtnViewMoveValue);
  lbViewChangeValueUnit = label(panel4, "lbViewChangeValueUnit");
  moves->addWidget(lbViewChangeValueUnit);
  tbMenu->addWidget(panel4);
  // Only the operator's typing runs the step rules; the window's own rewriting of the text
  // does not come back here.
  connect(edViewMoveValue, &QLineEdit::textEdited, this, &TfrmArranger::edViewMoveValueChange);
  connect(udBtnViewMoveValue, &QSpinBox::valueChanged, this, &TfrmArranger::udBtnViewMoveValueClick);
  form->addWidget(tbMenu);

  // ---- the view with its rulers and the mouse position, and the file pane beside it
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  auto* panel2 = new QWidget(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* viewGrid = new QGridLayout(panel2);
  viewGrid->setContentsMargins(0, 0, 0, 0);
  viewGrid->setSpacing(0);
  // The horizontal ruler runs over the corner above the vertical one: its zero lies at the
  // vertical ruler's width.
  imgXaxisRuler = new LayoutImageBox(panel2);
  imgXaxisRuler->setObjectName(QStringLiteral("imgXaxisRuler"));
  imgXaxisRuler->setFixedHeight(RulerThickness);
  imgYaxisRuler = new LayoutImageBox(panel2);
  imgYaxisRuler->setObjectName(QStringLiteral("imgYaxisRuler"));
  imgYaxisRuler->setFixedWidth(RulerThickness);
  pbxView = new LayoutImageBox(panel2);
  pbxView->setObjectName(QStringLiteral("pbxView"));
  pbxView->setMinimumSize(100, 100);
  pbxView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  viewGrid->addWidget(imgXaxisRuler, 0, 0, 1, 2);
  viewGrid->addWidget(imgYaxisRuler, 1, 0);
  viewGrid->addWidget(pbxView, 1, 1);

  // Panel1: the mouse position under the view.
  auto* panel1 = new QWidget(panel2);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* position = new QHBoxLayout(panel1);
  position->setContentsMargins(6, 2, 6, 2);
  position->setSpacing(4);
  mousePositionCaption = label(panel1, "lbMousePosition");
  mousePositionOpen = label(panel1, "lbMousePositionOpen");
  lbRulerX = label(panel1, "lbRulerX");
  mousePositionComma = label(panel1, "lbMousePositionComma");
  lbRulerY = label(panel1, "lbRulerY");
  lbRulerUnit = label(panel1, "lbRulerUnit");
  lbRulerX->setText(QStringLiteral("0"));
  lbRulerY->setText(QStringLiteral("0"));
  for (QLabel* part :
       {mousePositionCaption, mousePositionOpen, lbRulerX, mousePositionComma, lbRulerY, lbRulerUnit})
    position->addWidget(part);
  position->insertSpacing(1, 12);
  position->addStretch(1);
  viewGrid->addWidget(panel1, 2, 0, 1, 2);
  middle->addWidget(panel2, 1);

  pnlFileSelect = new QWidget(this);
  pnlFileSelect->setObjectName(QStringLiteral("pnlFileSelect"));
  pnlFileSelect->setFixedWidth(FilePaneWidth);
  buildFilePane();
  middle->addWidget(pnlFileSelect);
  form->addLayout(middle, 1);

  // ---- bottom panel: the current line's settings
  auto* information = new QWidget(this);
  information->setObjectName(QStringLiteral("pnlInformation"));
  information->setFixedHeight(InformationHeight);
  auto* panels = new QHBoxLayout(information);
  panels->setContentsMargins(4, 2, 4, 4);
  panels->setSpacing(4);

  rgpDirection = new QGroupBox(information);
  rgpDirection->setObjectName(QStringLiteral("rgpDirection"));
  rgpDirectionItems = radioItems(rgpDirection, 3);
  connect(rgpDirectionItems, &QButtonGroup::idClicked, this, &TfrmArranger::rgpDirectionClick);
  panels->addWidget(rgpDirection);

  rgpInclination = new QGroupBox(information);
  rgpInclination->setObjectName(QStringLiteral("rgpInclination"));
  rgpInclinationItems = radioItems(rgpInclination, 2);
  connect(rgpInclinationItems, &QButtonGroup::idClicked, this, &TfrmArranger::rgpInclinationClick);
  panels->addWidget(rgpInclination);

  rgpRulerUnit = new QGroupBox(information);
  rgpRulerUnit->setObjectName(QStringLiteral("rgpRulerUnit"));
  rgpRulerUnitItems = radioItems(rgpRulerUnit, 2);
  connect(rgpRulerUnitItems, &QButtonGroup::idClicked, this, &TfrmArranger::rgpRulerUnitClick);
  rgpRulerUnit->hide();
  panels->addWidget(rgpRulerUnit);

  // The size read-out: "Rect" (a measure) or "Letters" (a line's size) as its caption.
  gbxFont = new QGroupBox(information);
  gbxFont->setObjectName(QStringLiteral("gbxFont"));
  auto* sizes = new QGridLayout(gbxFont);
  sizes->setContentsMargins(4, 2, 4, 2);
  sizes->setHorizontalSpacing(4);
  fontWidthCaption = label(gbxFont, "lbFontWidthCaption");
  fontHeightCaption = label(gbxFont, "lbFontHeightCaption");
  lbFontWidth = label(gbxFont, "lbFontWidth");
  lbFontHeight = label(gbxFont, "lbFontHeight");
  lbFontWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbFontHeight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbFontWidth->setMinimumWidth(36);
  lbFontUnitWidth = label(gbxFont, "lbFontUnitWidth");
  lbFontUnitHeight = label(gbxFont, "lbFontUnitHeight");
  sizes->addWidget(fontWidthCaption, 0, 0);
  sizes->addWidget(lbFontWidth, 0, 1);
  sizes->addWidget(lbFontUnitWidth, 0, 2);
  sizes->addWidget(fontHeightCaption, 1, 0);
  sizes->addWidget(lbFontHeight, 1, 1);
  sizes->addWidget(lbFontUnitHeight, 1, 2);
  sizes->setRowStretch(2, 1);
  panels->addWidget(gbxFont);

  gbPitch = new QGroupBox(information);
  gbPitch->setObjectName(QStringLiteral("gbPitch"));
  auto* pitch = new QVBoxLayout(gbPitch);
  pitch->setContentsMargins(6, 2, 6, 2);
  lbPitch = label(gbPitch, "lbPitch");
  lbPitch->setMinimumWidth(52);
  pitch->addWidget(lbPitch);
  pitch->addStretch(1);
  panels->addWidget(gbPitch);

  gbxSetStartEndCenter = new QGroupBox(information);
  gbxSetStartEndCenter->setObjectName(QStringLiteral("gbxSetStartEndCenter"));
  auto* startEnd = new QVBoxLayout(gbxSetStartEndCenter);
  startEnd->setContentsMargins(6, 2, 6, 2);
  chbxSetStartEndToCenter = new QCheckBox(gbxSetStartEndCenter);
  chbxSetStartEndToCenter->setObjectName(QStringLiteral("chbxSetStartEndToCenter"));
  chbxSetStartEndToCenter->setChecked(true);
  startEnd->addWidget(chbxSetStartEndToCenter);
  startEnd->addStretch(1);
  connect(chbxSetStartEndToCenter, &QCheckBox::clicked, this, &TfrmArranger::chbxSetStartEndToCenterClick);
  panels->addWidget(gbxSetStartEndCenter);
  panels->addStretch(1);
  // The radio groups and the check box keep their texts whole; the read-outs give way.
  for (QGroupBox* box : {rgpDirection, rgpInclination, rgpRulerUnit, gbxSetStartEndCenter})
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  form->addWidget(information);

  retranslate();
}

void TfrmArranger::retranslate() {
  //% "Design Layout"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmArranger.Caption"), "Design Layout"));
  retranslateFilePane();

  //% "File"
  mnFile->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.mnFile"), "File"));
  //% "New"
  mnNewFile->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnNewFile"), "New"));
  //% "Open"
  mnOpen->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnOpen"), "Open"));
  //% "Save"
  mnSave->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnSave"), "Save"));
  //% "Save As"
  mnSaveAs->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnSaveAs"), "Save As"));
  //% "Import"
  mnFileImport->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnFileImport"), "Import"));
  //% "Save"
  mnFileExport->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnFileExport"), "Save"));
  //% "Send"
  mnSend->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnSend"), "Send"));
  //% "Exit"
  Exit1->setText(translatedText(QT_TRID_NOOP("TfrmArranger.Exit1"), "Exit"));
  //% "Edit"
  mnEdit->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.mnEdit"), "Edit"));
  //% "Undo"
  mnUndo->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnUndo"), "Undo"));
  //% "Redo"
  mnRedo->setText(translatedText(QT_TRID_NOOP("TfrmArranger.mnRedo"), "Redo"));

  // The picture-only buttons are named by their tool tips, for screen readers too.
  const auto named = [](QWidget* control, const QString& name) {
    control->setToolTip(name);
    control->setAccessibleName(name);
  };
  //% "New"
  named(tbtnNewFile, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnNewFile"), "New"));
  //% "Save"
  named(tbtnExport, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnExport"), "Save"));
  //% "Send"
  named(tbtnSend, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnSend"), "Send"));
  //% "Undo"
  named(tbtnUndo, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnUndo"), "Undo"));
  //% "Redo"
  named(tbtnRedo, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnRedo"), "Redo"));
  //% "Zoom In"
  named(tbtnZoomIn, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnZoomIn"), "Zoom In"));
  //% "Zoom Out"
  named(tbtnZoomOut, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnZoomOut"), "Zoom Out"));
  //% "Zoom All"
  named(tbtnZoomAll, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnZoomAll"), "Zoom All"));
  //% "Cross Pointer"
  named(tbtnCrossPointa, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnCrossPointa"), "Cross Pointer"));
  //% "Space"
  named(tbtnPitch, translatedText(QT_TRID_NOOP("TfrmArranger.tbtnPitch"), "Space"));
  //% "Move View Left"
  named(spBtnViewLeft, translatedText(QT_TRID_NOOP("TfrmArranger.spBtnViewLeft"), "Move View Left"));
  //% "Move View Up"
  named(spBtnViewTop, translatedText(QT_TRID_NOOP("TfrmArranger.spBtnViewTop"), "Move View Up"));
  //% "Move View Down"
  named(spBtnViewBottom, translatedText(QT_TRID_NOOP("TfrmArranger.spBtnViewBottom"), "Move View Down"));
  //% "Move View Right"
  named(spBtnViewRight, translatedText(QT_TRID_NOOP("TfrmArranger.spBtnViewRight"), "Move View Right"));
  //% "View Move Step"
  const QString step = translatedText(QT_TRID_NOOP("TfrmArranger.edViewMoveValue"), "View Move Step");
  named(edViewMoveValue, step);
  named(udBtnViewMoveValue, step);
  //% "Layout"
  pbxView->setAccessibleName(translatedText(QT_TRID_NOOP("TfrmArranger.pbxView"), "Layout"));
  //% "Horizontal Ruler"
  imgXaxisRuler->setAccessibleName(
      translatedText(QT_TRID_NOOP("TfrmArranger.imgXaxisRuler"), "Horizontal Ruler"));
  //% "Vertical Ruler"
  imgYaxisRuler->setAccessibleName(
      translatedText(QT_TRID_NOOP("TfrmArranger.imgYaxisRuler"), "Vertical Ruler"));

  //% "Direction"
  rgpDirection->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.rgpDirection"), "Direction"));
  //% "Horizontal by center base"
  rgpDirectionItems->button(0)->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.rgpDirection.0"), "Horizontal by center base"));
  //% "Vertical by center base"
  rgpDirectionItems->button(1)->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.rgpDirection.1"), "Vertical by center base"));
  //% "Horizontal by start-end base"
  rgpDirectionItems->button(2)->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.rgpDirection.2"), "Horizontal by start-end base"));
  //% "Arch Style"
  rgpInclination->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.rgpInclination"), "Arch Style"));
  //% "Arch by center base"
  rgpInclinationItems->button(0)->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.rgpInclination.0"), "Arch by center base"));
  //% "Arch by edge base"
  rgpInclinationItems->button(1)->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.rgpInclination.1"), "Arch by edge base"));
  //% "RulerUnit"
  rgpRulerUnit->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.rgpRulerUnit"), "RulerUnit"));
  //% "mm"
  rgpRulerUnitItems->button(0)->setText(translatedText(QT_TRID_NOOP("TfrmArranger.rgpRulerUnit.0"), "mm"));
  //% "In"
  rgpRulerUnitItems->button(1)->setText(translatedText(QT_TRID_NOOP("TfrmArranger.rgpRulerUnit.1"), "In"));
  //% "Width:"
  fontWidthCaption->setText(translatedText(QT_TRID_NOOP("TfrmArranger.lbFontWidthCaption"), "Width:"));
  //% "Height:"
  fontHeightCaption->setText(translatedText(QT_TRID_NOOP("TfrmArranger.lbFontHeightCaption"), "Height:"));
  //% "Space"
  gbPitch->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.gbPitch"), "Space"));
  //% "Start/End Position"
  gbxSetStartEndCenter->setTitle(
      translatedText(QT_TRID_NOOP("TfrmArranger.gbxSetStartEndCenter"), "Start/End Position"));
  //% "Set Start/End to Center"
  chbxSetStartEndToCenter->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.chbxSetStartEndToCenter"), "Set Start/End to Center"));

  //% "Mouse Position"
  mousePositionCaption->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.lbMousePosition"), "Mouse Position"));
  //% "( x , y ) = ("
  mousePositionOpen->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.lbMousePositionOpen"), "( x , y ) = ("));
  mousePositionComma->setText(QStringLiteral(","));
  lbRulerX->setAccessibleName(QStringLiteral("x"));
  lbRulerY->setAccessibleName(QStringLiteral("y"));
  showUnitLabels();
}
