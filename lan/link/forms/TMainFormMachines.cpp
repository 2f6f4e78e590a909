// The main window's side of the machine link: the server, one window per machine, the
// connection indicator and the menus that depend on whether machines are connected.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <utility>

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
#include "common/widgets/TerminationSignal.h"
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
  // Every machine leaves: their windows close a few per turn, as when they leave by themselves.
  server_->close();
  windowsToOpen_.clear();
  FormPaint();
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
  sliceTimer_->start();
}

// One slice: the windows of machines that left are closed, then windows are built for the
// machines taken, oldest first, then (once none waits) the windows are moved to their tiled
// places, until the turn's budget is spent. The rest wait for the next turn, after the windows
// built so far have been painted and the operator's input and the machines' frames have been
// handled. No window is built while one waits to close: a machine back under its name gets its
// new window only once the old one is gone, so whatever other parts keep under the name (its
// log file, its production feed) belongs to one window at a time.
void TMainForm::RunWindowSlice() {
  windowSliceScheduled_ = false;
  if (!windowsToOpen_.isEmpty() || !windowsToClose_.isEmpty()) ++windowSlices_;
  using Clock = std::chrono::steady_clock;
  const auto now = options_.windowClock ? options_.windowClock : [] { return Clock::now(); };
  const Clock::time_point start = now();
  bool spent = false;
  while (!spent && !windowsToClose_.isEmpty()) {
    const MachineEntry entry = windowsToClose_.takeFirst();
    if (!entry.subWindow) continue;
    CloseWindowNow(entry);
    spent = now() - start >= options_.windowBudget;
  }
  if (windowsToClose_.isEmpty() && activeLeft_) {
    // The active window was one that closed: the window used last before it becomes active.
    activeLeft_ = false;
    const QList<QMdiSubWindow*> used = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = used.crbegin(); it != used.crend() && !mdiArea->activeSubWindow(); ++it)
      if (linkOfSubWindow_.contains(*it)) mdiArea->setActiveSubWindow(*it);
  }
  QPointer<MachineLink> newest;
  while (!spent && !windowsToOpen_.isEmpty()) {
    const QPointer<MachineLink> link = windowsToOpen_.takeFirst();
    // A machine that left (or was replaced) before its window was built gets none.
    if (!link || !link->isConnected() || !server_->isLive(link)) continue;
    OpenMachineWindow(link, false);
    if (link) link->releaseFrames();
    newest = link;
    spent = now() - start >= options_.windowBudget;
  }
  if (newest && windowsToOpen_.isEmpty()) {
    // The last machine to connect has the active window, as when machines come one by one.
    if (QMdiSubWindow* subWindow = SubWindowOf(newest)) {
      mdiArea->setActiveSubWindow(subWindow);
      server_->setActiveLink(newest);
    }
    // The windows are tiled once the last of them is built (tiling hundreds of windows after
    // every slice would cost more than building them), from the next turn on.
    tileWanted_ = true;
  } else if (windowsToOpen_.isEmpty()) {
    MoveTiledWindows(spent, now, start);
  }
  if (!windowsToOpen_.isEmpty() || !windowsToClose_.isEmpty() || tileWanted_ || !tileMoves_.isEmpty())
    ScheduleWindowSlice();
}

// Moving a window costs QMdiArea a walk over every window (its scroll range): a hall's windows
// are moved to their tiled places a few per turn too.
void TMainForm::MoveTiledWindows(bool& spent, const std::function<std::chrono::steady_clock::time_point()>& now,
                                 std::chrono::steady_clock::time_point start) {
  if (!tileWanted_ && tileMoves_.isEmpty()) return;
  if (tileWanted_) {
    tileWanted_ = false;
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* subWindow : mdiArea->subWindowList(QMdiArea::CreationOrder))
      if (linkOfSubWindow_.contains(subWindow) && subWindow->isVisible() && !subWindow->isMinimized())
        windows << subWindow;
    const QList<QRect> places =
        tileRects(static_cast<int>(windows.size()), mdiArea->viewport()->rect(), TileMode::Vertical);
    tileMoves_.clear();
    for (qsizetype i = 0; i < windows.size(); ++i) tileMoves_.append({windows[i], places[i]});
    if (tileMoves_.isEmpty()) return;
  }
  bool firstMove = true;
  while (!spent && !tileMoves_.isEmpty()) {
    const auto [subWindow, place] = tileMoves_.takeFirst();
    if (!subWindow) continue;
    if (subWindow->isMaximized()) subWindow->showNormal();
    subWindow->setGeometry(place);
    subWindow->setAttribute(Qt::WA_Moved, false);
    // The first window a turn moves costs the area a walk over every other window it has
    // painted: with thousands of windows that one move costs many times what the following
    // ones do, and the budget is for those (it counts from after the first).
    if (std::exchange(firstMove, false)) start = now();
    spent = now() - start >= options_.windowBudget;
  }
  if (tileMoves_.isEmpty()) ++tilePasses_;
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

void TMainForm::OpenMachineWindow(MachineLink* link, bool activate) {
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
  subWindow->move(NewWindowPlace(static_cast<int>(machines_.size()), subWindow->size(), mdiArea->viewport()->rect()));
  subWindow->setAttribute(Qt::WA_Moved, false);
  machines_.insert(link, MachineEntry{subWindow, window});
  linkOfSubWindow_.insert(subWindow, link);
  connect(link, &MachineLink::abortedByMachine, this, [this, link] { MachineAborted(link); });
  connect(link, &MachineLink::receiveTimedOut, this, [this, link] { ReceiveTimedOut(link); });
  // A window shown while enabled makes itself the active one, and activating one window
  // repaints the frame of every other.
  subWindow->setEnabled(false);
  subWindow->show();
  subWindow->setEnabled(true);
  if (activate) {
    mdiArea->setActiveSubWindow(subWindow);
    server_->setActiveLink(link);
  }

  link->send(toBytes(CommandTemplate::MachineStatusRequest));
  window->StartReceiveWait();
}

void TMainForm::ScheduleTile() {
  tileWanted_ = true;
  ScheduleWindowSlice();
}

QPoint TMainForm::NewWindowPlace(int count, const QSize& window, const QRect& area) {
  const int width = std::max(1, window.width());
  const int height = std::max(1, window.height());
  const int columns = std::max(1, area.width() / width);
  const int rows = std::max(1, area.height() / height);
  const int cell = count % (columns * rows);
  // Each further round of the grid stands about a title bar's height lower and to the right,
  // for eight rounds, so that windows of later rounds do not hide earlier ones whole.
  constexpr int RoundStep = 24;
  const int shift = (count / (columns * rows)) % 8 * RoundStep;
  return {area.left() + cell % columns * width + shift, area.top() + cell / columns * height + shift};
}

void TMainForm::ForgetWindowMoves() {
  for (QMdiSubWindow* subWindow : mdiArea->subWindowList()) subWindow->setAttribute(Qt::WA_Moved, false);
}

void TMainForm::CloseMachineConnection(MachineLink* link) {
  programValues().ConnectionClosedLatch = true;
  const MachineEntry entry = machines_.take(link);
  linkOfSubWindow_.remove(entry.subWindow.data());
  if (!entry.subWindow) return;
  // From here on the window belongs to no machine: it sends nothing, asks nothing, and is not
  // found by link or name (a machine connecting again under the name gets a window of its own).
  // The rest waits for the window's slice: a hall leaving at once is handled a few windows per
  // turn.
  entry.window->MachineLeft();
  entry.window->AddLogLine(message(MessageId::SLogOut));
  TerminationSignal::progressed();
  // Closing the active window would hand activation on to the next one, which may be leaving
  // too, and every activation walks all windows: the window used last before it becomes the
  // active one once the departed windows are closed.
  if (mdiArea->activeSubWindow() == entry.subWindow) {
    mdiArea->setActiveSubWindow(nullptr);
    activeLeft_ = true;
  }
  windowsToClose_.append({entry.subWindow, entry.window});
  ScheduleWindowSlice();
}

void TMainForm::CloseWindowNow(const MachineEntry& entry) {
  // Disabled, it is never made the active window again while it goes.
  entry.subWindow->setEnabled(false);
  entry.subWindow->close();
  // Deleted here rather than later, so that its cost falls within the turn's budget.
  delete entry.subWindow.data();
  TerminationSignal::progressed();
}

void TMainForm::CloseAllMachineWindows() {
  const QList<MachineEntry> entries = machines_.values();
  machines_.clear();
  linkOfSubWindow_.clear();
  windowsToOpen_.clear();
  for (const MachineEntry& entry : entries) {
    if (!entry.subWindow) continue;
    entry.window->MachineLeft();
    windowsToClose_.append(entry);
  }
  const QList<MachineEntry> closing = std::exchange(windowsToClose_, {});
  for (const MachineEntry& entry : closing)
    if (entry.subWindow) CloseWindowNow(entry);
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
