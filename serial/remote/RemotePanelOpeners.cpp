// The remote panel's dialog openers: one table, one opener.

#include <QAction>
#include <QDialog>
#include <QPointer>

#include "common/protocol/Frames.h"
#include "serial/remote/HourGlass.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

// An opener's enumerator value is its index into openers_.
std::size_t rowOf(RemoteOpener opener) { return static_cast<std::size_t>(opener); }

}  // namespace

void TfrmRemoteMain::initOpeners() {
  using O = RemoteOpener;
  using R = RemoteReply;
  // Fills one row: the actions that open it, whether the ready check runs first, the request sent
  // once the window exists, and the reply kinds routed to it. A row without a request keeps an
  // empty request, which OpenDialog treats as nothing to send.
  auto row = [this](O opener, std::vector<QAction*> actions, bool check, std::optional<CommandTemplateBytes> request,
                    std::vector<RemoteReply> replies) {
    OpenerRow& r = openers_[rowOf(opener)];
    r.actions = std::move(actions);
    r.readyCheck = check;
    if (request) r.request = toBytes(*request);
    r.replies = std::move(replies);
    // Every action of a row opens the same dialog; each connection captures the opener by value.
    for (QAction* action : r.actions) connect(action, &QAction::triggered, this, [this, opener] { OpenDialog(opener); });
  };
  row(O::Adjust, {tbRemoteAdjust, Adjust1}, true, CommandTemplate::AdjustSettingsRequest, {R::Adjust});
  row(O::Repeat, {tbRemoteRepeat, Repeat1}, true, CommandTemplate::RepeatSettingsRequest, {R::Repeat});
  row(O::Needle, {tbRemoteNeedle, Needle1}, true, CommandTemplate::NeedleSettingsRequest, {R::Needle});
  row(O::Offset, {tbRemoteOffset, Offset1}, true, CommandTemplate::OffsetSettingsRequest, {R::Offset});
  row(O::Frameout, {tbRemoteFrameout, Frameout1}, true, CommandTemplate::FrameOutSettingsRequest, {R::FrameOut});
  row(O::Direct, {tbRemoteDirect, Direct1}, true, CommandTemplate::DirectPositionRequest, {R::DirectPosition});
  row(O::Create, {tbRemoteCreate, Create1}, true, CommandTemplate::CreateSettingsRequest, {R::CreateSettings});
  row(O::OriginSet, {tbRemoteOriginSet, Origin1}, true, CommandTemplate::OriginSettingRequest, {R::Origin});
  row(O::PatternList, {tbPatternList, Pattern1}, true, CommandTemplate::PatternListRequest,
      {R::PatternNames, R::PatternList, R::PatternOperation});
  // Letter has no request and no reply kinds, so opening it neither asks the machine nor registers
  // replies.
  row(O::Letter, {tbLetterEmb, Letter1}, true, std::nullopt, {});
  // Production alone skips the ready check.
  row(O::Production, {Production1}, false, std::nullopt, {R::Production});
  // The position dialog: every profile keeps "&Locate" and "Local" disabled.
  row(O::Locate, {tbRemoteLocal, Locate1}, true, std::nullopt, {});
}

// This only ever disables actions, so running it after each installation keeps openers off until
// their factory is set.
void TfrmRemoteMain::setWindowFactory(RemoteOpener opener, WindowFactory factory) {
  openers_[rowOf(opener)].factory = std::move(factory);
  disableOpenersWithoutWindow();
}

// Returns the row's first action, or null for a row without actions.
QAction* TfrmRemoteMain::openerAction(RemoteOpener opener) const {
  const OpenerRow& row = openers_[rowOf(opener)];
  return row.actions.empty() ? nullptr : row.actions.front();
}

void TfrmRemoteMain::disableOpenersWithoutWindow() {
  for (const OpenerRow& row : openers_)
    if (!row.factory)
      for (QAction* action : row.actions) action->setEnabled(false);
}

void TfrmRemoteMain::OpenDialog(RemoteOpener opener) {
  // Locate's actions are connected, but opening it always stops here.
  if (opener == RemoteOpener::Locate) return;
  const OpenerRow& row = openers_[rowOf(opener)];
  if (!row.factory) return;
  QPointer<QDialog> window;
  {
    // The hourglass covers the ready check, the window's creation and the request send, and is
    // restored before exec so the modal dialog shows the normal cursor.
    HourGlass hourGlass;
    const QPointer<TfrmRemoteMain> alive(this);
    if (row.readyCheck && !CheckMachineReady()) return;
    // The panel is checked again after CheckMachineReady returns, so the factory is never called
    // on a panel deleted in the meantime.
    if (!alive) return;
    const OpenedWindow opened = row.factory(*this);
    // A factory that returns no window ends the open before anything is registered or sent.
    if (!opened.window) return;
    window = opened.window;
    // Its replies reach it from now until it is gone; one that comes later is dropped.
    if (session_ && !row.replies.empty() && opened.replies)
      session_->registerReplies(window, row.replies, opened.replies);
    // The dialog's own timer reports a reply that does not come.
    if (!row.request.empty()) SendToMachine(row.request);
  }
  window->exec();
  // Unregistering before the delete keeps replies from reaching a destroyed window; if the dialog
  // is already gone, window is null and both steps do nothing.
  if (session_ && window) session_->unregisterReplies(window);
  delete window.data();
}
