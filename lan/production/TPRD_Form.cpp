/*
 * Runs the production main window. On the left are the machine schedule grid, its toolbar and the
 * panel for one machine; on the right are the list of orders not allocated and the detail of the
 * selected order. A refresh asks Host::machines for the machines and lets ProductionPlan fill the
 * schedule and then the order list, announce finished orders and describe the current machine; a
 * timer repeats the refresh. Delete, move and register go through plan_, are followed by a
 * refresh, and turn refusals into texts through planRefusalText. lastGrid_ records which grid
 * Delete acts on. Settings are read once the controls exist and written at close and at
 * destruction.
 */
#include "lan/production/TPRD_Form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "common/core/Bytes.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/production/TPRD_EditOrderForm.h"
#include "lan/production/TPRD_LogForm.h"
#include "lan/production/model/OrderEntryChoices.h"

namespace {

// Messages below warning level are off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcProductionMain, "zorvo.production.main", QtWarningMsg)

constexpr int NeedlePanelWidth = 34;
constexpr int NeedlePanelHeight = 20;
constexpr QSize PictureSize(200, 120);
// Schedule cells whose order is dispatched get this light green background.
const QColor DispatchedCell(0xD8, 0xF0, 0xD8);

// Passing the length keeps the whole std::string, including any zero bytes inside it.
QString utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Takes 0xRRGGBB and ignores the top byte: 0x336699 gives red 51, green 102, blue 153.
QColor rgbColour(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

// The background shows only on labels with autoFillBackground set, as ImgPrev and the needle
// panels have.
void paintLabel(QLabel* label, const QColor& background, const QColor& text) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  label->setPalette(palette);
}

// A caption label and its value label in a grid row.
QLabel* addValue(QGridLayout* grid, QWidget* owner, int row, int column, const char* name,
                 const QString& caption) {
  // The caption goes in `column` and the value in `column + 1`. Each pair therefore takes two grid
  // columns, so the machine grid's pairs at columns 0, 2 and 4 fill six columns.
  auto* title = new QLabel(caption, owner);
  auto* value = new QLabel(owner);
  value->setObjectName(QLatin1String(name));
  value->setAccessibleName(caption);
  value->setFrameShape(QFrame::Panel);
  value->setFrameShadow(QFrame::Sunken);
  value->setMinimumWidth(60);
  title->setBuddy(value);
  grid->addWidget(title, row, column);
  grid->addWidget(value, row, column + 1);
  return value;
}

// Maps each plan error to the text the operator sees. None gives an empty text, which the order
// dialog reads as success.
QString planRefusalText(PlanError error) {
  switch (error) {
    case PlanError::None:
      return {};
    case PlanError::NoFolder:
      //% "The production folder was not found."
      return translatedText(QT_TRID_NOOP("TPRD_Form.NoFolder"), "The production folder was not found.");
    case PlanError::EmptyOrderNo:
      return message(MessageId::SPleaseInputData);
    case PlanError::OrderNoTooLong:
      //% "The order number is too long."
      return translatedText(QT_TRID_NOOP("TPRD_Form.OrderNoTooLong"), "The order number is too long.");
    case PlanError::DesignNoTooLong:
      //% "The design number is too long."
      return translatedText(QT_TRID_NOOP("TPRD_Form.DesignNoTooLong"), "The design number is too long.");
    case PlanError::DuplicateOrderNo:
      //% "This order number is already registered."
      return translatedText(QT_TRID_NOOP("TPRD_Form.DuplicateOrderNo"),
                            "This order number is already registered.");
    case PlanError::NoSuchOrder:
      //% "The order has changed meanwhile. Please try again."
      return translatedText(QT_TRID_NOOP("TPRD_Form.NoSuchOrder"),
                            "The order has changed meanwhile. Please try again.");
    case PlanError::BadMachineName:
      //% "This machine name cannot name an order file."
      return translatedText(QT_TRID_NOOP("TPRD_Form.BadMachineName"),
                            "This machine name cannot name an order file.");
    case PlanError::ScheduleFull:
      //% "The machine's schedule is full."
      return translatedText(QT_TRID_NOOP("TPRD_Form.ScheduleFull"), "The machine's schedule is full.");
    case PlanError::InProduction:
      //% "The order is in production on its machine."
      return translatedText(QT_TRID_NOOP("TPRD_Form.InProduction"),
                            "The order is in production on its machine.");
    case PlanError::SaveFailed:
      //% "The order list could not be saved."
      return translatedText(QT_TRID_NOOP("TPRD_Form.SaveFailed"), "The order list could not be saved.");
    case PlanError::MasterUnreadable:
      //% "The order list could not be read."
      return translatedText(QT_TRID_NOOP("TPRD_Form.MasterUnreadable"), "The order list could not be read.");
    case PlanError::OrderFileFailed:
      //% "Order file ERROR !"
      return translatedText(QT_TRID_NOOP("TPRD_Form.OrderFileError"), "Order file ERROR !");
  }
  // Reached only for a value outside the named cases.
  return {};
}

// Copies the form's folder, clock, wait and local-time callbacks into the plan's own Host. The
// constructor passes host_, into which the parameter was moved.
ProductionPlan::Host planHost(const TPRD_Form::Host& host) {
  ProductionPlan::Host plan;
  plan.folder = host.folder;
  plan.localTime = host.localTime;
  plan.wait = host.wait;
  plan.clock = host.clock;
  return plan;
}

}  // namespace

// The order matters: controls first, so that ReadSettings can set them; then the master list; then
// the first refresh; then the timer. A master list that fails to read, or a trailing part that is
// not a whole order, is only logged, and the window opens all the same.
TPRD_Form::TPRD_Form(Host host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(std::move(host)), plan_(planHost(host_)) {
  setObjectName(QStringLiteral("PRD_Form"));
  setWindowTitle(QStringLiteral("PRD_Form"));
  // Closing only hides the window, so the object, its timer and its refreshes live on.
  setAttribute(Qt::WA_DeleteOnClose, false);
  CreateControls();
  ReadSettings();

  const MasterLoad loaded = plan_.LoadMasterList();
  if (loaded.ignoredTail != 0)
    qCWarning(lcProductionMain) << "master list: a tail of" << loaded.ignoredTail
                                << "bytes is no whole order; ignored";
  if (!loaded.error.empty())
    qCWarning(lcProductionMain).noquote() << "master list not read:" << utf8(loaded.error);

  RefreshProduction();
  StartUpdateTimer();
}

TPRD_Form::~TPRD_Form() {
  // Closing the window moves the focus: nothing of this form may be reached from then on.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // Stopped so the timer does not fire again; the callback also checks a QPointer of its own.
  if (updateTimer_) updateTimer_->stop();
  StoreSettings();
}

void TPRD_Form::CreateControls() {
  // The default size, which ReadSettings may replace with a stored one.
  resize(ClientWidth, ClientHeight);

  // --- left: the schedule and the machine
  //% "Production Schedule List"
  auto* schedulePanel =
      new QGroupBox(translatedText(QT_TRID_NOOP("TPRD_Form.ScheduleList"), "Production Schedule List"), this);
  schedulePanel->setObjectName(QStringLiteral("pnlSchedule"));
  ToolBar1 = new QToolBar(schedulePanel);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Text-only toolbar actions whose tooltip repeats their text.
  const auto tool = [this](const char* name, const QString& text) {
    auto* action = ToolBar1->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(text);
    return action;
  };
  //% "Refresh"
  btnConfirm = tool("btnConfirm", translatedText(QT_TRID_NOOP("TPRD_Form.btnConfirm"), "Refresh"));
  //% "Log"
  btnHistory = tool("btnHistory", translatedText(QT_TRID_NOOP("TPRD_Form.btnHistory"), "Log"));
  //% "Delete(&D)"
  btnDelete = tool("btnDelete", translatedText(QT_TRID_NOOP("TPRD_Form.Delete"), "Delete(&D)"));
  ToolBar1->addSeparator();
  //% "Machine"
  btnViewMacPanel =
      tool("btnViewMacPanel", translatedText(QT_TRID_NOOP("TPRD_Form.btnViewMacPanel"), "Machine"));
  // The toggled signals of these two checkable actions show or hide the machine panel and the
  // order detail panel; they are connected further down.
  btnViewMacPanel->setCheckable(true);
  btnViewMacPanel->setChecked(true);
  //% "Order"
  btnViewOrdPanel =
      tool("btnViewOrdPanel", translatedText(QT_TRID_NOOP("TPRD_Form.btnViewOrdPanel"), "Order"));
  btnViewOrdPanel->setCheckable(true);
  btnViewOrdPanel->setChecked(true);
  connect(btnConfirm, &QAction::triggered, this, &TPRD_Form::RefreshProduction);
  connect(btnHistory, &QAction::triggered, this, &TPRD_Form::btnHistoryClick);
  connect(btnDelete, &QAction::triggered, this, &TPRD_Form::btnDeleteClick);

  StringGrid1 = new QTableWidget(schedulePanel);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setAccessibleName(schedulePanel->title());
  // The headers are hidden: row 0 and column 0 of the grid hold the machine names and row labels,
  // painted in button colour by FillScheduleGrid.
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(ScheduleColumnWidth);
  StringGrid1->verticalHeader()->setDefaultSectionSize(ScheduleRowHeight);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Word wrap lets an order cell show its lines.
  StringGrid1->setWordWrap(true);
  auto* scheduleLayout = new QVBoxLayout(schedulePanel);
  scheduleLayout->addWidget(ToolBar1);
  scheduleLayout->addWidget(StringGrid1, 1);

  //% "Machine Specification and Status"
  pnlMachine = new QGroupBox(
      translatedText(QT_TRID_NOOP("TPRD_Form.MachinePanel"), "Machine Specification and Status"), this);
  pnlMachine->setObjectName(QStringLiteral("pnlMachine"));
  auto* machineGrid = new QGridLayout(pnlMachine);
  //% "Name"
  lblMacName = addValue(machineGrid, pnlMachine, 0, 0, "lblMacName",
                        translatedText(QT_TRID_NOOP("TPRD_Form.Name"), "Name"));
  //% "Status"
  lblMacStatus = addValue(machineGrid, pnlMachine, 0, 2, "lblMacStatus",
                          translatedText(QT_TRID_NOOP("TPRD_Form.Status"), "Status"));
  //% "Needls"
  lblMacNeedles = addValue(machineGrid, pnlMachine, 1, 0, "lblMacNeedles",
                           translatedText(QT_TRID_NOOP("TPRD_Form.Needles"), "Needls"));
  //% "Max.Speed"
  lblMacMaxSpeed = addValue(machineGrid, pnlMachine, 1, 2, "lblMacMaxSpeed",
                            translatedText(QT_TRID_NOOP("TPRD_Form.MaxSpeed"), "Max.Speed"));
  //% "Heads"
  lblMacHeads = addValue(machineGrid, pnlMachine, 2, 0, "lblMacHeads",
                         translatedText(QT_TRID_NOOP("TPRD_Form.Heads"), "Heads"));
  //% "Cap Speed"
  lblMacCapSpeed = addValue(machineGrid, pnlMachine, 2, 2, "lblMacCapSpeed",
                            translatedText(QT_TRID_NOOP("TPRD_Form.CapSpeed"), "Cap Speed"));
  //% "Frame Type"
  lblMacFrameType = addValue(machineGrid, pnlMachine, 2, 4, "lblMacFrameType",
                             translatedText(QT_TRID_NOOP("TPRD_Form.FrameType"), "Frame Type"));
  //% "Thread No."
  const QString threadCaption = translatedText(QT_TRID_NOOP("TPRD_Form.ThreadNo"), "Thread No.");
  machineGrid->addWidget(new QLabel(threadCaption, pnlMachine), 3, 0);
  auto* needles = new QGridLayout;
  needles->setSpacing(2);
  // Makes one caption and one colour panel for each slot of MacNdlColor, numbered from 1. Object
  // names use two digits, so needle 3 becomes "MacNdlColor03".
  for (std::size_t k = 0; k < MacNdlColor.size(); ++k) {
    const QString number = QStringLiteral("(%1)").arg(k + 1);
    auto* caption = new QLabel(number, pnlMachine);
    caption->setAlignment(Qt::AlignCenter);
    auto* panel = new QLabel(pnlMachine);
    panel->setObjectName(QStringLiteral("MacNdlColor%1").arg(k + 1, 2, 10, QLatin1Char('0')));
    panel->setAccessibleName(threadCaption + QLatin1Char(' ') + number);
    panel->setFixedSize(NeedlePanelWidth, NeedlePanelHeight);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::Box);
    needles->addWidget(caption, 0, static_cast<int>(k));
    needles->addWidget(panel, 1, static_cast<int>(k));
    MacNdlColor[k] = panel;
  }
  // Spans the six columns used by the three caption and value pairs above.
  machineGrid->addLayout(needles, 4, 0, 1, 6);

  auto* left = new QVBoxLayout;
  left->addWidget(schedulePanel, 1);
  left->addWidget(pnlMachine);

  // --- right: the orders not allocated and the order's details
  //% "Order unalocated"
  pnlOrders = new QGroupBox(translatedText(QT_TRID_NOOP("TPRD_Form.OrdersPanel"), "Order unalocated"), this);
  pnlOrders->setObjectName(QStringLiteral("pnlOrders"));
  //% "Order registration"
  btnOrderRegistration = new QPushButton(
      translatedText(QT_TRID_NOOP("TPRD_Form.OrderRegistration"), "Order registration"), pnlOrders);
  btnOrderRegistration->setObjectName(QStringLiteral("btnOrderRegistration"));
  connect(btnOrderRegistration, &QPushButton::clicked, this, &TPRD_Form::btnOrderRegistrationClick);
  StringGrid2 = new QTableWidget(pnlOrders);
  StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
  StringGrid2->setAccessibleName(pnlOrders->title());
  StringGrid2->horizontalHeader()->hide();
  StringGrid2->verticalHeader()->hide();
  // Three columns hold the list number, the order number and the quantity; row 0 is a header row
  // written by FillOrderGrid.
  StringGrid2->setColumnCount(3);
  StringGrid2->setColumnWidth(0, 30);
  StringGrid2->horizontalHeader()->setStretchLastSection(true);
  StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  // FillOrderGrid blocks this signal while it fills and then calls ShowOrderDetails itself once.
  connect(StringGrid2, &QTableWidget::currentCellChanged, this, [this] { ShowOrderDetails(); });
  //% "Rank"
  chkRank = new QCheckBox(translatedText(QT_TRID_NOOP("TPRD_Form.Rank"), "Rank"), pnlOrders);
  chkRank->setObjectName(QStringLiteral("chkRank"));
  chkRank->setChecked(true);
  //% "Priority"
  auto* priority = new QGroupBox(translatedText(QT_TRID_NOOP("TPRD_Form.Priority"), "Priority"), pnlOrders);
  priority->setObjectName(QStringLiteral("rgPriority"));
  //% "Thread"
  rbPriorityThread =
      new QRadioButton(translatedText(QT_TRID_NOOP("TPRD_Form.PriorityThread"), "Thread"), priority);
  rbPriorityThread->setObjectName(QStringLiteral("rbPriorityThread"));
  //% "Time"
  rbPriorityTime = new QRadioButton(translatedText(QT_TRID_NOOP("TPRD_Form.PriorityTime"), "Time"), priority);
  rbPriorityTime->setObjectName(QStringLiteral("rbPriorityTime"));
  // Time is the default priority until ReadSettings reads a stored choice.
  rbPriorityTime->setChecked(true);
  auto* priorityLayout = new QHBoxLayout(priority);
  priorityLayout->addWidget(rbPriorityThread);
  priorityLayout->addWidget(rbPriorityTime);
  auto* ordersLayout = new QVBoxLayout(pnlOrders);
  ordersLayout->addWidget(btnOrderRegistration);
  ordersLayout->addWidget(StringGrid2, 1);
  ordersLayout->addWidget(chkRank);
  ordersLayout->addWidget(priority);

  //% "Order Detail"
  pnlOrderDetail = new QGroupBox(translatedText(QT_TRID_NOOP("TPRD_Form.OrderDetail"), "Order Detail"), this);
  pnlOrderDetail->setObjectName(QStringLiteral("pnlOrderDetail"));
  auto* detail = new QGridLayout(pnlOrderDetail);
  //% "Order No."
  lblOrdOrderNo = addValue(detail, pnlOrderDetail, 0, 0, "lblOrdOrderNo",
                           translatedText(QT_TRID_NOOP("TPRD_Form.OrderNo"), "Order No."));
  //% "Design No."
  lblOrdDesignNo = addValue(detail, pnlOrderDetail, 1, 0, "lblOrdDesignNo",
                            translatedText(QT_TRID_NOOP("TPRD_Form.DesignNo"), "Design No."));
  //% "Q'ty"
  lblOrdQuantity = addValue(detail, pnlOrderDetail, 2, 0, "lblOrdQuantity",
                            translatedText(QT_TRID_NOOP("TPRD_Form.Quantity"), "Q'ty"));
  //% "Delivery"
  lblOrdDelivery = addValue(detail, pnlOrderDetail, 3, 0, "lblOrdDelivery",
                            translatedText(QT_TRID_NOOP("TPRD_Form.Delivery"), "Delivery"));
  //% "Product"
  lblOrdProduct = addValue(detail, pnlOrderDetail, 4, 0, "lblOrdProduct",
                           translatedText(QT_TRID_NOOP("TPRD_Form.Product"), "Product"));
  //% "Emb."
  lblOrdEmbPosition = addValue(detail, pnlOrderDetail, 5, 0, "lblOrdEmbPosition",
                               translatedText(QT_TRID_NOOP("TPRD_Form.EmbPosition"), "Emb."));
  //% "Job time"
  lblOrdJobTime = addValue(detail, pnlOrderDetail, 6, 0, "lblOrdJobTime",
                           translatedText(QT_TRID_NOOP("TPRD_Form.JobTime"), "Job time"));
  ImgPrev = new QLabel(pnlOrderDetail);
  ImgPrev->setObjectName(QStringLiteral("ImgPrev"));
  ImgPrev->setFixedSize(PictureSize);
  ImgPrev->setAlignment(Qt::AlignCenter);
  ImgPrev->setAutoFillBackground(true);
  paintLabel(ImgPrev, Qt::white, Qt::black);
  detail->addWidget(ImgPrev, 7, 0, 1, 2, Qt::AlignCenter);

  auto* rightPart = new QWidget(this);
  // The right side keeps a fixed width; the schedule side takes all the extra space.
  rightPart->setFixedWidth(RightPartWidth);
  auto* right = new QVBoxLayout(rightPart);
  right->setContentsMargins(0, 0, 0, 0);
  right->addWidget(pnlOrders, 1);
  right->addWidget(pnlOrderDetail);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(rightPart);

  connect(btnViewMacPanel, &QAction::toggled, pnlMachine, &QWidget::setVisible);
  connect(btnViewOrdPanel, &QAction::toggled, pnlOrderDetail, &QWidget::setVisible);

  PopupSchedule = CreatePopup(StringGrid1, "PopupSchedule");
  PopupOrders = CreatePopup(StringGrid2, "PopupOrders");
  // A move in the schedule shows the machine of the new column. This is skipped while a refresh
  // runs, because the refresh ends with its own ShowMachineDetails.
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] {
    lastGrid_ = StringGrid1;
    if (!refreshing_ && host_.machines) ShowMachineDetails(host_.machines());
  });
  connect(StringGrid2, &QTableWidget::currentCellChanged, this, [this] { lastGrid_ = StringGrid2; });
  // "Delete(D)" acts on the grid the operator last clicked or moved into: a click on a cell that
  // is current already changes no current cell, and the refresh puts current cells back
  // quietly, so the current-cell signals alone would leave the other grid the target.
  for (QTableWidget* grid : {StringGrid1, StringGrid2})
    connect(grid, &QTableWidget::cellPressed, this, [this, grid] { lastGrid_ = grid; });
  // Focus going into a grid, or into any widget inside it such as its viewport, makes that grid
  // the Delete target.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (QTableWidget* grid : {StringGrid1, StringGrid2})
      if (now && (now == grid || grid->isAncestorOf(now))) lastGrid_ = grid;
  });

  // The tray icon exists only where a system tray does. Announce uses it only when no notify
  // callback is installed; with neither, finish notices show nowhere.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    TrayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    //% "[ZORVO-LAN] Production management system"
    TrayIcon->setToolTip(
        translatedText(QT_TRID_NOOP("TPRD_Form.TrayHint"), "[ZORVO-LAN] Production management system"));
    TrayIcon->show();
  }
}

QMenu* TPRD_Form::CreatePopup(QTableWidget* grid, const char* name) {
  // One menu per grid, owned by that grid, with Delete and a Move submenu of machines.
  auto* menu = new QMenu(grid);
  menu->setObjectName(QLatin1String(name));
  //% "Delete(&D)"
  QAction* remove = menu->addAction(translatedText(QT_TRID_NOOP("TPRD_Form.Delete"), "Delete(&D)"));
  remove->setObjectName(QStringLiteral("mnDelete"));
  menu->addSeparator();
  //% "move(&M)"
  QMenu* move = menu->addMenu(translatedText(QT_TRID_NOOP("TPRD_Form.Move"), "move(&M)"));
  move->setObjectName(QStringLiteral("mnMove"));
  // The machines to move to, as the schedule shows them when the menu opens.
  const auto fillMachines = [this, grid, move] {
    move->clear();
    const QStringList machines = MachineColumns();
    if (machines.isEmpty()) {
      //% "None"
      move->addAction(translatedText(QT_TRID_NOOP("TPRD_Form.MoveNone"), "None"))->setEnabled(false);
      return;
    }
    for (const QString& machine : machines) {
      QAction* item = move->addAction(machine);
      item->setObjectName(QStringLiteral("mnMoveTo"));
      // Each item keeps its machine name and looks up the order at the grid's current cell only
      // when chosen.
      connect(item, &QAction::triggered, this, [this, grid, machine] {
        if (const auto order = OrderAt(grid)) MoveOrder(*order, machine);
      });
    }
  };
  // Delete and Move are enabled only when the current cell holds an order.
  connect(menu, &QMenu::aboutToShow, this, [remove, move, fillMachines, grid, this] {
    const bool onOrder = OrderAt(grid).has_value();
    remove->setEnabled(onOrder);
    move->setEnabled(onOrder);
    fillMachines();
  });
  connect(remove, &QAction::triggered, this, [this, grid] {
    if (const auto order = OrderAt(grid)) DeleteOrder(*order);
  });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click first makes the clicked cell current, so OrderAt sees the order under the
  // pointer; a click outside any cell keeps the old current cell.
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, menu](const QPoint& at) {
    const QModelIndex index = grid->indexAt(at);
    if (index.isValid()) grid->setCurrentCell(index.row(), index.column());
    lastGrid_ = grid;
    menu->popup(grid->viewport()->mapToGlobal(at));
  });
  return menu;
}

// ---------------------------------------------------------------------------------------------
// The refresh

void TPRD_Form::RefreshProduction() {
  // A refresh asked for while one runs (the thread list's retry runs the event loop) follows it.
  if (refreshing_) {
    refreshAgain_ = true;
    return;
  }
  // The refresh can run the event loop, and the window may be destroyed meanwhile; the pointer
  // lets the loop stop without touching members.
  QPointer<TPRD_Form> self(this);
  // Requests that arrive during a pass collapse into one more pass. For example, a timer firing
  // while the thread list is retried sets refreshAgain_, and the loop runs once again.
  do {
    refreshAgain_ = false;
    refreshing_ = true;
    const std::vector<PlanMachine> machines = host_.machines ? host_.machines() : std::vector<PlanMachine>{};
    PlanResult merged;
    // Besides the schedule, FillSchedule fills `merged`, whose finished orders are announced
    // below; the order list is filled after it, from the same plan_.
    const ScheduleGrid grid = plan_.FillSchedule(machines, &merged);
    FillScheduleGrid(grid);
    FillOrderGrid(plan_.FillOrderList());
    Announce(merged.finished);
    ShowMachineDetails(machines);
    // Stops if the window was destroyed while the pass ran.
    if (!self) return;
    refreshing_ = false;
  } while (refreshAgain_);
}

void TPRD_Form::FillScheduleGrid(const ScheduleGrid& grid) {
  // The current cell is kept so it can be put back, clamped to the new size.
  const int currentRow = StringGrid1->currentRow();
  const int currentColumn = StringGrid1->currentColumn();
  schedule_ = grid;
  // With signals blocked, neither the clear nor the restored current cell fires
  // currentCellChanged, so lastGrid_ and the machine panel stay as they are.
  const QSignalBlocker quiet(StringGrid1);
  StringGrid1->clearContents();
  StringGrid1->setVisible(grid.visible);
  // A hidden schedule keeps one column. schedule_ is still stored, so OrderAt and MachineColumns
  // see it as not visible.
  if (!grid.visible) {
    StringGrid1->setColumnCount(1);
    return;
  }
  StringGrid1->setColumnCount(grid.columnCount);
  StringGrid1->setRowCount(grid.rowCount);
  int labelWidth = 0;
  const QFontMetrics metrics(StringGrid1->font());
  for (int row = 0; row < grid.rowCount; ++row) {
    for (int column = 0; column < grid.columnCount; ++column) {
      const QString text = utf8(grid.text(row, column));
      if (text.isEmpty()) continue;
      auto* item = new QTableWidgetItem(text);
      item->setTextAlignment(Qt::AlignCenter);
      // Column 0 holds the row labels and its width follows the widest of them; row 0 holds the
      // machine names.
      if (column == 0) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
        item->setBackground(StringGrid1->palette().button());
      } else if (row == 0) {
        item->setBackground(StringGrid1->palette().button());
      } else if (row >= 2) {
        const auto& cells = grid.cells[static_cast<std::size_t>(column - 1)];
        const auto place = static_cast<std::size_t>(row - 1);
        if (place < cells.size() && cells[place].dispatched) item->setBackground(DispatchedCell);
      }
      StringGrid1->setItem(row, column, item);
    }
  }
  // Ten pixels are added as margin to the widest label.
  StringGrid1->setColumnWidth(0, labelWidth + 10);
  // An order's cell has three lines: the rows grow where the font needs more than 42 pixels.
  const int rowHeight = std::max(ScheduleRowHeight, 3 * metrics.lineSpacing() + 6);
  StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
  for (int column = 1; column < grid.columnCount; ++column)
    StringGrid1->setColumnWidth(column, ScheduleColumnWidth);
  // When the grid shrinks, the old current cell is pulled inside it: row 9 in a grid of 6 rows
  // becomes row 5.
  StringGrid1->setCurrentCell(std::clamp(currentRow, 0, grid.rowCount - 1),
                              std::clamp(currentColumn, 0, grid.columnCount - 1));
}

void TPRD_Form::FillOrderGrid(const std::vector<OrderRow>& rows) {
  // The selected order stays selected where it is still in the list.
  std::optional<std::string> selected;
  // The selection is remembered by order number, not by row, because rows can shift between
  // refreshes.
  if (const auto order = OrderAt(StringGrid2)) selected = order->orderNo;
  orderRows_ = rows;
  {
    const QSignalBlocker quiet(StringGrid2);
    StringGrid2->clearContents();
    // One extra row for the header in row 0.
    StringGrid2->setRowCount(static_cast<int>(rows.size()) + 1);
    //% "Order No."
    StringGrid2->setItem(
        0, 1, new QTableWidgetItem(translatedText(QT_TRID_NOOP("TPRD_Form.OrderNo"), "Order No.")));
    //% "Q'ty"
    StringGrid2->setItem(0, 2,
                         new QTableWidgetItem(translatedText(QT_TRID_NOOP("TPRD_Form.Quantity"), "Q'ty")));
    // The fallback selection is the first order, or the header row when the list is empty.
    int reselect = rows.empty() ? 0 : 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      StringGrid2->setItem(row, 0, new QTableWidgetItem(QString::number(rows[i].number)));
      StringGrid2->setItem(row, 1, new QTableWidgetItem(utf8(rows[i].orderNo)));
      StringGrid2->setItem(row, 2, new QTableWidgetItem(QString::number(rows[i].quantity)));
      // Each row's master entry is checked against the remembered number, guarded by the master's
      // size; if several rows matched, the last one would be selected.
      if (selected && plan_.master().size() > rows[i].entry &&
          plan_.master()[rows[i].entry].orderNo == *selected)
        reselect = row;
    }
    // The signals are still blocked here, so the detail panel is filled once, by the call below.
    StringGrid2->setCurrentCell(reselect, 1);
  }
  ShowOrderDetails();
}

void TPRD_Form::ShowOrderDetails() {
  // Everything is cleared first, so an order that has gone leaves an empty panel and no picture.
  for (QLabel* label : {lblOrdOrderNo, lblOrdDesignNo, lblOrdQuantity, lblOrdDelivery, lblOrdProduct,
                        lblOrdEmbPosition, lblOrdJobTime})
    label->clear();
  ImgPrev->clear();
  ImgPrev->hide();
  const auto order = OrderAt(StringGrid2);
  if (!order) return;
  const OrderDetails details = plan_.ShowOrderDetails(order->entry);
  if (!details.found) return;
  lblOrdOrderNo->setText(utf8(details.orderNo));
  lblOrdDesignNo->setText(utf8(details.designNo));
  lblOrdQuantity->setText(utf8(details.quantity));
  const QDate delivery(details.delivery.year, details.delivery.month, details.delivery.day);
  lblOrdDelivery->setText(QLocale().toString(delivery, QLocale::ShortFormat));
  lblOrdProduct->setText(utf8(details.product));
  lblOrdEmbPosition->setText(utf8(details.embPosition));
  lblOrdJobTime->setText(utf8(details.jobTime));
  QPixmap picture;
  // The picture shows only when the plan names a file and that file loads.
  if (details.picture && picture.load(QString::fromStdString(details.picture->string()))) {
    ImgPrev->setPixmap(picture.scaled(PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ImgPrev->show();
  }
}

void TPRD_Form::ShowMachineDetails(const std::vector<PlanMachine>& machines) {
  const int column = StringGrid1->currentColumn();
  // The machine name is read from row 0 of the current column, with no column treated as column 0.
  // A hidden schedule gives an empty name, which is still passed to the plan.
  const std::string name = schedule_.visible ? schedule_.text(0, std::max(column, 0)) : std::string();
  const MachineDetails details = plan_.ShowMachineDetails(name, machines);
  lblMacName->setText(utf8(details.name));
  lblMacStatus->setText(utf8(details.status));
  lblMacNeedles->setText(utf8(details.needles));
  lblMacMaxSpeed->setText(utf8(details.maxSpeed));
  lblMacHeads->setText(utf8(details.heads));
  lblMacCapSpeed->setText(utf8(details.capSpeed));
  lblMacFrameType->setText(utf8(details.frameType));
  // Needs details.panels to hold an entry for every needle panel.
  for (std::size_t k = 0; k < MacNdlColor.size(); ++k) {
    const NeedlePanel& panel = details.panels[k];
    MacNdlColor[k]->setText(utf8(panel.text));
    paintLabel(MacNdlColor[k], rgbColour(panel.rgb), rgbColour(panel.textRgb));
  }
}

void TPRD_Form::Announce(const std::vector<FinishNotice>& finished) {
  // When finish notification is off, finished orders are not announced at all.
  if (!plan_.finishNotification()) return;
  for (const FinishNotice& notice : finished) {
    const QString title = utf8(notice.machineName);
    const QString text = utf8(notice.text);
    if (host_.notify)
      host_.notify(title, text);
    else if (TrayIcon)
      TrayIcon->showMessage(title, text, QSystemTrayIcon::Information);
  }
}

void TPRD_Form::StoreOrderProgress(const OrderInformation& stored) { plan_.TakeOrderProgress(stored); }

// ---------------------------------------------------------------------------------------------
// The commands

std::optional<TPRD_Form::OrderRef> TPRD_Form::OrderAt(QTableWidget* grid) const {
  // Turns a grid's current cell into a master entry and the order number it holds now. In the
  // order list, row r is orderRows_[r - 1] and row 0 is the header. An entry at or beyond the
  // master's size gives none.
  const std::vector<OrderInformation>& master = plan_.master();
  std::optional<std::size_t> entry;
  if (grid == StringGrid2) {
    const int row = StringGrid2->currentRow();
    if (row >= 1 && row <= static_cast<int>(orderRows_.size()))
      entry = orderRows_[static_cast<std::size_t>(row - 1)].entry;
  } else if (grid == StringGrid1 && schedule_.visible) {
    const int row = StringGrid1->currentRow();
    const int column = StringGrid1->currentColumn();
    if (row >= 2 && column >= 1 && static_cast<std::size_t>(column) <= schedule_.cells.size()) {
      const auto& cells = schedule_.cells[static_cast<std::size_t>(column - 1)];
      const auto place = static_cast<std::size_t>(row - 1);
      if (place < cells.size()) entry = cells[place].entry;
    }
  }
  if (!entry || *entry >= master.size()) return std::nullopt;
  return OrderRef{*entry, master[*entry].orderNo};
}

// Empty when the schedule is hidden; otherwise the machine names in schedule order.
QStringList TPRD_Form::MachineColumns() const {
  QStringList names;
  if (!schedule_.visible) return names;
  for (const std::string& machine : schedule_.machines) names.push_back(utf8(machine));
  return names;
}

// The plan's detail goes to the log; the operator sees only the translated text.
void TPRD_Form::TellRefusal(const PlanResult& result) {
  if (!result.detail.empty()) qCWarning(lcProductionMain).noquote() << utf8(result.detail);
  ShowError(this, planRefusalText(result.error));
}

bool TPRD_Form::MoveOrder(const OrderRef& order, const QString& machineName) {
  // The plan gets both the entry and the order number that OrderAt read.
  const PlanResult result = plan_.MoveOrder(order.entry, order.orderNo, machineName.toStdString());
  // Refreshed whatever the outcome, so the grids show the plan as it now stands.
  RefreshProduction();
  if (!result) {
    TellRefusal(result);
    return false;
  }
  // Called only after a move the plan accepted, with the target machine's name.
  if (host_.orderPlaced) host_.orderPlaced(machineName);
  return true;
}

bool TPRD_Form::DeleteOrder(const OrderRef& order) {
  // The question names the order it deletes.
  const QString named = QString::fromLatin1(order.orderNo.data(), static_cast<qsizetype>(order.orderNo.size()));
  // A Cancel leaves everything unchanged and does no refresh.
  if (AskOkCancel(this, named + QStringLiteral("\n") + message(MessageId::SSure)) != mrOk) return false;
  const PlanResult result = plan_.DeleteOrder(order.entry, order.orderNo);
  RefreshProduction();
  if (!result) {
    TellRefusal(result);
    return false;
  }
  return true;
}

void TPRD_Form::btnDeleteClick() {
  // Before either grid has been touched, Delete acts on the order list.
  QTableWidget* grid = lastGrid_ ? lastGrid_ : StringGrid2;
  if (const auto order = OrderAt(grid)) DeleteOrder(*order);
}

void TPRD_Form::btnOrderRegistrationClick() {
  TPRD_EditOrderForm::Host host;
  // With no folder callback, a default ProductionFolder is used.
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // The designs are listed once, when the dialog opens.
  host.designs = listDesignChoices(folder);
  host.picture = [folder](const QString& designNo) -> std::optional<QString> {
    const auto path = findDesignPicture(folder, designNo.toStdString());
    if (!path) return std::nullopt;
    return QString::fromStdString(path->string());
  };
  // Returns an empty text when the plan registered the order, which is what lets the dialog close.
  host.registerOrder = [this](const OrderInformation& order) {
    const PlanResult result = plan_.RegisterOrder(order);
    if (!result.detail.empty()) qCWarning(lcProductionMain).noquote() << utf8(result.detail);
    return planRefusalText(result.error);
  };
  // exec runs a nested event loop; the form is refreshed afterwards, after a Register or a Cancel
  // alike, unless it was destroyed.
  QPointer<TPRD_Form> self(this);
  TPRD_EditOrderForm dialog(std::move(host), this);
  dialog.exec();
  if (self) RefreshProduction();
}

void TPRD_Form::btnHistoryClick() {
  TPRD_LogForm::Host host;
  // The dialog is modal and local, so the captured `this` outlives it.
  host.logFile = [this](const std::string& name) { return plan_.logFile(name); };
  host.machines = MachineColumns();
  host.chooseSaveFile = host_.chooseLogSaveFile;
  TPRD_LogForm dialog(std::move(host), this);
  dialog.exec();
}

// Each expiry refreshes and then starts the timer again, so the next wait begins after the refresh
// ends.
void TPRD_Form::UpdateTimerTimer() {
  RefreshProduction();
  StartUpdateTimer();
}

void TPRD_Form::StartUpdateTimer() {
  // The timer is created once: from Host::timers when installed, otherwise a QtWaitTimer.
  if (!updateTimer_) updateTimer_ = host_.timers ? host_.timers() : std::make_unique<QtWaitTimer>();
  QPointer<TPRD_Form> self(this);
  // The callback holds a QPointer, so an expiry after destruction does nothing.
  updateTimer_->start(UpdateInterval, [self] {
    if (self) self->UpdateTimerTimer();
  });
}

void TPRD_Form::closeEvent(QCloseEvent* event) {
  // The window stays while production control is on: the refresh and the merge go on.
  StoreSettings();
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Settings

void TPRD_Form::ReadSettings() {
  // With no settings store, the defaults set in CreateControls stay.
  if (!host_.settings) return;
  const SettingsStore& store = *host_.settings;
  plan_.setFinishNotification(readBool(store, FinishNoticeKey, true));
  const int width = readInt(store, WidthKey, ClientWidth);
  const int height = readInt(store, HeightKey, ClientHeight);
  // A stored size is used only within 200 by 150 up to 10000 by 10000; a stored width of 150
  // leaves the default size.
  if (width >= 200 && height >= 150 && width <= 10000 && height <= 10000) resize(width, height);
  // 2 means maximised, the value StoreSettings writes.
  if (readInt(store, StateKey, 0) == 2) setWindowState(Qt::WindowMaximized);
  btnViewMacPanel->setChecked(readBool(store, MachinePanelKey, true));
  btnViewOrdPanel->setChecked(readBool(store, OrderPanelKey, true));
  // setChecked emits toggled only when the state changes, so the panels' visibility is also set
  // directly.
  pnlMachine->setVisible(btnViewMacPanel->isChecked());
  pnlOrderDetail->setVisible(btnViewOrdPanel->isChecked());
  // Priority 0 selects Thread and any other value selects Time; when nothing is stored, 1 selects
  // Time.
  chkRank->setChecked(readBool(store, RankKey, true));
  (readInt(store, PriorityKey, 1) == 0 ? rbPriorityThread : rbPriorityTime)->setChecked(true);
}

void TPRD_Form::StoreSettings() {
  if (!host_.settings) return;
  SettingsStore& store = *host_.settings;
  writeBool(store, FinishNoticeKey, plan_.finishNotification());
  const bool maximised = isMaximized();
  writeInt(store, StateKey, maximised ? 2 : 0);
  // The size is written only for a normal window, so the stored size is the one to return to from
  // maximised.
  if (!maximised) {
    writeInt(store, WidthKey, width());
    writeInt(store, HeightKey, height());
  }
  writeBool(store, MachinePanelKey, btnViewMacPanel->isChecked());
  writeBool(store, OrderPanelKey, btnViewOrdPanel->isChecked());
  writeBool(store, RankKey, chkRank->isChecked());
  // Thread is written as 0 and Time as 1, the values ReadSettings expects.
  writeInt(store, PriorityKey, rbPriorityThread->isChecked() ? 0 : 1);
}
