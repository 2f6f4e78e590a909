// zorvolink as it starts and runs, driven into the state an ending test ends it from: once its
// main window shows, timers do what an operator would with the pattern it was started with
// (change it; close its window, so that the save question is up). The state is named by
// ZV_ENDING_STATE; once it is reached the file ZV_ENDING_READY is written, and the test sends
// its signal.
//   pattern-edited    the pattern's window holds a change, not saved
//   pattern-question  the same, and its window's save question open
#include <QApplication>
#include <QFile>
#include <QTimer>

#include <functional>

#include "serial/SerialProgram.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"
#include "tests/support/DrivenProgram.h"

namespace {

using driven::sayReady;
using driven::untilDone;

void drive(TMainForm& form) {
  const QByteArray state = qgetenv("ZV_ENDING_STATE");
  if (state.isEmpty()) return;
  const bool ask = state == "pattern-question";
  enum { Opening, Closing } step = Opening;
  untilDone(&form, [&form, ask, step]() mutable {
    if (step == Opening) {
      zorvolink::TViewForm* window = form.ActivePatternWindow();
      if (!window) return false;
      window->Data().cells.edited = true;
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
