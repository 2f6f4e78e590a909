// The needle and frame-out dialogs of the remote panel, offscreen, fed with replies as the
// machine sends them; their timers are in the test's hand. The round trips with a machine are
// in the wiring tests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/core/Settings.h"
#include "common/protocol/Frames.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/widgets/MessageBoxes.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/Messages.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/NeedlePanels.h"
#include "common/widgets/PaletteGrid.h"
#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/common/widgets/PaletteGridClicks.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"

namespace {

// Prefixes the count of two-byte entries, so {0x01,0x00,0xC3,0x09} becomes count 2 followed by
// those four bytes, wrapped in a "PN\xFF" machine frame.
Bytes needleReply(const Bytes& entries) {
  Bytes values{static_cast<std::uint8_t>(entries.size() / 2)};
  values.insert(values.end(), entries.begin(), entries.end());
  return buildMachineFrame('M', "PN\xFF", values);
}

// Hands a built frame straight to the dialog as the machine's reply, without any session.
void take(TfrmNdl& dialog, const Bytes& frame) { dialog.ShowNeedleReply(FrameView(frame.data(), frame.size())); }
void take(TfrmoutForm& dialog, const Bytes& frame) { dialog.ShowFrameOutReply(FrameView(frame.data(), frame.size())); }

// Clicks needle panel `needle`, counted from 1, with a press and a release.
void press(TfrmNdl& dialog, int needle) {
  QFrame* panel = dialog.pnlThreads->panels[static_cast<std::size_t>(needle - 1)];
  QTest::mousePress(panel, Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton);
}

// The timer is declared before the dialog, so its state exists when the dialog takes its timer and
// outlives the dialog; the dialog has no session.
struct NeedleDialog {
  FakeTimers timer;
  std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
  TfrmNdl dialog{nullptr, nullptr, settings, std::make_unique<FakeTimers::Timer>(timer.state)};
};

}  // namespace

TEST(RemoteNeedleDialog, TheNeedlePanelsFollowTheNeedleCount) {
  // Each pair is a needle count and the number of panels shown. 7, 8, 10, 12, 15 and 16 show as
  // many panels as given; 9, 17, 0 and -1 show 16; 11 shows 10; 13 and 14 show 12.
  const std::vector<std::pair<int, int>> table{{7, 7},   {8, 8},   {9, 16},  {10, 10}, {11, 10}, {12, 12}, {13, 12},
                                               {14, 12}, {15, 15}, {16, 16}, {17, 16}, {0, 16},  {-1, 16}};
  NeedleDialog d;
  for (auto [count, shown] : table) {
    d.dialog.SetData(count);
    EXPECT_EQ(d.dialog.pnlThreads->ShownCount(), shown) << count;
    // Labels past the shown count are hidden, and those up to it are visible.
    for (int m = 1; m <= NeedlePanels::Needles; ++m)
      EXPECT_EQ(d.dialog.pnlThreads->labels[static_cast<std::size_t>(m - 1)]->isHidden(), m > shown) << count;
  }
}

TEST(RemoteNeedleDialog, RowsShowTheirEntryAndOnlyTheOperatorsClicksWriteIt) {
  NeedleDialog d;
  d.dialog.SetData(15);
  // Before a reply arrives, the list and OK are disabled.
  EXPECT_FALSE(d.dialog.lbColorChange->isEnabled());
  EXPECT_FALSE(d.dialog.btnRemoteNeedleOk->isEnabled());
  take(d.dialog, needleReply({0x01, 0x00, 0xC3, 0x09}));
  ASSERT_EQ(d.dialog.blockModel->rowCount(), 2);
  EXPECT_TRUE(d.dialog.lbColorChange->isEnabled());
  EXPECT_TRUE(d.dialog.btnRemoteNeedleOk->isEnabled());

  // With no row selected, pressing a needle changes no entry.
  press(d.dialog, 5);
  EXPECT_EQ(d.dialog.Lists().Work()[0], (ColorChangeEntry{0x01, 0x00})) << "no row selected: nothing changes";
  EXPECT_EQ(d.dialog.Lists().Work()[1], (ColorChangeEntry{0xC3, 0x09}));

  // Selecting row 1 shows its entry 0xC3 0x09 in the check boxes and the speed group without
  // writing it.
  d.dialog.lbColorChange->setCurrentIndex(d.dialog.blockModel->index(1));
  EXPECT_TRUE(d.dialog.cbStopSet->isChecked());
  EXPECT_TRUE(d.dialog.cbBorerSet->isChecked());
  EXPECT_FALSE(d.dialog.cbBorerSet->isEnabled());
  EXPECT_EQ(d.dialog.rgpSpeedChangeItems->checkedId(), 2) << "sp1";
  EXPECT_EQ(d.dialog.Lists().Work()[1], (ColorChangeEntry{0xC3, 0x09})) << "showing the entry writes nothing";

  press(d.dialog, 3);
  EXPECT_EQ(d.dialog.Lists().Work()[1], (ColorChangeEntry{0xC3, 0x09})) << "its own needle keeps stop, borer, speed";

  // Clearing the stop box takes 0x80 off the first byte, turning 0xC3 into 0x43.
  QTest::mouseClick(d.dialog.cbStopSet, Qt::LeftButton);
  EXPECT_EQ(d.dialog.Lists().Work()[1], (ColorChangeEntry{0x43, 0x09}));
  // Speed button 1 turns the second byte from 0x09 into 0x0B.
  d.dialog.rgpSpeedChangeItems->button(1)->click();
  EXPECT_EQ(d.dialog.Lists().Work()[1], (ColorChangeEntry{0x43, 0x0B})) << "sph, frame out kept";
  EXPECT_EQ(d.dialog.Lists().Received()[1], (ColorChangeEntry{0xC3, 0x09})) << "the received list stays";

  // Reset zeroes every working entry but keeps their number, two.
  d.dialog.btnRemoteNeedleResetClick();
  EXPECT_EQ(d.dialog.Lists().Work(), (std::vector<ColorChangeEntry>{{}, {}}));
}

TEST(RemoteNeedleDialog, ShortRepliesAndNoReply) {
  formtest::RecordingBoxes boxes;
  NeedleDialog d;
  d.dialog.SetData(15);
  const Bytes cut = buildMachineFrame('M', "PN\xFF", {});
  take(d.dialog, cut);
  // The empty reply holds no count and is refused.
  EXPECT_FALSE(d.dialog.ReplyReceived()) << "shorter than 10 bytes";
  // Firing the no-reply timer ends the wait: Cancel stays usable and OK stays disabled.
  d.timer.fire();
  EXPECT_TRUE(d.dialog.btnRemoteNeedleCancel->isEnabled());
  EXPECT_FALSE(d.dialog.btnRemoteNeedleOk->isEnabled());
  // The refused reply and the wait's end say the same: one box, counted.
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes.front().text, message(MessageId::SNotGetDataTryAgain) + QStringLiteral("\n\n(2 times)"));
  // A later reply still fills the dialog: 12 announced, 4 held.
  Bytes values{12, 1, 0, 2, 0, 3, 0, 4, 0};
  take(d.dialog, buildMachineFrame('M', "PN\xFF", values));
  EXPECT_EQ(d.dialog.blockModel->rowCount(), 4);
  EXPECT_TRUE(d.dialog.btnRemoteNeedleOk->isEnabled());
}

TEST(RemoteNeedleDialog, ThePaletteColoursANeedleAndReturnStoresAllFifteen) {
  NeedleDialog d;
  // Needle 4's stored colour is set to 300 before the dialog reads its settings.
  d.settings->writeText("NDLCOL", "NdlCol4", "300");
  d.dialog.SetData(15);
  d.dialog.show();
  take(d.dialog, needleReply({0x02, 0x00}));
  // In palette mode a needle press selects the needle instead of writing the row's entry.
  d.dialog.spdbtnRemoteNeedleColorClick();
  ASSERT_TRUE(d.dialog.PaletteMode());
  press(d.dialog, 2);
  EXPECT_EQ(d.dialog.Lists().Work()[0], (ColorChangeEntry{0x02, 0x00})) << "in palette mode a panel only selects";
  // Palette cell 100 colours needle 2 and the row that uses needle 2.
  clickPaletteCell(d.dialog.pbxColorPalette, 100);
  EXPECT_EQ(d.dialog.pnlThreads->Colour(2), toQColor(ThreadPalette[100]));
  EXPECT_EQ(d.dialog.blockModel->Row(0)->colour, 100) << "the row follows its needle's colour";
  d.dialog.btnRemoteNeedleColorOk->click();
  EXPECT_FALSE(d.dialog.PaletteMode());
  for (int n = 1; n <= 15; ++n) {
    // Needle 2 stores 100, needle 4's 300 comes back as 0, and every other needle n stores 16*n+5,
    // so needle 3 stores 53.
    const int expected = n == 2 ? 100 : n == 4 ? 0 : 16 * n + 5;
    EXPECT_EQ(d.settings->readText("NDLCOL", "NdlCol" + std::to_string(n)), std::to_string(expected)) << n;
  }
}

TEST(RemoteFrameOutDialog, TheReplyTheEditsAndTheMark) {
  FakeTimers timer;
  TfrmoutForm dialog(nullptr, nullptr, std::make_shared<MemorySettingsStore>(),
                     std::make_unique<FakeTimers::Timer>(timer.state));
  dialog.SetData();
  // SetData starts the no-reply timer once, with NoReplyMilliseconds.
  EXPECT_EQ(timer.state->starts, std::vector<int>{TfrmoutForm::NoReplyMilliseconds});
  // Bytes 0x18 0xFC, read low byte first, give -1000 for X, and 0xE8 0x03 give 1000 for Y; then
  // come count 3 and the entries (01 00), (02 08) and (03 01).
  Bytes values{'/', 0x18, 0xFC, '/', 0xE8, 0x03, '/', 3, 0x01, 0x00, 0x02, 0x08, 0x03, 0x01};
  take(dialog, buildMachineFrame('M', "PF\xFF", values));
  EXPECT_EQ(dialog.FrameOutX(), -1000);
  EXPECT_EQ(dialog.FrameOutY(), 1000);
  // The edits show the distances divided by ten, so -1000 appears as -100.
  EXPECT_EQ(dialog.distances->edFrmoutX->text(), QStringLiteral("-100"));
  EXPECT_EQ(dialog.distances->edFrmoutY->text(), QStringLiteral("100"));
  // None of the preset buttons is checked for these distances.
  for (QAbstractButton* preset : {static_cast<QAbstractButton*>(dialog.distances->rbLeft),
                                  static_cast<QAbstractButton*>(dialog.distances->rbFront),
                                  static_cast<QAbstractButton*>(dialog.distances->rbRight)})
    EXPECT_FALSE(preset->isChecked());
  ASSERT_EQ(dialog.blockModel->rowCount(), 3);

  struct Typed {
    const char* text;
    std::int32_t x;
    const char* shown;
  };
  // Each text is typed into a cleared X edit. 999.95 gives 9999; 1000 is cut to 999.9 and also
  // gives 9999; 12 gives 120. 12a and a lone minus keep 120, with the edit left empty for 12a and
  // showing "-" for the minus.
  for (const Typed& t : {Typed{"999.95", 9999, "999.95"}, Typed{"1000", 9999, "999.9"}, Typed{"12", 120, "12"},
                         Typed{"12a", 120, ""}, Typed{"-", 120, "-"}}) {
    dialog.distances->edFrmoutX->clear();
    QTest::keyClicks(dialog.distances->edFrmoutX, QString::fromLatin1(t.text));
    EXPECT_EQ(dialog.FrameOutX(), t.x) << t.text;
    EXPECT_EQ(dialog.distances->edFrmoutX->text(), QString::fromLatin1(t.shown)) << t.text;
  }

  // The frame-out box is disabled until a row is selected.
  EXPECT_FALSE(dialog.cbFrmout->isEnabled());
  dialog.lbFrmout->setCurrentIndex(dialog.blockModel->index(1));
  ASSERT_TRUE(dialog.cbFrmout->isEnabled());
  EXPECT_FALSE(dialog.cbFrmout->isChecked());
  // The box toggles the low bit of the row's second byte, from 0x08 to 0x09 and back.
  dialog.cbFrmout->click();
  EXPECT_EQ(dialog.List().Entries()[1], (ColorChangeEntry{0x02, 0x09}));
  dialog.cbFrmout->click();
  EXPECT_EQ(dialog.List().Entries()[1], (ColorChangeEntry{0x02, 0x08}));
  dialog.lbFrmout->setCurrentIndex(dialog.blockModel->index(2));
  EXPECT_TRUE(dialog.cbFrmout->isChecked()) << "the box shows the row's own mark";
  EXPECT_EQ(dialog.List().Entries()[2], (ColorChangeEntry{0x03, 0x01}));
}

TEST(RemoteNeedleDialog, SetAsksForTheStateAndSendsOnlyToAFreeMachine) {
  FakeSessionLink link;
  MachineSession session(&link);
  FakeClock clock;
  FakeTimers waits;
  session.setStateWaitParts(clock.clock(), waits.factory());
  FakeTimers timer;
  TfrmNdl dialog(&session, nullptr, std::make_shared<MemorySettingsStore>(),
                 std::make_unique<FakeTimers::Timer>(timer.state));
  dialog.SetData(15);
  // SetData sends the needle-settings request at once.
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent.back(), remote::buildRequest(remote::Request::NeedleSettings));
  link.reply(needleReply({0x01, 0x00, 0x02, 0x00}));
  ASSERT_TRUE(dialog.ReplyReceived());

  // Busy: the state wait ends at its limit with 68; the message line says so, nothing is sent.
  dialog.btnRemoteNeedleOk->click();
  // OK first sends a state request, and the settings frame waits for its answer.
  ASSERT_EQ(link.sent.size(), 2u) << "the state request";
  // Advancing the clock by 3000 ms and firing the wait's timer ends the state wait without an
  // answer, which the dialog reports as busy.
  clock.advance(3000);
  waits.fire();
  runPosted();
  EXPECT_EQ(dialog.edRemoteNeedleMessage->text(), message(MessageId::SMachineBusy));
  EXPECT_EQ(link.sent.size(), 2u);

  // Free: the frame goes out with the two entries, and the timer runs for 1300 ms.
  dialog.lbColorChange->setCurrentIndex(dialog.blockModel->index(0));
  dialog.rgpSpeedChangeItems->button(4)->click();
  dialog.btnRemoteNeedleOk->click();
  link.report(MachineState::Ready);
  runPosted();
  // Four frames: the settings request, two state requests and the settings frame.
  ASSERT_EQ(link.sent.size(), 4u);
  // The expected frame is six zero bytes, ten header bytes ending in count 2, the two entries,
  // zeros up to 510 bytes after the first six, and then 0x0D 0x00.
  Bytes expected(6, 0x00);
  expected.insert(expected.end(), {0x55, 0x3C, 0x55, 0x4D, 0xFA, 0x01, 0x50, 0x4E, 0xFF, 2, 0x01, 0x02, 0x02, 0x00});
  expected.resize(6 + 10 + 500, 0x00);
  expected.insert(expected.end(), {0x0D, 0x00});
  EXPECT_EQ(link.sent.back(), expected);
  // After sending, the timer runs for AfterSetMilliseconds.
  EXPECT_EQ(timer.state->starts.back(), TfrmNdl::AfterSetMilliseconds);
  // Once the frame is sent, the received list equals the working list.
  EXPECT_EQ(dialog.Lists().Received(), dialog.Lists().Work());
  deleteEndedWaits();
}

// A count beyond the entries sent, with the end mark 0x0D 0x00 after them: the mark is no
// entry (no row with needle 13), and the count is cut to the entries; Set sends only them.
// A frame-out reply without its count before the end mark is refused and sets nothing.
TEST(RemoteNeedleDialog, TheEndMarkIsNoEntryAndAReplyWithoutItsCountIsRefused) {
  formtest::RecordingBoxes boxes;
  NeedleDialog d;
  d.dialog.SetData(15);
  take(d.dialog, buildMachineFrame('M', "PN\xFF", Bytes{255, 1, 0, 2, 0, 3, 0, 0x0D, 0x00}));
  ASSERT_EQ(d.dialog.blockModel->rowCount(), 3);
  EXPECT_EQ(d.dialog.Lists().Work().back(), (ColorChangeEntry{0x03, 0x00}));
  EXPECT_EQ(d.dialog.Lists().Count(), 3) << "Set sends count 3 and three entries";

  FakeTimers timer;
  TfrmoutForm frameOut(nullptr, nullptr, std::make_shared<MemorySettingsStore>(),
                       std::make_unique<FakeTimers::Timer>(timer.state));
  frameOut.SetData();
  take(frameOut, buildMachineFrame('M', "PF\xFF", Bytes{'/', 0x18, 0xFC, '/', 0xE8, 0x03, '/', 255, 1, 0, 2, 0, 3, 0, 0x0D, 0x00}));
  EXPECT_EQ(frameOut.blockModel->rowCount(), 3);
  FakeTimers otherTimer;
  TfrmoutForm refused(nullptr, nullptr, std::make_shared<MemorySettingsStore>(),
                      std::make_unique<FakeTimers::Timer>(otherTimer.state));
  refused.SetData();
  take(refused, buildMachineFrame('M', "PF\xFF", Bytes{'/', 0x18, 0xFC, '/', 0xE8, 0x03, '/', 0x0D, 0x00}));
  EXPECT_EQ(refused.blockModel->rowCount(), 0);
  EXPECT_FALSE(refused.btnFrmoutOk->isEnabled());
  // Waits until no posted box is pending, so the count below includes the box raised by the
  // refusal.
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, message(MessageId::SNotGetDataTryAgain));
}
