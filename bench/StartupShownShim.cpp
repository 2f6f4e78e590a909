// Loaded into a program by the start-up benchmark (LD_PRELOAD): when the program's first
// window is exposed, the time is written to the descriptor named by ZV_SHOWN_FD and the
// process ends at once. The program itself is run unchanged.
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

class ShownWatch final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose) return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !window->isExposed()) return false;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* fd = std::getenv("ZV_SHOWN_FD")) {
      const ssize_t ignored = ::write(std::atoi(fd), &now, sizeof now);
      (void)ignored;
    }
    ::_exit(0);
  }
};

void watchForTheFirstWindow() { QCoreApplication::instance()->installEventFilter(new ShownWatch); }

[[gnu::constructor]] void registerWatch() { qAddPreRoutine(watchForTheFirstWindow); }

}  // namespace
