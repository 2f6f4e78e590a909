#include "lan/link/transfer/DesignTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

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

ByteView bytesOf(const QByteArray& bytes) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

DesignTransfer* DesignTransfer::of(MachineLink* link) {
  if (!link) return nullptr;
  if (auto* existing = link->findChild<DesignTransfer*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
  return new DesignTransfer(link);
}

DesignTransfer::DesignTransfer(MachineLink* link) : QObject(link), link_(link) {
  answerTimer_.setSingleShot(true);
  answerTimer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the wait early
  answerTimer_.setInterval(AnswerWaitMilliseconds);
  connect(&answerTimer_, &QTimer::timeout, this, &DesignTransfer::timedOut);
  connect(link, &MachineLink::disconnected, this, &DesignTransfer::linkClosed);
  link->setExpressHandler([this](const QByteArray& frame) { return takeAnswerAtOnce(frame); });
}

DesignTransfer::~DesignTransfer() {
  if (link_) link_->setExpressHandler({});
}

bool DesignTransfer::takeAnswerAtOnce(const QByteArray& frame) {
  if (!running_ || !link_ || blocksSent_ >= blockCount()) return false;
  const FrameView view = frameViewOf(frame);
  if (!view.is('M', "PPR")) return false;
  const auto answer = readBlockAnswer(view.bytes());
  if (!answer || *answer != BlockAnswer::Accepted) return false;
  Bytes block;
  if (!reader_.frame(static_cast<std::uint32_t>(blocksSent_ + 1), block)) return false;
  sendBlock(block);
  return true;
}

void DesignTransfer::sendBlock(const Bytes& frame) {
  answerTimer_.stop();
  nextBlockPermitted_ = false;
  ++blocksSent_;
  link_->send(frame);
  answerTimer_.start();
  emit blockSent(blocksSent_, blockCount());
}

bool DesignTransfer::SendDesign(const QString& designPath) {
  return start(designPath, nullptr, nullptr, std::nullopt);
}

bool DesignTransfer::SendSharedDesign(const QString& designPath, const QString& canonicalShareRoot) {
  return start(designPath, nullptr, nullptr, fsPath(canonicalShareRoot));
}

bool DesignTransfer::SendProductionDesign(const QString& designPath, const QByteArray& orderRecord,
                                          const QByteArray& designRecord) {
  return start(designPath, &orderRecord, &designRecord, std::nullopt);
}

bool DesignTransfer::start(const QString& designPath, const QByteArray* orderRecord, const QByteArray* designRecord,
                           const std::optional<std::filesystem::path>& shareRoot) {
  if (running_) end(Outcome::Replaced, QString());
  answerTimer_.stop();
  reader_.close();
  running_ = false;
  sidecarSent_ = false;
  blocksSent_ = 0;
  nextBlockPermitted_ = true;
  designPath_ = designPath;
  if (!link_ || !link_->isConnected()) {
    end(Outcome::NotStarted, TransferTexts::noConnection());
    return false;
  }
  machineHost_ = link_->displayName();
  machineAddress_ = link_->address().toString();

  // No root: nothing is shared, so nothing a machine asks for is opened at all.
  const std::filesystem::path root = shareRoot.value_or(std::filesystem::path());
  const bool nothingShared = shareRoot && root.empty();
  const auto status = nothingShared ? DesignBlockReader::Status::OutsideRoot : reader_.open(fsPath(designPath), root);
  const QString reason = nothingShared ? QStringLiteral("no shared folder") : QString::fromStdString(reader_.error());
  switch (status) {
    case DesignBlockReader::Status::Ok:
      break;
    case DesignBlockReader::Status::OutsideRoot:
      qCWarning(lcTransfer).noquote() << machineHost_ << "asked for a design outside the shared folder:" << designPath
                                      << reason;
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

  running_ = true;
  link_->setTransferRunning(true);
  emit started(blockCount());
  recordSend(designPath);
  if (!running_ || !link_) return false;  // a receiver of started() ended it

  if (sidecarFirst_) sendSidecarFirst(designPath, orderRecord, designRecord, root);
  if (sidecarSent_) {
    answerTimer_.start();
  } else {
    link_->setReady(false);
    SendNextDesignBlock();
  }
  return true;
}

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
    block.resize(DesignBlockDataSize, 0);
    if (orderRecord && designRecord) applyProductionMarks(block, bytesOf(*orderRecord), bytesOf(*designRecord));
    sidecarSent_ = true;
    link_->setReady(false);
    nextBlockPermitted_ = false;
    link_->send(buildSidecarBlockFrame(block));
  } else {
    const QString text = TransferTexts::readFailed(machineHost_, QString::fromStdString(sidecar->string()),
                                                   QString::fromStdString(error));
    qCWarning(lcTransfer).noquote() << text;
    emit problem(text);
  }
}

void DesignTransfer::recordSend(const QString& readPath) {
  DesignListCache* cache = cacheSet_ ? cache_ : DesignListCacheService::instance();
  if (!cache) return;
  SentDesign sent;
  sent.designPath = designPath_.toStdString();
  sent.readPath = readPath.toStdString();
  sent.machineAddress = machineAddress_.toStdString();
  sent.machineHost = machineHost_.toStdString();
  static const MountTableVolumes volumes;
  sent.driveType = static_cast<std::int32_t>(volumes.DriveKindOf(fsPath(readPath)));
  if (!DesignListCache::Storable(sent))
    qCWarning(lcTransfer).noquote() << "design-list cache: the send of" << designPath_ << "to" << machineHost_
                                    << "cannot be stored (a path over" << DesignListLimits::Path
                                    << "bytes or a name over its limit); the machine window will not find it";
  const WriteResult saved = cache->CountSentDesign(sent);
  if (!saved) qCWarning(lcTransfer).noquote() << "design-list cache not saved:" << QString::fromStdString(saved.error);
}

void DesignTransfer::SendNextDesignBlock() {
  if (!running_ || !link_) return;
  answerTimer_.stop();
  const int count = blockCount();
  if (blocksSent_ < count && nextBlockPermitted_) {
    Bytes frame;
    if (!reader_.frame(static_cast<std::uint32_t>(blocksSent_ + 1), frame)) {
      end(Outcome::ReadFailed,
          TransferTexts::readFailed(machineHost_, designPath_, QString::fromStdString(reader_.error())));
      return;
    }
    sendBlock(frame);
    return;
  }
  if (nextBlockPermitted_)
    end(Outcome::Completed, QString());
  else
    end(Outcome::Refused, TransferTexts::refused(machineHost_, designPath_));
}

void DesignTransfer::onAcknowledge(const FrameView& frame) {
  if (!running_) return;
  const auto answer = readBlockAnswer(frame.bytes());
  if (!answer) {
    qCInfo(lcTransfer) << machineHost_ << "block answer too short:" << frame.size() << "bytes";
    return;
  }
  nextBlockPermitted_ = *answer == BlockAnswer::Accepted;
  SendNextDesignBlock();
}

void DesignTransfer::onMachineError(const QString& text) {
  if (!running_) return;
  end(Outcome::MachineError, text);
}

void DesignTransfer::SendErrorClear() {
  if (link_) link_->send(buildErrorClearFrame());
}

void DesignTransfer::timedOut() {
  if (!running_) return;
  qCInfo(lcTransfer) << machineHost_ << "did not answer block" << blocksSent_ << "of" << blockCount();
  end(Outcome::TimedOut, QString());
}

void DesignTransfer::linkClosed() {
  if (!running_) return;
  end(Outcome::Disconnected, TransferTexts::disconnected(machineHost_, designPath_));
}

void DesignTransfer::end(Outcome outcome, const QString& message) {
  answerTimer_.stop();
  reader_.close();
  const bool wasRunning = running_;
  running_ = false;
  blocksSent_ = 0;
  if (link_) {
    link_->setReady(true);
    link_->setTransferRunning(false);
  }
  if (outcome != Outcome::Completed && !message.isEmpty())
    qCInfo(lcTransfer).noquote() << (wasRunning ? "transfer ended:" : "transfer not started:") << message;
  emit finished(outcome, message);
}
