#pragma once
// What wakes a connection's receive check. The program uses a QTimer; a test puts in a
// timer it fires itself, so a check that comes late is driven without waiting.

#include <QTimer>

#include <chrono>
#include <functional>

class ReceiveCheckTimer {
 public:
  virtual ~ReceiveCheckTimer() = default;
  // Calls the handler once, `delay` from now; a start while active moves the time.
  virtual void start(std::chrono::milliseconds delay) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  void setHandler(std::function<void()> due) { due_ = std::move(due); }

 protected:
  void fire() {
    if (due_) due_();
  }

 private:
  std::function<void()> due_;
};

class QtReceiveCheckTimer final : public ReceiveCheckTimer {
 public:
  QtReceiveCheckTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
  }
  void start(std::chrono::milliseconds delay) override { timer_.start(delay); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};
