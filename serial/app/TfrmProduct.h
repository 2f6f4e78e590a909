#pragma once
// "Production": the machine's production data. Opening it asks the machine (R "RS" 0xFF);
// 900 ms later either the reply has come, was written to the production text "$edc.zvo" in the
// data folder and shows in the table with still time, running time and operating rate, or the
// window says "It could not get data.Please try again." and closes. The operator saves the data
// as CSV, prints it (the production page the LAN program prints too, with this window's texts
// and figures), and resets the machine's counters (after the ready check; I "%RS" 0x0F
// 0xFF, then the 900 ms check again). A clock shows the time each second.
//
// The main window's "Production" command and the remote panel open it; each hands it the
// machine's replies I "%C" 0xFF (ReceiveProductionReply) while it is open.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "common/core/Bytes.h"
#include "common/formats/ProductionSummary.h"
#include "common/protocol/FrameView.h"
#include "common/services/StateWait.h"
#include "serial/app/MachineReady.h"
#include "serial/link/SendResult.h"

class PrinterDialogs;
class ProductionTableModel;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableView;
class QToolButton;

// What the window needs of the program around it.
struct ProductWindowSetup {
  // Sends one frame to the machine by the main window's connection method.
  std::function<TSendResult(ByteView frame)> send;
  // The main window's ready check; shows nothing.
  std::function<ReadyRefusal()> checkMachineReady;
  // Drops a partly received frame of the link (before the no-reply message).
  std::function<void()> resetReceiveState;
  // Where the production text is written.
  QString dataFolder;
  // The reply check's timer, then the clock's; none: real ones.
  StateWait::TimerFactory timers;
  // The time the clock shows; none: now.
  std::function<QDateTime()> now;
  // The printer and its dialogs; none: the program's printer and the standard dialogs.
  QPrinter* printer = nullptr;
  PrinterDialogs* printerDialogs = nullptr;
  // The CSV save dialog; an empty path: cancelled. None: the standard file dialog.
  std::function<QString(QWidget* owner)> chooseCsvFile;
};

class TfrmProduct : public QDialog {
  Q_OBJECT
 public:
  static constexpr int ReplyCheckMilliseconds = 900;
  static constexpr int ClockMilliseconds = 1000;

  // The clock's text: day/month/year, two blanks, AM or PM and the 12-hour time.
  static QString ClockText(const QDateTime& time);
  // The reset request I "%RS" 0x0F 0xFF (19 bytes).
  static Bytes ResetFrame();

  explicit TfrmProduct(ProductWindowSetup setup, QWidget* owner = nullptr);
  ~TfrmProduct() override;

  QToolButton* spbCsvSave = nullptr;
  QToolButton* spbProductPrint = nullptr;
  QToolButton* spbProductPrinterSetup = nullptr;
  QToolButton* spbProductReset = nullptr;
  QPushButton* btnProductClose = nullptr;
  QLineEdit* edProductClock = nullptr;
  QTableView* DBGrid1 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLineEdit* edStillTime = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* edRunningTime = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLineEdit* edOperatingRate = nullptr;

  // The machine's reply I "%C" 0xFF; one shorter than 150 bytes counts as none.
  void ReceiveProductionReply(const FrameView& frame);
  void ParseProductionReply(const FrameView& frame);
  // A reply has been stored since the window opened.
  bool replyStored() const { return replyStored_; }
  // The heads of the last reply stored.
  int headCount() const { return headCount_; }
  const ProductionTableModel& tableModel() const { return *model_; }
  // The production text's path.
  QString productionTextPath() const;

  // The timers' ticks.
  void tmProductTimer();
  void TimerTimer();
  // The buttons.
  void spbCsvSaveClick();
  void spbProductPrintClick();
  void spbProductPrinterSetupClick();
  void spbProductResetClick();
  void btnProductCloseClick();

 protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void showData();
  void setButtonsEnabled(bool on);
  void restoreCursor();
  QPrinter& printer();
  PrinterDialogs& printerDialogs();
  QString productionTextForUse(bool* ok);

  ProductWindowSetup setup_;
  std::unique_ptr<WaitTimer> replyCheck_;
  std::unique_ptr<WaitTimer> clock_;
  ProductionTableModel* model_ = nullptr;
  std::optional<ProductionSummary> summary_;
  bool replyStored_ = false;
  int headCount_ = 0;
  bool waitCursor_ = false;
};
