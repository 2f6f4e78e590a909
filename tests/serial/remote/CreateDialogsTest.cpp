// zorvolink's letter and data-creation dialogs on their own, offscreen: the panel's ready
// check, send and refusal box played by the test, the timers fired by it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <memory>
#include <vector>

#include "common/protocol/remote/CreateOptions.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"

namespace {

using namespace std::chrono_literals;
using linktest::FakeTimers;
using remote::CreateField;
using F = CreateField;

// The frame header every set frame starts with: six zero bytes, 'U' '<' 'U', 'M'.
Bytes head(std::uint8_t length) { return {0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 0x4D, length, 0x00}; }

// Builds a one-option set frame. The length byte 8 counts the eight bytes appended after the
// header. For example, fc('S', 3) ends in 0x46 0x43 0xFF 0x2F 0x53 0x03 0x0D 0x00.
Bytes fc(char letter, std::uint8_t value) {
  Bytes frame = head(8);
  frame.insert(frame.end(), {0x46, 0x43, 0xFF, 0x2F, static_cast<std::uint8_t>(letter), value, 0x0D, 0x00});
  return frame;
}

// The whole default-set frame around 25 option bytes.
Bytes defaults(const Bytes& options) {
  // The length byte 0x1E (30) is the three leading letters, plus the 25 option bytes, plus the two
  // closing bytes. It only matches the frame when `options` holds exactly 25 bytes.
  Bytes frame = head(0x1E);
  frame.insert(frame.end(), {'R', 'C', 'R'});
  frame.insert(frame.end(), options.begin(), options.end());
  frame.insert(frame.end(), {0x0D, 0x00});
  return frame;
}

// The machine's record, byte i for letter 'A' + i.
//                        A  B  C  D  E  F  G  H  I  J  K  L  M   N  O  P  Q  R  S  T  U  V  W     X  Y
const Bytes Record = {2, 1, 0, 7, 1, 3, 1, 1, 1, 0, 1, 0, 5, 0, 0, 0, 0, 4, 1, 1, 0, 0, 0xFB, 1, 1};

// Wraps a record in the frame the machine answers with, so tests can feed it to the dialog as if
// the link had delivered it.
Bytes reply(const Bytes& record) { return serialtest::machineFrame('M', "RCR", record); }

// The panel as the dialogs see it.
class PanelPlay : public ::testing::Test {
 protected:
  // Every callback only counts or records into the fixture's fields, so a test can set `ready` and
  // `failures` beforehand and read `checks`, `sent`, `refusals` and `resets` afterwards. Timers
  // come from the fake factory, so nothing expires until a test fires it.
  RemoteDialogPolicy policy() {
    RemoteDialogPolicy own;
    own.checkReady = [this] {
      ++checks;
      return ready;
    };
    // The frame is recorded before the failure countdown is checked. Failed sends therefore still
    // appear in `sent`, which later tests compare against. Each failure consumes one unit of
    // `failures`.
    own.send = [this](ByteView frame) {
      sent.emplace_back(frame.begin(), frame.end());
      if (failures > 0) {
        --failures;
        return false;
      }
      return true;
    };
    own.sendRefused = [this](QWidget*) { ++refusals; };
    own.resetReceiveState = [this] { ++resets; };
    own.timers = timers.factory();
    return own;
  }

  FakeTimers timers;
  serialtest::RecordingBoxes boxes;
  std::vector<Bytes> sent;
  bool ready = true;
  int checks = 0;
  int failures = 0;  // sends that fail from now on
  int refusals = 0;
  int resets = 0;
};

// ---- data-creation options ---------------------------------------------------------------

class SerialCreateDialog : public PanelPlay {
 protected:
  // `typeCode` is read lazily by the panel's first callback, so the machine type is whatever the
  // latest open set. The policy says the panel has already asked for the options, so the dialog
  // sends nothing at open. It waits 1000 ms for a reply and 500 ms after a send. The other two
  // panel callbacks record which cap and convert indicators the dialog asks the panel to show.
  // Reopening replaces the previous dialog held by the unique_ptr.
  void open(int type) {
    typeCode = type;
    RemoteDialogPolicy own = policy();
    own.createType = remote::ownCreateType;
    own.dialogSendsRequest = false;
    own.messageBoxes = true;
    own.createNoReplyMilliseconds = 1000;
    own.createSendWaitMilliseconds = 500;
    own.closeWithoutReply = true;
    own.createConvertCapEnabledAtStart = true;
    own.createWideCapLetter = 'Y';
    TfrmCreate::Panel panel{[this] { return typeCode; }, [this](bool cap, bool wide) { capShown = {cap, wide}; },
                            [this](bool on) { convertShown = on; }};
    dialog = std::make_unique<TfrmCreate>(nullptr, std::move(panel), std::move(own), nullptr);
    dialog->SetOptionCells(&cells);
    dialog->show();
  }
  // Defaults to the shared record, so most tests see the same starting cells.
  void answer(const Bytes& record = Record) {
    const Bytes frame = reply(record);
    dialog->ReceiveCreateSettings(FrameView(frame.data(), frame.size()));
  }
  // The create dialog makes its reply timer first and its send-wait timer second, so the fake
  // timers are reached by index in that order.
  FakeTimers::Timer& replyTimer() { return timers[0]; }
  FakeTimers::Timer& sendWait() { return timers[1]; }

  int typeCode = 0;
  std::pair<bool, bool> capShown{false, false};
  bool convertShown = false;
  remote::CreateOptions cells;
  std::unique_ptr<TfrmCreate> dialog;
};

// A missing reply must leave the dialog unusable: Close stays disabled while waiting. On expiry
// the dialog is rejected, the receive state is reset once and one error box appears.
TEST_F(SerialCreateDialog, WaitsOneSecondForTheOptionsThenClosesWithAnError) {
  open(2);
  EXPECT_TRUE(sent.empty()) << "the panel has asked already";
  ASSERT_TRUE(replyTimer().armed);
  EXPECT_EQ(replyTimer().interval, 1000ms);
  EXPECT_FALSE(dialog->btnCreateClose->isEnabled());
  replyTimer().fire();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(resets, 1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
}

// A reply one byte short (24 option bytes, a 33-byte frame) is dropped without touching the cells.
// The operator is told to ask again.
TEST_F(SerialCreateDialog, StoresAndShowsAReplyAndIgnoresAShortOne) {
  open(9);
  const Bytes shortReply = serialtest::machineFrame('M', "RCR", Bytes(24, 1));
  ASSERT_EQ(shortReply.size(), 33u);
  dialog->ReceiveCreateSettings(FrameView(shortReply.data(), shortReply.size()));
  EXPECT_FALSE(dialog->hasData());
  EXPECT_EQ(cells, remote::CreateOptions{});
  // The operator is told to ask again, in a box shown once the reply's handler has returned.
  boxes.showPosted();
  const std::vector<formtest::RecordedBox> askAgain = {
      {MessageBoxKind::Icon::Information, QStringLiteral("ERROR"),
       QStringLiteral("It could not get data.Please try again.")}};
  EXPECT_EQ(boxes.boxes, askAgain);

  answer();
  EXPECT_TRUE(dialog->hasData());
  // D arrives as 7 but is stored as 1. W arrives as 0xFB, which read as a signed byte is -5, so
  // the bar shows -5 and the edit shows -5 tenths, "-0.5". The record's 4 is shown as 0.4 the same
  // way.
  EXPECT_EQ(cells[F::AutoThreadCut], 1) << "byte 3 = 7 is stored as 1";
  EXPECT_TRUE(dialog->checkBox(F::AutoThreadCut)->isChecked());
  EXPECT_EQ(cells[F::ThreadBreakBack], 1);
  EXPECT_EQ(cells[F::CutAtJump], 3);
  EXPECT_EQ(cells[F::AdjustWidthAllPattern], 0xFB);
  EXPECT_EQ(dialog->numeric(F::AdjustWidthAllPattern).edit->text(), QStringLiteral("-0.5"));
  EXPECT_EQ(dialog->numeric(F::AdjustWidthAllPattern).bar->value(), -5);
  EXPECT_EQ(dialog->numeric(F::SweepLength).edit->text(), QStringLiteral("0.4"));
  EXPECT_EQ(dialog->traceTypeItems->checkedButton()->text(), QStringLiteral("Square")) << "V = 0";
  EXPECT_EQ(dialog->dataFormatItems->checkedId(), 1);
  EXPECT_TRUE(convertShown) << "X set";
  EXPECT_EQ(capShown, std::make_pair(true, true)) << "K and Y set: the wide cap";
  EXPECT_TRUE(dialog->btnCreateClose->isEnabled());
  EXPECT_TRUE(dialog->btnCreateDefault->isEnabled());

  // Setting V (byte 21) to 1 flips the trace group to Outline. Clearing Y (byte 24) turns the cap
  // indicator to the normal one while K stays set.
  Bytes outline = Record;
  outline[21] = 1;
  outline[24] = 0;
  answer(outline);
  EXPECT_EQ(dialog->traceTypeItems->checkedButton()->text(), QStringLiteral("Outline")) << "V = 1";
  EXPECT_EQ(capShown, std::make_pair(true, false)) << "K alone: the normal cap";
  // Once any reply has arrived, the reply timer firing neither closes the dialog nor posts another
  // box.
  replyTimer().fire();
  EXPECT_TRUE(dialog->isVisible()) << "a reply came";
  boxes.showPosted();
  EXPECT_EQ(boxes.boxes, askAgain) << "no box once a reply came";
}

// Which options each machine type leaves disabled, by their record letters.
struct ProfileCase {
  // Machine type code passed to open.
  int type;
  // Record letters whose controls must be disabled for that type. An empty string means every
  // option is enabled.
  const char* disabled;
};

// Each option's letter is 'A' plus its field index, matching the record layout. Cap frame has no
// control of its own and is skipped. The control checked depends on the option's kind: a check box
// for flags, the group box for the two radio groups, and the value group for numbers.
TEST_F(SerialCreateDialog, EnablesTheOptionsByMachineType) {
  const std::vector<ProfileCase> cases = {{1, "YTUBC"}, {2, "YTU"}, {3, "YTUH"}, {5, "YTUHAJI"}, {9, ""}};
  for (const ProfileCase& c : cases) {
    open(c.type);
    answer();
    for (const remote::CreateOptionInfo& info : remote::createOptionTable()) {
      if (info.field == F::CapFrame) continue;
      // For example, field index 12 gives 'M', and 'M' is absent from every disabled list, so it
      // is enabled for every type.
      const char letter = static_cast<char>('A' + static_cast<int>(info.field));
      const bool expected = std::string_view(c.disabled).find(letter) == std::string_view::npos;
      QWidget* control = info.kind == remote::CreateKind::Flag ? static_cast<QWidget*>(dialog->checkBox(info.field))
                         : info.field == F::DataFormat         ? static_cast<QWidget*>(dialog->rgDataFormat)
                         : info.field == F::TraceType          ? static_cast<QWidget*>(dialog->rgTraceType)
                                                               : static_cast<QWidget*>(dialog->numeric(info.field).group);
      EXPECT_EQ(control->isEnabled(), expected) << "type " << c.type << " option " << letter;
    }
  }
}

// Answering with an all-zero record and then clearing the cells means any nonzero cell afterwards
// must come from a successful send. Each click runs the ready check once before its frame goes
// out, and then arms the 500 ms send wait.
TEST_F(SerialCreateDialog, EachChangeSendsOneFrameAfterTheCheckAndTheCellFollowsOnlyASentOne) {
  open(9);
  answer(Bytes(25, 0));
  cells = remote::CreateOptions{};
  dialog->checkBox(F::KeepNullData)->click();
  EXPECT_EQ(checks, 1);
  ASSERT_EQ(sent.size(), 1u);
  // This is fc('N', 1) written out: letter 0x4E with value 1.
  EXPECT_EQ(sent[0], (Bytes{0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 0x4D, 0x08, 0x00, 0x46, 0x43, 0xFF, 0x2F, 0x4E, 0x01, 0x0D, 0x00}));
  EXPECT_EQ(cells[F::KeepNullData], 1);
  ASSERT_TRUE(sendWait().armed);
  EXPECT_EQ(sendWait().interval, 500ms);

  TfrmCreate::NumericGroup& adjust = dialog->numeric(F::AdjustWidthAllPattern);
  // A bar value of -5 goes out as its byte 0xFB, the same byte the machine reported.
  adjust.bar->setValue(-5);
  adjust.set->click();
  EXPECT_EQ(sent.back(), fc('W', 0xFB));
  EXPECT_EQ(cells[F::AdjustWidthAllPattern], 0xFB);

  dialog->checkBox(F::WideCapMode)->click();
  // The wide cap option is sent under the letter configured in open. The panel is told the wide
  // cap is now shown without the normal one.
  EXPECT_EQ(sent.back(), fc('Y', 1)) << "zorvolink's machines take the record letter";
  EXPECT_EQ(capShown, std::make_pair(false, true));

  dialog->checkBox(F::ConvertCap)->click();
  EXPECT_EQ(sent.back(), fc('X', 1));
  EXPECT_TRUE(convertShown);

  // A check box whose send fails goes back to its cell, which stays.
  failures = 1;
  dialog->checkBox(F::Trace)->click();
  EXPECT_EQ(sent.back(), fc('T', 1));
  EXPECT_FALSE(dialog->checkBox(F::Trace)->isChecked());
  EXPECT_EQ(cells[F::Trace], 0);
  EXPECT_EQ(refusals, 1);

  // An emptied value edit: "No data", nothing sent.
  const std::size_t before = sent.size();
  // An empty value edit stops before the ready check and the send. The dialog stays open after the
  // information box.
  dialog->numeric(F::SweepLength).edit->clear();
  dialog->numeric(F::SweepLength).set->click();
  EXPECT_EQ(sent.size(), before);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(boxes.boxes.back().caption, QStringLiteral("INFORMATION"));
  EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("No data"));
  EXPECT_TRUE(dialog->isVisible());
}

// Width limit accepts only whole numbers: "1." is rejected and the edit returns to the working
// value 12. "99" is clamped to 13, and 13 is what the Set button sends as M. Sweep length takes
// tenths: a lone "." is kept without moving the bar, and "0.35" moves it to 3. "4a" empties the
// edit instead of raising a box.
TEST_F(SerialCreateDialog, AValueEditNeverRaisesAConversionError) {
  open(9);
  answer();
  TfrmCreate::NumericGroup& width = dialog->numeric(F::WidthDataLimit);
  width.edit->setText(QStringLiteral("12"));
  EXPECT_EQ(width.bar->value(), 12);
  width.edit->setText(QStringLiteral("1."));
  EXPECT_EQ(width.edit->text(), QStringLiteral("12")) << "back to the working value";
  EXPECT_EQ(width.bar->value(), 12);
  width.edit->setText(QStringLiteral("99"));
  EXPECT_EQ(width.bar->value(), 13);
  width.set->click();
  EXPECT_EQ(sent.back(), fc('M', 13));

  TfrmCreate::NumericGroup& sweep = dialog->numeric(F::SweepLength);
  sweep.bar->setValue(6);
  sweep.edit->setText(QStringLiteral("."));
  EXPECT_EQ(sweep.bar->value(), 6) << "not yet a number";
  sweep.edit->setText(QStringLiteral("0.35"));
  EXPECT_EQ(sweep.bar->value(), 3);
  sweep.edit->setText(QStringLiteral("4a"));
  EXPECT_EQ(sweep.edit->text(), QString());
  EXPECT_TRUE(boxes.boxes.empty());
}

// Focusing the bar records its value 5 as the restore point. After the send of 9 fails, the bar,
// the edit and the cell all return to 5.
TEST_F(SerialCreateDialog, AFailedWidthLimitSetPutsTheTrackBarBackToWhereItTookTheFocus) {
  open(9);
  answer();  // M = 5
  TfrmCreate::NumericGroup& width = dialog->numeric(F::WidthDataLimit);
  ASSERT_EQ(width.bar->value(), 5);
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(width.bar, &focus);
  width.bar->setValue(9);
  failures = 1;
  width.set->click();
  EXPECT_EQ(sent.back(), fc('M', 9));
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(width.bar->value(), 5);
  EXPECT_EQ(width.edit->text(), QStringLiteral("5"));
  EXPECT_EQ(cells[F::WidthDataLimit], 5);

  // The cut-at-jump group keeps only its last sent value: none yet, 0.
  TfrmCreate::NumericGroup& cut = dialog->numeric(F::CutAtJump);
  cut.bar->setValue(6);
  failures = 1;
  cut.set->click();
  EXPECT_EQ(cut.bar->value(), 0);
  EXPECT_EQ(cells[F::CutAtJump], 3);
}

// With two failures, the first send (S 3) fails and the dialog resends the machine's value S 1,
// which also fails. Only one refusal is counted for the pair, and the group and cell stay at 1.
TEST_F(SerialCreateDialog, AFailedDataFormatSaysSoOnceAndSendsTheMachinesValueOnce) {
  open(9);
  answer();  // S = 1
  failures = 2;
  dialog->dataFormatItems->button(3)->click();  // "Zsk"
  EXPECT_EQ(sent, (std::vector<Bytes>{fc('S', 3), fc('S', 1)}));
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(dialog->dataFormatItems->checkedId(), 1);
  EXPECT_EQ(cells[F::DataFormat], 1);

  // The next change is told again when it fails.
  failures = 1;
  dialog->dataFormatItems->button(2)->click();
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(sent.back(), fc('S', 1)) << "sent again, and went out";
  EXPECT_EQ(dialog->dataFormatItems->checkedId(), 1);
}

// A refused ready check closes the dialog before any frame is sent. The cell keeps the value that
// came with the reply.
TEST_F(SerialCreateDialog, ARefusedCheckClosesTheDialogAndSendsNothing) {
  open(9);
  answer();
  ready = false;
  dialog->checkBox(F::CutAtNullJump)->click();
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(cells[F::CutAtNullJump], 1);
}

// Without data, the convert cap box is enabled only so a click can be undone with an error. The
// default button also gives the error, without asking and without any ready check, which makes two
// identical boxes.
TEST_F(SerialCreateDialog, BeforeAnyReplyOnlyConvertCapIsEnabledAndNothingIsSent) {
  open(9);
  EXPECT_TRUE(dialog->checkBox(F::ConvertCap)->isEnabled());
  EXPECT_FALSE(dialog->checkBox(F::AutoThreadCut)->isEnabled());
  dialog->checkBox(F::ConvertCap)->click();
  EXPECT_FALSE(dialog->checkBox(F::ConvertCap)->isChecked());
  dialog->btnCreateDefaultClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(checks, 0);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  for (const auto& box : boxes.boxes) {
    EXPECT_EQ(box.caption, QStringLiteral("ERROR"));
    EXPECT_EQ(box.text, QStringLiteral("Data do not exist."));
  }
  EXPECT_TRUE(boxes.questions.empty());
}

// The default frame by machine type: the template of the type with B, C, H, K, T, U and Y put
// in, from the table of the five templates.
struct DefaultCase {
  // Machine type passed to open.
  int type;
  // Expected option bytes, A to Y, in record order.
  Bytes options;  // bytes 15 to 39 of the frame sent
};

// Setting record byte 2 to 1 gives the cells listed above. Byte 10 (K) is left out of the cell
// comparison. The check boxes for L, Q and X and the data format group must show the template's
// values; S is 0 in every template, so the checked id is 0.
TEST_F(SerialCreateDialog, DefaultSetSendsTheTemplateOfTheTypeAndShowsIt) {
  // Cells B 1, C 1, H 1, K 1, T 1, U 0, Y 1.
  Bytes record = Record;
  record[2] = 1;
  //                                 A  B  C  D  E  F  G  H  I  J  K  L  M   N  O  P  Q  R  S  T  U  V  W  X  Y
  const std::vector<DefaultCase> cases = {{4, {1, 0, 1, 1, 1, 3, 1, 1, 1, 0, 1, 1, 13, 0, 0, 0, 1, 4, 0, 1, 0, 1, 0, 0, 1}},
                                          {7, {1, 0, 0, 1, 1, 3, 1, 1, 1, 0, 1, 1, 13, 0, 0, 0, 1, 4, 0, 1, 0, 1, 0, 0, 1}},
                                          {0, {1, 0, 1, 1, 1, 3, 1, 1, 1, 0, 1, 1, 13, 0, 0, 0, 1, 4, 0, 1, 0, 1, 0, 0, 1}},
                                          {1, {1, 1, 1, 1, 1, 3, 1, 0, 1, 0, 1, 0, 13, 0, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1, 1}}};
  // Each case starts from cleared sends and questions, with Yes answered to the confirmation.
  for (const DefaultCase& c : cases) {
    sent.clear();
    boxes.questions.clear();
    open(c.type);
    answer(record);
    boxes.yesNoAnswer = mrYes;
    dialog->btnCreateDefault->click();
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(boxes.questions[0].text, QStringLiteral("Sure?"));
    ASSERT_EQ(sent.size(), 1u) << "type " << c.type;
    EXPECT_EQ(sent[0], defaults(c.options)) << "type " << c.type;
    for (std::size_t i = 0; i < 25; ++i) {
      if (i != 10) {
        EXPECT_EQ(cells.bytes[i], c.options[i]) << "type " << c.type << " byte " << i;
      }
    }
    EXPECT_EQ(dialog->checkBox(F::QuickStartMode)->isChecked(), c.options[11] == 1);
    EXPECT_EQ(dialog->checkBox(F::StitchSweep)->isChecked(), c.options[16] == 1);
    EXPECT_EQ(dialog->checkBox(F::ConvertCap)->isChecked(), c.options[23] == 1);
    EXPECT_EQ(dialog->dataFormatItems->checkedId(), 0);
  }
}

// S and V already match the template, so the default set changes neither radio group. Neither
// group is left waiting to skip a change, and the next two clicks each send one frame. Button 1 of
// the trace group sends V 0.
TEST_F(SerialCreateDialog, AfterADefaultSetThatChangedNoRadioGroupTheNextChangeSends) {
  open(9);
  Bytes record = Record;
  record[18] = 0;  // "Auto", as the template
  record[21] = 1;  // "Outline", as the template
  answer(record);
  boxes.yesNoAnswer = mrYes;
  dialog->btnCreateDefault->click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(dialog->dataFormatSkip());
  EXPECT_FALSE(dialog->traceTypeSkip());
  dialog->dataFormatItems->button(2)->click();
  dialog->traceTypeItems->button(1)->click();
  EXPECT_EQ(sent, (std::vector<Bytes>{sent[0], fc('S', 2), fc('V', 0)}));

  // Answered No: nothing sent, and the groups still send.
  boxes.yesNoAnswer = mrNo;
  dialog->btnCreateDefault->click();
  dialog->dataFormatItems->button(3)->click();
  EXPECT_EQ(sent.back(), fc('S', 3));
  EXPECT_EQ(sent.size(), 4u);
}

// ---- letters ------------------------------------------------------------------------------

class SerialLetterDialog : public PanelPlay {
 protected:
  // The letter dialog also sends no request at open. It sizes its frame to the letters, enforces
  // the decimal limit rules, and reads link state and machine state through the fixture's fields.
  void open() {
    RemoteDialogPolicy own = policy();
    own.dialogSendsRequest = false;
    own.closeWithoutReply = true;
    own.messageBoxes = true;
    own.letterFrameSize = remote::LetterFrameSize::Exact;
    own.letterDecimalLimit = true;
    own.linkUp = [this] { return linkUp; };
    own.linkCutOffText = QStringLiteral("A connection is cut off!");
    own.machineState = [this] { return state; };
    dialog = std::make_unique<TfrmMojinui>(nullptr, nullptr, std::move(own));
    dialog->show();
  }
  // Clicks "Close" with the machine in `machineState` once its pause has run.
  void closeAfterPause() {
    // The queued call can only run while the Close click is still processing events, that is,
    // while the dialog waits on its pause. It checks that the newest timer is the 900 ms pause and
    // fires it, so the click returns with the machine state already examined.
    QTimer::singleShot(0, dialog.get(), [this] {
      ASSERT_FALSE(timers.made.empty());
      EXPECT_EQ(timers.made.back()->interval, 900ms);
      timers.made.back()->fire();
    });
    dialog->btnLetterClose->click();
  }

  bool linkUp = true;
  int state = 0;
  std::unique_ptr<TfrmMojinui> dialog;
};

// One typed edit text, the area limit it must yield, and the text the edit must then show.
struct LimitCase {
  const char* typed;
  int limit;
  const char* shown;
};

// Every sequence starts from a fresh dialog at 180. "300" is clamped to 290, "05" becomes 5, and a
// lone "." is shown but leaves the limit at 180. "25x" reverts to "25". "1." and "1.5" are kept as
// typed while the limit stays 1. Bar and up-down always follow the limit, and moving the bar
// rewrites the edit.
TEST_F(SerialLetterDialog, LimitEditRules) {
  const std::vector<std::vector<LimitCase>> sequences = {
      {{"300", 290, "290"}},
      {{"0", 0, "0"}, {"05", 5, "5"}},
      {{".", 180, "."}},
      {{"25", 25, "25"}, {"25x", 25, "25"}},
      {{"1", 1, "1"}, {"1.", 1, "1."}, {"1.5", 1, "1.5"}},
  };
  for (const auto& sequence : sequences) {
    open();
    ASSERT_EQ(dialog->areaLimit(), 180);
    for (const LimitCase& step : sequence) {
      dialog->edLimitWidth->setText(QString::fromLatin1(step.typed));
      EXPECT_EQ(dialog->areaLimit(), step.limit) << step.typed;
      EXPECT_EQ(dialog->edLimitWidth->text(), QString::fromLatin1(step.shown)) << step.typed;
      EXPECT_EQ(dialog->tbLimitWidth->value(), step.limit) << step.typed;
      EXPECT_EQ(dialog->udLimitWidth->Position(), step.limit) << step.typed;
    }
  }
  open();
  dialog->tbLimitWidth->setValue(250);
  EXPECT_EQ(dialog->areaLimit(), 250);
  EXPECT_EQ(dialog->edLimitWidth->text(), QStringLiteral("250"));
}

// Characters outside the allowed set are dropped, and the rest of the text is kept. The é and '#'
// go, while lower case, ')' and space stay.
TEST_F(SerialLetterDialog, LettersOutsideTheSetAreRemoved) {
  open();
  dialog->edInputLetter->setText(QStringLiteral("AB"));
  dialog->edInputLetter->setText(QString::fromUtf8("AB\xC3\xA9"));
  EXPECT_EQ(dialog->edInputLetter->text(), QStringLiteral("AB"));
  dialog->edInputLetter->setText(QStringLiteral("A9-,.'/?!&<>(_#"));
  EXPECT_EQ(dialog->edInputLetter->text(), QStringLiteral("A9-,.'/?!&<>(_")) << "the '#' removed";
  dialog->edInputLetter->setText(QStringLiteral("a) z"));
  EXPECT_EQ(dialog->edInputLetter->text(), QStringLiteral("a) z"));
}

// The frame length grows with the letters. Three letters give length byte 0x14 (20) and a 32-byte
// frame. Fifteen letters add twelve bytes: length 32 and a 44-byte frame.
TEST_F(SerialLetterDialog, SetSendsTheLettersAsLongAsTheyAre) {
  open();
  dialog->edInputLetter->setText(QStringLiteral("ABC"));
  dialog->fontItems->button(1)->click();  // "Style2"
  dialog->sizeItems->button(2)->click();  // "7mm"
  dialog->btnLetterOk->click();
  EXPECT_EQ(checks, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Bytes{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'M', 0x14, 0x00, 'L', 'S', 0xFF, 'Y', 0x00, 0x01,
                            0x03, 0x03, 0xB4, 0x00, 0, 0, 0, 0, 'A', 'B', 'C', 0x00, 0x0D, 0x00}));
  EXPECT_TRUE(dialog->isVisible()) << "the operator may send again";

  dialog->edInputLetter->setText(QStringLiteral("ABCDEFGHIJKLMNO"));
  dialog->btnLetterOk->click();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].size(), 44u);
  EXPECT_EQ(sent[1][10], 32);

  // "Close" asks for the pattern information again and looks at the machine 0.9 s later.
  state = 68;
  closeAfterPause();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2], (Bytes{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'R', 0x05, 0x00, 'R', 'I', 0xFF, 0x0D, 0x00}));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Machine is busy"));
  EXPECT_FALSE(dialog->isVisible());
}

// Without a prior Set, Close neither sends nor starts the pause.
TEST_F(SerialLetterDialog, CloseWithoutSetSendsNothing) {
  open();
  dialog->btnLetterClose->click();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(timers.made.empty()) << "no pause";
  EXPECT_FALSE(dialog->isVisible());
}

// A link that is down is checked before the ready check: only the cut-off box, and the dialog
// stays open. Empty letters give a box that is posted later, hence the wait of up to 5000 ms. A
// refused ready check closes the dialog without sending.
TEST_F(SerialLetterDialog, ALinkCutOffKeepsTheDialogARefusalClosesIt) {
  open();
  dialog->edInputLetter->setText(QStringLiteral("A"));
  linkUp = false;
  dialog->btnLetterOk->click();
  EXPECT_EQ(checks, 0);
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("A connection is cut off!"));
  EXPECT_TRUE(dialog->isVisible());

  linkUp = true;
  dialog->edInputLetter->clear();
  dialog->btnLetterOk->click();
  ASSERT_TRUE(linktest::waitFor([&] { return boxes.boxes.size() == 2; }, 5000));
  EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("Please input letter."));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(dialog->isVisible());

  ready = false;
  dialog->edInputLetter->setText(QStringLiteral("A"));
  dialog->btnLetterOk->click();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
