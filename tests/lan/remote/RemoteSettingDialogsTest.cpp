// The offset, adjust, auto-origin and repeat dialogs offscreen, on a session whose machine the
// test plays by hand: what the edits take, what Set sends, and what happens without a reply.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include "common/protocol/Frames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/AdjustControls.h"
#include "common/widgets/params/RepeatControls.h"
#include "common/widgets/remote/TRemoteRepeatForm.h"
#include "common/widgets/remote/TfrmRemoteOrg.h"
#include "common/widgets/remote/ToffsetForm.h"
#include "common/widgets/remote/TremoteAdjustForm.h"
#include "tests/common/protocol/remote/FrameBytes.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"

using framebytes::dump;
using framebytes::hex;

namespace {

// Fixture for the setting dialogs. Members are built in declaration order, so `link` exists before
// `session` takes its address. `waits` backs the session's busy-check waits, while `noReply` backs
// each dialog's reply timeout. Because both are fake, the test decides when they fire and can read
// the delays they were started with.
class RemoteSettings : public ::testing::Test {
 protected:
  // The session gets the fake clock and wait factory before any dialog opens, so every busy check
  // a Set starts runs on test time and can be timed out by hand.
  void SetUp() override { session.setStateWaitParts(clock.clock(), waits.factory()); }
  // Work posted by the last step runs, and ended waits are deleted, while the session and the
  // fakes still exist.
  void TearDown() override {
    runPosted();
    deleteEndedWaits();
  }

  // Each dialog gets a fresh fake timer that shares `noReply.state`. Every dialog's timeout starts
  // therefore land in one `starts` list, and `noReply.fire()` acts as the reply never coming.
  template <typename Dialog>
  std::unique_ptr<Dialog> open() {
    return std::make_unique<Dialog>(&session, nullptr, std::make_unique<FakeTimers::Timer>(noReply.state));
  }

  // Set pressed; the machine answers the busy check with `state` (Busy: no answer in time).
  // The setting frame sent, without its six zero bytes; empty when none was sent.
  QByteArray set(QPushButton* button, int state = MachineState::Ready) {
    // Only frames sent after this count is taken are searched, so setting frames from earlier Sets
    // are never returned.
    const std::size_t before = link.sent.size();
    button->click();
    // Busy means no answer at all. The clock moves 3000 ms and the waits fire, so the busy check
    // runs out instead of being answered.
    if (state == MachineState::Busy) {
      clock.advance(3000);
      waits.fire();
    } else {
      // Any other state is answered at once, as the machine's reply to the busy check.
      link.report(state);
    }
    // The send that follows the busy check's answer may be posted, so posted work has to run
    // before `link.sent` is searched.
    runPosted();
    deleteEndedWaits();
    // The search runs from the newest frame back. A frame longer than 9 bytes with 'M' at index 9
    // is a setting frame. mid(6) drops the six leading zeros, so "55 3C 55 4D ..." starts the
    // result, with 0x4D at index 3.
    for (std::size_t i = link.sent.size(); i > before; --i) {
      const Bytes& frame = link.sent[i - 1];
      if (frame.size() > 9 && frame[9] == 'M') return asBytes(frame).mid(6);
    }
    // An empty result means the Set sent no setting frame, whether it was refused, busy or lacking
    // data.
    return {};
  }

  static QByteArray asBytes(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  }
  static QByteArray expected(const char* text) { return asBytes(hex(text)); }
  // The letters and values are wrapped in an 'M' machine frame and handed to the link as the
  // machine's answer.
  void reply(const char* letters, const Bytes& values) { link.reply(buildMachineFrame('M', letters, values)); }

  FakeSessionLink link;
  MachineSession session{&link};
  FakeClock clock;
  FakeTimers waits;
  FakeTimers noReply;
};

}  // namespace

TEST_F(RemoteSettings, OffsetEditsFollowTheMillimetreRuleAndSetSendsTheLastAcceptedValues) {
  auto dialog = open<ToffsetForm>();
  // Opening the dialog starts the reply timeout exactly once, with 900 ms.
  EXPECT_EQ(noReply.state->starts, std::vector<int>{900});
  ASSERT_FALSE(link.sent.empty());
  // The offset request is the first frame to go out on opening.
  EXPECT_EQ(asBytes(link.sent.front()), asBytes(remote::buildRequest(remote::Request::OffsetSettings)));
  // OK stays disabled until a reply arrives.
  EXPECT_FALSE(dialog->btnOffsetOk->isEnabled());
  // Each axis is '/' followed by a little-endian 16-bit value in tenths of a millimetre. For
  // example, 100 0 is 100, shown as "10", and FB FF is -5, shown as "-0.5".
  reply("POF", Bytes{'/', 100, 0, '/', 0xFB, 0xFF});
  EXPECT_EQ(dialog->edOfsX->text(), QStringLiteral("10"));
  EXPECT_EQ(dialog->edOfsY->text(), QStringLiteral("-0.5"));
  EXPECT_TRUE(dialog->btnOffsetOk->isEnabled());
  EXPECT_TRUE(dialog->btnOffsetReset->isEnabled());

  struct Case {
    const char* typed;
    int value;          // tenths; 50 is the value before
    const char* shown;  // the edit's text afterwards
  };
  // "1000" is 10000 tenths and is held at 9999, shown as "999.9". "12.34" keeps its text but takes
  // 123 tenths. "." and "-." stay as an entry in progress, and "a" empties the edit; in all three
  // the value remains 50.
  const Case cases[] = {{"1000", 9999, "999.9"}, {"-1000", -9999, "-999.9"}, {"12.34", 123, "12.34"},
                        {".", 50, "."},         {"-.", 50, "-."},          {"a", 50, ""}};
  for (const Case& c : cases) {
    // Each case starts from "5", which is 50 tenths, so a refused entry can be seen keeping 50.
    dialog->edOfsX->setText(QStringLiteral("5"));
    dialog->edOfsX->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(dialog->Values().Offset(Axis::X), c.value) << c.typed;
    EXPECT_EQ(dialog->edOfsX->text(), QString::fromLatin1(c.shown)) << c.typed;
    // A refused entry brings up no box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.typed;
  }
  // The emptied edit sends the value it held last; Y is still the machine's.
  EXPECT_EQ(set(dialog->btnOffsetOk), expected("55 3C 55 4D 0B 00 50 4F 46 2F 32 00 2F FB FF 0D 00"));
  // Reset zeroes both offsets, not only X: the next frame sends 00 00 for each axis.
  dialog->btnOffsetResetClick();
  EXPECT_EQ(dialog->edOfsX->text(), QStringLiteral("0"));
  // The length field 0B 00 (11) counts from the letters "POF" through the end mark 0D 00.
  EXPECT_EQ(set(dialog->btnOffsetOk), expected("55 3C 55 4D 0B 00 50 4F 46 2F 00 00 2F 00 00 0D 00"));
}

TEST_F(RemoteSettings, AdjustTakesTheReplyAndItsEditsClampToTheTrackBars) {
  auto dialog = open<TremoteAdjustForm>();
  AdjustControls& c = dialog->Controls();
  // The values are X and Y scale as 16-bit little-endian (120, 80), the angle D3 FF (-45), the
  // width as one signed byte in tenths (FB, -0.5), then the conversion index (6).
  reply("RAD", Bytes{120, 0, 80, 0, 0xD3, 0xFF, 0xFB, 6});
  EXPECT_EQ(c.edXScale->text(), QStringLiteral("120"));
  EXPECT_EQ(c.edYScale->text(), QStringLiteral("80"));
  EXPECT_EQ(c.edAngle->text(), QStringLiteral("-45"));
  EXPECT_EQ(c.edWidth->text(), QStringLiteral("-0.5"));
  EXPECT_TRUE(c.rbConv[6]->isChecked());
  EXPECT_TRUE(c.btnScaleReset->isEnabled());
  // mid(9, 8) skips 55 3C 55 4D, the 2-byte length and "RAD", leaving the eight value bytes, which
  // go back exactly as they came.
  EXPECT_EQ(set(dialog->btnRemoteAdjustSet).mid(9, 8), expected("78 00 50 00 D3 FF FB 06"));

  struct Case {
    QLineEdit* edit;
    const char* typed;
    int value;
    const char* shownAfter;  // once the operator leaves the edit
  };
  const auto width = [&] { return dialog->Values().Width(); };
  const auto xScale = [&] { return dialog->Values().Scale(Axis::X); };
  struct Check {
    Case edit;
    std::function<int()> read;
  };
  // X scale 250 is held at 200 and 30 at 50. "12a" is refused and leaves 50 from the case before.
  // Width 1.5 is held at 10 tenths, shown "1", and -0.35 becomes -3 tenths. A lone "." keeps -3
  // and shows "-0.3" again once the edit is left.
  const Check checks[] = {
      {{c.edXScale, "250", 200, "200"}, xScale}, {{c.edXScale, "30", 50, "50"}, xScale},
      {{c.edXScale, "12a", 50, "50"}, xScale},   {{c.edWidth, "1.5", 10, "1"}, width},
      {{c.edWidth, "-0.35", -3, "-0.3"}, width}, {{c.edWidth, ".", -3, "-0.3"}, width},
  };
  for (const Check& check : checks) {
    check.edit.edit->setText(QString::fromLatin1(check.edit.typed));
    EXPECT_EQ(check.read(), check.edit.value) << check.edit.typed;
    // Offscreen the edit is never left, so editingFinished is emitted by hand to make the edit
    // show the accepted value.
    emit check.edit.edit->editingFinished();
    EXPECT_EQ(check.edit.edit->text(), QString::fromLatin1(check.edit.shownAfter)) << check.edit.typed;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << check.edit.typed;
  }
  // The X track bar follows the last accepted scale, 50.
  EXPECT_EQ(c.tbXScale->value(), 50);
  // The frame now holds X 50 (32 00), Y 80 unchanged, the angle -45 and width -3 (FD).
  EXPECT_EQ(set(dialog->btnRemoteAdjustSet).mid(9, 8), expected("32 00 50 00 D3 FF FD 06"));
  // Reset puts both scales at 100, which is 64 00 each.
  c.btnScaleReset->click();
  EXPECT_EQ(set(dialog->btnRemoteAdjustSet).mid(9, 4), expected("64 00 64 00"));

  // Out of range from the machine: the values follow the track bars; an unknown conversion
  // checks nothing and goes back unchanged.
  reply("RAD", Bytes{0, 0, 0xE8, 0x03, 0, 0, 20, 9});
  // The values 0 and 1000 come out as 50 and 200, the track-bar ends, and width 20 is held at 10
  // tenths, shown "1".
  EXPECT_EQ(c.edXScale->text(), QStringLiteral("50"));
  EXPECT_EQ(c.edYScale->text(), QStringLiteral("200"));
  EXPECT_EQ(c.edWidth->text(), QStringLiteral("1"));
  for (QRadioButton* button : c.rbConv) EXPECT_FALSE(button->isChecked());
  // The angle 0 and the conversion 9 go back untouched; the width goes back as 0A (10).
  EXPECT_EQ(set(dialog->btnRemoteAdjustSet).mid(9, 8), expected("32 00 C8 00 00 00 0A 09"));
}

TEST_F(RemoteSettings, RepeatPiecesOfOneTakeTheSpacingAwayAndSetSendsThePriorityLetter) {
  auto dialog = open<TRemoteRepeatForm>();
  // The repeat dialog's reply timeout is 2000 ms, not the 900 of the offset dialog.
  EXPECT_EQ(noReply.state->starts, std::vector<int>{2000});
  RepeatControls& c = dialog->Controls();
  // The values are pieces X 3 and Y 2, X spacing 120 tenths shown as "12", Y spacing CE FF (-50)
  // shown as "-5", and priority 1, which checks the Y button.
  reply("RRP", Bytes{3, 2, 120, 0, 0xCE, 0xFF, 1});
  EXPECT_EQ(c.edPieceX->text(), QStringLiteral("3"));
  EXPECT_EQ(c.edSpaceX->text(), QStringLiteral("12"));
  EXPECT_EQ(c.edSpaceY->text(), QStringLiteral("-5"));
  EXPECT_TRUE(c.rbPriorityY->isChecked());
  // Priority goes back as the letter 'y' (0x79), not as the 1 that came in.
  EXPECT_EQ(set(dialog->btnRemoteRepeatSet).mid(9, 7), expected("03 02 78 00 CE FF 79"));

  // A single piece in X zeroes the X spacing and disables its edit and track bar.
  c.edPieceX->setText(QStringLiteral("1"));
  EXPECT_EQ(c.edSpaceX->text(), QStringLiteral("0"));
  EXPECT_FALSE(c.edSpaceX->isEnabled());
  EXPECT_FALSE(c.tbSpaceX->isEnabled());
  // A second piece re-enables the spacing controls, but the spacing stays at the 0 it was given.
  c.edPieceX->setText(QStringLiteral("2"));
  EXPECT_TRUE(c.edSpaceX->isEnabled());
  EXPECT_EQ(dialog->Values().Space(Axis::X), 0) << "the spacing stays 0";
  // 45 pieces are held at the track bar's 30.
  c.edPieceX->setText(QStringLiteral("45"));
  EXPECT_EQ(c.tbPieceX->value(), 30);
  c.edSpaceY->setText(QStringLiteral("1234"));
  EXPECT_EQ(c.edSpaceY->text(), QStringLiteral("999.9"));
  c.edPieceY->setText(QStringLiteral("1.5"));
  EXPECT_EQ(dialog->Values().Pieces(Axis::Y), 2) << "a decimal keeps the count";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // After Button1 is clicked, the priority byte sent is 0x78 ('x'). The frame holds pieces 30 and
  // 2, X spacing 0, and Y spacing 0F 27 (9999).
  c.Button1->click();
  EXPECT_EQ(set(dialog->btnRemoteRepeatSet).mid(9, 7), expected("1E 02 00 00 0F 27 78"));

  // One piece from the machine keeps its spacing (shown, not changeable); counts beyond the
  // range follow the track bars; another priority goes back as it came.
  reply("RRP", Bytes{1, 200, 0x2C, 0x01, 0, 0, 5});
  // X spacing 2C 01 (300 tenths) is kept and shown as "30" even though the piece count is 1. The
  // edit stays disabled.
  EXPECT_EQ(c.edSpaceX->text(), QStringLiteral("30"));
  EXPECT_FALSE(c.edSpaceX->isEnabled());
  // 200 pieces in Y are held at 30.
  EXPECT_EQ(c.edPieceY->text(), QStringLiteral("30"));
  EXPECT_FALSE(c.rbPriorityX->isChecked());
  EXPECT_FALSE(c.rbPriorityY->isChecked());
  // The unknown priority 5 checks neither button and goes back as 05.
  EXPECT_EQ(set(dialog->btnRemoteRepeatSet).mid(9, 7), expected("01 1E 2C 01 00 00 05"));
}

TEST_F(RemoteSettings, AutoOriginIsOnOnlyForALowerCaseS) {
  struct Case {
    std::uint8_t byte;
    bool on;
    const char* sent;
  };
  // Only 's' turns the option on and sends 0x73. 'S', 'r' and 0 all turn it off and send 0x72.
  for (const Case& c : {Case{'s', true, "73"}, Case{'S', false, "72"}, Case{'r', false, "72"}, Case{0, false, "72"}}) {
    // Each case opens a fresh dialog. Its radio group stays disabled until a reply arrives.
    auto dialog = open<TfrmRemoteOrg>();
    EXPECT_FALSE(dialog->rgpRemoteOrg->isEnabled());
    reply("PO", Bytes{'/', c.byte});
    EXPECT_TRUE(dialog->rgpRemoteOrg->isEnabled());
    EXPECT_EQ(dialog->rbOn->isChecked(), c.on) << c.byte;
    EXPECT_EQ(dialog->rbOff->isChecked(), !c.on) << c.byte;
    // The frame's length 07 covers "PO", FF, '/', the value and the end mark.
    EXPECT_EQ(set(dialog->btnRemoteOrgReturn), expected((std::string("55 3C 55 4D 07 00 50 4F FF 2F ") + c.sent + " 0D 00").c_str()));
  }
  auto dialog = open<TfrmRemoteOrg>();
  reply("PO", Bytes{'/', 's'});
  dialog->rbOff->click();
  // Index 10 of the frame without its zeros is the value byte after FF '/'. Choosing Off by hand
  // sends 'r'.
  EXPECT_EQ(set(dialog->btnRemoteOrgReturn).mid(10, 1), QByteArray("r"));
}

TEST_F(RemoteSettings, ShortRepliesAreIgnored) {
  // Message boxes are recorded instead of shown.
  formtest::RecordingBoxes boxes;
  auto offset = open<ToffsetForm>();
  auto adjust = open<TremoteAdjustForm>();
  auto origin = open<TfrmRemoteOrg>();
  auto repeat = open<TRemoteRepeatForm>();
  // Each one byte short of its last field.
  reply("POF", Bytes{'/', 100, 0, '/', 100});
  reply("RAD", Bytes{100, 0, 100, 0, 0, 0, 0});
  reply("PO", Bytes{'/'});
  reply("RRP", Bytes{2, 2, 0, 0, 0, 0});
  // None of the four dialogs takes a reply that is one byte short.
  EXPECT_FALSE(offset->dataReceived());
  EXPECT_FALSE(adjust->dataReceived());
  EXPECT_FALSE(origin->dataReceived());
  EXPECT_FALSE(repeat->dataReceived());
  // With no data taken, the dialogs' buttons stay disabled, the offset dialog's Cancel included.
  EXPECT_FALSE(offset->btnOffsetCancel->isEnabled());
  EXPECT_FALSE(adjust->btnRemoteAdjustSet->isEnabled());
  EXPECT_FALSE(origin->btnRemoteOrgReturn->isEnabled());
  EXPECT_FALSE(repeat->btnRemoteRepeatSet->isEnabled());
  EXPECT_EQ(offset->edOfsX->text(), QStringLiteral("0"));
  // Any boxes posted by the short replies are handed out before the test ends.
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
}

// A reply one field short whose end mark 0x0D 0x00 stands where the field belongs: the mark
// is no value. Nothing is set, the operator is told to ask again, and Set sends nothing.
TEST_F(RemoteSettings, RepliesAFieldShortBeforeTheirEndMarkAreRefused) {
  formtest::RecordingBoxes boxes;
  auto offset = open<ToffsetForm>();
  auto adjust = open<TremoteAdjustForm>();
  auto repeat = open<TRemoteRepeatForm>();
  // The end mark's two bytes sit where the 16-bit Y value would be.
  reply("POF", Bytes{'/', 100, 0, '/', 0x0D, 0x00});                  // Y missing
  reply("RAD", Bytes{100, 0, 100, 0, 0, 0, 0x0D, 0x00});             // width and conversion missing
  reply("RRP", Bytes{2, 2, 10, 0, 20, 0, 0x0D, 0x00});               // priority missing
  // Each refused reply posts a box, and those boxes are shown before they are counted.
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  for (RemoteSettingDialog* dialog : std::initializer_list<RemoteSettingDialog*>{offset.get(), adjust.get(), repeat.get()})
    EXPECT_FALSE(dialog->dataReceived());
  // Exactly one box comes per refused dialog, three in all.
  ASSERT_EQ(boxes.boxes.size(), 3u);
  for (const auto& box : boxes.boxes) EXPECT_EQ(box.text, QStringLiteral("It could not get data.Please try again."));
  EXPECT_EQ(offset->edOfsY->text(), QStringLiteral("0"));
  EXPECT_EQ(adjust->Values().Width(), 0);
  EXPECT_FALSE(adjust->btnRemoteAdjustSet->isEnabled());
  // The repeat priority keeps the value a default-built RepeatValues holds.
  EXPECT_EQ(repeat->Values().Priority(), RepeatValues().Priority());
  EXPECT_FALSE(repeat->btnRemoteRepeatSet->isEnabled());
  EXPECT_TRUE(set(offset->btnOffsetOk).isEmpty()) << "no values came: nothing goes back";

  // The whole reply with its end mark is taken.
  reply("POF", Bytes{'/', 100, 0, '/', 0xFB, 0xFF, 0x0D, 0x00});
  // A full reply followed by its end mark is accepted. The trailing 0D 00 is not read as a value.
  EXPECT_TRUE(offset->dataReceived());
  EXPECT_EQ(offset->edOfsY->text(), QStringLiteral("-0.5"));
}

TEST_F(RemoteSettings, WithoutAReplyOnlyCloseWorksAndSetRefusesABusyMachineOrMissingData) {
  auto dialog = open<TRemoteRepeatForm>();
  QString text;
  // While a box shows, the hook keeps the text of the last non-empty label and closes the box,
  // which sets `answered`.
  auto answered = formtest::whenModalShows([&](QWidget* box) {
    for (QLabel* label : box->findChildren<QLabel*>())
      if (!label->text().isEmpty()) text = label->text();
    box->close();
  });
  // Firing the timeout acts as the machine never replying.
  noReply.fire();
  ASSERT_TRUE(formtest::waitFor([&] { return *answered; }));
  EXPECT_EQ(text, QStringLiteral("It could not get data.Please try again."));
  // Only the return button stays enabled, while Set and the edit and radio controls stay disabled.
  EXPECT_TRUE(dialog->btnRemoteRepeatReturn->isEnabled());
  EXPECT_FALSE(dialog->btnRemoteRepeatSet->isEnabled());
  EXPECT_FALSE(dialog->Controls().edPieceX->isEnabled());
  EXPECT_FALSE(dialog->Controls().rbPriorityX->isEnabled());

  // Set is guarded even when called without a reply; a busy machine refuses first.
  auto offset = open<ToffsetForm>();
  // OK is enabled by hand so that the Set's own data check is the thing that refuses.
  offset->btnOffsetOk->setEnabled(true);
  EXPECT_TRUE(set(offset->btnOffsetOk).isEmpty());
  // The refusal is written to the dialog's message edit rather than to a box.
  EXPECT_EQ(offset->edRemoteOffsetMessage->text(), message(MessageId::SDataExist));
  reply("POF", Bytes{'/', 1, 0, '/', 2, 0});
  // Once data exists, a busy check that runs out refuses the send.
  EXPECT_TRUE(set(offset->btnOffsetOk, MachineState::Busy).isEmpty());
  EXPECT_EQ(offset->edRemoteOffsetMessage->text(), QStringLiteral("Machine is busy"));
  // The same data is sent as soon as the machine answers Ready.
  EXPECT_FALSE(set(offset->btnOffsetOk).isEmpty()) << "ready again";
}
