/*
 * The remote panel builds its menu bar, tool bar, indicator strip and pattern line with every
 * program action disabled, then asks the machine for its status and starts a one-shot check timer.
 * The session routes each registered reply, by kind, to one of the Show/Receive methods, which
 * fill the pattern line and set the indicators. The status, pattern-name and pattern-list handlers
 * also enable Close, and the timer check reads that as proof a reply came. If one came,
 * EnableRemoteControls unlocks the actions by machine type code; if none came, the panel says so
 * and closes. Every action goes through openDialog, which keeps the panel disabled during the
 * session's busy check and emits dialogApproved only when the machine is free.
 */
#include "lan/remote/TfrmRemoteMain.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/protocol/MachineStates.h"
#include "common/protocol/MachineStatus.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"

namespace {

// Builds one bold label for the black indicator strip. The caption doubles as its accessible name,
// and colour is a CSS colour string spliced into the style sheet.
QLabel* indicator(QWidget* parent, const char* name, const QString& text, const char* colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAccessibleName(text);
  label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; padding: 2px 6px; }").arg(QLatin1String(colour)));
  return label;
}

// A tool button picture: a few letters on a coloured plate, drawn so no image file is needed.
QIcon plateIcon(const char* letters, const QColor& plate) {
  // 32x24 is the icon size the tool bar is given later, so the picture is shown unscaled.
  QPixmap picture(32, 24);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(plate.darker(160));
  painter.setBrush(plate);
  // The half-pixel offsets put the one-pixel outline on pixel centres, so it draws sharp; the
  // plate spans 2.5 to 21.5 vertically, leaving a margin above and below.
  painter.drawRoundedRect(QRectF(0.5, 2.5, 31, 19), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 2, 32, 20), Qt::AlignCenter, QString::fromLatin1(letters));
  // Painting is ended before the pixmap is handed to the icon.
  painter.end();
  return QIcon(picture);
}

}  // namespace

// A null checkTimer falls back to a QtWaitTimer, so the start-up check always has a timer to run
// on.
TfrmRemoteMain::TfrmRemoteMain(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> checkTimer)
    : QDialog(owner), session_(session),
      tmRemoteMain_(checkTimer ? std::move(checkTimer) : std::make_unique<QtWaitTimer>()) {
  setObjectName(QStringLiteral("frmRemoteMain"));
  //% "Remote"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Caption"), "Remote"));
  // A fixed-size dialog with title bar, system menu and close button, but no minimise or maximise
  // buttons.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  //% "Pattern select"
  Pattern1 = toolAction("Pattern1", QT_TRID_NOOP("TfrmRemoteMain.tbPatternList.Hint"), "Pattern select");
  //% "Needle select"
  Needle1 = toolAction("Needle1", QT_TRID_NOOP("TfrmRemoteMain.tbRemoteNeedle.Hint"), "Needle select");
  //% "Adjustment"
  Adjust1 = toolAction("Adjust1", QT_TRID_NOOP("TfrmRemoteMain.tbRemoteAdjust.Hint"), "Adjustment");
  //% "Repeat setting"
  Repeat1 = toolAction("Repeat1", QT_TRID_NOOP("TfrmRemoteMain.tbRemoteRepeat.Hint"), "Repeat setting");
  //% "Offset"
  Offset1 = toolAction("Offset1", QT_TRID_NOOP("TfrmRemoteMain.tbRemoteOffset.Hint"), "Offset");
  //% "Frame out"
  Frameout1 = toolAction("Frameout1", QT_TRID_NOOP("TfrmRemoteMain.tbRemoteFrameout.Hint"), "Frame out");
  //% "Auto Origin setting"
  Origin1 = toolAction("Origin1", QT_TRID_NOOP("TfrmRemoteMain.tbRemoteOriginSet.Hint"), "Auto Origin setting");
  //% "Embroidery setting"
  tbRemoteCreate = toolAction("tbRemoteCreate", QT_TRID_NOOP("TfrmRemoteMain.tbRemoteCreate.Hint"), "Embroidery setting");
  //% "Letter(&L)"
  Letter1 = toolAction("Letter1", QT_TRID_NOOP("TfrmRemoteMain.Letter1"), "Letter(&L)");

  // The menu items carry their own captions; each runs the same handler as its tool button.
  //% "Pattern(&P)"
  Pattern1->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Pattern1"), "Pattern(&P)"));
  //% "Needle(&N)"
  Needle1->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Needle1"), "Needle(&N)"));
  //% "Adjust(&A)"
  Adjust1->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Adjust1"), "Adjust(&A)"));
  //% "Repeat(&R)"
  Repeat1->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Repeat1"), "Repeat(&R)"));
  //% "Offset(&O)"
  Offset1->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Offset1"), "Offset(&O)"));
  //% "Frame out(&F)"
  Frameout1->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Frameout1"), "Frame out(&F)"));
  //% "Origin(&O)"
  Origin1->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Origin1"), "Origin(&O)"));

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  //% "Prog(&P)"
  Prog1 = MainMenu1->addMenu(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Prog1"), "Prog(&P)"));
  Prog1->setObjectName(QStringLiteral("Prog1"));
  // The Prog menu holds the six program actions; Origin and Letter sit directly on the bar.
  Prog1->addActions({Pattern1, Needle1, Adjust1, Repeat1, Offset1, Frameout1});
  // The menu bar shows a picture in place of the caption of an action that has one: its
  // "Origin(&O)" item is an action of its own that follows the tool button's.
  QAction* originItem = MainMenu1->addAction(Origin1->text());
  originItem->setObjectName(QStringLiteral("Origin1Item"));
  // A separate action does not follow Origin1's enabled state by itself. It starts disabled like
  // Origin1, and the enabledChanged link below keeps it in step from then on.
  originItem->setEnabled(false);
  // Triggering the menu item triggers Origin1, so both reach the same openDialog handler.
  connect(originItem, &QAction::triggered, Origin1, &QAction::trigger);
  connect(Origin1, &QAction::enabledChanged, originItem, &QAction::setEnabled);
  MainMenu1->addAction(Letter1);

  tbRemote = new QToolBar(this);
  tbRemote->setObjectName(QStringLiteral("tbRemote"));
  // The tool bar has the seven program actions, then the create action after a separator; Letter1
  // appears only on the menu bar.
  tbRemote->addActions({Pattern1, Needle1, Adjust1, Repeat1, Offset1, Frameout1, Origin1});
  tbRemote->addSeparator();
  tbRemote->addAction(tbRemoteCreate);
  const char* toolNames[] = {"tbPatternList", "tbRemoteNeedle", "tbRemoteAdjust", "tbRemoteRepeat",
                             "tbRemoteOffset", "tbRemoteFrameout", "tbRemoteOriginSet", "tbRemoteCreate"};
  // toolNames, toolActions and plates below are parallel: index i of each belongs to the same
  // button, and both loops count 8 for that reason. A null widgetForAction result is skipped.
  const QAction* toolActions[] = {Pattern1, Needle1, Adjust1, Repeat1, Offset1, Frameout1, Origin1, tbRemoteCreate};
  for (int i = 0; i < 8; ++i)
    if (QWidget* button = tbRemote->widgetForAction(const_cast<QAction*>(toolActions[i])))
      button->setObjectName(QString::fromLatin1(toolNames[i]));
  const char* plates[] = {"PAT", "NDL", "ADJ", "RPT", "OFS", "FRM", "ORG", "EMB"};
  for (int i = 0; i < 8; ++i)
    const_cast<QAction*>(toolActions[i])->setIcon(plateIcon(plates[i], i == 7 ? QColor(150, 60, 20) : QColor(0, 84, 147)));
  tbRemote->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbRemote->setIconSize(QSize(32, 24));
  // The program menu stays disabled until EnableRemoteControls runs after a successful start-up
  // check.
  Prog1->menuAction()->setEnabled(false);

  auto* pnlRemoteIndicator = new QWidget(this);
  pnlRemoteIndicator->setObjectName(QStringLiteral("pnlRemoteIndicator"));
  // Without autoFillBackground the black Window colour of the palette would not be painted.
  pnlRemoteIndicator->setAutoFillBackground(true);
  QPalette black = pnlRemoteIndicator->palette();
  black.setColor(QPalette::Window, Qt::black);
  pnlRemoteIndicator->setPalette(black);
  //% "TOP"
  imgTopIndi = indicator(pnlRemoteIndicator, "imgTopIndi", translatedText(QT_TRID_NOOP("TfrmRemoteMain.imgTopIndi"), "TOP"), "#00ff00");
  //% "FRAME OUT"
  imgFrmoutIndi = indicator(pnlRemoteIndicator, "imgFrmoutIndi",
                            translatedText(QT_TRID_NOOP("TfrmRemoteMain.imgFrmoutIndi"), "FRAME OUT"), "#ffff00");
  //% "CAP"
  imgNormalCapModeIndi = indicator(pnlRemoteIndicator, "imgNormalCapModeIndi",
                                   translatedText(QT_TRID_NOOP("TfrmRemoteMain.imgNormalCapModeIndi"), "CAP"), "#00ffff");
  //% "WIDE CAP"
  imgWideCapModeIndi = indicator(pnlRemoteIndicator, "imgWideCapModeIndi",
                                 translatedText(QT_TRID_NOOP("TfrmRemoteMain.imgWideCapModeIndi"), "WIDE CAP"), "#00ffff");
  //% "CONVERT CAP"
  imgConvertCapIndi = indicator(pnlRemoteIndicator, "imgConvertCapIndi",
                                translatedText(QT_TRID_NOOP("TfrmRemoteMain.imgConvertCapIndi"), "CONVERT CAP"), "#ff8000");
  auto* indicators = new QHBoxLayout(pnlRemoteIndicator);
  indicators->setContentsMargins(4, 2, 4, 2);
  for (QLabel* label : {imgTopIndi, imgFrmoutIndi, imgNormalCapModeIndi, imgWideCapModeIndi, imgConvertCapIndi})
    indicators->addWidget(label);
  // The stretch keeps the indicators packed to the left, whichever of them are visible.
  indicators->addStretch(1);

  //% "ID"
  auto* Label1 = new QLabel(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Label1"), "ID"), this);
  //% "Name"
  auto* Label2 = new QLabel(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Label2"), "Name"), this);
  //% "Stitches"
  auto* Label3 = new QLabel(translatedText(QT_TRID_NOOP("TfrmRemoteMain.Label3"), "Stitches"), this);
  edPatternName = new QLineEdit(this);
  edPatternName->setObjectName(QStringLiteral("edPatternName"));
  edPatternName->setReadOnly(true);
  // The fixed-width font keeps each character of the design line the same width.
  edPatternName->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  //% "Pattern name"
  edPatternName->setToolTip(translatedText(QT_TRID_NOOP("TfrmRemoteMain.edPatternName.Hint"), "Pattern name"));
  edPatternName->setAccessibleName(edPatternName->toolTip());

  spdTop = new QPushButton(this);
  spdTop->setObjectName(QStringLiteral("spdTop"));
  //% "Top"
  spdTop->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.spdTop"), "Top"));
  //% "Design top"
  spdTop->setToolTip(translatedText(QT_TRID_NOOP("TfrmRemoteMain.spdTop.Hint"), "Design top"));
  connect(spdTop, &QPushButton::clicked, this, &TfrmRemoteMain::spdTopClick);

  spdRemoteClose = new QPushButton(this);
  spdRemoteClose->setObjectName(QStringLiteral("spdRemoteClose"));
  //% "Close"
  spdRemoteClose->setText(translatedText(QT_TRID_NOOP("TfrmRemoteMain.spdRemoteClose"), "Close"));
  //% "Finish remote mode"
  spdRemoteClose->setToolTip(translatedText(QT_TRID_NOOP("TfrmRemoteMain.spdRemoteClose.Hint"), "Finish remote mode"));
  // Close starts disabled, and tmRemoteMainTimer reads its enabled state as "a status, names or
  // list reply arrived". Enabling it anywhere else would defeat that check.
  spdRemoteClose->setEnabled(false);
  connect(spdRemoteClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  auto* headings = new QHBoxLayout;
  headings->addWidget(Label1);
  headings->addSpacing(20);
  headings->addWidget(Label2);
  headings->addSpacing(40);
  headings->addWidget(Label3);
  headings->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(spdTop);
  buttons->addStretch(1);
  buttons->addWidget(spdRemoteClose);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(tbRemote);
  layout->addWidget(pnlRemoteIndicator);
  layout->addLayout(headings);
  layout->addWidget(edPatternName);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // Fixed at 375x319; the window flags above remove the resize controls to match.
  setFixedSize(375, 319);
  centreOnMainWindow(this, owner);

  // Each opener passes itself to openDialog, so the dialogApproved signal can tell receivers which
  // action was chosen.
  for (QAction* opener : {Pattern1, Needle1, Adjust1, Repeat1, Offset1, Frameout1, Origin1, tbRemoteCreate, Letter1})
    connect(opener, &QAction::triggered, this, [this, opener] { openDialog(opener); });

  // With no session nothing is registered or sent. The start-up check then finds Close disabled,
  // shows its message and closes the panel.
  if (session_) {
    connect(session_, &MachineSession::machineDropped, this, &TfrmRemoteMain::machineDropped);
    registerReplies();
  }
  // FormCreate runs last, so the reply handlers are registered before the status request goes out.
  FormCreate();
}

TfrmRemoteMain::~TfrmRemoteMain() {
  // Stopped first so the check callback, which captures this, cannot run on a panel being
  // destroyed.
  if (tmRemoteMain_) tmRemoteMain_->stop();
  // The session may go with the panel's children: nothing of it reaches the panel from here on.
  if (session_) {
    session_->unregisterReplies(this);
    disconnect(session_, nullptr, this, nullptr);
  }
}

// Every tool action starts disabled, with its hint as both caption and tooltip. The later setText
// on menu items changes only the caption, so the tooltip keeps the hint.
QAction* TfrmRemoteMain::toolAction(const char* name, const char* hintId, const char* hint) {
  auto* action = new QAction(translatedText(hintId, hint), this);
  action->setObjectName(QString::fromLatin1(name));
  action->setToolTip(action->text());
  action->setEnabled(false);
  return action;
}

// One callback serves all six reply kinds; the pattern list argument is used only for PatternList.
void TfrmRemoteMain::registerReplies() {
  session_->registerReplies(
      this,
      {RemoteReply::Status, RemoteReply::Busy, RemoteReply::PatternNames, RemoteReply::PatternList,
       RemoteReply::CreateSettings, RemoteReply::DesignTop},
      [this](const FrameView& frame, const std::vector<PatternListEntry>& list) {
        // The callback dereferences remoteReplyOf without a check, so it relies on the session
        // calling it only with frames of the kinds registered above. Any other kind falls to
        // default and is ignored.
        switch (*remoteReplyOf(frame)) {
          case RemoteReply::Status: return ShowRemotePatternInfo(frame);
          case RemoteReply::Busy: return ReceiveMachineState(frame);
          case RemoteReply::PatternNames: return ShowCurrentPatternFromNames(frame);
          case RemoteReply::PatternList: return ShowCurrentPatternFromList(frame, list);
          case RemoteReply::CreateSettings: return ReceiveCapModes(frame);
          case RemoteReply::DesignTop: return ShowTopReply(frame);
          default: return;
        }
      });
}

void TfrmRemoteMain::FormCreate() {
  // Asks for the machine's status and checks once, a second later, that it came.
  if (session_) session_->send(remote::buildRequest(remote::Request::MachineStatus));
  // One second (StartCheckMilliseconds) after opening, tmRemoteMainTimer decides between enabling
  // the controls and closing.
  tmRemoteMain_->start(std::chrono::milliseconds(StartCheckMilliseconds), [this] { tmRemoteMainTimer(); });
}

// Only stores the values. The type code is what EnableRemoteControls reads, so it must be set
// before the start-up check fires, or code 0 leaves every action disabled.
void TfrmRemoteMain::SetMachineType(int typeCode, int needleCount) {
  machineTypeCode_ = typeCode;
  needleCount_ = needleCount;
}

void TfrmRemoteMain::tmRemoteMainTimer() {
  // Stopped at once so the check runs a single time.
  tmRemoteMain_->stop();
  if (!spdRemoteClose->isEnabled()) {
    // No status, names or pattern list since the panel opened.
    spdRemoteClose->setEnabled(true);
    // closeRequest_ is set before the modal box so that, once the box is gone, any show or paint
    // event closes the panel too.
    closeRequest_ = true;
    // The information box runs a nested event loop, and the panel may be destroyed meanwhile; self
    // turns null then and nothing more is touched.
    QPointer<TfrmRemoteMain> self(this);
    // The panel stays while the box is up, even when it is painted meanwhile.
    checkBoxShown_ = true;
    ShowInformation(this, message(MessageId::SNotGetDataTryAgain));
    if (!self) return;
    checkBoxShown_ = false;
    done(QDialog::Rejected);
    return;
  }
  // Reached only when some reply enabled Close within the first second.
  EnableRemoteControls();
}

// Worked cases: codes 1 and 2 enable the seven program actions plus Letter and Create. Codes 3 and
// 4 add Create only. Codes 5 to 9 and 13 give the seven alone. Any other code, including the
// default 0, enables nothing, so the panel can only be closed.
void TfrmRemoteMain::EnableRemoteControls() {
  const int code = machineTypeCode_;
  bool letter = false;
  bool create = false;
  if (code == 1 || code == 2) {
    letter = create = true;
  } else if (code == 3 || code == 4) {
    create = true;
  } else if (!((code >= 5 && code <= 9) || code == 13)) {
    return;  // any other type: the panel can only be closed
  }
  Prog1->menuAction()->setEnabled(true);
  for (QAction* action : {Pattern1, Needle1, Adjust1, Repeat1, Offset1, Frameout1, Origin1}) action->setEnabled(true);
  Letter1->setEnabled(letter);
  tbRemoteCreate->setEnabled(create);
}

// Red marks a message such as "pattern not found", black a real design line. The two pattern-name
// handlers set only the text and leave the colour as it was.
void TfrmRemoteMain::setPatternLine(const QString& text, bool red) {
  edPatternName->setText(text);
  QPalette palette = edPatternName->palette();
  palette.setColor(QPalette::Text, red ? Qt::red : Qt::black);
  edPatternName->setPalette(palette);
}

void TfrmRemoteMain::ShowRemotePatternInfo(const FrameView& frame) {
  const auto status = remote::parsePanelStatus(frame.bytes().data(), frame.size());
  // parsePanelStatus gives nothing for a frame too short for the fields shown, and the panel is
  // left unchanged.
  if (!status) return;  // too short for the fields shown
  // With no pattern, Close is still enabled, so the start-up check passes, but the menu and six
  // actions are disabled. Origin1, Letter1 and tbRemoteCreate keep their state.
  if (!status->hasPattern) {
    setPatternLine(message(MessageId::SPatternNotFound), true);
    spdRemoteClose->setEnabled(true);
    Prog1->menuAction()->setEnabled(false);
    for (QAction* action : {Pattern1, Needle1, Adjust1, Repeat1, Offset1, Frameout1}) action->setEnabled(false);
    return;
  }
  QString line = QString::fromStdString(designLine(status->number, status->name, status->stitches));
  // designLine ends its line with a line feed, which a single-line edit should not show.
  line.chop(1);  // the line feed
  setPatternLine(line, false);
  imgTopIndi->setVisible(status->designTop);
  designTop_ = status->designTop;
  // With no cap frame, both cap labels hide. Mode 0 shows CAP and mode 1 shows WIDE CAP. Any other
  // mode with a cap frame leaves the labels as they were.
  if (!status->capFrame) {
    ShowCapIndicators(false, false);
  } else if (status->capMode == 0 || status->capMode == 1) {
    ShowCapIndicators(true, status->capMode == 1);
  }
  // statusTypeCode_ is what GetMachineType returns. It is kept apart from machineTypeCode_, which
  // only SetMachineType changes and which alone decides what is enabled.
  statusTypeCode_ = status->typeCode;
  ShowConvertCapIndicator(status->convertCap);
  // Every status hides the frame-out indicator.
  imgFrmoutIndi->setVisible(false);
  spdRemoteClose->setEnabled(true);
}

void TfrmRemoteMain::ReceiveMachineState(const FrameView&) {
  // The machine is busy: its link and the session have marked it so; nothing shows here.
}

void TfrmRemoteMain::ShowCurrentPatternFromNames(const FrameView& frame) {
  const auto names = remote::parsePatternNamesReply(frame.bytes().data(), frame.size());
  if (!names) return;
  // A current number of 0 means no current pattern: the line keeps its text, but Close is still
  // enabled.
  if (names->current != 0) {
    QString line = QString::fromStdString(remote::currentPatternLine(names->current, names->entries));
    line.chop(1);
    edPatternName->setText(line);
  }
  spdRemoteClose->setEnabled(true);
}

void TfrmRemoteMain::ShowCurrentPatternFromList(const FrameView& frame, const std::vector<PatternListEntry>& list) {
  // currentPatternOfPage takes the current number from the frame, and list supplies the entries
  // that currentPatternLine looks it up in.
  const auto current = currentPatternOfPage(frame);
  if (!current) return;
  if (*current != 0) {
    QString line = QString::fromStdString(remote::currentPatternLine(*current, list));
    line.chop(1);
    edPatternName->setText(line);
  }
  spdRemoteClose->setEnabled(true);
}

void TfrmRemoteMain::ReceiveCapModes(const FrameView& frame) {
  const auto options = remote::parseCreateSettings(frame.bytes().data(), frame.size());
  if (!options) return;
  // capModesOf reduces the create settings to three flags that drive the same indicators a status
  // does.
  const remote::CapModes modes = remote::capModesOf(*options);
  ShowCapIndicators(modes.capFrame, modes.wideCap);
  ShowConvertCapIndicator(modes.convertCap);
}

void TfrmRemoteMain::ShowTopReply(const FrameView& frame) {
  const auto top = remote::parseDesignTopReply(frame.bytes().data(), frame.size());
  // A reply that is neither 'Y' nor 'N' leaves the indicator as it is.
  if (!top || *top == remote::DesignTopState::Neither) return;
  // Only the indicator changes; designTop_ keeps the value the last click or status gave it.
  imgTopIndi->setVisible(*top == remote::DesignTopState::On);
}

void TfrmRemoteMain::ShowTopIndicator(bool on) { imgTopIndi->setVisible(on); }

void TfrmRemoteMain::ShowCapIndicators(bool capFrame, bool wideCap) {
  // At most one of the two cap labels shows, and wideCap counts only when capFrame is true.
  imgNormalCapModeIndi->setVisible(capFrame && !wideCap);
  imgWideCapModeIndi->setVisible(capFrame && wideCap);
}

void TfrmRemoteMain::ShowConvertCapIndicator(bool on) { imgConvertCapIndi->setVisible(on); }

void TfrmRemoteMain::spdTopClick() {
  // Nothing while a design goes to the machine; the indicator follows the machine's answer.
  if (!session_ || session_->transferRunning()) return;
  // The state flips before sending: false becomes true, and a request to turn design top on goes
  // out. The indicator waits for the machine's DT reply.
  designTop_ = !designTop_;
  session_->send(remote::buildDesignTop(designTop_));
}

void TfrmRemoteMain::openDialog(QAction* opener) {
  // checking_ stops a second opener from starting another busy check while one is pending.
  if (!session_ || checking_) return;
  checking_ = true;
  // The whole panel is disabled until the check answers, which also blocks Close.
  setEnabled(false);
  QPointer<TfrmRemoteMain> self(this);
  // The remote dialogs accept ready (0), menu (4) or accepted as ready (64); menu then refuses.
  session_->checkBusy(this, [this, self, opener](int state) {
    // The panel may be gone when the session answers; self guards the captured this.
    if (!self) return;
    checking_ = false;
    // Re-enabled before any early return, so a busy or menu answer leaves the panel usable.
    setEnabled(true);
    if (!session_ || !session_->isConnected()) return;  // the panel is closing: it has said why
    // The answer may come from inside the machine's frame handling: the boxes are posted.
    if (state == MachineState::Busy) return PostInformation(this, message(MessageId::SMachineBusy));
    if (state == MachineState::Menu) return PostInformation(this, message(MessageId::SMachineIsMenu));
    // The link is marked busy before approval, so that state holds while the approved dialog is
    // opened.
    if (session_ && session_->link()) session_->link()->setMachineState(MachineState::Busy);
    emit dialogApproved(opener);
  });
}

// Reached through the session's machineDropped signal.
void TfrmRemoteMain::machineDropped() {
  tmRemoteMain_->stop();
  // The message is posted on the owner, not on the panel that is about to close.
  PostInformation(parentWidget(), message(MessageId::SNonConnect));
  CloseAll();
  // Child dialogs are closed first so none stays open over a rejected panel.
  done(QDialog::Rejected);
}

void TfrmRemoteMain::CloseAll() {
  // Only visible child dialogs are closed, each with result 0; hidden ones are left as they are.
  for (QDialog* dialog : findChildren<QDialog*>())
    if (dialog->isVisible()) dialog->done(0);
}

void TfrmRemoteMain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After a failed start-up check, a show that happens once the box is down queues the rejection
  // through a zero timer instead of closing from inside the event.
  if (closeRequest_ && !checkBoxShown_) QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

void TfrmRemoteMain::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // Same rule as showEvent: while checkBoxShown_ is true the box is up and paints must not close
  // the panel under it.
  if (closeRequest_ && !checkBoxShown_) QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}
