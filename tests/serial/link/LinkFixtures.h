#pragma once
// What the serial link tests share: timers the test fires itself, a clock it sets, and a
// socat pseudo-terminal pair started and ended by its own process id.

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <signal.h>
#include <sys/prctl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/core/Bytes.h"
#include "common/services/StateWait.h"

namespace linktest {

using namespace std::chrono_literals;

// Every timer a link makes, in the order made; each start is logged.
class FakeTimers {
 public:
  struct Timer final : WaitTimer {
    FakeTimers* owner = nullptr;
    bool armed = false;
    std::chrono::milliseconds interval{};
    std::function<void()> fired;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~Timer() override { *alive = false; }
    void start(std::chrono::milliseconds i, std::function<void()> f) override {
      armed = true;
      interval = i;
      fired = std::move(f);
      owner->starts.push_back({this, i, alive});
    }
    void stop() override { armed = false; }
    // Fires it as the real timer would (once).
    void fire() {
      if (!armed) return;
      armed = false;
      auto f = fired;
      f();
    }
  };
  struct Start {
    Timer* timer;
    std::chrono::milliseconds interval;
    std::shared_ptr<bool> alive;  // false once the timer is gone (its owner was deleted)
  };

  std::function<std::unique_ptr<WaitTimer>()> factory() {
    return [this] {
      auto timer = std::make_unique<Timer>();
      timer->owner = this;
      made.push_back(timer.get());
      return timer;
    };
  }
  Timer& operator[](std::size_t i) { return *made.at(i); }

  std::vector<Timer*> made;
  std::vector<Start> starts;
};

// The link's own timers, in the order it makes them.
enum LinkTimer : std::size_t { Pacing = 0, ClosedPort = 1, Write = 2, Receive = 3, FirstWait = 4 };

struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  std::function<std::chrono::steady_clock::time_point()> clock() {
    return [this] { return now; };
  }
};

inline QByteArray qbytes(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
  return QTest::qWaitFor(condition, timeoutMs);
}

// Two connected pseudo-terminals at pathA and pathB.
class SocatPair {
 public:
  SocatPair(std::filesystem::path a, std::filesystem::path b) : a_(std::move(a)), b_(std::move(b)) {}
  ~SocatPair() { stop(SIGTERM); }

  bool start() {
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that aborts (a sanitizer's report) runs no destructor: socat then ends with it,
    // stopped or not, instead of holding the pair and the test's output open.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start(QStringLiteral("socat"),
                    {QStringLiteral("-d"), QStringLiteral("-d"),
                     QStringLiteral("pty,raw,echo=0,link=%1").arg(QString::fromStdString(a_.string())),
                     QStringLiteral("pty,raw,echo=0,link=%1").arg(QString::fromStdString(b_.string()))});
    if (!process_->waitForStarted(10000)) return false;
    pid_ = process_->processId();
    return waitFor([this] { return std::filesystem::exists(a_) && std::filesystem::exists(b_); });
  }
  void signal(int number) {
    if (pid_ > 0) ::kill(static_cast<pid_t>(pid_), number);
  }
  // Ends it; a killed socat leaves its links behind, and they are removed.
  void stop(int number) {
    if (!process_ || pid_ <= 0) return;
    if (number != SIGKILL) signal(SIGCONT);
    signal(number);
    process_->waitForFinished(10000);
    pid_ = 0;
    std::error_code ignored;
    std::filesystem::remove(a_, ignored);
    std::filesystem::remove(b_, ignored);
  }

 private:
  std::filesystem::path a_;
  std::filesystem::path b_;
  std::unique_ptr<QProcess> process_;
  qint64 pid_ = 0;
};

}  // namespace linktest
