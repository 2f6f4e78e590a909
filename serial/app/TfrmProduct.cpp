/*
 * Runs the production window: at construction it sends the production summary request, starts a
 * one-second clock and a 900 ms reply check, and waits. A reply arriving in ParseProductionReply
 * is turned into the fixed-width production text and written to the data folder, and only then is
 * it counted as stored. When the reply check fires, a stored reply enables the buttons and
 * showData loads the table back from that text; otherwise the window reports no data and closes.
 * CSV saving and printing both reread the same text and use summary_, and a reset repeats the
 * ready check, sends its frame and restarts the reply check. Everything outside the window comes
 * through ProductWindowSetup, with real timers, printer and dialogs used when its members are
 * empty.
 */
#include "serial/app/TfrmProduct.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "common/core/AtomicFile.h"
#include "common/formats/FixedWidthTable.h"
#include "common/protocol/Frames.h"
#include "common/reports/ProductionPage.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/PagePrinting.h"
#include "common/widgets/ProductionTableModel.h"
#include "common/widgets/ReportPrinting.h"

namespace {

// Warnings from this window go to their own category, so they can be filtered apart from the rest
// of the program.
Q_LOGGING_CATEGORY(lcProduction, "zorvo.production")

using namespace std::chrono_literals;

// QString::toStdString gives UTF-8, which is what the table, CSV and page helpers receive.
std::string utf8(const QString& text) { return text.toStdString(); }

// The six table headings in column order; the table schema and the printed page use the same list.
std::vector<std::string> columnTitles() {
  return {utf8(message(MessageId::STytleHead)),        utf8(message(MessageId::STytleProduction)),
          utf8(message(MessageId::STytleThreadbreak)), utf8(message(MessageId::STytleProducthour)),
          utf8(message(MessageId::STytleProduct8hours)), utf8(message(MessageId::STytleProduct16hours))};
}

// Each call takes a timer from the injected factory when it is set, otherwise a fresh QtWaitTimer.
std::unique_ptr<WaitTimer> makeTimer(const StateWait::TimerFactory& factory) {
  if (factory) return factory();
  return std::make_unique<QtWaitTimer>();
}

}  // namespace

// The C locale keeps the AM/PM marker in English whatever the system locale is. With AP in the
// format, hh is the 12-hour hour, so 14:05:09 shows as PM02:05:09 after the date and two blanks.
QString TfrmProduct::ClockText(const QDateTime& time) {
  return QLocale::c().toString(time, QStringLiteral("dd/MM/yyyy  APhh:mm:ss"));
}

Bytes TfrmProduct::ResetFrame() { return productionResetFrame('S'); }

// setup_ is moved in and holds every outside dependency for the window's lifetime.
TfrmProduct::TfrmProduct(ProductWindowSetup setup, QWidget* owner) : QDialog(owner), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("frmProduct"));
  //% "Production"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmProduct.Caption"), "Production"));
  // The controls come first, because the timer callbacks write to them.
  buildControls();
  // Created in this order because the factory is asked for the reply check's timer first, then the
  // clock's.
  replyCheck_ = makeTimer(setup_.timers);
  clock_ = makeTimer(setup_.timers);
  // FormCreate: the request, then the clock and the reply check.
  if (setup_.send) setup_.send(toBytes(CommandTemplate::ProductionSummaryRequest));
  // The clock edit stays empty until the first tick, one second after opening; each tick starts
  // the timer again for the next one.
  clock_->start(std::chrono::milliseconds(ClockMilliseconds), [this] { TimerTimer(); });
  replyCheck_->start(std::chrono::milliseconds(ReplyCheckMilliseconds), [this] { tmProductTimer(); });
}

// The wait cursor pushed by showEvent is popped here too, in case the window is destroyed without
// going through done.
TfrmProduct::~TfrmProduct() { restoreCursor(); }

void TfrmProduct::buildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // Tool buttons start disabled and are enabled only once a reply has been stored.
  auto tool = [this, top](QToolButton*& button, const char* name, const QString& text) {
    button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setEnabled(false);
    top->addWidget(button);
  };
  //% "Save(CSV)"
  tool(spbCsvSave, "spbCsvSave", translatedText(QT_TRID_NOOP("TfrmProduct.spbCsvSave"), "Save(CSV)"));
  //% "Print"
  tool(spbProductPrint, "spbProductPrint", translatedText(QT_TRID_NOOP("TfrmProduct.spbProductPrint"), "Print"));
  //% "Printer setup"
  tool(spbProductPrinterSetup, "spbProductPrinterSetup",
       translatedText(QT_TRID_NOOP("TfrmProduct.spbProductPrinterSetup"), "Printer setup"));
  //% "Reset"
  tool(spbProductReset, "spbProductReset", translatedText(QT_TRID_NOOP("TfrmProduct.spbProductReset"), "Reset"));
  top->addStretch(1);
  edProductClock = new QLineEdit(this);
  edProductClock->setObjectName(QStringLiteral("edProductClock"));
  edProductClock->setReadOnly(true);
  edProductClock->setMinimumWidth(200);
  //% "Clock"
  edProductClock->setAccessibleName(translatedText(QT_TRID_NOOP("TfrmProduct.edProductClock"), "Clock"));
  top->addWidget(edProductClock);
  //% "Close"
  btnProductClose = new QPushButton(translatedText(QT_TRID_NOOP("TfrmProduct.btnProductClose"), "Close"), this);
  btnProductClose->setObjectName(QStringLiteral("btnProductClose"));
  // Close stays disabled until the reply check has run, whichever way it ends.
  btnProductClose->setEnabled(false);
  // Not auto-default, so Enter in the dialog does not press Close.
  btnProductClose->setAutoDefault(false);
  top->addWidget(btnProductClose);
  layout->addLayout(top);

  model_ = new ProductionTableModel(this);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  // The table has no caption of its own: it is the window's production data.
  DBGrid1->setAccessibleName(windowTitle());
  // The table only displays data: rows are selected whole, and the user can resize the columns.
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  DBGrid1->setMinimumSize(640, 240);
  layout->addWidget(DBGrid1, 1);

  auto* summary = new QHBoxLayout;
  // Each summary box pairs a read-only, right-aligned edit with a unit label; the edit's
  // accessible name is the box title.
  auto group = [this, summary](QGroupBox*& box, const char* name, QLineEdit*& edit, const char* editName,
                               const QString& title, const QString& unit) {
    box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(box);
    edit = new QLineEdit(box);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setAccessibleName(title);
    row->addWidget(edit);
    row->addWidget(new QLabel(unit, box));
    summary->addWidget(box);
  };
  //% "min."
  const QString minutes = translatedText(QT_TRID_NOOP("TfrmProduct.Minutes"), "min.");
  // Still time, running time and operating rate, titled with the same messages the CSV and the
  // printed page use.
  group(GroupBox3, "GroupBox3", edStillTime, "edStillTime", message(MessageId::STytleStillTime), minutes);
  group(GroupBox1, "GroupBox1", edRunningTime, "edRunningTime", message(MessageId::STytleRunningTime), minutes);
  group(GroupBox2, "GroupBox2", edOperatingRate, "edOperatingRate", message(MessageId::STytleOperatingRate),
        QStringLiteral("%"));
  layout->addLayout(summary);

  connect(spbCsvSave, &QToolButton::clicked, this, &TfrmProduct::spbCsvSaveClick);
  connect(spbProductPrint, &QToolButton::clicked, this, &TfrmProduct::spbProductPrintClick);
  connect(spbProductPrinterSetup, &QToolButton::clicked, this, &TfrmProduct::spbProductPrinterSetupClick);
  connect(spbProductReset, &QToolButton::clicked, this, &TfrmProduct::spbProductResetClick);
  connect(btnProductClose, &QPushButton::clicked, this, &TfrmProduct::btnProductCloseClick);
}

// A wait cursor shows while the reply check is pending. QApplication keeps a stack of override
// cursors, so waitCursor_ makes sure one is pushed at most once and popped once by restoreCursor.
void TfrmProduct::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!waitCursor_ && replyCheck_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
  }
}

// Pops only when a cursor was pushed, so the tick, done and the destructor may all call it.
void TfrmProduct::restoreCursor() {
  if (!waitCursor_) return;
  waitCursor_ = false;
  QApplication::restoreOverrideCursor();
}

// The file name is fixed; only the folder comes from the setup.
QString TfrmProduct::productionTextPath() const {
  return QDir(setup_.dataFolder).filePath(QString::fromLatin1(SerialProductionTextName));
}

void TfrmProduct::ReceiveProductionReply(const FrameView& frame) { ParseProductionReply(frame); }

// A reply that does not parse is logged and ignored, leaving replyStored_ as it was.
void TfrmProduct::ParseProductionReply(const FrameView& frame) {
  std::optional<ProductionSummary> summary = parseProductionReply(frame.bytes());
  if (!summary) {
    qCWarning(lcProduction) << "production reply of" << frame.size() << "bytes is too short; dropped";
    return;
  }
  const std::string text = productionText(*summary);
  // The text is written to disk atomically before any state changes, because showData, the CSV
  // save and printing read the file rather than the summary.
  const WriteResult written = writeFileAtomically(productionTextPath().toStdString(),
                                                  ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (!written) {
    // Without its text the data cannot be shown: the reply counts as none.
    qCWarning(lcProduction).noquote() << "cannot write" << productionTextPath() << ":"
                                      << QString::fromStdString(written.error);
    return;
  }
  // headCount_ and summary_ come from the same reply as the file just written; a later reply
  // replaces all three.
  headCount_ = static_cast<int>(summary->heads.size());
  summary_ = std::move(summary);
  replyStored_ = true;
}

// Uses the injected clock when present; the tick starts the timer again itself, which gives one
// tick each second.
void TfrmProduct::TimerTimer() {
  edProductClock->setText(ClockText(setup_.now ? setup_.now() : QDateTime::currentDateTime()));
  clock_->start(std::chrono::milliseconds(ClockMilliseconds), [this] { TimerTimer(); });
}

// Only the four tool buttons; Close is enabled separately by the caller.
void TfrmProduct::setButtonsEnabled(bool on) {
  for (QWidget* button : {static_cast<QWidget*>(spbCsvSave), static_cast<QWidget*>(spbProductPrint),
                          static_cast<QWidget*>(spbProductPrinterSetup), static_cast<QWidget*>(spbProductReset)})
    button->setEnabled(on);
}

void TfrmProduct::tmProductTimer() {
  // Stopped first, so the check does not fire again while the message box below is open.
  replyCheck_->stop();
  restoreCursor();
  if (replyStored_) {
    setButtonsEnabled(true);
    btnProductClose->setEnabled(true);
    showData();
    return;
  }
  btnProductClose->setEnabled(true);
  // Any partial frame is dropped before the message box, which runs its own event loop while it is
  // open.
  if (setup_.resetReceiveState) setup_.resetReceiveState();
  // The window can be destroyed while the modal message box runs, so reject is called only if the
  // window still exists.
  const QPointer<TfrmProduct> alive(this);
  messageBoxKind().showOk(this, MessageBoxKind::Icon::Information, message(MessageId::STitleError),
                          message(MessageId::SNotGetDataTryAgain));
  if (alive) reject();
}

void TfrmProduct::showData() {
  // The schema built from the headings is used to read the text back and is given to the model, so
  // the columns match.
  const FixedWidthSchema schema = productionTextSchema(columnTitles());
  FixedWidthReadResult read = readFixedWidthFile(productionTextPath().toStdString(), schema);
  // A file that cannot be read leaves an empty table but still fills the summary edits; the error
  // is shown last, over the filled window.
  if (read)
    model_->setTable(std::move(read.table), schema);
  else
    model_->setTable({}, schema);
  if (summary_) {
    edStillTime->setText(QString::number(summary_->stillMinutes));
    edRunningTime->setText(QString::number(summary_->RunningMinutes()));
    edOperatingRate->setText(QString::fromStdString(operatingRateText(summary_->OperatingRate())));
  }
  if (!read) ShowError(this, QString::fromStdString(read.error->Text()));
}

// Opens the production text and reads at most FixedWidthFileLimit bytes, decoded as Latin-1 so
// each byte maps to one character and toLatin1 later restores the bytes unchanged. When the file
// cannot be opened, *ok is false and the text is empty.
QString TfrmProduct::productionTextForUse(bool* ok) {
  QFile file(productionTextPath());
  *ok = file.open(QIODevice::ReadOnly);
  if (!*ok) return QString();
  return QString::fromLatin1(file.read(static_cast<qint64>(FixedWidthFileLimit)));
}

// The path comes from the injected chooser or from a save dialog that adds the csv suffix; a
// cancelled choice, or no reply stored yet, returns without writing.
void TfrmProduct::spbCsvSaveClick() {
  QString path;
  if (setup_.chooseCsvFile) {
    path = setup_.chooseCsvFile(this);
  } else {
    //% "Save (csv)"
    QFileDialog dialog(this, translatedText(QT_TRID_NOOP("TfrmProduct.CsvSave"), "Save (csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("CSV(*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().front();
  }
  if (path.isEmpty() || !summary_) return;
  bool read = false;
  const QString text = productionTextForUse(&read);
  const ProductionCsvTexts texts{utf8(message(MessageId::STytleStillTime)), utf8(message(MessageId::STytleRunningTime)),
                                 utf8(message(MessageId::STytleOperatingRate)),
                                 utf8(message(MessageId::SFileSvcContents))};
  // The operating rate is taken from its edit as shown and the still and running minutes from the
  // stored summary, followed by the production text.
  const std::string csv = productionCsv(texts, summary_->stillMinutes, summary_->TotalMinusStill(),
                                        utf8(edOperatingRate->text()), text.toLatin1().toStdString());
  // When the text could not be read, nothing is written, and a failed result carrying that reason
  // goes down the same warning and error path as a failed write.
  const WriteResult written =
      read ? writeFileAtomically(path.toStdString(), ByteView(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()))
           : WriteResult{false, "cannot read " + productionTextPath().toStdString()};
  if (!written) {
    qCWarning(lcProduction).noquote() << "CSV not saved:" << QString::fromStdString(written.error);
    ShowError(this, message(MessageId::SReadOnlyNotFound));
  }
}

// An injected printer or dialogs object is used as given; otherwise the program-wide printer and
// the standard dialogs are used.
QPrinter& TfrmProduct::printer() { return setup_.printer ? *setup_.printer : programPrinter(); }

PrinterDialogs& TfrmProduct::printerDialogs() {
  return setup_.printerDialogs ? *setup_.printerDialogs : standardPrinterDialogs();
}

// Nothing can be printed before a reply is stored.
void TfrmProduct::spbProductPrintClick() {
  if (!summary_) return;
  // The page is made before the dialog: the window may be gone when the dialog returns.
  bool read = false;
  const QString text = productionTextForUse(&read);
  const std::string gap = "  ";
  ProductionPage page;
  page.title = utf8(message(MessageId::STytleProductionData));
  page.clock = utf8(edProductClock->text());
  page.times = {utf8(message(MessageId::STytleStillTime)) + gap + std::to_string(summary_->stillMinutes),
                utf8(message(MessageId::STytleRunningTime)) + gap + std::to_string(summary_->TotalMinusStill()),
                utf8(message(MessageId::STytleOperatingRate)) + gap + utf8(edOperatingRate->text())};
  page.headings = columnTitles();
  // The rows are cut from the production text using the head count of the same reply.
  page.rows = productionPrintRows(text.toLatin1().toStdString(), headCount_);
  const QPointer<TfrmProduct> alive(this);
  // The page is captured by reference and is a local that outlives the printReport call; the
  // painting callback passes its second argument straight to printProductionPage.
  const ReportPrintResult printed = printReport(this, printerDialogs(), printer(), [&page](ReportCanvas& canvas, int a) {
    printProductionPage(canvas, page, a);
  });
  // An error is shown only if the window still exists, the operator confirmed the print dialog and
  // the job itself failed.
  if (alive && printed.confirmed && !printed.job) ShowError(this, printed.job.error);
}

// Page setup acts on the same printer that printing uses, so its choices carry over.
void TfrmProduct::spbProductPrinterSetupClick() { printerDialogs().PageSetup(this, printer()); }

// Runs the ready check synchronously under a wait cursor, then sends the reset and waits for a
// reply as at opening.
void TfrmProduct::spbProductResetClick() {
  const QPointer<TfrmProduct> alive(this);
  ReadyRefusal refusal = ReadyRefusal::None;
  {
    WaitCursor waiting;
    // No second click while the check waits.
    setEnabled(false);
    // Without an injected check the machine is treated as timed out, so no reset is sent.
    refusal = setup_.checkMachineReady ? setup_.checkMachineReady() : ReadyRefusal::TimeOut;
    // The window may be gone once the check returns; nothing of it is touched then.
    if (!alive) return;
    setEnabled(true);
  }
  // Any refusal is shown and closes the window instead of sending the reset.
  if (refusal != ReadyRefusal::None) {
    ShowReadyRefusal(this, refusal);
    if (alive) reject();
    return;
  }
  if (setup_.send) setup_.send(ResetFrame());
  if (!alive) return;
  // The same 900 ms reply check as at opening decides whether data is shown again or the window
  // closes.
  replyCheck_->start(std::chrono::milliseconds(ReplyCheckMilliseconds), [this] { tmProductTimer(); });
}

void TfrmProduct::btnProductCloseClick() { reject(); }

// Accepting, rejecting and closing the window all end here, so neither timer can fire on a closed
// window.
void TfrmProduct::done(int result) {
  // FormClose: the timers stop with the window.
  if (replyCheck_) replyCheck_->stop();
  if (clock_) clock_->stop();
  restoreCursor();
  QDialog::done(result);
}
