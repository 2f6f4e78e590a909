/*
 * Builds the production detail dialog and ties it to a HistorySession. The constructor fills a
 * HistorySession::Host with callbacks into the window: sending through the owner's host, running
 * the reply watchdog, waiting for the machine state, redrawing the controls, posting messages,
 * loading a report into the grid and closing. Frames the machine window passes in go straight to
 * the session's Store methods, and the session drives showControls, showMessage and showReport
 * through those callbacks. Report buttons only forward to the session, while CSV save, print and
 * printer setup read session_->data() and session_->kind() and run their dialogs here. Every
 * handler that opens a box or dialog holds a QPointer to the window and checks it when the dialog
 * returns, because the window may be destroyed while the dialog waits.
 */
#include "lan/production/Tdetail3.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/protocol/MachineLog.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/PagePrinting.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/production/ReportGrid.h"
#include "lan/production/ReportPrinting.h"
#include "lan/production/model/MachineLogClear.h"
#include "lan/production/model/ProductionReports.h"

// Every debug line of this window is prefixed with hostName_, so lines from several machine
// windows can be told apart.
Q_LOGGING_CATEGORY(lcDetail3, "zv.production.detail3")

namespace {

// The one font of the window and of its grid, set by pixel size so that it does not change with
// the screen's dots per inch.
QFont arial13() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  return font;
}

// A text-only tool button whose tooltip repeats its text; the caller places it in a layout and
// connects it.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(text);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

// A fixed-width edit that only code fills: the clock and the three operating time values.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setFixedWidth(width);
  return edit;
}

// Goes through UTF-16, so characters outside Latin-1 in a chosen path reach std::filesystem
// without passing through an 8-bit local encoding.
std::filesystem::path pathOf(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace

Tdetail3::Tdetail3(Host host, const QString& hostName, QWidget* parent)
    : QDialog(parent), host_(std::move(host)), hostName_(hostName), printer_(std::make_unique<QPrinter>()) {
  // Without host templates the built-in set is used; builtInTemplates_ owns it and is declared
  // before session_, so it is destroyed after the session that holds a reference to it.
  const ReportTemplateSource* templates = host_.templates;
  if (!templates) {
    builtInTemplates_ = std::make_unique<BuiltInReportTemplates>();
    templates = builtInTemplates_.get();
  }
  // The widgets must exist before any session callback can reach showControls or showReport.
  buildForm();

  HistorySession::Host sessionHost;
  // Without a host sender, frames from the session are dropped.
  sessionHost.send = [this](ByteView frame) {
    if (host_.send) host_.send(frame);
  };
  // The session arms and disarms the single reply watchdog; its timeout comes back as
  // watchdogFired below.
  sessionHost.startWatchdog = [this](std::chrono::milliseconds interval) { watchdog_.start(interval); };
  sessionHost.stopWatchdog = [this] { watchdog_.stop(); };
  sessionHost.checkBusy = [this](std::function<void(int)> done) {
    // Everything the wait needs is copied here: the window, and with it this function, may be
    // gone when the wait returns.
    QPointer<Tdetail3> self(this);
    const std::function<int()> wait = host_.waitForState;
    const std::function<bool()> ownerAlive = host_.ownerAlive;
    // Without a waitForState callback the state counts as MachineBusy at once, without waiting.
    const int state = wait ? wait() : HistorySession::MachineBusy;
    // When the window or the owner machine window went away during the wait, done is never called,
    // so the session gets no answer at all.
    if (!self || (ownerAlive && !ownerAlive())) return;
    done(state);
  };
  // Each session change redraws every control from session_->controls(), not only the ones that
  // changed.
  sessionHost.changed = [this] { showControls(); };
  sessionHost.message = [this](HistorySession::Message message) { showMessage(message); };
  sessionHost.showReport = [this](ReportKind view) { showReport(view); };
  sessionHost.close = [this] { closeWindow(); };
  sessionHost.trace = [this](const std::string& line) {
    qCDebug(lcDetail3).noquote() << hostName_ << QString::fromStdString(line);
  };
  // The session keeps its own copy of the name as a standard string; SetMachineName updates that
  // copy as well.
  session_ = std::make_unique<HistorySession>(std::move(sessionHost), hostName.toStdString(), host_.folder,
                                              *templates);

  // Single shot: it fires once per arming, and only the session's startWatchdog arms it again.
  watchdog_.setSingleShot(true);
  watchdog_.setTimerType(Qt::PreciseTimer);
  connect(&watchdog_, &QTimer::timeout, this, [this] { session_->watchdogFired(); });
  clock_.setInterval(1000);
  // The clock ticks every 1000 ms and only rewrites the clock edit.
  connect(&clock_, &QTimer::timeout, this, &Tdetail3::TimerTimer);
  // Filled once before the first tick, so the clock is not empty during the first second.
  TimerTimer();
  clock_.start();
  // Started last, once every callback the session can reach and both timers are wired.
  session_->start();
}

// Defined here, where HistorySession, QPrinter and BuiltInReportTemplates are complete, as
// destroying their unique_ptr members requires.
Tdetail3::~Tdetail3() = default;

void Tdetail3::buildForm() {
  setObjectName(QStringLiteral("detail3"));
  //% "Detail"
  setWindowTitle(translatedText(QT_TRID_NOOP("Tdetail3.Caption"), "Detail"));
  setFont(arial13());
  resize(738, 609);
  setSizeGripEnabled(true);

  //% "Detailed History"
  reportButtons_[0] = speedButton(this, "spdDetailReport",
                                  translatedText(QT_TRID_NOOP("Tdetail3.spdDetailReport.Hint"), "Detailed History"));
  //% "Simple History"
  reportButtons_[1] = speedButton(this, "spdPowerReport",
                                  translatedText(QT_TRID_NOOP("Tdetail3.spdPowerReport.Hint"), "Simple History"));
  //% "Thread Break History"
  reportButtons_[2] = speedButton(
      this, "spdThreadError", translatedText(QT_TRID_NOOP("Tdetail3.spdThreadError.Hint"), "Thread Break History"));
  //% "Error History"
  reportButtons_[3] = speedButton(this, "spdErrorLog",
                                  translatedText(QT_TRID_NOOP("Tdetail3.spdErrorLog.Hint"), "Error History"));
  // Only the four report buttons can be checked; showControls checks the one that matches the
  // session's pressed report.
  for (QToolButton* button : reportButtons_) button->setCheckable(true);
  //% "Error History Display Switching"
  spdErrorChange = speedButton(this, "spdErrorChange",
                               translatedText(QT_TRID_NOOP("Tdetail3.spdErrorChange.Hint"),
                                              "Error History Display Switching"));
  //% "CSV Save"
  spbCsvSave = speedButton(this, "spbCsvSave", translatedText(QT_TRID_NOOP("Tdetail3.spbCsvSave.Hint"), "CSV Save"));
  //% "Print"
  spbProductPrint =
      speedButton(this, "spbProductPrint", translatedText(QT_TRID_NOOP("Tdetail3.spbProductPrint.Hint"), "Print"));
  //% "Print Configuration"
  spbProductPrinterSetup = speedButton(
      this, "spbProductPrinterSetup",
      translatedText(QT_TRID_NOOP("Tdetail3.spbProductPrinterSetup.Hint"), "Print Configuration"));
  //% "Delete Data"
  spbProductReset = speedButton(this, "spbProductReset",
                                translatedText(QT_TRID_NOOP("Tdetail3.spbProductReset.Hint"), "Delete Data"));
  //% "EMB time Reset"
  spbTimeClear = speedButton(this, "spbTimeClear",
                             translatedText(QT_TRID_NOOP("Tdetail3.spbTimeClear.Hint"), "EMB time Reset"));
  //% "Close"
  btnProductClose = new QPushButton(translatedText(QT_TRID_NOOP("Tdetail3.btnProductClose"), "Close"), this);
  btnProductClose->setObjectName(QStringLiteral("btnProductClose"));
  // Not auto-default, so the button does not become the default button that Enter presses when it
  // has focus.
  btnProductClose->setAutoDefault(false);

  // Two rows of buttons, so that the window keeps its 738 pixels with the buttons' texts: the
  // four reports and Close, then the error view switch and what is done with the shown report.
  auto* top = new QHBoxLayout;
  for (QToolButton* button : reportButtons_) top->addWidget(button);
  top->addStretch();
  top->addWidget(btnProductClose);
  auto* actions = new QHBoxLayout;
  actions->addWidget(spdErrorChange);
  actions->addSpacing(16);
  for (QToolButton* button : {spbCsvSave, spbProductPrint, spbProductPrinterSetup, spbProductReset})
    actions->addWidget(button);
  actions->addStretch();

  // The model and the view are children of the window; LoadReportGrid in showReport refills the
  // model.
  gridModel_ = new ProductionTableModel(this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  //% "History"
  grid_->setAccessibleName(translatedText(QT_TRID_NOOP("Tdetail3.DBGrid1"), "History"));
  grid_->setModel(gridModel_);
  // No edit triggers: the grid only displays the history.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Column widths from the first rows only: a full history has 4096 of them.
  grid_->horizontalHeader()->setResizeContentsPrecision(50);
  grid_->setFont(arial13());
  // Said above the grid when a report cannot be shown, or not every line of it.
  lblGridNotice = new QLabel(this);
  lblGridNotice->setObjectName(QStringLiteral("lblGridNotice"));
  lblGridNotice->setWordWrap(true);
  // Plain text: a problem message is shown exactly as written and never read as rich text.
  lblGridNotice->setTextFormat(Qt::PlainText);
  lblGridNotice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Hidden until showReport has a problem to show; gridNotice returns empty while it is hidden.
  lblGridNotice->hide();

  edProductClock = readOnlyEdit(this, "edProductClock", 180);
  edStillTime = readOnlyEdit(this, "edStillTime", 80);
  edRunningTime = readOnlyEdit(this, "edRunningTime", 80);
  edOperatingRate = readOnlyEdit(this, "edOperatingRate", 70);
  // Along the bottom edge: the times, then the clock and "EMB time Reset".
  auto* bottom = new QHBoxLayout;
  // Each time's caption is its edit's buddy: a screen reader names the edit by it.
  const auto captioned = [this, bottom](const QString& caption, QLineEdit* edit, const QString& unit) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    bottom->addWidget(label);
    bottom->addWidget(edit);
    // The unit follows its edit: minutes for the two times, percent for the rate.
    bottom->addWidget(new QLabel(unit, this));
  };
  //% "min."
  const QString minutes = translatedText(QT_TRID_NOOP("Tdetail3.lblMinutes"), "min.");
  //% "Still-time"
  captioned(translatedText(QT_TRID_NOOP("Tdetail3.lblStillTime"), "Still-time"), edStillTime, minutes);
  //% "Running-time"
  captioned(translatedText(QT_TRID_NOOP("Tdetail3.lblRunningTime"), "Running-time"), edRunningTime, minutes);
  //% "Operating-rate"
  captioned(translatedText(QT_TRID_NOOP("Tdetail3.lblOperatingRate"), "Operating-rate"), edOperatingRate,
            QStringLiteral("%"));
  //% "Clock"
  edProductClock->setAccessibleName(translatedText(QT_TRID_NOOP("Tdetail3.edProductClock"), "Clock"));
  bottom->addStretch();
  auto* clockRow = new QHBoxLayout;
  clockRow->addWidget(edProductClock);
  clockRow->addStretch();
  clockRow->addWidget(spbTimeClear);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(actions);
  layout->addWidget(lblGridNotice);
  // Stretch factor 1: the grid takes all the height that the button rows and the bottom rows
  // leave.
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);
  layout->addLayout(clockRow);

  // The index order of reportButtons_ must match the ReportKind array in showControls: detailed,
  // simple, thread breaks, errors.
  connect(reportButtons_[0], &QToolButton::clicked, this, &Tdetail3::spdDetailReportClick);
  connect(reportButtons_[1], &QToolButton::clicked, this, &Tdetail3::spdPowerReportClick);
  connect(reportButtons_[2], &QToolButton::clicked, this, &Tdetail3::spdThreadErrorClick);
  connect(reportButtons_[3], &QToolButton::clicked, this, &Tdetail3::spdErrorLogClick);
  connect(spdErrorChange, &QToolButton::clicked, this, &Tdetail3::spdErrorChangeClick);
  connect(spbCsvSave, &QToolButton::clicked, this, &Tdetail3::spbCsvSaveClick);
  connect(spbProductPrint, &QToolButton::clicked, this, &Tdetail3::spbProductPrintClick);
  connect(spbProductPrinterSetup, &QToolButton::clicked, this, &Tdetail3::spbProductPrinterSetupClick);
  connect(spbProductReset, &QToolButton::clicked, this, &Tdetail3::spbProductResetClick);
  connect(spbTimeClear, &QToolButton::clicked, this, &Tdetail3::spbTimeClearClick);
  connect(btnProductClose, &QPushButton::clicked, this, &Tdetail3::btnProductCloseClick);
  centreOnMainWindow(this);
}

void Tdetail3::SetMachineName(const QString& machineName) {
  hostName_ = machineName;
  // Both copies change: hostName_ for the title, debug lines and log file names, and the session's
  // data copy that was set from the first name.
  session_->data().hostName = machineName.toStdString();
}

void Tdetail3::StoreProductionReply(const FrameView& frame) {
  // Production replies are not handled by this window: they are only logged with their size and
  // otherwise dropped.
  qCDebug(lcDetail3).noquote() << hostName_ << "production reply of" << frame.size()
                               << "bytes not for this window";
}
// Each reply goes to the session as raw bytes; the window parses none of them itself.
void Tdetail3::StoreOperatingTimes(const FrameView& frame) { session_->StoreOperatingTimes(frame.bytes()); }
void Tdetail3::StoreDetailedHistory(const FrameView& frame) { session_->StoreDetailedHistory(frame.bytes()); }
void Tdetail3::StorePowerHistory(const FrameView& frame) { session_->StorePowerHistory(frame.bytes()); }
void Tdetail3::StoreThreadBreakHistory(const FrameView& frame) { session_->StoreThreadBreakHistory(frame.bytes()); }
void Tdetail3::StoreErrorHistory(const FrameView& frame) { session_->StoreErrorHistory(frame.bytes()); }

QString Tdetail3::clockText() const {
  // host_.now can fix the time. The C locale keeps the AM/PM text and the digits independent of
  // the user's locale; with "AP" the hours are 12-hour, so 21:05:07 shows as PM09:05:07.
  const QDateTime now = host_.now ? host_.now() : QDateTime::currentDateTime();
  return QLocale::c().toString(now, QString::fromLatin1(ClockFormat));
}

// Reads the label's text only while it is shown, so a hidden, stale text is never returned.
QString Tdetail3::gridNotice() const { return lblGridNotice->isHidden() ? QString() : lblGridNotice->text(); }

// The same text also goes into proposed CSV names and printed pages, so they carry the time shown
// on screen.
void Tdetail3::TimerTimer() { edProductClock->setText(clockText()); }

void Tdetail3::showControls() {
  // Mirrors the session's Controls: the four report buttons share one enable flag, and at most one
  // of them is checked because each compares with a different kind.
  const HistorySession::Controls& c = session_->controls();
  static constexpr std::array<ReportKind, 4> kinds = {ReportKind::Detailed, ReportKind::Simple,
                                                      ReportKind::ThreadBreaks, ReportKind::Errors};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    reportButtons_[i]->setEnabled(c.reports);
    reportButtons_[i]->setChecked(c.pressed == kinds[i]);
  }
  // The four output buttons share one flag and are always enabled or disabled together.
  for (QToolButton* button : {spbCsvSave, spbProductPrint, spbProductPrinterSetup, spbProductReset})
    button->setEnabled(c.output);
  spbTimeClear->setEnabled(c.timeReset);
  spdErrorChange->setEnabled(c.errorSwitch);
  btnProductClose->setEnabled(c.close);
  // The wait cursor follows busyCursor; unsetCursor gives the window its parent's cursor again.
  if (c.busyCursor)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
  // The session formats the three values; the edits only show its text.
  edStillTime->setText(QString::fromStdString(session_->stillTimeText()));
  edRunningTime->setText(QString::fromStdString(session_->runningTimeText()));
  edOperatingRate->setText(QString::fromStdString(session_->operatingRateText()));
}

void Tdetail3::showMessage(HistorySession::Message message) {
  // Replies arrive inside the link's frame handling: every box is posted.
  switch (message) {
    case HistorySession::Message::MachineBusy: PostInformation(this, ::message(MessageId::SMachineBusy)); return;
    case HistorySession::Message::MachineInMenu: PostInformation(this, ::message(MessageId::SMachineIsMenu)); return;
    case HistorySession::Message::ReportTextNotWritten:
      //% "The report file could not be written."
      PostError(this, translatedText(QT_TRID_NOOP("Tdetail3.ReportTextNotWritten"),
                                     "The report file could not be written."));
      return;
    case HistorySession::Message::SchemaNotWritten: PostError(this, ::message(MessageId::SNotGetData)); return;
    case HistorySession::Message::NoReplyTryAgain:
      // A missing reply is shown with the information icon but under the error title.
      PostMessage(this, MessageBoxKind::Icon::Information, ::message(MessageId::STitleError),
                  ::message(MessageId::SNotGetDataTryAgain));
      return;
  }
}

void Tdetail3::showReport(ReportKind) {
  // The whole grid is reloaded from the session's current report text file and text.
  const ReportGridLoad load = LoadReportGrid(*gridModel_, session_->reportTextFile(), session_->reportText());
  // What the grid could not show is said above it, where the operator looks.
  if (!load.problem.isEmpty()) qCDebug(lcDetail3).noquote() << hostName_ << "grid:" << load.problem;
  // The label is set every time, so a successful load clears and hides a notice left by an earlier
  // one.
  lblGridNotice->setText(load.problem);
  lblGridNotice->setVisible(!load.problem.isEmpty());
  // Whole time stamps and names: the columns as wide as what they show.
  if (load.shown) grid_->resizeColumnsToContents();
  // From the first shown report on, the title is the machine name, a space, and the detail text.
  setWindowTitle(hostName_ + QLatin1Char(' ') + message(MessageId::SDetail));
}

void Tdetail3::closeWindow() {
  // Both timers stop before done(), so no tick or watchdog timeout reaches the session after the
  // dialog has ended; the result is always Rejected.
  clock_.stop();
  watchdog_.stop();
  done(QDialog::Rejected);
}

// A report button only asks the session; the grid changes only when the session later calls
// showReport.
void Tdetail3::spdDetailReportClick() { session_->requestHistory(ReportKind::Detailed); }
void Tdetail3::spdPowerReportClick() { session_->requestHistory(ReportKind::Simple); }
void Tdetail3::spdThreadErrorClick() { session_->requestHistory(ReportKind::ThreadBreaks); }
void Tdetail3::spdErrorLogClick() { session_->requestHistory(ReportKind::Errors); }
void Tdetail3::spdErrorChangeClick() { session_->switchErrorView(); }

QString Tdetail3::proposedName(ReportKind kind) const {
  // Uses the machine name bytes the machine reported, not hostName_, together with the clock's
  // text as it is now.
  return QString::fromStdString(proposedCsvName(kind, session_->data().reportedMachineNameBytes(),
                                                edProductClock->text().toStdString()));
}

void Tdetail3::saveCsv(ReportKind kind) {
  const QString proposed = proposedName(kind);
  const QPointer<Tdetail3> self(this);
  QString path;
  // A host dialog replaces the platform's; either way an empty path means Cancel.
  if (host_.saveCsv) {
    path = host_.saveCsv(this, proposed);
  } else {
    //% "Save (csv)"
    QFileDialog dialog(this, translatedText(QT_TRID_NOOP("Tdetail3.CsvSave.Title"), "Save (csv)"),
                       QString::fromStdU16String(host_.folder.u16string()), QStringLiteral("CSV(*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(proposed);
    // The path is set only when the dialog is accepted with a selection; anything else leaves it
    // empty.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().front();
  }
  // The dialog ran the event loop: the window may have closed with its machine window.
  if (!self || path.isEmpty()) return;
  // Writes from the session's data for the given kind, not from the rows in the grid.
  const WriteResult written = WriteReportCsv(session_->data(), kind, pathOf(path));
  if (!written) {
    //% "The file could not be written: %1"
    ShowError(this, translatedText(QT_TRID_NOOP("Tdetail3.CsvNotWritten"), "The file could not be written: %1")
                        .arg(QString::fromStdString(written.error)));
  }
}

void Tdetail3::spbCsvSaveClick() {
  // historyOf turns the session's current view into its history; None means there is nothing to
  // save, and the click does nothing.
  const ReportKind history = historyOf(session_->kind());
  if (history == ReportKind::None) return;
  // saveCsv runs a dialog and so the event loop; self decides whether the second save for the
  // detailed history may still run.
  const QPointer<Tdetail3> self(this);
  saveCsv(history);
  // The detailed history also as one line per job.
  if (self && history == ReportKind::Detailed) saveCsv(ReportKind::Detailed | ReportKind::ArrangedCsv);
}

void Tdetail3::spbProductPrintClick() {
  // Host dialogs replace the standard ones; printer_ lives as long as the window, so settings made
  // in printer setup carry over to printing.
  PrinterDialogs& dialogs = host_.printerDialogs ? *host_.printerDialogs : standardPrinterDialogs();
  // Prints the session's data for its current kind, with the clock text on the pages.
  const ReportPrintResult result =
      printProductionHistory(this, dialogs, *printer_, session_->data(), session_->kind(), edProductClock->text());
  // An error box appears only when the print dialog was confirmed and the job then failed; Cancel
  // shows nothing.
  if (result.confirmed && !result.job) ShowError(this, result.job.error);
}

void Tdetail3::spbProductPrinterSetupClick() {
  PrinterDialogs& dialogs = host_.printerDialogs ? *host_.printerDialogs : standardPrinterDialogs();
  setUpReportPrinter(this, dialogs, *printer_);
}

void Tdetail3::spbProductResetClick() {
  // The box runs the event loop: the window may have gone with its machine window meanwhile.
  const QPointer<Tdetail3> self(this);
  // Only OK, and only while the window still exists, leads on to deleteHistory.
  if (AskOkCancelInformation(this, message(MessageId::SFileDelete)) != mrOk || !self) return;
  session_->deleteHistory();
}

void Tdetail3::spbTimeClearClick() {
  const QPointer<Tdetail3> self(this);
  // Asks the same delete question as the history delete, then has the session reset only the still
  // time.
  if (AskOkCancelInformation(this, message(MessageId::SFileDelete)) != mrOk || !self) return;
  session_->resetStillTime();
}

void Tdetail3::btnProductCloseClick() { closeWindow(); }

void Tdetail3::spbLoginClearClick() {
  // clearMachineLog receives each step as a callback and runs them in its own order.
  MachineLogClear steps;
  QPointer<Tdetail3> self(this);
  // The box opens only while the window exists; a window that is already gone counts as Cancel.
  steps.confirm = [self] { return self && AskOkCancelInformation(self, message(MessageId::SFileDelete)) == mrOk; };
  steps.send = [self](ByteView frame) {
    // Frames are sent only while the window exists and the host has a sender.
    if (self && self->host_.send) self->host_.send(frame);
  };
  const std::string host = hostName_.toStdString();
  // Both file names come from the current hostName_, so a name changed through SetMachineName also
  // changes which files are cleared.
  steps.logFile = host_.folder / machineFileName(host, MachineFileKind::Log);
  steps.backupFile = host_.folder / machineFileName(host, MachineFileKind::LogBackup);
  steps.clearOwnerLog = host_.clearOwnerLog;
  clearMachineLog(steps);
}
