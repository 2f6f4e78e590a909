/*
 * Builds and runs the remote panel dialog. The constructor lays out the menus, tool bar, jog
 * buttons and indicators, then registers the panel with the machine session for the replies it
 * shows. On the first show, a pause timer sends the pattern information request and arms
 * tmRemoteMain, whose single tick does one of three things: closes the panel when no reply came,
 * ends a pending position or origin return, or sets the jog buttons by the machine type's profile.
 * The mode tools switch between move mode and operate mode, and operate mode runs the ready check
 * before enabling controls through ApplyProfile. The mode flags, lock and display poll state are
 * shared with the jog code, and closing stops every timer and releases the link lock once.
 */
#include "serial/remote/TfrmRemoteMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/protocol/Frames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/remote/HourGlass.h"
#include "serial/remote/RemotePanelProfiles.h"
#include "serial/remote/RemotePanelTexts.h"

// Category for the panel's informational log lines, such as a pattern information request that did
// not go out.
Q_LOGGING_CATEGORY(lcRemotePanel, "zorvo.remote.panel")

namespace {

// The face of a frame jog button: one arrow for a single step, two for ten; pointing left
// for back, right for forward. The 1- and 10-step buttons share a hint, never a face.
QIcon jogFace(bool forward, int arrows) {
  constexpr int ArrowWidth = 10;
  constexpr int Height = 16;
  // The width leaves one pixel on each side: two arrows give 10*2+2 = 22 pixels by 16, which is
  // the icon size the step buttons set, so the face is not scaled.
  QPixmap face(ArrowWidth * arrows + 2, Height);
  face.fill(Qt::transparent);
  QPainter painter(&face);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (int i = 0; i < arrows; ++i) {
    // Arrow i covers columns left..left+9, so i=1 gives 11..20. A forward arrow has its tip at the
    // right edge and a back arrow at the left. The base on the other side runs from row 1 to row
    // 15 and the tip sits at row 8.
    const qreal left = 1 + i * ArrowWidth;
    const qreal right = left + ArrowWidth - 1;
    const qreal tip = forward ? right : left;
    const qreal base = forward ? left : right;
    painter.drawPolygon(QPolygonF{QPointF(base, 1), QPointF(tip, Height / 2.0), QPointF(base, Height - 1)});
  }
  return QIcon(face);
}

// Applies one profile follow rule to an action. Untouched leaves its enabled state alone, and a
// null action is skipped too. Value makes it follow the operate flag, and any other rule disables
// it.
void setFollow(QAction* action, RemoteProfile::Follow follow, bool value) {
  if (!action || follow == RemoteProfile::Follow::Untouched) return;
  action->setEnabled(follow == RemoteProfile::Follow::Value ? value : false);
}

}  // namespace

TfrmRemoteMain::TfrmRemoteMain(RemotePanelSetup setup, QWidget* owner)
    : QDialog(owner), session_(setup.session), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("frmRemoteMain"));
  // All three timers come from makeTimer, so a setup's timer factory replaces every one of them.
  // They exist before buildControls, which connects nothing to them but must not find them null
  // later.
  tmRemoteMain = makeTimer();
  tmDisplay = makeTimer();
  showPause_ = makeTimer();
  buildControls();
  // Constructor: jog buttons on, nothing locked, the values cleared, the needle count read.
  SetJogButtonsEnabled(true);
  values_ = RemoteMachineValues{};
  // A needle count of zero or less in the setup falls back to 15.
  needleCount_ = setup_.needleCount > 0 ? setup_.needleCount : 15;
  initOpeners();
  registerReplies();
  // Runs last: it checks tbFrmMove, so the panel starts in move mode with the controls built
  // above.
  FormCreate();
}

TfrmRemoteMain::~TfrmRemoteMain() {
  // The session is held through QPointer, so a session already destroyed is skipped instead of
  // being unregistered.
  if (session_) session_->unregisterReplies(this);
}

std::unique_ptr<WaitTimer> TfrmRemoteMain::makeTimer() const {
  // Each call makes a fresh timer: from the setup's factory when one is given, otherwise a
  // QtWaitTimer.
  if (setup_.timers) return setup_.timers();
  return std::make_unique<QtWaitTimer>();
}

// ---- controls ---------------------------------------------------------------------------------

void TfrmRemoteMain::buildControls() {
  setWindowTitle(remotePanelText("Caption"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Arial"));
  setFont(font);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xE8, 0xEB, 0xDD));  // 14543592 = 0xDDEBE8 (BGR)
  setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  // Order matters: the menu bar and scroller must exist before they are placed. buildJogButtons
  // and buildIndicators then fetch this vertical layout through layout(), so it must already be
  // set on the dialog.
  buildMenus();
  layout->setMenuBar(MainMenu1);
  buildToolBar();
  layout->addWidget(RemoteMenuScroller);
  buildJogButtons();
  buildIndicators();
  // The stretch keeps the rows at the top when the dialog is taller than they need.
  layout->addStretch();
  resize(474, 312);
}

void TfrmRemoteMain::buildMenus() {
  MainMenu1 = new QMenuBar(this);
  // Each submenu entry gets an object name equal to its text key, so it can be found by that name.
  auto item = [this](QMenu* menu, const char* name) {
    QAction* action = menu->addAction(remotePanelText(name));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  // Top menus start disabled, and their menu action carries the same name. ApplyProfile enables
  // them for operate mode.
  auto top = [this](const char* name) {
    QMenu* menu = MainMenu1->addMenu(remotePanelText(name));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setEnabled(false);
    return menu;
  };
  // Puts an action straight on the menu bar, also disabled until a profile enables it.
  auto topItem = [this](const char* name) {
    QAction* action = MainMenu1->addAction(remotePanelText(name));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(false);
    return action;
  };
  Prog1 = top("Prog1");
  Pattern1 = item(Prog1, "Pattern1");
  Needle1 = item(Prog1, "Needle1");
  Adjust1 = item(Prog1, "Adjust1");
  Repeat1 = item(Prog1, "Repeat1");
  Offset1 = item(Prog1, "Offset1");
  Frameout1 = item(Prog1, "Frameout1");
  Func1 = top("Func1");
  Locate1 = item(Func1, "Locate1");
  Direct1 = item(Func1, "Direct1");
  Create1 = item(Func1, "Create1");
  Origin1 = topItem("Origin1");
  View1 = top("View1");
  Speed1 = item(View1, "Speed1");
  Stitches1 = item(View1, "Stitches1");
  Production1 = topItem("Production1");
  Letter1 = topItem("Letter1");
  // Locate1 is switched off again by every ApplyProfile call, so no profile turns it on.
  Locate1->setEnabled(false);

  // The View entries share the handlers of the hidden display tools, so they are the reachable way
  // to start a display.
  connect(Speed1, &QAction::triggered, this, [this] { tbSpeedDispClick(); });
  connect(Stitches1, &QAction::triggered, this, [this] { tbStitchesDispClick(); });
}

void TfrmRemoteMain::buildToolBar() {
  // The tool bar sits in a scroll area fixed at 58 pixels high with no vertical bar, so a panel
  // narrower than the tool bar scrolls it sideways.
  RemoteMenuScroller = new QScrollArea(this);
  RemoteMenuScroller->setObjectName(QStringLiteral("RemoteMenuScroller"));
  RemoteMenuScroller->setWidgetResizable(true);
  RemoteMenuScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RemoteMenuScroller->setFrameShape(QFrame::NoFrame);
  tbRemote = new QToolBar(RemoteMenuScroller);
  tbRemote->setObjectName(QStringLiteral("tbRemote"));
  nameToolBarExtension(tbRemote);
  tbRemote->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tbRemote->setIconSize(QSize(44, 44));
  RemoteMenuScroller->setWidget(tbRemote);
  RemoteMenuScroller->setFixedHeight(58);

  // Tools start disabled unless asked otherwise; their text and hint come from the panel tables by
  // the tool's name.
  auto tool = [this](const char* name, bool enabled = false) {
    QAction* action = tbRemote->addAction(remotePanelText(name));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(remotePanelHint(name));
    action->setEnabled(enabled);
    return action;
  };
  tbFrmMove = tool("tbFrmMove", true);
  tbOperate = tool("tbOperate", true);
  tbGetSpeed = tool("tbGetSpeed", true);
  // Hidden, but still in the mode group and still set by ApplyProfile through the profile's speed
  // mode rule.
  tbGetSpeed->setVisible(false);
  // The group is exclusive, so checking one mode tool unchecks the other two.
  auto* modes = new QActionGroup(this);
  for (QAction* action : {tbFrmMove, tbOperate, tbGetSpeed}) {
    action->setCheckable(true);
    modes->addAction(action);
  }
  tbRemote->addSeparator();
  tbPatternList = tool("tbPatternList");
  tbRemoteNeedle = tool("tbRemoteNeedle");
  tbRemoteAdjust = tool("tbRemoteAdjust");
  tbRemoteRepeat = tool("tbRemoteRepeat");
  tbRemoteOffset = tool("tbRemoteOffset");
  tbRemoteFrameout = tool("tbRemoteFrameout");
  tbRemoteOriginSet = tool("tbRemoteOriginSet");
  tbRemote->addSeparator();
  tbRemoteLocal = tool("tbRemoteLocal");
  // The local tool stays hidden, and ApplyProfile keeps it disabled.
  tbRemoteLocal->setVisible(false);
  tbRemoteDirect = tool("tbRemoteDirect");
  tbRemoteCreate = tool("tbRemoteCreate");
  tbRemote->addSeparator();
  tbSpeedDisp = tool("tbSpeedDisp");
  // The display tools are hidden; their handlers stay reachable through the View menu entries
  // connected in buildMenus.
  tbSpeedDisp->setVisible(false);
  tbStitchesDisp = tool("tbStitchesDisp");
  tbStitchesDisp->setVisible(false);
  tbRemote->addSeparator();
  tbLetterEmb = tool("tbLetterEmb");

  connect(tbFrmMove, &QAction::triggered, this, [this] { tbFrmMoveClick(); });
  connect(tbOperate, &QAction::triggered, this, [this] { tbOperateClick(); });
  connect(tbSpeedDisp, &QAction::triggered, this, [this] { tbSpeedDispClick(); });
  connect(tbStitchesDisp, &QAction::triggered, this, [this] { tbStitchesDispClick(); });
}

void TfrmRemoteMain::buildJogButtons() {
  // Every button starts disabled. The constructor's SetJogButtonsEnabled(true) then turns on the
  // ten jog buttons. spdRemoteClose is not among them and stays off until tmRemoteMainTimer finds
  // no reply.
  auto button = [this](QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // A button without a caption of its own shows its hint.
    const QString caption = remotePanelText(name);
    b->setText(caption == QLatin1String(name) ? remotePanelHint(name) : caption);
    b->setToolTip(remotePanelHint(name));
    b->setMinimumSize(44, 32);
    b->setEnabled(false);
    return b;
  };
  auto* needleRow = new QWidget(this);
  auto* needleLayout = new QHBoxLayout(needleRow);
  spdNeedleLeft = button(needleRow, "spdNeedleLeft");
  redNeedle = new QLineEdit(needleRow);
  redNeedle->setObjectName(QStringLiteral("redNeedle"));
  // Read-only: the operator changes the needle with the arrow buttons beside it, not by typing.
  redNeedle->setReadOnly(true);
  redNeedle->setAlignment(Qt::AlignRight);
  redNeedle->setToolTip(remotePanelHint("redNeedle"));
  redNeedle->setAccessibleName(remotePanelHint("redNeedle"));
  redNeedle->setMaximumWidth(60);
  spdNeedleRight = button(needleRow, "spdNeedleRight");
  needleLayout->addWidget(spdNeedleLeft);
  needleLayout->addWidget(redNeedle);
  needleLayout->addWidget(spdNeedleRight);
  needleLayout->addStretch();
  spdRemoteClose = button(needleRow, "spdRemoteClose");
  needleLayout->addWidget(spdRemoteClose);

  pnlForward = new QWidget(this);
  pnlForward->setObjectName(QStringLiteral("pnlForward"));
  auto* forward = new QHBoxLayout(pnlForward);
  spdBack01 = button(pnlForward, "spdBack01");
  spdBack10 = button(pnlForward, "spdBack10");
  spdForwardStop = button(pnlForward, "spdForwardStop");
  spdForward10 = button(pnlForward, "spdForward10");
  spdForward01 = button(pnlForward, "spdForward01");
  for (QToolButton* b : {spdBack01, spdBack10, spdForwardStop, spdForward10, spdForward01}) forward->addWidget(b);
  // The four step buttons: a face and a name of their own each (the name is also their text,
  // which a screen reader reads; the face is what the eye tells apart).
  struct StepButton {
    QToolButton* button;
    const char* name;
    bool forward;
    int arrows;
  };
  // These settings override what the button lambda gave: text and tooltip both become the name
  // text, and only the icon shows. spdForwardStop is not in the list and keeps its caption.
  for (const StepButton& step : {StepButton{spdBack01, "spdBack01.Name", false, 1},
                                 StepButton{spdBack10, "spdBack10.Name", false, 2},
                                 StepButton{spdForward10, "spdForward10.Name", true, 2},
                                 StepButton{spdForward01, "spdForward01.Name", true, 1}}) {
    step.button->setText(remotePanelText(step.name));
    step.button->setToolTip(remotePanelText(step.name));
    step.button->setIcon(jogFace(step.forward, step.arrows));
    step.button->setIconSize(QSize(22, 16));
    step.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }

  pnlOrigin = new QWidget(this);
  pnlOrigin->setObjectName(QStringLiteral("pnlOrigin"));
  auto* origin = new QHBoxLayout(pnlOrigin);
  spdPosition = button(pnlOrigin, "spdPosition");
  spdOrigin = button(pnlOrigin, "spdOrigin");
  spdTop = button(pnlOrigin, "spdTop");
  for (QToolButton* b : {spdPosition, spdOrigin, spdTop}) origin->addWidget(b);

  auto* patternBox = new QWidget(this);
  auto* patternLayout = new QGridLayout(patternBox);
  // The three headers fill columns 0..2 of row 0. The name edit spans all three columns of row 1,
  // in a 14-point font.
  int column = 0;
  for (const char* label : {"lblId", "lblName", "lblStitches"})
    patternLayout->addWidget(new QLabel(remotePanelText(label), patternBox), 0, column++);
  edPatternName = new QLineEdit(patternBox);
  edPatternName->setObjectName(QStringLiteral("edPatternName"));
  edPatternName->setReadOnly(true);
  edPatternName->setToolTip(remotePanelHint("edPatternName"));
  edPatternName->setAccessibleName(remotePanelHint("edPatternName"));
  QFont large = edPatternName->font();
  large.setPointSize(14);
  edPatternName->setFont(large);
  patternLayout->addWidget(edPatternName, 1, 0, 1, 3);

  // The cast relies on buildControls having installed a QVBoxLayout before calling this.
  auto* box = static_cast<QVBoxLayout*>(layout());
  // The pattern box goes in right after the scroller. buildIndicators counts on this order when it
  // places the indicator strip.
  box->addWidget(patternBox);
  box->addWidget(needleRow);
  box->addWidget(pnlForward);
  box->addWidget(pnlOrigin);

  connect(spdNeedleLeft, &QToolButton::clicked, this, [this] { spdNeedleLeftClick(); });
  connect(spdNeedleRight, &QToolButton::clicked, this, [this] { spdNeedleRightClick(); });
  connect(spdBack01, &QToolButton::clicked, this, [this] { spdBack01Click(); });
  connect(spdBack10, &QToolButton::clicked, this, [this] { spdBack10Click(); });
  connect(spdForwardStop, &QToolButton::clicked, this, [this] { spdForwardStopClick(); });
  connect(spdForward10, &QToolButton::clicked, this, [this] { spdForward10Click(); });
  connect(spdForward01, &QToolButton::clicked, this, [this] { spdForward01Click(); });
  connect(spdPosition, &QToolButton::clicked, this, [this] { spdPositionClick(); });
  connect(spdOrigin, &QToolButton::clicked, this, [this] { spdOriginClick(); });
  connect(spdTop, &QToolButton::clicked, this, [this] { spdTopClick(); });
  connect(spdRemoteClose, &QToolButton::clicked, this, [this] { spdRemoteCloseClick(); });
}

void TfrmRemoteMain::buildIndicators() {
  // The indicators stand inside the panel, in a row of their own under the pattern name: each a
  // lit word on a black plate of its own, so that no empty black band shows while none is lit.
  pnlRemoteIndicator = new QWidget(this);
  pnlRemoteIndicator->setObjectName(QStringLiteral("pnlRemoteIndicator"));
  auto* strip = new QHBoxLayout(pnlRemoteIndicator);
  strip->setContentsMargins(9, 0, 9, 0);
  strip->setSpacing(4);
  // Each label starts hidden; the Show*Indicator methods change only its visibility, never its
  // colour.
  auto indicator = [this, strip](const char* name, const char* colour) {
    auto* label = new QLabel(remotePanelText(name), pnlRemoteIndicator);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(label->text());
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: black; font-weight: bold; padding: 2px 6px; }")
            .arg(QLatin1String(colour)));
    label->setMinimumSize(22, 22);
    label->setVisible(false);
    strip->addWidget(label);
    return label;
  };
  pnlTopIndi = indicator("pnlTopIndi", "#00ff00");
  pnlFrmoutIndi = indicator("pnlFrmoutIndi", "#ffff00");
  pnlWideCapModeIndi = indicator("pnlWideCapModeIndi", "#00ffff");
  pnlNormalCapModeIndi = indicator("pnlNormalCapModeIndi", "#00ffff");
  pnlConvertCapIndi = indicator("pnlConvertCapIndi", "#ff8000");
  strip->addStretch();
  auto* box = static_cast<QVBoxLayout*>(layout());
  // Under the pattern box (the first row after the menu scroller).
  box->insertWidget(box->indexOf(RemoteMenuScroller) + 2, pnlRemoteIndicator);

  // What nothing the operator can reach shows: built, never shown.
  auto hiddenEdit = [this](const char* name, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(remotePanelHint(name));
    if (maxLength > 0) edit->setMaxLength(maxLength);
    edit->setVisible(false);
    return edit;
  };
  edSpeed = hiddenEdit("edSpeed", 0);
  edStitches = hiddenEdit("edStitches", 0);
  redSpeed = hiddenEdit("redSpeed", 4);
  redStitches = hiddenEdit("redStitches", 8);
  // The display edits start disabled. FormCreate gives them white text, and disableOperateControls
  // recolours them.
  redSpeed->setEnabled(false);
  redStitches->setEnabled(false);
  // Panel9 is hidden and disabled, and the two lock buttons live on it. setLock only swaps which
  // of the two is visible.
  Panel9 = new QWidget(this);
  Panel9->setObjectName(QStringLiteral("Panel9"));
  Panel9->setVisible(false);
  Panel9->setEnabled(false);
  spdLock = new QToolButton(Panel9);
  spdLock->setObjectName(QStringLiteral("spdLock"));
  spdLock->setToolTip(remotePanelHint("spdLock"));
  spdLock->setVisible(false);
  spdLockOff = new QToolButton(Panel9);
  spdLockOff->setObjectName(QStringLiteral("spdLockOff"));
  spdLockOff->setToolTip(remotePanelHint("spdLockOff"));
  spdLockOff->setVisible(false);
  pnlRs = new QWidget(this);
  pnlRs->setObjectName(QStringLiteral("pnlRs"));
  pnlRs->setVisible(false);
}

// ---- the machine ------------------------------------------------------------------------------

void TfrmRemoteMain::registerReplies() {
  // Without a session no reply can arrive. SendToMachine also fails, so the first-reply timer
  // later finds no pattern information.
  if (!session_) return;
  // The panel registered first: a setting dialog opened later takes its replies before it
  // (the create dialog's "RCR" never reaches the panel's cap indicators).
  session_->registerReplies(
      this,
      {RemoteReply::Status, RemoteReply::Speed, RemoteReply::StitchCount, RemoteReply::SpeedAndStitches,
       RemoteReply::NeedleNumber, RemoteReply::DesignTop, RemoteReply::CreateSettings, RemoteReply::PatternNames,
       RemoteReply::PatternList},
      [this](const FrameView& frame, const std::vector<PatternListEntry>& list) {
        // An unrecognised frame, or a reply kind outside the registered list, is dropped. Each
        // case passes on the whole frame, and only the pattern list also gets the parsed entries.
        const auto reply = remoteReplyOf(frame);
        if (!reply) return;
        switch (*reply) {
          case RemoteReply::Status: return ShowRemotePatternInfo(frame);
          case RemoteReply::Speed: return ShowSpeedReply(frame);
          case RemoteReply::StitchCount: return ShowStitchCountReply(frame);
          case RemoteReply::SpeedAndStitches: return ShowSpeedAndStitchReply(frame);
          case RemoteReply::NeedleNumber: return ShowNeedleNumberReply(frame);
          case RemoteReply::DesignTop: return ShowTopReply(frame);
          case RemoteReply::CreateSettings: return ReceiveCapModes(frame);
          case RemoteReply::PatternNames: return ShowCurrentPatternFromNames(frame);
          case RemoteReply::PatternList: return ShowCurrentPatternFromList(frame, list);
          default: return;
        }
      });
}

bool TfrmRemoteMain::SendToMachine(ByteView frame) {
  // A missing session counts as a send that did not go out; nothing is queued for later.
  if (!session_) return false;
  return session_->send(frame);
}

void TfrmRemoteMain::ShowSendRefusal(QWidget* owner) const {
  if (setup_.showSendRefusal) setup_.showSendRefusal(owner);
}

int TfrmRemoteMain::GetMachineState() const {
  // The value used when there is no session or the session has no link.
  constexpr int NoAnswer = 255;
  return session_ && session_->link() ? session_->link()->machineState() : NoAnswer;
}

void TfrmRemoteMain::ResumeReceivePoll() {
  if (setup_.resumeReceivePoll) setup_.resumeReceivePoll();
}

bool TfrmRemoteMain::CheckMachineReady() {
  // While the check waits, the event loop runs: the panel takes no command then, so no
  // second check starts inside the first.
  if (checkRunning_) return false;
  // Without a ready check every command is refused, so tbOperateClick falls back to move mode.
  if (!setup_.checkMachineReady) return false;
  checkRunning_ = true;
  // The earlier enabled state is restored afterwards, so a panel its caller had already disabled
  // stays disabled.
  const bool wasEnabled = isEnabled();
  setEnabled(false);
  // The check runs the event loop, so the panel may be deleted during it. The QPointer detects
  // that, and the method returns false without touching any member.
  const QPointer<TfrmRemoteMain> alive(this);
  const bool goesOn = setup_.checkMachineReady();
  if (!alive) return false;
  setEnabled(wasEnabled);
  checkRunning_ = false;
  return goesOn;
}

// ---- indicators and jog buttons ---------------------------------------------------------------

void TfrmRemoteMain::ShowCapModeIndicators(bool capFrame, bool wideCap) {
  // At most one cap label shows: both stay hidden unless capFrame is set, and wideCap picks which
  // one.
  pnlWideCapModeIndi->setVisible(capFrame && wideCap);
  pnlNormalCapModeIndi->setVisible(capFrame && !wideCap);
}

void TfrmRemoteMain::ShowConvertCapIndicator(bool on) { pnlConvertCapIndi->setVisible(on); }
void TfrmRemoteMain::ShowTopIndicator(bool on) { pnlTopIndi->setVisible(on); }

void TfrmRemoteMain::SetJogButtonsEnabled(bool on) {
  // The ten jog buttons; spdRemoteClose is not among them and is handled by tmRemoteMainTimer.
  for (QToolButton* b : {spdNeedleLeft, spdNeedleRight, spdBack01, spdBack10, spdForwardStop, spdForward10,
                         spdForward01, spdPosition, spdOrigin, spdTop})
    b->setEnabled(on);
}

void TfrmRemoteMain::setLock(bool on) {
  // locked_ feeds ApplyProfile's jog rule, so a lock set there keeps the jog buttons off.
  locked_ = on;
  // The lock buttons sit on the hidden Panel9: only their look follows the lock.
  spdLock->setVisible(!on);
  spdLockOff->setVisible(on);
}

void TfrmRemoteMain::StopDisplayPoll() {
  // Armed but not yet ticked counts as running too.
  tmDisplay->stop();
  // The flag is cleared even when no poll ran, so repeated calls are harmless.
  displayRunning_ = false;
}

// ---- lifecycle --------------------------------------------------------------------------------

void TfrmRemoteMain::FormCreate() {
  // Move mode at start: tbFrmMove is checked, and the group unchecks the others, while
  // operateMode_ keeps its false default.
  tbFrmMove->setChecked(true);
  moveMode_ = true;
  tbGetSpeed->setEnabled(false);
  redSpeed->setEnabled(false);
  redStitches->setEnabled(false);
  // White text on the disabled display edits. disableOperateControls later recolours it grey or
  // black.
  for (QLineEdit* edit : {redSpeed, redStitches}) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::white);
    edit->setPalette(palette);
  }
}

void TfrmRemoteMain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // shown_ limits the pause to the first show, so a later show does not resend the request.
  if (shown_) return;
  shown_ = true;
  // A pause with the event loop running, then the machine is asked for its pattern
  // information (no ready check).
  showPause_->start(std::chrono::milliseconds(ShowPauseMilliseconds), [this] { FormShowPauseOver(); });
}

void TfrmRemoteMain::FormShowPauseOver() {
  // A failed send is only logged. The first-reply timer still starts and, with no reply, ends in
  // the error box and a close.
  if (!SendToMachine(toBytes(makeCommandTemplate('R', 'R', 'I', 0xFF))))
    qCInfo(lcRemotePanel) << "the pattern information request did not go out";
  // A pending close wins over arming the reply timer.
  if (closePending_) {
    close();
    return;
  }
  // The reply gets 900 ms. tmRemoteMainTimer then judges what has arrived by then.
  startRemoteTimer(FirstReplyMilliseconds);
}

void TfrmRemoteMain::startRemoteTimer(int milliseconds) {
  // Every tick goes to tmRemoteMainTimer, which stops the timer first, so each start gives one
  // pass.
  tmRemoteMain->start(std::chrono::milliseconds(milliseconds), [this] { tmRemoteMainTimer(); });
}

void TfrmRemoteMain::tmRemoteMainTimer() {
  tmRemoteMain->stop();
  // While needleMoved_ is set the tick ends here: no return is ended and the reply check is
  // skipped.
  if (needleMoved_) return;
  // A pending position return is handled before an origin return. When both are set, the origin
  // return waits for the next start of the timer.
  if (positionReturnPending_) {
    EndPositionReturn();
    positionReturnPending_ = false;
    return;
  }
  if (originReturnPending_) {
    EndOriginReturn();
    originReturnPending_ = false;
    return;
  }
  // An enabled spdRemoteClose marks this failure as already handled, so the error box shows only
  // once.
  if (!values_.RemoteReplyReceived && !spdRemoteClose->isEnabled()) {
    // No pattern information: the operator is told, and the panel closes.
    spdRemoteClose->setEnabled(true);
    if (setup_.resetReceiveState) setup_.resetReceiveState();
    ShowMessage(this, message(MessageId::STitleError), message(MessageId::SNotGetDataTryAgain));
    // closePending_ also makes paintEvent queue a close, so the panel still closes if it was not
    // yet visible for the close below.
    closePending_ = true;
    update();
    if (isVisible()) close();
    return;
  }
  // With a reply in hand, the type code picks the profile. A type that may jog in move mode gets
  // its jog buttons. A type that may not loses the frame move tool and its jog buttons. A type
  // with no profile only has jog turned off.
  const auto profile = remoteProfileFor(values_.MachineTypeCode);
  if (profile && profile->jogInMoveMode) {
    SetJogButtonsEnabled(true);
  } else if (profile) {
    tbFrmMove->setChecked(false);
    tbFrmMove->setEnabled(false);
    SetJogButtonsEnabled(false);
  } else {
    SetJogButtonsEnabled(false);
  }
}

void TfrmRemoteMain::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The close is queued so it runs after painting returns, not inside the paint event. Every paint
  // while the flag is set queues another close.
  if (closePending_) QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TfrmRemoteMain::spdRemoteCloseClick() { close(); }

void TfrmRemoteMain::closeEvent(QCloseEvent* event) {
  // FormClose runs on each close attempt but does its work only once.
  FormClose();
  QDialog::closeEvent(event);
}

void TfrmRemoteMain::FormClose() {
  // closed_ makes repeated closes harmless: the queued closes from paintEvent stop nothing twice
  // and release the link lock once.
  if (closed_) return;
  closed_ = true;
  // All three timers stop, so none fires into a closing panel.
  StopDisplayPoll();
  tmRemoteMain->stop();
  showPause_->stop();
  if (setup_.releaseLinkLock) setup_.releaseLinkLock();
}

// ---- modes and profiles -----------------------------------------------------------------------

bool TfrmRemoteMain::ApplyProfile(int typeCode, bool on) {
  const auto profile = remoteProfileFor(typeCode);
  // For a type with no profile nothing changes and false is returned.
  if (!profile) return false;
  for (QMenu* menu : {Prog1, Func1}) menu->setEnabled(on);
  Origin1->setEnabled(on);
  Production1->setEnabled(on);
  // View works the other way round: it is enabled only when on is false.
  View1->setEnabled(!on);
  setFollow(Letter1, profile->letter, on);
  setFollow(tbLetterEmb, profile->letter, on);
  // Locate1 and tbRemoteLocal stay off whatever the profile says.
  Locate1->setEnabled(false);
  tbRemoteLocal->setEnabled(false);
  for (QAction* tool : {tbPatternList, tbRemoteNeedle, tbRemoteAdjust, tbRemoteRepeat, tbRemoteOffset, tbRemoteFrameout,
                        tbRemoteOriginSet})
    tool->setEnabled(on);
  setFollow(tbRemoteDirect, profile->directCreate, on);
  setFollow(tbRemoteCreate, profile->directCreate, on);
  setFollow(tbSpeedDisp, profile->displays, on);
  setFollow(tbStitchesDisp, profile->displays, on);
  setFollow(tbGetSpeed, profile->speedMode, on);
  setFollow(tbFrmMove, profile->moveMode, on);
  // The hidden speed and stitch edits are cleared each time a profile is applied.
  edSpeed->clear();
  edStitches->clear();
  // The lock is set only for a profile whose lock rule is Value and only when on is true; any
  // other case clears it.
  setLock(profile->lock == RemoteProfile::Lock::Value ? on : false);
  // Jog comes on only for the WhenNotLocked rule and an unlocked panel. For example, a Value-lock
  // profile applied with on=true locks the panel, so its jog buttons stay off.
  SetJogButtonsEnabled(profile->jog == RemoteProfile::Jog::WhenNotLocked && !locked_);
  // Runs last, so an opener without a window factory ends disabled even if the profile enabled it
  // above.
  disableOpenersWithoutWindow();
  return true;
}

void TfrmRemoteMain::disableOperateControls(bool alsoDisplays) {
  // alsoDisplays also turns off the display tools and greys the display edits; without it their
  // text turns black. The edits are cleared either way.
  for (QMenu* menu : {Prog1, Func1, View1}) menu->setEnabled(false);
  for (QAction* action : {Origin1, Production1, Letter1, tbPatternList, tbRemoteNeedle, tbRemoteAdjust, tbRemoteRepeat,
                          tbRemoteOffset, tbRemoteFrameout, tbRemoteOriginSet, tbRemoteLocal, tbRemoteDirect,
                          tbRemoteCreate, tbLetterEmb})
    action->setEnabled(false);
  if (alsoDisplays) {
    tbSpeedDisp->setEnabled(false);
    tbStitchesDisp->setEnabled(false);
  }
  for (QLineEdit* edit : {redSpeed, redStitches}) {
    edit->setEnabled(false);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, alsoDisplays ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::black));
    edit->setPalette(palette);
    edit->clear();
  }
}

void TfrmRemoteMain::applyMoveModeRule() {
  // Shared by the frame move tool and a refused operate request. The display poll stops and the
  // lock clears. For a known type, jog follows jogInMoveMode, and the operate controls go off, the
  // displays too when jog is not allowed. For an unknown type only the flags change.
  StopDisplayPoll();
  setLock(false);
  const auto profile = remoteProfileFor(values_.MachineTypeCode);
  if (profile) {
    SetJogButtonsEnabled(profile->jogInMoveMode);
    disableOperateControls(!profile->jogInMoveMode);
  }
  operateMode_ = false;
  speedMode_ = false;
  moveMode_ = true;
}

void TfrmRemoteMain::tbFrmMoveClick() {
  HourGlass hourGlass;
  // Checked here too, so the group shows move mode when this runs from code rather than from the
  // tool.
  tbFrmMove->setChecked(true);
  applyMoveModeRule();
}

void TfrmRemoteMain::tbOperateClick() {
  HourGlass hourGlass;
  if (!CheckMachineReady()) {
    // Refused: back in move mode, by the move mode rule of this machine's type (a type that
    // may not move its frame keeps its jog buttons off).
    tbFrmMove->setChecked(true);
    applyMoveModeRule();
    return;
  }
  // The display poll stops and the flags switch before the profile runs. tbOperate is checked
  // because the call may come from code.
  StopDisplayPoll();
  moveMode_ = false;
  speedMode_ = false;
  operateMode_ = true;
  tbOperate->setChecked(true);
  // For a type with no profile ApplyProfile changes no control, so only the flags and the checked
  // tool change.
  ApplyProfile(values_.MachineTypeCode, true);
  // A first byte of 0 is the no-pattern mark in RemoteMachineValues. The entries that need a
  // pattern are turned back off after the profile enabled them.
  if (values_.CurrentPatternName[0] == 0) {
    // No pattern on the machine: nothing to set for one.
    Prog1->setEnabled(false);
    for (QAction* action : {Origin1, Locate1, Direct1, tbPatternList, tbRemoteNeedle, tbRemoteAdjust, tbRemoteRepeat,
                            tbRemoteOffset, tbRemoteFrameout, tbRemoteOriginSet, tbRemoteDirect})
      action->setEnabled(false);
  }
}
