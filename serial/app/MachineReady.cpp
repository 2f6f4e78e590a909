/*
 * Turns the main window's ready check into one refusal value and shows it to the operator.
 * readyRefusalFor maps the link's send result to a refusal and, on success, treats BusyState and
 * NoAnswerState as busy. MainFormReadyCheck joins the form's CheckMachineReady and GetMachineState
 * through that mapping, and machineReadyCheck creates it once. MachineReadyForCommand disables a
 * widget around the check and shows any refusal over the owner.
 */
#include "serial/app/MachineReady.h"

#include <QPointer>
#include <QWidget>

#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"

namespace {

constexpr int BusyState = 68;
constexpr int NoAnswerState = 255;

}  // namespace

// For example, srOk with state 68 gives Busy, srOk with state 0 gives None, and srCutOff gives
// CutOff whatever the state.
ReadyRefusal readyRefusalFor(TSendResult result, int machineState) {
  switch (result) {
    case srOk:
      break;
    case srCutOff:
      return ReadyRefusal::CutOff;
    case srTimeOut:
      return ReadyRefusal::TimeOut;
    case srUsbNotReady:
      return ReadyRefusal::UsbNotReady;
  }
  if (result != srOk) return ReadyRefusal::TimeOut;  // no other result exists; never go on
  return machineState == BusyState || machineState == NoAnswerState ? ReadyRefusal::Busy : ReadyRefusal::None;
}

QString readyRefusalText(ReadyRefusal refusal) {
  switch (refusal) {
    case ReadyRefusal::None:
      return QString();
    case ReadyRefusal::CutOff:
      return serialText("SConnectCutOff");
    case ReadyRefusal::TimeOut:
      return serialText("STimeOut");
    case ReadyRefusal::UsbNotReady:
      return serialText("SUSBnotReady");
    case ReadyRefusal::Busy:
      return message(MessageId::SMachineBusy);
  }
  return QString();
}

void ShowReadyRefusal(QWidget* owner, ReadyRefusal refusal) {
  if (refusal == ReadyRefusal::None) return;
  messageBoxKind().showOk(owner, MessageBoxKind::Icon::Information, message(MessageId::STitleInformation),
                          readyRefusalText(refusal));
}

// The main window's check: its link's, and the state that left.
class MainFormReadyCheck final : public MachineReadyCheck {
 public:
  explicit MainFormReadyCheck(TMainForm& form) : form_(form) {}
  ReadyRefusal CheckMachineReady() override {
    // The state is read only after the check returns, so it is the state that check left.
    const TSendResult result = form_.CheckMachineReady();
    return readyRefusalFor(result, form_.GetMachineState());
  }

 private:
  TMainForm& form_;
};

MachineReadyCheck& TMainForm::machineReadyCheck() {
  // The check is created on first use and owned by readyCheck_, so every call returns the same
  // object.
  if (!readyCheck_) readyCheck_ = std::make_unique<MainFormReadyCheck>(*this);
  return *readyCheck_;
}

bool MachineReadyForCommand(MachineReadyCheck& check, QWidget* owner, QWidget* hold) {
  // The holder or the owner may close while the check waits: only what is still there is
  // enabled again or shown over.
  QPointer<QWidget> held(hold);
  QPointer<QWidget> shownOver(owner);
  // The earlier enabled state is remembered so that a widget that was already disabled stays
  // disabled after the check.
  const bool wasEnabled = hold && hold->isEnabled();
  if (hold) hold->setEnabled(false);
  const ReadyRefusal refusal = check.CheckMachineReady();
  if (held && wasEnabled) held->setEnabled(true);
  ShowReadyRefusal(shownOver.data(), refusal);
  // Only ReadyRefusal::None lets the command go on; every other value has already been shown to
  // the operator.
  return refusal == ReadyRefusal::None;
}
