#pragma once
// For a program started as it starts, with an operator's steps done by timers once it runs
// (the drivers of the tests that end a running program): the steps, and the word to the test
// that the state it waits for is reached.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QSaveFile>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace driven {

// Writes the file named by ZV_ENDING_READY. With ZV_ENDING_BY=session the desktop session
// then ends, as the session manager ends it (from whatever loop runs, a question's too),
// instead of the test sending a signal.
inline void sayReady() {
  QFile ready(QString::fromLocal8Bit(qgetenv("ZV_ENDING_READY")));
  if (ready.open(QIODevice::WriteOnly)) ready.write("ready\n");
  if (qgetenv("ZV_ENDING_BY") != "session") return;
  QTimer::singleShot(100, QCoreApplication::instance(), [] {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (auto* manager = application ? application->findChild<QSessionManager*>() : nullptr)
      emit application->commitDataRequest(*manager);
  });
}

// Writes `port`, the one the program listens on, to the file named by ZV_ENDING_PORT_FILE;
// the file appears whole (the test reads it as soon as it is there).
inline void sayPort(int port) {
  QSaveFile told(QString::fromLocal8Bit(qgetenv("ZV_ENDING_PORT_FILE")));
  if (!told.open(QIODevice::WriteOnly)) return;
  told.write(QByteArray::number(port) + '\n');
  told.commit();
}

// Runs `step` every 20 ms, from whatever loop runs, until it says it is done.
inline void untilDone(QObject* owner, std::function<bool()> step) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
    if (step()) timer->deleteLater();
  });
  timer->start(20);
}

// A modal window over `owner` that refuses every close and keeps the program in a loop of its
// own that no quit ends.
inline void holdInARefusingWindow(QWidget* owner) {
  class RefusingWindow : public QDialog {
   public:
    void reject() override {}

   protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
  };
  QTimer::singleShot(0, owner, [owner] {
    RefusingWindow window;
    window.setParent(owner, Qt::Dialog);
    window.setModal(true);
    window.show();
    sayReady();
    for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  });
}

}  // namespace driven
