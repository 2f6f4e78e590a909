#include "lan/designs/browser/FolderLister.h"

#include <QMetaObject>

#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace browser {

// What the lister and its worker thread share. The worker keeps it alive; the lister's
// destructor cuts the worker's way back to it under the lock, so no result is posted to a
// lister that is gone.
struct FolderLister::Shared {
  std::mutex mutex;
  FolderLister* owner = nullptr;
  ListFunction list;
  struct Request {
    std::uint64_t generation = 0;
    std::filesystem::path folder;
  };
  std::optional<Request> pending;
  bool running = false;
};

FolderLister::FolderLister(QObject* parent, ListFunction list)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  shared_->list = list ? std::move(list) : ListFunction(listDesignFolder);
}

FolderLister::~FolderLister() {
  std::lock_guard lock(shared_->mutex);
  shared_->owner = nullptr;
  shared_->pending.reset();
}

std::uint64_t FolderLister::request(const std::filesystem::path& folder) {
  const std::uint64_t generation = ++generation_;
  bool start = false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->pending = Shared::Request{generation, folder};
    if (!shared_->running) {
      shared_->running = true;
      start = true;
    }
  }
  if (start) std::thread([shared = shared_] { work(shared); }).detach();
  return generation;
}

void FolderLister::cancel() {
  ++generation_;
  std::lock_guard lock(shared_->mutex);
  shared_->pending.reset();
}

void FolderLister::deliver(std::uint64_t generation, const FolderListing& listing) {
  if (generation != generation_) return;  // a newer request was made meanwhile
  emit listed(generation, listing);
}

void FolderLister::work(const std::shared_ptr<Shared>& shared) {
  for (;;) {
    Shared::Request request;
    ListFunction list;
    {
      std::lock_guard lock(shared->mutex);
      if (!shared->pending || !shared->owner) {
        shared->running = false;
        return;
      }
      request = std::move(*shared->pending);
      shared->pending.reset();
      list = shared->list;
    }
    FolderListing listing = list(request.folder);
    std::lock_guard lock(shared->mutex);
    if (!shared->owner) continue;  // ends the loop at the next turn
    FolderLister* owner = shared->owner;
    QMetaObject::invokeMethod(
        owner,
        [owner, generation = request.generation, listing = std::move(listing)]() mutable {
          owner->deliver(generation, listing);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace browser
