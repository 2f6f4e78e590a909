#pragma once
// The hoop check window "FrameCheck": the active pattern at 20 units (2 mm) a pixel in a 320 x 320
// view, a hoop outline picked from six families laid over it, the outline slid with the arrow
// buttons or centred on the pattern, and "Set", which moves the machine's frame by that much and
// then sends the pattern.
//
// The view is made of QImage layers: the pattern layer (the stitches in thread colour 134 on
// white), the outline bitmap (the picked outline at its reference place, black on white) and the
// moved outline (the outline bitmap at the outline offset); the view shows the pattern layer and
// the moved outline combined by a bitwise AND of their pixels. The geometry (transforms,
// outlines, moves, centring) is the formats layer's (common/formats/Hoop*.h); this window draws
// what it computes and talks to the machine.
//
// The pattern is read again from its file at every show, pick and position reply, with the
// reader of the pattern window's own kind and tape form, into a list and a record of this
// window's own: the drawing uses the pattern window's record, as everything else does.
//
// Machine exchanges (all through the main window, FrameCheckHost):
//   created       the next M "PI" gives the machine type; the serial port takes its stored
//                 settings; R "RI" 0xFF asks for the type
//   shown, pick   the check timer (1.5 s): type 3 is told to use the machine's own check and the
//                 window closes; types 1, 2, 5, 6 cut the lists down; any other closes
//   first pick    the ready check, R "RFP"; the check timer (0.5 s) closes the window with "It
//                 could not get data.Please try again." unless a position reply has come
//   M "PF" 'P'    P1 and P2 place the outline; a 0.5 s pause that takes no input
//   "Set"         the ready check, "Attention! Frame will move.", M "PFP" with the negated move;
//                 0.9 s later "Current pattern data will be sent.", the pattern send, closed
//   M "RCR"       changed cap options stop the link ("Re-turn on ZORVOLink ...")
// Replies are handled from the event loop, never inside the frame dispatch that brought them.

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "common/formats/HoopMoves.h"
#include "common/formats/HoopOutlines.h"
#include "common/formats/StitchList.h"
#include "common/formats/UserFrames.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/remote/FrameCheckFrames.h"
#include "common/services/StateWait.h"
#include "serial/hoop/FrameCheckHost.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QToolButton;
class QFrame;
class TfrmCustom;
namespace zorvolink {
class TViewForm;
}

// What the frame check command hands the window.
struct FrameCheckParts {
  FrameCheckHost* host = nullptr;
  QPointer<zorvolink::TViewForm> pattern;  // the active pattern window; its record is drawn
  bool convertCap = false;                 // option byte 23 of the machine's "RCR" reply
  bool wideCap = false;                    // option byte 24
  bool capFrame = false;                   // option byte 10 (kept, not used)
  UserFrames userFrames{};                 // the five user hoops of "zvocustom.cus"
  // The check timer (made first) and the arrow timer (second); none: real timers.
  std::function<std::unique_ptr<WaitTimer>()> timers;
  // The pause after a position reply, taking no user input; none: an event loop that excludes
  // user input for that long.
  std::function<void(std::chrono::milliseconds)> inputFreePause;
  // The caption of plain boxes ("Out of range!"): the program's title.
  QString plainCaption;
  // The cap height for a Cap item (its index and the height its text shows); none: the "Input"
  // dialog (AskCapHeight). Nothing: cancelled.
  std::function<std::optional<int>(QWidget& owner, int item, int height)> askCapHeight;
  // How the user hoop dialog is run; none: modally.
  std::function<int(TfrmCustom&)> runUserDialog;
};

class TFrameCheck : public QDialog {
  Q_OBJECT

 public:
  using Family = HoopFamily;
  static constexpr int ViewSize = 320;
  static constexpr std::chrono::milliseconds ShowCheck{1500};
  static constexpr std::chrono::milliseconds PositionCheck{500};
  static constexpr std::chrono::milliseconds SendCheck{900};
  static constexpr std::chrono::milliseconds PositionPause{500};
  static constexpr std::chrono::milliseconds MoveTick{HoopMoveTickMilliseconds};

  explicit TFrameCheck(FrameCheckParts parts, QWidget* parent = nullptr);
  ~TFrameCheck() override;

  // The controls by their names.
  QFrame* Panel1 = nullptr;
  QLabel* ImageDisp = nullptr;
  QLabel* StitchPointer = nullptr;
  QTabWidget* pCtrlFrm = nullptr;
  QListWidget* lbxRround = nullptr;
  QListWidget* lbxRsquare = nullptr;
  QListWidget* lbxTround = nullptr;
  QListWidget* lbxTsquare = nullptr;
  QListWidget* lbxCap = nullptr;
  QListWidget* lbxUser = nullptr;
  QPushButton* bbtnEntry = nullptr;
  QToolButton* moveUp = nullptr;
  QToolButton* moveDown = nullptr;
  QToolButton* moveLeft = nullptr;
  QToolButton* moveRight = nullptr;
  QPushButton* btnFrameToCeneter = nullptr;
  QPushButton* btnSendMovingData = nullptr;
  QPushButton* btnFrameCheckClose = nullptr;
  QGroupBox* gbMoveValue = nullptr;
  QLineEdit* edMovingXValue = nullptr;
  QLineEdit* edMovingYValue = nullptr;

  // The list of a family.
  QListWidget* listOf(Family family) const;

  // Replies the main window's dispatcher hands over: M "PF" 'P' and M "RCR". Each is taken
  // from the event loop; a frame too short for its fields is dropped.
  void ReceiveFramePosition(const FrameView& frame);
  void ReceiveMachineOptions(const FrameView& frame);

  // The pick of a family's selected item (a click in its list).
  void PickFamily(Family family);
  // The arrow buttons: pressing starts the move, releasing stops it.
  void StartFrameMove(HoopMoveDirection direction);
  void StopFrameMove();
  void btnFrameToCeneterClick();
  void btnSendMovingDataClick();
  void bbtnEntryClick();

  // What the window shows and holds.
  const QImage& displayImage() const { return display_; }
  const QImage& patternLayer() const { return patternLayer_; }
  const QImage& outlineBitmap() const { return outlineBitmap_; }
  const StitchList& reloadedStitches() const { return stitches_; }
  const UserFrames& userFrames() const { return parts_.userFrames; }
  // The view, the frame position, the pick and the moves.
  const HoopCheckState& state() const { return state_; }
  bool positionReplied() const { return positionReplied_; }
  bool receivesReplies() const { return receiving_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void buildControls();
  void applyTexts();
  void fillFormLists();
  void FormCreate();
  void FormShow();
  void FormClose();
  void closeWindow();
  void information(const char* text);
  void error(const char* text, bool errorIcon);

  class PickScope;

  // Drawing (FrameCheckDrawing.cpp).
  void LoadPattern();
  void DrawPatternLayer();
  bool DrawOutline(QListWidget* list);
  void drawOutlineShape(const HoopOutline& outline);
  void KeepOutline();
  void ShowMovedOutline(QImage& target);
  void showDisplay();
  void showMoveValues();
  void moveTick();
  bool PickCap(QListWidget* list);
  void EnableMoveControls();
  void DisableMoveControls();
  void SetupHoopLists();
  void UserShow();

  // Machine exchanges (FrameCheckExchanges.cpp).
  void tmFrameCheckTimer();
  bool LinkCheck();
  void RequestFramePosition();
  void takeFramePosition(const remote::FramePositionReply& reply);
  void takePendingPosition();
  void takeMachineOptions(const remote::FrameCheckCapOptions& options);
  void armCheckTimer(std::chrono::milliseconds interval);
  void pauseWithoutInput();

  FrameCheckParts parts_;
  FrameCheckHost& host_;
  std::unique_ptr<WaitTimer> tmFrameCheck_;
  std::unique_ptr<WaitTimer> tmFrmChk_;
  HoopCheckState state_;

  StitchList stitches_;  // the pattern as the last reload read it
  QImage patternLayer_;
  QImage outlineBitmap_;
  QImage imgFrmChk_;
  QImage imageFrm_;
  QImage display_;

  bool listsSetUp_ = false;  // the machine type was accepted
  bool sendPending_ = false;
  bool positionReplyAwaited_ = false;
  bool machineTypeAwaited_ = false;
  bool positionReplied_ = false;  // a position reply has come since the window was created
  bool portNotedOpen_ = false;
  bool receiving_ = true;         // false once changed cap options stopped the link
  bool closing_ = false;
  bool shownOnce_ = false;
  // A pick or the user hoop editor is running (it may wait in a dialog): a position reply
  // that comes meanwhile is taken after it.
  int picking_ = 0;
  std::optional<remote::FramePositionReply> pendingPosition_;
};
