/*
 * Builds and runs the LAN program's main window. The constructor resets the program-wide values,
 * starts the background file writer, builds the menus, toolbar, indicator and timers, and creates
 * the LanServer. It then opens the server on the port from the options or the settings, and
 * applies folders, window style, language and window state. Windows of other parts are reached
 * only through the static Windows hooks, and the shown code tests each hook before calling it. The
 * end of the program runs through FormClose, which the closed_ flag makes run once. FormClose is
 * reached from the close event, from aboutToQuit and from the destructor, while session end and
 * sleep take shorter paths through the same steps.
 */
#include "lan/link/forms/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>

#include <cstdio>
#include <utility>

#include "common/services/DataFolder.h"
#include "common/widgets/FormSupport.h"
#include "lan/link/MachineLink.h"  // before LanServer.h, which needs it complete
#include "common/core/LanSettings.h"
#include "common/services/LanguageChoice.h"
#include "common/services/ProgramFileWriter.h"
#include "common/services/QtSettingsStore.h"
#include "common/services/SleepWatcher.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/TerminationSignal.h"
#include "common/widgets/ToolIcons.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineList.h"
#include "lan/link/forms/TAboutBox.h"
#include "lan/link/forms/TChangeForm.h"
#include "lan/link/forms/WriteFailureWarning.h"
#include "lan/ui/ProgramValues.h"

// Set by the constructor. The destructor clears it only while it still points at that window, so a
// second window made later is not unset.
TMainForm* MainForm = nullptr;

// The indicator's colours. Silver is what the indicator shows at start, at first show and after
// sleep.
const QColor TMainForm::Lime(0x00, 0xFF, 0x00);
const QColor TMainForm::Silver(0xC0, 0xC0, 0xC0);
const QColor TMainForm::Red(0xFF, 0x00, 0x00);

namespace {
// Interval of the repeating tmBreakSignal timer. FormClose stops it.
constexpr int BreakSignalMilliseconds = 100;
// Delay of the single-shot start-up timer, counted from the window's first show.
constexpr int StartupMilliseconds = 100;
// Interval of the repeating OrderTimer, which runs only while production control is on.
constexpr int OrderMilliseconds = 8000;
constexpr QSize SmallestSize(600, 400);
constexpr QSize FirstSize(1024, 720);

// The area of the machine windows. QMdiArea's size hint is the largest of all its windows'
// hints, asked for at every layout pass of the main window, and windows coming and going ask
// for a pass each time: with a hall's windows that walk alone filled the turn. The machine
// windows never size the main window, so the hint is the area's own.
class MachineWindowArea : public QMdiArea {
 public:
  using QMdiArea::QMdiArea;
  // Two thirds of the virtual desktop. For example, 1920x1080 gives 1280x720, and with no screen
  // the fallback 1024x768 gives 683x512 after QSize's rounding.
  QSize sizeHint() const override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualSize() : QSize(1024, 768);
    return desktop * 2 / 3;
  }
};

std::string toStd(const QString& text) { return text.toStdString(); }
QString fromStd(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// One function-local set of hooks shared by every TMainForm, made on first use. The parts that
// supply windows fill it before the menus are used.
TMainForm::Windows& TMainForm::windows() {
  static Windows hooks;
  return hooks;
}

// The leading :: reaches the free function of the same name, not this static member, which would
// call itself.
void TMainForm::ShowInformation(QWidget* owner, const QString& text) { ::ShowInformation(owner, text); }

void TMainForm::ShowError(QWidget* owner, const QString& text) { ::ShowError(owner, text); }

// The order of the steps matters. CreateControls runs before FormCreate and ChooseLanguage,
// because both set checks, visibility and texts on the controls it makes.
TMainForm::TMainForm(Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  MainForm = this;
  setMainWindow(this);
  setObjectName(QStringLiteral("MainForm"));
  // An empty module folder means the program's own folder is searched for language modules.
  if (options_.moduleFolder.isEmpty()) options_.moduleFolder = QCoreApplication::applicationDirPath();
  // A store of the window's own is opened only when none is injected. settings() then returns it,
  // so one of the two always exists.
  if (!options_.settings) ownSettings_ = openLanSettings();
  if (!options_.machineList) ownMachineList_ = std::make_unique<MachineList>();
  // The server gets the injected list or the owned one. The owned one lives as long as the window.
  MachineList* machineList = options_.machineList ? options_.machineList : ownMachineList_.get();

  // 1. The program's folder and program-wide values start afresh.
  ProgramValues& values = programValues();
  // Every program-wide value goes back to its default before the start folder is set, so nothing
  // from an earlier window remains.
  values = ProgramValues{};
  values.startFolder = DataFolder::path();
  // Logs and the design-list cache are written off the UI thread from here on.
  fileWriter_ = std::make_unique<ProgramFileWriter>(DataFolder::path(), options_.writeFault);
  // Only the writer's first failure is reported, in a warning box owned by this window.
  connect(fileWriter_.get(), &ProgramFileWriter::firstFailure, this,
          [this](const QString& path, const QString& reason) { ShowWriteFailure(this, path, reason); });

  CreateControls();

  // Parented to the window, so it is deleted with it. Its signals drive the machine windows and
  // the indicator.
  server_ = new LanServer(machineList, this);
  connect(server_, &LanServer::machineConnected, this, &TMainForm::ServerSocket1ClientConnect);
  connect(server_, &LanServer::machineDisconnected, this, &TMainForm::ServerSocket1ClientDisconnect);
  connect(server_, &LanServer::connectionRefused, this, &TMainForm::ConnectionRefused);

  // 2. Settings of the link; from here on machines can connect.
  SettingsStore& store = settings();
  // An engaged optional port wins even when it is 0, which lets the system choose. Only an empty
  // one falls back to the settings.
  serverPort_ = options_.port ? *options_.port : LanSettings::readPort(store);
  values.childMode = LanSettings::readChildMode(store);
  // The port must be read before this. Machines can connect from here on, before the folders and
  // language are set.
  OpenServer();

  // 4. Folders and the window style.
  values.accessFolder = fromStd(readString(store, LanSettings::AccessFolder, ""));
  const QString skin = fromStd(readString(store, LanSettings::FormSkin, ""));
  // An empty style name leaves the current style in place.
  if (!skin.isEmpty()) applyWindowStyle(skin);
  // Doubled slashes are merged, for example "/data//Prod" becomes "/data/Prod".
  values.productionFolder =
      fromStd(LanSettings::readProductControlFolder(store, toStd(values.startFolder))).replace(QStringLiteral("//"), QStringLiteral("/"));

  // Session hooks exist only under a GUI application. A plain core application gets neither of
  // them.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // If an ending signal takes the request, its handler ends the program. Otherwise the window
    // shuts down here directly.
    connect(application, &QGuiApplication::commitDataRequest, this, [this] {
      // The session's end takes the way of an ending signal where the program has one.
      if (!TerminationSignal::requestEnding()) ShutDownForSessionEnd();
    });
    // FormClose runs once, so reaching it here and again from closeEvent or the destructor is
    // harmless.
    connect(application, &QCoreApplication::aboutToQuit, this, [this] { FormClose(); });
  }
  // Parented to the window. Sleep closes the server and the machine windows, and waking opens the
  // server again.
  auto* sleep = new SleepWatcher(this);
  connect(sleep, &SleepWatcher::suspending, this, &TMainForm::SuspendForSleep);
  connect(sleep, &SleepWatcher::resumed, this, &TMainForm::ResumeFromSleep);

  // Last, because it reads the store and sets the production buttons that CreateControls made.
  FormCreate();
}

TMainForm::~TMainForm() {
  // The production main window keeps its settings in this window's store, which is gone by the
  // time the children are deleted: it goes first.
  delete productionMain_.data();
  // Does nothing if the window was already closed.
  FormClose();
  if (MainForm == this) MainForm = nullptr;
  // The module reads its texts from bytes this window owns: it goes first.
  if (languageModule_) {
    // Taken out of the application's list before deletion, so no later lookup reaches a deleted
    // translator. languageModuleBytes_ is a member, so it is destroyed after this body.
    QCoreApplication::removeTranslator(languageModule_);
    delete languageModule_;
    languageModule_ = nullptr;
  }
}

// Precondition: the constructor opened ownSettings_ whenever no store was injected.
SettingsStore& TMainForm::settings() { return options_.settings ? *options_.settings : *ownSettings_; }

void TMainForm::CreateControls() {
  setMinimumSize(SmallestSize);
  resize(FirstSize);
  setWindowIcon(programIcon());

  // The custom area keeps its size hint away from the machine windows' hints.
  mdiArea = new MachineWindowArea(this);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);
  connect(mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::SubWindowActivated);

  // Each action is parented to the window, named for lookups by object name, and wired to one
  // member slot.
  auto action = [this](const char* name, void (TMainForm::*slot)()) {
    auto* created = new QAction(this);
    created->setObjectName(QLatin1String(name));
    connect(created, &QAction::triggered, this, slot);
    return created;
  };

  // Menus and actions start without text; retranslateUi fills every caption.
  File1 = menuBar()->addMenu(QString());
  File1->setObjectName(QStringLiteral("File1"));
  Environment1 = action("Environment1", &TMainForm::Environment1Click);
  ChangeForm1 = action("ChangeForm1", &TMainForm::ChangeForm1Click);
  Language1 = new QMenu(this);
  Language1->setObjectName(QStringLiteral("Language1"));
  English2 = action("English2", &TMainForm::English2Click);
  English2->setCheckable(true);
  // The entry for the language other than English. Its caption can come from the language module
  // through otherCaption_.
  Japanese2 = action("Japanese2", &TMainForm::Japanese2Click);
  Japanese2->setCheckable(true);
  Language1->addAction(English2);
  Language1->addAction(Japanese2);
  Exit1 = new QAction(this);
  Exit1->setObjectName(QStringLiteral("Exit1"));
  // Exit goes through close(), so closeEvent runs FormClose.
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
  File1->addAction(Environment1);
  File1->addAction(ChangeForm1);
  File1->addMenu(Language1);
  File1->addSeparator();
  File1->addAction(Exit1);

  Connection1 = menuBar()->addMenu(QString());
  Connection1->setObjectName(QStringLiteral("Connection1"));
  Open1 = action("Open1", &TMainForm::Open1Click);
  Break1 = action("Break1", &TMainForm::Break1Click);
  Connection1->addAction(Open1);
  Connection1->addAction(Break1);

  // Pattern and Design Layout are actions placed straight on the menu bar, with no submenu.
  Pattern1 = action("Pattern1", &TMainForm::Pattern1Click);
  menuBar()->addAction(Pattern1);
  DesignLayout1 = action("DesignLayout1", &TMainForm::DesignLayout1Click);
  menuBar()->addAction(DesignLayout1);

  Window1 = menuBar()->addMenu(QString());
  Window1->setObjectName(QStringLiteral("Window1"));
  TileVertical1 = action("TileVertical1", &TMainForm::TileVertical1Click);
  TileVertical1->setIcon(ToolIcons::tileVertical());
  TileHorizontal1 = action("TileHorizontal1", &TMainForm::TileHorizontal1Click);
  TileHorizontal1->setIcon(ToolIcons::tileHorizontal());
  Cascade1 = action("Cascade1", &TMainForm::Cascade1Click);
  Cascade1->setIcon(ToolIcons::cascade());
  // The Window menu is rebuilt each time it opens, so its list of machine windows is current.
  connect(Window1, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowMenu);
  // Built once now, so the menu holds its three layout actions before it is first opened.
  RebuildWindowMenu();

  Help1 = menuBar()->addMenu(QString());
  Help1->setObjectName(QStringLiteral("Help1"));
  About1 = action("About1", &TMainForm::About1Click);
  Help1->addAction(About1);

  ToolBar1 = addToolBar(QString());
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->addAction(TileVertical1);
  ToolBar1->addAction(TileHorizontal1);
  ToolBar1->addAction(Cascade1);
  ToolBar1->addSeparator();
  // The toolbar button runs the same slot as the Pattern menu entry.
  tbPatternSelect = action("tbPatternSelect", &TMainForm::Pattern1Click);
  tbPatternSelect->setIcon(ToolIcons::patternSelect());
  ToolBar1->addAction(tbPatternSelect);
  ThreadColor = action("ThreadColor", &TMainForm::ThreadColorClick);
  ThreadColor->setIcon(ToolIcons::threadColor());
  ToolBar1->addAction(ThreadColor);
  PRD_DesignList = action("PRD_DesignList", &TMainForm::PRD_DesignListClick);
  PRD_DesignList->setIcon(ToolIcons::designList());
  ToolBar1->addAction(PRD_DesignList);
  PRD_Management = action("PRD_Management", &TMainForm::PRD_ManagementClick);
  PRD_Management->setIcon(ToolIcons::productionSchedule());
  ToolBar1->addAction(PRD_Management);
  ToolBar1->addSeparator();

  // The connection indicator. Auto-filled background so the colour set on it shows, bold text for
  // the count, and a sunken panel frame.
  pnlClientConnection = new QLabel(ToolBar1);
  pnlClientConnection->setObjectName(QStringLiteral("pnlClientConnection"));
  pnlClientConnection->setAlignment(Qt::AlignCenter);
  pnlClientConnection->setMinimumWidth(48);
  pnlClientConnection->setFrameShape(QFrame::Panel);
  pnlClientConnection->setFrameShadow(QFrame::Sunken);
  pnlClientConnection->setAutoFillBackground(true);
  QFont bold = pnlClientConnection->font();
  bold.setBold(true);
  pnlClientConnection->setFont(bold);
  ToolBar1->addWidget(pnlClientConnection);
  SetIndicatorColour(Silver);
  // Starts at "0". OrderTimerTimer skips dispatching while the text is "0".
  showValue(pnlClientConnection, QStringLiteral("0"));

  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  lblRefused = new QLabel(statusBar());
  lblRefused->setObjectName(QStringLiteral("lblRefused"));
  statusBar()->addPermanentWidget(lblRefused);
  // Hidden until machines are refused at the connection cap.
  lblRefused->hide();

  // Repeats every 100 ms once started. FormClose stops it.
  tmBreakSignal = new QTimer(this);
  tmBreakSignal->setObjectName(QStringLiteral("tmBreakSignal"));
  tmBreakSignal->setInterval(BreakSignalMilliseconds);
  connect(tmBreakSignal, &QTimer::timeout, this, &TMainForm::tmBreakSignalTimer);
  // Single-shot. showEvent starts it only on the first show.
  StartupTimer = new QTimer(this);
  StartupTimer->setObjectName(QStringLiteral("StartupTimer"));
  StartupTimer->setInterval(StartupMilliseconds);
  StartupTimer->setSingleShot(true);
  connect(StartupTimer, &QTimer::timeout, this, &TMainForm::StartupTimerTimer);
  // A zero-interval single-shot timer fires on the next turn of the event loop, not inside the
  // current one.
  sliceTimer_ = new QTimer(this);
  sliceTimer_->setSingleShot(true);
  sliceTimer_->setInterval(0);
  connect(sliceTimer_, &QTimer::timeout, this, &TMainForm::RunWindowSlice);
  // Repeating every 8 s. SetProductionControl starts and stops it.
  OrderTimer = new QTimer(this);
  OrderTimer->setObjectName(QStringLiteral("OrderTimer"));
  OrderTimer->setInterval(OrderMilliseconds);
  connect(OrderTimer, &QTimer::timeout, this, &TMainForm::OrderTimerTimer);

  retranslateUi();
  // The machine controls stay off until a machine connects.
  SetMachineControlsEnabled(false);
}

// Runs from ChooseLanguage and on each LanguageChange event. It sets every caption from the
// translations, falling back to the given English text.
void TMainForm::retranslateUi() {
  //% "ZORVO LAN"
  setWindowTitle(translatedText(QT_TRID_NOOP("TMainForm.Caption"), "ZORVO LAN"));
  //% "File(&F)"
  File1->setTitle(translatedText(QT_TRID_NOOP("TMainForm.File1"), "File(&F)"));
  //% "Environment options(&O)"
  Environment1->setText(translatedText(QT_TRID_NOOP("TMainForm.Environment1"), "Environment options(&O)"));
  //% "Change Form"
  ChangeForm1->setText(translatedText(QT_TRID_NOOP("TMainForm.ChangeForm1"), "Change Form"));
  //% "Language(&L)"
  Language1->setTitle(translatedText(QT_TRID_NOOP("TMainForm.Language1"), "Language(&L)"));
  //% "English(&E)"
  English2->setText(translatedText(QT_TRID_NOOP("TMainForm.English2"), "English(&E)"));
  //% "Other"
  Japanese2->setText(otherCaption_.isEmpty() ? translatedText(QT_TRID_NOOP("TMainForm.Japanese2"), "Other")
                                             : otherCaption_);
  //% "Exit(&X)"
  Exit1->setText(translatedText(QT_TRID_NOOP("TMainForm.Exit1"), "Exit(&X)"));
  //% "Connection(&C)"
  Connection1->setTitle(translatedText(QT_TRID_NOOP("TMainForm.Connection1"), "Connection(&C)"));
  //% "Open(&O)"
  Open1->setText(translatedText(QT_TRID_NOOP("TMainForm.Open1"), "Open(&O)"));
  //% "Break(&B)"
  Break1->setText(translatedText(QT_TRID_NOOP("TMainForm.Break1"), "Break(&B)"));
  //% "Pattern(&P)"
  Pattern1->setText(translatedText(QT_TRID_NOOP("TMainForm.Pattern1"), "Pattern(&P)"));
  //% "Design Layout(&L)"
  DesignLayout1->setText(translatedText(QT_TRID_NOOP("TMainForm.DesignLayout1"), "Design Layout(&L)"));
  //% "Window(&W)"
  Window1->setTitle(translatedText(QT_TRID_NOOP("TMainForm.Window1"), "Window(&W)"));
  //% "Tile vertical(&T)"
  TileVertical1->setText(translatedText(QT_TRID_NOOP("TMainForm.TileVertical1"), "Tile vertical(&T)"));
  //% "Tile horizontal(&I)"
  TileHorizontal1->setText(translatedText(QT_TRID_NOOP("TMainForm.TileHorizontal1"), "Tile horizontal(&I)"));
  //% "Cascade(&C)"
  Cascade1->setText(translatedText(QT_TRID_NOOP("TMainForm.Cascade1"), "Cascade(&C)"));
  //% "Help(&H)"
  Help1->setTitle(translatedText(QT_TRID_NOOP("TMainForm.Help1"), "Help(&H)"));
  //% "About(&A)"
  About1->setText(translatedText(QT_TRID_NOOP("TMainForm.About1"), "About(&A)"));

  // Hints: shown as tool tips and in the status bar. A widget's hint describes it to a screen
  // reader; its name stays its value (the indicator is read as the connection count).
  const auto hint = [](QObject* control, const QString& text) {
    // Actions take a tool tip and a status-bar tip. Widgets also get the hint as their accessible
    // description, leaving their accessible name free for the value they show.
    if (auto* item = qobject_cast<QAction*>(control)) {
      item->setToolTip(text);
      item->setStatusTip(text);
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
      widget->setToolTip(text);
      widget->setStatusTip(text);
      widget->setAccessibleDescription(text);
    }
  };
  //% "Tile vertical"
  hint(TileVertical1, translatedText(QT_TRID_NOOP("TMainForm.TileVertical.Hint"), "Tile vertical"));
  //% "Tile horizontal"
  hint(TileHorizontal1, translatedText(QT_TRID_NOOP("TMainForm.TileHorizontal.Hint"), "Tile horizontal"));
  //% "Cascade"
  hint(Cascade1, translatedText(QT_TRID_NOOP("TMainForm.Cascade.Hint"), "Cascade"));
  //% "Pattern select"
  hint(tbPatternSelect, translatedText(QT_TRID_NOOP("TMainForm.tbPatternSelect.Hint"), "Pattern select"));
  //% "Entry Color List"
  hint(ThreadColor, translatedText(QT_TRID_NOOP("TMainForm.ThreadColor.Hint"), "Entry Color List"));
  //% "Design data list"
  hint(PRD_DesignList, translatedText(QT_TRID_NOOP("TMainForm.PRD_DesignList.Hint"), "Design data list"));
  //% "Production management system"
  hint(PRD_Management,
       translatedText(QT_TRID_NOOP("TMainForm.PRD_Management.Hint"), "Production management system"));
  //% "Disconnect indicator"
  hint(pnlClientConnection,
       translatedText(QT_TRID_NOOP("TMainForm.pnlClientConnection.Hint"), "Disconnect indicator"));
  // The four toolbar-only actions have no caption of their own, so their text copies the hint just
  // set.
  tbPatternSelect->setText(tbPatternSelect->toolTip());
  ThreadColor->setText(ThreadColor->toolTip());
  PRD_DesignList->setText(PRD_DesignList->toolTip());
  PRD_Management->setText(PRD_Management->toolTip());
}

// Installing or removing a translator sends LanguageChange to the windows, and every caption is
// then set again.
void TMainForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslateUi();
  QMainWindow::changeEvent(event);
}

// Runs at the end of the constructor, after the server has been opened.
void TMainForm::FormCreate() {
  // 1. The language of the texts, before the About box and the other windows exist.
  ChooseLanguage();

  // 2. Maximised or normal; a minimised state is never restored.
  const int state = readInt(settings(), LanSettings::MainState, LanSettings::DefaultMainState);
  // A stored 2 maximises the window. 0, 1 or any other value gives a normal window.
  setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);

  // 3. Production control as the environment options last left it (off unless switched on).
  SetProductionControl(LanSettings::readProductControlEnabled(settings()));
}

void TMainForm::ChooseLanguage() {
  // The choice works on the window's settings, the system locale and the folder searched for
  // modules.
  LanguageChoice choice(settings(), options_.systemLocale, options_.moduleFolder);
  QStringList refused;
  // The callback installs the module at the given path. It returns true only when the module was
  // read, loaded and installed, and adds one line to refused for each failure.
  const LanguageChoice::Outcome outcome = choice.ChooseAtStart([this, &refused](const QString& path) {
    // The module is installed from the very bytes that were checked.
    auto bytes = std::make_unique<QByteArray>();
    // An empty fault means the bytes were read and passed the check.
    const QString fault = LanguageModules::readModule(path, *bytes);
    if (!fault.isEmpty()) {
      refused << QStringLiteral("The language module %1 is not used: %2.").arg(QDir::toNativeSeparators(path), fault);
      return false;
    }
    auto* module = new QTranslator(this);
    // A translator loaded from memory reads that memory while it lives, so the bytes are kept in
    // languageModuleBytes_ alongside it.
    if (!module->load(reinterpret_cast<const uchar*>(bytes->constData()), static_cast<int>(bytes->size())) ||
        !QCoreApplication::installTranslator(module)) {
      // Not installed, so it can be deleted at once. The previous module stays in place.
      delete module;
      refused << QStringLiteral("The language module %1 is not used: it cannot be loaded.")
                     .arg(QDir::toNativeSeparators(path));
      return false;
    }
    // The old translator is removed and deleted before its bytes are replaced by the move below.
    if (languageModule_) {
      QCoreApplication::removeTranslator(languageModule_);
      delete languageModule_;
    }
    languageModule_ = module;
    languageModuleBytes_ = std::move(bytes);
    return true;
  });
  // Failures are reported only after the choice is over, each one on standard error and in an
  // error box.
  for (const QString& text : refused) {
    // Told on the terminal too, where the program was started from one.
    std::fprintf(stderr, "ZORVOLAN: %s\n", qPrintable(text));
    ::ShowError(this, text);
  }
  programValues().language = outcome.language;
  English2->setChecked(outcome.englishChecked);
  Japanese2->setChecked(outcome.otherChecked);
  Japanese2->setEnabled(outcome.otherEnabled);
  otherCaption_ = outcome.otherCaption;
  // Sets the texts again now that a module may be installed and otherCaption_ may have changed.
  retranslateUi();
}

// The choice is stored and the program closes. The new language applies at the next start.
void TMainForm::English2Click() {
  English2->setChecked(true);
  Japanese2->setChecked(false);
  LanguageChoice choice(settings(), options_.systemLocale, options_.moduleFolder);
  programValues().language = choice.ChooseEnglish();
  ::ShowInformation(this, message(MessageId::SProgramReset));
  close();
}

void TMainForm::Japanese2Click() {
  LanguageChoice choice(settings(), options_.systemLocale, options_.moduleFolder);
  // ChooseOther can return English, for example when no other module is usable. The checks follow
  // what was returned, not what was clicked.
  const int language = choice.ChooseOther();
  programValues().language = language;
  const bool other = language != LanguageModules::English;
  Japanese2->setChecked(other);
  English2->setChecked(!other);
  ::ShowInformation(this, message(MessageId::SProgramReset));
  close();
}

void TMainForm::Environment1Click() {
  if (windows().environmentOptions) windows().environmentOptions(this);
}

void TMainForm::ChangeForm1Click() {
  // The style changes every window: the machines are let go while the chooser is open.
  const bool wasActive = IsServerActive();
  if (wasActive) StopServer();
  // Half transparent while the chooser is open.
  setWindowOpacity(0.5);
  {
    TChangeForm chooser(settings(), this);
    centreOnMainWindow(&chooser, this);
    chooser.exec();
  }
  // The style is read back from the settings, not from the chooser. An empty value leaves the
  // style unchanged.
  const QString skin = fromStd(readString(settings(), LanSettings::FormSkin, ""));
  if (!skin.isEmpty()) applyWindowStyle(skin);
  setWindowOpacity(1.0);
  // The server is reopened only if it was open before, on serverPort_.
  if (wasActive) OpenServer();
}

void TMainForm::Pattern1Click() {
  if (windows().patternBrowser) windows().patternBrowser(this);
}

void TMainForm::DesignLayout1Click() {
  // std::exchange takes the maker out before it runs, so it runs at most once. A window set
  // directly is used instead of the maker. A null result leaves nothing to show.
  if (!designLayoutWindow_ && makeDesignLayoutWindow_) designLayoutWindow_ = std::exchange(makeDesignLayoutWindow_, nullptr)();
  if (designLayoutWindow_) designLayoutWindow_->exec();
}

void TMainForm::About1Click() {
  // Made on first use; the program deletes it at its end.
  if (!AboutBox) AboutBox = new TAboutBox();
  AboutBox->exec();
}

void TMainForm::TileVertical1Click() {
  // Counted for each tiling from the menu. Cascading is not counted.
  ++tilePasses_;
  tileSubWindows(mdiArea, TileMode::Vertical);
  // Tiling moves every window, so the moves are dropped from QMdiArea's search for free places.
  ForgetWindowMoves();
}

void TMainForm::TileHorizontal1Click() {
  ++tilePasses_;
  tileSubWindows(mdiArea, TileMode::Horizontal);
  ForgetWindowMoves();
}

void TMainForm::Cascade1Click() {
  mdiArea->cascadeSubWindows();
  ForgetWindowMoves();
}

void TMainForm::RebuildWindowMenu() {
  Window1->clear();
  Window1->addAction(TileVertical1);
  Window1->addAction(TileHorizontal1);
  Window1->addAction(Cascade1);
  // Creation order, so numbers stay stable while windows are activated.
  const QList<QMdiSubWindow*> children = mdiArea->subWindowList(QMdiArea::CreationOrder);
  if (children.isEmpty()) return;
  Window1->addSeparator();
  QMdiSubWindow* current = mdiArea->currentSubWindow();
  int number = 0;
  for (QMdiSubWindow* child : children) {
    ++number;
    // Windows 1 to 9 get a keyboard mnemonic, for example "&3 Title". The tenth and later show "10
    // Title" with none.
    const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(child->windowTitle())
                                     : QStringLiteral("%1 %2").arg(number).arg(child->windowTitle());
    QAction* item = Window1->addAction(text);
    item->setCheckable(true);
    item->setChecked(child == current);
    // The guarded pointer lets an entry whose window has since closed do nothing.
    QPointer<QMdiSubWindow> target(child);
    connect(item, &QAction::triggered, this, [this, target] {
      if (target) mdiArea->setActiveSubWindow(target);
    });
  }
}

void TMainForm::ThreadColorClick() {
  // The production actions do nothing while production control is off, even if triggered
  // otherwise.
  if (!productionControl_) return;
  if (windows().threadColorList) windows().threadColorList(this);
}

void TMainForm::PRD_DesignListClick() {
  if (!productionControl_) return;
  // Looks for *.dat files in the DesignData folder under the production folder. With none, an
  // information box shows and the list window is not opened.
  const QDir designData(QDir(programValues().productionFolder).filePath(QStringLiteral("DesignData")));
  if (designData.entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty()) {
    //% "Not found"
    QMessageBox::information(this, translatedText(QT_TRID_NOOP("TMainForm.DesignDataNotFound.Caption"), "Not found"),
                             //% "Design data not found."
                             translatedText(QT_TRID_NOOP("TMainForm.DesignDataNotFound"), "Design data not found."));
    return;
  }
  if (windows().designDataList) windows().designDataList(this);
}

void TMainForm::PRD_ManagementClick() {
  if (!productionControl_) return;
  // Made on first use if the hook is set. A null result leaves nothing to show.
  if (!productionMain_) {
    if (!windows().productionMain) return;
    productionMain_ = windows().productionMain(this);
    if (!productionMain_) return;
  }
  // Shown, raised and activated, so it comes to the front even if already open.
  productionMain_->show();
  productionMain_->raise();
  productionMain_->activateWindow();
}

void TMainForm::SetProductionControl(bool on) {
  productionControl_ = on;
  ThreadColor->setVisible(on);
  PRD_DesignList->setVisible(on);
  PRD_Management->setVisible(on);
  // The production main window exists exactly while production control is on. It is made at
  // once, hidden until its button shows it, so that the machines' progress reaches the master
  // list and finished orders leave it even before the planner first looks.
  if (!on && productionMain_) {
    // Closed and then deleted. The guarded pointer becomes null, so ProductionMainWindow returns
    // null.
    productionMain_->close();
    delete productionMain_.data();
  }
  if (on && !productionMain_ && windows().productionMain) productionMain_ = windows().productionMain(this);
  // The order timer runs only while production control is on.
  if (on)
    OrderTimer->start();
  else
    OrderTimer->stop();
}

void TMainForm::OrderTimerTimer() {
  // With production control off, or with the indicator showing "0", no orders are dispatched.
  if (!productionControl_ || IndicatorText() == QLatin1String("0")) return;
  if (windows().dispatchProductionOrders) windows().dispatchProductionOrders();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show resets the indicator and starts the start-up timer. Later shows, such as
  // restoring from minimised, do nothing more.
  if (shownOnce_) return;
  shownOnce_ = true;
  SetIndicatorColour(Silver);
  StartupTimer->start();
}

void TMainForm::StartupTimerTimer() {
  StartupTimer->stop();
  // A command-line argument takes precedence. It is opened only if it names an existing file, and
  // the stored hand-over is then not looked at.
  if (!options_.arguments.isEmpty()) {
    if (QFileInfo(options_.arguments.first()).isFile()) OpenStartupDesign(0);
    return;
  }
  const std::string handedOver = readString(settings(), LanSettings::StartPatternPath, LanSettings::NoStartPattern);
  // The stored hand-over is used only when it differs from the NoStartPattern marker.
  if (handedOver != LanSettings::NoStartPattern) OpenStartupDesign(1);
}

// Mode 0 opens the first command-line argument. Mode 1 opens the path handed over in the settings.
// Any other mode does nothing.
void TMainForm::OpenStartupDesign(int mode) {
  QString path;
  if (mode == 0) {
    if (options_.arguments.isEmpty()) return;
    path = options_.arguments.first();
  } else if (mode == 1) {
    // The hand-over is used once.
    path = fromStd(LanSettings::takeStartPatternPath(settings()));
    if (path.isEmpty()) return;
  } else {
    return;
  }
  // Set before the viewer hook is called, and set even when no viewer hook is supplied.
  programValues().CurrentDesignPath = path;
  if (windows().startupDesignViewer) windows().startupDesignViewer(this, path);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The base handler then accepts the close.
  FormClose();
  QMainWindow::closeEvent(event);
}

void TMainForm::FormClose() {
  if (closed_) return;
  // Set first, so later calls from aboutToQuit or the destructor return at once.
  closed_ = true;
  // Timers are stopped first, so no tick runs while the machine windows are torn down.
  tmBreakSignal->stop();
  OrderTimer->stop();
  // The server is closed, its log-outs written and the window state stored before the windows are
  // closed.
  KeepMachineRecords();
  CloseAllMachineWindows();
  // What the windows wrote as they closed.
  fileWriter_->Flush(&TerminationSignal::progressed);
}

void TMainForm::KeepMachineRecords() {
  // Every machine's "Log-out" is written as its connection closes; the lines are on disk and
  // the window state is stored before the windows are torn down, which with a hall connected
  // is the longest part of the ending.
  server_->close();
  // Waits for the queued writes, calling the progress callback while it waits.
  fileWriter_->Flush(&TerminationSignal::progressed);
  StoreWindowState();
  TerminationSignal::progressed();
}

void TMainForm::StoreWindowState() {
  SettingsStore& store = settings();
  // Size is stored as it is now. A maximised window stores its maximised size.
  writeInt(store, LanSettings::MainHeight, height());
  writeInt(store, LanSettings::MainWidth, width());
  // Minimised counts as maximised: the program never starts minimised.
  const bool large = isMinimized() || isMaximized();
  writeInt(store, LanSettings::MainState, large ? 2 : 0);
  // The program is ending: a failed write can only be told on the terminal.
  if (ownSettings_ && !ownSettings_->sync())
    std::fprintf(stderr, "ZORVOLAN: the settings file %s could not be written: %s\n",
                 qPrintable(ownSettings_->fileName()), qPrintable(ownSettings_->writeProblem()));
}

// The records are kept and the windows closed first, then the indicator and menus are refreshed,
// and close() runs FormClose.
void TMainForm::ShutDownForSessionEnd() {
  KeepMachineRecords();
  CloseAllMachineWindows();
  FormPaint();
  close();
}

void TMainForm::SuspendForSleep() {
  // All connections close. Waking reopens the server on serverPort_, and machines that return get
  // new windows.
  server_->close();
  CloseAllMachineWindows();
  SetIndicatorColour(Silver);
}

// Opens on serverPort_, which SetServerPort may have changed since start.
void TMainForm::ResumeFromSleep() { OpenServer(); }
