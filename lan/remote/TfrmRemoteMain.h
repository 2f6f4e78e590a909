#pragma once
// The remote operation panel (caption "Remote"): operates one machine from the PC. It shows
// the machine's current pattern, its design-top, frame-out and cap indicators, toggles
// design top, and opens the setting dialogs one at a time after the busy check. Everything
// goes through the machine's session, fixed when the panel opens: commands reach that
// machine only, and only its replies reach the panel. When the machine drops, the panel says
// so and closes.

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

#include "common/protocol/FrameView.h"
#include "common/protocol/PatternList.h"
#include "common/services/StateWait.h"

class MachineSession;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;

class TfrmRemoteMain : public QDialog {
  Q_OBJECT
 public:
  static constexpr int StartCheckMilliseconds = 1000;

  // checkTimer: the one-shot start-up check (a real timer when null).
  TfrmRemoteMain(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> checkTimer = nullptr);
  ~TfrmRemoteMain() override;

  // The machine type code and needle count of the machine's last status.
  void SetMachineType(int typeCode, int needleCount);
  // The type code of the last status the panel showed; 0 before the first.
  int GetMachineType() const { return statusTypeCode_; }
  int needleCount() const { return needleCount_; }

  // The replies the panel shows.
  void ShowRemotePatternInfo(const FrameView& frame);                      // M "PI"
  void ReceiveMachineState(const FrameView& frame);                        // M "DDD"
  void ShowCurrentPatternFromNames(const FrameView& frame);                // M "PPN"
  void ShowCurrentPatternFromList(const FrameView& frame,
                                  const std::vector<PatternListEntry>& list);  // last M "PPM"
  void ReceiveCapModes(const FrameView& frame);                            // M "RCR"
  void ShowTopReply(const FrameView& frame);                               // O "DT"
  void ShowTopIndicator(bool on);
  void ShowCapIndicators(bool capFrame, bool wideCap);
  void ShowConvertCapIndicator(bool on);

  // Closes the panel's open dialogs (none is open but the panel's own message boxes).
  void CloseAll();

  // ---- controls (object names as on the form) ----
  QToolBar* tbRemote;
  QAction* Pattern1;   // tbPatternList
  QAction* Needle1;    // tbRemoteNeedle
  QAction* Adjust1;    // tbRemoteAdjust
  QAction* Repeat1;    // tbRemoteRepeat
  QAction* Offset1;    // tbRemoteOffset
  QAction* Frameout1;  // tbRemoteFrameout
  QAction* Origin1;    // tbRemoteOriginSet
  QAction* tbRemoteCreate;
  QAction* Letter1;
  QMenuBar* MainMenu1;
  QMenu* Prog1;
  QLabel* imgTopIndi;
  QLabel* imgFrmoutIndi;
  QLabel* imgNormalCapModeIndi;
  QLabel* imgWideCapModeIndi;
  QLabel* imgConvertCapIndi;
  QLineEdit* edPatternName;
  QPushButton* spdTop;
  QPushButton* spdRemoteClose;

  bool designTopState() const { return designTop_; }
  bool closeRequested() const { return closeRequest_; }

 signals:
  // A setting dialog's opener passed the busy check (the dialogs themselves come later).
  void dialogApproved(QAction* opener);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FormCreate();
  void tmRemoteMainTimer();
  void EnableRemoteControls();
  void spdTopClick();
  void openDialog(QAction* opener);
  void machineDropped();
  void registerReplies();
  void setPatternLine(const QString& text, bool red);
  QAction* toolAction(const char* name, const char* hintId, const char* hint);

  QPointer<MachineSession> session_;
  std::unique_ptr<WaitTimer> tmRemoteMain_;
  int machineTypeCode_ = 0;
  int needleCount_ = 15;
  int statusTypeCode_ = 0;
  bool designTop_ = false;
  bool closeRequest_ = false;
  bool checkBoxShown_ = false;  // the start-up check's box is up
  bool checking_ = false;
};
