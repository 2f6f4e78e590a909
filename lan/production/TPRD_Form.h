#pragma once
// The production main window "PRD_Form" (TPRD_Form): the planner's view of production control.
// A schedule grid with one column per connected machine of a listed type and one row per place
// in the machines' schedules, the orders not yet allocated, the details of the selected order
// and of the selected machine (its needles in their thread colours), and a tray icon that
// announces finished orders. The plan itself (master list, schedule, merge, logs, commands)
// is ProductionPlan's; this window binds it and runs its commands:
//   - "Order registration": TPRD_EditOrderForm adds an order not yet allocated;
//   - "move(&M)" (pop-up menus of both grids): the order goes last into a machine's schedule
//     and gets its order file, from which the order feeds hand it to the machine;
//   - "Delete(&D)" (tool bar and pop-up menus): the order and its order file go, after "Sure?";
//   - the log button: TPRD_LogForm with the logs ALL, each machine's and CSV.
// RefreshProduction runs every 10 s (UpdateTimer) and whenever the program calls it: machine
// windows opening or closing, a machine's status, its production frames. Each refresh merges
// the machines' progress from the order files while an order stands at place 1, and announces
// each finished order with a balloon titled with the machine's name (only the logs without a
// tray). The window lives while production control is on (made hidden when it goes on);
// closing it only hides it, so the merge goes on meanwhile.
//
// Window settings are kept in the group "ZorvoPRD": the finish notice (on by default), the
// window's size and state, which panels are shown, "Rank" and "Priority".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/core/BoundedRetry.h"
#include "common/core/Settings.h"
#include "common/services/StateWait.h"
#include "lan/production/model/ProductionPlan.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QPushButton;
class QSystemTrayIcon;
class QTableWidget;
class QToolBar;
class QToolButton;

class TPRD_Form : public QWidget {
  Q_OBJECT

 public:
  struct Host {
    // The production folder, read at every use.
    std::function<ProductionFolder()> folder;
    // The first N machine windows of the main window (N = connections), in their order.
    std::function<std::vector<PlanMachine>()> machines;
    // Local time of finish texts; retries of the thread list load (defaults as the plan's).
    std::function<PlanTime()> localTime;
    RetryWait wait;
    RetryClock clock;
    // The program's settings (the window's own values go under "ZorvoPRD"); none: defaults.
    SettingsStore* settings = nullptr;
    // The one-shot timer behind UpdateTimer; default QtWaitTimer.
    StateWait::TimerFactory timers;
    // A finished order to announce; default: the tray icon's balloon, nothing without a tray.
    std::function<void(const QString& title, const QString& text)> notify;
    // An order was placed on the machine's schedule (its feed may take it at once).
    std::function<void(const QString& machineName)> orderPlaced;
    // The log window's save dialog (default the platform's).
    std::function<QString(QWidget* owner)> chooseLogSaveFile;
  };

  static constexpr std::chrono::milliseconds UpdateInterval{10000};
  static constexpr int ClientWidth = 832;
  static constexpr int ClientHeight = 561;
  static constexpr int RightPartWidth = 240;
  static constexpr int ScheduleColumnWidth = 128;
  static constexpr int ScheduleRowHeight = 42;

  // Settings of the window (group "ZorvoPRD").
  static constexpr SettingKey FinishNoticeKey{"ZorvoPRD/NOTICE", "finish"};
  static constexpr SettingKey HeightKey{"ZorvoPRD/MNLH", "mnmainh"};
  static constexpr SettingKey WidthKey{"ZorvoPRD/MNLW", "mnmainw"};
  static constexpr SettingKey StateKey{"ZorvoPRD/WSTATE", "mstate"};
  static constexpr SettingKey MachinePanelKey{"ZorvoPRD/VIEW", "MacPanel"};
  static constexpr SettingKey OrderPanelKey{"ZorvoPRD/VIEW", "OrdPanel"};
  static constexpr SettingKey RankKey{"ZorvoPRD/RUNKING", "Check"};
  static constexpr SettingKey PriorityKey{"ZorvoPRD/RUNKING", "Index"};

  explicit TPRD_Form(Host host, QWidget* parent = nullptr);
  ~TPRD_Form() override;

  ProductionPlan& plan() { return plan_; }

  // Rebuilds both grids (merging first while the scan is pending), announces the orders the
  // merge finished, and shows the details of the machine in the schedule's current column.
  void RefreshProduction();
  // A machine's progress stored in its order file: the master list's entry takes it.
  void StoreOrderProgress(const OrderInformation& stored);

  // The order a command of `grid` acts on: the current cell of the schedule, the current row
  // of the order list; none on a label or an empty cell.
  struct OrderRef {
    std::size_t entry = 0;
    std::string orderNo;
  };
  std::optional<OrderRef> OrderAt(QTableWidget* grid) const;
  // The machines an order can move to: the schedule's columns.
  QStringList MachineColumns() const;

  // The commands; false when the plan refused (the planner was told why) or nothing was done.
  bool MoveOrder(const OrderRef& order, const QString& machineName);
  bool DeleteOrder(const OrderRef& order);  // asks "Sure?" first

  // Controls, by their names.
  QToolBar* ToolBar1;
  QAction* btnConfirm;
  QAction* btnHistory;
  QAction* btnDelete;
  QAction* btnViewMacPanel;
  QAction* btnViewOrdPanel;
  QTableWidget* StringGrid1;  // the schedule
  QTableWidget* StringGrid2;  // the orders not allocated
  QGroupBox* pnlMachine;
  QLabel* lblMacName;
  QLabel* lblMacStatus;
  QLabel* lblMacNeedles;
  QLabel* lblMacMaxSpeed;
  QLabel* lblMacHeads;
  QLabel* lblMacCapSpeed;
  QLabel* lblMacFrameType;
  std::array<QLabel*, prdplan::NeedlePanels> MacNdlColor{};
  QGroupBox* pnlOrders;
  QPushButton* btnOrderRegistration;
  QCheckBox* chkRank;
  QRadioButton* rbPriorityThread;
  QRadioButton* rbPriorityTime;
  QGroupBox* pnlOrderDetail;
  QLabel* lblOrdOrderNo;
  QLabel* lblOrdDesignNo;
  QLabel* lblOrdQuantity;
  QLabel* lblOrdDelivery;
  QLabel* lblOrdProduct;
  QLabel* lblOrdEmbPosition;
  QLabel* lblOrdJobTime;
  QLabel* ImgPrev;
  QMenu* PopupSchedule;
  QMenu* PopupOrders;
  QSystemTrayIcon* TrayIcon = nullptr;  // none where the desktop has no tray

 public slots:
  void btnOrderRegistrationClick();
  void btnHistoryClick();
  void btnDeleteClick();
  void UpdateTimerTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  QMenu* CreatePopup(QTableWidget* grid, const char* name);
  void FillScheduleGrid(const ScheduleGrid& grid);
  void FillOrderGrid(const std::vector<OrderRow>& rows);
  void ShowOrderDetails();
  void ShowMachineDetails(const std::vector<PlanMachine>& machines);
  void Announce(const std::vector<FinishNotice>& finished);
  void TellRefusal(const PlanResult& result);
  void StartUpdateTimer();
  void ReadSettings();
  void StoreSettings();

  Host host_;
  ProductionPlan plan_;
  ScheduleGrid schedule_;
  std::vector<OrderRow> orderRows_;
  std::unique_ptr<WaitTimer> updateTimer_;
  QTableWidget* lastGrid_ = nullptr;
  bool refreshing_ = false;
  bool refreshAgain_ = false;
};
