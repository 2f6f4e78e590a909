#pragma once
// The production detail window of the listed machine types ("Detail"): the machine's operating
// times and, on demand, one of its four histories (detailed, simple, thread breaks, errors) in a
// read-only grid, saved as CSV, printed, deleted on the machine; the machine's still time can be
// reset. The exchange with the machine is HistorySession's; the window binds its buttons, its
// timers and the grid to it. It belongs to one machine window and talks to it through its host.

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/core/Bytes.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/production/model/HistorySession.h"
#include "lan/production/model/ReportTemplates.h"

class PrinterDialogs;
class ProductionTableModel;
class QLabel;
class QLineEdit;
class QPrinter;
class QTableView;
class QToolButton;
class QPushButton;

class Tdetail3 : public QDialog, public ProductionDetailReceiver {
  Q_OBJECT
 public:
  // The clock's format, in the C locale: "2026/12/14  PM01:29:13".
  static constexpr const char* ClockFormat = "yyyy/MM/dd  APhh:mm:ss";

  struct Host {
    // Sends a frame to the owner machine window's machine.
    std::function<void(ByteView frame)> send;
    // Waits for the machine's state (start value 68, "RJ", ends on 0, 4 or 64 or after 3 s; at
    // once while a design transfer runs) and returns it. The event loop runs meanwhile.
    std::function<int()> waitForState;
    // The owner machine window still exists.
    std::function<bool()> ownerAlive;
    // Clears the owner machine window's log lines.
    std::function<void()> clearOwnerLog;
    // The folder of the machine's files (report text, schema, log).
    std::filesystem::path folder;
    // The schema templates; null: the built-in ones.
    const ReportTemplateSource* templates = nullptr;
    // The CSV save dialog: the chosen path, empty on Cancel. Not set: the platform's dialog.
    std::function<QString(QWidget* owner, const QString& proposedName)> saveCsv;
    // The print and printer setup dialogs; null: the platform's.
    PrinterDialogs* printerDialogs = nullptr;
    // The clock's time; not set: the current local time.
    std::function<QDateTime()> now;
  };

  Tdetail3(Host host, const QString& hostName, QWidget* parent = nullptr);
  ~Tdetail3() override;

  // ProductionDetailReceiver
  QDialog* dialog() override { return this; }
  void SetMachineName(const QString& machineName) override;
  void StoreProductionReply(const FrameView& frame) override;
  void StoreOperatingTimes(const FrameView& frame) override;
  void StoreDetailedHistory(const FrameView& frame) override;
  void StorePowerHistory(const FrameView& frame) override;
  void StoreThreadBreakHistory(const FrameView& frame) override;
  void StoreErrorHistory(const FrameView& frame) override;

  HistorySession& session() { return *session_; }
  ProductionTableModel& grid() { return *gridModel_; }
  // What the window says above the grid when a report cannot be shown whole; empty otherwise.
  QString gridNotice() const;
  // The reply watchdog (single shot); tests read its interval and fire it.
  QTimer& replyWatchdog() { return watchdog_; }
  QString clockText() const;
  QPrinter& printer() { return *printer_; }
  // Tests answer the CSV save and printer dialogs themselves.
  void setCsvDialog(std::function<QString(QWidget* owner, const QString& proposedName)> dialog) {
    host_.saveCsv = std::move(dialog);
  }
  void setPrinterDialogs(PrinterDialogs* dialogs) { host_.printerDialogs = dialogs; }

  // The buttons, for the machine window's operator and for tests.
  void spdDetailReportClick();
  void spdPowerReportClick();
  void spdThreadErrorClick();
  void spdErrorLogClick();
  void spdErrorChangeClick();
  void spbCsvSaveClick();
  void spbProductPrintClick();
  void spbProductPrinterSetupClick();
  void spbProductResetClick();
  void spbTimeClearClick();
  void btnProductCloseClick();
  // Clears the machine's log (no control of the window offers it).
  void spbLoginClearClick();

 private:
  void buildForm();
  void showControls();
  void showMessage(HistorySession::Message message);
  void showReport(ReportKind view);
  void closeWindow();
  void TimerTimer();
  QString proposedName(ReportKind kind) const;
  void saveCsv(ReportKind kind);

  Host host_;
  QString hostName_;
  std::unique_ptr<BuiltInReportTemplates> builtInTemplates_;
  std::unique_ptr<HistorySession> session_;
  std::unique_ptr<QPrinter> printer_;
  QTimer clock_;
  QTimer watchdog_;
  ProductionTableModel* gridModel_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* lblGridNotice = nullptr;
  std::array<QToolButton*, 4> reportButtons_{};  // detailed, simple, thread breaks, errors
  QToolButton* spdErrorChange = nullptr;
  QToolButton* spbCsvSave = nullptr;
  QToolButton* spbProductPrint = nullptr;
  QToolButton* spbProductPrinterSetup = nullptr;
  QToolButton* spbProductReset = nullptr;
  QToolButton* spbTimeClear = nullptr;
  QPushButton* btnProductClose = nullptr;
  QLineEdit* edProductClock = nullptr;
  QLineEdit* edStillTime = nullptr;
  QLineEdit* edRunningTime = nullptr;
  QLineEdit* edOperatingRate = nullptr;
};
