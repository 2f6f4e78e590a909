/*
 * Sends one design file to a machine block by block, each block waiting for the machine's answer
 * before the next goes out. `start` opens the file, records the send in the design-list cache,
 * optionally sends a sidecar block first, then sends block 1. Each accepted answer sends the next
 * block, either here through `onAcknowledge` or at once on the network thread through the express
 * handler. The `blocks_` lock guards the reader, counters, permission flag and clock that both
 * threads use. Every path ends in `end`, which frees the link and emits `finished` with an
 * outcome.
 */
#include "lan/link/transfer/DesignTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

#include <filesystem>

#include "common/formats/SidecarPath.h"
#include "common/protocol/folders/FolderEntries.h"
#include "common/protocol/transfer/DesignBlockFrame.h"
#include "common/protocol/transfer/DesignListCache.h"
#include "common/protocol/transfer/DesignSource.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "common/services/MountTableVolumes.h"
#include "lan/link/MachineLink.h"
#include "lan/link/transfer/DesignListCacheService.h"
#include "lan/link/transfer/TransferTexts.h"

namespace {

Q_LOGGING_CATEGORY(lcTransfer, "zorvo.transfer")

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// The view points into the array's own bytes, so the array must outlive it.
ByteView bytesOf(const QByteArray& bytes) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// Reuses a `DesignTransfer` that is a direct child of the link, so repeated calls on one link
// share one transfer; a null link gives nullptr.
DesignTransfer* DesignTransfer::of(MachineLink* link) {
  if (!link) return nullptr;
  if (auto* existing = link->findChild<DesignTransfer*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
  return new DesignTransfer(link);
}

// Parented to the link, so it is deleted with it; installing the express handler lets the network
// thread answer accepted blocks without waiting for this thread.
DesignTransfer::DesignTransfer(MachineLink* link) : QObject(link), link_(link) {
  setClock({}, nullptr);
  connect(link, &MachineLink::disconnected, this, &DesignTransfer::linkClosed);
  connect(link, &MachineLink::expressFramesTaken, this, &DesignTransfer::expressBlocksSent);
  link->setExpressHandler(
      [this](const QByteArray& frame, QByteArray& nextBlock) { return takeAnswerAtOnce(frame, nextBlock); });
}

// The link clears its express handler before its children (this one) are deleted.
DesignTransfer::~DesignTransfer() {
  // Removing the handler keeps the link from calling into this object once it is gone.
  if (link_) link_->setExpressHandler({});
}

// An empty clock means `steady_clock` and a null timer means a `QtWaitTimer`. The old timer is
// stopped before it is replaced. The clock is swapped under the lock because the express handler
// calls it on the network thread.
void DesignTransfer::setClock(Clock clock, std::unique_ptr<WaitTimer> timer) {
  if (answerTimer_) answerTimer_->stop();
  // A QtWaitTimer is precise: a coarse timer may wake the wait early.
  answerTimer_ = timer ? std::move(timer) : std::make_unique<QtWaitTimer>();
  std::lock_guard lock(blocks_);
  clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

void DesignTransfer::startAnswerWait(std::chrono::milliseconds wait) {
  answerTimer_->start(wait, [this] { timedOut(); });
}

// Takes only an `M` `PPR` frame whose answer is `Accepted`, while blocks remain. It reads block
// `sent + 1` (blocks count from 1), for example block 4 after 3 were sent. Any other frame gets
// false, including the answer to the last block, which is left to `onAcknowledge`.
bool DesignTransfer::takeAnswerAtOnce(const QByteArray& frame, QByteArray& nextBlock) {
  const FrameView view = frameViewOf(frame);
  if (!view.is('M', "PPR")) return false;
  const auto answer = readBlockAnswer(view.bytes());
  if (!answer || *answer != BlockAnswer::Accepted) return false;
  std::lock_guard lock(blocks_);
  const int sent = blocksSent_;
  if (!running_ || sent >= static_cast<int>(reader_.blockCount())) return false;
  Bytes block;
  if (!reader_.frame(static_cast<std::uint32_t>(sent + 1), block)) return false;
  // The block after this one again waits for the machine's answer.
  nextBlockPermitted_ = false;
  blocksSent_ = sent + 1;
  // `timedOut` and `restartAnswerWait` measure the answer wait from this moment.
  lastBlockAt_ = clock_();
  nextBlock = toByteArray(block);
  return true;
}

// The link signals express sends in batches, so the wait is re-timed from the last of them and the
// missed blocks are reported.
void DesignTransfer::expressBlocksSent() {
  if (!running_) return;
  restartAnswerWait();
  reportBlocksSent();
}

// Every block is reported once, in order, also those the express path sent since the last
// report (it tells this thread a few times a second, not per block).
void DesignTransfer::reportBlocksSent() {
  // Read once: for example, with 2 reported and 5 sent, blocks 3, 4 and 5 are emitted in order.
  const int sent = blocksSent_;
  const int count = blockCount();
  while (blocksReported_ < sent) emit blockSent(++blocksReported_, count);
}

// The wait left is `AnswerWaitMilliseconds` minus the time since the last block, never below zero.
// An overdue answer therefore starts a zero wait, and `timedOut` then ends the transfer.
void DesignTransfer::restartAnswerWait() {
  std::chrono::milliseconds since;
  {
    std::lock_guard lock(blocks_);
    since = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - lastBlockAt_);
  }
  startAnswerWait(std::max(std::chrono::milliseconds(0), std::chrono::milliseconds(AnswerWaitMilliseconds) - since));
}

// The full wait starts after the send; reporting last includes any express blocks counted before
// this one.
void DesignTransfer::sendBlock(const Bytes& frame) {
  answerTimer_->stop();
  link_->send(frame);
  startAnswerWait(std::chrono::milliseconds(AnswerWaitMilliseconds));
  reportBlocksSent();
}

bool DesignTransfer::SendDesign(const QString& designPath) {
  return start(designPath, nullptr, nullptr, std::nullopt);
}

// An empty share root is refused in `start` (`no shared folder`) rather than opening the design
// with no root.
bool DesignTransfer::SendSharedDesign(const QString& designPath, const QString& canonicalShareRoot) {
  return start(designPath, nullptr, nullptr, fsPath(canonicalShareRoot));
}

bool DesignTransfer::SendProductionDesign(const QString& designPath, const QByteArray& orderRecord,
                                          const QByteArray& designRecord) {
  return start(designPath, &orderRecord, &designRecord, std::nullopt);
}

bool DesignTransfer::start(const QString& designPath, const QByteArray* orderRecord, const QByteArray* designRecord,
                           const std::optional<std::filesystem::path>& shareRoot) {
  // A transfer still running ends as `Replaced` before its state is reset for the new design.
  if (running_) end(Outcome::Replaced, QString());
  answerTimer_->stop();
  std::unique_lock lock(blocks_);
  reader_.close();
  running_ = false;
  sidecarSent_ = false;
  blocksSent_ = 0;
  nextBlockPermitted_ = true;
  lock.unlock();
  designPath_ = designPath;
  if (!link_ || !link_->isConnected()) {
    end(Outcome::NotStarted, TransferTexts::noConnection());
    return false;
  }
  // Taken before the file is opened, so refusal messages and the cache record name this machine.
  machineHost_ = link_->displayName();
  machineAddress_ = link_->address().toString();

  // No root: nothing is shared, so nothing a machine asks for is opened at all.
  const std::filesystem::path root = shareRoot.value_or(std::filesystem::path());
  // A present but empty root means nothing is shared: the reader is never opened and the status is
  // treated as `OutsideRoot`.
  const bool nothingShared = shareRoot && root.empty();
  lock.lock();
  const auto status = nothingShared ? DesignBlockReader::Status::OutsideRoot : reader_.open(fsPath(designPath), root);
  lock.unlock();
  blocksReported_ = 0;
  const QString reason = nothingShared ? QStringLiteral("no shared folder") : QString::fromStdString(reader_.error());
  switch (status) {
    case DesignBlockReader::Status::Ok:
      break;
    case DesignBlockReader::Status::OutsideRoot:
      qCWarning(lcTransfer).noquote() << machineHost_ << "asked for a design outside the shared folder:" << designPath
                                      << reason;
      // Logged, then refused with the same outcome and text as a missing or unreadable file.
      [[fallthrough]];
    case DesignBlockReader::Status::NotFound:
    case DesignBlockReader::Status::CannotOpen:
      end(Outcome::NotStarted, TransferTexts::cannotOpen(designPath, reason));
      return false;
    case DesignBlockReader::Status::NotRegularFile:
      end(Outcome::NotStarted, TransferTexts::notRegularFile(designPath));
      return false;
    case DesignBlockReader::Status::TooLarge:
      end(Outcome::NotStarted, TransferTexts::tooLarge(designPath));
      return false;
  }

  // Set under the lock because the express handler checks `running_` there.
  lock.lock();
  running_ = true;
  lock.unlock();
  link_->setTransferRunning(true);
  emit started(blockCount());
  // The design is read from the path it was asked for, so that path is recorded as both design and
  // read path.
  recordSend(designPath);
  if (!running_ || !link_) return false;  // a receiver of started() ended it

  if (sidecarFirst_) sendSidecarFirst(designPath, orderRecord, designRecord, root);
  // After a sidecar, the first answer belongs to the sidecar; its acceptance permits and sends
  // block 1.
  if (sidecarSent_) {
    startAnswerWait(std::chrono::milliseconds(AnswerWaitMilliseconds));
  } else {
    // The link is marked not ready for the whole transfer; `end` marks it ready again.
    link_->setReady(false);
    SendNextDesignBlock();
  }
  return true;
}

// Sends nothing when no sidecar is found. Inside a share, a sidecar outside it is skipped with a
// warning. A read failure emits `problem`, and the design then goes without a sidecar because
// `sidecarSent_` stays false.
void DesignTransfer::sendSidecarFirst(const QString& designPath, const QByteArray* orderRecord,
                                      const QByteArray* designRecord, const std::filesystem::path& shareRoot) {
  auto sidecar = findSidecar(fsPath(designPath)).found;
  if (!sidecar) return;
  if (!shareRoot.empty()) {
    // The same rule as for the design: a regular file inside the share, links resolved.
    const std::filesystem::path found = *sidecar;
    sidecar = folders::regularFileInside(found, shareRoot);
    if (!sidecar) {
      qCWarning(lcTransfer).noquote() << machineHost_ << "gets" << designPath
                                      << "without its sidecar: it lies outside the shared folder:"
                                      << QString::fromStdString(found.string());
      return;
    }
  }
  Bytes block;
  std::string error;
  if (readSmallFile(*sidecar, DesignBlockDataSize, block, &error, shareRoot)) {
    // A shorter sidecar is padded with zero bytes to one full block.
    block.resize(DesignBlockDataSize, 0);
    // Production marks go in only when both the order record and the design record are given.
    if (orderRecord && designRecord) applyProductionMarks(block, bytesOf(*orderRecord), bytesOf(*designRecord));
    sidecarSent_ = true;
    link_->setReady(false);
    {
      std::lock_guard lock(blocks_);
      // Block 1 must wait for the machine's answer to the sidecar.
      nextBlockPermitted_ = false;
      lastBlockAt_ = clock_();
    }
    link_->send(buildSidecarBlockFrame(block));
  } else {
    const QString text = TransferTexts::readFailed(machineHost_, QString::fromStdString(sidecar->string()),
                                                   QString::fromStdString(error));
    qCWarning(lcTransfer).noquote() << text;
    emit problem(text);
  }
}

void DesignTransfer::recordSend(const QString& readPath) {
  // Once a cache has been set, that cache is used even when it is null, and a null cache skips
  // recording.
  DesignListCache* cache = cacheSet_ ? cache_ : DesignListCacheService::instance();
  if (!cache) return;
  SentDesign sent;
  sent.designPath = designPath_.toStdString();
  sent.readPath = readPath.toStdString();
  sent.machineAddress = machineAddress_.toStdString();
  sent.machineHost = machineHost_.toStdString();
  // Built once, on the first send of the run.
  static const MountTableVolumes volumes;
  sent.driveType = static_cast<std::int32_t>(volumes.DriveKindOf(fsPath(readPath)));
  // An unstorable send is still counted; only the warning tells that the machine window will not
  // find it.
  if (!DesignListCache::Storable(sent))
    qCWarning(lcTransfer).noquote() << "design-list cache: the send of" << designPath_ << "to" << machineHost_
                                    << "cannot be stored (a path over" << DesignListLimits::Path
                                    << "bytes or a name over its limit); the machine window will not find it";
  const WriteResult saved = cache->CountSentDesign(sent);
  // A failed save is logged only; the transfer goes on.
  if (!saved) qCWarning(lcTransfer).noquote() << "design-list cache not saved:" << QString::fromStdString(saved.error);
}

// Sends block `blocksSent_ + 1` when the last answer permitted it. When no block is left or
// permission is missing, it ends. For example, with 10 blocks, all 10 sent and the last answer
// accepted, the outcome is `Completed`; a non-accepted answer gives `Refused`.
void DesignTransfer::SendNextDesignBlock() {
  if (!running_ || !link_) return;
  answerTimer_->stop();
  const int count = blockCount();
  std::unique_lock lock(blocks_);
  const bool permitted = nextBlockPermitted_;
  if (blocksSent_ < count && permitted) {
    Bytes frame;
    if (!reader_.frame(static_cast<std::uint32_t>(blocksSent_ + 1), frame)) {
      const QString error = QString::fromStdString(reader_.error());
      // `end` takes the same lock, so it is released first.
      lock.unlock();
      end(Outcome::ReadFailed, TransferTexts::readFailed(machineHost_, designPath_, error));
      return;
    }
    nextBlockPermitted_ = false;
    ++blocksSent_;
    lastBlockAt_ = clock_();
    lock.unlock();
    sendBlock(frame);
    return;
  }
  lock.unlock();
  if (permitted)
    end(Outcome::Completed, QString());
  else
    end(Outcome::Refused, TransferTexts::refused(machineHost_, designPath_));
}

// A too-short answer is ignored and leaves the answer timer running, so a machine sending only
// such answers ends the transfer as `TimedOut`.
void DesignTransfer::onAcknowledge(const FrameView& frame) {
  if (!running_) return;
  const auto answer = readBlockAnswer(frame.bytes());
  if (!answer) {
    qCInfo(lcTransfer) << machineHost_ << "block answer too short:" << frame.size() << "bytes";
    return;
  }
  {
    std::lock_guard lock(blocks_);
    nextBlockPermitted_ = *answer == BlockAnswer::Accepted;
  }
  SendNextDesignBlock();
}

void DesignTransfer::onMachineError(const QString& text) {
  if (!running_) return;
  end(Outcome::MachineError, text);
}

void DesignTransfer::SendErrorClear() {
  if (link_) link_->send(buildErrorClearFrame());
}

// The timer may have been started before the network thread sent further blocks. If the last block
// is younger than the wait, only the remainder is waited again.
void DesignTransfer::timedOut() {
  if (!running_) return;
  // Blocks the network thread sent meanwhile count: the wait runs from the last of them.
  std::chrono::steady_clock::duration since;
  {
    std::lock_guard lock(blocks_);
    since = clock_() - lastBlockAt_;
  }
  if (since < std::chrono::milliseconds(AnswerWaitMilliseconds)) {
    startAnswerWait(std::chrono::milliseconds(AnswerWaitMilliseconds) -
                    std::chrono::duration_cast<std::chrono::milliseconds>(since));
    return;
  }
  qCInfo(lcTransfer) << machineHost_ << "did not answer block" << blocksSent_ << "of" << blockCount();
  end(Outcome::TimedOut, QString());
}

void DesignTransfer::linkClosed() {
  if (!running_) return;
  end(Outcome::Disconnected, TransferTexts::disconnected(machineHost_, designPath_));
}

// Also runs for transfers that never started, so `finished` follows every `start`.
void DesignTransfer::end(Outcome outcome, const QString& message) {
  answerTimer_->stop();
  // Pending reports go out before `blocksSent_` is reset, which would otherwise drop them.
  if (running_) reportBlocksSent();
  std::unique_lock lock(blocks_);
  reader_.close();
  const bool wasRunning = running_;
  running_ = false;
  blocksSent_ = 0;
  lock.unlock();
  if (link_) {
    // The link is freed before `finished` is emitted, so receivers may start the next transfer at
    // once.
    link_->setReady(true);
    link_->setTransferRunning(false);
  }
  if (outcome != Outcome::Completed && !message.isEmpty())
    qCInfo(lcTransfer).noquote() << (wasRunning ? "transfer ended:" : "transfer not started:") << message;
  emit finished(outcome, message);
}
