// zorvolink as it starts and runs, driven into the state an ending test ends it from: once its
// main window shows, timers do what an operator would with the pattern it was started with
// (change it; close its window, so that the save question is up). The state is named by
// ZV_ENDING_STATE; once it is reached the file ZV_ENDING_READY is written, and the test sends
// its signal (or, with ZV_ENDING_BY=session, the desktop session ends).
//   pattern-edited    the pattern's window holds a changed stitch, not saved
//   pattern-question  the same, and its window's save question open
//   refusing-window   the changed pattern, and a window that refuses to close and runs a loop
//                     of its own that no quit ends
//   close-refusing    the changed pattern, whose window, once the program ends, refuses to
//                     close and runs a loop of its own that no quit ends, partway through the
//                     teardown
//   close-held        the changed pattern, whose window's close, once the program ends, holds
//                     the main thread outside any loop, partway through the teardown
// With ZV_ENDING_REMOVABLE every pattern lies on a removable volume (its temporary sidecar is
// in the data folder's folder for those).
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "common/formats/DriveKind.h"
#include "common/formats/StitchList.h"
#include "common/widgets/TerminationSignal.h"
#include "serial/SerialProgram.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"
#include "tests/support/DrivenProgram.h"

namespace {

using driven::sayReady;
using driven::untilDone;

// A pattern window that does not close once the program ends: its close runs a loop of its
// own, or holds the main thread outside any loop; neither ever returns.
class EndlessClose : public QObject {
 public:
  EndlessClose(bool loop, QObject* parent) : QObject(parent), loop_(loop) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || !qobject_cast<QMdiSubWindow*>(watched) || !TerminationSignal::ending())
      return false;
    if (loop_)
      for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (;;) ::pause();
  }

 private:
  bool loop_;
};

// Every volume removable.
class RemovableVolumes final : public VolumeInfo {
 public:
  DriveKind DriveKindOf(const std::filesystem::path&) const override { return DriveKind::Removable; }
};

// One stitch of the pattern moved elsewhere, as an edit leaves it: a save would change the file.
bool changeAStitch(zorvolink::TViewForm& window) {
  StitchList& stitches = window.Data().stitches;
  if (stitches.Count() < 2) return false;
  stitches.SetCursorIndex(1);
  const StitchRecord moved = *stitches.Current() == StitchRecord::Move(3, -3) ? StitchRecord::Move(-3, 3)
                                                                              : StitchRecord::Move(3, -3);
  if (!stitches.ReplaceCurrent(moved)) return false;
  window.Data().cells.edited = true;
  return true;
}

void drive(TMainForm& form) {
  const QByteArray state = qgetenv("ZV_ENDING_STATE");
  if (state.isEmpty()) return;
  const bool ask = state == "pattern-question";
  const bool refuse = state == "refusing-window";
  if (state == "close-refusing" || state == "close-held")
    qApp->installEventFilter(new EndlessClose(state == "close-refusing", &form));
  enum { Opening, Closing } step = Opening;
  untilDone(&form, [&form, ask, refuse, step]() mutable {
    if (step == Opening) {
      zorvolink::TViewForm* window = form.ActivePatternWindow();
      if (!window) return false;
      if (!changeAStitch(*window)) {
        std::fprintf(stderr, "the pattern has no stitch to change\n");
        return true;
      }
      if (refuse) {
        driven::holdInARefusingWindow(&form);
        return true;
      }
      if (!ask) {
        sayReady();
        return true;
      }
      QTimer::singleShot(0, window, [window] { window->close(); });
      step = Closing;
      return false;
    }
    if (!QApplication::activeModalWidget()) return false;
    sayReady();
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  static const RemovableVolumes removable;
  return runSerialProgram(argc, argv, drive, qEnvironmentVariableIsSet("ZV_ENDING_REMOVABLE") ? &removable : nullptr);
}
