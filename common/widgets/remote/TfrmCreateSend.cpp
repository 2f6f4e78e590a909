// The data-creation dialog's sends: one option at a time, or the defaults of the machine's type.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>

#include "common/protocol/MachineStates.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/TfrmCreate.h"

using remote::CreateField;
using remote::CreateKind;

namespace {

// The two check boxes that a machine in its menu refuses like the other controls.
bool menuRefuses(CreateField field) {
  const CreateKind kind = remote::createOptionInfo(field).kind;
  return kind != CreateKind::Flag || field == CreateField::KeepNullData || field == CreateField::SkipNullData;
}

}  // namespace

void TfrmCreate::markBusy() {
  if (session_ && session_->link()) session_->link()->setMachineState(MachineState::Busy);
}

void TfrmCreate::sendOption(CreateField field) {
  if (ownCheck()) return sendOptionChecked(field);
  if (!shown_ || sending_) return;
  sending_ = true;
  setEnabled(false);
  QPointer<TfrmCreate> self(this);
  if (!session_) return finishSend(field, MachineState::Busy);
  session_->checkBusy(this, [self, field](int state) {
    if (self) self->finishSend(field, state);
  });
}

void TfrmCreate::finishSend(CreateField field, int state) {
  const remote::CreateOptionInfo& info = remote::createOptionInfo(field);
  const bool isNumber = info.kind == CreateKind::Number || info.kind == CreateKind::Tenths;
  bool sent = false;
  if (state == MachineState::Busy) {
    PostInformation(this, message(MessageId::SMachineBusy));
  } else if (state == MachineState::Menu && menuRefuses(field)) {
    PostInformation(this, message(MessageId::SMachineIsMenu));
  } else {
    if (menuRefuses(field)) markBusy();
    const bool skipped = (field == CreateField::DataFormat && dataFormatSkip_) ||
                         (field == CreateField::TraceType && traceTypeSkip_);
    if (isNumber && numeric(field).edit->text().isEmpty()) {
      PostInformation(this, message(MessageId::SNoData));
    } else if (storing_ || skipped) {
      // Options are being stored, or the defaults have just been sent: nothing goes out.
    } else if (!data_) {
      PostError(this, message(MessageId::SDataExist));
    } else {
      tmSendWait_->start(std::chrono::milliseconds(policy_.createSendWaitMilliseconds), [this] {
        tmSendWait_->stop();
        setEnabled(true);
      });
      const int value = valueToSend(field);
      if (field == CreateField::WideCapMode && panel_.ShowCapIndicators)
        panel_.ShowCapIndicators(capFrame_ != 0, value != 0);
      sent = session_ && session_->send(optionFrame(field, value));
      // The machine holds what it was sent: a later refusal puts the control back to it.
      if (sent) {
        (*cells_)[field] = remote::createOptionByte(info, value);
        if (info.kind == CreateKind::Choice) shownItems_[field == CreateField::DataFormat ? 0 : 1] = choiceItemOf(field);
      }
    }
    if (field == CreateField::DataFormat) dataFormatSkip_ = false;
    if (field == CreateField::TraceType) traceTypeSkip_ = false;
  }
  // Nothing went out: the control shows what the machine holds again.
  if (!sent) restoreControl(field);
  sending_ = false;
  setEnabled(true);
}

int TfrmCreate::valueToSend(CreateField field) const {
  switch (remote::createOptionInfo(field).kind) {
    case CreateKind::Flag:
      return checkBoxes_[index(field)]->isChecked() ? 1 : 0;
    case CreateKind::Choice: {
      const int item = choiceItemOf(field);
      // "Outline" (item 0) is 1, "Square" (item 1) is 0.
      if (field == CreateField::TraceType) return item == 0 ? 1 : 0;
      return item < 0 ? 0 : item;
    }
    default:
      for (const NumericGroup& group : numerics_)
        if (group.field == field) return group.value;
      return 0;
  }
}

void TfrmCreate::restoreControl(CreateField field) {
  switch (remote::createOptionInfo(field).kind) {
    case CreateKind::Flag:
      checkBoxes_[index(field)]->setChecked((*cells_)[field] == 1);
      break;
    case CreateKind::Choice:
      restoreChoice(field);
      break;
    default:
      break;  // a numeric group keeps what the operator set up, for the next Set
  }
}

void TfrmCreate::btnCreateDefaultClick() {
  if (ownCheck()) return defaultSetChecked();
  if (sending_) return;
  sending_ = true;
  setEnabled(false);
  QPointer<TfrmCreate> self(this);
  if (!session_) return finishDefaultSet(MachineState::Busy);
  session_->checkBusy(this, [self](int state) {
    if (self) self->finishDefaultSet(state);
  });
}

void TfrmCreate::finishDefaultSet(int state) {
  if (state == MachineState::Busy) {
    PostInformation(this, message(MessageId::SMachineBusy));
  } else if (state == MachineState::Menu) {
    PostInformation(this, message(MessageId::SMachineIsMenu));
  } else {
    markBusy();
    // The showing of what is sent must send nothing from the radio groups.
    dataFormatSkip_ = traceTypeSkip_ = true;
    if (storing_) {
      // Options are being stored: nothing goes out.
    } else if (!data_) {
      PostError(this, message(MessageId::SDataExist));
    } else {
      QPointer<TfrmCreate> self(this);
      const int answer = AskYesNo(this, message(MessageId::STitleInformation), message(MessageId::SSure));
      if (!self) return;
      if (answer == mrYes && session_) {
        tmSendWait_->start(std::chrono::milliseconds(policy_.createSendWaitMilliseconds), [this] {
          tmSendWait_->stop();
          setEnabled(true);
        });
        const Bytes frame = remote::buildCreateDefaultsFor(policy_.createType(typeCode_), *cells_, capFrame_);
        // What the machine was given is shown; a frame that did not go out changes nothing.
        if (session_->send(frame)) {
          if (const auto sent = remote::CreateOptions::read(frame.data() + remote::sentIndex(9), frame.size() - remote::sentIndex(9))) {
            StoreCreateOptions(*sent);
            ShowCreateOptions();
          }
        }
      }
    }
    // Qt's radio groups tell only the operator's clicks: the operator's next click sends.
    dataFormatSkip_ = traceTypeSkip_ = false;
  }
  sending_ = false;
  setEnabled(true);
}

Bytes TfrmCreate::optionFrame(CreateField field, int value) const {
  const remote::CreateOptionInfo& info = remote::createOptionInfo(field);
  const char letter = field == CreateField::WideCapMode ? policy_.createWideCapLetter : info.letter;
  return remote::buildCreateOption(letter, remote::createOptionByte(info, value));
}

bool TfrmCreate::sendFrame(const Bytes& frame) {
  if (policy_.send) return policy_.send(frame);
  return session_ && session_->send(frame);
}
