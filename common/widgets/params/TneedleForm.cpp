/*
 * Builds the needle selection dialog: a band of needle panels in their thread colours, a list of
 * the design's colour-change blocks, and speed, stop and borer controls for the current block. All
 * of them are views over a NeedleAssignment, which holds the work copy built from the design's
 * colour blocks, stitches, record and the needle colours loaded from the policy's colour settings.
 * Pressing a panel assigns that needle to the current block. In palette mode, pressing a panel
 * only chooses which needle a palette pick recolours, and leaving that mode stores the colours at
 * once. OK under the LAN commit rules stores the assignment and commits it to the design's lists
 * only when the save succeeds. showNeedleSelection reports whether a sidecar was written, not
 * whether OK was pressed.
 */
#include "common/widgets/params/TneedleForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "common/formats/NeedleColours.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/NeedlePanels.h"
#include "common/widgets/PaletteGrid.h"

namespace {

// The speed radio buttons get ids 0..4, and these ids are used as positions in this list, both
// when reading a click and when checking the shown speed.
constexpr const auto& SpeedItems = SpeedChoices;
// Used for the panel of needle number Needles in place of a palette colour, whatever colour the
// assignment holds for that needle.
constexpr ColorRef Needle16Colour = 0x0000FF00;  // lime, fixed

}  // namespace

TneedleForm::TneedleForm(QWidget* owner, NeedleDialogData& data, ParameterDialogPolicy policy)
    : QDialog(owner), data_(data), policy_(std::move(policy)), settings_(*policy_.colourSettings) {
  setObjectName(QStringLiteral("needleForm"));
  //% "Needle selection"
  setWindowTitle(translatedText(QT_TRID_NOOP("TneedleForm.Caption"), "Needle selection"));

  auto* band = new QFrame(this);
  band->setObjectName(QStringLiteral("pnlNeedle"));
  //% "Needle number & color"
  band->setToolTip(translatedText(QT_TRID_NOOP("TneedleForm.pnlNeedle.Hint"), "Needle number & color"));
  //% "Needle number.  Color"
  lblNeedleHeading = new QLabel(translatedText(QT_TRID_NOOP("TneedleForm.lblNeedle"), "Needle number.  Color"), band);
  spdbtnColorSetting = new QToolButton(band);
  spdbtnColorSetting->setObjectName(QStringLiteral("spdbtnColorSetting"));
  spdbtnColorSetting->setText(QStringLiteral("..."));
  //% "Open color pallet"
  spdbtnColorSetting->setToolTip(translatedText(QT_TRID_NOOP("TneedleForm.spdbtnColorSetting.Hint"),
                                                "Open color pallet"));
  //% "Return"
  btnColorOk = new QPushButton(translatedText(QT_TRID_NOOP("TneedleForm.btnColorOk"), "Return"), band);
  btnColorOk->setObjectName(QStringLiteral("btnColorOk"));
  //% "Close palette"
  btnColorOk->setToolTip(translatedText(QT_TRID_NOOP("TneedleForm.btnColorOk.Hint"), "Close palette"));
  // Return shows only in palette mode, in place of the "..." button; setPaletteMode swaps the two.
  btnColorOk->hide();
  needlePanels = new NeedlePanels(band);
  pnlThread = needlePanels->panels;
  lblNumber = needlePanels->labels;
  auto* heading = new QHBoxLayout;
  heading->addWidget(lblNeedleHeading);
  heading->addStretch();
  heading->addWidget(spdbtnColorSetting);
  heading->addWidget(btnColorOk);
  auto* bandLayout = new QVBoxLayout(band);
  bandLayout->addLayout(heading);
  bandLayout->addWidget(needlePanels);

  blockModel = new NeedleBlockModel(this);
  lbColorChange = makeNeedleBlockList(this, "lbColorChange", blockModel, NeedleRowLayout::NeedleSelection());
  QPalette cream = lbColorChange->palette();
  cream.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
  lbColorChange->setPalette(cream);
  //% "Input needle number"
  lbColorChange->setToolTip(translatedText(QT_TRID_NOOP("TneedleForm.lbColorChange.Hint"), "Input needle number"));

  //% "SpeedChange"
  rgpSpeedChange = new QGroupBox(translatedText(QT_TRID_NOOP("TneedleForm.rgpSpeedChange"), "SpeedChange"), this);
  rgpSpeedChange->setObjectName(QStringLiteral("rgpSpeedChange"));
  rgpSpeedChangeItems = new QButtonGroup(this);
  auto* speeds = new QVBoxLayout(rgpSpeedChange);
  const std::array<QString, 5> speedTexts{QStringLiteral("normal"), QStringLiteral("sph"), QStringLiteral("sp1"),
                                          QStringLiteral("sp2"), QStringLiteral("spm")};
  // The button ids are positions 0..4, matching the order of speedTexts.
  for (int item = 0; item < 5; ++item) {
    auto* radio = new QRadioButton(speedTexts[static_cast<std::size_t>(item)], rgpSpeedChange);
    rgpSpeedChangeItems->addButton(radio, item);
    speeds->addWidget(radio);
  }
  //% "Stop"
  cbStopSet = new QCheckBox(translatedText(QT_TRID_NOOP("TneedleForm.cbStopSet"), "Stop"), this);
  cbStopSet->setObjectName(QStringLiteral("cbStopSet"));
  //% "Set Color change stop"
  cbStopSet->setToolTip(translatedText(QT_TRID_NOOP("TneedleForm.cbStopSet.Hint"), "Set Color change stop"));
  //% "Borer"
  cbBorerSet = new QCheckBox(translatedText(QT_TRID_NOOP("TneedleForm.cbBorerSet"), "Borer"), this);
  cbBorerSet->setObjectName(QStringLiteral("cbBorerSet"));
  //% "Set Boreor"
  cbBorerSet->setToolTip(translatedText(QT_TRID_NOOP("TneedleForm.cbBorerSet.Hint"), "Set Boreor"));
  // The borer box is shown only when the policy says the program has one; enabling it per block is
  // decided separately in showCurrentEntry.
  cbBorerSet->setVisible(policy_.hasBorerBox);
  //% "Reset"
  btnNeedleReset = new QPushButton(translatedText(QT_TRID_NOOP("TneedleForm.btnNeedleReset"), "Reset"), this);
  btnNeedleReset->setObjectName(QStringLiteral("btnNeedleReset"));
  //% "All needle Number zero"
  btnNeedleReset->setToolTip(translatedText(QT_TRID_NOOP("TneedleForm.btnNeedleReset.Hint"), "All needle Number zero"));
  //% "Ok"
  btnNeedleOk = new QPushButton(translatedText(QT_TRID_NOOP("TneedleForm.btnNeedleOk"), "Ok"), this);
  btnNeedleOk->setObjectName(QStringLiteral("btnNeedleOk"));
  //% "Cancel"
  btnNeedleCancel = new QPushButton(translatedText(QT_TRID_NOOP("TneedleForm.btnNeedleCancel"), "Cancel"), this);
  btnNeedleCancel->setObjectName(QStringLiteral("btnNeedleCancel"));
  // Without auto-default, Return does not click OK, Cancel or Reset.
  btnNeedleOk->setAutoDefault(false);
  btnNeedleCancel->setAutoDefault(false);
  btnNeedleReset->setAutoDefault(false);

  pbxColorPalette = new PaletteGrid(this);
  pbxColorPalette->setObjectName(QStringLiteral("pbxColorPalette"));
  // The palette starts hidden and shares the lower row with the block list; palette mode shows one
  // and hides the other.
  pbxColorPalette->hide();

  auto* column = new QVBoxLayout;
  column->addWidget(rgpSpeedChange);
  column->addWidget(cbStopSet);
  column->addWidget(cbBorerSet);
  column->addStretch();
  column->addWidget(btnNeedleReset);
  column->addWidget(btnNeedleOk);
  column->addWidget(btnNeedleCancel);
  auto* lower = new QHBoxLayout;
  lower->addWidget(lbColorChange, 1);
  lower->addWidget(pbxColorPalette, 1);
  lower->addLayout(column);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(band);
  layout->addLayout(lower, 1);
  resize(492, 430);

  connect(spdbtnColorSetting, &QToolButton::clicked, this, &TneedleForm::spdbtnColorSettingClick);
  connect(btnColorOk, &QPushButton::clicked, this, &TneedleForm::btnColorOkClick);
  // Stop and borer change data on the operator's click only, never when the program sets them.
  connect(cbStopSet, &QCheckBox::clicked, this, &TneedleForm::cbStopSetClick);
  connect(cbBorerSet, &QCheckBox::clicked, this, &TneedleForm::cbBorerSetClick);
  // idClicked passes the button id, which rgpSpeedChangeClick uses as a position in SpeedItems.
  connect(rgpSpeedChangeItems, &QButtonGroup::idClicked, this, &TneedleForm::rgpSpeedChangeClick);
  connect(btnNeedleReset, &QPushButton::clicked, this, &TneedleForm::btnNeedleResetClick);
  connect(btnNeedleOk, &QPushButton::clicked, this, &TneedleForm::btnNeedleOkClick);
  connect(btnNeedleCancel, &QPushButton::clicked, this, &TneedleForm::btnNeedleCancelClick);
  connect(pbxColorPalette, &PaletteGrid::picked, this, &TneedleForm::pbxColorPaletteClick);
  connect(needlePanels, &NeedlePanels::pressed, this, &TneedleForm::NeedlePanelPressed);

  // The design: the panels for the program's needle count, the needle colours as stored now,
  // and the work copies.
  ShowNeedlePanels(policy_.needleCount);
  const NeedleColours colours = NeedleColours::load(settings_);
  // Needles 1..Count get their dialog colour, each written at the slot IndexOfNeedle gives for
  // that needle, so data_.needleColors follows the stored colours as they are now.
  for (int m = 1; m <= NeedleColours::Count; ++m)
    data_.needleColors.values[static_cast<std::size_t>(NeedleColorRecord::IndexOfNeedle(m))] = colours.DialogColour(m);
  // The work copy is made before any panel is painted, because paintNeedlePanel reads needle
  // colours from it.
  assignment_ = std::make_unique<NeedleAssignment>(data_.colorBlocks, data_.stitches, data_.header, colours);
  for (int m = 1; m <= Needles; ++m) paintNeedlePanel(m);
  blockModel->SetRows(assignment_->Rows());
  connect(lbColorChange->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) lbColorChangeClick(current.row());
          });
  // Making row 0 current fires currentChanged, which selects block 0 in the assignment; an empty
  // list leaves the assignment's own current entry.
  if (blockModel->rowCount() > 0) lbColorChange->setCurrentIndex(blockModel->index(0));
  // Called directly as well, so the controls are filled even when the list is empty.
  showCurrentEntry();
}

TneedleForm::~TneedleForm() = default;

int TneedleForm::ShownNeedles() const { return needlePanels->ShownCount(); }

void TneedleForm::ShowNeedlePanels(int count) {
  // Counts outside 6..Needles fall back to 15 panels: a count of 4 shows 15, a count of 12 shows
  // 12.
  needlePanels->ShowCount(count >= 6 && count <= Needles ? count : 15);
}

void TneedleForm::paintNeedlePanel(int needle) {
  // Only the low byte of the needle's colour number picks the ThreadPalette entry; for example
  // 0x103 gives entry 3.
  needlePanels->SetColour(needle, needle == Needles ? Needle16Colour
                                                    : ThreadPalette[static_cast<std::size_t>(
                                                                        assignment_->NeedleColour(needle)) & 0xFF]);
}

void TneedleForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
}

void TneedleForm::refreshRows() { blockModel->SetRows(assignment_->Rows()); }

// setChecked does not emit clicked, so filling the boxes here never changes the assignment.
void TneedleForm::showCurrentEntry() {
  const ColorChangeEntry entry = assignment_->CurrentEntry();
  const bool editable = assignment_->CurrentEditable();
  cbStopSet->setChecked(entry.Stop());
  cbStopSet->setEnabled(editable);
  cbBorerSet->setChecked(entry.Borer());
  cbBorerSet->setEnabled(editable && policy_.borerEnabled);
  rgpSpeedChange->setEnabled(editable);
  // The button whose SpeedItems entry equals the shown speed is checked; when none matches, the
  // previous check stays.
  for (int item = 0; item < static_cast<int>(SpeedItems.size()); ++item)
    if (SpeedItems[static_cast<std::size_t>(item)] == assignment_->ShownSpeed())
      rgpSpeedChangeItems->button(item)->setChecked(true);
}

void TneedleForm::lbColorChangeClick(int row) {
  assignment_->SelectRow(row);
  showCurrentEntry();
}

void TneedleForm::NeedlePanelPressed(int needle) {
  // The last panel assigns nothing unless the policy's panel16Assigns allows it.
  if (needle == Needles && !policy_.panel16Assigns) return;
  // In palette mode a panel press only chooses the needle the next palette pick recolours; the
  // block keeps its needle.
  if (paletteMode_) {
    assignment_->SelectNeedle(needle);
    return;
  }
  // After the press, the controls and rows are refreshed so they show the block's new needle.
  assignment_->PressNeedle(needle);
  showCurrentEntry();
  refreshRows();
}

void TneedleForm::cbStopSetClick(bool checked) {
  assignment_->SetStop(checked);
  refreshRows();
}

void TneedleForm::cbBorerSetClick(bool checked) {
  assignment_->SetBorer(checked);
  refreshRows();
}

void TneedleForm::rgpSpeedChangeClick(int item) {
  // Ids outside SpeedItems are ignored.
  if (item < 0 || item >= static_cast<int>(SpeedItems.size())) return;
  assignment_->ChooseSpeed(SpeedItems[static_cast<std::size_t>(item)]);
  refreshRows();
}

void TneedleForm::btnNeedleResetClick() {
  // The reset works from the design's lists; the record and the lists are not written until OK.
  assignment_->Reset(data_.colorBlocks, data_.stitches);
  refreshRows();
  showCurrentEntry();
}

void TneedleForm::setPaletteMode(bool on) {
  paletteMode_ = on;
  // Palette mode hides the block list, the block controls, the dialog buttons and "..."; the
  // palette and Return take their place.
  for (QWidget* w : std::initializer_list<QWidget*>{lbColorChange, cbStopSet, rgpSpeedChange, btnNeedleOk,
                                                    btnNeedleReset, btnNeedleCancel, spdbtnColorSetting})
    w->setVisible(!on);
  cbBorerSet->setVisible(!on && policy_.hasBorerBox);
  pbxColorPalette->setVisible(on);
  btnColorOk->setVisible(on);
}

void TneedleForm::spdbtnColorSettingClick() { setPaletteMode(true); }

void TneedleForm::pbxColorPaletteClick(int index) {
  // Picks that arrive outside palette mode are ignored.
  if (!paletteMode_) return;
  // The picked colour goes to the needle chosen by the last panel press; that needle's panel is
  // repainted next.
  assignment_->PickPaletteColour(index, data_.colorBlocks);
  paintNeedlePanel(assignment_->SelectedNeedle());
  refreshRows();
}

void TneedleForm::btnColorOkClick() {
  // Guards the call from reject, which only happens in palette mode, against running twice.
  if (!paletteMode_) return;
  setPaletteMode(false);
  // Stored at once: every picture read from now on takes these colours, and they stay even
  // when the dialog is cancelled afterwards.
  assignment_->SaveNeedleColours(settings_);
  // The new colours are applied to the design's colour blocks and stitches at once, so the list
  // rows show them.
  assignment_->ApplyNeedleColours(data_.colorBlocks, data_.stitches);
  refreshRows();
  // The policy's paletteLeft callback is optional and runs only when set.
  if (policy_.paletteLeft) policy_.paletteLeft();
  if (!policy_.lanCommitRules) {
    // zorvolink: the panels go on acting on the row the list shows selected.
    const QModelIndex selected = lbColorChange->currentIndex();
    assignment_->SelectRow(selected.isValid() ? selected.row() : 0);
  } else {
    // No row selected; block 1 is current.
    lbColorChange->selectionModel()->setCurrentIndex(blockModel->index(0), QItemSelectionModel::Clear);
  }
  showCurrentEntry();
}

void TneedleForm::reject() {
  // Escape or closing the window in palette mode leaves palette mode, with its colours stored,
  // instead of closing the dialog.
  if (paletteMode_) {
    btnColorOkClick();
    return;
  }
  QDialog::reject();
}

void TneedleForm::updateNeedleIndicator() {
  // Taken from the record and the assignment's block count, so the indicator follows what the
  // record holds whether or not OK saved.
  const bool inUse = needleTableInUse(data_.header, assignment_->BlockCount());
  data_.needleUse = inUse;
  data_.needleUseWord = inUse ? 1 : 0;
}

void TneedleForm::btnNeedleOkClick() {
  // Without the LAN commit rules, OK takes the serial path instead and none of the steps below
  // run.
  if (!policy_.lanCommitRules) {
    serialOk();
    return;
  }
  const DriveKind kind = data_.volumes.DriveKindOf(data_.designPath);
  // A volume whose kind cannot be told gets nothing written and no box.
  if (kind != DriveKind::Unknown && kind != DriveKind::NoRootDirectory) {
    const NeedleAssignment& assignment = *assignment_;
    const SidecarSaveResult saved = policy_.Store(this, SidecarDialog::Needle, data_.header,
                                                  [&assignment](SidecarHeader& record) { assignment.PutEntries(record); });
    // The design's lists, the settings flag and sidecarWritten_ change only after a successful
    // save; on a failed save the lists keep their old needles.
    if (saved) {
      assignment_->CommitLists(data_.colorBlocks, data_.stitches);
      data_.settingsChanged = true;
      sidecarWritten_ = true;
    }
  }
  // The indicator is updated and the dialog closes with mrOk even when nothing was written.
  updateNeedleIndicator();
  done(mrOk);
}

void TneedleForm::btnNeedleCancelClick() { done(mrCancel); }

bool showNeedleSelection(QWidget* owner, NeedleDialogData& data, const ParameterDialogPolicy& policy) {
  TneedleForm dialog(owner, data, policy);
  // The exec result is not used: the caller learns only whether a sidecar was written, so OK
  // without a successful save reports false.
  dialog.exec();
  return dialog.SidecarWritten();
}
