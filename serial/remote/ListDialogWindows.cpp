/*
 * Builds the pattern list, direct move and auto origin dialogs over the remote panel and gives
 * them to the panel's openers. Each open function creates its dialog with a policy derived from
 * SerialRemoteDialogPolicy. It returns the dialog together with a reply callback, which the
 * panel's OpenDialog registers with the session for as long as the dialog lives. The policy
 * functions copy the shared policy and override only one dialog's waits, texts and rules.
 */
#include "serial/remote/ListDialogWindows.h"

#include <QPointer>

#include "common/services/MachineSession.h"
#include "common/widgets/remote/TPatternList.h"
#include "common/widgets/remote/TdirectForm.h"
#include "common/widgets/remote/TfrmRemoteOrg.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/SerialRemoteDialogPolicy.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

// zorvolink's waits of these windows.
constexpr int PatternListReplyMilliseconds = 2000;
constexpr int PatternSelectMilliseconds = 800;
constexpr int OriginSetWaitMilliseconds = 500;

// The list and the panel each have their own QPointer, so a reply that arrives after either is
// deleted updates only the one still alive.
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
  // OpenDialog runs this dialog modally and deletes it afterwards, so the reply callback has to
  // tolerate the dialog being gone.
  return {dialog, std::move(replies)};
}

TfrmRemoteMain::OpenedWindow openDirect(TfrmRemoteMain& panel) {
  auto* dialog = new TdirectForm(panel.session(), &panel, nullptr, nullptr, serialDirectPolicy(panel));
  QPointer<TdirectForm> direct(dialog);
  return {dialog, [direct](const FrameView& frame, const std::vector<PatternListEntry>&) {
            if (direct) direct->ShowDirectReply(frame);
          }};
}

TfrmRemoteMain::OpenedWindow openOrigin(TfrmRemoteMain& panel) {
  auto* dialog = new TfrmRemoteOrg(panel.session(), &panel, nullptr, serialOriginPolicy(panel));
  // The origin dialog supplies its own reply handler rather than a wrapper built here.
  return {dialog, dialog->replyHandler()};
}

}  // namespace

RemoteDialogPolicy serialPatternListPolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy = SerialRemoteDialogPolicy(panel);
  policy.patternListNoReplyMilliseconds = PatternListReplyMilliseconds;
  policy.patternSelectWaitMilliseconds = PatternSelectMilliseconds;
  policy.patternTextStyle = remote::PatternTextStyle::Serial;
  policy.patternNamesBound = remote::NamesBound::Payload;
  // The panel says "Pattern is not found." and writes the current pattern's line itself.
  policy.patternNotFoundInDialog = false;
  policy.refuseDeleteOfCurrentPattern = true;
  QPointer<TfrmRemoteMain> owner(&panel);
  // Captures a QPointer, so the list restarts the panel's receive poll only while the panel still
  // exists.
  policy.resumeReceivePoll = [owner] {
    if (owner) owner->ResumeReceivePoll();
  };
  return policy;
}

RemoteDialogPolicy serialDirectPolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy = SerialRemoteDialogPolicy(panel);
  policy.directActionOnFocus = true;
  return policy;
}

RemoteDialogPolicy serialOriginPolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy = SerialRemoteDialogPolicy(panel);
  policy.originNoChoiceSendsZero = true;
  policy.originSendWaitMilliseconds = OriginSetWaitMilliseconds;
  return policy;
}

RemoteDialogPolicy serialPositionPolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy = SerialRemoteDialogPolicy(panel);
  policy.positionClosesAfterReturn = true;
  return policy;
}

// Each setWindowFactory call runs disableOpenersWithoutWindow again, so any opener still without a
// factory stays disabled.
void InstallListWindows(TfrmRemoteMain& panel) {
  panel.setWindowFactory(RemoteOpener::PatternList, openPatternList);
  panel.setWindowFactory(RemoteOpener::Direct, openDirect);
  panel.setWindowFactory(RemoteOpener::OriginSet, openOrigin);
  // The position dialog (TpositionForm, serialPositionPolicy) gets no window: every profile
  // keeps "&Locate" disabled.
}
