#pragma once
// ToffsetForm, "OFFSET": the offset of the machine's current design, X and Y in
// -999.9..999.9 mm (kept in tenths), read from the machine when the dialog opens and set on it
// with Set (M "POF/"). Reset puts both to 0.

#include "common/formats/ParameterModels.h"
#include "common/widgets/remote/RemoteSettingDialog.h"

class ToffsetForm : public RemoteSettingDialog {
  Q_OBJECT

 public:
  static constexpr int NoReplyMilliseconds = 900;

  ToffsetForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer = nullptr);
  ~ToffsetForm() override;

  const OffsetValues& Values() const { return values_; }

  void btnOffsetResetClick();
  void btnOffsetOkClick();

  QLineEdit* edOfsX = nullptr;
  QLineEdit* edOfsY = nullptr;
  QPushButton* btnOffsetReset = nullptr;
  QPushButton* btnOffsetOk = nullptr;
  QPushButton* btnOffsetCancel = nullptr;
  QLineEdit* edRemoteOffsetMessage = nullptr;

 protected:
  bool takeReply(const FrameView& frame) override;
  void enableAfterReply() override;
  QPushButton* closeButton() const override { return btnOffsetCancel; }
  QLineEdit* messageEdit() const override { return edRemoteOffsetMessage; }

 private:
  void showValues(QLineEdit* typing = nullptr, bool keepEmptied = false);

  OffsetValues values_;
};
