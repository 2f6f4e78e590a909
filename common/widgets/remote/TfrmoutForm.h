#pragma once
// The frame-out dialog of the remote panel (caption "FRMOUT"): the machine's frame-out
// distances (typed in millimetres, or the presets left, front, right; "Reset" gives 0/0) and,
// per colour change of its design, whether the frame moves out there. Only the operator's
// click on "Frame out" changes a row's mark (bit 0 of its setting byte, the other bits kept);
// showing a row changes nothing.
//
// Works through the panel's session. What the two programs do differently comes in the policy
// (common/widgets/remote/RemoteDialogPolicy.h): the LAN program's dialog asks its machine for
// the settings ("RFO") when it opens, takes only that machine's replies and reports in its
// message line; zorvolink's panel asks and hands the replies over, Set refuses an empty
// distance with "No data" and runs the panel's ready check (a refusal closes the dialog), and
// a missing reply closes it with the "ERROR" box.

#include <QDialog>
#include <QPointer>

#include <memory>

#include "common/formats/NeedleColours.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/remote/RemoteColourChanges.h"
#include "common/services/StateWait.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"

class FrameOutDistances;
class MachineSession;
class NeedleBlockModel;
class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;
class SettingsStore;

class TfrmoutForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int NoReplyMilliseconds = 2000;
  static constexpr int AfterSetMilliseconds = 1000;

  // Sends the request at once when the policy says so. settings: where the needle colours
  // are read; timer: the dialog's one-shot timer (null: the policy's).
  TfrmoutForm(MachineSession* session, QWidget* owner, std::shared_ptr<SettingsStore> settings,
              std::unique_ptr<WaitTimer> timer = nullptr, RemoteDialogPolicy policy = {});
  ~TfrmoutForm() override;

  // The needle colours the rows are drawn in.
  void SetData();
  void ShowFrameOutReply(const FrameView& frame);

  const RemoteFrameOutList& List() const { return list_; }
  std::int32_t FrameOutX() const;
  std::int32_t FrameOutY() const;
  bool ReplyReceived() const { return replyReceived_; }
  bool SetPending() const { return setPending_; }

  FrameOutDistances* distances = nullptr;  // edFrmoutX/Y, Reset, the presets
  QListView* lbFrmout = nullptr;
  NeedleBlockModel* blockModel = nullptr;
  QCheckBox* cbFrmout = nullptr;
  QPushButton* btnFrmoutOk = nullptr;      // "Set"
  QPushButton* btnFrmoutCancel = nullptr;  // "Close"
  QLineEdit* edRemoteFrmoutMessage = nullptr;

  void lbFrmoutClick(int row);
  void cbFrmoutClick(bool checked);
  void btnFrmoutOkClick();
  void btnFrmoutCancelClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void tmRemoteFrmoutTimer();
  void refreshRows();
  // Set through the policy's ready check: a refusal closes the dialog.
  void setAfterReadyCheck();
  bool send(const Bytes& frame);
  Bytes setFrame() const;

  QPointer<MachineSession> session_;
  std::shared_ptr<SettingsStore> settings_;
  RemoteDialogPolicy policy_;
  std::unique_ptr<WaitTimer> tmRemoteFrmout_;
  RemoteFrameOutList list_;
  NeedleColours colours_;
  int row_ = -1;
  bool replyReceived_ = false;
  bool setPending_ = false;
  bool checking_ = false;
  bool closing_ = false;
};
