/*
 * The auto-origin dialog, built on RemoteSettingDialog. The base is handed the Origin reply kind,
 * the OriginSetting request and a 900 ms no-reply wait. takeReply turns a parsed origin reply into
 * the checked radio button, and enableAfterReply then opens the group and Set. Set builds its
 * frame inside a lambda passed to sendSetting. When the policy gives a positive
 * originSendWaitMilliseconds, a second timer keeps Set disabled for that wait after each Set, and
 * the frame carries an origin code rather than an on/off flag.
 */
#include "common/widgets/remote/TfrmRemoteOrg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"

TfrmRemoteOrg::TfrmRemoteOrg(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer,
                             RemoteDialogPolicy policy)
    : RemoteSettingDialog(session, owner,
                          {RemoteReply::Origin, remote::Request::OriginSetting, NoReplyMilliseconds, false},
                          std::move(policy), std::move(noReplyTimer)) {
  // setWait_ is created only when the policy asks for a wait after Set; it stays null otherwise,
  // and btnRemoteOrgReturnClick then takes its plain path.
  if (this->policy().originSendWaitMilliseconds > 0) setWait_ = this->policy().makeTimer();
  setObjectName(QStringLiteral("frmRemoteOrg"));
  //% "Auto origin"
  const QString caption = translatedText(QT_TRID_NOOP("TfrmRemoteOrg.Caption"), "Auto origin");
  setWindowTitle(caption);
  rgpRemoteOrg = new QGroupBox(caption, this);
  rgpRemoteOrg->setObjectName(QStringLiteral("rgpRemoteOrg"));
  //% "  ON"
  rbOn = new QRadioButton(translatedText(QT_TRID_NOOP("TfrmRemoteOrg.rgpRemoteOrg.On"), "  ON"), rgpRemoteOrg);
  //% "  OFF"
  rbOff = new QRadioButton(translatedText(QT_TRID_NOOP("TfrmRemoteOrg.rgpRemoteOrg.Off"), "  OFF"), rgpRemoteOrg);
  rbOn->setObjectName(QStringLiteral("rbOn"));
  rbOff->setObjectName(QStringLiteral("rbOff"));
  auto* columns = new QHBoxLayout(rgpRemoteOrg);
  columns->addWidget(rbOn);
  columns->addWidget(rbOff);
  // The group, Set and Close all start disabled; enableAfterReply opens only the group and Set,
  // and Close is given to the base through closeButton().
  rgpRemoteOrg->setEnabled(false);
  //% "Set"
  btnRemoteOrgReturn =
      makeButton(this, "btnRemoteOrgReturn", translatedText(QT_TRID_NOOP("TfrmRemoteOrg.btnRemoteOrgReturn"), "Set"));
  //% "Close"
  btnRemoteOrgCancel =
      makeButton(this, "btnRemoteOrgCancel", translatedText(QT_TRID_NOOP("TfrmRemoteOrg.btnRemoteOrgCancel"), "Close"));
  btnRemoteOrgReturn->setEnabled(false);
  btnRemoteOrgCancel->setEnabled(false);
  connect(btnRemoteOrgReturn, &QPushButton::clicked, this, &TfrmRemoteOrg::btnRemoteOrgReturnClick);
  // Close ends the dialog with mrCancel and sends nothing.
  connect(btnRemoteOrgCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  edRemoteOrgMessage = makeMessageLine(this, "edRemoteOrgMessage");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnRemoteOrgReturn);
  buttons->addWidget(btnRemoteOrgCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rgpRemoteOrg);
  layout->addWidget(edRemoteOrgMessage);
  layout->addLayout(buttons);
  resize(337, 210);
  FormCreate();
}

int TfrmRemoteOrg::ItemIndex() const {
  if (rbOn->isChecked()) return 0;
  if (rbOff->isChecked()) return 1;
  // -1 means neither button is checked, which holds until a reply checks one.
  return -1;
}

bool TfrmRemoteOrg::takeReply(const FrameView& frame) {
  const auto on = remote::parseOriginReply(frame.bytes().data(), frame.size());
  // A frame that does not parse leaves both radio buttons as they were and reports false to the
  // base.
  if (!on) return false;
  (*on ? rbOn : rbOff)->setChecked(true);
  return true;
}

void TfrmRemoteOrg::enableAfterReply() {
  rgpRemoteOrg->setEnabled(true);
  btnRemoteOrgReturn->setEnabled(true);
}

void TfrmRemoteOrg::btnRemoteOrgReturnClick() {
  if (!setWait_) {
    // On this path ON is sent as true and everything else as false, including no choice (-1).
    sendSetting([this] { return remote::buildOriginSet(ItemIndex() == 0); });
    return;
  }
  // Set stays off until its wait, started once the ready check has passed, is over; a refused
  // check closes the dialog.
  btnRemoteOrgReturn->setEnabled(false);
  // The wait timer is started inside the frame builder, so Set comes back only after the frame has
  // been built. Worked cases: ItemIndex 0 sends OriginOnCode and 1 sends OriginOffCode; -1 also
  // sends OriginOffCode unless originNoChoiceSendsZero is set, in which case it sends code 0.
  sendSetting([this] {
    setWait_->start(std::chrono::milliseconds(policy().originSendWaitMilliseconds), [this] { tmSetWaitTimer(); });
    const int item = ItemIndex();
    if (item == 0) return remote::buildOriginSetCode(remote::OriginOnCode);
    if (item == 1 || !policy().originNoChoiceSendsZero) return remote::buildOriginSetCode(remote::OriginOffCode);
    return remote::buildOriginSetCode(0);
  });
}

void TfrmRemoteOrg::tmSetWaitTimer() {
  // The timer is stopped before Set is re-enabled, so it cannot fire a second time.
  setWait_->stop();
  btnRemoteOrgReturn->setEnabled(true);
}
