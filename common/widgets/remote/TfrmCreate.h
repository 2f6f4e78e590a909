#pragma once
// The data-creation options dialog (caption "Create"): reads a machine's 24 data-creation
// options (R "RCR"), shows them in three columns, enables those the machine's type takes, and
// sends each change the operator makes as one M "FC" frame, or the defaults of the machine's
// type as one M "RCR" frame ("Default set"). Every send waits for the machine's busy check
// first; a send that is refused puts the control back to the value the machine holds.
// Everything goes through the session of the panel that opened the dialog.

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "common/protocol/FrameView.h"
#include "common/protocol/remote/CreateOptions.h"
#include "common/services/StateWait.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"

class MachineSession;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class UpDownButtons;

class TfrmCreate : public QDialog {
  Q_OBJECT
 public:
  static constexpr int NoAnswerMilliseconds = 3000;
  static constexpr int SendWaitMilliseconds = 700;

  // What the dialog asks of the panel it was opened from.
  struct Panel {
    std::function<int()> GetMachineType;
    std::function<void(bool capFrame, bool wideCap)> ShowCapIndicators;
    std::function<void(bool on)> ShowConvertCapIndicator;
  };

  // policy: which rules of the options a machine type code follows. timers: the no-answer
  // and send-wait timers (real ones when empty).
  TfrmCreate(MachineSession* session, Panel panel, remote::CreateTypePolicy policy, QWidget* owner,
             StateWait::TimerFactory timers = {});
  // With the program's whole policy (zorvolink: the panel's ready check and send).
  TfrmCreate(MachineSession* session, Panel panel, RemoteDialogPolicy policy, QWidget* owner);
  ~TfrmCreate() override;

  // The panel's cells, which outlive the dialog: the options last known on the machine.
  void SetOptionCells(remote::CreateOptions* cells);
  // " Default set" (its button is enabled by the first reply).
  void btnCreateDefaultClick();
  // M "RCR": stores and shows the options; a frame too short for the record is ignored.
  void ReceiveCreateSettings(const FrameView& frame);
  void StoreCreateOptions(const remote::CreateOptions& options);
  void ShowCreateOptions();

  // One of the four numeric options: track bar, edit, up/down, Set.
  struct NumericGroup {
    remote::CreateField field{};
    QGroupBox* group = nullptr;
    QSlider* bar = nullptr;
    QLineEdit* edit = nullptr;
    UpDownButtons* arrows = nullptr;
    QPushButton* set = nullptr;
    int value = 0;  // as the track bar's last change set it
    int restore = 0;  // where a failed send puts the track bar (zorvolink)
    bool typing = false;
  };

  // ---- controls (object names as on the form) ----
  QCheckBox* checkBox(remote::CreateField field) const { return checkBoxes_[index(field)]; }
  NumericGroup& numeric(remote::CreateField field);
  QGroupBox* rgDataFormat = nullptr;
  QGroupBox* rgTraceType = nullptr;
  QButtonGroup* dataFormatItems = nullptr;  // ids 0 "Auto" to 3 "Zsk"
  QButtonGroup* traceTypeItems = nullptr;   // ids 0 "Outline", 1 "Square"
  QPushButton* btnCreateDefault = nullptr;
  QPushButton* btnCreateClose = nullptr;

  bool hasData() const { return data_; }
  bool dataFormatSkip() const { return dataFormatSkip_; }
  bool traceTypeSkip() const { return traceTypeSkip_; }
  int storedTypeCode() const { return typeCode_; }
  std::uint8_t capFrame() const { return capFrame_; }

 private:
  static std::size_t index(remote::CreateField field) { return static_cast<std::size_t>(field); }
  void buildControls();
  QWidget* buildNumericGroup(remote::CreateField field, const char* bar, const char* edit, const char* arrows,
                             const char* set, int maxLength, int start);
  struct Caption {
    const char* id;
    const char* builtIn;
  };
  QGroupBox* buildChoiceGroup(remote::CreateField field, QButtonGroup*& items, std::initializer_list<Caption> captions);
  void FormCreate();
  void tmRemoteCreateTimer();
  void enableByType();
  void showNumeric(NumericGroup& group, int position);
  void barMoved(NumericGroup& group, int position);
  void editChanged(NumericGroup& group);
  void editFinished(NumericGroup& group);
  void showChoice(remote::CreateField field, int item);
  int choiceItemOf(remote::CreateField field) const;
  void restoreChoice(remote::CreateField field);

  // Sending (TfrmCreateSend.cpp).
  void sendOption(remote::CreateField field);
  void finishSend(remote::CreateField field, int state);
  int valueToSend(remote::CreateField field) const;
  void restoreControl(remote::CreateField field);
  void finishDefaultSet(int state);
  void markBusy();
  // zorvolink's set procedure and default set: the panel's ready check, whose refusal closes
  // the dialog, and the panel's send, whose failure puts the control back.
  bool ownCheck() const { return static_cast<bool>(policy_.checkReady); }
  void sendOptionChecked(remote::CreateField field);
  bool sendChecked(remote::CreateField field);
  void sendFailed(remote::CreateField field);
  void defaultSetChecked();
  bool sendFrame(const Bytes& frame);
  Bytes optionFrame(remote::CreateField field, int value) const;
  void closeForNoReply();

  QPointer<MachineSession> session_;
  Panel panel_;
  RemoteDialogPolicy policy_;
  remote::CreateOptions ownCells_;
  remote::CreateOptions* cells_ = &ownCells_;
  std::unique_ptr<WaitTimer> tmRemoteCreate_;
  std::unique_ptr<WaitTimer> tmSendWait_;
  std::array<QCheckBox*, remote::CreateFieldCount> checkBoxes_{};
  std::array<NumericGroup, 4> numerics_{};
  std::array<int, 2> shownItems_ = {-1, -1};  // data format, trace type: the machine's, as shown
  std::uint8_t capFrame_ = 0;
  int typeCode_ = 0;
  bool data_ = false;
  bool storing_ = false;
  bool shown_ = false;
  bool replyReceived_ = false;
  bool dataFormatSkip_ = false;
  bool traceTypeSkip_ = false;
  bool sending_ = false;
  std::array<bool, 2> messageShown_ = {false, false};  // data format, trace type: a failed send was told
};
