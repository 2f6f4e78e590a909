/*
 * Builds and runs the window of one connected machine: fixed-place controls for its model, state,
 * repeat counter, design line, progress and log, and the network rows in LAN monitor mode. Changes
 * to show are first held in fields and marked by screenChanged(). showHeld() then writes to the
 * widgets only what differs: at once when no frames are in hand, or paced by paceHeld() under a
 * shows-per-stretch budget that all windows share. A receive-wait timer repeats the status request
 * until a design line appears or its ticks run out; then the state panel blinks red. The four
 * buttons open windows plugged in through machineWindowParts(), each modal and only after the
 * machine accepts. FormCloseQuery() and MachineLeft() end those windows and the timers.
 */
#include "lan/link/forms/TMDIChild.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include "common/services/StateWait.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineIcons.h"
#include "lan/ui/ProgramValues.h"

namespace {

const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);

// Says whether setHint may also give the control its accessible name. NotTheValue keeps that name
// for the value a label shows.
enum class HintNames { Control, NotTheValue };

// A control's hint: shown as its tool tip and in the main window's status bar, and its
// description for screen readers. A control with no text of its own is also named by it; a
// label that shows a value is named by the value (showValue), never by its hint.
void setHint(QWidget* control, const QString& hint, HintNames names = HintNames::Control) {
  control->setToolTip(hint);
  control->setStatusTip(hint);
  control->setAccessibleDescription(hint);
  // A name already set, for example by showValue, is kept.
  if (names == HintNames::Control && control->accessibleName().isEmpty()) control->setAccessibleName(hint);
}

QLabel* picture(QWidget* parent, const char* name, const QRect& place, const QPixmap& pixmap) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  label->setPixmap(pixmap);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name, const QRect& place, const QString& hint) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(place);
  edit->setReadOnly(true);
  setHint(edit, hint);
  return edit;
}

QToolButton* speedButton(QWidget* parent, const char* name, int left, const QIcon& icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  // All four buttons sit on one row at y 122, each 40 x 40, which holds the 32 x 32 glyphs
  // MachineIcons draws.
  button->setGeometry(left, 122, 40, 40);
  button->setIcon(icon);
  button->setIconSize(QSize(32, 32));
  button->setText(hint);
  // Under the icon-only style the text set above is not drawn.
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  setHint(button, hint);
  return button;
}

QTimer* timer(QObject* parent, const char* name, int interval) {
  auto* t = new QTimer(parent);
  t->setObjectName(QLatin1String(name));
  t->setInterval(interval);
  // Repeating by default; tmShowHeld is switched to single shot after it is made.
  t->setSingleShot(false);
  return t;
}

QFont fixedFont(int pixelSize, bool bold) {
  // The system fixed-width font keeps the "ID Name Stitches" heading and the design line below it
  // aligned column by column.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QFont smallFont(int pixelSize) {
  QFont font;
  font.setPixelSize(pixelSize);
  return font;
}

void setRoleColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  // Most state frames repeat the colour already shown: a palette set again would still be
  // handed down to every child and repainted.
  if (widget->testAttribute(Qt::WA_SetPalette) && widget->palette().color(QPalette::Active, role) == colour &&
      widget->palette().color(QPalette::Inactive, role) == colour &&
      widget->palette().color(QPalette::Disabled, role) == colour)
    return;
  // Only the one role changes; the widget's other colours stay as they are.
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

}  // namespace

// showClock_ gives milliseconds since the epoch and is what paceHeld and showHeld read for pacing.
TMDIChild::TMDIChild(MachineLink* link, QWidget* parent)
    : QWidget(parent),
      link_(link),
      clock_([] { return QDateTime::currentDateTime(); }),
      showClock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  setObjectName(QStringLiteral("MDIChild"));
  // Spread evenly over the windows as they are made (a step prime to the spread).
  static int windowsMade = 0;
  // Window n gets (7 n) mod ShowSpread as its share. paceHeld adds the share to its timer delays,
  // so windows made together do not all repaint on the same turn.
  showShare_ = (windowsMade++ * 7) % ShowSpread;
  caption_ = link ? link->displayName() : QString();
  setWindowTitle(caption_);
  setPauseTimer({});
  // The controls must exist before anything below sets or shows them.
  buildControls();

  // A new window knows nothing of its machine yet: busy, stopped.
  if (link) link->setMachineState(MachineState::Busy);
  // No frames are in hand while the window is built, so screenChanged() shows the stop picture at
  // once.
  holdStateIcon(StateIcon::Stop);

  if (link) {
    Edit1->setText(QString::number(link->port()));
    Edit2->setText(link->address().toString());
    Edit3->setText(QString::number(link->localPort()));
    Edit4->setText(link->localAddress().toString());
    connect(link, &MachineLink::frameReceived, this, &TMDIChild::FormHide);
  }
  // FormCreate sizes the window and clears the design picture; InitMachineWindow then fills the
  // log from the log file.
  FormCreate();
  InitMachineWindow();

  // Run last, so each attached part finds the window fully built; empty entries are skipped.
  for (const auto& attach : machineWindowParts().attachToWindow)
    if (attach) attach(*this);
}

// An hourglass cursor this window set is taken back; otherwise it would outlive the window.
TMDIChild::~TMDIChild() { restoreHourglass(); }

void TMDIChild::buildControls() {
  //% "Machine type"
  const QString machineTypeHint = translatedText(QT_TRID_NOOP("TMDIChild.lblMacType.Hint"), "Machine type");
  //% "State"
  const QString stateHint = translatedText(QT_TRID_NOOP("TMDIChild.State.Hint"), "State");

  // The five model pictures share one place, and showModelIcon makes at most one of them visible.
  const QRect modelPlace(7, 3, 48, 32);
  ImageType_VXA = picture(this, "ImageType_VXA", modelPlace, MachineIcons::model(ModelIcon::VXA));
  ImageType_VXB = picture(this, "ImageType_VXB", modelPlace, MachineIcons::model(ModelIcon::VXB));
  ImageType_VXK = picture(this, "ImageType_VXK", modelPlace, MachineIcons::model(ModelIcon::VXK));
  ImageType_VXM = picture(this, "ImageType_VXM", modelPlace, MachineIcons::model(ModelIcon::VXM));
  ImageType_Unknown = picture(this, "ImageType_Unknown", modelPlace, MachineIcons::model(ModelIcon::Unknown));
  for (QLabel* icon : {ImageType_VXA, ImageType_VXB, ImageType_VXK, ImageType_VXM, ImageType_Unknown}) {
    icon->hide();
    setHint(icon, machineTypeHint);
  }

  lblMacType = new QLabel(this);
  lblMacType->setObjectName(QStringLiteral("lblMacType"));
  lblMacType->setGeometry(61, 8, 92, 19);
  lblMacType->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont typeFont;
  typeFont.setPixelSize(15);
  typeFont.setBold(true);
  lblMacType->setFont(typeFont);
  //% "Unknown"
  showValue(lblMacType, translatedText(QT_TRID_NOOP("TMDIChild.lblMacType"), "Unknown"));
  // The label's accessible name stays with the model text it shows; the hint only describes it.
  setHint(lblMacType, machineTypeHint, HintNames::NotTheValue);

  // The four state pictures also share one place, and showStateIcon shows at most one.
  const QRect statePlace(160, 3, 28, 28);
  Image1Drive = picture(this, "Image1Drive", statePlace, MachineIcons::stateRunning());
  Image2Stop = picture(this, "Image2Stop", statePlace, MachineIcons::stateStopped());
  Image3Change = picture(this, "Image3Change", statePlace, MachineIcons::stateColourChange());
  Image4Stop = picture(this, "Image4Stop", statePlace, MachineIcons::stateEndStop());
  for (QLabel* icon : {Image1Drive, Image2Stop, Image3Change, Image4Stop}) {
    icon->hide();
    setHint(icon, stateHint);
  }

  pnlMacState = new QFrame(this);
  pnlMacState->setObjectName(QStringLiteral("pnlMacState"));
  pnlMacState->setGeometry(188, 2, 101, 30);
  pnlMacState->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlMacState->setAutoFillBackground(true);
  // The state panel starts black; setStatePanelColour later switches it to red and back.
  setRoleColour(pnlMacState, QPalette::Window, Black);
  setHint(pnlMacState, stateHint);

  ImageRepeat = picture(pnlMacState, "ImageRepeat", QRect(2, 3, 24, 26), MachineIcons::repeatMark());
  ImageRepeat->hide();

  edRepeat2 = new QLineEdit(pnlMacState);
  edRepeat2->setObjectName(QStringLiteral("edRepeat2"));
  edRepeat2->setGeometry(30, 3, 64, 24);
  edRepeat2->setReadOnly(true);
  edRepeat2->setFrame(false);
  edRepeat2->setFocusPolicy(Qt::NoFocus);
  QFont repeatFont;
  repeatFont.setPointSize(16);
  edRepeat2->setFont(repeatFont);
  {
    QPalette palette = edRepeat2->palette();
    palette.setColor(QPalette::Base, Black);
    palette.setColor(QPalette::Text, White);
    // The repeat number shows white on black. Its Base colour later follows the panel through
    // setStatePanelColour.
    edRepeat2->setPalette(palette);
  }
  //% "Repeat number"
  setHint(edRepeat2, translatedText(QT_TRID_NOOP("TMDIChild.edRepeat2.Hint"), "Repeat number"));

  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setGeometry(100, 41, 190, 16);
  Label4->setFont(fixedFont(11, true));
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  //% "ID   Name      Stitches"
  Label4->setText(translatedText(QT_TRID_NOOP("TMDIChild.Label4"), "ID   Name      Stitches"));

  lblPatternName = new QLabel(this);
  lblPatternName->setObjectName(QStringLiteral("lblPatternName"));
  lblPatternName->setGeometry(100, 62, 190, 16);
  lblPatternName->setFont(fixedFont(11, false));
  lblPatternName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblPatternName->setTextFormat(Qt::PlainText);
  //% "design name"
  setHint(lblPatternName, translatedText(QT_TRID_NOOP("TMDIChild.lblPatternName.Hint"), "design name"),
          HintNames::NotTheValue);

  paintThumbnail = new QLabel(this);
  paintThumbnail->setObjectName(QStringLiteral("paintThumbnail"));
  paintThumbnail->setGeometry(5, 45, 90, 90);
  paintThumbnail->setAutoFillBackground(true);
  paintThumbnail->setFrameStyle(QFrame::Box | QFrame::Plain);
  paintThumbnail->setAlignment(Qt::AlignCenter);
  paintThumbnail->setFont(smallFont(11));
  {
    QPalette palette = paintThumbnail->palette();
    palette.setColor(QPalette::Window, White);
    palette.setColor(QPalette::WindowText, Black);
    paintThumbnail->setPalette(palette);
  }
  //% "Thumbnail of pattern"
  setHint(paintThumbnail, translatedText(QT_TRID_NOOP("TMDIChild.paintThumbnail.Hint"), "Thumbnail of pattern"));

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(100, 82, 190, 2);
  Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  Bevel2 = new QFrame(this);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setGeometry(100, 118, 190, 2);
  Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  progProgress = new QProgressBar(this);
  progProgress->setObjectName(QStringLiteral("progProgress"));
  progProgress->setGeometry(102, 87, 186, 26);
  progProgress->setTextVisible(false);
  // A range of 0 to 1 at value 0 shows an empty bar, not the busy indicator that a 0 to 0 range
  // would give.
  progProgress->setRange(0, 1);
  progProgress->setValue(0);
  //% "progress"
  setHint(progProgress, translatedText(QT_TRID_NOOP("TMDIChild.progProgress.Hint"), "progress"));

  //% "Detail"
  sbDetail = speedButton(this, "sbDetail", 114, MachineIcons::detail(),
                         translatedText(QT_TRID_NOOP("TMDIChild.sbDetail.Hint"), "Detail"));
  //% "Operate mode"
  sbRemote = speedButton(this, "sbRemote", 160, MachineIcons::operateMode(),
                         translatedText(QT_TRID_NOOP("TMDIChild.sbRemote.Hint"), "Operate mode"));
  //% "Log"
  spdLogScoop = speedButton(this, "spdLogScoop", 204, MachineIcons::log(),
                            translatedText(QT_TRID_NOOP("TMDIChild.spdLogScoop.Hint"), "Log"));
  //% "Design view"
  sbDesign = speedButton(this, "sbDesign", 250, MachineIcons::designView(),
                         translatedText(QT_TRID_NOOP("TMDIChild.sbDesign.Hint"), "Design view"));
  connect(sbDetail, &QToolButton::clicked, this, &TMDIChild::sbDetailClick);
  connect(sbRemote, &QToolButton::clicked, this, &TMDIChild::sbRemoteClick);
  connect(spdLogScoop, &QToolButton::clicked, this, &TMDIChild::spdLogScoopClick);
  connect(sbDesign, &QToolButton::clicked, this, &TMDIChild::sbDesignClick);

  memoLog = new QPlainTextEdit(this);
  memoLog->setObjectName(QStringLiteral("memoLog"));
  memoLog->setGeometry(2, 166, 288, 19);
  memoLog->setReadOnly(true);
  memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoLog->setFont(smallFont(12));
  setLogRed(false);
  // One line shows: the newest. The margin puts it at the bottom of the box, so that nothing
  // of the line below peeks in.
  const int inside = memoLog->height() - 2 * memoLog->frameWidth();
  // For example, the box is 19 high; with a frame width of 1 the inside is 17, and a line spacing
  // of 14 leaves a margin of 3. The single line then sits at the bottom. The margin is never below
  // 1.
  memoLog->document()->setDocumentMargin(std::max(1, inside - memoLog->fontMetrics().lineSpacing()));
  //% "log"
  setHint(memoLog, translatedText(QT_TRID_NOOP("TMDIChild.memoLog.Hint"), "log"));
  // Clicks land on the viewport, not the edit, so the filter watches the viewport to run
  // memoLogClick.
  memoLog->viewport()->installEventFilter(this);

  //% "port"
  const QString portHint = translatedText(QT_TRID_NOOP("TMDIChild.Port.Hint"), "port");
  //% "IP address"
  const QString addressHint = translatedText(QT_TRID_NOOP("TMDIChild.Address.Hint"), "IP address");
  Edit1 = readOnlyEdit(this, "Edit1", QRect(60, 190, 50, 24), portHint);
  Edit2 = readOnlyEdit(this, "Edit2", QRect(114, 190, 110, 24), addressHint);
  Edit3 = readOnlyEdit(this, "Edit3", QRect(60, 216, 50, 24), portHint);
  Edit4 = readOnlyEdit(this, "Edit4", QRect(114, 216, 110, 24), addressHint);
  Network_EMB = picture(this, "Network_EMB", QRect(8, 191, 48, 24), MachineIcons::networkMachine());
  Network_PC = picture(this, "Network_PC", QRect(8, 215, 48, 24), MachineIcons::networkPc());
  //% "stitches"
  Edit5 = readOnlyEdit(this, "Edit5", QRect(230, 190, 60, 15),
                       translatedText(QT_TRID_NOOP("TMDIChild.Edit5.Hint"), "stitches"));
  Edit5->setFont(smallFont(10));
  // Negative vertical margins let 10-pixel text fit inside the 15-pixel-high edit.
  Edit5->setTextMargins(0, -2, 0, -2);

  btnProgReset = new QPushButton(this);
  btnProgReset->setObjectName(QStringLiteral("btnProgReset"));
  btnProgReset->setGeometry(230, 207, 60, 16);
  btnProgReset->setFont(smallFont(10));
  //% "Reset"
  btnProgReset->setText(translatedText(QT_TRID_NOOP("TMDIChild.btnProgReset"), "Reset"));
  //% "reset progress"
  setHint(btnProgReset, translatedText(QT_TRID_NOOP("TMDIChild.btnProgReset.Hint"), "reset progress"));
  connect(btnProgReset, &QPushButton::clicked, this, &TMDIChild::btnProgResetClick);

  btnClose = new QPushButton(this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setGeometry(230, 224, 60, 16);
  btnClose->setFont(smallFont(10));
  //% "Break"
  btnClose->setText(translatedText(QT_TRID_NOOP("TMDIChild.btnClose"), "Break"));
  //% "disconnection"
  setHint(btnClose, translatedText(QT_TRID_NOOP("TMDIChild.btnClose.Hint"), "disconnection"));
  connect(btnClose, &QPushButton::clicked, this, &TMDIChild::btnCloseClick);

  tmReceiveWait = timer(this, "tmReceiveWait", ReceiveWaitInterval);
  tmBlink = timer(this, "tmBlink", BlinkInterval);
  // Interval 0: once started, it fires on every turn of the event loop.
  tmSendPattern = timer(this, "tmSendPattern", 0);
  tmRecvDesignListTimer = timer(this, "tmRecvDesignListTimer", PatternPageTimeout);
  tmPRD_ORDER = timer(this, "tmPRD_ORDER", 5000);
  connect(tmReceiveWait, &QTimer::timeout, this, &TMDIChild::tmReceiveWaitTimer);
  connect(tmBlink, &QTimer::timeout, this, &TMDIChild::tmBlinkTimer);
  connect(tmRecvDesignListTimer, &QTimer::timeout, this, &TMDIChild::tmRecvDesignListTimerTimer);
  tmShowHeld = timer(this, "tmShowHeld", ShowInterval);
  // Single shot: paceHeld starts it for one delayed show, and showHeld stops it.
  tmShowHeld->setSingleShot(true);
  // When it fires, the held changes are shown as a paced show, which restarts the interval.
  connect(tmShowHeld, &QTimer::timeout, this, [this] { showHeld(true); });
}

void TMDIChild::ApplyWindowMode() {
  // "LAN monitor" shows the address rows and the Reset and Break buttons; "Normal" ends
  // the window below the log line.
  const bool monitor = programValues().childMode == 1;
  // Normal mode ends at the log box: it spans y 166 to 184, so the height is 185. Monitor mode
  // scales the width; for example, a width of 292 gives 292 * 215 / 256 = 245, truncated.
  const int height = monitor ? ClientWidth * 215 / 256 : memoLog->geometry().bottom() + 1;
  for (QWidget* lower : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Network_EMB, Network_PC, Edit5,
                                                        btnProgReset, btnClose})
    lower->setVisible(monitor);
  setFixedSize(ClientWidth, height);
  // An open window's frame follows at once, not at its next layout pass.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->layout()) sub->layout()->activate();
}

void TMDIChild::FormCreate() {
  // The size depends on the mode, so it is set before anything is shown.
  ApplyWindowMode();

  showValue(lblPatternName, QString());
  showNoPicture();
  // The label still reads "Unknown": no model picture yet.
  showModelIcon({});

  if (link_) {
    link_->setReady(true);
    link_->setTransferRunning(false);
  }
}

void TMDIChild::InitMachineWindow() {
  // The log box is filled only when the file loads.
  if (log_.load(LogFilePath().toStdString())) showLog();
}

// ---- machine state ----------------------------------------------------------------------

MachineLink* TMDIChild::link() const { return link_.data(); }

// With no link, for example after MachineLeft, Busy is reported.
int TMDIChild::GetMachineState() const { return link_ ? link_->machineState() : MachineState::Busy; }

void TMDIChild::MarkMachineBusy() {
  if (link_) link_->setMachineState(MachineState::Busy);
}

// ---- receive wait and blinking ----------------------------------------------------------

void TMDIChild::StartReceiveWait() {
  // Each call restarts the count, so the full number of ticks runs again.
  receiveWaitTicks_ = 0;
  tmReceiveWait->start(ReceiveWaitInterval);
}

void TMDIChild::tmReceiveWaitTimer() {
  // Each tick starts the timer again itself; on the two paths that end the wait, it stays stopped.
  tmReceiveWait->stop();
  // A design line has been shown, so the machine has answered: the login message is logged and the
  // wait ends.
  if (!designLine_.isEmpty()) {
    const Bytes record = BuildMessageRecord(message(MessageId::SLogIn));
    LogMachineMessage(FrameView(ByteView(record)));
    return;
  }
  ++receiveWaitTicks_;
  if (receiveWaitTicks_ < LastReceiveWaitTick) {
    tmReceiveWait->start(ReceiveWaitInterval);
    // Only every fourth tick asks again. Ticks 4, 8, 12 and so on send the status request while
    // they stay below LastReceiveWaitTick.
    if (receiveWaitTicks_ % 4 == 0) sendToMachine(ByteView(CommandTemplate::MachineStatusRequest));
    return;
  }
  // The last tick gives up: it logs the failure, starts the red blink, clears the state picture
  // and disables Detail and Operate mode. Log and Design view stay usable.
  const Bytes record = BuildMessageRecord(message(MessageId::SMachineDataFalse));
  LogMachineMessage(FrameView(ByteView(record)));
  receiveFailed_ = true;
  tmBlink->start(BlinkInterval);
  setStatePanelRed(true);
  holdStateIcon(StateIcon::None);
  sbDetail->setEnabled(false);
  sbRemote->setEnabled(false);
}

void TMDIChild::tmBlinkTimer() {
  // Each blink clears the state picture and swaps the panel between red and black.
  holdStateIcon(StateIcon::None);
  setStatePanelRed(!panelRed_);
}

// ---- what the window shows ----------------------------------------------------------------

void TMDIChild::showStateIcon(StateIcon icon) {
  // Unchanged means leave the pictures as they are.
  if (icon == StateIcon::Unchanged) return;
  // Hidden first: the place never shows two icons, and a widget left as it is costs nothing.
  const std::pair<QLabel*, StateIcon> icons[] = {
      {Image1Drive, StateIcon::Drive}, {Image2Stop, StateIcon::Stop},
      {Image3Change, StateIcon::Change}, {Image4Stop, StateIcon::EndStop}};
  for (const auto& [label, shows] : icons)
    if (shows != icon && !label->isHidden()) label->hide();
  for (const auto& [label, shows] : icons)
    if (shows == icon && label->isHidden()) label->show();
}

void TMDIChild::holdStateIcon(StateIcon icon) {
  if (icon == StateIcon::Unchanged) return;
  heldIcon_ = icon;
  screenChanged();
}

void TMDIChild::showModelIcon(std::string_view label) {
  // An empty label hides all five pictures, the Unknown one included.
  const bool any = !label.empty();
  const ModelIcon icon = modelIconForLabel(label);
  const std::pair<QLabel*, ModelIcon> icons[] = {{ImageType_VXA, ModelIcon::VXA},
                                                 {ImageType_VXB, ModelIcon::VXB},
                                                 {ImageType_VXK, ModelIcon::VXK},
                                                 {ImageType_VXM, ModelIcon::VXM},
                                                 {ImageType_Unknown, ModelIcon::Unknown}};
  for (const auto& [model, shows] : icons)
    if (const bool shown = any && shows == icon; model->isHidden() == shown) model->setVisible(shown);
}

void TMDIChild::setWindowShade(WindowShade shade) {
  // Unchanged or the same shade costs no repaint.
  if (shade == WindowShade::Unchanged || shade == shownShade_) return;
  shownShade_ = shade;
  update();
}

void TMDIChild::paintEvent(QPaintEvent* event) {
  // The shade is painted here, not set as the window's colour: a colour set on the window is
  // handed down to every control in it as a new palette, and the style then draws (and keeps)
  // their pictures afresh, at every change, for as long as the machine keeps changing state.
  const QPalette::ColorRole role = shownShade_ == WindowShade::Face     ? QPalette::Button
                                   : shownShade_ == WindowShade::Shadow ? QPalette::Dark
                                                                        : QPalette::Window;
  QPainter(this).fillRect(event->rect(), palette().color(role));
}

void TMDIChild::setStatePanelRed(bool red) {
  panelRed_ = red;
  // panelRed_ is kept so tmBlinkTimer can flip to the other colour.
  setStatePanelColour(red ? Red : Black);
}

void TMDIChild::setStatePanelColour(const QColor& colour) {
  setRoleColour(pnlMacState, QPalette::Window, colour);
  // The repeat edit's Base colour follows the panel, so the two read as one black or red strip.
  setRoleColour(edRepeat2, QPalette::Base, colour);
}

void TMDIChild::setRepeatCounter(RepeatCount repeat, bool showMark, bool touchMark) {
  // A count that repeatCounterShown rejects clears the counter instead; touchMark then decides
  // whether the mark is hidden too.
  if (!repeatCounterShown(repeat)) {
    clearRepeatCounter(touchMark);
    return;
  }
  repeat_ = repeat;
  heldRepeatText_ = QString::fromStdString(repeatCounterText(repeat));
  // With touchMark false, whatever is already held for the mark is left as it is.
  if (touchMark) heldRepeatMark_ = showMark;
  screenChanged();
}

void TMDIChild::clearRepeatCounter(bool hideMark) {
  heldRepeatText_.clear();
  if (hideMark) heldRepeatMark_ = false;
  screenChanged();
}

void TMDIChild::ShowRepeatReply(const QString& text, bool showMark) {
  // The text is shown as given, without the repeatCounterShown check that setRepeatCounter makes.
  heldRepeatText_ = text;
  heldRepeatMark_ = showMark;
  screenChanged();
}

void TMDIChild::holdRepeatMark(bool shown) {
  heldRepeatMark_ = shown;
  screenChanged();
}

void TMDIChild::setProgress(int maximum, int position) {
  // A negative maximum becomes 0; showHeld still gives the bar a range of at least 1.
  progressMaximum_ = std::max(0, maximum);
  setProgressPosition(position);
}

void TMDIChild::setProgressPosition(int position) {
  // For example, with maximum 500, position 620 becomes 500 and -3 becomes 0.
  progressPosition_ = std::clamp(position, 0, progressMaximum_);
  screenChanged();
}

void TMDIChild::showProgressValue() {
  // A progress bar repaints at once, not with the next paint pass, whenever it grows by a
  // pixel: with hundreds of overlapping windows each such repaint walks all of them.
  progProgress->setUpdatesEnabled(false);
  progProgress->setValue(progressPosition_);
  progProgress->setUpdatesEnabled(true);
}

void TMDIChild::screenChanged() {
  screenHeld_ = true;
  // Not a frame (the window being made, a button, a timer): shown now, and the pace of the
  // machine's frames is not held back by it.
  if (framesInHand_ == 0) showHeld(false);
}

bool TMDIChild::takeShowNow(qint64 now) {
  // Shared by all windows: when hundreds of machines begin reporting together, their windows'
  // first changes would all be painted after the same turn.
  static qint64 stretchStart = 0;
  static int shownInStretch = 0;
  // A new stretch begins once ShowStretch ms have passed, or when the clock has gone back.
  if (now - stretchStart >= ShowStretch || now < stretchStart) {
    stretchStart = now;
    shownInStretch = 0;
  }
  // Only the first ShowsPerStretch calls in a stretch, counted across all windows, may show at
  // once; the rest wait for tmShowHeld.
  return ++shownInStretch <= ShowsPerStretch;
}

void TMDIChild::paceHeld() {
  // The flag is used up on every call, even when nothing is held, so an at-once request covers
  // only this call.
  const bool atOnce = std::exchange(showAtOnce_, false);
  if (!screenHeld_) return;
  const qint64 now = showClock_();
  const qint64 since = now - shownAt_;
  // Due when the window has never had a paced show, when ShowInterval has passed since the last
  // one, or when the clock went back.
  const bool due = !shownOnce_ || since >= ShowInterval || since < 0;
  if (atOnce || (due && takeShowNow(now)))
    showHeld(true);
  else if (!tmShowHeld->isActive())
    tmShowHeld->start(due ? ShowStretch + showShare_ : static_cast<int>(ShowInterval - since) + showShare_);
}

void TMDIChild::showHeld(bool paced) {
  showAtOnce_ = false;
  if (!screenHeld_) return;
  screenHeld_ = false;
  // Stopped here, so a pending paced show finds nothing left to do.
  tmShowHeld->stop();
  if (paced) {
    // Only paced shows restart the interval; an immediate show when no frames are in hand does not
    // delay the next paced one.
    shownOnce_ = true;
    shownAt_ = showClock_();
  }
  // Each widget is touched only where it changes: setting a widget to what it already shows
  // still repaints it, through every window it overlaps.
  showStateIcon(heldIcon_);
  // Each held value goes back to Unchanged (or empty) after it is applied, so the next show
  // touches it only if it is held again.
  heldIcon_ = StateIcon::Unchanged;
  setWindowShade(heldShade_);
  heldShade_ = WindowShade::Unchanged;
  // An empty range would make the bar a busy indicator: a design of no stitches shows empty.
  const int maximum = std::max(1, progressMaximum_);
  if (progProgress->maximum() != maximum) progProgress->setRange(0, maximum);
  if (progProgress->value() != progressPosition_) showProgressValue();
  if (edRepeat2->text() != heldRepeatText_) edRepeat2->setText(heldRepeatText_);
  // An empty optional means no change to the mark was asked for.
  if (heldRepeatMark_ && ImageRepeat->isHidden() == *heldRepeatMark_) ImageRepeat->setVisible(*heldRepeatMark_);
  heldRepeatMark_.reset();
  if (heldStitches_) {
    heldStitches_ = false;
    // The stitch count is rewritten only when a new one was held and its text differs.
    const QString stitches = QString::number(reportedStitches_);
    if (Edit5->text() != stitches) Edit5->setText(stitches);
  }
  if (std::exchange(designLineHeld_, false)) {
    // The colour is set before the text, so the new line never shows in the old colour.
    setRoleColour(lblPatternName, QPalette::WindowText, designLineRed_ ? Red : Black);
    showValue(lblPatternName, designLine_);
  }
}

void TMDIChild::showDesignLine(const QString& text, bool red) {
  designLine_ = text;
  designLineRed_ = red;
  designLineHeld_ = true;
  screenChanged();
}

void TMDIChild::showNoPicture() {
  thumbnailFlag_ = false;
  const QString text = message(MessageId::SNoPicture);
  // The text is set only when it differs, which avoids a repaint.
  if (paintThumbnail->text() != text) paintThumbnail->setText(text);
}

void TMDIChild::SetThumbnailFlag(bool set) {
  thumbnailFlag_ = set;
  paintThumbnail->update();
}

void TMDIChild::ShowReconciledDesign(const Hooks::ReconciledDesign& design) {
  if (!design) return;  // no current design: the window stays as it is
  // There is a current design but no path, so the no-picture text shows and Design view is
  // refused.
  if (!*design) {
    showNoPicture();
    return;
  }
  // The path is kept for sbDesignClick's information dialog; thumbnailFlag_ lets that button open
  // the dialog.
  machineDesignPath_ = **design;
  thumbnailFlag_ = true;
  // The no-picture text is removed and the label repainted.
  paintThumbnail->clear();
  paintThumbnail->update();
}

void TMDIChild::setLogRed(bool red) {
  memoRed_ = red;
  QPalette palette = memoLog->palette();
  // When not red, the text takes the default palette's Text colour, not the edit's current one.
  const QColor text = red ? Red : QPalette().color(QPalette::Text);
  palette.setColor(QPalette::Text, text);
  // The newest line stays selected, but the selection shows only while the log has the focus:
  // without it the line looks like any other, so that not every machine window shows a
  // highlighted line.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  memoLog->setPalette(palette);
}

// Only the position goes back to 0; the maximum stays, so the bar shows empty.
void TMDIChild::btnProgResetClick() { setProgressPosition(0); }

void TMDIChild::btnCloseClick() {
  // The window itself stays open; the main window closes it after the link reports it has gone.
  if (link_) link_->disconnectFromMachine();
}

// ---- buttons that open the machine's other windows ------------------------------------------

bool TMDIChild::machineAcceptsWindow(const StateWaitSetup& setup) {
  // The window and the link are checked again after CheckMachineBusy returns. If either is gone,
  // the window is refused.
  QPointer<TMDIChild> self(this);
  QPointer<MachineLink> link = link_;
  if (!link) return false;
  const int state = link->CheckMachineBusy(setup);
  if (!self) return false;
  if (state == MachineState::Busy) {
    ShowInformation(this, message(MessageId::SMachineBusy));
    return false;
  }
  if (state == MachineState::Menu) {
    ShowInformation(this, message(MessageId::SMachineIsMenu));
    return false;
  }
  if (!link) return false;
  // Once accepted, the machine is marked busy before the window opens.
  link->setMachineState(MachineState::Busy);
  return true;
}

void TMDIChild::sbDetailClick() {
  QPointer<TMDIChild> self(this);
  // The whole machine window is disabled while the opened window is up, so no button can be
  // pressed twice. It is enabled again only if it still exists.
  setEnabled(false);
  // The production window waits as the design transfer does: ready (0) or menu (4).
  if (machineAcceptsWindow(sendStateWait())) {
    // The choice between Tdetail3 and Tdetail2 follows the model label last shown.
    const bool detailed = isDetailGroup(modelLabel_.toStdString());
    const auto& open = machineWindowParts().productionDetail;
    ProductionDetailReceiver* detail = open ? open(this, detailed) : nullptr;
    if (detail && detail->dialog()) {
      detail->SetMachineName(caption_);
      // The receiver and the dialog are kept while the dialog runs, so FormCloseQuery can end it.
      productionDetail_ = detail;
      productionDetailed_ = detailed;
      productionDetailDialog_ = detail->dialog();
      productionDetailDialog_->exec();
      // If the machine window was deleted while the dialog ran, none of its members may be
      // touched.
      if (!self) return;
      productionDetail_ = nullptr;
      // If the dialog was already deleted, its QPointer is null and the delete does nothing.
      delete productionDetailDialog_.data();
    }
  }
  if (self) setEnabled(true);
}

void TMDIChild::sbRemoteClick() {
  QPointer<TMDIChild> self(this);
  setEnabled(false);
  // The remote panel accepts ready (0), menu (4) or accepted as ready (64); menu then refuses.
  if (machineAcceptsWindow(remoteStateWait())) {
    const auto& open = machineWindowParts().remotePanel;
    RemotePanelReceiver* panel = open ? open(this) : nullptr;
    if (panel && panel->dialog()) {
      // The type code and needle count must reach the panel before it is shown.
      panel->SetMachineType(machineTypeCode_, needleCount_);
      remotePanel_ = panel;
      remotePanelDialog_ = panel->dialog();
      remotePanelDialog_->exec();
      if (!self) return;
      remotePanel_ = nullptr;
      // createFlag_ is cleared together with the panel, so it never outlives the panel.
      createFlag_ = false;
      delete remotePanelDialog_.data();
    }
  }
  if (self) setEnabled(true);
}

void TMDIChild::spdLogScoopClick() {
  QPointer<TMDIChild> self(this);
  setEnabled(false);
  const auto& open = machineWindowParts().logWindow;
  if (QDialog* window = open ? open(this) : nullptr) {
    logWindow_ = window;
    window->exec();
    if (!self) return;
    delete logWindow_.data();
  }
  setEnabled(true);
}

void TMDIChild::sbDesignClick() {
  QPointer<TMDIChild> self(this);
  setEnabled(false);
  // thumbnailFlag_ is set only by ShowReconciledDesign with a design path, or by SetThumbnailFlag.
  if (thumbnailFlag_) {
    const auto& open = machineWindowParts().designInformation;
    if (QDialog* information = open ? open(this, machineDesignPath_) : nullptr) {
      designInformation_ = information;
      information->exec();
      if (!self) return;
      delete designInformation_.data();
    }
  } else {
    ShowInformation(this, message(MessageId::SNoPintureData));
    // The message box ran modally, so the window may be gone by now.
    if (!self) return;
  }
  setEnabled(true);
}

// ---- closing -----------------------------------------------------------------------------

void TMDIChild::closeEvent(QCloseEvent* event) {
  // The close is always accepted; FormCloseQuery only ends what the window has open.
  FormCloseQuery();
  event->accept();
}

void TMDIChild::FormCloseQuery() {
  // Guarded, so the second call (MachineLeft after closeEvent, or the other way round) does
  // nothing.
  if (closing_) return;
  closing_ = true;
  // Message boxes first, then the windows that end with OK, the remote panel's dialogs and the
  // panel itself last.
  const QList<QDialog*> known{productionDetailDialog_.data(), logWindow_.data(), designInformation_.data(),
                              remotePanelDialog_.data()};
  // Direct child dialogs this window does not track, such as message boxes, end with 0.
  for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
    if (dialog->isVisible() && !known.contains(dialog)) dialog->done(0);
  for (QDialog* dialog : {productionDetailDialog_.data(), logWindow_.data(), designInformation_.data()})
    if (dialog && dialog->isVisible()) dialog->done(QDialog::Accepted);
  // CloseAll ends the panel's own dialogs and then the panel.
  if (remotePanel_ && remotePanelDialog_) remotePanel_->CloseAll();
  // If the panel is still visible after CloseAll, it is ended here.
  if (remotePanelDialog_ && remotePanelDialog_->isVisible()) remotePanelDialog_->done(QDialog::Rejected);
  tmReceiveWait->stop();
  tmBlink->stop();
  tmRecvDesignListTimer->stop();
  restoreHourglass();
}

void TMDIChild::MachineLeft() {
  machineLeft_ = true;
  FormCloseQuery();
  // These two timers are stopped only when the machine leaves, not when the window is merely
  // closed.
  for (QTimer* timer : {tmSendPattern, tmPRD_ORDER}) timer->stop();
  // Every connection from the link to this window is cut, so no later frame reaches it.
  if (link_) disconnect(link_, nullptr, this, nullptr);
  // From here on, link() returns null and sendToMachine sends nothing.
  link_ = nullptr;
}

bool TMDIChild::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    // In the MDI area the window keeps its size (no sizing frame) and offers minimise and
    // maximise only; "Break" is how the operator ends a machine's connection.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      // SetFixedSize makes the sub-window follow the child's fixed size, so it has no sizing
      // frame.
      if (sub->layout()) sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint);
    }
  }
  return QWidget::event(event);
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
  // The click runs memoLogClick, and the event then goes on to the viewport as usual.
  if (watched == memoLog->viewport() && event->type() == QEvent::MouseButtonRelease) memoLogClick();
  return QWidget::eventFilter(watched, event);
}

void TMDIChild::restoreHourglass() {
  // restoreOverrideCursor is called only when this window has set the hourglass, so another
  // window's cursor is never taken back.
  if (!hourglass_) return;
  hourglass_ = false;
  QGuiApplication::restoreOverrideCursor();
}

void TMDIChild::sendToMachine(ByteView frame) {
  // Without a link, nothing is sent.
  if (link_) link_->send(frame);
}
