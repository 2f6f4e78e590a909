/*
 * The repeat dialog built on RepeatControls. The constructor names and lays out the controls and
 * leaves Set, Close and two reset buttons disabled. It calls FormCreate last, to ask the machine
 * for its repeat settings with a 2000 ms wait. A parsed reply fills the controls and enables Set
 * and the resets. Without one, the piece and priority controls are disabled too. Set shows the
 * current values and hands the base a frame builder.
 */
#include "lan/remote/TRemoteRepeatForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <initializer_list>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "common/protocol/remote/RemoteSettingValues.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/params/RepeatControls.h"
#include "lan/remote/LanRemoteDialogPolicy.h"

// The last flag false makes a missing reply show the "Message" box rather than the plain
// information box.
TRemoteRepeatForm::TRemoteRepeatForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer)
    : RemoteSettingDialog(session, owner,
                          {RemoteReply::Repeat, remote::Request::RepeatSettings, NoReplyMilliseconds, false},
                          LanRemoteDialogPolicy(), std::move(noReplyTimer)),
      controls_(new RepeatControls(this, RepeatValues())) {
  setObjectName(QStringLiteral("RemoteRepeatForm"));
  //% "Remote Repeat"
  setWindowTitle(translatedText(QT_TRID_NOOP("TRemoteRepeatForm.Caption"), "Remote Repeat"));
  // The shared controls' buttons get this dialog's object names.
  controls_->btnPieceReset->setObjectName(QStringLiteral("btnRemotePieceReset"));
  controls_->Button3->setObjectName(QStringLiteral("btnRemoteSpaceCancel"));
  controls_->Button1->setObjectName(QStringLiteral("btnRemotePrioReset"));
  //% "Set"
  btnRemoteRepeatSet =
      makeButton(this, "btnRemoteRepeatSet", translatedText(QT_TRID_NOOP("TRemoteRepeatForm.btnRemoteRepeatSet"), "Set"));
  //% "Close"
  btnRemoteRepeatReturn = makeButton(this, "btnRemoteRepeatReturn",
                                     translatedText(QT_TRID_NOOP("TRemoteRepeatForm.btnRemoteRepeatReturn"), "Close"));
  connect(btnRemoteRepeatSet, &QPushButton::clicked, this, &TRemoteRepeatForm::btnRemoteRepeatSetClick);
  connect(btnRemoteRepeatReturn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  edRemoteRepeatMessage = makeMessageLine(this, "edRemoteRepeatMessage");
  // Close starts disabled too; the base enables it once a reply is taken or the wait runs out.
  for (QPushButton* button : {btnRemoteRepeatSet, btnRemoteRepeatReturn, controls_->btnPieceReset, controls_->Button3})
    button->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edRemoteRepeatMessage, 1);
  buttons->addWidget(btnRemoteRepeatSet);
  buttons->addWidget(btnRemoteRepeatReturn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(controls_->gbPiece);
  layout->addWidget(controls_->gbSpace);
  layout->addWidget(controls_->gbPriority);
  layout->addLayout(buttons);
  // This call is last because the reply and no-reply paths use the buttons and message line
  // created above.
  FormCreate();
}

const RepeatValues& TRemoteRepeatForm::Values() const { return controls_->values(); }

bool TRemoteRepeatForm::takeReply(const FrameView& frame) {
  const auto reply = remote::parseRepeatReply(frame.bytes().data(), frame.size());
  // A frame the parser rejects leaves the controls unchanged, and the base treats it as though no
  // reply came.
  if (!reply) return false;
  controls_->setValues(remote::repeatValuesOf(*reply));
  return true;
}

void TRemoteRepeatForm::enableAfterReply() {
  for (QPushButton* button : {btnRemoteRepeatSet, controls_->btnPieceReset, controls_->Button3, controls_->Button1})
    button->setEnabled(true);
}

void TRemoteRepeatForm::disableWithoutReply() {
  // Without the machine's values, the piece sliders, edits and up-down controls and the priority
  // buttons stay disabled, so nothing can be changed from unknown values.
  for (QWidget* control : std::initializer_list<QWidget*>{controls_->tbPieceX, controls_->tbPieceY, controls_->edPieceX,
                                                         controls_->edPieceY, controls_->udPieceX, controls_->udPieceY,
                                                         controls_->rbPriorityX, controls_->rbPriorityY})
    control->setEnabled(false);
}

void TRemoteRepeatForm::btnRemoteRepeatSetClick() {
  controls_->showValues(nullptr, true);
  // The frame is built later, after the busy check passes, from the controls' values at that
  // moment rather than at the click.
  sendSetting([this] { return remote::buildRepeatSet(controls_->values()); });
}
