/*
 * Runs the pattern list modally over the remote panel and finds it again while it is visible. The
 * callbacks given to the dialog reach the panel's pattern name line and top indicator only through
 * a QPointer, because the panel may be destroyed while the dialog's loop runs. A process-wide
 * timer factory, set by tests, supplies the dialog's timer when it is not empty.
 */
#include "lan/remote/RemoteListDialogs.h"

#include <QLineEdit>
#include <QPalette>
#include <QPointer>

#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/remote/TPatternList.h"
#include "lan/remote/TfrmRemoteMain.h"

namespace {

std::function<std::unique_ptr<WaitTimer>()>& timerFactory() {
  // A function-local static, so there is one factory for the whole program. It stays empty until
  // set, and then the dialog is given a null timer.
  static std::function<std::unique_ptr<WaitTimer>()> factory;
  return factory;
}

}  // namespace

bool openPatternListDialog(TfrmRemoteMain* panel, MachineSession* session, QAction* opener) {
  if (!panel || !session || opener != panel->Pattern1) return false;
  RemoteDialogPolicy policy;
  QPointer<TfrmRemoteMain> guardedPanel(panel);
  policy.patternPanelLine = [guardedPanel](const QString& line, bool red) {
    if (!guardedPanel) return;
    // A null line keeps the current text and only changes its colour.
    if (!line.isNull()) guardedPanel->edPatternName->setText(line);
    QPalette palette = guardedPanel->edPatternName->palette();
    palette.setColor(QPalette::Text, red ? Qt::red : Qt::black);
    guardedPanel->edPatternName->setPalette(palette);
  };
  policy.patternSelectSent = [guardedPanel] {
    if (guardedPanel) guardedPanel->ShowTopIndicator(true);
  };
  // On the heap: the panel may go while the dialog's loop runs (its machine window closes).
  QPointer<TPatternList> dialog =
      new TPatternList(session, panel, std::move(policy), timerFactory() ? timerFactory()() : nullptr);
  session->send(remote::buildRequest(remote::Request::PatternList));
  dialog->exec();
  // If the dialog went with its panel during exec, data() is null and the delete does nothing.
  delete dialog.data();
  return true;
}

TPatternList* openPatternList(const TfrmRemoteMain* panel) {
  if (!panel) return nullptr;
  // Only direct children are searched, and the first visible one is returned.
  for (TPatternList* list : panel->findChildren<TPatternList*>(Qt::FindDirectChildrenOnly))
    if (list->isVisible()) return list;
  return nullptr;
}

void setPatternListTimerFactory(std::function<std::unique_ptr<WaitTimer>()> factory) {
  timerFactory() = std::move(factory);
}
