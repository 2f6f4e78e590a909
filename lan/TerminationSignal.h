#pragma once
// SIGTERM (the session ending, a service manager stopping the program) reaches the program
// as an ordinary call on the main thread: the handler only writes a byte to a socket pair
// and the event loop reads it.

#include <QObject>

#include <functional>

class QSocketNotifier;

class TerminationSignal : public QObject {
  Q_OBJECT

 public:
  // Installs the handler; `onTerminate` runs on the main thread once per signal.
  explicit TerminationSignal(std::function<void()> onTerminate, QObject* parent = nullptr);
  ~TerminationSignal() override;

  bool isInstalled() const { return notifier_ != nullptr; }

 private:
  static void handle(int signal);
  void readSignal();

  std::function<void()> onTerminate_;
  QSocketNotifier* notifier_ = nullptr;
};
