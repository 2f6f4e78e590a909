/*
 * Edits a machine's needle settings: needle panels coloured from a stored colour table, and a
 * colour-change list filled from the machine's Needle reply. The operator sets stop, borer and
 * speed on the current entry through `lists_`, and Set sends what `lists_` commits. The
 * constructor registers for Needle replies and sends the request when the policy says the dialog
 * asks, then starts `tmRemoteNeedle_`. That one timer serves as both the wait for a reply and the
 * wait after a Set. Palette mode swaps the editing controls for a palette grid, and Return saves
 * `colours_` to the settings.
 */
#include "common/widgets/remote/TfrmNdl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/core/Settings.h"
#include "common/protocol/MachineStates.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/NeedlePanels.h"
#include "common/widgets/PaletteGrid.h"
#include "common/widgets/remote/RemoteDialogSupport.h"

TfrmNdl::TfrmNdl(MachineSession* session, QWidget* owner, std::shared_ptr<SettingsStore> settings,
                 std::unique_ptr<WaitTimer> timer, RemoteDialogPolicy policy)
    : QDialog(owner),
      session_(session),
      settings_(std::move(settings)),
      policy_(std::move(policy)),
      tmRemoteNeedle_(std::move(timer)) {
  // The caller may pass a timer; otherwise the policy makes one.
  if (!tmRemoteNeedle_) tmRemoteNeedle_ = policy_.makeTimer();
  setObjectName(QStringLiteral("frmNdl"));
  //% "Needle"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmNdl.Caption"), "Needle"));

  //% "Needle number .Color"
  lblNeedle = new QLabel(translatedText(QT_TRID_NOOP("TfrmNdl.lblNeedle"), "Needle number .Color"), this);
  spdbtnRemoteNeedleColor = new QToolButton(this);
  spdbtnRemoteNeedleColor->setObjectName(QStringLiteral("spdbtnRemoteNeedleColor"));
  spdbtnRemoteNeedleColor->setText(QStringLiteral("..."));
  //% "Show color palette"
  spdbtnRemoteNeedleColor->setToolTip(
      translatedText(QT_TRID_NOOP("TfrmNdl.spdbtnRemoteNeedleColor.Hint"), "Show color palette"));
  //% "Return"
  btnRemoteNeedleColorOk = new QPushButton(translatedText(QT_TRID_NOOP("TfrmNdl.btnRemoteNeedleColorOk"), "Return"), this);
  btnRemoteNeedleColorOk->setObjectName(QStringLiteral("btnRemoteNeedleColorOk"));
  //% "Return needle select"
  btnRemoteNeedleColorOk->setToolTip(
      translatedText(QT_TRID_NOOP("TfrmNdl.btnRemoteNeedleColorOk.Hint"), "Return needle select"));
  // The Return button is shown only in palette mode.
  btnRemoteNeedleColorOk->hide();
  pnlThreads = new NeedlePanels(this);

  blockModel = new NeedleBlockModel(this);
  lbColorChange = makeNeedleBlockList(this, "lbColorChange", blockModel, NeedleRowLayout::MachineNeedles());
  //% "Input needle number"
  lbColorChange->setToolTip(translatedText(QT_TRID_NOOP("TfrmNdl.lbColorChange.Hint"), "Input needle number"));
  // The list stays disabled until a reply fills it.
  lbColorChange->setEnabled(false);
  edRemoteNeedleMessage = makeMessageLine(this, "edRemoteNeedleMessage");
  // The message line is shown only when the policy does not use message boxes.
  edRemoteNeedleMessage->setVisible(!policy_.messageBoxes);

  //% "SpeedChange"
  rgpSpeedChange = new QGroupBox(translatedText(QT_TRID_NOOP("TfrmNdl.rgpSpeedChange"), "SpeedChange"), this);
  rgpSpeedChange->setObjectName(QStringLiteral("rgpSpeedChange"));
  rgpSpeedChangeItems = new QButtonGroup(this);
  auto* speeds = new QVBoxLayout(rgpSpeedChange);
  // The button ids 0 to 4 are indexes into `SpeedChoices` in `rgpSpeedChangeClick`, which checks
  // the range first.
  const char* speedTexts[] = {"normal", "sph", "sp1", "sp2", "spm"};
  for (int item = 0; item < 5; ++item) {
    auto* radio = new QRadioButton(QString::fromLatin1(speedTexts[item]), rgpSpeedChange);
    rgpSpeedChangeItems->addButton(radio, item);
    speeds->addWidget(radio);
  }
  rgpSpeedChangeItems->button(0)->setChecked(true);
  //% "Stop"
  cbStopSet = new QCheckBox(translatedText(QT_TRID_NOOP("TfrmNdl.cbStopSet"), "Stop"), this);
  cbStopSet->setObjectName(QStringLiteral("cbStopSet"));
  //% "Borer"
  cbBorerSet = new QCheckBox(translatedText(QT_TRID_NOOP("TfrmNdl.cbBorerSet"), "Borer"), this);
  cbBorerSet->setObjectName(QStringLiteral("cbBorerSet"));
  cbBorerSet->setEnabled(false);  // shows the entry's borer flag only
  //% "All  Zero"
  btnRemoteNeedleReset = makeDialogButton(this, "btnRemoteNeedleReset",
                                          translatedText(QT_TRID_NOOP("TfrmNdl.btnRemoteNeedleReset"), "All  Zero"));
  //% "Set"
  btnRemoteNeedleOk = makeDialogButton(this, "btnRemoteNeedleOk", translatedText(QT_TRID_NOOP("TfrmNdl.btnRemoteNeedleOk"), "Set"));
  //% "Close"
  btnRemoteNeedleCancel = makeDialogButton(this, "btnRemoteNeedleCancel",
                                           translatedText(QT_TRID_NOOP("TfrmNdl.btnRemoteNeedleCancel"), "Close"));
  // These buttons stay disabled until `ShowNeedleReply` enables them; Close can also be enabled by
  // the timer.
  for (QPushButton* button : {btnRemoteNeedleReset, btnRemoteNeedleOk, btnRemoteNeedleCancel}) button->setEnabled(false);

  pbxColorPalette = new PaletteGrid(this);
  pbxColorPalette->setObjectName(QStringLiteral("pbxColorPalette"));
  pbxColorPalette->hide();

  auto* heading = new QHBoxLayout;
  heading->addWidget(lblNeedle);
  heading->addStretch();
  heading->addWidget(spdbtnRemoteNeedleColor);
  heading->addWidget(btnRemoteNeedleColorOk);
  auto* column = new QVBoxLayout;
  column->addWidget(rgpSpeedChange);
  column->addWidget(cbStopSet);
  column->addWidget(cbBorerSet);
  column->addStretch();
  column->addWidget(btnRemoteNeedleReset);
  column->addWidget(btnRemoteNeedleOk);
  column->addWidget(btnRemoteNeedleCancel);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(lbColorChange, 1);
  listColumn->addWidget(pbxColorPalette, 1);
  listColumn->addWidget(edRemoteNeedleMessage);
  auto* lower = new QHBoxLayout;
  lower->addLayout(listColumn, 1);
  lower->addLayout(column);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(heading);
  layout->addWidget(pnlThreads);
  layout->addLayout(lower, 1);
  resize(479, 440);

  connect(spdbtnRemoteNeedleColor, &QToolButton::clicked, this, &TfrmNdl::spdbtnRemoteNeedleColorClick);
  connect(btnRemoteNeedleColorOk, &QPushButton::clicked, this, &TfrmNdl::btnRemoteNeedleColorOkClick);
  connect(pnlThreads, &NeedlePanels::pressed, this, &TfrmNdl::NeedlePanelPressed);
  // clicked: the operator's own clicks only; showing an entry never writes into it.
  connect(cbStopSet, &QCheckBox::clicked, this, &TfrmNdl::cbStopSetClick);
  connect(cbBorerSet, &QCheckBox::clicked, this, &TfrmNdl::cbBorerSetClick);
  connect(rgpSpeedChangeItems, &QButtonGroup::idClicked, this, &TfrmNdl::rgpSpeedChangeClick);
  connect(btnRemoteNeedleReset, &QPushButton::clicked, this, &TfrmNdl::btnRemoteNeedleResetClick);
  connect(btnRemoteNeedleOk, &QPushButton::clicked, this, &TfrmNdl::btnRemoteNeedleOkClick);
  connect(btnRemoteNeedleCancel, &QPushButton::clicked, this, &TfrmNdl::btnRemoteNeedleCancelClick);
  connect(pbxColorPalette, &PaletteGrid::picked, this, &TfrmNdl::pbxColorPaletteClick);
  connect(lbColorChange->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // Clearing the selection gives an invalid current index, which selects nothing.
            if (current.isValid()) lbColorChangeClick(current.row());
          });

  // Reply handling is registered before the request goes out, so the reply has a handler whenever
  // it comes.
  if (session_ && policy_.dialogSendsRequest) {
    QPointer<TfrmNdl> self(this);
    session_->registerReplies(this, {RemoteReply::Needle}, [self](const FrameView& frame, const auto&) {
      if (self) self->ShowNeedleReply(frame);
    });
    session_->send(remote::buildRequest(remote::Request::NeedleSettings));
  }
  // The timer runs even without a session. When it fires with no reply, it enables Close.
  tmRemoteNeedle_->start(std::chrono::milliseconds(policy_.needleNoReplyMilliseconds), [this] { tmRemoteNeedleTimer(); });
}

TfrmNdl::~TfrmNdl() {
  tmRemoteNeedle_->stop();
  // Unregisters under the same condition as the registration in the constructor.
  if (session_ && policy_.dialogSendsRequest) session_->unregisterReplies(this);
}

bool TfrmNdl::send(const Bytes& frame) {
  if (policy_.send) return policy_.send(frame);
  return session_ && session_->send(frame);
}

// Maps a needle count to a panel layout: 11 shows 10 panels, 13 shows 12, and any count not
// listed, such as 9, shows `NeedlePanels::Needles`.
int TfrmNdl::NeedlePanelsFor(int needleCount) {
  switch (needleCount) {
    case 7: return 7;
    case 8: return 8;
    case 10: case 11: return 10;
    case 12: case 13: case 14: return 12;
    case 15: return 15;
    default: return NeedlePanels::Needles;
  }
}

void TfrmNdl::SetData(int needleCount) {
  pnlThreads->ShowCount(NeedlePanelsFor(needleCount));
  // The dialog's table: a stored value outside 0..255 counts as 0 (and is written so).
  const NeedleColours stored = settings_ ? NeedleColours::load(*settings_) : NeedleColours();
  // Every colour is set before any panel is painted.
  for (int n = 1; n <= NeedleColours::Count; ++n) colours_.Set(n, stored.DialogColour(n));
  for (int n = 1; n <= NeedleColours::Count; ++n) paintNeedlePanel(n);
  lbColorChange->selectionModel()->clear();
  refreshRows();
}

void TfrmNdl::paintNeedlePanel(int needle) {
  // The colour index reaches this point only through `SetData` or `pbxColorPaletteClick`, which
  // bounds it to 0 to 255 before `colours_.Set`.
  pnlThreads->SetColour(needle, ThreadPalette[static_cast<std::size_t>(colours_.DialogColour(needle))]);
}

void TfrmNdl::refreshRows() { blockModel->SetRows(colourChangeRows(lists_.Work(), colours_)); }

void TfrmNdl::ShowNeedleReply(const FrameView& frame) {
  // After the dialog has given up waiting it is closing: a late reply is dropped.
  if (policy_.closeWithoutReply && closing_) return;
  // A late reply is dropped only when the policy closes without a reply; otherwise it is shown
  // even while closing.
  const auto reply = remote::parseNeedleReply(frame.bytes().data(), frame.size());
  // A reply without its count sets nothing: the operator is told to ask again.
  if (!reply) return postRefusedReply(*this, policy_);
  lbColorChange->setEnabled(true);
  lists_.TakeReply(*reply);
  refreshRows();
  lbColorChange->selectionModel()->clear();
  // The borer check box is enabled only when the policy provides the callback and it returns true.
  cbBorerSet->setEnabled(policy_.borerEnabled && policy_.borerEnabled());
  // `replyReceived_` lets Set send and lets the timer enable Set.
  replyReceived_ = true;
  for (QPushButton* button : {btnRemoteNeedleOk, btnRemoteNeedleReset, btnRemoteNeedleCancel}) button->setEnabled(true);
}

void TfrmNdl::showCurrentEntry() {
  const ColorChangeEntry entry = lists_.CurrentEntry();
  cbStopSet->setChecked(entry.Stop());
  cbBorerSet->setChecked(entry.Borer());
  // The radio button whose speed equals the shown speed is checked; if none matches, the previous
  // one stays checked.
  for (int item = 0; item < static_cast<int>(SpeedChoices.size()); ++item)
    if (SpeedChoices[static_cast<std::size_t>(item)] == lists_.ShownSpeed()) rgpSpeedChangeItems->button(item)->setChecked(true);
}

void TfrmNdl::lbColorChangeClick(int row) {
  lists_.SelectRow(row);
  showCurrentEntry();
  lbColorChange->viewport()->update();
}

// In palette mode a press only chooses the needle that the next palette pick colours.
void TfrmNdl::NeedlePanelPressed(int needle) {
  if (paletteMode_) {
    lists_.SelectNeedle(needle);
    return;
  }
  lists_.PressNeedle(needle);
  // The entry is shown only when `lists_` has a current row after the press.
  if (lists_.Current() >= 0) showCurrentEntry();
  refreshRows();
}

void TfrmNdl::cbStopSetClick(bool checked) {
  lists_.SetStop(checked);
  refreshRows();
}

void TfrmNdl::cbBorerSetClick(bool checked) {
  lists_.SetBorer(checked);
  refreshRows();
}

void TfrmNdl::rgpSpeedChangeClick(int item) {
  if (item < 0 || item >= static_cast<int>(SpeedChoices.size())) return;
  lists_.ChooseSpeed(SpeedChoices[static_cast<std::size_t>(item)]);
  refreshRows();
}

void TfrmNdl::btnRemoteNeedleResetClick() {
  lists_.ZeroAll();
  // The policy decides whether a selection remains after zeroing.
  if (!policy_.needleFirstRowAfterReset) lists_.SelectNone();
  refreshRows();
  lbColorChange->selectionModel()->clear();
  showCurrentEntry();
}

void TfrmNdl::btnRemoteNeedleOkClick() {
  if (policy_.checkReady) return setAfterReadyCheck();
  // With no session, Set does nothing. `checking_` ignores clicks while a busy check is pending.
  if (!session_ || checking_) return;
  checking_ = true;
  QPointer<TfrmNdl> self(this);
  session_->checkBusy(this, [this, self](int state) {
    if (!self) return;
    checking_ = false;
    if (state == MachineState::Busy) return edRemoteNeedleMessage->setText(message(MessageId::SMachineBusy));
    if (!replyReceived_) return edRemoteNeedleMessage->setText(message(MessageId::SDataExist));
    // The timer is restarted with the send wait before the send, and the send's result is not
    // looked at.
    tmRemoteNeedle_->start(std::chrono::milliseconds(policy_.needleSendWaitMilliseconds),
                           [this] { tmRemoteNeedleTimer(); });
    send(lists_.CommitForSet());
  });
}

void TfrmNdl::setAfterReadyCheck() {
  // No Set is made before a reply, while one is pending, or while the dialog is closing.
  if (!replyReceived_ || setPending_ || closing_) return;
  btnRemoteNeedleOk->setEnabled(false);
  btnRemoteNeedleCancel->setEnabled(false);
  // `setPending_` makes the next timer expiry enable Set and Close again.
  setPending_ = true;
  const QPointer<TfrmNdl> self(this);
  const bool ready = policy_.checkReady();
  if (!self) return;
  if (!ready) {
    // The check has shown why; the dialog goes.
    setPending_ = false;
    closing_ = true;
    // `closing_` is set first, so a reply arriving during the close is dropped when the policy
    // closes without a reply.
    close();
    return;
  }
  tmRemoteNeedle_->start(std::chrono::milliseconds(policy_.needleSendWaitMilliseconds), [this] { tmRemoteNeedleTimer(); });
  send(lists_.CommitForSet());
}

void TfrmNdl::tmRemoteNeedleTimer() {
  // The timer is stopped first, so each start leads to a single expiry.
  tmRemoteNeedle_->stop();
  if (setPending_) {
    setPending_ = false;
    btnRemoteNeedleOk->setEnabled(true);
    btnRemoteNeedleCancel->setEnabled(true);
    return;
  }
  // Close is still disabled only while no reply has come and this is the first expiry without one.
  if (!replyReceived_ && !btnRemoteNeedleCancel->isEnabled()) {
    btnRemoteNeedleCancel->setEnabled(true);
    if (policy_.closeWithoutReply) {
      closing_ = true;
      // The dialog closes only if the give-up box says so; `closing_` stays set either way.
      if (showGiveUpBox(*this, policy_)) close();
      return;
    }
    PostInformation(this, message(MessageId::SNotGetDataTryAgain));
    return;
  }
  // After a reply, an expiry enables Set again.
  if (replyReceived_) btnRemoteNeedleOk->setEnabled(true);
}

void TfrmNdl::btnRemoteNeedleCancelClick() { close(); }

void TfrmNdl::closeEvent(QCloseEvent* event) {
  // Stopping the timer keeps it from firing after the dialog has closed.
  tmRemoteNeedle_->stop();
  QDialog::closeEvent(event);
}

// Palette mode hides the list, the entry controls and the buttons, and shows the palette and
// Return in their place.
void TfrmNdl::setPaletteMode(bool on) {
  paletteMode_ = on;
  for (QWidget* w : std::initializer_list<QWidget*>{lbColorChange, cbStopSet, cbBorerSet, btnRemoteNeedleOk,
                                                    btnRemoteNeedleReset, btnRemoteNeedleCancel, rgpSpeedChange,
                                                    spdbtnRemoteNeedleColor})
    w->setVisible(!on);
  pbxColorPalette->setVisible(on);
  btnRemoteNeedleColorOk->setVisible(on);
}

void TfrmNdl::spdbtnRemoteNeedleColorClick() { setPaletteMode(true); }

void TfrmNdl::pbxColorPaletteClick(int index) {
  const int needle = lists_.SelectedNeedle();
  // A pick is taken only in palette mode, for a needle from 1 to `Count`, and with an index from 0
  // to 255.
  if (!paletteMode_ || needle < 1 || needle > NeedleColours::Count || index < 0 || index > 255) return;
  colours_.Set(needle, index);
  paintNeedlePanel(needle);
  refreshRows();
}

void TfrmNdl::btnRemoteNeedleColorOkClick() {
  if (!paletteMode_) return;
  setPaletteMode(false);
  // The colours reach the settings only when the operator leaves palette mode with Return.
  if (settings_) colours_.save(*settings_);
  if (policy_.needleFirstRowAfterReset) lists_.SelectFirst();
  showCurrentEntry();
  refreshRows();
}
