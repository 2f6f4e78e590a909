/*
 * Installs the remote-panel factory on the machine windows. Each panel is a RemotePanelPart, which
 * builds a MachineSessionLink on the window's link, a MachineSession over it, the TfrmRemoteMain
 * panel and the creation dialogs. It then parents itself to the panel so that they all go
 * together. Replies the window hands in are delivered to the session link, except the pattern
 * list's names and list, which go straight to the open pattern list. Whether a dialog is open is
 * answered from the session's registrations, the creation dialogs or the pattern-list lookup.
 */
#include "lan/wiring/RemotePanelParts.h"

#include <QObject>

#include "common/services/MachineSession.h"
#include "common/widgets/remote/TPatternList.h"
#include "lan/link/MachineSessionLink.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/remote/RemoteListDialogs.h"
#include "lan/remote/RemoteSettingOpeners.h"
#include "lan/remote/TfrmRemoteMain.h"
#include "lan/wiring/RemoteCreateParts.h"
#include "lan/wiring/RemoteNeedleParts.h"

namespace {

RemotePanelTestParts& testParts() {
  static RemotePanelTestParts parts;
  return parts;
}

// The panel as the machine window sees it. The window hands it its own machine's replies;
// they go on to the session, which gives each to the windows registered for it. Owned by the
// panel, with the session and its link.
class RemotePanelPart : public QObject, public RemotePanelReceiver, public RemoteDialogsReceiver {
 public:
  // Order matters: the link and session are children of this object before the panel exists, and
  // setParent then ties this object to the panel. Deleting the panel therefore deletes the part,
  // its session and its link.
  explicit RemotePanelPart(TMDIChild* owner) {
    link_ = new MachineSessionLink(owner->link(), this);
    session_ = new MachineSession(link_, this);
    auto timer = testParts().checkTimer ? testParts().checkTimer() : nullptr;
    panel_ = new TfrmRemoteMain(session_, owner, std::move(timer));
    setParent(panel_);
    createDialogs_ = new RemoteCreateDialogs(panel_, session_, owner);
    plugRemoteSettingDialogs(panel_, session_);
    // Every approved opener goes to both the needle and the pattern-list openers;
    // openNeedleDialogs ignores any action other than Needle1 and Frameout1.
    QObject::connect(panel_, &TfrmRemoteMain::dialogApproved, panel_, [this](QAction* opener) {
      openNeedleDialogs(*panel_, *session_, opener);
      openPatternListDialog(panel_, session_, opener);
    });
    // The test hook sees the panel only after it is fully wired.
    if (testParts().opened) testParts().opened(*panel_);
  }

  QDialog* dialog() override { return panel_; }
  void SetMachineType(int typeCode, int needleCount) override { panel_->SetMachineType(typeCode, needleCount); }

  bool IsPatternListOpen() const override { return openPatternList(panel_) != nullptr; }
  // A dialog counts as open while its reply kind is registered with the session, so these checks
  // need no pointers to the dialogs.
  bool IsNeedleOpen() const override { return session_->isRegistered(RemoteReply::Needle); }
  bool IsCreateOpen() const override { return createDialogs_->IsCreateOpen(); }
  bool IsAdjustOpen() const override { return session_->isRegistered(RemoteReply::Adjust); }
  bool IsRepeatOpen() const override { return session_->isRegistered(RemoteReply::Repeat); }
  bool IsOffsetOpen() const override { return session_->isRegistered(RemoteReply::Offset); }
  bool IsFrameOutOpen() const override { return session_->isRegistered(RemoteReply::FrameOut); }
  bool IsOriginOpen() const override { return session_->isRegistered(RemoteReply::Origin); }
  bool IsDirectOpen() const override { return session_->isRegistered(RemoteReply::DirectPosition); }

  void ReceiveMachineState(const FrameView& frame) override { link_->deliver(frame); }
  void ShowRemotePatternInfo(const FrameView& frame) override { link_->deliver(frame); }
  void ShowTopReply(const FrameView& frame) override { link_->deliver(frame); }
  void ShowCurrentPatternFromNames(const FrameView& frame) override { link_->deliver(frame); }
  void ShowCurrentPatternFromList(const FrameView& frame, const std::vector<PatternListEntry>& list) override {
    link_->deliver(frame, list);
  }
  void ReceiveCapModes(const FrameView& frame) override { link_->deliver(frame); }

  RemoteDialogsReceiver* dialogs() override { return this; }
  void CloseAll() override { panel_->CloseAll(); }

  // The dialogs' replies: the session hands each to the dialog registered for it; the
  // pattern list (the panel's own names and list go on through the session) takes its two here.
  void ReceivePatternNames(const FrameView& frame) override {
    if (TPatternList* list = openPatternList(panel_)) list->ReceivePatternNames(frame);
  }
  void ReceivePatternList(const FrameView& frame, const std::vector<PatternListEntry>& list) override {
    if (TPatternList* dialog = openPatternList(panel_)) dialog->ReceivePatternList(frame, list);
  }
  void ShowNeedleReply(const FrameView& frame) override { link_->deliver(frame); }
  void ReceiveAdjustReply(const FrameView& frame) override { link_->deliver(frame); }
  void ReceiveRepeatReply(const FrameView& frame) override { link_->deliver(frame); }
  void ShowFrameOutReply(const FrameView& frame) override { link_->deliver(frame); }
  void ReceiveOffsetReply(const FrameView& frame) override { link_->deliver(frame); }
  void ReceiveOriginReply(const FrameView& frame) override { link_->deliver(frame); }
  void ShowDirectReply(const FrameView& frame) override { link_->deliver(frame); }
  void ReceiveCreateSettings(const FrameView& frame) override { link_->deliver(frame); }

 private:
  MachineSessionLink* link_ = nullptr;
  MachineSession* session_ = nullptr;
  TfrmRemoteMain* panel_ = nullptr;
  RemoteCreateDialogs* createDialogs_ = nullptr;
};

}  // namespace

void installRemotePanel() {
  machineWindowParts().remotePanel = [](TMDIChild* owner) -> RemotePanelReceiver* {
    // No panel is made without a link, since the session link is built on it.
    if (!owner || !owner->link()) return nullptr;
    return new RemotePanelPart(owner);
  };
}

// Replaces the test parts; panels made afterwards use the new check timer and hook.
void setRemotePanelTestParts(RemotePanelTestParts parts) { testParts() = std::move(parts); }
