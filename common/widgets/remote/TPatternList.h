#pragma once
// TPatternList (caption "Pattern"): the patterns in the memory of the panel's machine. It
// lists them as the machine reports them (one M "PPN" frame, or the list its machine window
// collected from the M "PPM" pages), marks the current one, and makes one the machine's
// current pattern, deletes one or renames one (M "PPP"). A command acts on the selected row
// only: with no row selected it does nothing. The replies reach it from its own machine's
// window only, while it is open. What differs between the programs is in its policy.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "common/protocol/FrameView.h"
#include "common/protocol/PatternList.h"
#include "common/protocol/remote/MachinePatternList.h"
#include "common/services/StateWait.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"

class MachineSession;
class QListWidget;
class QPushButton;
class QTreeWidget;

class TPatternList : public QDialog {
  Q_OBJECT
 public:
  // The LAN program's wait for the list (the policy's default).
  static constexpr int CloseDelayMilliseconds = 5000;

  // closeTimer: the one-shot timer of the reply wait and of Select (the policy's, else a real one).
  TPatternList(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy = {},
               std::unique_ptr<WaitTimer> closeTimer = nullptr);
  ~TPatternList() override;

  void ReceivePatternNames(const FrameView& frame);                                        // M "PPN"
  void ReceivePatternList(const FrameView& frame, const std::vector<PatternListEntry>& list);  // last M "PPM"

  const std::vector<PatternListEntry>& patterns() const { return patterns_; }
  bool received() const { return received_; }
  int currentNumber() const { return current_; }

  void bbtnPatternSelectClick();
  void bbtnPatternDeleteClick();
  void bbtnPatternRenameClick();

  QTreeWidget* lvPatternList;
  QListWidget* lbSelPattern;
  QPushButton* bbtnPatternSelect;
  QPushButton* bbtnPatternDelete;
  QPushButton* bbtnPatternRename;
  QPushButton* btnPatternListClose;

 private:
  void FormCreate();
  void fill(const remote::MachinePatternRows& rows);
  void tmPatternListTimer();
  void startTimer(int milliseconds);
  void setCommandsEnabled(bool enabled);
  void selectRow(int row);
  int selectedRow() const;
  void clearList();
  void setPanelLine(const QString& text, bool red);
  void sendOperation(int operation, const PatternListEntry& entry, const std::string& name);
  // Delete and Rename: the busy check, the refusal of a machine in its menu or busy, then
  // `command` on the row still selected, with the machine marked busy.
  void runOnSelectedWhenFree(const std::function<void(int row)>& command);
  // The ready check of the policy (zorvolink): false after a refusal, the dialog closing.
  bool readyOrClose();
  // The three commands: what runs once the machine may be asked.
  void selectRowNow(int row);
  void deleteRowNow(int row);
  void renameRowNow(int row);
  // The operator's answer was No or Cancel: the current pattern's row again.
  void backToCurrentRow();
  bool send(ByteView frame);

  QPointer<MachineSession> session_;
  RemoteDialogPolicy policy_;
  std::unique_ptr<WaitTimer> tmPatternList_;
  std::vector<PatternListEntry> patterns_;
  int current_ = 0;
  int selectedAfterReply_ = 0;  // the current pattern's row, or the first
  bool received_ = false;       // a reply with at least one entry came
  bool commandRunning_ = false;
  bool selectPending_ = false;
};
