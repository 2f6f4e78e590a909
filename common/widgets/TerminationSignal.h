#pragma once
// SIGTERM (the session ending, a service manager stopping the program), SIGINT (Ctrl-C in the
// terminal it was started from) and SIGHUP (that terminal closed) all end the program the
// same clean way. Each reaches the program as an ordinary call on the main thread: the
// handler only writes a byte to a socket pair and the event loop reads it. A modal box or
// dialog open at that moment is closed first, so that a box shown at start does not hold
// the end back; so is one that opens later, while the program ends.

#include <QObject>

#include <functional>

class QSocketNotifier;

class TerminationSignal : public QObject {
  Q_OBJECT

 public:
  // Takes the signals from the very start of the program, before there is an application:
  // one that arrives then waits until an object below reads it from the event loop.
  static void catchSignals();

  // Installs the handler (catching the signals if that has not been done); `onTerminate`
  // runs on the main thread once per signal, after the open modal windows have been closed.
  explicit TerminationSignal(std::function<void()> onTerminate, QObject* parent = nullptr);
  ~TerminationSignal() override;

  bool isInstalled() const { return notifier_ != nullptr; }
  // A signal has arrived.
  bool requested() const { return requested_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void handle(int signal);
  void readSignal();

  std::function<void()> onTerminate_;
  QSocketNotifier* notifier_ = nullptr;
  bool requested_ = false;
};
