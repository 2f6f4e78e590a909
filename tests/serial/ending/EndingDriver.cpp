// zorvolink as it starts and runs, driven into the state an ending test ends it from: once its
// main window shows, timers do what an operator would with the pattern it was started with
// (change it; close its window, so that the save question is up). The state is named by
// ZV_ENDING_STATE; once it is reached the file ZV_ENDING_READY is written, and the test sends
// its signal (or, with ZV_ENDING_BY=session, the desktop session ends).
//   pattern-edited    the pattern's window holds a changed stitch, not saved
//   pattern-question  the same, and its window's save question open
//   refusing-window   the changed pattern, and a window that refuses to close and runs a loop
//                     of its own that no quit ends
#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "common/formats/StitchList.h"
#include "serial/SerialProgram.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"
#include "tests/support/DrivenProgram.h"

namespace {

using driven::sayReady;
using driven::untilDone;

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

int main(int argc, char** argv) { return runSerialProgram(argc, argv, drive); }
