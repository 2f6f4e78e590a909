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
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QMdiSubWindow>
#include <QTimer>

#include <functional>
#include <unistd.h>

#include "lan/LanProgram.h"
#include "lan/designs/viewer/TViewForm.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/link/LanServer.h"
#include "lan/link/forms/TMainForm.h"
#include "tests/support/DrivenProgram.h"

namespace {

using driven::sayReady;
using driven::untilDone;

// A box over the layout: its closing question.
bool questionUp() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != frmArranger;
}

// A window that keeps the program in a loop of its own and refuses every close.
class RefusingWindow : public QDialog {
 public:
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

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
      viewer->Data().cells.edited = true;
      sayReady();
      return true;
    });
  } else if (state == "refusing-window") {
    QTimer::singleShot(0, &form, [&form] {
      RefusingWindow window;
      window.setParent(&form, Qt::Dialog);
      window.setModal(true);
      window.show();
      sayReady();
      for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
  if (qEnvironmentVariableIsEmpty("ZV_ENDING_PORT_FILE")) return runLanProgram(argc, argv, drive);
  return runLanProgram(
      argc, argv,
      [](TMainForm& form) {
        if (form.server()->isListening()) driven::sayPort(form.server()->port());
        drive(form);
      },
      0);
}
