/*
 * Joins the program's production switch, folder and machine windows to an OrderFeed. The
 * constructor builds the feed with the host's clock, retry timers and machines, and hooks a report
 * that writes passed-over order records into the production logs. Machine windows are kept by
 * caption in windows_, each with its one-shot order timer, its last production block and a reentry
 * flag; its timer calls WindowOrderTimer, which asks the feed for the next order. The main pass is
 * guarded by dispatchRunning_. Feed calls can run the event loop, so each one is followed by a
 * QPointer check, and by a fresh lookup where a window entry is needed.
 */
#include "lan/production/ProductionControl.h"

#include <QLoggingCategory>
#include <QPointer>

#include "common/services/EventLoopWait.h"
#include "lan/production/model/ProductionPlan.h"
#include "lan/production/model/ProductionReset.h"

Q_LOGGING_CATEGORY(lcProductionControl, "zv.production.control", QtInfoMsg)

namespace {

// Set only through setInstance; the destructor clears it when it still points at the object being
// destroyed.
ProductionControl* theInstance = nullptr;

// Only used for debug log lines; "?" is returned just for a value outside the listed outcomes.
const char* outcomeName(FeedOutcome outcome) {
  switch (outcome) {
    case FeedOutcome::Sent: return "sent";
    case FeedOutcome::NoOrders: return "no orders";
    case FeedOutcome::Blocked: return "next order already dispatched";
    case FeedOutcome::MachineBusy: return "machine not waiting";
    case FeedOutcome::InProgress: return "dispatch in progress";
    case FeedOutcome::NoDesignRecord: return "design record missing or unusable";
    case FeedOutcome::NotReady: return "machine not ready";
    case FeedOutcome::BadDesign: return "design not sendable";
    case FeedOutcome::SendFailed: return "send did not start";
    case FeedOutcome::Off: return "no production folder or unusable name";
    case FeedOutcome::Unusable: return "only unusable order records left";
  }
  return "?";
}

std::string toStd(const QString& text) { return text.toStdString(); }

}  // namespace

ProductionControl::ProductionControl(Host host, QObject* parent) : QObject(parent), host_(std::move(host)) {
  OrderFeedTiming timing;
  timing.now = host_.clock;
  timing.wait = eventLoopRetryWait(host_.timers);
  // A function-local static, so the machines object handed to the feed outlives every
  // ProductionControl. It never makes a machine ready.
  static NoMachines none;
  feed_ = std::make_unique<OrderFeed>(host_.machines ? *host_.machines : none, timing);
  // An order record the feed passes over is named in the production logs, the one of all
  // machines and the machine's own, so that the planner sees why that order does not go out.
  feed_->setUnusableOrderReport([this](const std::string& machine, const std::filesystem::path& file,
                                       const std::string& reason) {
    // Machine names are Latin-1; the logs are written in UTF-8.
    const std::string name = latin1ToUtf8(machine);
    const std::string text =
        productionLogTimeNow() + "  order file " + file.filename().string() + " passed over: " + reason;
    qCWarning(lcProductionControl).noquote() << QString::fromStdString(name) << QString::fromStdString(text);
    const ProductionFolder folder = Folder();
    std::string allLine = "[" + name + "]";
    // Pads the bracketed name to 18 characters so the texts line up in the all-machines log. For
    // example "[M1]" has 4 characters and gets 14 spaces. A name of 16 or more characters gets no
    // padding.
    if (allLine.size() < 18) allLine.append(18 - allLine.size(), ' ');
    appendProductionLog(folder, prdplan::FinishLogAll, allLine + " " + text);
    appendProductionLog(folder, name, text);
  });
}

ProductionControl::~ProductionControl() {
  if (theInstance == this) theInstance = nullptr;
}

ProductionControl* ProductionControl::instance() { return theInstance; }
void ProductionControl::setInstance(ProductionControl* control) { theInstance = control; }

bool ProductionControl::IsOn() const { return host_.isOn && host_.isOn(); }

ProductionFolder ProductionControl::Folder() const {
  const QString folder = host_.folder ? host_.folder() : QString();
  // No folder function, or an empty folder, gives an empty path.
  return ProductionFolder(folder.isEmpty() ? std::filesystem::path() : std::filesystem::path(toStd(folder)));
}

void ProductionControl::StoreOrderProgress(const QString& caption, ByteView report) {
  if (!IsOn()) return;
  // A report shorter than one order record is logged and dropped before the feed reads it.
  if (report.size() < OrderInformation::Size) {
    qCWarning(lcProductionControl).noquote() << caption << "progress report too short:" << report.size();
    return;
  }
  // The feed's store may wait with the event loop running, and the control may be destroyed
  // meanwhile.
  QPointer<ProductionControl> self(this);
  OrderInformation stored;
  const bool written = feed_->StoreOrderProgress(Folder(), toStd(caption), report, &stored);
  if (!self) return;
  if (!written) {
    // Decoded here only to name the machine and the sequence number in the log line.
    const OrderInformation progress = OrderInformation::read(report);
    qCInfo(lcProductionControl).noquote() << caption << "progress of"
                                          << QString::fromLatin1(progress.machineName.c_str()) << progress.sequenceNo
                                          << "not stored (other machine's name, no such order file, or file in use)";
    return;
  }
  // The merged record is written back to bytes and emitted, followed by the change signal for the
  // window.
  const Bytes bytes = stored.write();
  emit orderProgressStored(caption, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())));
  emit machineProductionChanged(caption);
}

void ProductionControl::SetProductionBlock(const QString& caption, ByteView block) {
  auto found = windows_.find(caption);
  if (found == windows_.end()) return;
  // The block is zero-filled and then copied up to its own size. A block 20 bytes shorter than the
  // record leaves the record's last 20 bytes at 0; a longer block is cut.
  found->second.block.fill(0);
  std::copy_n(block.begin(), std::min(block.size(), found->second.block.size()), found->second.block.begin());
  found->second.blockReceived = true;
  emit machineProductionChanged(caption);
}

std::optional<MachineInfoRecord> ProductionControl::ProductionBlock(const QString& caption) const {
  const auto found = windows_.find(caption);
  // Gives nothing before the first block, so the zeros set by AttachWindow are not read as a
  // record.
  if (found == windows_.end() || !found->second.blockReceived) return std::nullopt;
  return MachineInfoRecord::read(ByteView(found->second.block));
}

void ProductionControl::StartOrderTimer(const QString& caption) {
  if (!IsOn()) return;
  auto found = windows_.find(caption);
  // Does nothing for an unknown caption or a window attached without a timer.
  if (found == windows_.end() || !found->second.timer) return;
  found->second.running = true;
  QPointer<ProductionControl> self(this);
  // The callback holds a QPointer and a copy of the caption, so a firing after the control is gone
  // does nothing.
  found->second.timer->start(WindowOrderInterval, [self, caption] {
    if (self) self->WindowOrderTimer(caption);
  });
}

void ProductionControl::AttachWindow(const QString& caption, std::unique_ptr<WaitTimer> timer) {
  // Creates the entry for a new caption. For an existing one, the old timer is stopped before it
  // is replaced and the block is cleared.
  WindowFeed& window = windows_[caption];
  if (window.timer) window.timer->stop();
  window.timer = std::move(timer);
  window.running = false;
  window.block.fill(0);
  window.blockReceived = false;
}

void ProductionControl::DetachWindow(const QString& caption) {
  auto found = windows_.find(caption);
  if (found == windows_.end()) return;
  // The timer is stopped before the entry, which owns it, is erased.
  if (found->second.timer) found->second.timer->stop();
  // A feed of this window that is waiting finds its entry gone when it comes back.
  windows_.erase(found);
}

bool ProductionControl::OrderTimerRunning(const QString& caption) const {
  const auto found = windows_.find(caption);
  return found != windows_.end() && found->second.running;
}

void ProductionControl::WindowOrderTimer(const QString& caption) {
  auto found = windows_.find(caption);
  if (found == windows_.end()) return;
  // The timer stops itself first.
  found->second.running = false;
  if (found->second.timer) found->second.timer->stop();
  // As for the main feed: a firing inside this handler's own wait does nothing.
  if (!IsOn() || caption.isEmpty() || found->second.inHandler) return;
  // Set before the feed call and cleared only after the entry is found again, so a firing during
  // the feed's waits returns at the check above.
  found->second.inHandler = true;
  // The machine's status is read from the window's last production block; it is 0 when it cannot
  // be read. Before any block arrived, the block is all zeros.
  const auto status = le::s16(ByteView(found->second.block), MachineInfoRecord::Status).value_or(0);
  QPointer<ProductionControl> self(this);
  // NoOrders is the fallback if the feed leaves the outcome unset.
  FeedOutcome outcome = FeedOutcome::NoOrders;
  const bool done = feed_->PickNextOrder(Folder(), toStd(caption), status, &outcome);
  // If the control was destroyed during the feed's waits, nothing of it is touched.
  if (!self) return;
  if (outcome == FeedOutcome::Off)
    qCWarning(lcProductionControl).noquote() << caption << "window feed: no production folder, or a caption that"
                                             << "cannot name order files";
  else
    qCDebug(lcProductionControl).noquote() << caption << "window feed:" << outcomeName(outcome);
  // The window may have closed while the feed waited.
  found = windows_.find(caption);
  // The earlier iterator may point at an erased entry, hence the new lookup.
  if (found == windows_.end()) return;
  found->second.inHandler = false;
  if (outcome == FeedOutcome::Sent) emit machineProductionChanged(caption);
  // When the feed reports done, the timer stays stopped until a later StartOrderTimer call.
  // StartOrderTimer also does nothing while control is off.
  if (!done) StartOrderTimer(caption);
}

void ProductionControl::DispatchProductionOrders() {
  // The pass's waits run the event loop, where the next tick may come: it does nothing, or the
  // pass would start again inside itself and could send an order twice.
  if (!IsOn() || dispatchRunning_) return;
  // The flag is cleared only when the pass returns, so a tick in between returns at the check
  // above.
  dispatchRunning_ = true;
  QPointer<ProductionControl> self(this);
  const auto outcomes = feed_->DispatchProductionOrders(Folder());
  if (!self) return;
  dispatchRunning_ = false;
  // Each machine's outcome is logged. Off becomes a warning, and only Sent emits the change
  // signal, with the name read as Latin-1.
  for (const auto& [machine, outcome] : outcomes) {
    if (outcome == FeedOutcome::Off)
      qCWarning(lcProductionControl).noquote() << "machine name skipped by the order feed:"
                                               << QString::fromLatin1(machine.c_str());
    else
      qCDebug(lcProductionControl).noquote() << QString::fromLatin1(machine.c_str()) << "main feed:"
                                             << outcomeName(outcome);
    if (outcome == FeedOutcome::Sent) emit machineProductionChanged(QString::fromLatin1(machine.c_str()));
  }
  // A machine file whose name cannot name order files is told once, not at every pass.
  for (const std::string& name : feed_->skippedMachineNames())
    if (skippedNamesTold_.insert(name).second)
      qCWarning(lcProductionControl).noquote() << "machine file name skipped by the order feed (no plain file name):"
                                               << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void ProductionControl::ResetProductionData() {
  // The :: prefix calls the free function of the same name, not this member.
  const ProductionResetResult result = ::ResetProductionData(Folder());
  for (const std::string& failure : result.failures)
    qCWarning(lcProductionControl).noquote() << "production reset:" << QString::fromStdString(failure);
  // The feed takes the new machine table even when some restore steps failed.
  feed_->setMachineTable(result.machineTable);
}

void ProductionControl::ProductionSendEnded(const QString& caption, const OrderInformation& order, bool completed) {
  // A completed send keeps the order dispatched. Any other ending asks the feed to give the order
  // back, and the result is logged either way.
  if (completed) return;
  if (!feed_->ReturnOrder(Folder(), toStd(caption), order))
    qCWarning(lcProductionControl).noquote() << caption << "order" << order.sequenceNo << "could not be given back";
  else
    qCInfo(lcProductionControl).noquote() << caption << "order" << order.sequenceNo
                                          << "given back: its design did not reach the machine";
}
