// The main window's side of the machine link: the server, one window per machine, the
// connection indicator and the menus that depend on whether machines are connected.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include "common/protocol/Frames.h"
#include "common/widgets/FormSupport.h"
#include "lan/link/MachineLink.h"  // before LanServer.h, which needs it complete
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/link/LanServer.h"
#include "lan/link/LinkTrace.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineWindow.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/ui/ProgramValues.h"

bool TMainForm::IsServerActive() const { return server_ && server_->isListening(); }

int TMainForm::ConnectionCount() const { return server_ ? server_->connectionCount() : 0; }

void TMainForm::OpenServer() {
  if (!server_->open(static_cast<quint16>(serverPort_))) {
    // The port is taken (another program, or the system has not let it go yet): the server
    // stays stopped, the indicator blinks, and the operator is told which port it is. Posted:
    // this runs from the constructor and from resume as well as from the menu.
    qCWarning(lcLink) << "the server cannot open port" << serverPort_ << ":" << server_->errorString();
    tmBreakSignal->start();
    PostError(this, PortErrorText(serverPort_, server_->errorString()), QStringLiteral("server port"));
    return;
  }
  tmBreakSignal->stop();
  // Machines still connected keep the indicator lime.
  SetIndicatorColour(ConnectionCount() > 0 ? Lime : Silver);
  FormPaint();
}

QString TMainForm::PortErrorText(int port, const QString& reason) {
  return QStringLiteral("%1 %2: %3").arg(message(MessageId::SPort)).arg(port).arg(reason);
}

void TMainForm::StopServer() {
  server_->close();
  CloseAllMachineWindows();
  SetIndicatorColour(Silver);
  tmBreakSignal->start();
}

void TMainForm::tmBreakSignalTimer() { SetIndicatorColour(indicatorColour_ == Silver ? Red : Silver); }

void TMainForm::SetIndicatorColour(const QColor& colour) {
  indicatorColour_ = colour;
  // A widget on a tool bar is painted with the Button role.
  QPalette palette = pnlClientConnection->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Button, colour);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::black);
  pnlClientConnection->setPalette(palette);
}

QColor TMainForm::IndicatorColour() const { return indicatorColour_; }

QString TMainForm::IndicatorText() const { return pnlClientConnection->text(); }

bool TMainForm::IndicatorBlinking() const { return tmBreakSignal->isActive(); }

void TMainForm::SetMachineControlsEnabled(bool anyConnected) {
  Language1->menuAction()->setEnabled(!anyConnected);
  ChangeForm1->setEnabled(!anyConnected);
  TileVertical1->setEnabled(anyConnected);
  TileHorizontal1->setEnabled(anyConnected);
  Cascade1->setEnabled(anyConnected);
}

void TMainForm::FormPaint() {
  const int count = ConnectionCount();
  if (count == 0) {
    if (!tmBreakSignal->isActive()) SetIndicatorColour(Silver);
    SetMachineControlsEnabled(false);
  }
  showValue(pnlClientConnection, QString::number(count));
}

void TMainForm::ServerSocket1ClientConnect(MachineLink* link) {
  SetIndicatorColour(Lime);
  // The connection is kept at once; its window follows within a few turns of the event loop,
  // and what the machine sends meanwhile waits for it in order.
  link->holdFrames();
  windowsToOpen_.append(link);
  ScheduleWindowSlice();
  showValue(pnlClientConnection, QString::number(ConnectionCount()));
  SetMachineControlsEnabled(true);
}

void TMainForm::ScheduleWindowSlice() {
  if (windowSliceScheduled_) return;
  windowSliceScheduled_ = true;
  QMetaObject::invokeMethod(this, [this] { OpenWaitingWindows(); }, Qt::QueuedConnection);
}

// One slice: windows for the machines taken, oldest first, until the turn's budget is spent.
// The rest wait for the next turn, after the windows built so far have been painted and the
// operator's input and the machines' frames have been handled.
void TMainForm::OpenWaitingWindows() {
  windowSliceScheduled_ = false;
  if (windowsToOpen_.isEmpty()) return;
  ++windowSlices_;
  using Clock = std::chrono::steady_clock;
  const auto now = options_.windowClock ? options_.windowClock : [] { return Clock::now(); };
  const Clock::time_point start = now();
  while (!windowsToOpen_.isEmpty()) {
    const QPointer<MachineLink> link = windowsToOpen_.takeFirst();
    // A machine that left (or was replaced) before its window was built gets none.
    if (!link || !link->isConnected() || !server_->isLive(link)) continue;
    OpenMachineWindow(link);
    if (link) link->releaseFrames();
    if (now() - start >= options_.windowBudget) break;
  }
  // The windows are tiled once the last of them is built (tiling hundreds of windows after
  // every slice would cost more than building them).
  if (windowsToOpen_.isEmpty())
    ScheduleTile();
  else
    ScheduleWindowSlice();
}

void TMainForm::ConnectionRefused(int total) {
  // One line in the status bar, kept up to date: never a box per machine.
  //% "Machines refused: %1 (no more than %2 connections can be served)"
  lblRefused->setText(translatedText(QT_TRID_NOOP("TMainForm.lblRefused"),
                                     "Machines refused: %1 (no more than %2 connections can be served)")
                          .arg(total)
                          .arg(server_->connectionCap()));
  lblRefused->show();
}

void TMainForm::ServerSocket1ClientDisconnect(MachineLink* link) {
  CloseMachineConnection(link);
  FormPaint();
}

void TMainForm::OpenMachineWindow(MachineLink* link) {
  if (!link) return;
  // The caption is the machine's name, else its address; two machines of one name are
  // told apart by the link.
  const QString caption = link->displayName().isEmpty() ? link->address().toString() : link->displayName();
  MachineWindow* window = CreateMachineWindow(link, this);
  QWidget* widget = window->widget();
  widget->setWindowTitle(caption);
  QMdiSubWindow* subWindow = mdiArea->addSubWindow(widget);
  subWindow->setAttribute(Qt::WA_DeleteOnClose);
  subWindow->setWindowTitle(caption);
  subWindow->setWindowIcon(windowIcon());
  machines_.insert(link, MachineEntry{subWindow, window});
  linkOfSubWindow_.insert(subWindow, link);
  connect(link, &MachineLink::abortedByMachine, this, [this, link] { MachineAborted(link); });
  connect(link, &MachineLink::receiveTimedOut, this, [this, link] { ReceiveTimedOut(link); });
  subWindow->show();
  mdiArea->setActiveSubWindow(subWindow);
  server_->setActiveLink(link);

  link->send(toBytes(CommandTemplate::MachineStatusRequest));
  window->StartReceiveWait();
}

void TMainForm::ScheduleTile() {
  if (tileScheduled_) return;
  tileScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        tileScheduled_ = false;
        ++tilePasses_;
        tileSubWindows(mdiArea, TileMode::Vertical);
      },
      Qt::QueuedConnection);
}

void TMainForm::CloseMachineConnection(MachineLink* link) {
  programValues().ConnectionClosedLatch = true;
  const MachineEntry entry = machines_.take(link);
  linkOfSubWindow_.remove(entry.subWindow.data());
  if (!entry.subWindow) return;
  entry.window->AddLogLine(message(MessageId::SLogOut));
  entry.subWindow->close();
}

void TMainForm::CloseAllMachineWindows() {
  const QList<MachineEntry> entries = machines_.values();
  machines_.clear();
  linkOfSubWindow_.clear();
  windowsToOpen_.clear();
  for (const MachineEntry& entry : entries)
    if (entry.subWindow) entry.subWindow->close();
  FormPaint();
}

void TMainForm::MachineAborted(MachineLink* link) {
  if (MachineWindow* window = MachineWindowOf(link)) window->AddLogLine(message(MessageId::SAbortedMachine));
  DisconnectSocket(link);
}

void TMainForm::ReceiveTimedOut(MachineLink* link) {
  QMdiSubWindow* subWindow = SubWindowOf(link);
  PostError(subWindow ? static_cast<QWidget*>(subWindow) : this, message(MessageId::SNotGetData));
}

void TMainForm::DisconnectSocket(MachineLink* link) {
  if (server_->isLive(link)) link->disconnectFromMachine();
}

void TMainForm::DisconnectActiveMachine() { DisconnectSocket(ActiveMachineLink()); }

MachineWindow* TMainForm::MachineWindowOf(MachineLink* link) const {
  const auto found = machines_.constFind(link);
  if (found == machines_.constEnd() || !found->subWindow) return nullptr;
  return found->window;
}

QMdiSubWindow* TMainForm::SubWindowOf(MachineLink* link) const {
  const auto found = machines_.constFind(link);
  return found == machines_.constEnd() ? nullptr : found->subWindow.data();
}

MachineWindow* TMainForm::MachineWindowNamed(const QString& name) const {
  return server_ ? MachineWindowOf(server_->linkNamed(name)) : nullptr;
}

QList<MachineWindow*> TMainForm::MachineWindows() const {
  QList<MachineWindow*> windows;
  for (QMdiSubWindow* subWindow : mdiArea->subWindowList(QMdiArea::CreationOrder))
    if (MachineWindow* window = MachineWindowOf(linkOfSubWindow_.value(subWindow))) windows << window;
  return windows;
}

MachineWindow* TMainForm::ActiveMachineWindow() const {
  // The current window stays current while a dialog has the focus.
  QMdiSubWindow* current = mdiArea->currentSubWindow();
  return current ? MachineWindowOf(linkOfSubWindow_.value(current)) : nullptr;
}

MachineLink* TMainForm::ActiveMachineLink() const {
  MachineWindow* window = ActiveMachineWindow();
  return window ? window->link() : nullptr;
}

void TMainForm::SubWindowActivated(QMdiSubWindow* /*window*/) {
  if (server_) server_->setActiveLink(ActiveMachineLink());
}

void TMainForm::RepaintMachineWindows() {
  // Each window takes the height of the current mode, as a new one would.
  for (MachineWindow* window : MachineWindows()) {
    window->ApplyWindowMode();
    window->widget()->update();
  }
}

void TMainForm::SetCreateDialogOpen(MachineLink* link, bool open) {
  if (MachineWindow* window = MachineWindowOf(link)) window->SetCreateDialogOpen(open);
}

void TMainForm::ClearActiveMachineLog() {
  if (MachineWindow* window = ActiveMachineWindow()) window->ClearLog();
}

QStringList TMainForm::ActiveMachineLogLines() const {
  MachineWindow* window = ActiveMachineWindow();
  return window ? window->LogLines() : QStringList();
}
