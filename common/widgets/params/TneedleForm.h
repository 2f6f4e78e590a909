#pragma once
// TneedleForm ("Needle selection"): the needle of each colour block of the design in the
// viewer, its stop mark and speed change, and the colour of each needle. A view over a
// NeedleAssignment: the design's lists change only when the operator leaves the palette
// ("Return", which also stores the needle colours, whatever happens afterwards) and when OK
// wrote the sidecar; Cancel leaves the rest as it is.
//
// OK saves the entries of blocks 1..min(n, 250) into the sidecar through the program's store
// (see ParameterDialogPolicy). With the LAN program's commit rules a design on a volume whose
// kind cannot be told writes nothing and shows nothing; every other failure shows its box, and
// the record and the design's lists stay as they were. The dialog closes with OK either way
// and the needle indicator's cells follow the record.

#include <QDialog>

#include <array>
#include <memory>

#include "common/formats/DesignDialogData.h"
#include "common/formats/NeedleAssignment.h"
#include "common/widgets/params/ParameterDialogPolicy.h"

class NeedleBlockModel;
class NeedlePanels;
class PaletteGrid;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QToolButton;
class SettingsStore;

class TneedleForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int Needles = NeedleAssignment::Needles;

  // `data` and the policy's colour settings outlive the dialog.
  TneedleForm(QWidget* owner, NeedleDialogData& data, ParameterDialogPolicy policy);
  ~TneedleForm() override;

  // True once OK wrote the sidecar.
  bool SidecarWritten() const { return sidecarWritten_; }
  const NeedleAssignment& Assignment() const { return *assignment_; }
  bool PaletteMode() const { return paletteMode_; }
  // The number of needle panels shown.
  int ShownNeedles() const;

  QLabel* lblNeedleHeading = nullptr;
  QToolButton* spdbtnColorSetting = nullptr;
  QPushButton* btnColorOk = nullptr;  // "Return"
  NeedlePanels* needlePanels = nullptr;
  std::array<QFrame*, Needles> pnlThread{};
  std::array<QLabel*, Needles> lblNumber{};
  QListView* lbColorChange = nullptr;
  NeedleBlockModel* blockModel = nullptr;
  QGroupBox* rgpSpeedChange = nullptr;
  QButtonGroup* rgpSpeedChangeItems = nullptr;
  QCheckBox* cbStopSet = nullptr;
  QCheckBox* cbBorerSet = nullptr;  // zorvolink only (hasBorerBox)
  QPushButton* btnNeedleReset = nullptr;
  QPushButton* btnNeedleOk = nullptr;
  QPushButton* btnNeedleCancel = nullptr;
  PaletteGrid* pbxColorPalette = nullptr;

  void ShowNeedlePanels(int count);
  void lbColorChangeClick(int row);
  void NeedlePanelPressed(int needle);
  void cbStopSetClick(bool checked);
  void cbBorerSetClick(bool checked);
  void rgpSpeedChangeClick(int item);
  void btnNeedleResetClick();
  void btnNeedleOkClick();
  void btnNeedleCancelClick();
  void spdbtnColorSettingClick();
  void pbxColorPaletteClick(int index);
  void btnColorOkClick();

  // Escape in palette mode is "Return".
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // zorvolink's OK (TneedleFormSerial.cpp).
  void serialOk();
  void paintNeedlePanel(int needle);
  void showCurrentEntry();
  void refreshRows();
  void setPaletteMode(bool on);
  void updateNeedleIndicator();

  NeedleDialogData& data_;
  ParameterDialogPolicy policy_;
  SettingsStore& settings_;
  std::unique_ptr<NeedleAssignment> assignment_;
  bool paletteMode_ = false;
  bool sidecarWritten_ = false;
};

// Shows the dialog modally over `owner`; true when OK wrote the sidecar.
bool showNeedleSelection(QWidget* owner, NeedleDialogData& data, const ParameterDialogPolicy& policy);
