#pragma once
// SIGTERM (the session ending, a service manager stopping the program), SIGINT (Ctrl-C in the
// terminal it was started from) and SIGHUP (that terminal closed) all end the program the
// same clean way, and so does the end of the desktop session. Each reaches the program as an
// ordinary call on the main thread: the handler only writes a byte to a socket pair and the
// event loop reads it.
//
// From the first of them on the program is ending: every question a window asks on closing is
// answered "No" without being shown (nothing the operator did not save is written), a modal
// box or dialog open at that moment is closed, and so is one that opens later. A second
// signal does not start the ending again. Whatever a window or a nested loop still does, the
// ending is bounded: once its steps have stopped moving for the bound, the steps that keep data
// run and the process exits. A long ending that keeps moving (a hall of machine windows on a
// busy PC) is never cut short: only a main thread that has stopped moving is.

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QSocketNotifier;
class QTimer;

class TerminationSignal : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds DefaultBound{5000};

  // Takes the signals from the very start of the program, before there is an application:
  // one that arrives then waits until an object below reads it from the event loop.
  static void catchSignals();

  // Installs the handler (catching the signals if that has not been done); `onTerminate`
  // runs once on the main thread, after the open modal windows have been closed.
  explicit TerminationSignal(std::function<void()> onTerminate, QObject* parent = nullptr);
  ~TerminationSignal() override;

  bool isInstalled() const { return notifier_ != nullptr; }
  // A signal has arrived.
  bool requested() const { return requested_; }

  // Bounds the ending (without this call it is not bounded). When the ending's steps have not
  // moved for the bound (a window holds the end in a loop of its own), `lastSteps` runs on the
  // main thread, from whatever loop runs there, and the process exits with 0. When the main
  // thread itself has not moved for the bound (it is held outside any loop), the process exits
  // with 1 from a watch thread, saying so on stderr; the lock file it leaves is taken over by
  // the next start.
  void setBound(std::chrono::milliseconds bound, std::function<void()> lastSteps);

  // A step of the ending was done (a machine logged out, a window torn down, a file written):
  // the bound counts again from here. Main thread only; cheap enough to call per window.
  static void progressed();

  // The program is ending: windows close without asking.
  static bool ending();
  // The end of the desktop session takes the same way as a signal. False when no handler is
  // installed: the caller then ends on its own.
  static bool requestEnding();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void handle(int signal);
  void readSignal();
  void startBound();
  void boundPassed();
  void watch();
  [[noreturn]] void runLastStepsAndExit();

  std::function<void()> onTerminate_;
  std::function<void()> lastSteps_;
  std::chrono::milliseconds bound_ = DefaultBound;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* boundTimer_ = nullptr;
  bool requested_ = false;

  // The watch thread, started with the ending.
  std::thread watcher_;
  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool watchStop_ = false;
};
