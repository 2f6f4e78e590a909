// The data-creation dialog's sends where the panel runs the ready check (zorvolink): every
// change goes out after the check, a refusal closes the dialog, and a send that did not go out
// puts the control back to what the machine holds. The cells change only when a frame went
// out.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/TfrmCreate.h"

using remote::CreateField;
using remote::CreateKind;

namespace {

std::size_t choiceIndex(CreateField field) { return field == CreateField::DataFormat ? 0 : 1; }

// The radio item that shows a stored value: the data format's item is its value, the trace
// type's "Outline" (0) is 1 and "Square" (1) is 0; none for another value.
int itemOfValue(CreateField field, std::uint8_t value) {
  if (field == CreateField::DataFormat) return value <= 3 ? value : -1;
  return value == 1 ? 0 : (value == 0 ? 1 : -1);
}

}  // namespace

void TfrmCreate::sendOptionChecked(CreateField field) {
  if (sending_) return;
  sending_ = true;
  setEnabled(false);
  const QPointer<TfrmCreate> self(this);
  const bool sent = sendChecked(field);
  if (!self) return;
  const remote::CreateOptionInfo& info = remote::createOptionInfo(field);
  // A check box that sent nothing shows the machine's value again.
  if (!sent && info.kind == CreateKind::Flag) checkBoxes_[index(field)]->setChecked((*cells_)[field] == 1);
  if (field == CreateField::DataFormat) dataFormatSkip_ = false;
  if (field == CreateField::TraceType) traceTypeSkip_ = false;
  sending_ = false;
  setEnabled(true);
}

bool TfrmCreate::sendChecked(CreateField field) {
  const remote::CreateOptionInfo& info = remote::createOptionInfo(field);
  const bool isNumber = info.kind == CreateKind::Number || info.kind == CreateKind::Tenths;
  if (isNumber && numeric(field).edit->text().isEmpty()) {
    ShowMessage(this, message(MessageId::STitleInformation), message(MessageId::SNoData));
    return false;
  }
  if (info.kind == CreateKind::Choice) {
    const bool skipped = field == CreateField::DataFormat ? dataFormatSkip_ : traceTypeSkip_;
    if (skipped) {
      // Showing the defaults changed the selection: nothing goes out, the cell holds it.
      return true;
    }
  }
  if (storing_) return false;
  if (!data_) {
    ShowMessage(this, message(MessageId::STitleError), message(MessageId::SDataExist));
    if (info.kind == CreateKind::Choice) restoreChoice(field);
    return false;
  }
  tmSendWait_->start(std::chrono::milliseconds(policy_.createSendWaitMilliseconds), [this] {
    tmSendWait_->stop();
    setEnabled(true);
  });
  setEnabled(false);
  const QPointer<TfrmCreate> self(this);
  const bool ready = policy_.checkReady();
  if (!self) return false;
  if (!ready) {
    // The check's refusal has shown its box: the dialog closes, the cells as they were.
    done(QDialog::Rejected);
    return true;
  }
  const int value = valueToSend(field);
  if (field == CreateField::WideCapMode && panel_.ShowCapIndicators) panel_.ShowCapIndicators(capFrame_ != 0, value != 0);
  if (!sendFrame(optionFrame(field, value))) {
    if (self) sendFailed(field);
    return true;  // the control has been put back
  }
  (*cells_)[field] = remote::createOptionByte(info, value);
  if (field == CreateField::ConvertCap && panel_.ShowConvertCapIndicator) panel_.ShowConvertCapIndicator(value != 0);
  if (isNumber) numeric(field).restore = value;
  if (info.kind == CreateKind::Choice) {
    shownItems_[choiceIndex(field)] = choiceItemOf(field);
    messageShown_[choiceIndex(field)] = false;
  }
  return true;
}

void TfrmCreate::sendFailed(CreateField field) {
  const remote::CreateOptionInfo& info = remote::createOptionInfo(field);
  switch (info.kind) {
    case CreateKind::Flag:
      if (policy_.sendRefused) policy_.sendRefused(this);
      checkBoxes_[index(field)]->setChecked((*cells_)[field] == 1);
      return;
    case CreateKind::Number:
    case CreateKind::Tenths: {
      if (policy_.sendRefused) policy_.sendRefused(this);
      NumericGroup& group = numeric(field);
      group.bar->setValue(std::clamp(group.restore, info.low, info.high));
      return;
    }
    case CreateKind::Choice: {
      bool& told = messageShown_[choiceIndex(field)];
      if (told) {
        // The re-send of the machine's value failed too: nothing more is said or sent.
        told = false;
        return;
      }
      if (policy_.sendRefused) policy_.sendRefused(this);
      told = true;
      // Back to the value the machine holds, which goes out once more.
      const int item = itemOfValue(field, (*cells_)[field]);
      QButtonGroup* items = field == CreateField::DataFormat ? dataFormatItems : traceTypeItems;
      QAbstractButton* button = items->button(item);
      if (!button || items->checkedId() == item) {
        restoreChoice(field);
        told = false;
        return;
      }
      button->setChecked(true);
      sending_ = false;
      sendOptionChecked(field);
      sending_ = true;
      return;
    }
    case CreateKind::ReadOnly:
      return;
  }
}

void TfrmCreate::defaultSetChecked() {
  if (sending_) return;
  sending_ = true;
  setEnabled(false);
  const QPointer<TfrmCreate> self(this);
  // The showing of the defaults must send nothing from the radio groups.
  dataFormatSkip_ = traceTypeSkip_ = true;
  const auto finish = [this] {
    // Lowered whatever happened: the operator's next change of a group sends.
    dataFormatSkip_ = traceTypeSkip_ = false;
    sending_ = false;
    setEnabled(true);
  };
  if (storing_) return finish();
  if (!data_) {
    ShowMessage(this, message(MessageId::STitleError), message(MessageId::SDataExist));
    return finish();
  }
  const int answer = AskYesNo(this, message(MessageId::STitleInformation), message(MessageId::SSure));
  if (!self) return;
  if (answer != mrYes) return finish();
  tmSendWait_->start(std::chrono::milliseconds(policy_.createSendWaitMilliseconds), [this] {
    tmSendWait_->stop();
    setEnabled(true);
  });
  setEnabled(false);
  const bool ready = policy_.checkReady();
  if (!self) return;
  if (!ready) {
    finish();
    return done(QDialog::Rejected);
  }
  const Bytes frame = remote::buildCreateDefaultsFor(policy_.createType(typeCode_), *cells_, capFrame_);
  if (sendFrame(frame)) {
    // What the machine was given is shown.
    if (const auto sent = remote::CreateOptions::read(frame.data() + remote::sentIndex(9), frame.size() - remote::sentIndex(9))) {
      StoreCreateOptions(*sent);
      ShowCreateOptions();
      for (const CreateField field : {CreateField::DataFormat, CreateField::TraceType})
        shownItems_[choiceIndex(field)] = choiceItemOf(field);
    }
  } else if (self && policy_.sendRefused) {
    policy_.sendRefused(this);
  }
  if (self) finish();
}
