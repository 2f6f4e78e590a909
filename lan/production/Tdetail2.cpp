/*
 * A dialog that shows one machine's production detail: per-head production, still and running
 * times, its log, its lot size and two bar charts. The constructor builds the controls with the
 * product and log buttons disabled, sends the production summary request through the host, starts
 * the clock and arms the reply check. The owner passes the reply to StoreProductionReply, which
 * keeps the summary and writes the report text. When the reply check fires, tmDetailTimer either
 * loads the grid from that text or tells the planner no data came and closes. Every file path
 * comes from the host folder and the name given to SetMachineName, so that call must come before
 * the window is first shown.
 */
#include "lan/production/Tdetail2.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <string>
#include <utility>

#include "common/core/AtomicFile.h"
#include "common/core/FileWriteQueue.h"
#include "common/protocol/Frames.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/PagePrinting.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/production/ReportGrid.h"
#include "lan/production/ReportPrinting.h"
#include "lan/production/model/MachineLogClear.h"
#include "lan/production/model/ProductionDetail.h"
#include "lan/production/model/ProductionReports.h"
#include "common/reports/ReportCanvas.h"
#include "lan/production/model/ReportTemplates.h"

namespace {

Q_LOGGING_CATEGORY(lcDetail, "zv.production.detail", QtInfoMsg)

// A log file is read up to this size for the window (the machine window keeps it far smaller).
constexpr std::size_t LogReadLimit = 4 << 20;
// The log box selects the newest line's first characters when it opens.
constexpr int LogSelection = 36;
// The most heads the grid shows without scrolling; a machine of more scrolls its grid.
constexpr int HeadsShownWhole = 8;

std::string utf8(const QString& text) { return text.toStdString(); }

// The host's factory supplies the timers when it is set; otherwise each timer is a QtWaitTimer.
std::unique_ptr<WaitTimer> makeTimer(const StateWait::TimerFactory& factory) {
  if (factory) return factory();
  return std::make_unique<QtWaitTimer>();
}

// Gathers the translated texts as UTF-8 for the CSV export and the printout; the six print
// headings are kept in the order listed here.
ProductionDetailTexts detailTexts() {
  ProductionDetailTexts texts;
  texts.title = utf8(message(MessageId::STytleProductionData));
  texts.stillTime = utf8(message(MessageId::STytleStillTime));
  texts.runningTime = utf8(message(MessageId::STytleRunningTime));
  texts.operatingRate = utf8(message(MessageId::STytleOperatingRate));
  texts.csvHeading = utf8(message(MessageId::SFileSvcContents));
  texts.printHeadings = {
      utf8(message(MessageId::STytleHead)),          utf8(message(MessageId::STytleProduction)),
      utf8(message(MessageId::STytleThreadbreak)),   utf8(message(MessageId::STytleProducthour)),
      utf8(message(MessageId::STytleProduct8hours)), utf8(message(MessageId::STytleProduct16hours))};
  return texts;
}

// The view borrows the string's bytes, so it is valid only while `text` lives.
ByteView viewOf(const std::string& text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The log file's bytes as the machine window last saved them (also what its writer still holds).
std::optional<Bytes> logBytes(const std::filesystem::path& file) {
  Bytes bytes;
  // None when readNewestContent reports failure, for example when the file is missing. Callers
  // treat that as "no log".
  if (!readNewestContent(file, LogReadLimit, bytes)) return std::nullopt;
  return bytes;
}

std::vector<std::string> logLines(const Bytes& bytes) {
  return MachineLog::linesFromFileText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The button's text doubles as its tooltip.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(text);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QLineEdit* readOnlyField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

// Ticks at a round step (10, 20, 50, 100, ...) of which at most 8 fit up to `maximum`.
void setRoundTicks(QValueAxis* axis, double maximum) {
  double step = 10;
  // For example, a maximum of 300: 300/10 = 30 and 300/20 = 15 are both above 8, while 300/50 = 6
  // is not. The step is therefore 50, and ticks are anchored at 0.
  for (int factor = 0; maximum / step > 8; factor = (factor + 1) % 3) step *= factor == 1 ? 2.5 : 2;
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
}

}  // namespace

// The C locale keeps the AM/PM marker and digits the same under any system locale; hh with AP
// gives a 12-hour clock.
QString Tdetail2::ClockText(const QDateTime& time) {
  return QLocale::c().toString(time, QStringLiteral("MM/dd/yyyy  APhh:mm:ss"));
}

Tdetail2::Tdetail2(Host host, QWidget* owner) : QDialog(owner), host_(std::move(host)) {
  setObjectName(QStringLiteral("detail2"));
  // Without templates from the host, the built-in report templates are used for the production
  // text schema.
  if (!host_.templates) host_.templates = std::make_shared<BuiltInReportTemplates>();
  keptLotSizeText_ = QStringLiteral("      ");
  buildControls();
  // Both timers exist before anything can call tmDetailTimer or TimerTimer, which use them without
  // checking.
  replyCheck_ = makeTimer(host_.timers);
  clock_ = makeTimer(host_.timers);
  // FormCreate: the request, then the clock and the reply check.
  if (host_.send) {
    const Bytes request = toBytes(CommandTemplate::ProductionSummaryRequest);
    host_.send(ByteView(request.data(), request.size()));
  }
  // The clock shows the time from the start: a print or CSV file made at once carries its date.
  TimerTimer();
  // One wait of ReplyCheckMilliseconds: whatever has arrived by then decides what tmDetailTimer
  // does.
  replyCheck_->start(std::chrono::milliseconds(ReplyCheckMilliseconds), [this] { tmDetailTimer(); });
}

// The wait cursor may still be set if the window is destroyed before the reply check fires.
Tdetail2::~Tdetail2() { restoreCursor(); }

void Tdetail2::buildControls() {
  //% "Detail"
  setWindowTitle(translatedText(QT_TRID_NOOP("Tdetail2.Caption"), "Detail"));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
  resize(610, 513);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  //% "CSV Save"
  spbCsvSave =
      speedButton(this, "spbCsvSave", translatedText(QT_TRID_NOOP("Tdetail2.spbCsvSave"), "CSV Save"));
  //% "Print"
  spbProductPrint =
      speedButton(this, "spbProductPrint", translatedText(QT_TRID_NOOP("Tdetail2.spbProductPrint"), "Print"));
  //% "Print Configuration"
  spbProductPrinterSetup =
      speedButton(this, "spbProductPrinterSetup",
                  translatedText(QT_TRID_NOOP("Tdetail2.spbProductPrinterSetup"), "Print Configuration"));
  //% "Delete Data"
  spbProductReset = speedButton(this, "spbProductReset",
                                translatedText(QT_TRID_NOOP("Tdetail2.spbProductReset"), "Delete Data"));
  for (QWidget* button : {spbCsvSave, spbProductPrint, spbProductPrinterSetup, spbProductReset})
    top->addWidget(button);
  top->addStretch(1);
  edProductClock = new QLineEdit(this);
  edProductClock->setObjectName(QStringLiteral("edProductClock"));
  edProductClock->setReadOnly(true);
  edProductClock->setMinimumWidth(180);
  //% "Clock"
  edProductClock->setAccessibleName(translatedText(QT_TRID_NOOP("Tdetail2.edProductClock"), "Clock"));
  top->addWidget(edProductClock);
  //% "Close"
  btnProductClose = new QPushButton(translatedText(QT_TRID_NOOP("Tdetail2.btnProductClose"), "Close"), this);
  btnProductClose->setObjectName(QStringLiteral("btnProductClose"));
  btnProductClose->setCursor(Qt::PointingHandCursor);
  btnProductClose->setAutoDefault(false);
  top->addWidget(btnProductClose);
  layout->addLayout(top);

  auto* times = new QHBoxLayout;
  //% "min."
  const QString minutes = translatedText(QT_TRID_NOOP("Tdetail2.Minutes"), "min.");
  // Each field gets a caption label, a read-only right-aligned edit stored through the reference,
  // and a unit label, all in one row.
  auto field = [this, times](QLineEdit*& edit, const char* name, const QString& label, const QString& unit) {
    times->addWidget(new QLabel(label, this));
    edit = readOnlyField(this, name);
    edit->setAccessibleName(label);
    times->addWidget(edit);
    times->addWidget(new QLabel(unit, this));
  };
  //% "Still-time"
  field(edStillTime, "edStillTime", translatedText(QT_TRID_NOOP("Tdetail2.StillTime"), "Still-time"),
        minutes);
  //% "Running-time"
  field(edRunningTime, "edRunningTime", translatedText(QT_TRID_NOOP("Tdetail2.RunningTime"), "Running-time"),
        minutes);
  //% "Operating-rate"
  field(edOperatingRate, "edOperatingRate",
        translatedText(QT_TRID_NOOP("Tdetail2.OperatingRate"), "Operating-rate"), QStringLiteral("%"));
  layout->addLayout(times);

  model_ = new ProductionTableModel(this);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  //% "Production of each head"
  DBGrid1->setAccessibleName(translatedText(QT_TRID_NOOP("Tdetail2.DBGrid1"), "Production of each head"));
  DBGrid1->setModel(model_);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  layout->addWidget(DBGrid1, 1);

  auto* panel = new QHBoxLayout;
  //% "Graph"
  spdGraph = speedButton(this, "spdGraph", translatedText(QT_TRID_NOOP("Tdetail2.spdGraph"), "Graph"));
  //% "Lot size"
  spdLotSize =
      speedButton(this, "spdLotSize", translatedText(QT_TRID_NOOP("Tdetail2.spdLotSize"), "Lot size"));
  edLotSize = new QLineEdit(this);
  edLotSize->setObjectName(QStringLiteral("edLotSize"));
  edLotSize->setAccessibleName(spdLotSize->text());
  edLotSize->setAlignment(Qt::AlignRight);
  //% "Set"
  btnLotSizeOk = new QPushButton(translatedText(QT_TRID_NOOP("Tdetail2.btnLotSizeOk"), "Set"), this);
  btnLotSizeOk->setObjectName(QStringLiteral("btnLotSizeOk"));
  btnLotSizeOk->setAutoDefault(false);
  for (QWidget* control : {static_cast<QWidget*>(spdGraph), static_cast<QWidget*>(spdLotSize),
                           static_cast<QWidget*>(edLotSize), static_cast<QWidget*>(btnLotSizeOk)})
    panel->addWidget(control);
  panel->addStretch(1);
  layout->addLayout(panel);

  auto* bottom = new QHBoxLayout;
  auto* logColumn = new QVBoxLayout;
  memoLog = new QPlainTextEdit(this);
  memoLog->setObjectName(QStringLiteral("memoLog"));
  //% "Log"
  memoLog->setAccessibleName(translatedText(QT_TRID_NOOP("Tdetail2.memoLog"), "Log"));
  memoLog->setReadOnly(true);
  memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  logColumn->addWidget(memoLog, 1);
  auto* logButtons = new QHBoxLayout;
  //% "Log Save"
  spbLogSave =
      speedButton(this, "spbLogSave", translatedText(QT_TRID_NOOP("Tdetail2.spbLogSave"), "Log Save"));
  //% "Log Print"
  spbLogPrint =
      speedButton(this, "spbLogPrint", translatedText(QT_TRID_NOOP("Tdetail2.spbLogPrint"), "Log Print"));
  //% "Print Configuration"
  spbLogPrinterSetup =
      speedButton(this, "spbLogPrinterSetup",
                  translatedText(QT_TRID_NOOP("Tdetail2.spbLogPrinterSetup"), "Print Configuration"));
  //% "Log Clear"
  spbLogReset =
      speedButton(this, "spbLogReset", translatedText(QT_TRID_NOOP("Tdetail2.spbLogReset"), "Log Clear"));
  for (QWidget* button : {spbLogSave, spbLogPrint, spbLogPrinterSetup, spbLogReset})
    logButtons->addWidget(button);
  logColumn->addLayout(logButtons);
  bottom->addLayout(logColumn, 1);

  auto* charts = new QVBoxLayout;
  totalChart_ = new QChart;
  totalChart_->setTitle(QStringLiteral("Products(Machine total)"));
  totalChart_->legend()->hide();
  Chart2 = new QChartView(totalChart_, this);
  Chart2->setObjectName(QStringLiteral("Chart2"));
  headChart_ = new QChart;
  headChart_->setTitle(QStringLiteral("       Each head"));
  headChart_->legend()->hide();
  Chart1 = new QChartView(headChart_, this);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  for (QChart* chart : {totalChart_, headChart_}) {
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
  }
  Chart2->setMinimumHeight(110);
  Chart1->setMinimumHeight(200);
  charts->addWidget(Chart2);
  charts->addWidget(Chart1, 1);
  bottom->addLayout(charts, 1);
  // Both charts stay hidden until the Graph button draws them.
  Chart1->hide();
  Chart2->hide();
  layout->addLayout(bottom, 1);

  // At start only the chart panel's two buttons work.
  setProductButtonsEnabled(false);
  setLogButtonsEnabled(false);
  btnProductClose->setEnabled(false);
  edLotSize->setEnabled(false);
  btnLotSizeOk->setEnabled(false);

  connect(btnProductClose, &QPushButton::clicked, this, &Tdetail2::btnProductCloseClick);
  connect(spbCsvSave, &QToolButton::clicked, this, &Tdetail2::spbCsvSaveClick);
  connect(spbProductPrint, &QToolButton::clicked, this, &Tdetail2::spbProductPrintClick);
  connect(spbProductPrinterSetup, &QToolButton::clicked, this, &Tdetail2::spbProductPrinterSetupClick);
  connect(spbProductReset, &QToolButton::clicked, this, &Tdetail2::spbProductResetClick);
  connect(spbLogSave, &QToolButton::clicked, this, &Tdetail2::spbLogSaveClick);
  connect(spbLogPrint, &QToolButton::clicked, this, &Tdetail2::spbLogPrintClick);
  connect(spbLogPrinterSetup, &QToolButton::clicked, this, &Tdetail2::spbLogPrinterSetupClick);
  connect(spbLogReset, &QToolButton::clicked, this, &Tdetail2::spbLogResetClick);
  connect(spdGraph, &QToolButton::clicked, this, &Tdetail2::spdGraphClick);
  connect(spdLotSize, &QToolButton::clicked, this, &Tdetail2::spdLotSizeClick);
  connect(edLotSize, &QLineEdit::textChanged, this, &Tdetail2::edLotSizeChange);
  connect(btnLotSizeOk, &QPushButton::clicked, this, &Tdetail2::btnLotSizeOkClick);
}

void Tdetail2::SetMachineName(const QString& machineName) { hostName_ = machineName; }

// Before SetMachineName, hostName_ is empty, so the path is built from an empty name.
std::filesystem::path Tdetail2::filePath(MachineFileKind kind) const {
  return host_.folder / machineFileName(hostName_.toStdString(), kind);
}

void Tdetail2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show centres the window and loads the log and lot size; a later show keeps what
  // is displayed.
  if (shown_) return;
  shown_ = true;
  centreOnMainWindow(this, parentWidget());
  FormShow();
}

void Tdetail2::FormShow() {
  // The wait cursor is set only while the reply is still awaited. waitCursor_ pairs it with
  // exactly one restore, whether that comes from tmDetailTimer, done or the destructor.
  if (replyCheck_ && !replyReceived_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
  }
  // A log that cannot be read leaves the memo empty and the log buttons disabled.
  if (const auto bytes = logBytes(filePath(MachineFileKind::Log))) {
    QStringList lines;
    for (const std::string& line : logLines(*bytes)) lines << QString::fromStdString(line);
    memoLog->setPlainText(lines.join(u'\n'));
    memoLog->setFocus();
    QTextCursor cursor(memoLog->document());
    // The cursor starts at the top of the document and selects LogSelection characters to the
    // right.
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, LogSelection);
    memoLog->setTextCursor(cursor);
    setLogButtonsEnabled(true);
  }
  const auto batch = readBatchSizeFile(filePath(MachineFileKind::BatchSize));
  // A missing or unreadable batch-size file gives 0 and an empty lot-size field.
  batchSize_ = batch.value_or(0);
  edLotSize->setText(batch ? QString::number(*batch) : QString());
}

void Tdetail2::restoreCursor() {
  if (!waitCursor_) return;
  waitCursor_ = false;
  QApplication::restoreOverrideCursor();
}

void Tdetail2::TimerTimer() {
  // The host's clock replaces the system time when it is given.
  edProductClock->setText(ClockText(host_.now ? host_.now() : QDateTime::currentDateTime()));
  // The timer fires only once, so each tick re-arms it; the clock then updates every
  // ClockMilliseconds until done stops it.
  clock_->start(std::chrono::milliseconds(ClockMilliseconds), [this] { TimerTimer(); });
}

void Tdetail2::StoreProductionReply(const FrameView& frame) {
  std::optional<ProductionSummary> summary = parseProductionReply(frame.bytes());
  // A reply too short to parse is dropped and replyReceived_ stays false, so the reply check ends
  // as if no reply had come.
  if (!summary) {
    qCWarning(lcDetail).noquote() << hostName_ << "production reply of" << frame.size()
                                  << "bytes is too short; dropped";
    return;
  }
  const std::string text = productionText(*summary);
  const WriteResult written = writeFileAtomically(filePath(MachineFileKind::ReportText), viewOf(text));
  if (!written)
    qCWarning(lcDetail).noquote() << hostName_
                                  << "production text not written:" << QString::fromStdString(written.error);
  // The summary is kept even when the text file could not be written, so CSV export and printing
  // still work. Grid loading, however, needs textWritten_.
  textWritten_ = written.ok;
  summary_ = std::move(summary);
  replyReceived_ = true;
}

void Tdetail2::setProductButtonsEnabled(bool on) {
  for (QWidget* button : {spbCsvSave, spbProductPrint, spbProductPrinterSetup, spbProductReset})
    button->setEnabled(on);
}

void Tdetail2::setLogButtonsEnabled(bool on) {
  for (QWidget* button : {spbLogSave, spbLogPrint, spbLogPrinterSetup, spbLogReset}) button->setEnabled(on);
}

// The reply check is stopped so it cannot fire again during the modal messages below.
void Tdetail2::tmDetailTimer() {
  replyCheck_->stop();
  restoreCursor();
  // The message boxes run their own event loop, during which the window may be deleted; `alive`
  // guards the reject after them.
  const QPointer<Tdetail2> alive(this);
  if (replyReceived_) {
    // With a reply the product buttons are enabled even when loading the grid fails. The title
    // changes only on success.
    setProductButtonsEnabled(true);
    btnProductClose->setEnabled(true);
    const WriteResult schema =
        WriteProductionTextSchema(*host_.templates, hostName_.toStdString(), host_.folder);
    if (!schema)
      qCWarning(lcDetail).noquote() << hostName_ << "production schema not written:"
                                    << QString::fromStdString(schema.error);
    // LoadProductionGrid runs only after both the text and the schema were written, because the
    // grid is read from that text.
    if (textWritten_ && schema && LoadProductionGrid()) {
      setWindowTitle(hostName_ + u' ' + message(MessageId::SDetail));
      return;
    }
    ShowError(this, message(MessageId::SNotGetData));
    return;
  }
  // Without a reply only Close is enabled; the information box is shown and the dialog rejects
  // itself.
  btnProductClose->setEnabled(true);
  messageBoxKind().showOk(this, MessageBoxKind::Icon::Information, message(MessageId::STitleError),
                          message(MessageId::SNotGetDataTryAgain));
  if (alive) reject();
}

bool Tdetail2::LoadProductionGrid() {
  // A load problem is logged, yet the grid is still sized and the times are shown. The return
  // value tells whether the grid was filled.
  const ReportGridLoad load = LoadReportGrid(*model_, filePath(MachineFileKind::ReportText));
  if (!load.problem.isEmpty()) qCWarning(lcDetail).noquote() << hostName_ << load.problem;
  fitGridToHeads();
  showTimes();
  return load.shown;
}

void Tdetail2::fitGridToHeads() {
  // The grid holds one row per head: up to HeadsShownWhole of them are shown without
  // scrolling, the log and the charts taking what is left of the window.
  const int rows = std::min(model_->rowCount(), HeadsShownWhole);
  int height = 2 * DBGrid1->frameWidth() + DBGrid1->horizontalHeader()->sizeHint().height();
  for (int row = 0; row < rows; ++row) height += DBGrid1->rowHeight(row);
  const int columnsWidth = DBGrid1->verticalHeader()->sizeHint().width() + DBGrid1->horizontalHeader()->length() +
                           2 * DBGrid1->frameWidth();
  // When the columns are wider than the view, a horizontal scroll bar takes part of the height, so
  // its height is added to keep all counted rows visible.
  if (columnsWidth > DBGrid1->width()) height += DBGrid1->horizontalScrollBar()->sizeHint().height();
  DBGrid1->setMinimumHeight(height);
}

void Tdetail2::showTimes() {
  // Without a summary the time fields keep what they show.
  if (!summary_) return;
  const ProductionDetailTimes times = productionDetailTimes(*summary_);
  edStillTime->setText(QString::number(times.stillMinutes));
  edRunningTime->setText(QString::number(times.runningMinutes));
  edOperatingRate->setText(QString::fromStdString(times.operatingRateText));
}

void Tdetail2::btnProductCloseClick() { reject(); }

QString Tdetail2::chooseSaveFile(const QString& proposedName) {
  // The host's chooser replaces the dialog when it is set. An empty result means cancel. Log Save
  // uses the same dialog, so its default suffix is also csv.
  if (host_.chooseSaveFile) return host_.chooseSaveFile(this, proposedName);
  //% "Save (csv)"
  QFileDialog dialog(this, translatedText(QT_TRID_NOOP("Tdetail2.CsvSave"), "Save (csv)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("CSV(*.csv)"));
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().front();
}

void Tdetail2::spbCsvSaveClick() {
  const QPointer<Tdetail2> alive(this);
  const QString path = chooseSaveFile(QStringLiteral("Emb-Detail"));
  // The dialog runs its own event loop, so the window may be gone when it returns.
  if (!alive || path.isEmpty()) return;
  ExportProductionCsv(path);
}

bool Tdetail2::ExportProductionCsv(const QString& path) {
  // Without a summary nothing is written and nothing is shown; the call just returns false.
  if (!summary_) return false;
  // The clock's current text is written into the CSV, which is why the clock is filled from the
  // constructor on.
  const std::string csv = productionDetailCsv(detailTexts(), *summary_, utf8(edProductClock->text()));
  const WriteResult written = writeLinkedFileAtomically(path.toStdString(), viewOf(csv));
  if (!written) {
    qCWarning(lcDetail).noquote() << "CSV not saved:" << path << QString::fromStdString(written.error);
    ShowError(this, message(MessageId::SReadOnlyNotFound));
  }
  return written.ok;
}

// The host's printer is used when given, otherwise the program's printer.
QPrinter& Tdetail2::printer() { return host_.printer ? *host_.printer : programPrinter(); }

PrinterDialogs& Tdetail2::printerDialogs() {
  return host_.printerDialogs ? *host_.printerDialogs : standardPrinterDialogs();
}

void Tdetail2::spbProductPrintClick() {
  if (!summary_) return;
  const QPointer<Tdetail2> alive(this);
  // The summary, clock and texts are copied before printing, because the print dialogs run an
  // event loop and the drawing callback must not read fields that may change meanwhile.
  const ProductionSummary summary = *summary_;
  const std::string clock = utf8(edProductClock->text());
  const ProductionDetailTexts texts = detailTexts();
  const ReportPrintResult printed = printReport(
      this, printerDialogs(), printer(),
      [&](ReportCanvas& canvas, int a) { printProductionDetail(canvas, texts, summary, clock, a); });
  // An error is shown only when the planner confirmed printing and the job then failed.
  if (alive && printed.confirmed && !printed.job) ShowError(this, printed.job.error);
}

void Tdetail2::spbProductPrinterSetupClick() { setUpReportPrinter(this, printerDialogs(), printer()); }

void Tdetail2::spbProductResetClick() {
  const QPointer<Tdetail2> alive(this);
  // The reset frame is sent only after OK, while the window still exists and a send function is
  // set.
  if (AskOkCancelInformation(this, message(MessageId::SFileDelete)) == mrOk && alive && host_.send) {
    const Bytes reset = productionResetFrame('S');
    host_.send(ByteView(reset.data(), reset.size()));
  }
  if (!alive) return;
  // The reply check is re-armed whether or not the reset was sent, so tmDetailTimer runs again
  // after ReplyCheckMilliseconds.
  replyCheck_->start(std::chrono::milliseconds(ReplyCheckMilliseconds), [this] { tmDetailTimer(); });
}

void Tdetail2::spbLogSaveClick() {
  const QPointer<Tdetail2> alive(this);
  const QString path = chooseSaveFile(QStringLiteral("Log-ON"));
  if (!alive || path.isEmpty()) return;
  // The file's bytes are saved, not the memo's text, so the saved log holds everything read up to
  // LogReadLimit.
  const auto bytes = logBytes(filePath(MachineFileKind::Log));
  const WriteResult written =
      bytes ? writeLinkedFileAtomically(path.toStdString(), ByteView(bytes->data(), bytes->size()))
            : WriteResult{false, "the log cannot be read"};
  if (!written) {
    qCWarning(lcDetail).noquote() << "log not saved:" << path << QString::fromStdString(written.error);
    ShowError(this, message(MessageId::SReadOnlyNotFound));
  }
}

void Tdetail2::spbLogPrintClick() {
  const auto bytes = logBytes(filePath(MachineFileKind::Log));
  // A log that cannot be read prints with no lines.
  const std::vector<std::string> lines = bytes ? logLines(*bytes) : std::vector<std::string>();
  const QPointer<Tdetail2> alive(this);
  const std::string clock = utf8(edProductClock->text());
  const MachineLogPrintTexts texts{utf8(message(MessageId::SLogTitle)), utf8(message(MessageId::SDateTime)),
                                   utf8(message(MessageId::SMessage))};
  QPrinter& target = printer();
  const ReportPrintResult printed = printReport(
      this, printerDialogs(), target,
      [&](ReportCanvas& canvas, int a) { printMachineLog(canvas, texts, lines, clock, a, target.height()); });
  if (alive && printed.confirmed && !printed.job) ShowError(this, printed.job.error);
}

void Tdetail2::spbLogPrinterSetupClick() { setUpReportPrinter(this, printerDialogs(), printer()); }

void Tdetail2::spbLogResetClick() {
  const QPointer<Tdetail2> alive(this);
  MachineLogClear steps;
  // OK counts only while the window still exists, since the question box may outlive it.
  steps.confirm = [this, alive] {
    return AskOkCancelInformation(this, message(MessageId::SFileDelete)) == mrOk && alive;
  };
  // The steps come from the host and this window; clearMachineLog runs them and reports which
  // files it made.
  steps.send = host_.send;
  steps.clearShownLog = [this] { memoLog->clear(); };
  steps.logFile = filePath(MachineFileKind::Log);
  steps.backupFile = filePath(MachineFileKind::LogBackup);
  steps.clearOwnerLog = host_.clearOwnerLog;
  MachineLogFilesCleared files;
  // The warning is logged only when the log was cleared but no empty log file could be made.
  if (clearMachineLog(steps, &files) && !files.emptyLogMade)
    qCWarning(lcDetail).noquote() << hostName_
                                  << "empty log not made:" << QString::fromStdString(files.error);
}

void Tdetail2::spdLotSizeClick() {
  // The current text is kept so it can be restored when the new value is too large or the change
  // is cancelled.
  keptLotSizeText_ = edLotSize->text();
  edLotSize->setEnabled(true);
  btnLotSizeOk->setEnabled(true);
  edLotSize->setFocus();
}

void Tdetail2::edLotSizeChange(const QString& text) {
  // Any text with a character other than a digit clears the whole field.
  if (!isDigitsOnly(utf8(text))) edLotSize->clear();
}

void Tdetail2::btnLotSizeOkClick() {
  const QPointer<Tdetail2> alive(this);
  const QString text = edLotSize->text();
  // An empty field shows SDataExist and returns before editing is closed, so the field stays
  // enabled for another try.
  if (text.isEmpty()) {
    ShowInformation(this, message(MessageId::SDataExist));
    return;
  }
  const auto number = parseBatchSize(utf8(text));
  if (!number) {
    // Larger than a batch size can be: nothing is stored.
    ShowError(this, text + message(MessageId::SOverRange));
    if (!alive) return;
    edLotSize->setText(keptLotSizeText_.trimmed());
  } else {
    bool take = true;
    // A change of a value that was already there is confirmed first; a first value is taken
    // without asking.
    if (!keptLotSizeText_.isEmpty()) {
      take = AskOkCancelInformation(this, message(MessageId::SSureChange)) == mrOk;
      if (!alive) return;
    }
    if (take) {
      // The value goes to batchSize_, to the host and to the batch-size file, in that order. A
      // failed write is reported, but the value still holds in memory and at the host.
      batchSize_ = *number;
      if (host_.setBatchSize) host_.setBatchSize(batchSize_);
      const WriteResult written = writeBatchSizeFile(filePath(MachineFileKind::BatchSize), batchSize_);
      if (!written) {
        qCWarning(lcDetail).noquote()
            << hostName_ << "batch size not written:" << QString::fromStdString(written.error);
        ShowError(this, message(MessageId::SReadOnlyNotFound));
        if (!alive) return;
      }
    } else {
      edLotSize->setText(keptLotSizeText_);
    }
  }
  // Editing closes after a stored, cancelled or over-range value alike.
  edLotSize->setEnabled(false);
  btnLotSizeOk->setEnabled(false);
}

void Tdetail2::spdGraphClick() {
  // Every click redraws the charts from the current summary and lot-size text.
  Chart1->show();
  Chart2->show();
  drawCharts();
}

void Tdetail2::drawCharts() {
  // The bar range uses the lot-size field's text, not batchSize_; text that does not parse counts
  // as 0.
  const std::int32_t batch = parseBatchSize(utf8(edLotSize->text())).value_or(0);
  const ProductionSummary summary = summary_.value_or(ProductionSummary{});
  const std::uint32_t total = productionTotal(summary);

  // Old series and axes are removed first, so that repeated Graph clicks do not stack bars or
  // axes.
  totalChart_->removeAllSeries();
  for (QAbstractAxis* axis : totalChart_->axes()) totalChart_->removeAxis(axis);
  auto* totalSeries = new QHorizontalBarSeries;
  totalSeries->setBarWidth(1.0);
  auto* totalSet = new QBarSet(QStringLiteral("Machine total"));
  totalSet->setColor(Qt::red);
  *totalSet << static_cast<double>(total);
  totalSeries->append(totalSet);
  totalChart_->addSeries(totalSeries);
  auto* totalAxis = new QValueAxis;
  totalAxisMaximum_ = static_cast<double>(machineTotalAxisMaximum(batch, total));
  // The axis spans at least 0 to 1, so a zero maximum still gives a usable axis.
  totalAxis->setRange(0, totalAxisMaximum_ > 0 ? totalAxisMaximum_ : 1);
  totalAxis->setLabelFormat(QStringLiteral("%.0f"));
  setRoundTicks(totalAxis, totalAxisMaximum_);
  totalChart_->addAxis(totalAxis, Qt::AlignBottom);
  totalSeries->attachAxis(totalAxis);
  // A single hidden category gives the one bar a place on the left axis without a visible label.
  auto* hiddenAxis = new QBarCategoryAxis;
  hiddenAxis->append(QStringLiteral(" "));
  hiddenAxis->setVisible(false);
  totalChart_->addAxis(hiddenAxis, Qt::AlignLeft);
  totalSeries->attachAxis(hiddenAxis);

  headChart_->removeAllSeries();
  for (QAbstractAxis* axis : headChart_->axes()) headChart_->removeAxis(axis);
  auto* headSeries = new QHorizontalBarSeries;
  auto* headSet = new QBarSet(QString());
  QStringList positions;
  // A zero bar first, so that head i stands at position i; the axis runs from the top, head 1
  // first, and starts at 1. The chart counts its categories from the bottom.
  for (auto head = summary.heads.rbegin(); head != summary.heads.rend(); ++head) {
    *headSet << static_cast<double>(head->production);
    positions << QString::number(head->number);
  }
  *headSet << 0.0;
  positions << QStringLiteral("0");
  headSeries->append(headSet);
  headChart_->addSeries(headSeries);
  auto* countAxis = new QValueAxis;
  // The axis maximum is derived from the largest single head's production.
  headAxisMaximum_ = ::headAxisMaximum(largestHeadProduction(summary));
  countAxis->setRange(0, headAxisMaximum_);
  countAxis->setLabelFormat(QStringLiteral("%.0f"));
  // Steps of 10, larger ones where they would crowd.
  setRoundTicks(countAxis, headAxisMaximum_);
  headChart_->addAxis(countAxis, Qt::AlignBottom);
  headSeries->attachAxis(countAxis);
  auto* headAxis = new QBarCategoryAxis;
  headAxis->append(positions);
  headAxis->setGridLineVisible(false);
  // The range ends one before the last category, leaving the zero bar out of view. With no heads
  // only "0" exists, so no range is set.
  if (positions.size() > 1) headAxis->setRange(positions.front(), positions.at(positions.size() - 2));
  headChart_->addAxis(headAxis, Qt::AlignLeft);
  headSeries->attachAxis(headAxis);
}

void Tdetail2::done(int result) {
  // FormClose: the timers stop with the window.
  if (replyCheck_) replyCheck_->stop();
  if (clock_) clock_->stop();
  restoreCursor();
  QDialog::done(result);
}
