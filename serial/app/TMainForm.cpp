#include "serial/app/TMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include "common/core/SerialSettings.h"
#include "common/services/DataFolder.h"
#include "common/services/LanguageChoice.h"
#include "common/services/QtSettingsStore.h"
#include "common/services/SleepWatcher.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MdiTiling.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/TerminationSignal.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/SerialPatternSend.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TexportMessageForm.h"
#include "serial/link/MachineConnection.h"
#include "serial/patterns/PatternFiles.h"

namespace {

using C = MainControl;
namespace S = SerialSettings;

constexpr int PortWatchInterval = 1000;
constexpr int ReceivePollInterval = 30;

}  // namespace

TMainForm::TMainForm(Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("MainForm"));
  setMainWindow(this);
  useSerialTexts();
  settings_ = openSettings();
  if (options_.connection) {
    connection_ = options_.connection;
  } else {
    if (options_.makeConnection) ownConnection_ = options_.makeConnection(settings());
    if (!ownConnection_) ownConnection_ = std::make_unique<NullConnection>();
    connection_ = ownConnection_.get();
  }
  buildControls();

  if (options_.patterns) {
    patterns_ = options_.patterns;
  } else {
    if (options_.makePatterns) ownPatterns_ = options_.makePatterns(*this);
    if (!ownPatterns_) ownPatterns_ = std::make_unique<NoPatternFiles>();
    patterns_ = ownPatterns_.get();
  }

  // Every frame from the machine goes through the dispatcher; its boxes belong to this window.
  dispatcher_ = new SerialFrameDispatcher(this);
  dispatcher_->setBoxOwner(this);
  connect(dispatcher_, &SerialFrameDispatcher::sendEnableRequested, this, &TMainForm::EnableSendAfterMachineError);
  connect(dispatcher_, &SerialFrameDispatcher::usbSendStopRequested, this, &TMainForm::StopUsbPatternSend);
  connect(btnCancel, &QPushButton::clicked, this, &TMainForm::btnCancelClick);
  wireConnection();
  connect(dispatcher_, &SerialFrameDispatcher::machineStateReported, this,
          [this](int state) { connection_->setMachineState(state); });
  commMethod_ = S::readCommMethod(settings());
  dispatcher_->setSender([this](const Bytes& frame) { return SendToMachineQuiet(commMethod_, frame); });

  // The link method decides whether the port dialog applies.
  state_.rs232c = S::readCommMethod(settings()) == S::cmRs232c;

  StartingOpenPattern = new QTimer(this);
  StartingOpenPattern->setInterval(static_cast<int>(options_.handOverInterval.count()));
  connect(StartingOpenPattern, &QTimer::timeout, this, &TMainForm::StartingOpenPatternTimer);
  tmComWatch = new QTimer(this);
  tmComWatch->setInterval(PortWatchInterval);
  connect(tmComWatch, &QTimer::timeout, this, &TMainForm::tmComWatchTimer);
  tmCommReceive = new QTimer(this);
  tmCommReceive->setInterval(ReceivePollInterval);
  connect(tmCommReceive, &QTimer::timeout, this, &TMainForm::tmCommReceiveTimer);
  tmUSBwatch = new QTimer(this);
  connect(tmUSBwatch, &QTimer::timeout, this, &TMainForm::tmUSBwatchTimer);
  buildUsbTimers();

  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(application, &QGuiApplication::commitDataRequest, this, [this] {
      // The session's end takes the way of an ending signal where the program has one.
      if (!TerminationSignal::requestEnding()) EndSessionCleanup();
    });
  auto* sleep = new SleepWatcher(this);
  connect(sleep, &SleepWatcher::suspending, this, [this] { HandlePowerBroadcast(PBT_APMSUSPEND); });
  connect(sleep, &SleepWatcher::resumed, this, [this] { HandlePowerBroadcast(PBT_APMRESUMESUSPEND); });

  FormCreate();
}

TMainForm::~TMainForm() {
  // A send still running ends first, while the window it fades and covers is whole.
  delete serialSend_;
  serialSend_ = nullptr;
  // The windows go with the frame; their going changes no controls any more.
  mdiArea->disconnect(this);
  for (QMdiSubWindow* window : mdiArea->subWindowList()) window->disconnect(this);
  if (!closeStepsRun_) FormCloseSteps();
  // A link handed in by the caller may outlive this window.
  connection_->setFrameHandler({});
  connection_->setLinkEventHandler({});
  if (mainWindow() == this) setMainWindow(nullptr);
}

QtSettingsStore& TMainForm::settings() { return *settings_; }

std::unique_ptr<QtSettingsStore> TMainForm::openSettings() const {
  return options_.settingsFile.isEmpty() ? openSerialSettings() : QtSettingsStore::forFile(options_.settingsFile);
}

QString TMainForm::moduleFolder() const {
  // Modules are looked for where they are loaded from: beside the program.
  return options_.moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options_.moduleFolder;
}

void TMainForm::FormCreate() {
  // 1. The link settings, as they stand at start.
  QtSettingsStore& store = settings();
  const bool remoteStart = S::readRemoteStart(store);
  const bool oneWay = S::readOneWayMachine(store);
  S::readUsbComNumber(store);
  multiConnection_ = readBool(store, S::ComType, S::DefaultComType);
  // 2. Language; the texts come from the chosen module.
  ChooseLanguage();
  applyTexts();
  // 3. Window state and size of the last run.
  resize(std::max(MinimumWidth, readInt(store, S::MainWidth, S::DefaultMainWidth)),
         std::max(MinimumHeight, readInt(store, S::MainHeight, S::DefaultMainHeight)));
  if (readInt(store, S::MainState, S::DefaultMainState) == 2) setWindowState(Qt::WindowMaximized);
  // 4. The communication select dialog until the operator ticks "from now on".
  if (!readBool(store, S::FromNowOn, S::DefaultFromNowOn) && options_.firstStartDialog) {
    options_.firstStartDialog(*this);
    S::readUsbComNumber(store);
    FollowFirstStartChoice();
  }
  // 5. Start mode: "REMOTE" exactly, else pattern mode with the machine type written back.
  if (remoteStart) {
    state_.remoteMode = true;
    state_.oneWayMachine = oneWay;
    refreshControls();
  } else {
    state_.remoteMode = false;
    // A file that already holds the type in these words is not rewritten: the rewrite would
    // change nothing but cost a backup copy and two disk flushes at every start.
    const std::string_view stored = oneWay ? S::OneWayMachine : S::TwoWayMachine;
    if (store.readText(S::MachineType.section, S::MachineType.name) == stored) {
      state_.oneWayMachine = oneWay;
      refreshControls();
    } else {
      SetMachineType(oneWay);
    }
  }
  // 6. The link.
  StartLink();
  // 7. The data folder is chosen at start (DataFolder); the hand-over timer runs from now on.
  store.sync();
  if (options_.runHandOverTimer) StartingOpenPattern->start();
}

void TMainForm::ChooseLanguage() {
  LanguageChoice choice(settings(), options_.systemLocale, moduleFolder(),
                        QLatin1String(LanguageModules::SerialModuleName), &serialLanguageName);
  const LanguageChoice::Outcome outcome = choice.ChooseAtStart([this](const QString& path) {
    QByteArray bytes;
    if (!LanguageModules::readModule(path, bytes).isEmpty()) return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path)) return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
  });
  language_ = outcome.language;
  English2->setChecked(outcome.englishChecked);
  Japanese2->setChecked(outcome.otherChecked);
  Japanese2->setEnabled(outcome.otherEnabled);
  otherCaption_ = outcome.otherCaption;
}

void TMainForm::StartLink() {
  if (connection_->usesSerialPort()) {
    connection_->start();
    tmComWatch->start();
    tmCommReceive->start();
    return;
  }
  if (connection_->start()) return UsbLinkStarted();
  ShowInformation(this, serialText("SUSBnotReady"));
  tmUSBwatch->start();
}

void TMainForm::refreshControls() {
  state_.patternWindows = static_cast<int>(mdiArea->subWindowList().size());
  const ControlStates states = controlStatesFor(state_);
  for (std::size_t i = 0; i < MainControlCount; ++i) {
    const auto name = static_cast<MainControl>(i);
    if (name == C::tbMode) {
      tbMode->setEnabled(states[name].enabled);
      continue;
    }
    QAction* action = controls_[i];
    if (!action) continue;
    action->setEnabled(states[name].enabled);
    if (action->isCheckable()) action->setChecked(states[name].checked);
  }
  if (state_.patternWindows == 0) patternInformation->clear();
}

void TMainForm::watchSubWindow(QMdiSubWindow* window) {
  if (window->property("zvWatched").toBool()) return;
  window->setProperty("zvWatched", true);
  connect(window, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { refreshControls(); }); });
}

void TMainForm::UpdatePatternControls(bool on) {
  if (on) {
    state_.jumpLinesShown = true;
  } else {
    state_.needleDownShown = false;
    state_.dotSizeShown = false;
    state_.colourBlocksShown = false;
    state_.eachAndDotSizeAllowed = false;
    state_.activeEdited = false;
    patternInformation->clear();
  }
  refreshControls();
}

void TMainForm::UpdateMenusAfterViewClose(bool keep) {
  UpdatePatternControls(keep || mdiArea->subWindowList().size() > 1);
}

void TMainForm::SetMachineType(bool past) {
  state_.oneWayMachine = past;
  S::writeMachineType(settings(), past);
  settings().sync();
  refreshControls();
}

void TMainForm::tbtnSendModeClick() {
  if (state_.simpleEdit) return;
  state_.remoteMode = false;
  refreshControls();
  // The pattern windows are the sub-windows themselves: the path is the sub-window's.
  const QString path = ActivePatternPath();
  if (!path.isEmpty()) setWindowTitle(path);
}

void TMainForm::EnterRemoteModeControls() {
  if (state_.simpleEdit) return;
  EnableEachAndDotSize(false);
  setWindowTitle(serialText("TMainForm.RemoteCaption"));
  state_.remoteMode = true;
  refreshControls();
}

void TMainForm::ReturnToPatternMode() {
  state_.remoteMode = false;
  tbtnSendModeClick();
}

void TMainForm::EnableEachAndDotSize(bool on) {
  state_.eachAndDotSizeAllowed = on;
  refreshControls();
}

void TMainForm::SetSending(bool sending) {
  state_.sending = sending;
  refreshControls();
}

void TMainForm::EnableSendAfterMachineError() {
  QAction* send = control(MainControl::tbtnPatternSend);
  if (!send->isEnabled() && !mdiArea->subWindowList().isEmpty()) send->setEnabled(true);
}

void TMainForm::SetRemoteMode(bool on) { dispatcher_->SetRemoteMode(on); }

void TMainForm::SetProductionShown(bool shown) { dispatcher_->SetProductionShown(shown); }

bool TMainForm::errorDuringSend() const { return dispatcher_->errorDuringSend(); }

void TMainForm::clearErrorDuringSend() { dispatcher_->clearErrorDuringSend(); }

void TMainForm::SetSimpleEdit(bool on) {
  state_.simpleEdit = on;
  // Leaving simple edit ends the Each display.
  if (!on) state_.colourBlocksShown = false;
  ShowSimpleEditInPatternWindows(on);
  refreshControls();
}

void TMainForm::ShowPatternInfo(const PatternFigures* figures) {
  if (!figures || mdiArea->subWindowList().isEmpty()) {
    patternInformation->clear();
    return;
  }
  patternInformation->setText(patternStatusText(*figures));
}

QString TMainForm::PatternInfoText() const { return patternInformation->text(); }

void TMainForm::StartingOpenPatternTimer() {
  // As the file holds them now: a second start writes both values and ends.
  const S::HandOver values = readHandOverNow(settings().fileName());
  const HandOverTick tick = handOverTick(values, options_.commandLineCheck, firstTick_);
  firstTick_ = false;
  if (tick.openHandedOver) TakeHandOver(values);
  switch (tick.commandLine) {
    case HandOverTick::CommandLine::Open:
      patterns_->OpenPatternFile(options_.commandLinePattern);
      break;
    case HandOverTick::CommandLine::TellNotFound:
      // Shown once the tick has returned: the tick never waits for the operator's answer.
      PostMessage(this, MessageBoxKind::Icon::Warning, message(MessageId::STitleWarning),
                  serialText("TMainForm.PatternNotFound"));
      break;
    case HandOverTick::CommandLine::Nothing:
      break;
  }
}

void TMainForm::TakeHandOver(const SerialSettings::HandOver& values) {
  // A hand-over whose clearing could not be written has been opened already; only the
  // clearing is tried again while the file holds it.
  const bool openedAlready = unclearedHandOver_ && *unclearedHandOver_ == values;
  // Cleared before the pattern opens, so that the next start can write its own whatever the
  // open does.
  S::writeHandOverTaken(settings());
  if (settings().sync())
    unclearedHandOver_.reset();
  else
    unclearedHandOver_ = values;
  if (openedAlready) return;
  {
    TexportMessageForm notice(this);
    notice.show();
    notice.close();
  }
  patterns_->OpenPatternFile(QString::fromStdString(values.path));
}

TSendResult TMainForm::SendToMachine(int method, ByteView bytes) {
  const bool enabled = isEnabled();
  setEnabled(false);
  const TSendResult result = SendToMachineQuiet(method, bytes);
  setEnabled(enabled);
  return result;
}

TSendResult TMainForm::SendToMachineQuiet(int method, ByteView bytes) {
  // An unknown method sends nothing, and says so: srOk would report a send that never was.
  if (method < S::cmRs232c || method > S::cmUsbCom) return srTimeOut;
  // The USB pipes are not there yet; a serial link never takes USB sends.
  if (method == S::cmUsb && connection_->usesSerialPort()) return srUsbNotReady;
  return connection_->send(bytes);
}

TSendResult TMainForm::CheckMachineReady() { return connection_->CheckMachineReady(); }

void TMainForm::SetMachineState(int state) { connection_->setMachineState(state); }

int TMainForm::GetMachineState() const { return connection_->machineState(); }

void TMainForm::tmComWatchTimer() { connection_->watchPort(); }

void TMainForm::tmCommReceiveTimer() { connection_->pollReceive(); }

void TMainForm::HandlePowerBroadcast(int event) {
  // The USB link is left alone: its own watch notices a lost device.
  if (!connection_->usesSerialPort()) return;
  if (event == PBT_APMSUSPEND) {
    tmComWatch->stop();
    connection_->closePort();
    tmCommReceive->stop();
  } else if (event == PBT_APMRESUMESUSPEND) {
    // The watch opens the port again at its next tick.
    tmComWatch->start();
    tmCommReceive->start();
  }
}

void TMainForm::FormCloseSteps() {
  if (closeStepsRun_) return;
  closeStepsRun_ = true;
  tmUSBwatch->stop();
  tmSync->stop();
  patterns_->DeleteTempSidecars();
  tmCommReceive->stop();
  tmComWatch->stop();
  StartingOpenPattern->stop();
  connection_->shutDown();
}

void TMainForm::EndSessionCleanup() {
  if (endingSession_) return;
  endingSession_ = true;
  connection_->closePort();
  tmUSBwatch->stop();
  tmSync->stop();
  // The window state is kept before the pattern windows close, however long they take.
  StoreWindowState();
  close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A pattern send holds the window until it ends, unless the session is ending.
  if (serialSend_ && !endingSession_) {
    event->ignore();
    return;
  }
  // Pattern windows may refuse (unsaved changes the operator keeps); then the program runs on,
  // unless the session is ending.
  mdiArea->closeAllSubWindows();
  if (!mdiArea->subWindowList().isEmpty() && !endingSession_) {
    event->ignore();
    return;
  }
  KeepDataAtEnd();
  event->accept();
}

void TMainForm::KeepDataAtEnd() {
  FormCloseSteps();
  StoreWindowState();
}

void TMainForm::StoreWindowState() {
  QtSettingsStore& store = settings();
  const bool maximised = isMaximized();
  const QRect normal = (isMinimized() || maximised) ? normalGeometry() : geometry();
  writeInt(store, S::MainHeight, normal.height());
  writeInt(store, S::MainWidth, normal.width());
  // A minimised window is stored as a normal one.
  writeInt(store, S::MainState, maximised ? 2 : 0);
  store.sync();
  TerminationSignal::progressed();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  keyPressed = true;
  if (event->key() == Qt::Key_Escape) escPressed = true;
  QMainWindow::keyPressEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!state_.simpleEdit && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (DropFiles(event->mimeData())) event->acceptProposedAction();
}

bool TMainForm::DropFiles(const QMimeData* data) {
  if (state_.simpleEdit || !data) return false;
  QStringList paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return false;
  patterns_->OpenDroppedFiles(paths);
  return true;
}

void TMainForm::Close1Click() {
  // The window's own close handling runs; the controls follow once it is gone.
  if (QMdiSubWindow* active = mdiArea->currentSubWindow()) active->close();
  refreshControls();
}

void TMainForm::TileVertical1Click() {
  // "Tile vertical" puts the windows one above another.
  tileSubWindows(mdiArea, TileMode::Horizontal);
}

void TMainForm::TileHrizontal1Click() {
  // "Tile horizontal" puts them side by side.
  tileSubWindows(mdiArea, TileMode::Vertical);
}

void TMainForm::Cascade1Click() { mdiArea->cascadeSubWindows(); }

void TMainForm::ArrangeIcons1Click() { arrangeMinimisedSubWindows(mdiArea); }

void TMainForm::RebuildWindowMenu() {
  QMenu* menu = control(C::Window1)->menu();
  menu->clear();
  menu->addActions({TileVertical1, TileHrizontal1, Cascade1, ArrangeIcons1});
  const QList<QMdiSubWindow*> children = mdiArea->subWindowList(QMdiArea::CreationOrder);
  if (children.isEmpty()) return;
  menu->addSeparator();
  QMdiSubWindow* current = mdiArea->currentSubWindow();
  int number = 0;
  for (QMdiSubWindow* child : children) {
    ++number;
    const QString caption = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(child->windowTitle())
                                        : QStringLiteral("%1 %2").arg(number).arg(child->windowTitle());
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    item->setChecked(child == current);
    QPointer<QMdiSubWindow> target(child);
    connect(item, &QAction::triggered, this, [this, target] {
      if (target) mdiArea->setActiveSubWindow(target);
    });
  }
}

void TMainForm::English2Click() {
  English2->setChecked(true);
  Japanese2->setChecked(false);
  LanguageChoice choice(settings(), options_.systemLocale, moduleFolder(),
                        QLatin1String(LanguageModules::SerialModuleName), &serialLanguageName);
  language_ = choice.ChooseEnglish();
  settings().sync();
  ShowInformation(this, message(MessageId::SProgramReset));
  close();
}

void TMainForm::Japanese2Click() {
  LanguageChoice choice(settings(), options_.systemLocale, moduleFolder(),
                        QLatin1String(LanguageModules::SerialModuleName), &serialLanguageName);
  language_ = choice.ChooseOther();
  const bool other = language_ != LanguageModules::English;
  English2->setChecked(!other);
  Japanese2->setChecked(other);
  settings().sync();
  ShowInformation(this, message(MessageId::SProgramReset));
  close();
}
