#pragma once
// TdirectForm (caption "DIRECT"): moves the machine's frame to a stitch ("Method 1") or to a
// colour change ("Method 2") of its current design. It asks the machine for its position
// (R "RW" 0xFF, answered by M "FD" 0xFF) and sends the move (M "FD" 0xFF, 28 bytes) once the
// operator has confirmed that the frame will move. The LAN program's panel has no way into
// it; zorvolink's panel opens it. What differs between the programs is in its policy.

#include <QDialog>
#include <QPointer>

#include <memory>

#include "common/protocol/FrameView.h"
#include "common/services/StateWait.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"

class MachineSession;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TdirectForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int NoReplyMilliseconds = 1000;
  static constexpr int AfterMoveMilliseconds = 500;
  static constexpr int WaitMilliseconds = 1000;
  static constexpr int StitchDigits = 6;
  static constexpr int ChangeDigits = 3;

  // The two timers: tmDirect (no reply; Action back after a move) and tmDirectWait (both
  // buttons back after a move); when null the policy's, else real ones.
  TdirectForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> tmDirect = nullptr,
              std::unique_ptr<WaitTimer> tmDirectWait = nullptr, RemoteDialogPolicy policy = {});
  ~TdirectForm() override;

  // M "FD" 0xFF: the machine's stitch and colour-change number; a short frame is dropped.
  void ShowDirectReply(const FrameView& frame);

  int stitchNumber() const { return stitch_; }
  int changeNumber() const { return change_; }
  int method() const { return method_; }

  // "Action": the ready check, the confirmation, the move.
  void SendDirectMove();

  QGroupBox* pnlDirectSth;
  QLabel* lblDirectSth;
  QLineEdit* edDirectSth;
  QGroupBox* pnlDirectChg;
  QLabel* lblDirectChg;
  QLineEdit* edDirectChg;
  QPushButton* btnMethod1;
  QPushButton* btnMethod2;
  QPushButton* btnDirectGo;
  QPushButton* btnDirectClose;

 private:
  void FormCreate();
  void chooseMethod(int method);
  void numberEdited(QLineEdit* edit, int& number);
  void sendMove();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void tmDirectTimer();
  void tmDirectWaitTimer();

  QPointer<MachineSession> session_;
  RemoteDialogPolicy policy_;
  std::unique_ptr<WaitTimer> tmDirect_;
  std::unique_ptr<WaitTimer> tmDirectWait_;
  int stitch_ = 0;
  int change_ = 1;
  int method_ = 1;
  bool movePending_ = false;
  bool replyReceived_ = false;
  bool checking_ = false;
};
