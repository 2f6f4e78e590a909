#pragma once
// The remote panel of zorvolink (caption "Remote main"): the modal window from which the
// operator works the one machine on the link while the main window is hidden. It moves the
// needle bar and the frame, shows the machine's pattern, needle and cap states, and opens
// the setting dialogs once the machine is ready.
//
// Everything goes through the machine session (common/services/MachineSession) bound to the
// program's link: commands go out through it, and each reply reaches the windows registered
// for it, which takes the place of per-dialog "open" flags. The panel knows nothing of the
// main window; what it needs of it comes in RemotePanelSetup.
//
// Files: TfrmRemoteMain.cpp (controls, lifecycle, modes, profiles), RemotePanelOpeners.cpp
// (the dialog openers), TfrmRemoteMainJog*.cpp (jog commands, the display poll and the reply
// handlers).

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/PatternList.h"
#include "common/protocol/remote/CreateOptions.h"
#include "common/protocol/remote/JogCommands.h"
#include "common/services/MachineSession.h"
#include "common/services/StateWait.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolBar;
class QToolButton;
class QWidget;
class SettingsStore;

// What the panel needs of the program around it.
struct RemotePanelSetup {
  // The session with the program's one machine; the panel does not own it.
  MachineSession* session = nullptr;
  // The ready check with its refusal box: true when the command may go on.
  std::function<bool()> checkMachineReady;
  // Drops a partly received frame of the link (the first-reply failure).
  std::function<void()> resetReceiveState;
  // Releases what the link's sends may hold (on closing).
  std::function<void()> releaseLinkLock;
  // The refusal text of a send the link refused (the display poll stops with it).
  std::function<QString()> sendRefusalText;
  // The box of a frame the link refused, over a dialog of the panel.
  std::function<void(QWidget* owner)> showSendRefusal;
  // The link test of a command that needs the line (the USB pipes open; the serial line's
  // DSR answer); none: up. Its refusal text.
  std::function<bool()> linkUp;
  QString linkCutOffText;
  // Switches the main window's receive poll back on when it is off.
  std::function<void()> resumeReceivePoll;
  // The highest needle number.
  int needleCount = 15;
  // The panel's timers (the show pause, tmRemoteMain, tmDisplay); none: real ones.
  StateWait::TimerFactory timers;
  // The program's settings (needle colours, the borer option); the panel does not own them.
  SettingsStore* settings = nullptr;
};

// The values the panel keeps about the machine; all start cleared.
struct RemoteMachineValues {
  int MachineTypeCode = 0;              // byte 32 of the last M "PI"
  int CurrentNeedleNumber = 0;          // the needle the panel believes the machine is on
  std::array<char, 9> CurrentPatternName{};  // first byte 0: the machine reported no pattern
  bool NeedleMovePending = false;       // a needle move was sent, its reply has not come
  bool RemoteReplyReceived = false;     // the pattern information arrived
  bool capFrame = false;
  bool convertCap = false;
  bool wideCap = false;
  // The data-creation options last known on the machine, kept for the create dialog.
  remote::CreateOptions createCells;
};

// One dialog the panel opens (RemotePanelOpeners.cpp).
enum class RemoteOpener { Adjust, Repeat, Needle, Offset, Frameout, Direct, Create, OriginSet, PatternList, Letter,
                          Production, Locate };
inline constexpr int RemoteOpenerCount = 12;

class TfrmRemoteMain : public QDialog {
  Q_OBJECT
 public:
  // The dialog an opener shows (owned by the panel, deleted when it has closed) and where its
  // replies go while it is open.
  struct OpenedWindow {
    QDialog* window = nullptr;
    MachineSession::Handler replies;
  };
  // Creates an opener's dialog; a null window: nothing is opened.
  using WindowFactory = std::function<OpenedWindow(TfrmRemoteMain& panel)>;

  static constexpr int ShowPauseMilliseconds = 500;
  static constexpr int FirstReplyMilliseconds = 900;
  static constexpr int ReturnMilliseconds = 2000;
  static constexpr int DisplayPollMilliseconds = 3000;

  TfrmRemoteMain(RemotePanelSetup setup, QWidget* owner = nullptr);
  ~TfrmRemoteMain() override;

  MachineSession* session() const { return session_; }
  RemoteMachineValues& values() { return values_; }
  const RemoteMachineValues& values() const { return values_; }
  int GetMachineType() const { return values_.MachineTypeCode; }
  int needleCount() const { return needleCount_; }
  // The program's settings, which the panel's dialogs use too (none in some tests).
  SettingsStore* settings() const { return setup_.settings; }

  // The ready check with the panel disabled while it runs: true when the command may go on.
  bool CheckMachineReady();
  // Sends one frame to the machine; false when it did not go out.
  bool SendToMachine(ByteView frame);
  // Drops a partly received frame of the link (a dialog's reply did not come).
  void ResetReceiveState() const {
    if (setup_.resetReceiveState) setup_.resetReceiveState();
  }
  // The factory of the panel's timers, which its dialogs use too; none: real ones.
  const StateWait::TimerFactory& timerFactory() const { return setup_.timers; }
  // What the letter and data-creation dialogs need of the link: its test and its refusal
  // text, the box of a refused send, the machine state the last check or state frame left.
  bool LinkUp() const { return !setup_.linkUp || setup_.linkUp(); }
  const QString& LinkCutOffText() const { return setup_.linkCutOffText; }
  void ShowSendRefusal(QWidget* owner) const;
  int GetMachineState() const;
  // Switches the main window's receive poll back on when it is off (the pattern list's reply
  // did not come).
  void ResumeReceivePoll();

  // Indicators.
  void ShowCapModeIndicators(bool capFrame, bool wideCap);
  void ShowConvertCapIndicator(bool on);
  void ShowTopIndicator(bool on);
  // The ten jog buttons.
  void SetJogButtonsEnabled(bool on);
  // The enabling profile of a machine type (1..8) for operate mode; false: no profile.
  bool ApplyProfile(int typeCode, bool on);
  // Stops the display poll when it runs.
  void StopDisplayPoll();

  // Modes.
  void tbFrmMoveClick();
  void tbOperateClick();
  void spdRemoteCloseClick();

  // Openers: the window an opener shows (none: the opener is disabled), and the opener itself.
  void setWindowFactory(RemoteOpener opener, WindowFactory factory);
  void OpenDialog(RemoteOpener opener);
  // The opener's tool button or menu item (the first of them; null for none).
  QAction* openerAction(RemoteOpener opener) const;

  // ---- jog commands and displays (TfrmRemoteMainJog*.cpp) ----
  void spdNeedleRightClick();
  void spdNeedleLeftClick();
  void spdForward01Click();
  void spdForward10Click();
  void spdBack01Click();
  void spdBack10Click();
  void spdForwardStopClick();
  void spdPositionClick();
  void spdOriginClick();
  void spdTopClick();
  void tbSpeedDispClick();
  void tbStitchesDispClick();
  void tmDisplayTimer();
  // tmRemoteMain found a position (or origin) return pending: the controls that move locked
  // come back.
  void EndPositionReturn();
  void EndOriginReturn();
  // Reply handlers, each with the whole received frame.
  void ShowRemotePatternInfo(const FrameView& frame);    // M "PI" 0xFF
  void ShowSpeedReply(const FrameView& frame);           // M "PX" 0xFF
  void ShowStitchCountReply(const FrameView& frame);     // M "PH" 0xFF
  void ShowSpeedAndStitchReply(const FrameView& frame);  // M "PXX"
  void ShowNeedleNumberReply(const FrameView& frame);    // M "PL" 0xFF
  void ShowTopReply(const FrameView& frame);             // O "DT"
  void ReceiveCapModes(const FrameView& frame);          // M "RCR" while no create dialog is open
  void ShowCurrentPatternFromNames(const FrameView& frame);  // M "PPN"
  void ShowCurrentPatternFromList(const FrameView& frame,
                                  const std::vector<PatternListEntry>& list);  // last M "PPM"

  // ---- controls (names as on the form) ----
  QMenuBar* MainMenu1 = nullptr;
  QMenu* Prog1 = nullptr;
  QAction* Pattern1 = nullptr;
  QAction* Needle1 = nullptr;
  QAction* Adjust1 = nullptr;
  QAction* Repeat1 = nullptr;
  QAction* Offset1 = nullptr;
  QAction* Frameout1 = nullptr;
  QMenu* Func1 = nullptr;
  QAction* Locate1 = nullptr;
  QAction* Direct1 = nullptr;
  QAction* Create1 = nullptr;
  QAction* Origin1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* Speed1 = nullptr;
  QAction* Stitches1 = nullptr;
  QAction* Production1 = nullptr;
  QAction* Letter1 = nullptr;

  QScrollArea* RemoteMenuScroller = nullptr;
  QToolBar* tbRemote = nullptr;
  QAction* tbFrmMove = nullptr;
  QAction* tbOperate = nullptr;
  QAction* tbGetSpeed = nullptr;
  QAction* tbPatternList = nullptr;
  QAction* tbRemoteNeedle = nullptr;
  QAction* tbRemoteAdjust = nullptr;
  QAction* tbRemoteRepeat = nullptr;
  QAction* tbRemoteOffset = nullptr;
  QAction* tbRemoteFrameout = nullptr;
  QAction* tbRemoteOriginSet = nullptr;
  QAction* tbRemoteLocal = nullptr;
  QAction* tbRemoteDirect = nullptr;
  QAction* tbRemoteCreate = nullptr;
  QAction* tbSpeedDisp = nullptr;
  QAction* tbStitchesDisp = nullptr;
  QAction* tbLetterEmb = nullptr;

  QToolButton* spdNeedleLeft = nullptr;
  QToolButton* spdNeedleRight = nullptr;
  QLineEdit* redNeedle = nullptr;
  QWidget* pnlForward = nullptr;
  QToolButton* spdBack01 = nullptr;
  QToolButton* spdBack10 = nullptr;
  QToolButton* spdForwardStop = nullptr;
  QToolButton* spdForward10 = nullptr;
  QToolButton* spdForward01 = nullptr;
  QWidget* pnlOrigin = nullptr;
  QToolButton* spdPosition = nullptr;
  QToolButton* spdOrigin = nullptr;
  QToolButton* spdTop = nullptr;
  QToolButton* spdRemoteClose = nullptr;
  QLineEdit* edPatternName = nullptr;

  QWidget* pnlRemoteIndicator = nullptr;
  QLabel* pnlTopIndi = nullptr;
  QLabel* pnlFrmoutIndi = nullptr;
  QLabel* pnlWideCapModeIndi = nullptr;
  QLabel* pnlNormalCapModeIndi = nullptr;
  QLabel* pnlConvertCapIndi = nullptr;

  // Built and never shown: nothing the operator can reach shows them.
  QLineEdit* edSpeed = nullptr;
  QLineEdit* edStitches = nullptr;
  QLineEdit* redSpeed = nullptr;
  QLineEdit* redStitches = nullptr;
  QWidget* Panel9 = nullptr;
  QToolButton* spdLock = nullptr;
  QToolButton* spdLockOff = nullptr;
  QWidget* pnlRs = nullptr;

  // ---- panel state ----
  bool moveMode() const { return moveMode_; }
  bool operateMode() const { return operateMode_; }
  bool locked() const { return locked_; }
  bool closePending() const { return closePending_; }
  bool checkRunning() const { return checkRunning_; }
  bool displayRunning() const { return displayRunning_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  void buildToolBar();
  void buildJogButtons();
  void buildIndicators();
  void FormCreate();
  void FormShowPauseOver();
  void tmRemoteMainTimer();
  void FormClose();
  void registerReplies();
  void applyMoveModeRule();
  void disableOperateControls(bool alsoDisplays);
  void setLock(bool on);
  void startRemoteTimer(int milliseconds);
  std::unique_ptr<WaitTimer> makeTimer() const;
  void initOpeners();

  // Opener rows (RemotePanelOpeners.cpp).
  struct OpenerRow {
    std::vector<QAction*> actions;  // tool button and menu item
    bool readyCheck = false;
    Bytes request;  // empty: none
    std::vector<RemoteReply> replies;
    WindowFactory factory;
  };
  // An opener whose window has not been given stays disabled.
  void disableOpenersWithoutWindow();

  // Jog helpers (TfrmRemoteMainJog.cpp).
  void setJogControlsEnabled(remote::JogControls controls, bool on);
  void lockOut(remote::JogMove move, bool on);
  void moveNeedleBar(int direction);
  void startFrameMove(remote::RunningMove move);
  void startReturn(bool origin);
  void startDisplayPoll();

  // Panel state (the jog and display code shares it).
  bool moveMode_ = false;
  bool operateMode_ = false;
  bool speedMode_ = false;
  bool locked_ = false;
  bool displayRunning_ = false;
  int displayKind_ = 0;  // 0 speed, 1 stitches
  bool designTop_ = false;
  bool needleMoved_ = false;
  bool positionReturnPending_ = false;
  bool originReturnPending_ = false;
  QString runningMove_;  // "F01", "F10", "B01", "B10" or "000"; empty at start
  std::unique_ptr<WaitTimer> tmRemoteMain;
  std::unique_ptr<WaitTimer> tmDisplay;
  QPointer<MachineSession> session_;
  RemotePanelSetup setup_;
  RemoteMachineValues values_;
  int needleCount_ = 15;
  bool closePending_ = false;
  bool checkRunning_ = false;
  bool shown_ = false;
  bool closed_ = false;
  std::unique_ptr<WaitTimer> showPause_;
  std::array<OpenerRow, RemoteOpenerCount> openers_;
};
