#pragma once
// The window of one connected machine (an MDI child): its model, state, current design and
// progress, repeat counter, log, and the buttons that open the machine's other windows.
// It holds its own link: every frame it handles came from its machine, every request it
// sends goes to its machine, and the machine state it reads and writes is that machine's.
//
// Frames arrive through FormHide and go to DispatchFrame, which decides with routeFrame()
// and runs the handler; frames for windows that other parts of the program build reach
// them through MachineWindowParts, or are dropped with a trace line while those are absent.

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/FrameRouting.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/MachineLog.h"
#include "common/protocol/MachineStatus.h"
#include "common/protocol/PatternList.h"
#include "lan/link/forms/MachineWindow.h"
#include "lan/link/forms/MachineWindowParts.h"

class MachineLink;
struct StateWaitSetup;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

class TMDIChild : public QWidget, public MachineWindow {
  Q_OBJECT

 public:
  // link: the machine's link; the window follows it until either goes.
  explicit TMDIChild(MachineLink* link, QWidget* parent = nullptr);
  ~TMDIChild() override;

  // ---- MachineWindow
  QWidget* widget() override { return this; }
  MachineLink* link() const override;
  void AddLogLine(const QString& text) override;
  QStringList LogLines() const override;
  void ClearLog() override;
  void StartReceiveWait() override;
  void ApplyWindowMode() override;
  void MachineLeft() override;

  // The machine's name as the window is captioned (the link's display name).
  QString Caption() const { return caption_; }

  // ---- machine state (the link's)
  int GetMachineState() const;
  void MarkMachineBusy();

  // ---- frames
  void FormHide(const QByteArray& frame);
  void DispatchFrame(const FrameView& frame);
  RoutingConditions CurrentRoutingConditions() const;

  void ParseMachineStatus(const FrameView& frame);
  void SetMachineState(const FrameView& frame);
  void ShowProgress(const FrameView& frame);
  void ApplyDesignTop(const FrameView& frame);
  void ShowPatternFromNames(const FrameView& frame);
  void ShowPatternFromList(const FrameView& frame);
  PatternListCollector::PageResult ParsePatternListPage(const FrameView& frame);
  void RequestPatternList();
  const std::vector<PatternListEntry>& PatternList() const { return patternList_.entries(); }

  // ---- log
  QString ErrorCodeText(unsigned code) const;
  void ShowMachineError(const QString& errorText);
  void LogStateError(std::uint16_t shownNumber, std::uint8_t textCode);
  void LogErrorRelease();
  void LogMachineMessage(const FrameView& record);
  Bytes BuildMessageRecord(const QString& text) const;
  void SendErrorClear();
  // <data folder>/<machine name made safe>.lgh
  QString LogFilePath() const;

  // ---- what other parts plug into this window
  using FrameHandler = std::function<void(const FrameView& frame)>;
  // A handler for a route this window leaves to another part (design transfer, folder service,
  // production, design data ...). For the routes the window handles itself it runs after them.
  void setFrameHandler(FrameRoute route, FrameHandler handler);
  struct Hooks {
    // Looks the machine's current design up in the design-list cache; the PC path when found.
    std::function<std::optional<QString>(int number, const QString& name, std::uint32_t stitches)>
        FindCurrentDesignFile;
    // After M "PPN" / the last M "PPM" page the design-list cache is reconciled with the
    // machine's list. Nothing when the machine names no current design; else the PC file of
    // the current design, or none when the cache does not know it.
    using ReconciledDesign = std::optional<std::optional<QString>>;
    std::function<ReconciledDesign(const FrameView& frame)> ReconcileDesignList8;
    std::function<ReconciledDesign(const FrameView& frame)> ReconcileDesignList16;
    // An error stop ended any design transfer of this window: the transfer and the machine
    // selection dialog learn it, with the error text ("E-" number text).
    std::function<void(const QString& errorText)> DesignTransferStopped;
  };
  Hooks& hooks() { return hooks_; }
  // The data-creation dialog of this machine claims (or releases) the M "RCR" replies.
  void SetCreateDialogOpen(bool open) override { createFlag_ = open; }

  // ---- production texts
  // The machine's two production texts (128 bytes each, as its 'p' "CM" frame carries them);
  // a text counts as empty while its first byte is 0.
  static constexpr std::size_t ProductionTextSize = 128;
  using ProductionText = std::array<std::uint8_t, ProductionTextSize>;
  // Shorter texts are padded with 0, longer ones cut.
  void SetProductionTexts(ByteView text1, ByteView text2);
  const ProductionText& productionText1() const { return productionText1_; }
  const ProductionText& productionText2() const { return productionText2_; }
  // Asks the machine for its production texts ("CESPD") while the window holds none.
  void RequestProductionInfo();

  // Runs `then` once, `milliseconds` later, unless the window has gone by then. The pause
  // after a status frame goes through it; tests put in a timer they drive. One pause runs at
  // a time: status frames that come while it runs are answered by the request after the next
  // pause, so that each is followed by a request at least a pause later, and a machine that
  // reports without end is asked once a pause, not once a frame.
  using PauseTimer = std::function<void(int milliseconds, std::function<void()> then)>;
  void setPauseTimer(PauseTimer timer);

  // The windows this window has open (null while closed).
  RemotePanelReceiver* remotePanel() const { return remotePanel_; }
  ProductionDetailReceiver* productionDetail() const { return productionDetail_; }

  // ---- what the window shows, for its handlers and for tests
  int receiveWaitTicks() const { return receiveWaitTicks_; }
  int machineTypeCode() const { return machineTypeCode_; }
  int needleCount() const { return needleCount_; }
  int designNumber() const { return designNumber_; }
  bool designTop() const { return designTop_; }
  int keptProgress() const { return keptProgress_; }
  int progressMaximum() const { return progressMaximum_; }
  int progressPosition() const { return progressPosition_; }
  RepeatCount repeatCount() const { return repeat_; }
  bool statePanelRed() const { return panelRed_; }
  bool logInRed() const { return memoRed_; }
  bool receiveFailed() const { return receiveFailed_; }
  bool thumbnailFlag() const { return thumbnailFlag_; }
  // The machine's design data has (un)set it: the design picture box is drawn again.
  void SetThumbnailFlag(bool set);
  // The current design's PC file after a reconcile: its thumbnail, or "No picture".
  void ShowReconciledDesign(const Hooks::ReconciledDesign& design);
  QString machineDesignPath() const { return machineDesignPath_; }
  bool hourglassShown() const { return hourglass_; }

  // Tests: the clock of the log's date stamps.
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  // What frames change on screen (state icon, window shade, progress bar, repeat counter,
  // stitch count, design line) reaches it at most once per this many milliseconds, the newest
  // last; what the window holds, its log and the machine state follow every frame at once. The
  // first change after a quiet spell shows at once, and so does an error. Hundreds of
  // overlapping windows repainting at every frame would hold the program still.
  static constexpr int ShowInterval = 250;
  // Each window waits up to this much longer than the pause, by a share of its own: windows
  // whose machines all began reporting at once would otherwise all show in the same turn.
  static constexpr int ShowSpread = 50;
  // At most this many windows show a frame's change at once within ShowStretch milliseconds;
  // the others wait for their timer.
  static constexpr int ShowsPerStretch = 40;
  static constexpr int ShowStretch = 10;
  // Tests: the clock (milliseconds) that paces the screen; the pause then has no share added.
  void setShowClock(std::function<qint64()> clock) {
    showClock_ = std::move(clock);
    showShare_ = 0;
  }
  // The counter as the repeat reply has it: shown with the next paced show like the rest.
  void ShowRepeatReply(const QString& text, bool showMark);
  // The stitch count of the latest progress report.
  std::uint32_t reportedStitches() const { return reportedStitches_; }

  // ---- controls, by their given names
  QLabel* ImageType_VXA;
  QLabel* ImageType_VXB;
  QLabel* ImageType_VXK;
  QLabel* ImageType_VXM;
  QLabel* ImageType_Unknown;
  QLabel* lblMacType;
  QLabel* Image1Drive;
  QLabel* Image2Stop;
  QLabel* Image3Change;
  QLabel* Image4Stop;
  QFrame* pnlMacState;
  QLabel* ImageRepeat;
  QLineEdit* edRepeat2;
  QLabel* Label4;
  QLabel* lblPatternName;
  QLabel* paintThumbnail;
  QProgressBar* progProgress;
  QToolButton* sbDetail;
  QToolButton* sbRemote;
  QToolButton* spdLogScoop;
  QToolButton* sbDesign;
  QPlainTextEdit* memoLog;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLabel* Network_EMB;
  QLabel* Network_PC;
  QLineEdit* Edit5;
  QPushButton* btnProgReset;
  QPushButton* btnClose;
  QFrame* Bevel1;
  QFrame* Bevel2;
  QTimer* tmReceiveWait;
  QTimer* tmBlink;
  QTimer* tmSendPattern;
  QTimer* tmRecvDesignListTimer;
  QTimer* tmPRD_ORDER;
  // Puts what frames changed on screen once the pause after the last show is over.
  QTimer* tmShowHeld;

  static constexpr int ClientWidth = 300;
  static constexpr int ReceiveWaitInterval = 250;
  static constexpr int LastReceiveWaitTick = 13;
  static constexpr int BlinkInterval = 200;
  static constexpr int PatternPageTimeout = 5000;
  static constexpr int StatusPause = 100;

 signals:
  // The log lines changed: a line came or the log was cleared.
  void logChanged();

 public slots:
  void sbDetailClick();
  void sbRemoteClick();
  void spdLogScoopClick();
  void sbDesignClick();
  void btnCloseClick();
  void btnProgResetClick();
  void memoLogClick();
  void tmReceiveWaitTimer();
  void tmBlinkTimer();
  void tmRecvDesignListTimerTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void FormCreate();
  void InitMachineWindow();
  void FormCloseQuery();

  // what the window shows
  void showStateIcon(StateIcon icon);
  void showModelIcon(std::string_view label);
  void setWindowShade(WindowShade shade);
  void setStatePanelRed(bool red);
  void setStatePanelColour(const QColor& colour);
  void setRepeatCounter(RepeatCount repeat, bool showMark, bool touchMark);
  void clearRepeatCounter(bool hideMark);
  void setProgress(int maximum, int position);
  void setProgressPosition(int position);
  void holdStateIcon(StateIcon icon);
  void holdRepeatMark(bool shown);
  // Something on screen is to change: at once outside frame handling, else when it is due.
  void screenChanged();
  // After a frame: what it changed shows now when due (or an error), else the timer is set.
  void paceHeld();
  // Whether one more window may show at once in the present stretch (all windows count).
  static bool takeShowNow(qint64 now);
  // Puts everything held on screen now; a paced show starts the next pause.
  void showHeld(bool paced);
  void showProgressValue();
  void showDesignLine(const QString& text, bool red);
  void showNoPicture();
  void setLogRed(bool red);

  // log lines
  void insertLogLine(const QString& line);
  void trimAndSaveLog();
  void showLog();
  QString dateStamp() const;

  // frames
  void runHandler(FrameRoute route, const FrameView& frame);
  void dropFrame(FrameRoute route, const FrameView& frame, const char* why);
  void handlePatternListPage(const FrameView& frame);
  void handleMachineStatus(const FrameView& frame);
  // A status frame was shown: the production-text request follows after the pause.
  void pauseBeforeTextRequest();
  void textRequestPauseOver();
  void sendToMachine(ByteView frame);
  void restoreHourglass();

  // buttons that open a modal window after the machine-state check
  // The busy check before a window of the machine opens, with the states it accepts.
  bool machineAcceptsWindow(const StateWaitSetup& setup);

  QPointer<MachineLink> link_;
  QString caption_;
  std::function<QDateTime()> clock_;
  bool machineLeft_ = false;

  int receiveWaitTicks_ = 0;
  int machineTypeCode_ = 0;
  int needleCount_ = 0;
  PatternListCollector patternList_;
  int keptProgress_ = 0;
  bool designTop_ = false;
  bool thumbnailFlag_ = false;
  RepeatCount repeat_;
  int designNumber_ = 0;
  QString machineDesignPath_;
  int progressMaximum_ = 0;
  int progressPosition_ = 0;
  bool panelRed_ = false;
  bool memoRed_ = false;
  bool receiveFailed_ = false;
  bool hourglass_ = false;
  bool createFlag_ = false;
  bool closing_ = false;
  QString modelLabel_;

  std::function<qint64()> showClock_;
  qint64 shownAt_ = 0;
  int showShare_ = 0;
  bool shownOnce_ = false;
  bool screenHeld_ = false;
  // Frames being handled (a handler may run an event loop): their changes wait for the end.
  int framesInHand_ = 0;
  // The frame in hand stopped on an error: its changes show when it ends.
  bool showAtOnce_ = false;
  StateIcon heldIcon_ = StateIcon::Unchanged;
  WindowShade heldShade_ = WindowShade::Unchanged;
  // Unchanged: the window's own colour, as it was made.
  WindowShade shownShade_ = WindowShade::Unchanged;
  // The design line as the window holds it (on screen, or to be shown).
  QString designLine_;
  bool designLineRed_ = false;
  bool designLineHeld_ = false;
  QString heldRepeatText_;
  std::optional<bool> heldRepeatMark_;
  bool heldStitches_ = false;
  std::uint32_t reportedStitches_ = 0;

  MachineLog log_;
  ProductionText productionText1_{};
  ProductionText productionText2_{};
  PauseTimer pauseTimer_;
  bool textPauseRunning_ = false;
  bool statusDuringTextPause_ = false;

  std::array<FrameHandler, static_cast<std::size_t>(FrameRoute::Production) + 1> frameHandlers_{};
  Hooks hooks_;

  RemotePanelReceiver* remotePanel_ = nullptr;
  ProductionDetailReceiver* productionDetail_ = nullptr;
  bool productionDetailed_ = false;
  QPointer<QDialog> remotePanelDialog_;
  QPointer<QDialog> productionDetailDialog_;
  QPointer<QDialog> logWindow_;
  QPointer<QDialog> designInformation_;
};
