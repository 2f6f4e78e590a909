#pragma once
// The bounded wait for a machine's state before a setting is sent. It sets the state to a
// start value, asks the machine with R "RJ" 0xFF and ends when the machine reports one of
// the accepted states (never before the minimum time) or at the limit; while a design
// transfer to the machine runs it ends at once without asking. The program stays responsive
// throughout: the wait is a continuation on a timer, and the blocking form runs the event
// loop. Callers say which states they accept:
//   - the design transfer and the machine window's buttons: 0 or 4 (SendAcceptedStates);
//   - the remote panel and its setting dialogs: 0, 4 or 64 (RemoteAcceptedStates).

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/services/SessionLink.h"

// A one-shot timer the wait arms; tests replace it to fire it themselves.
class WaitTimer {
 public:
  virtual ~WaitTimer() = default;
  virtual void start(std::chrono::milliseconds interval, std::function<void()> fired) = 0;
  virtual void stop() = 0;
};

class QTimer;

// The timer of the running program: a precise QTimer (a coarse one may fire 5 % early).
class QtWaitTimer : public WaitTimer {
 public:
  QtWaitTimer();
  ~QtWaitTimer() override;
  void start(std::chrono::milliseconds interval, std::function<void()> fired) override;
  void stop() override;
  QTimer& timer() { return *timer_; }

 private:
  std::unique_ptr<QTimer> timer_;
  std::function<void()> fired_;
};

struct StateWaitSetup {
  std::vector<int> accepted;
  std::chrono::milliseconds limit{3000};
  std::chrono::milliseconds minimum{0};
  int startValue = 68;
};

// Ready (0) or menu (4).
StateWaitSetup sendStateWait();
// Ready (0), menu (4) or accepted as ready (64).
StateWaitSetup remoteStateWait();

class StateWait : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using TimerFactory = std::function<std::unique_ptr<WaitTimer>()>;

  // Starts a wait on the link. `done` gets the machine's state when the wait has ended, from
  // the event loop (never inside the frame handling that ended it); it is not run when
  // `guard` (the window that waits) has gone by then, and it gets the start value when the
  // link has gone or its machine is no longer connected. While a transfer runs the wait ends at once, asking nothing.
  // The wait deletes itself when it has ended. Clock and timer default to the real ones.
  static void start(SessionLink* link, const StateWaitSetup& setup, QObject* guard, std::function<void(int state)> done,
                    Clock clock = {}, TimerFactory timers = {});

  // The same wait, blocking: runs the event loop until it ends and returns the state. The
  // link may be gone when this returns: callers hold it in a QPointer and check it.
  static int run(SessionLink* link, const StateWaitSetup& setup, Clock clock = {}, TimerFactory timers = {});

 private:
  StateWait(SessionLink* link, const StateWaitSetup& setup, QObject* guard, std::function<void(int)> done, Clock clock,
            TimerFactory timers);
  void begin();
  void stateChanged(int state);
  void timerFired();
  void linkEnded();
  void finish();
  bool accepted(int state) const;

  QPointer<SessionLink> link_;
  StateWaitSetup setup_;
  QPointer<QObject> guard_;
  bool guarded_ = false;
  std::function<void(int)> done_;
  Clock clock_;
  std::unique_ptr<WaitTimer> timer_;
  std::chrono::steady_clock::time_point started_{};
  bool linkEnded_ = false;
  bool finished_ = false;
  bool inMinimum_ = false;
};
