/*
 * The offset dialog, built on RemoteSettingDialog. All three constructors lead to one that hands
 * the base the Offset reply kind, the OffsetSettings request and the policy's
 * offsetNoReplyMilliseconds. values_ holds the offset: takeReply fills it from a parsed reply, the
 * edits write into it through connectOffsetEdits, and showValues copies it back into the edits.
 * Reset calls values_.Reset(), and Set builds its frame from values_ through sendSetting.
 */
#include "common/widgets/remote/ToffsetForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/protocol/remote/RemoteSettingValues.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"

// This form takes the default policy with an injected timer; the next takes a policy and passes a
// null timer.
ToffsetForm::ToffsetForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer)
    : ToffsetForm(session, owner, RemoteDialogPolicy{}, std::move(noReplyTimer)) {}

ToffsetForm::ToffsetForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy)
    : ToffsetForm(session, owner, std::move(policy), nullptr) {}

ToffsetForm::ToffsetForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy,
                         std::unique_ptr<WaitTimer> noReplyTimer)
    : RemoteSettingDialog(session, owner,
                          {RemoteReply::Offset, remote::Request::OffsetSettings, policy.offsetNoReplyMilliseconds, false},
                          policy, std::move(noReplyTimer)) {
  setObjectName(QStringLiteral("offsetForm"));
  //% "OFFSET"
  setWindowTitle(translatedText(QT_TRID_NOOP("ToffsetForm.Caption"), "OFFSET"));
  edOfsX = makeEdit(this, "edOfsX", 6, 80);
  edOfsY = makeEdit(this, "edOfsY", 6, 80);
  //% "Input X distance"
  edOfsX->setToolTip(translatedText(QT_TRID_NOOP("ToffsetForm.edOfsX.Hint"), "Input X distance"));
  //% "Input Y distance"
  edOfsY->setToolTip(translatedText(QT_TRID_NOOP("ToffsetForm.edOfsY.Hint"), "Input Y distance"));
  // After each edit change both edits are refreshed, because nullptr as the typing edit skips
  // neither of them.
  connectOffsetEdits(this, edOfsX, edOfsY, values_, [this] { showValues(nullptr, true); });
  //% "Reset"
  btnOffsetReset = makeButton(this, "btnOffsetReset", translatedText(QT_TRID_NOOP("ToffsetForm.btnOffsetReset"), "Reset"));
  //% "Set"
  btnOffsetOk = makeButton(this, "btnOffsetOk", translatedText(QT_TRID_NOOP("ToffsetForm.btnOffsetOk"), "Set"));
  btnOffsetOk->setDefault(true);
  //% "Close"
  btnOffsetCancel = makeButton(this, "btnOffsetCancel", translatedText(QT_TRID_NOOP("ToffsetForm.btnOffsetCancel"), "Close"));
  // All three buttons start disabled; enableAfterReply opens only Reset and Set.
  for (QPushButton* button : {btnOffsetReset, btnOffsetOk, btnOffsetCancel}) button->setEnabled(false);
  connect(btnOffsetReset, &QPushButton::clicked, this, &ToffsetForm::btnOffsetResetClick);
  connect(btnOffsetOk, &QPushButton::clicked, this, &ToffsetForm::btnOffsetOkClick);
  connect(btnOffsetCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  edRemoteOffsetMessage = makeMessageLine(this, "edRemoteOffsetMessage");

  auto* grid = new QGridLayout;
  auto* labelX = new QLabel(QStringLiteral("X:"), this);
  auto* labelY = new QLabel(QStringLiteral("Y:"), this);
  labelX->setBuddy(edOfsX);
  labelY->setBuddy(edOfsY);
  grid->addWidget(labelX, 0, 0);
  grid->addWidget(edOfsX, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 2);
  grid->addWidget(labelY, 1, 0);
  grid->addWidget(edOfsY, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), this), 1, 2);
  grid->addWidget(btnOffsetReset, 0, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOffsetOk);
  buttons->addWidget(btnOffsetCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(edRemoteOffsetMessage);
  layout->addLayout(buttons);
  resize(401, 209);
  // Before any reply, the edits show the default values_.
  showValues();
  FormCreate();
}

ToffsetForm::~ToffsetForm() {
  // An edit leaving the screen with the dialog must not reach the values gone before it.
  for (QLineEdit* edit : {edOfsX, edOfsY}) disconnect(edit, nullptr, this, nullptr);
}

void ToffsetForm::showValues(QLineEdit* typing, bool keepEmptied) {
  // The edit being typed in is skipped, so its text is not overwritten; the unfinished-text rule
  // follows emptyEditStopsSet.
  const bool keepUnfinished = policy().emptyEditStopsSet;
  if (edOfsX != typing) showEditValue(edOfsX, values_.OffsetText(Axis::X), keepEmptied, keepUnfinished);
  if (edOfsY != typing) showEditValue(edOfsY, values_.OffsetText(Axis::Y), keepEmptied, keepUnfinished);
}

bool ToffsetForm::takeReply(const FrameView& frame) {
  const auto reply = remote::parseOffsetReply(frame.bytes().data(), frame.size());
  // A frame that does not parse leaves values_ unchanged and reports false to the base.
  if (!reply) return false;
  values_ = remote::offsetValuesOf(*reply);
  showValues();
  return true;
}

void ToffsetForm::enableAfterReply() {
  btnOffsetReset->setEnabled(true);
  btnOffsetOk->setEnabled(true);
}

void ToffsetForm::btnOffsetResetClick() {
  // Reset only changes the edits; nothing is sent until Set.
  values_.Reset();
  showValues();
}

void ToffsetForm::btnOffsetOkClick() {
  // An emptied edit stops the Set with "No data", or sends the value it held last.
  if (policy().emptyEditStopsSet && (editHoldsNoValue(edOfsX) || editHoldsNoValue(edOfsY))) {
    showNoData();
    return;
  }
  // The builder reads values_ at the moment sendSetting calls it.
  sendSetting([this] { return remote::buildOffsetSet(values_); });
}
