// The main window's controls: its menus, tool bar, indicator column, panels and their texts.

#include "serial/app/TMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/widgets/FormSupport.h"
#include "common/widgets/ToolIcons.h"
#include "serial/app/SerialTexts.h"

namespace {

using C = MainControl;

// Takes the length from the view rather than looking for a terminating zero, because a
// std::string_view need not end in one; the bytes are read as UTF-8.
QString text(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// The tool buttons in their order; a null name is a separator.
constexpr std::array<const char*, 25> kToolBar = {
    "tbtnRemoteMode", "tbtnSendMode", "tbtnOpen", nullptr, "tbtnPrint", "tbtnSaveAs", "tbtnPatternSend",
    "tbtnFrameCheck", nullptr, "tbtnNeedle", "tbtnScale", "tbtnRepeat", "tbtnFrmout", "tbtnOffset",
    "tbtnBackColor", nullptr, "tbtnJumpLine", "tbtnNdlDown", "tbtnDotSize", "tbtnZoomin", "tbtnZoomout",
    "tbtnEach", nullptr, "tbtnEdit", nullptr};

// Maps a tool button's name from kToolBar to its control by walking every control and comparing it
// with controlName. A name with no match falls back to C::tbMode.
MainControl controlNamed(const char* name) {
  for (std::size_t i = 0; i < MainControlCount; ++i)
    if (controlName(static_cast<MainControl>(i)) == name) return static_cast<MainControl>(i);
  return C::tbMode;
}

// Only these seven tool buttons keep a checked state; every other button and menu item is a plain
// command. tbtnRemoteMode and tbtnSendMode are also made exclusive by modeGroup_ in buildToolBar.
bool isCheckButton(MainControl control) {
  switch (control) {
    case C::tbtnRemoteMode:
    case C::tbtnSendMode:
    case C::tbtnJumpLine:
    case C::tbtnNdlDown:
    case C::tbtnDotSize:
    case C::tbtnEach:
    case C::tbtnEdit:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The action is parented to the window, so it is deleted with it. Storing it in controls_ is what
// lets control(name) and applyTexts find it. A second call with the same name replaces the earlier
// pointer in that slot.
QAction* TMainForm::makeAction(MainControl name, bool checkable) {
  auto* action = new QAction(this);
  action->setObjectName(text(controlName(name)));
  action->setCheckable(checkable);
  controls_[static_cast<std::size_t>(name)] = action;
  return action;
}

// The window's layout is a column: the tool bar area on top, then a row holding the indicator
// column beside the MDI area, then the progress panel. The menus come next and the status bar
// after them.
void TMainForm::buildControls() {
  setAcceptDrops(true);
  setMinimumSize(MinimumWidth, MinimumHeight);

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The bar sits in the window's tool bar area: a window too narrow for all its buttons
  // shows the rest behind the bar's own extension button.
  buildToolBar();
  // buildToolBar must run first, because tbMode is still null until it has.
  addToolBar(Qt::TopToolBarArea, tbMode);

  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // pnlIndicator is created without a parent. Adding it to this row, whose layout is installed on
  // the central widget, gives it one.
  buildIndicatorColumn();
  row->addWidget(pnlIndicator);
  mdiArea = new QMdiArea(central);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  // The stretch factor of 1 gives the MDI area all the width the 40-pixel indicator column leaves.
  row->addWidget(mdiArea, 1);
  column->addLayout(row, 1);

  // The send progress, for the USB pattern send.
  pnlProg = new QWidget(central);
  pnlProg->setObjectName(QStringLiteral("pnlProg"));
  auto* progress = new QHBoxLayout(pnlProg);
  ProgBar2 = new QProgressBar(pnlProg);
  ProgBar2->setObjectName(QStringLiteral("ProgBar2"));
  btnCancel = new QPushButton(pnlProg);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  progress->addWidget(ProgBar2, 1);
  progress->addWidget(btnCancel);
  // The panel stays hidden until a USB pattern send shows it. Because it sits in the column
  // layout, it takes no room while hidden.
  pnlProg->hide();
  column->addWidget(pnlProg);
  setCentralWidget(central);

  buildMenus();

  designInformation = new QLabel(this);
  designInformation->setObjectName(QStringLiteral("infoStatusBar.Panel0"));
  // The status bar's left panel has a fixed width of 150 pixels. The pattern panel after it
  // stretches over the rest.
  designInformation->setFixedWidth(150);
  patternInformation = new QLabel(this);
  patternInformation->setObjectName(QStringLiteral("infoStatusBar.Panel1"));
  statusBar()->setObjectName(QStringLiteral("infoStatusBar"));
  statusBar()->addWidget(designInformation);
  statusBar()->addWidget(patternInformation, 1);

  // Qt passes a null window when no sub-window is active any more. Only a real window is watched,
  // but the controls are refreshed in both cases, so closing the last pattern window updates them
  // too.
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (window) watchSubWindow(window);
    refreshControls();
  });
  // The simple edit panel is built last, after the MDI area, the tool bar and the menus exist.
  buildSimpleEditPanel();
}

// The bar can be neither floated nor moved, and its context menu is suppressed. It therefore stays
// fixed at the top.
void TMainForm::buildToolBar() {
  tbMode = new QToolBar(this);
  tbMode->setObjectName(QStringLiteral("tbMode"));
  tbMode->setFloatable(false);
  // The window's own tool bar menu would let the bar be hidden for good.
  tbMode->setContextMenuPolicy(Qt::PreventContextMenu);
  nameToolBarExtension(tbMode);
  tbMode->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbMode->setMovable(false);
  // This group is exclusive: checking the remote mode button unchecks the send mode button, and
  // the reverse.
  modeGroup_ = new QActionGroup(this);
  modeGroup_->setExclusive(true);
  // The loop walks kToolBar's 25 entries, making 20 buttons and 5 separators in table order. Each
  // button's check behaviour comes from isCheckButton.
  for (const char* name : kToolBar) {
    if (!name) {
      tbMode->addSeparator();
      continue;
    }
    const MainControl control = controlNamed(name);
    QAction* action = makeAction(control, isCheckButton(control));
    tbMode->addAction(action);
    // The tool button exists only once the action has been added to the bar. The cast skips any
    // widget that is not a QToolButton.
    if (auto* button = qobject_cast<QToolButton*>(tbMode->widgetForAction(action))) {
      button->setObjectName(QString::fromLatin1(name));
      // Only the height is fixed here: the width follows the caption (see the texts), so that
      // a bar too narrow folds whole buttons behind its extension rather than squeezing them.
      button->setMinimumHeight(44);
      button->setCursor(Qt::PointingHandCursor);
    }
  }
  // These lines use control(), which reads controls_. They must therefore stay after the loop that
  // filled it.
  modeGroup_->addAction(control(C::tbtnRemoteMode));
  modeGroup_->addAction(control(C::tbtnSendMode));
  connect(control(C::tbtnRemoteMode), &QAction::triggered, this, &TMainForm::tbtnRemoteModeClick);
  connect(control(C::tbtnSendMode), &QAction::triggered, this, &TMainForm::tbtnSendModeClick);
  connect(control(C::tbtnPatternSend), &QAction::triggered, this, &TMainForm::PatternSendClick);
  connect(control(C::tbtnOpen), &QAction::triggered, this, &TMainForm::PatternOpen1Click);
  connect(control(C::tbtnPrint), &QAction::triggered, this, &TMainForm::tbtnPrintClick);
  connect(control(C::tbtnFrameCheck), &QAction::triggered, this, &TMainForm::mFramecheckClick);
  connect(control(C::tbtnNeedle), &QAction::triggered, this, &TMainForm::sNeedleClick);
  connect(control(C::tbtnScale), &QAction::triggered, this, &TMainForm::sScaleClick);
  connect(control(C::tbtnRepeat), &QAction::triggered, this, &TMainForm::sRepeatClick);
  connect(control(C::tbtnFrmout), &QAction::triggered, this, &TMainForm::sFrameoutClick);
  connect(control(C::tbtnOffset), &QAction::triggered, this, &TMainForm::sOffsetClick);
  connect(control(C::tbtnBackColor), &QAction::triggered, this, &TMainForm::tbtnBackColorClick);
  connect(control(C::tbtnJumpLine), &QAction::triggered, this, &TMainForm::tbtnJumpLineClick);
  connect(control(C::tbtnNdlDown), &QAction::triggered, this, &TMainForm::tbtnNdlDownClick);
  connect(control(C::tbtnDotSize), &QAction::triggered, this, &TMainForm::tbtnDotSizeClick);
  connect(control(C::tbtnZoomin), &QAction::triggered, this, &TMainForm::tbtnZoominClick);
  connect(control(C::tbtnZoomout), &QAction::triggered, this, &TMainForm::tbtnZoomoutClick);
  connect(control(C::tbtnEach), &QAction::triggered, this, &TMainForm::tbtnEachClick);
}

// Menus are created with empty titles and actions with empty texts. applyTexts fills all of them
// in from the language texts.
void TMainForm::buildMenus() {
  QMenuBar* bar = menuBar();
  // Storing each menu's own action in controls_ lets control() and applyTexts treat a menu title
  // like any other action. Its object name also serves as the text key.
  auto menu = [this, bar](MainControl name) {
    QMenu* menu = bar->addMenu(QString());
    menu->setObjectName(text(controlName(name)));
    menu->menuAction()->setObjectName(text(controlName(name)));
    controls_[static_cast<std::size_t>(name)] = menu->menuAction();
    return menu;
  };
  // Items made here go through makeAction, so they land in controls_ and get both a text and a
  // tooltip from applyTexts.
  auto item = [this](QMenu* menu, MainControl name) {
    QAction* action = makeAction(name);
    menu->addAction(action);
    return action;
  };
  // Actions made this way are not stored in controls_. applyTexts reaches them through its
  // separate list of members instead, which sets only their text.
  auto named = [this](QMenu* menu, const char* name) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    return action;
  };

  QMenu* file = menu(C::File1);
  connect(item(file, C::PatternOpen1), &QAction::triggered, this, &TMainForm::PatternOpen1Click);
  connect(item(file, C::Close1), &QAction::triggered, this, &TMainForm::Close1Click);
  item(file, C::Revert1);
  item(file, C::Saveas1);
  file->addSeparator();
  connect(item(file, C::N232setting1), &QAction::triggered, this, &TMainForm::N232setting1Click);
  connect(item(file, C::Setting3), &QAction::triggered, this, &TMainForm::Setting3Click);
  file->addSeparator();
  connect(item(file, C::Print2), &QAction::triggered, this, &TMainForm::Print2Click);
  connect(item(file, C::Printersetup2), &QAction::triggered, this, &TMainForm::Printersetup2Click);
  file->addSeparator();
  // The Language submenu is built by hand because it nests inside File rather than sitting on the
  // menu bar. Its action is still recorded as C::Language1.
  QMenu* language = file->addMenu(QString());
  language->setObjectName(QStringLiteral("Language1"));
  language->menuAction()->setObjectName(QStringLiteral("Language1"));
  controls_[static_cast<std::size_t>(C::Language1)] = language->menuAction();
  English2 = named(language, "English2");
  English2->setCheckable(true);
  Japanese2 = named(language, "Japanese2");
  Japanese2->setCheckable(true);
  connect(English2, &QAction::triggered, this, &TMainForm::English2Click);
  connect(Japanese2, &QAction::triggered, this, &TMainForm::Japanese2Click);
  item(file, C::Tooloption1);
  file->addSeparator();
  // Exit goes through QWidget::close, so it passes through closeEvent like any other close of the
  // window.
  connect(item(file, C::Exit3), &QAction::triggered, this, &QWidget::close);

  QMenu* view = menu(C::View1);
  connect(item(view, C::ZoomIn1), &QAction::triggered, this, &TMainForm::tbtnZoominClick);
  connect(item(view, C::ZoomOut1), &QAction::triggered, this, &TMainForm::tbtnZoomoutClick);
  item(view, C::Easyedit2);

  QMenu* parameter = menu(C::mPattern);
  connect(item(parameter, C::sNeedle), &QAction::triggered, this, &TMainForm::sNeedleClick);
  connect(item(parameter, C::sScale), &QAction::triggered, this, &TMainForm::sScaleClick);
  connect(item(parameter, C::sRepeat), &QAction::triggered, this, &TMainForm::sRepeatClick);
  connect(item(parameter, C::sFrameout), &QAction::triggered, this, &TMainForm::sFrameoutClick);
  connect(item(parameter, C::sOffset), &QAction::triggered, this, &TMainForm::sOffsetClick);

  QMenu* send = menu(C::PatternSend);
  connect(item(send, C::Send), &QAction::triggered, this, &TMainForm::PatternSendClick);
  connect(item(send, C::FrameCheckSend), &QAction::triggered, this, &TMainForm::mFramecheckClick);

  // EasyEdit1 and PRoduct1 are plain actions placed on the menu bar itself, not menus.
  bar->addAction(makeAction(C::EasyEdit1));
  QAction* production = makeAction(C::PRoduct1);
  bar->addAction(production);
  connect(production, &QAction::triggered, this, &TMainForm::PRoduct1Click);

  QMenu* window = menu(C::Window1);
  TileVertical1 = named(window, "TileVertical1");
  TileHrizontal1 = named(window, "TileHrizontal1");
  Cascade1 = named(window, "Cascade1");
  ArrangeIcons1 = named(window, "ArrangeIcons1");
  connect(TileVertical1, &QAction::triggered, this, &TMainForm::TileVertical1Click);
  connect(TileHrizontal1, &QAction::triggered, this, &TMainForm::TileHrizontal1Click);
  connect(Cascade1, &QAction::triggered, this, &TMainForm::Cascade1Click);
  connect(ArrangeIcons1, &QAction::triggered, this, &TMainForm::ArrangeIcons1Click);
  // The Window menu's list of pattern windows is rebuilt every time the menu is about to open, so
  // it always matches the open windows.
  connect(window, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowMenu);

  QMenu* help = menu(C::Help1);
  Help2 = named(help, "Help2");
  // There is no help file on this platform.
  Help2->setVisible(false);
  // Without an About box in the Options, the Version item does nothing.
  connect(item(help, C::Version1), &QAction::triggered, this, [this] {
    if (options_.showAbout) options_.showAbout(*this);
  });
}

// The column is 40 pixels wide. autoFillBackground makes the palette's black Window colour
// actually paint behind the panels.
void TMainForm::buildIndicatorColumn() {
  pnlIndicator = new QWidget;
  pnlIndicator->setObjectName(QStringLiteral("pnlIndicator"));
  pnlIndicator->setFixedWidth(40);
  pnlIndicator->setAutoFillBackground(true);
  QPalette black = pnlIndicator->palette();
  black.setColor(QPalette::Window, Qt::black);
  pnlIndicator->setPalette(black);
  auto* column = new QVBoxLayout(pnlIndicator);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(4);
  pnlReceive = new QLabel(pnlIndicator);
  pnlReceive->setObjectName(QStringLiteral("pnlReceive"));
  pnlReceive->setAlignment(Qt::AlignCenter);
  // The receive indicator starts in its idle colour and hidden. tmSyncTimer colours it lime when
  // frames have arrived.
  colourReceiveIndicator(false);
  pnlReceive->hide();
  column->addWidget(pnlReceive);
  const char* names[] = {"pnlNeedleIndi", "pnlScaleIndi", "pnlRepeatIndi", "pnlFrmoutIndi", "pnlOffsetIndi", "pnlDirtyIndi"};
  // Each panel's picture: the setting's letter on the colour the design viewer uses for it.
  const QColor fills[] = {QColor(0, 120, 215), QColor(0, 150, 80), QColor(200, 120, 0),
                          QColor(190, 30, 45), QColor(120, 60, 160), QColor(255, 215, 0)};
  const char* marks[] = {"N", "A", "R", "F", "O", "E"};
  // names, fills and marks each hold one entry per indicator, matched by index. For example, i = 0
  // is "pnlNeedleIndi", drawn as "N" on blue, and i = 5 is "pnlDirtyIndi", drawn as "E" on yellow.
  for (std::size_t i = 0; i < indicators.size(); ++i) {
    auto* indicator = new QLabel(pnlIndicator);
    indicator->setObjectName(QString::fromLatin1(names[i]));
    indicator->setFixedSize(22, 22);
    indicator->setPixmap(ToolIcons::markTile(22, fills[i], QString::fromLatin1(marks[i])));
    // Each indicator stays hidden until the pattern's record calls for it to be shown.
    indicator->hide();
    indicators[i] = indicator;
    column->addWidget(indicator, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
}

// Every text is looked up as "TMainForm." followed by the object name. For example, the File
// menu's key is "TMainForm.File1". This runs again on a language change, so every caption is set
// anew.
void TMainForm::applyTexts() {
  setWindowTitle(serialText("TMainForm.Caption"));
  for (std::size_t i = 0; i < MainControlCount; ++i) {
    QAction* action = controls_[i];
    // Slots in controls_ that were never filled remain null and are skipped.
    if (!action) continue;
    const QByteArray name = "TMainForm." + action->objectName().toLatin1();
    action->setText(serialText(name.constData()));
    const QString hint = serialHint(name.constData());
    // An empty hint leaves the action's tooltip as it was.
    if (!hint.isEmpty()) action->setToolTip(hint);
  }
  for (QAction* action : {English2, Japanese2, Help2, TileVertical1, TileHrizontal1, Cascade1, ArrangeIcons1}) {
    const QByteArray name = "TMainForm." + action->objectName().toLatin1();
    action->setText(serialText(name.constData()));
  }
  // A non-empty otherCaption_ replaces the looked-up text of the Japanese2 item.
  if (!otherCaption_.isEmpty()) Japanese2->setText(otherCaption_);
  // Button widths are recomputed after the captions change, because caption length differs between
  // languages. A caption whose size hint is 30 pixels still gets 44, so every button is at least
  // as wide as it is tall.
  for (QAction* action : tbMode->actions()) {
    if (QWidget* button = tbMode->widgetForAction(action); button && !action->isSeparator())
      button->setMinimumWidth(std::max(44, button->sizeHint().width()));
  }
  pnlReceive->setText(serialText("TMainForm.pnlReceive"));
  pnlIndicator->setToolTip(serialText("TMainForm.pnlIndicator.Hint"));
  pnlIndicator->setAccessibleName(serialText("TMainForm.pnlIndicator.Hint"));
  btnCancel->setText(serialText("TMainForm.btnCancel"));
  // The indicators are pictures; each is named after the command whose setting it shows.
  const char* shows[] = {"TMainForm.tbtnNeedle", "TMainForm.tbtnScale", "TMainForm.tbtnRepeat",
                         "TMainForm.tbtnFrmout", "TMainForm.tbtnOffset", "TMainForm.tbtnEdit"};
  // The sixth indicator, "E", takes the tbtnEdit text as its accessible name.
  for (std::size_t i = 0; i < indicators.size(); ++i) indicators[i]->setAccessibleName(serialText(shows[i]));
  designInformation->setText(serialText("TMainForm.DesignInformation"));
  patternInformation->setAccessibleName(serialText("TMainForm.DesignInformation"));
  // The simple edit panel's texts are applied last, along with the rest, so a language change
  // reaches them too.
  applySimpleEditTexts();
}
