// The data-creation options dialog offscreen on a session whose machine the test plays.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <memory>

#include "common/protocol/remote/CreateOptions.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/remote/TfrmCreate.h"
#include "tests/lan/remote/RemoteDialogFixture.h"

using remote::CreateField;
using F = CreateField;

namespace {

// The options as the machine answers them (record order), and its M "RCR" reply.
Bytes optionsReply(const Bytes& record) {
  // A machine frame starts 55 3E 55 'M' (3E where sent frames use 3C). It is followed by a
  // little-endian length counting "RCR" plus the record. For the 25-byte Record that length is 28.
  Bytes frame = {0x55, 0x3E, 0x55, 'M'};
  le::append16(frame, static_cast<std::uint16_t>(3 + record.size()));
  frame.insert(frame.end(), {'R', 'C', 'R'});
  frame.insert(frame.end(), record.begin(), record.end());
  return frame;
}

// Flags: A 2, D 1, E 1, G 1, I 1, L 1, Q 1; CutAtJump 9, WidthDataLimit 0, SweepLength 4,
// DataFormat 1, TraceType 0, AdjustWidthAllPattern 0xFB; a cap frame.
const Bytes Record = {2, 0, 0, 1, 1, 9, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 4, 1, 0, 0, 0, 0xFB, 0, 0};

// This is the single-option frame the dialog is expected to send for one letter and value.
Bytes fc(char letter, std::uint8_t value) { return remote::buildCreateOption(letter, value); }

class CreateDialog : public RemoteDialogTest {
 protected:
  // `typeCode` is read back through the panel's callback. The cap and convert callbacks record
  // what the dialog asked the panel to show.
  void open(int machineType) {
    typeCode = machineType;
    TfrmCreate::Panel panel{[this] { return typeCode; }, [this](bool cap, bool wide) { capShown = {cap, wide}; },
                            [this](bool on) { convertShown = on; }};
    // `made` is copied into the mutable lambda. The first timer the dialog creates therefore gets
    // `noAnswer`'s state and every later one gets `sendWait`'s, so the reply timeout and the send
    // waits are checked apart.
    int made = 0;
    dialog = std::make_unique<TfrmCreate>(&session, std::move(panel), remote::lanCreateType, nullptr,
                                          [this, made]() mutable {
                                            return std::make_unique<FakeTimers::Timer>((made++ == 0 ? noAnswer : sendWait).state);
                                          });
    // The dialog stores the options it takes into `cells`, which the tests read directly.
    dialog->SetOptionCells(&cells);
  }
  void answer(const Bytes& record = Record) { link.reply(optionsReply(record)); }
  QPushButton* setButton(F field) { return dialog->numeric(field).set; }

  int typeCode = 2;
  std::pair<bool, bool> capShown{false, false};
  // This starts true so the test can see the dialog turn it off.
  bool convertShown = true;
  remote::CreateOptions cells;
  FakeTimers noAnswer;
  FakeTimers sendWait;
  std::unique_ptr<TfrmCreate> dialog;
};

}  // namespace

TEST_F(CreateDialog, AsksForTheOptionsAndSaysSoWhenNoneCome) {
  open(2);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create"));
  // Opening sends exactly one frame, the create-settings request.
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], remote::buildRequest(remote::Request::CreateSettings));
  // The options reply is awaited for 3000 ms.
  EXPECT_EQ(noAnswer.state->starts, std::vector<int>{3000});
  // Close and the option controls stay disabled until the options come or the wait runs out.
  EXPECT_FALSE(dialog->btnCreateClose->isEnabled());
  EXPECT_FALSE(dialog->checkBox(F::AutoThreadCut)->isEnabled());
  // When the wait runs out, Close is enabled again but Default stays off, and one box asks for
  // another try.
  noAnswer.fire();
  EXPECT_TRUE(dialog->btnCreateClose->isEnabled());
  EXPECT_FALSE(dialog->btnCreateDefault->isEnabled());
  EXPECT_TRUE(boxesShown(1));
  EXPECT_EQ(lastBoxText(), QStringLiteral("It could not get data.Please try again."));
}

TEST_F(CreateDialog, StoresAndShowsTheAnswer) {
  open(2);
  answer();
  EXPECT_TRUE(dialog->hasData());
  // A flag byte of 2 counts as on and is stored in the cells as 1.
  EXPECT_TRUE(dialog->checkBox(F::ThreadBreakBack)->isChecked()) << "a flag of 2 is on";
  EXPECT_EQ(cells[F::ThreadBreakBack], 1);
  EXPECT_FALSE(dialog->checkBox(F::AllHeadMending)->isChecked());
  EXPECT_TRUE(dialog->checkBox(F::StitchSweep)->isChecked());
  TfrmCreate::NumericGroup& cut = dialog->numeric(F::CutAtJump);
  // The record's CutAtJump 9 comes out as 8 in the bar, the value and the edit.
  EXPECT_EQ(cut.bar->value(), 8);
  EXPECT_EQ(cut.value, 8);
  EXPECT_EQ(cut.edit->text(), QStringLiteral("8"));
  // WidthDataLimit 0 comes out as 1 on its bar.
  EXPECT_EQ(dialog->numeric(F::WidthDataLimit).bar->value(), 1);
  EXPECT_EQ(dialog->numeric(F::SweepLength).edit->text(), QStringLiteral("0.4"));
  TfrmCreate::NumericGroup& adjust = dialog->numeric(F::AdjustWidthAllPattern);
  // 0xFB is -5 tenths, shown as "-0.5" with the bar at -5.
  EXPECT_EQ(adjust.edit->text(), QStringLiteral("-0.5"));
  EXPECT_EQ(adjust.bar->value(), -5);
  EXPECT_EQ(dialog->dataFormatItems->checkedButton()->text(), QStringLiteral("Taj / Zvo"));
  EXPECT_EQ(dialog->traceTypeItems->checkedButton()->text(), QStringLiteral("Square"));
  // The record ends with a cap frame, and the panel is told to show a cap that is not wide.
  EXPECT_EQ(capShown, std::make_pair(true, false));
  EXPECT_FALSE(convertShown);
  EXPECT_TRUE(dialog->btnCreateClose->isEnabled());
  EXPECT_TRUE(dialog->btnCreateDefault->isEnabled());

  // Set sends what is shown.
  const std::size_t before = link.sent.size();
  // Each Set is followed by a Ready answer to its busy check, so each sends its own frame.
  adjust.set->click();
  busyCheckAnswers(MachineState::Ready);
  cut.set->click();
  busyCheckAnswers(MachineState::Ready);
  dialog->traceTypeItems->button(1)->click();  // "Square" again: 0
  busyCheckAnswers(MachineState::Ready);
  // The three sends are W with 0xFB as held, F with the 8 shown, and V 0 for the "Square" button.
  EXPECT_EQ(settingsSent(before), (std::vector<Bytes>{fc('W', 0xFB), fc('F', 8), fc('V', 0)}));
  // Each send starts the send wait with 700 ms.
  EXPECT_EQ(sendWait.state->starts, (std::vector<int>{700, 700, 700}));

  // Out-of-range choices leave the radio groups; a short answer is ignored.
  Bytes odd = Record;
  // Index 18 (DataFormat) and index 21 (TraceType) get values outside their groups, and index 3
  // turns a flag off.
  odd[18] = 7;
  odd[21] = 2;
  odd[3] = 0;
  answer(odd);
  // The groups keep the checks they already had, id 1 each.
  EXPECT_EQ(dialog->dataFormatItems->checkedId(), 1);
  EXPECT_EQ(dialog->traceTypeItems->checkedId(), 1);
  EXPECT_FALSE(dialog->checkBox(F::AutoThreadCut)->isChecked());
  // A record one byte short changes neither the check box nor the cell.
  link.reply(optionsReply(Bytes(Record.begin(), Record.end() - 1)));
  EXPECT_FALSE(dialog->checkBox(F::AutoThreadCut)->isChecked());
  EXPECT_EQ(cells[F::AutoThreadCut], 0);
  // The operator is told to ask again.
  EXPECT_TRUE(boxesShown(1));
  EXPECT_EQ(lastBoxText(), QStringLiteral("It could not get data.Please try again."));
}

TEST_F(CreateDialog, TypedMillimetres) {
  open(2);
  answer();
  TfrmCreate::NumericGroup& sweep = dialog->numeric(F::SweepLength);
  // "0.57" is cut back to one decimal: the bar goes to 5 and the edit shows "0.5".
  sweep.edit->setText(QStringLiteral("0.57"));
  EXPECT_EQ(sweep.bar->value(), 5);
  EXPECT_EQ(sweep.edit->text(), QStringLiteral("0.5"));
  // Typed one key at a time: a value the track bar limits stays in the edit until it is left.
  sweep.edit->clear();
  // Each keystroke is applied as its own setText, so "0." passes through as an entry in progress
  // before "0.7".
  for (const char* typed : {"0", "0.", "0.7"}) sweep.edit->setText(QString::fromLatin1(typed));
  EXPECT_EQ(sweep.bar->value(), 7);
  EXPECT_EQ(sweep.edit->text(), QStringLiteral("0.7"));
  // Letters empty the edit while the bar keeps 7.
  sweep.edit->setText(QStringLiteral("abc"));
  EXPECT_TRUE(sweep.edit->text().isEmpty());
  EXPECT_EQ(sweep.bar->value(), 7);
  const std::size_t before = link.sent.size();
  // With the edit empty, Set sends nothing and shows "No data".
  sweep.set->click();
  busyCheckAnswers(MachineState::Ready);
  EXPECT_TRUE(settingsSent(before).empty());
  EXPECT_TRUE(boxesShown(1));
  EXPECT_EQ(lastBoxText(), QStringLiteral("No data"));
  // The whole-number edits.
  TfrmCreate::NumericGroup& width = dialog->numeric(F::WidthDataLimit);
  width.edit->setText(QStringLiteral("12"));
  EXPECT_EQ(width.value, 12);
  // A decimal is refused in a whole-number edit, and the edit goes back to "12".
  width.edit->setText(QStringLiteral("1.5"));
  EXPECT_EQ(width.edit->text(), QStringLiteral("12"));
  // The up arrow steps the value by one, from 12 to 13, and updates the edit.
  width.arrows->up->click();
  EXPECT_EQ(width.value, 13);
  EXPECT_EQ(width.edit->text(), QStringLiteral("13"));
}

TEST_F(CreateDialog, InTheMenuOnlySixteenCheckBoxesSend) {
  // Type 12 enables every option, so each check box can be clicked.
  open(12);  // every option enabled
  answer();
  struct Control {
    const char* name;
    std::function<void()> use;
    bool sends;
  };
  // None of these send while the machine is in its menu, and each brings up a box.
  std::vector<Control> controls = {
      {"Default set", [&] { dialog->btnCreateDefault->click(); }, false},
      {"CutAtJump", [&] { setButton(F::CutAtJump)->click(); }, false},
      {"WidthDataLimit", [&] { setButton(F::WidthDataLimit)->click(); }, false},
      {"SweepLength", [&] { setButton(F::SweepLength)->click(); }, false},
      {"AdjustWidthAllPattern", [&] { setButton(F::AdjustWidthAllPattern)->click(); }, false},
      {"DataFormat", [&] { dialog->dataFormatItems->button(3)->click(); }, false},
      {"TraceType", [&] { dialog->traceTypeItems->button(0)->click(); }, false},
  };
  // Every flag in the option table is added. Only KeepNullData and SkipNullData are expected to be
  // refused in the menu.
  for (const remote::CreateOptionInfo& info : remote::createOptionTable()) {
    if (info.kind != remote::CreateKind::Flag) continue;
    const bool refused = info.field == F::KeepNullData || info.field == F::SkipNullData;
    controls.push_back({info.control, [this, field = info.field] { dialog->checkBox(field)->click(); }, !refused});
  }
  std::size_t boxCount = 0;
  int sending = 0;
  for (const Control& control : controls) {
    const std::size_t before = link.sent.size();
    control.use();
    // The machine answers every busy check with Menu.
    busyCheckAnswers(MachineState::Menu);
    EXPECT_EQ(settingsSent(before).size(), control.sends ? 1u : 0u) << control.name;
    if (control.sends) {
      ++sending;
      EXPECT_EQ(link.state, MachineState::Menu) << control.name << " does not mark the machine busy";
    } else {
      // Each refusal adds exactly one box, so the count grows by one per refused control.
      ASSERT_TRUE(boxesShown(++boxCount)) << control.name;
      EXPECT_EQ(lastBoxText(), QStringLiteral("Machine is \"MENU\".")) << control.name;
    }
    // After every send or refusal the dialog is enabled again.
    EXPECT_TRUE(dialog->isEnabled());
  }
  // 16 of the table's flags send in the menu.
  EXPECT_EQ(sending, 16);
  // The refused radio groups show the machine's choice again.
  EXPECT_EQ(dialog->dataFormatItems->checkedId(), 1);
  EXPECT_EQ(dialog->traceTypeItems->checkedId(), 1);
}

TEST_F(CreateDialog, ARefusedSendPutsTheCheckBoxBack) {
  open(2);
  answer();
  QCheckBox* cut = dialog->checkBox(F::AutoThreadCut);
  ASSERT_TRUE(cut->isChecked());
  // Sent: the machine holds the new state.
  cut->click();
  busyCheckAnswers(MachineState::Ready);
  EXPECT_EQ(settingsSent().back(), fc('D', 0));
  EXPECT_FALSE(cut->isChecked());
  // Busy: nothing goes out and the box shows what the machine holds.
  const std::size_t before = link.sent.size();
  // The box flips as soon as it is clicked. The dialog is disabled until the busy check is
  // answered.
  cut->click();
  EXPECT_TRUE(cut->isChecked());
  EXPECT_FALSE(dialog->isEnabled()) << "no second send while the check runs";
  busyCheckAnswers(MachineState::Busy);
  EXPECT_TRUE(settingsSent(before).empty());
  // A busy answer sends nothing and puts the box back to what the machine holds.
  EXPECT_FALSE(cut->isChecked());
  EXPECT_TRUE(boxesShown(1));
  EXPECT_EQ(lastBoxText(), QStringLiteral("Machine is busy"));
  // The machine goes between its answer and the send: nothing is taken, the box goes back.
  cut->click();
  // Ready is reported but the link drops before the posted send runs. Nothing goes out, and the
  // box is put back.
  link.report(MachineState::Ready);
  link.connected = false;
  runPosted();
  EXPECT_TRUE(settingsSent(before).empty());
  EXPECT_FALSE(cut->isChecked());
}

TEST_F(CreateDialog, DefaultSetSendsTheTypesDefaultsAndShowsThem) {
  open(4);
  Bytes record = Record;
  record[2] = 0;   // SlowMendOut
  record[7] = 1;   // FullLengthCut
  record[24] = 1;  // WideCapMode
  answer(record);
  // Answering No to "Sure?" sends nothing, yet the machine is still left marked busy.
  boxes.yesNoAnswer = mrNo;
  std::size_t before = link.sent.size();
  dialog->btnCreateDefault->click();
  busyCheckAnswers(MachineState::Ready);
  ASSERT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(boxes.questions[0].caption, QStringLiteral("INFORMATION"));
  EXPECT_EQ(boxes.questions[0].text, QStringLiteral("Sure?"));
  EXPECT_TRUE(settingsSent(before).empty());
  EXPECT_EQ(link.state, MachineState::Busy) << "marked busy";

  boxes.yesNoAnswer = mrYes;
  before = link.sent.size();
  dialog->btnCreateDefault->click();
  busyCheckAnswers(MachineState::Ready);
  // Template 4 with SlowMendOut 1, FullLengthCut, WideCapMode from the cells, the cap frame.
  Bytes expected = remote::buildCreateDefaults(
      {1, 0, 1, 1, 1, 3, 1, 1, 1, 0, 1, 1, 13, 0, 0, 0, 1, 4, 0, 0, 0, 1, 0, 0, 1});
  EXPECT_EQ(settingsSent(before), std::vector<Bytes>{expected});
  EXPECT_TRUE(dialog->checkBox(F::SlowMendOut)->isChecked());
  EXPECT_TRUE(dialog->checkBox(F::QuickStartMode)->isChecked());
  EXPECT_EQ(dialog->numeric(F::WidthDataLimit).value, 13);
  EXPECT_EQ(dialog->numeric(F::AdjustWidthAllPattern).edit->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog->traceTypeItems->checkedButton()->text(), QStringLiteral("Outline"));
  // The cells still hold the answered SweepLength, 4.
  EXPECT_EQ(cells[F::SweepLength], 4);
  // The operator's next radio click sends.
  before = link.sent.size();
  // Once the defaults are applied, a radio click sends S with the button's id.
  dialog->dataFormatItems->button(2)->click();
  busyCheckAnswers(MachineState::Ready);
  EXPECT_EQ(settingsSent(before), std::vector<Bytes>{fc('S', 2)});
}

TEST_F(CreateDialog, TypeFiveLeavesFourOptionsDisabledWithTheirState) {
  open(5);
  answer();
  for (F field : {F::ThreadBreakBack, F::FullLengthCut, F::ThreadBackLong, F::LockStitchAtStart})
    EXPECT_FALSE(dialog->checkBox(field)->isEnabled()) << remote::createOptionInfo(field).control;
  EXPECT_TRUE(dialog->checkBox(F::ThreadBreakBack)->isChecked());
  EXPECT_TRUE(dialog->checkBox(F::LockStitchAtStart)->isChecked());
  EXPECT_TRUE(dialog->checkBox(F::AllHeadMending)->isEnabled());
  EXPECT_FALSE(dialog->checkBox(F::Trace)->isEnabled());
  // The CutAtJump group stays enabled under type 5.
  EXPECT_TRUE(dialog->numeric(F::CutAtJump).group->isEnabled());
}

TEST_F(CreateDialog, NothingIsSentBeforeTheOptionsCame) {
  open(2);
  // The controls are disabled; a Set reached anyway finds no data.
  dialog->btnCreateDefault->setEnabled(true);
  const std::size_t before = link.sent.size();
  dialog->btnCreateDefault->click();
  busyCheckAnswers(MachineState::Ready);
  EXPECT_TRUE(settingsSent(before).empty());
  ASSERT_TRUE(boxesShown(1));
  // The refusal box has the caption "ERROR".
  EXPECT_EQ(boxes.boxes.back().caption, QStringLiteral("ERROR"));
  EXPECT_EQ(lastBoxText(), QStringLiteral("Data do not exist."));
}
