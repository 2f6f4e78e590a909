/*
 * Connects ProductionControl to the running program. installProductionControlParts creates the
 * single controller with LanOrderMachines as its machines and points the main window's dispatch
 * hook at it. It also hands each machine window's tmPRD_ORDER to the controller, wrapped as a
 * WindowOrderTimer, and detaches by caption when that window is destroyed. LanOrderMachines finds
 * a machine by its window caption and waits on its link for a ready state through StateWait. It
 * then starts the design transfer with the sidecar first and reports the send's outcome to the
 * controller once the transfer finishes.
 */
#include "lan/wiring/ProductionControlParts.h"

#include <QCoreApplication>
#include <QTimer>

#include "common/protocol/MachineStates.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineSessionLink.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/link/transfer/DesignTransfer.h"
#include "lan/ui/ProgramValues.h"

namespace {

// A machine window's own order timer (tmPRD_ORDER) as the feed's one-shot timer.
class WindowOrderTimer : public WaitTimer {
 public:
  // The QTimer stays owned by its window; the QPointer makes start and stop do nothing once the
  // timer is destroyed. Each start replaces the stored callback, so only the latest fired function
  // runs on timeout.
  explicit WindowOrderTimer(QTimer* timer) : timer_(timer) {
    timer_->setSingleShot(true);
    connection_ = QObject::connect(timer_, &QTimer::timeout, [this] {
      if (fired_) fired_();
    });
  }
  // The timeout lambda captures this, so disconnecting here keeps a later timeout from calling
  // into a destroyed wrapper.
  ~WindowOrderTimer() override { QObject::disconnect(connection_); }
  void start(std::chrono::milliseconds interval, std::function<void()> fired) override {
    fired_ = std::move(fired);
    if (timer_) timer_->start(interval);
  }
  void stop() override {
    if (timer_) timer_->stop();
  }

 private:
  QPointer<QTimer> timer_;
  QMetaObject::Connection connection_;
  std::function<void()> fired_;
};

QByteArray byteArrayOf(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The link of the connected machine window captioned with the name, if any.
MachineLink* linkOfWindowNamed(const QString& caption) {
  MachineWindow* window = MainForm ? MainForm->MachineWindowNamed(caption) : nullptr;
  MachineLink* link = window ? window->link() : nullptr;
  // A window whose link exists but is not connected gives null, the same as no window.
  return link && link->isConnected() ? link : nullptr;
}

QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

LanOrderMachines::LanOrderMachines(LinkFinder findLink, StateWait::Clock clock, StateWait::TimerFactory timers)
    : findLink_(findLink ? std::move(findLink) : LinkFinder(linkOfWindowNamed)), clock_(std::move(clock)),
      timers_(std::move(timers)) {}

StateWaitSetup LanOrderMachines::readyWait(OrderFeedKind feed) {
  StateWaitSetup setup;
  setup.startValue = MachineState::Busy;
  if (feed == OrderFeedKind::Main) {
    setup.accepted = {MachineState::Ready};
    setup.limit = std::chrono::milliseconds(5000);
  } else {
    // A machine in its menu (4) or answering 64 will not take the design now: the wait ends.
    setup.accepted = {MachineState::Ready, MachineState::Menu, 64};
    setup.limit = std::chrono::milliseconds(4000);
  }
  return setup;
}

bool LanOrderMachines::MakeReady(const std::string& machineName, OrderFeedKind feed) {
  // Held as a QPointer because StateWait::run can spin the event loop, and the link may be deleted
  // meanwhile. The result is then false even if the wait saw Ready.
  QPointer<MachineLink> link(findLink_(latin1(machineName)));
  if (!link || !link->isConnected()) return false;
  MachineSessionLink session(link);
  const int state = StateWait::run(&session, readyWait(feed), clock_, timers_);
  return link && link->isConnected() && state == MachineState::Ready;
}

bool LanOrderMachines::SendProductionDesign(const std::string& machineName, const std::filesystem::path& designPath,
                                            const OrderInformation& order, const DesignDataRecord& design) {
  // The wait ran the event loop: the window and its link are looked up again.
  MachineLink* link = findLink_(latin1(machineName));
  if (!link || !link->isConnected()) return false;
  link->setMachineState(MachineState::Busy);
  DesignTransfer* transfer = DesignTransfer::of(link);
  // The transfer's own sidecar setting is saved and restored around the call, so only this
  // production send forces the sidecar first.
  const bool sidecarFirst = transfer->sidecarFirst();
  transfer->setSidecarFirst(true);
  const bool started = transfer->SendProductionDesign(QString::fromStdString(designPath.string()),
                                                      byteArrayOf(order.write()), byteArrayOf(design.write()));
  if (transfer) transfer->setSidecarFirst(sidecarFirst);
  if (!started) return false;
  // How the send ends decides whether the order stays dispatched.
  const QString caption = link->displayName();
  // The connection lives in a shared_ptr that the lambda captures, so the handler can disconnect
  // itself and reacts only to the first finished signal. The caption is read now, while the link
  // is known to exist.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(transfer, &DesignTransfer::finished, transfer,
                                 [connection, caption, order](DesignTransfer::Outcome outcome, const QString&) {
                                   QObject::disconnect(*connection);
                                   if (auto* control = ProductionControl::instance())
                                     control->ProductionSendEnded(caption, order,
                                                                  outcome == DesignTransfer::Outcome::Completed);
                                 });
  return true;
}

void installProductionControlParts() {
  // host.machines points at this object, so it must live as long as the controller; a
  // function-local static does.
  static LanOrderMachines machines;
  ProductionControl::Host host;
  host.isOn = [] { return MainForm && MainForm->ProductionControl(); };
  host.folder = [] { return programValues().productionFolder; };
  host.machines = &machines;
  auto* control = new ProductionControl(std::move(host), QCoreApplication::instance());
  ProductionControl::setInstance(control);

  TMainForm::windows().dispatchProductionOrders = [] {
    if (auto* production = ProductionControl::instance()) production->DispatchProductionOrders();
  };
  machineWindowParts().attachToWindow.push_back([](TMDIChild& window) {
    auto* production = ProductionControl::instance();
    if (!production) return;
    const QString caption = window.Caption();
    production->AttachWindow(caption, std::make_unique<WindowOrderTimer>(window.tmPRD_ORDER));
    QPointer<ProductionControl> guard(production);
    QObject::connect(&window, &QObject::destroyed, production, [guard, caption] {
      if (guard) guard->DetachWindow(caption);
    });
  });
}
