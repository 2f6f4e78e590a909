/*
 * Reads the machine's adjust settings into a shared AdjustControls set when the dialog opens and
 * sends them back with Set. The RemoteSettingDialog base is given the Adjust reply kind, the
 * AdjustSettings request and the no-reply time, and it calls takeReply with each reply frame.
 * takeReply returns false for a frame it cannot parse and leaves the controls untouched. Set and
 * the four reset buttons start disabled and are enabled only by enableAfterReply, so nothing goes
 * out before machine values are shown.
 */
#include "lan/remote/TremoteAdjustForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/protocol/remote/RemoteSettingValues.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/AdjustControls.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "lan/remote/LanRemoteDialogPolicy.h"

TremoteAdjustForm::TremoteAdjustForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer)
    : RemoteSettingDialog(session, owner,
                          {RemoteReply::Adjust, remote::Request::AdjustSettings, NoReplyMilliseconds, true},
                          LanRemoteDialogPolicy(), std::move(noReplyTimer)),
      controls_(new AdjustControls(this, AdjustValues())) {
  setObjectName(QStringLiteral("remoteAdjustForm"));
  //% "Remote Adjust"
  setWindowTitle(translatedText(QT_TRID_NOOP("TremoteAdjustForm.Caption"), "Remote Adjust"));
  //% "Set"
  btnRemoteAdjustSet =
      makeButton(this, "btnRemoteAdjustSet", translatedText(QT_TRID_NOOP("TremoteAdjustForm.btnRemoteAdjustSet"), "Set"));
  //% "Close"
  btnRemoteAdjustRet =
      makeButton(this, "btnRemoteAdjustRet", translatedText(QT_TRID_NOOP("TremoteAdjustForm.btnRemoteAdjustRet"), "Close"));
  connect(btnRemoteAdjustSet, &QPushButton::clicked, this, &TremoteAdjustForm::btnRemoteAdjustSetClick);
  connect(btnRemoteAdjustRet, &QPushButton::clicked, this, [this] { done(mrCancel); });
  edRemoteAdjustMessage = makeMessageLine(this, "edRemoteAdjustMessage");
  // Close is disabled too, and enableAfterReply does not enable it; it reaches the base through
  // closeButton().
  for (QPushButton* button : {btnRemoteAdjustSet, btnRemoteAdjustRet, controls_->btnScaleReset, controls_->btnAngleReset,
                              controls_->btnWidthReset, controls_->btnConvertReset})
    button->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edRemoteAdjustMessage, 1);
  buttons->addWidget(btnRemoteAdjustSet);
  buttons->addWidget(btnRemoteAdjustRet);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(controls_->gbScale);
  layout->addWidget(controls_->gbAngle);
  layout->addWidget(controls_->gbWidth);
  layout->addWidget(controls_->gbConvert);
  layout->addLayout(buttons);
  FormCreate();
}

const AdjustValues& TremoteAdjustForm::Values() const { return controls_->values(); }

bool TremoteAdjustForm::takeReply(const FrameView& frame) {
  const auto reply = remote::parseAdjustReply(frame.bytes().data(), frame.size());
  if (!reply) return false;
  controls_->setValues(remote::adjustValuesOf(*reply));
  return true;
}

void TremoteAdjustForm::enableAfterReply() {
  for (QPushButton* button : {btnRemoteAdjustSet, controls_->btnScaleReset, controls_->btnAngleReset,
                              controls_->btnWidthReset, controls_->btnConvertReset})
    button->setEnabled(true);
}

void TremoteAdjustForm::btnRemoteAdjustSetClick() {
  // What the controls show goes out: an edit left mid-typing shows its value again first.
  controls_->showValues(nullptr, true);
  // sendSetting gets a builder rather than a frame, so the frame is built from the controls'
  // values at whatever moment the base calls it.
  sendSetting([this] { return remote::buildAdjustSet(controls_->values()); });
}
