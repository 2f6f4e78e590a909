// ZORVOLAN as it starts and runs, driven into the state an ending test ends it from: once its
// main window shows, timers do what an operator would (open the layout and drop a design on
// it, start editing in the viewer, close a changed layout so that its question is up). The
// state is named by ZV_ENDING_STATE; once it is reached the file ZV_ENDING_READY is written,
// and the test sends its signal. With ZV_ENDING_PORT_FILE the server's port is the system's
// choice, written to that file as the main window shows.
//   layout           the design layout with a placed design, not saved (placed as a double
//                    click in its file list places it)
//   layout-question  the same, and its closing question open
//   viewer-editing   the viewer (the design given as argument) editing, with a changed stitch
//   refusing-window  a window that refuses to close and runs a loop of its own that no quit ends
//   stuck            the main thread held outside any loop
//   slow-hall        ZV_ENDING_MACHINES machine windows open, each taking ZV_ENDING_CLOSE_MS
//                    to close: an ending that lasts well past the bound and moves all along;
//                    with ZV_ENDING_HOLD_AT the close of that window (counted from 1) holds
//                    the main thread outside any loop, partway through the teardown
// With ZV_ENDING_WRITE_MS each write of a machine log takes that long once the program is
// ending (a slow disk under the flush of a hall's logs).
// With ZV_ENDING_BY=session the desktop session ends once the state is reached, instead of the
// test's signal.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>

#include "common/core/FileWriteQueue.h"
#include "common/formats/StitchList.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/TerminationSignal.h"
#include "lan/LanProgram.h"
#include "lan/designs/viewer/TViewForm.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/link/LanServer.h"
#include "lan/link/forms/TMainForm.h"
#include "tests/support/DrivenProgram.h"

namespace {

using driven::sayReady;
using driven::untilDone;

// A window of a machine that is slow to close (a busy PC): the ending waits for each. The
// close numbered `holdAt` (from 1; 0: none) never ends, and no loop runs meanwhile.
class SlowClosing : public QObject {
 public:
  SlowClosing(std::chrono::milliseconds each, int holdAt, QObject* parent)
      : QObject(parent), each_(each), holdAt_(holdAt) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || !qobject_cast<QMdiSubWindow*>(watched)) return false;
    if (++closes_ == holdAt_)
      for (;;) ::pause();
    std::this_thread::sleep_for(each_);
    return false;
  }

 private:
  std::chrono::milliseconds each_;
  int holdAt_;
  int closes_ = 0;
};

// The program's writer on a slow disk once the program ends: each machine log's write waits.
WriteFaultHook slowLogWrites() {
  const int each = qEnvironmentVariableIntValue("ZV_ENDING_WRITE_MS");
  if (each <= 0) return {};
  return [each](const std::filesystem::path& path, WriteStage stage) {
    if (stage == WriteStage::Opened && path.extension() == ".lgh" && TerminationSignal::ending())
      std::this_thread::sleep_for(std::chrono::milliseconds(each));
    return 0;
  };
}

// A box over the layout: its closing question.
bool questionUp() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != frmArranger;
}

void driveInto(TMainForm& form, const QByteArray& state) {
  if (state == "layout" || state == "layout-question") {
    const bool ask = state == "layout-question";
    QTimer::singleShot(0, &form, [&form] { form.DesignLayout1Click(); });
    enum { Open, Placed, Closing } step = Open;
    untilDone(&form, [step, ask]() mutable {
      if (step == Open) {
        if (!frmArranger || !frmArranger->isVisible()) return false;
        // As a double click in the layout's file list places it.
        frmArranger->PlaceDesignFile(qgetenv("ZV_ENDING_DESIGN").toStdString());
        step = Placed;
        return false;
      }
      if (step == Placed) {
        // A design that did not load is told in a box: no state to end from.
        if (QApplication::activeModalWidget() != frmArranger) return false;
        if (!ask) {
          sayReady();
          return true;
        }
        QTimer::singleShot(0, frmArranger, [] { frmArranger->close(); });
        step = Closing;
        return false;
      }
      if (!questionUp()) return false;
      sayReady();
      return true;
    });
  } else if (state == "viewer-editing") {
    untilDone(&form, [] {
      TViewForm* viewer = TViewForm::ViewForm;
      if (!viewer || !viewer->isVisible()) return false;
      viewer->SimpleEditClick();
      // The first stitch deleted as the operator deletes it, the question answered "Yes".
      viewer->tbtnSearchNext->click();
      const StitchList before = viewer->Data().stitches;
      QTimer::singleShot(50, viewer, [] {
        if (auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget())) question->done(mrYes);
      });
      viewer->spbDeleteClick();
      if (viewer->Data().stitches == before || !viewer->Data().cells.edited) {
        std::fprintf(stderr, "the stitch was not deleted (%zu records before, %zu after, edited %d)\n",
                     before.Count(), viewer->Data().stitches.Count(), int(viewer->Data().cells.edited));
        return true;
      }
      sayReady();
      return true;
    });
  } else if (state == "refusing-window") {
    driven::holdInARefusingWindow(&form);
  } else if (state == "slow-hall") {
    const int machines = qEnvironmentVariableIntValue("ZV_ENDING_MACHINES");
    qApp->installEventFilter(
        new SlowClosing(std::chrono::milliseconds(qEnvironmentVariableIntValue("ZV_ENDING_CLOSE_MS")),
                        qEnvironmentVariableIntValue("ZV_ENDING_HOLD_AT"), &form));
    untilDone(&form, [&form, machines] {
      if (form.findChildren<QMdiSubWindow*>().size() < machines) return false;
      sayReady();
      return true;
    });
  } else if (state == "stuck") {
    QTimer::singleShot(0, &form, [] {
      sayReady();
      for (;;) ::pause();
    });
  }
}

// Once the machine's window is open (it has asked its machine for its status by then).
void drive(TMainForm& form) {
  const QByteArray state = qgetenv("ZV_ENDING_STATE");
  if (state.isEmpty()) return;
  untilDone(&form, [&form, state] {
    if (!form.findChild<QMdiSubWindow*>()) return false;
    driveInto(form, state);
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  // With ZV_ENDING_PORT_FILE the server listens on a port the system chooses, and the driver
  // writes it there: a port the test named could be taken by anything on the host before the
  // program listened on it.
  if (qEnvironmentVariableIsEmpty("ZV_ENDING_PORT_FILE"))
    return runLanProgram(argc, argv, drive, std::nullopt, slowLogWrites());
  return runLanProgram(
      argc, argv,
      [](TMainForm& form) {
        if (form.server()->isListening()) driven::sayPort(form.server()->port());
        drive(form);
      },
      0, slowLogWrites());
}
