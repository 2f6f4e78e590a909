#pragma once
// Work done off the UI thread where only the newest request matters (a folder listing, a
// preview). Each request gets a generation number; a newer request makes older ones stale and
// a request not yet started is not even looked at. One request is worked at a time, on a thread
// of its own that ends when nothing is pending. The result of the newest request is handed to
// `deliver` on the thread of `receiver`, the QObject that owns this worker.

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

template <class Request, class Result>
class LatestRequestWorker {
 public:
  using Work = std::function<Result(const Request&)>;
  using Deliver = std::function<void(std::uint64_t generation, const Result&)>;

  LatestRequestWorker(QObject* receiver, Work work, Deliver deliver)
      : shared_(std::make_shared<Shared>()), deliver_(std::move(deliver)) {
    shared_->owner = this;
    shared_->receiver = receiver;
    shared_->work = std::move(work);
  }
  // Cuts the worker thread's way back under the lock, so no result reaches a worker that is gone.
  ~LatestRequestWorker() {
    std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
    shared_->pending.reset();
  }
  LatestRequestWorker(const LatestRequestWorker&) = delete;
  LatestRequestWorker& operator=(const LatestRequestWorker&) = delete;

  // Asks for a result; returns its generation. A newer request makes this one stale.
  std::uint64_t request(Request request) {
    const std::uint64_t generation = ++generation_;
    bool start = false;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->pending = Pending{generation, std::move(request)};
      if (!shared_->running) {
        shared_->running = true;
        start = true;
      }
    }
    if (start) std::thread([shared = shared_] { run(shared); }).detach();
    return generation;
  }
  // Makes every request made so far stale.
  void cancel() {
    ++generation_;
    std::lock_guard lock(shared_->mutex);
    shared_->pending.reset();
  }
  std::uint64_t generation() const { return generation_; }

 private:
  struct Pending {
    std::uint64_t generation = 0;
    Request request;
  };
  struct Shared {
    std::mutex mutex;
    LatestRequestWorker* owner = nullptr;
    QObject* receiver = nullptr;
    Work work;
    std::optional<Pending> pending;
    bool running = false;
  };

  void hand(std::uint64_t generation, const Result& result) {
    if (generation != generation_) return;  // a newer request was made meanwhile
    deliver_(generation, result);
  }

  static void run(const std::shared_ptr<Shared>& shared) {
    for (;;) {
      Pending pending;
      Work work;
      {
        std::lock_guard lock(shared->mutex);
        if (!shared->pending || !shared->owner) {
          shared->running = false;
          return;
        }
        pending = std::move(*shared->pending);
        shared->pending.reset();
        work = shared->work;
      }
      Result result = work(pending.request);
      std::lock_guard lock(shared->mutex);
      if (!shared->owner) continue;  // ends the loop at the next turn
      LatestRequestWorker* owner = shared->owner;
      QMetaObject::invokeMethod(
          shared->receiver,
          [owner, generation = pending.generation, result = std::move(result)] { owner->hand(generation, result); },
          Qt::QueuedConnection);
    }
  }

  std::shared_ptr<Shared> shared_;
  Deliver deliver_;
  std::uint64_t generation_ = 0;
};
