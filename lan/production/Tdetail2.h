#pragma once
// "Detail": the production detail window of the machines outside the detail group. Opening it
// asks the machine for its production summary (R "RS" 0xFF); 200 ms later either the reply has
// come (I "%C" 0xFF, handed in by the machine window) and the window shows the production text
// <host>.zvo through its schema <host>.sch in the grid with still time, running time and
// operating rate, or it says "It could not get data.Please try again." and closes. The operator
// saves the data as CSV, prints it, resets the machine's counts (then the 200 ms check again),
// sets a batch size (kept in <host>.prd and handed to the machine's link), looks at two bar
// charts (the machine total against the batch size, and each head), and reads, saves, prints or
// clears the machine's message log <host>.lgh. The files are in the data folder. A clock shows
// the time each second.
//
// The window belongs to one machine window: every frame goes out through that machine's link
// and only that machine's replies reach it. It closes with its machine window.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/core/Bytes.h"
#include "common/formats/ProductionSummary.h"
#include "common/protocol/MachineLog.h"
#include "common/services/StateWait.h"
#include "lan/link/forms/MachineWindowParts.h"

class PrinterDialogs;
class ProductionTableModel;
class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTableView;
class QToolButton;
class ReportTemplateSource;

class Tdetail2 : public QDialog, public ProductionDetailReceiver {
  Q_OBJECT
 public:
  static constexpr int ReplyCheckMilliseconds = 200;
  static constexpr int ClockMilliseconds = 1000;

  // What the window needs of its machine window and of the program.
  struct Host {
    // Sends a frame to the window's machine (its link).
    std::function<void(ByteView frame)> send;
    // The machine's link takes the batch size.
    std::function<void(int batchSize)> setBatchSize;
    // Clears the machine window's own log lines.
    std::function<void()> clearOwnerLog;
    // Where the machine's files are.
    std::filesystem::path folder;
    // The schema templates ("$edc.sch"); none: the built-in ones.
    std::shared_ptr<const ReportTemplateSource> templates;
    // The reply check's timer and the clock's; none: real ones.
    StateWait::TimerFactory timers;
    // The time the clock shows; none: now.
    std::function<QDateTime()> now;
    // The printer and its dialogs; none: the program's printer and the standard dialogs.
    QPrinter* printer = nullptr;
    PrinterDialogs* printerDialogs = nullptr;
    // The save dialog ("Save (csv)") with the proposed name; an empty path: cancelled. None:
    // the standard file dialog.
    std::function<QString(QWidget* owner, const QString& proposedName)> chooseSaveFile;
  };

  // The clock's text: month/day/year, two blanks, AM or PM and the 12-hour time.
  static QString ClockText(const QDateTime& time);

  explicit Tdetail2(Host host, QWidget* owner = nullptr);
  ~Tdetail2() override;

  // ---- ProductionDetailReceiver
  QDialog* dialog() override { return this; }
  void SetMachineName(const QString& machineName) override;
  void StoreProductionReply(const FrameView& frame) override;
  void StoreOperatingTimes(const FrameView&) override {}
  void StoreDetailedHistory(const FrameView&) override {}
  void StorePowerHistory(const FrameView&) override {}
  void StoreThreadBreakHistory(const FrameView&) override {}
  void StoreErrorHistory(const FrameView&) override {}

  // ---- controls, by their given names
  QLineEdit* edProductClock = nullptr;
  QPushButton* btnProductClose = nullptr;
  QToolButton* spbCsvSave = nullptr;
  QToolButton* spbProductPrint = nullptr;
  QToolButton* spbProductPrinterSetup = nullptr;
  QToolButton* spbProductReset = nullptr;
  QLineEdit* edStillTime = nullptr;
  QLineEdit* edRunningTime = nullptr;
  QLineEdit* edOperatingRate = nullptr;
  QTableView* DBGrid1 = nullptr;
  QToolButton* spdGraph = nullptr;
  QToolButton* spdLotSize = nullptr;
  QLineEdit* edLotSize = nullptr;
  QPushButton* btnLotSizeOk = nullptr;
  QPlainTextEdit* memoLog = nullptr;
  QToolButton* spbLogSave = nullptr;
  QToolButton* spbLogPrint = nullptr;
  QToolButton* spbLogPrinterSetup = nullptr;
  QToolButton* spbLogReset = nullptr;
  QChartView* Chart1 = nullptr;  // each head
  QChartView* Chart2 = nullptr;  // the machine total

  // ---- what the window holds, for tests
  bool replyReceived() const { return replyReceived_; }
  const std::optional<ProductionSummary>& summary() const { return summary_; }
  const ProductionTableModel& tableModel() const { return *model_; }
  std::int32_t batchSize() const { return batchSize_; }
  std::filesystem::path filePath(MachineFileKind kind) const;
  // The axis maxima the charts were drawn with.
  double headAxisMaximum() const { return headAxisMaximum_; }
  double totalAxisMaximum() const { return totalAxisMaximum_; }

  // ---- event handlers
  void TimerTimer();
  void tmDetailTimer();
  void btnProductCloseClick();
  void spbCsvSaveClick();
  bool ExportProductionCsv(const QString& path);
  void spbProductPrintClick();
  void spbProductPrinterSetupClick();
  void spbProductResetClick();
  void spbLogSaveClick();
  void spbLogPrintClick();
  void spbLogPrinterSetupClick();
  void spbLogResetClick();
  void spdGraphClick();
  void spdLotSizeClick();
  void edLotSizeChange(const QString& text);
  void btnLotSizeOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void buildControls();
  void FormShow();
  void setProductButtonsEnabled(bool on);
  void setLogButtonsEnabled(bool on);
  bool LoadProductionGrid();
  void fitGridToHeads();
  void showTimes();
  void restoreCursor();
  QPrinter& printer();
  PrinterDialogs& printerDialogs();
  QString chooseSaveFile(const QString& proposedName);
  void drawCharts();

  Host host_;
  QString hostName_;
  std::unique_ptr<WaitTimer> replyCheck_;
  std::unique_ptr<WaitTimer> clock_;
  ProductionTableModel* model_ = nullptr;
  QChart* headChart_ = nullptr;
  QChart* totalChart_ = nullptr;
  std::optional<ProductionSummary> summary_;
  bool replyReceived_ = false;
  bool textWritten_ = false;
  bool shown_ = false;
  bool waitCursor_ = false;
  QString keptLotSizeText_;
  std::int32_t batchSize_ = 0;
  double headAxisMaximum_ = 0;
  double totalAxisMaximum_ = 0;
};
