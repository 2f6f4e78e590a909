#pragma once
// Production control in the running LAN program: the switch, the production folder, the order
// feed of the main window (OrderTimer, every 8 s) and of every machine window (tmPRD_ORDER,
// every 5 s), the progress the machines report, and the reset of the production data.
//
// The machine windows' production service calls it by the window's caption:
//   - IsOn(): while it is false every production frame is ignored and no order timer runs;
//   - StoreOrderProgress(caption, report) for a 'p' "P" frame (the 512 bytes from byte 9);
//   - SetProductionBlock(caption, block) for a 'p' "CC" frame (128 bytes from byte 9);
//   - StartOrderTimer(caption) after a 'p' "P" frame: the window's feed tries again in 5 s.
// The program has one (instance()); while none is made, all of it is inert.

#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/core/Bytes.h"
#include "common/services/StateWait.h"
#include "lan/production/model/OrderFeed.h"
#include "lan/production/model/ProductionFolder.h"

class ProductionControl : public QObject {
  Q_OBJECT

 public:
  struct Host {
    // The production-control switch and the folder, read at every use.
    std::function<bool()> isOn;
    std::function<QString()> folder;
    // The machines (the program's windows and links; tests give a fake). Must outlive this.
    OrderMachines* machines = nullptr;
    // The clock and the one-shot timers of the retries and the window feeds' timers; default
    // the steady clock and QtWaitTimer.
    RetryClock clock;
    StateWait::TimerFactory timers;
  };

  static constexpr std::chrono::milliseconds WindowOrderInterval{5000};

  explicit ProductionControl(Host host, QObject* parent = nullptr);
  ~ProductionControl() override;

  // The running program's production control; null while there is none.
  static ProductionControl* instance();
  static void setInstance(ProductionControl* control);

  bool IsOn() const;
  ProductionFolder Folder() const;

  // --- what the machine windows' production service calls
  // A 'p' "P" report from the machine window captioned `caption`: merged into its order file
  // (only while production control is on). A report naming another machine is dropped.
  void StoreOrderProgress(const QString& caption, ByteView report);
  // The 'p' "CC" block of that window's machine (its order-busy word holds back the window feed).
  void SetProductionBlock(const QString& caption, ByteView block);
  // The machine record of that window's last "CC" block; none before one came (the production
  // main window shows the machine's details from it).
  std::optional<MachineInfoRecord> ProductionBlock(const QString& caption) const;
  // Starts (again) that window's order timer tmPRD_ORDER (5 s); nothing while control is off.
  void StartOrderTimer(const QString& caption);

  // --- the machine windows' feeds
  // A machine window came (its caption); its order timer is a one-shot `timer` (the window's
  // tmPRD_ORDER in the program). Forgotten again with DetachWindow.
  void AttachWindow(const QString& caption, std::unique_ptr<WaitTimer> timer);
  void DetachWindow(const QString& caption);
  bool OrderTimerRunning(const QString& caption) const;
  // tmPRD_ORDER fired: the window's feed runs once, and its timer starts again unless it sent
  // an order or found none.
  void WindowOrderTimer(const QString& caption);

  // --- the main window
  // One pass of the main feed (OrderTimer); a tick that comes while a pass waits does nothing.
  void DispatchProductionOrders();
  // Restores the production data from the factory copies (the environment options' button).
  void ResetProductionData();
  // A production send of an order to the window's machine has ended; one that did not end
  // with the machine taking every block gives the order back (`dispatched` 0), as a send that
  // never started does.
  void ProductionSendEnded(const QString& caption, const OrderInformation& order, bool completed);

  OrderFeed& feed() { return *feed_; }

 signals:
  // The order file of a report was rewritten (the production main window takes the merged
  // record into its list).
  void orderProgressStored(const QString& caption, const QByteArray& storedRecord);
  // A window's production block or order changed (the production main window refreshes).
  void machineProductionChanged(const QString& caption);

 private:
  // The machines while the host gives none: none is ever ready.
  class NoMachines : public OrderMachines {
   public:
    bool MakeReady(const std::string&, OrderFeedKind) override { return false; }
    bool SendProductionDesign(const std::string&, const std::filesystem::path&, const OrderInformation&,
                              const DesignDataRecord&) override {
      return false;
    }
  };
  struct WindowFeed {
    std::unique_ptr<WaitTimer> timer;
    bool running = false;
    bool inHandler = false;
    std::array<std::uint8_t, MachineInfoRecord::Size> block{};
    bool blockReceived = false;
  };

  Host host_;
  std::unique_ptr<OrderFeed> feed_;
  std::map<QString, WindowFeed> windows_;
  bool dispatchRunning_ = false;
  std::set<std::string> skippedNamesTold_;
};
