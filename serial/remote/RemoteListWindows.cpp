/*
 * Builds the pattern list and direct move dialogs over the remote panel, along with a base dialog
 * policy and the policies derived from it. The base policy routes sends and ready checks through
 * the panel via a QPointer, so both return false once the panel is gone, and it takes its timers
 * from the panel. Each open function pairs its dialog with a reply callback guarded the same way,
 * which OpenDialog registers for the dialog's lifetime.
 */
#include "serial/remote/RemoteListWindows.h"

#include <QPointer>

#include "common/services/MachineSession.h"
#include "common/widgets/remote/TPatternList.h"
#include "common/widgets/remote/TdirectForm.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

// zorvolink's waits of these windows.
constexpr int PatternListReplyMilliseconds = 2000;
constexpr int PatternSelectMilliseconds = 800;

TfrmRemoteMain::OpenedWindow openPatternList(TfrmRemoteMain& panel) {
  QPointer<TfrmRemoteMain> owner(&panel);
  auto* dialog = new TPatternList(panel.session(), &panel, serialPatternListPolicy(panel));
  QPointer<TPatternList> list(dialog);
  // The list takes the replies first; the panel's pattern line follows each of them.
  auto replies = [list, owner](const FrameView& frame, const std::vector<PatternListEntry>& collected) {
    const auto reply = remoteReplyOf(frame);
    if (reply == RemoteReply::PatternNames) {
      if (list) list->ReceivePatternNames(frame);
      if (owner) owner->ShowCurrentPatternFromNames(frame);
    } else if (reply == RemoteReply::PatternList) {
      if (list) list->ReceivePatternList(frame, collected);
      if (owner) owner->ShowCurrentPatternFromList(frame, collected);
    }
    // M "PPP" answers a command: nothing to show.
  };
  return {dialog, std::move(replies)};
}

TfrmRemoteMain::OpenedWindow openDirect(TfrmRemoteMain& panel) {
  auto* dialog = new TdirectForm(panel.session(), &panel, nullptr, nullptr, serialDirectPolicy(panel));
  QPointer<TdirectForm> direct(dialog);
  return {dialog, [direct](const FrameView& frame, const std::vector<PatternListEntry>&) {
            if (direct) direct->ShowDirectReply(frame);
          }};
}

}  // namespace

RemoteDialogPolicy serialRemoteDialogPolicy(TfrmRemoteMain& panel) {
  QPointer<TfrmRemoteMain> owner(&panel);
  RemoteDialogPolicy policy;
  // A deleted panel makes the send return false instead of being dereferenced.
  policy.send = [owner](ByteView frame) { return owner && owner->SendToMachine(frame); };
  policy.checkReady = [owner] { return owner && owner->CheckMachineReady(); };
  // The panel's opener sends the request after the window is created, so the dialog only waits for
  // the reply.
  policy.requestSentByOpener = true;
  policy.closeWithoutReply = true;
  policy.resetReceiveState = [owner] {
    if (owner) owner->ResetReceiveState();
  };
  policy.timers = panel.dialogTimers();
  policy.position.closeAfterReturn = true;
  return policy;
}

RemoteDialogPolicy serialPatternListPolicy(TfrmRemoteMain& panel) {
  // Copies the base policy and changes only the pattern list group, so the base's send, ready
  // check and timers are kept.
  RemoteDialogPolicy policy = serialRemoteDialogPolicy(panel);
  policy.patternList.replyMilliseconds = PatternListReplyMilliseconds;
  policy.patternList.selectMilliseconds = PatternSelectMilliseconds;
  policy.patternList.texts = remote::PatternTextStyle::Serial;
  policy.patternList.namesBound = remote::NamesBound::Payload;
  // The panel says "Pattern is not found." and writes the current pattern's line itself.
  policy.patternList.notFoundInDialog = false;
  policy.patternList.refuseDeleteOfCurrent = true;
  QPointer<TfrmRemoteMain> owner(&panel);
  // Restarts the panel's receive poll only while the panel is still alive.
  policy.patternList.resumeReceivePoll = [owner] {
    if (owner) owner->ResumeReceivePoll();
  };
  return policy;
}

RemoteDialogPolicy serialDirectPolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy = serialRemoteDialogPolicy(panel);
  policy.direct.actionOnFocus = true;
  return policy;
}

// Registers only these two factories; setWindowFactory then disables every opener that still has
// no factory.
void InstallListWindows(TfrmRemoteMain& panel) {
  panel.setWindowFactory(RemoteOpener::PatternList, openPatternList);
  panel.setWindowFactory(RemoteOpener::Direct, openDirect);
}
