#pragma once
// Writes of the program's file writer held at their start (its fault hook) until a test lets
// them go, one by one or all at once. A write that nobody lets go gives up after a while and
// the gate says so: a fault then fails its test instead of hanging it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>

#include "common/core/FileWriteQueue.h"

class WriteGate {
 public:
  using Which = std::function<bool(const std::filesystem::path& path)>;
  static constexpr std::chrono::seconds GiveUp{20};

  // Holds the writes of the files `which` accepts (all when none is given); an open gate holds
  // none until it is closed.
  explicit WriteGate(Which which = {}, bool closed = true) : which_(std::move(which)), closed_(closed) {}
  WriteGate(const WriteGate&) = delete;
  WriteGate& operator=(const WriteGate&) = delete;

  // The writer's fault hook; called on the writer threads.
  int pass(const std::filesystem::path& path, WriteStage stage) {
    if (stage != WriteStage::Opened || (which_ && !which_(path))) return 0;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!closed_) return 0;
    const std::size_t mine = held_++;
    moved_.notify_all();
    if (!moved_.wait_for(lock, GiveUp, [&] { return !closed_ || letGo_ > mine || gaveUp_; })) gaveUp_ = true;
    moved_.notify_all();
    return 0;
  }
  WriteFaultHook hook() {
    return [this](const std::filesystem::path& path, WriteStage stage) { return pass(path, stage); };
  }

  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  // Lets every held write go and holds no more.
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = false;
    moved_.notify_all();
  }
  // Lets the next write go, in the order they came to the gate (at once, if it has not come yet).
  void letOneGo() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++letGo_;
    moved_.notify_all();
  }

  // How many writes have come to the closed gate so far (each is under way: its file is taken).
  std::size_t held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }
  // Waits until `count` writes have come to the gate; false when they do not come.
  bool waitHeld(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return moved_.wait_for(lock, GiveUp, [&] { return held_ >= count; });
  }
  // A held write waited in vain for being let go.
  bool gaveUp() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return gaveUp_;
  }

  // Opens the gate when it ends, so that a test that stops early leaves no write held: declared
  // after the writer, it ends before the writer waits for its writes.
  struct Opener {
    WriteGate& gate;
    ~Opener() { gate.open(); }
  };
  [[nodiscard]] Opener openAtEnd() { return Opener{*this}; }

 private:
  const Which which_;
  mutable std::mutex mutex_;
  std::condition_variable moved_;
  bool closed_;
  std::size_t held_ = 0;
  std::size_t letGo_ = 0;
  bool gaveUp_ = false;
};
