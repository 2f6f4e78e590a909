/*
 * Answers one machine's folder and name-search requests one at a time, in the order they came.
 * onFolderFrame and onSearchFrame turn frames into requests, enqueue caps the queue and decides
 * which paths a request carries, and startNext hands the request with a copy of the current browse
 * position to the static answer on the folder pool. finish runs back on the service's thread: it
 * keeps the position the work left, sends the reply or starts a design transfer, then queues the
 * next start. Only finish writes browse_, so each request sees the position left by the one before
 * it.
 */
#include "lan/link/folders/DesignFolderService.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "common/core/LanSettings.h"
#include "common/protocol/folders/DesignSearch.h"
#include "common/protocol/folders/FolderEntries.h"
#include "common/protocol/folders/FolderFrames.h"
#include "common/protocol/folders/SearchListFile.h"
#include "common/services/DataFolder.h"
#include "common/services/QtSettingsStore.h"
#include "lan/link/MachineLink.h"
#include "lan/link/transfer/DesignTransfer.h"

Q_LOGGING_CATEGORY(lcFolders, "zorvo.folders")

namespace fs = std::filesystem;

namespace {

// Folder work of every machine shares a few threads of its own, so thumbnails or other
// pooled work cannot hold a machine's answer back. The application ends the pool (waiting for
// walks, which stop early once their machine is gone).
QThreadPool& folderPool() {
  // Made once, on first use, and parented to the application object, so it is deleted with it; all
  // services share its four threads.
  static QThreadPool* pool = [] {
    auto* created = new QThreadPool(QCoreApplication::instance());
    created->setMaxThreadCount(4);
    return created;
  }();
  return *pool;
}

fs::path pathOf(const QString& text) { return fs::path(text.toStdString()); }

// No access folder, or one that is gone: no root, so nothing is listed, entered or sent.
folders::BrowseFolder browseAtRoot(const DesignFolderPaths& paths) {
  if (auto access = folders::canonicalFolder(pathOf(paths.accessFolder))) return folders::BrowseFolder(*access);
  return folders::BrowseFolder();
}

// The link is held by a QPointer and may already be null when a log line is written.
QString nameFor(const MachineLink* link) { return link ? link->displayName() : QStringLiteral("(gone)"); }

}  // namespace

DesignFolderService::DesignFolderService(MachineLink* link, PathsProvider paths, QObject* parent)
    : QObject(parent), link_(link), paths_(paths ? std::move(paths) : PathsProvider(&defaultPaths)) {}

DesignFolderService::~DesignFolderService() {
  // A walk still running finds the flag and ends early; its result is dropped with the watcher.
  if (cancel_) cancel_->store(true);
}

DesignFolderPaths DesignFolderService::defaultPaths() {
  DesignFolderPaths paths;
  // Read afresh on each call, so a folder saved in the options dialog counts from the next lookup.
  paths.accessFolder = QString::fromStdString(readString(*openLanSettings(), LanSettings::AccessFolder, ""));
  paths.searchList = DataFolder::filePath(QString::fromLatin1(folders::SearchListFileName));
  return paths;
}

QString DesignFolderService::browseFolder() const {
  return browse_.hasRoot() ? QString::fromStdString(browse_.current().string()) : QString();
}

bool DesignFolderService::onFolderFrame(const FrameView& frame) {
  Request request;
  // A frame that is no folder request is left to other handlers (false). Each recognised kind is
  // reported as taken, even when enqueue then drops it.
  switch (folders::folderRequestOf(frame)) {
    case folders::FolderRequest::None: return false;
    case folders::FolderRequest::GoToRoot: request.kind = Kind::GoToRoot; break;
    case folders::FolderRequest::ChangeFolder:
      request.kind = Kind::ChangeFolder;
      request.name = folders::folderNameOf(frame);
      break;
    case folders::FolderRequest::List: request.kind = Kind::List; break;
    case folders::FolderRequest::Send:
      request.kind = Kind::Send;
      request.name = folders::listedFileNameOf(frame);
      break;
    case folders::FolderRequest::SendWithSidecar:
      request.kind = Kind::SendWithSidecar;
      request.name = folders::listedFileNameOf(frame);
      break;
    case folders::FolderRequest::LongName:
      request.kind = Kind::LongName;
      request.name = folders::listedFileNameOf(frame);
      break;
  }
  enqueue(std::move(request));
  return true;
}

bool DesignFolderService::onSearchFrame(const FrameView& frame) {
  if (!folders::isNameSearchRequest(frame)) return false;
  auto search = folders::nameSearchRequestOf(frame);
  // A name-search frame whose values cannot be read is still taken, so no other handler answers
  // it, but nothing is queued and the machine gets no reply.
  if (!search) {
    qCInfo(lcFolders) << nameFor(link_) << "name search without its values ignored";
    return true;
  }
  Request request;
  request.kind = Kind::Search;
  request.name = std::move(search->name);
  request.sidecarFirst = search->sidecarFirst;
  enqueue(std::move(request));
  return true;
}

void DesignFolderService::enqueue(Request request) {
  // Once 64 requests wait, new ones are dropped. Only the first drop of a run is logged here;
  // startNext logs the total when the queue empties.
  if (queue_.size() >= MaxQueuedRequests) {
    if (dropped_++ == 0) qCWarning(lcFolders) << nameFor(link_) << "too many folder requests waiting; dropping";
    return;
  }
  // The folders are looked up when the request arrives: an access folder chosen meanwhile
  // counts from the machine's next "CDI".
  if (request.kind == Kind::GoToRoot || request.kind == Kind::Search || !rootChosen_) request.paths = paths_();
  // The service's first request, whatever its kind, also places the machine at the root, so a list
  // or folder change sent before any "CDI" works from the access folder.
  if (!rootChosen_) {
    request.chooseRoot = true;
    rootChosen_ = true;
  }
  queue_.push_back(std::move(request));
  startNext();
}

void DesignFolderService::startNext() {
  // Only one request runs at a time; finish clears running_ and queues the next start.
  if (running_) return;
  // An empty queue means every request so far has been answered: dropped requests are reported,
  // the count is reset, and requestsAnswered is emitted.
  if (queue_.empty()) {
    if (dropped_ > 0) qCWarning(lcFolders) << nameFor(link_) << dropped_ << "folder requests dropped";
    dropped_ = 0;
    emit requestsAnswered();
    return;
  }
  running_ = true;
  Request request = queue_.front();
  queue_.pop_front();
  // Each run gets a fresh flag, so the destructor can set only the flag of the run in progress.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  if (watcher_) watcher_->deleteLater();
  watcher_ = new QFutureWatcher<Outcome>(this);
  QFutureWatcher<Outcome>* watcher = watcher_;
  connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, request] {
    // Only the current watcher's result is taken, so one request's outcome is never applied as
    // another's.
    if (watcher != watcher_) return;
    finish(request, watcher->result());
  });
  std::shared_ptr<const std::atomic<bool>> cancel = cancel_;
  // The request and browse_ are copied into the task. answer is static and never touches the
  // service, which may be gone by the time the work ends.
  watcher_->setFuture(QtConcurrent::run(&folderPool(), &DesignFolderService::answer, request, browse_, cancel));
}

DesignFolderService::Outcome DesignFolderService::answer(const Request& request, folders::BrowseFolder browse,
                                                         std::shared_ptr<const std::atomic<bool>> cancel) {
  Outcome outcome;
  // The first request starts from the root before doing its own work.
  if (request.chooseRoot) browse = browseAtRoot(request.paths);
  switch (request.kind) {
    case Kind::GoToRoot:
      browse = browseAtRoot(request.paths);
      break;
    case Kind::ChangeFolder:
      // A refused change leaves the position as it was; finish sends nothing back for either
      // folder move.
      if (!browse.enter(request.name))
        qCInfo(lcFolders) << "folder change refused:" << QString::fromStdString(request.name);
      break;
    case Kind::List:
      outcome.reply = folders::buildFolderListingReply(browse.list());
      break;
    case Kind::Send:
    case Kind::SendWithSidecar:
      if (auto file = browse.designFile(request.name)) {
        outcome.design = *file;
        // The browse root goes with the design; sendDesign sends nothing without one.
        outcome.root = browse.root();
      } else qCInfo(lcFolders) << "design request refused:" << QString::fromStdString(request.name);
      break;
    case Kind::LongName:
      outcome.reply = folders::buildLongNameReply(browse.longNameOf(request.name));
      break;
    case Kind::Search: {
      // An empty name gives no reply at all, because finish returns before sending.
      if (request.name.empty()) break;
      const auto access = folders::canonicalFolder(pathOf(request.paths.accessFolder));
      // Without an access folder the search list is not read, and the search runs with neither.
      const auto list = access ? folders::readSearchList(pathOf(request.paths.searchList)) : std::nullopt;
      const folders::SearchResult result = folders::findDesignByName(access, list, request.name, cancel.get());
      outcome.found = result.count;
      // Only a single match is sent. With no match, or with two or more, the machine gets just the
      // count.
      if (result.count == 1) {
        outcome.design = result.found;
        outcome.root = *access;
      }
      outcome.reply = folders::buildNameSearchReply(result.count);
      break;
    }
  }
  // The position travels back in the outcome. For a search it is the unchanged copy, unless this
  // was the first request.
  outcome.browse = std::move(browse);
  return outcome;
}

void DesignFolderService::finish(const Request& request, Outcome outcome) {
  // self tells whether this service still exists after the sends and the transfer start below,
  // before the next start is queued.
  QPointer<DesignFolderService> self(this);
  running_ = false;
  browse_ = std::move(outcome.browse);
  // With the link gone nothing is sent, but browse_ is still updated and the queue keeps draining.
  if (link_) {
    switch (request.kind) {
      case Kind::GoToRoot:
      case Kind::ChangeFolder:
        break;
      case Kind::List:
      case Kind::LongName:
        link_->send(outcome.reply);
        break;
      case Kind::Send:
      case Kind::SendWithSidecar:
        // The sidecar choice is set whether or not the design was found.
        setSidecarFirst(request.kind == Kind::SendWithSidecar);
        // While a transfer runs the machine's own requests are ignored.
        if (!outcome.design.empty() && link_->isReady()) sendDesign(outcome.design, outcome.root);
        break;
      case Kind::Search:
        // A search can only set the choice, never clear it.
        if (request.sidecarFirst) setSidecarFirst(true);
        if (request.name.empty()) break;
        link_->send(outcome.reply);
        if (outcome.found == 1) {
          // The machine reads the count first; the design follows half a second later.
          const fs::path design = outcome.design;
          const fs::path root = outcome.root;
          // Copies of both paths go into the timer. With this service as the context object, the
          // timer is dropped if the service is destroyed first.
          QTimer::singleShot(SearchSendDelayMilliseconds, this, [this, design, root] { sendDesign(design, root); });
        }
        break;
    }
  }
  // The next request starts from the event loop, not from inside this one's finish.
  if (self) QMetaObject::invokeMethod(this, &DesignFolderService::startNext, Qt::QueuedConnection);
}

void DesignFolderService::setSidecarFirst(bool first) {
  if (link_) DesignTransfer::of(link_)->setSidecarFirst(first);
}

void DesignFolderService::sendDesign(const fs::path& path, const fs::path& root) {
  // A design without a share root is never sent.
  if (!link_ || root.empty()) return;
  const QString file = QString::fromStdString(path.string());
  DesignTransfer* transfer = DesignTransfer::of(link_);
  // Read before the transfer starts, so the signal reports the choice as it was at that moment.
  const bool sidecarFirst = transfer->sidecarFirst();
  QPointer<DesignFolderService> self(this);
  // The signal is emitted only if the transfer started and this service still exists.
  if (transfer->SendSharedDesign(file, QString::fromStdString(root.string())) && self)
    emit designSent(file, sidecarFirst);
}
