// zorvolink's needle and frame-out dialogs as its remote panel opens them: the replies they
// show, the frames Set sends, what the operator's clicks change, the reply waits and send waits
// of the panel's policy, and a refused ready check. Expected frames are written out from the
// frame layouts, not taken from the builders.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/protocol/Frames.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/Messages.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/NeedlePanels.h"
#include "common/widgets/PaletteGrid.h"
#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/common/widgets/PaletteGridClicks.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"

namespace {

using namespace std::chrono_literals;
using serialtest::machineFrame;

// The 518-byte needle set frame: six zeros, 'U' '<' 'U' 'M', length 506, "PN" 0xFF, the count,
// the entries, zero pairs up to 250 slots, 0x0D 0x00.
Bytes needleSetFrame(std::uint8_t count, const Bytes& entries) {
  // Six zeros lead the frame, as the link sends it.
  Bytes frame(6, 0x00);
  frame.insert(frame.end(), {0x55, 0x3C, 0x55, 0x4D, 0xFA, 0x01, 0x50, 0x4E, 0xFF, count});
  frame.insert(frame.end(), entries.begin(), entries.end());
  // 6 + 10 + 500 = 516 bytes, with missing entry pairs padded as zeros; the tail makes the 518
  // bytes the comment names.
  frame.resize(6 + 10 + 500, 0x00);
  frame.insert(frame.end(), {0x0D, 0x00});
  return frame;
}

// The 525-byte frame-out set frame: length 513, "PF" 0xFF, '/' X '/' Y '/' count, 250 slots.
Bytes frameOutSetFrame(Bytes xy, std::uint8_t count, const Bytes& entries) {
  Bytes frame(6, 0x00);
  // xy holds X low, X high, Y low, Y high, and must have at least four bytes. Each value is led by
  // '/' before the count.
  frame.insert(frame.end(), {0x55, 0x3C, 0x55, 0x4D, 0x01, 0x02, 0x50, 0x46, 0xFF, '/', xy[0], xy[1], '/', xy[2], xy[3],
                             '/', count});
  frame.insert(frame.end(), entries.begin(), entries.end());
  // 6 + 17 + 500 = 523 bytes, and 525 with the tail.
  frame.resize(6 + 17 + 500, 0x00);
  frame.insert(frame.end(), {0x0D, 0x00});
  return frame;
}

Bytes needleReply(std::uint8_t count, const Bytes& entries) {
  // The count comes first and can differ from the number of entries that follow; the tests use 255
  // with fewer entries.
  Bytes values{count};
  values.insert(values.end(), entries.begin(), entries.end());
  return machineFrame('M', "PN", values);
}

Bytes frameOutReply(Bytes xy, std::uint8_t count, const Bytes& entries) {
  Bytes values{'/', xy[0], xy[1], '/', xy[2], xy[3], '/', count};
  values.insert(values.end(), entries.begin(), entries.end());
  return machineFrame('M', "PF", values);
}

// Entries numbered 1, 2, ... with needles 1..15 in turn, setting byte 0.
Bytes numbered(int count) {
  Bytes out;
  // With 17 entries the needles run 1 to 15 and then 1 and 2, because i % 15 wraps at 15.
  for (int i = 0; i < count; ++i) out.insert(out.end(), {static_cast<std::uint8_t>(i % 15 + 1), 0x00});
  return out;
}

void press(TfrmNdl& dialog, int needle) {
  QFrame* panel = dialog.pnlThreads->panels[static_cast<std::size_t>(needle - 1)];
  QTest::mousePress(panel, Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton);
}

std::vector<int> rowNumbers(const NeedleBlockModel& model) {
  std::vector<int> numbers;
  for (const NeedleBlockRow& row : model.Rows()) numbers.push_back(row.number);
  return numbers;
}

// The panel on its own, its session on a fake link, with the needle windows installed as the
// program installs them.
class NeedleWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    RemotePanelSetup setup;
    setup.session = &session;
    setup.timers = timers.factory();
    setup.checkMachineReady = [this] {
      ++checks;
      return ready;
    };
    setup.resetReceiveState = [this] { ++resets; };
    setup.settings = &settings;
    // 15 needles, so the panels above 15 (needle 16 in the tests) only select and write nothing.
    setup.needleCount = 15;
    panel = std::make_unique<TfrmRemoteMain>(std::move(setup));
    // The dialogs come from the same installer the program uses, so the openers below make the
    // real TfrmNdl and TfrmoutForm.
    InstallNeedleWindows(*panel);
  }

  // Opens the opener's dialog and runs `body` in its modal loop; the dialog is closed after
  // `body` if it is still open.
  template <class Dialog>
  void open(RemoteOpener opener, std::function<void(Dialog&, linktest::FakeTimers::Timer&)> body) {
    bool ran = false;
    // One try with no retry: the dialog must already exist when its modal loop first runs this.
    // Here the ready check is a plain lambda.
    QTimer::singleShot(0, panel.get(), [&] {
      Dialog* dialog = panel->findChild<Dialog*>();
      if (!dialog) return;
      ran = true;
      // The newest fake timer is taken as the dialog's reply and send wait.
      body(*dialog, *timers.made.back());
      if (dialog->isVisible()) dialog->reject();
    });
    panel->OpenDialog(opener);
    EXPECT_TRUE(ran) << "the dialog opened";
    // After OpenDialog returns, no child of this type is left: the panel deleted the dialog.
    EXPECT_EQ(panel->findChild<Dialog*>(), nullptr) << "the panel deleted it";
  }
  // What went out after the opening request.
  std::vector<Bytes> sentAfterRequest() const {
    // The first frame sent is the opener's request, so only the later ones come from the dialog.
    return link.sent.empty() ? std::vector<Bytes>{} : std::vector<Bytes>(link.sent.begin() + 1, link.sent.end());
  }

  FakeSessionLink link;
  MachineSession session{&link};
  linktest::FakeTimers timers;
  MemorySettingsStore settings;
  std::unique_ptr<TfrmRemoteMain> panel;
  bool ready = true;
  int checks = 0;
  int resets = 0;
};

using Timer = linktest::FakeTimers::Timer;

TEST_F(NeedleWindows, NeedleRepliesGiveTheirRowsAndSetSendsTheCountedEntries) {
  struct Case {
    const char* name;
    Bytes reply;
    std::vector<int> rows;
    Bytes sent;  // the set frame
  };
  // The count claims 255 entries while only three follow: the rows and the Set count go by the
  // entries held.
  Bytes short255 = needleReply(255, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00});
  const std::vector<Case> cases{
      {"count 2", needleReply(2, {0x05, 0x00, 0x86, 0x06}), {1, 2}, needleSetFrame(2, {0x05, 0x00, 0x86, 0x06})},
      {"count 0 with entries behind it", needleReply(0, {0x05, 0x00}), {}, needleSetFrame(0, {})},
      {"255 claimed, three held", short255, {1, 2, 3}, needleSetFrame(3, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00})},
      {"255 claimed, 250 held", needleReply(255, numbered(250)), [] {
         std::vector<int> all;
         for (int i = 1; i <= 250; ++i) all.push_back(i);
         return all;
       }(), needleSetFrame(250, numbered(250))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so that sentAfterRequest sees only this case's frames.
    link.sent.clear();
    open<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer& timer) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Needle"));
      EXPECT_TRUE(timer.armed);
      EXPECT_EQ(timer.interval, 1000ms) << "the reply wait";
      // OK stays disabled until a reply has filled the rows.
      EXPECT_FALSE(dialog.btnRemoteNeedleOk->isEnabled());
      EXPECT_FALSE(dialog.edRemoteNeedleMessage->isVisibleTo(&dialog)) << "boxes, no message line";
      // The fake link hands the reply to the session right away, so ReplyReceived can be read on
      // the next line.
      link.reply(c.reply);
      ASSERT_TRUE(dialog.ReplyReceived());
      EXPECT_EQ(rowNumbers(*dialog.blockModel), c.rows);
      EXPECT_TRUE(dialog.btnRemoteNeedleOk->isEnabled());
      EXPECT_TRUE(dialog.btnRemoteNeedleReset->isEnabled());

      dialog.btnRemoteNeedleOk->click();
      ASSERT_EQ(sentAfterRequest().size(), 1u);
      EXPECT_EQ(sentAfterRequest().back(), c.sent);
      // The reply timer is reused as the 1300 ms send wait; both buttons stay disabled until it
      // fires.
      EXPECT_EQ(timer.interval, 1300ms) << "the send wait";
      EXPECT_FALSE(dialog.btnRemoteNeedleOk->isEnabled());
      EXPECT_FALSE(dialog.btnRemoteNeedleCancel->isEnabled());
      timer.fire();
      EXPECT_TRUE(dialog.btnRemoteNeedleOk->isEnabled());
      EXPECT_TRUE(dialog.btnRemoteNeedleCancel->isEnabled());
      EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_FALSE(link.sent.empty());
    EXPECT_EQ(link.sent.front(), toBytes(CommandTemplate::NeedleSettingsRequest)) << "the panel asked";
  }
}

TEST_F(NeedleWindows, NeedleRowsAreClearedBeforeEachReplyAndShortRepliesAreDropped) {
  serialtest::RecordingBoxes boxes;
  open<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer&) {
    // Nine bytes carry no count, so the reply is dropped and a box is posted; showPosted shows it.
    link.reply(machineFrame('M', "PN"));  // 9 bytes: no count
    EXPECT_FALSE(dialog.ReplyReceived());
    boxes.showPosted();
    ASSERT_EQ(boxes.boxes.size(), 1u) << "the operator is told to ask again";
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
    // Of two good replies only the last one's rows remain, since the rows are cleared before each
    // reply.
    link.reply(needleReply(3, numbered(3)));
    link.reply(needleReply(2, {0x05, 0x00, 0x86, 0x06}));
    EXPECT_EQ(rowNumbers(*dialog.blockModel), (std::vector<int>{1, 2}));
    EXPECT_EQ(dialog.blockModel->Row(1)->entry, (ColorChangeEntry{0x86, 0x06}));
    // With no colour stored, needle 5 gets 16 * 5 + 5 = 85.
    EXPECT_EQ(dialog.blockModel->Row(0)->colour, 16 * 5 + 5) << "needle 5 in its stored colour (default)";
  });
}

TEST_F(NeedleWindows, OnlyASelectedRowTakesPanelsBoxesAndSpeeds) {
  // With the borer option on, cbBorerSet is enabled.
  writeBool(settings, SerialSettings::BorerType, true);
  open<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer& timer) {
    link.reply(needleReply(3, {0x83, 0x00, 0x01, 0x00, 0x14, 0x00}));
    EXPECT_TRUE(dialog.cbBorerSet->isEnabled()) << "the borer option is on";
    // Needle 20 is above the 15 stored colours, so its row's colour is 0.
    EXPECT_EQ(dialog.blockModel->Row(2)->colour, 0) << "needle 20 has no colour of its own";
    const std::vector<ColorChangeEntry> received{{0x83, 0x00}, {0x01, 0x00}, {0x14, 0x00}};

    // Nothing chosen: the panels, the boxes and the speeds change nothing.
    press(dialog, 4);
    dialog.cbStopSet->click();
    dialog.cbBorerSet->click();
    dialog.rgpSpeedChangeItems->button(3)->click();
    // With no row chosen, the work list still equals the received entries.
    EXPECT_EQ(dialog.Lists().Work(), received);

    // Choosing a row shows it and writes nothing.
    dialog.lbColorChange->setCurrentIndex(dialog.blockModel->index(0));
    EXPECT_TRUE(dialog.cbStopSet->isChecked());
    EXPECT_EQ(dialog.Lists().Work(), received);
    press(dialog, 3);
    EXPECT_EQ(dialog.Lists().Work()[0], (ColorChangeEntry{0x83, 0x00})) << "its own needle keeps the stop";
    press(dialog, 4);
    // Pressing another needle replaces the needle and clears the stop: 0x83 becomes 0x04.
    EXPECT_EQ(dialog.Lists().Work()[0], (ColorChangeEntry{0x04, 0x00}));
    EXPECT_FALSE(dialog.cbStopSet->isChecked());
    press(dialog, 16);
    EXPECT_EQ(dialog.Lists().Work()[0], (ColorChangeEntry{0x04, 0x00})) << "needle 16 only selects";
    dialog.cbBorerSet->click();
    // The borer box then changes the first byte from 0x04 to 0x44, and speed button 3 sets the
    // second byte to 0x06.
    EXPECT_EQ(dialog.Lists().Work()[0], (ColorChangeEntry{0x44, 0x00}));
    dialog.rgpSpeedChangeItems->button(3)->click();
    EXPECT_EQ(dialog.Lists().Work()[0], (ColorChangeEntry{0x44, 0x06})) << "sp2";

    // "All  Zero": every entry 00 00 and no row chosen, so a panel changes nothing after it.
    dialog.btnRemoteNeedleResetClick();
    const std::vector<ColorChangeEntry> zeros(3);
    EXPECT_EQ(dialog.Lists().Work(), zeros);
    press(dialog, 7);
    EXPECT_EQ(dialog.Lists().Work(), zeros);
    // Received still holds the reply as it came, untouched by the edits.
    EXPECT_EQ(dialog.Lists().Received(), received) << "nothing sent, nothing taken";
    dialog.btnRemoteNeedleOk->click();
    ASSERT_EQ(sentAfterRequest().size(), 1u);
    // Count 3 with no entries, because three zero pairs are the same bytes as the padding.
    EXPECT_EQ(sentAfterRequest().back(), needleSetFrame(3, {}));
    timer.fire();
  });

  writeBool(settings, SerialSettings::BorerType, false);
  open<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer&) {
    link.reply(needleReply(1, {0x41, 0x00}));
    EXPECT_FALSE(dialog.cbBorerSet->isEnabled()) << "the borer option is off";
  });
}

TEST_F(NeedleWindows, ThePaletteWritesTheNeedleColoursOfTheProgram) {
  // Needle 4's stored colour, 300, is outside 0..255.
  settings.writeText("NDLCOL", "NdlCol4", "300");
  open<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer&) {
    link.reply(needleReply(2, {0x02, 0x00, 0x04, 0x00}));
    EXPECT_EQ(dialog.blockModel->Row(1)->colour, 0) << "a stored colour outside 0..255 counts as 0";
    dialog.lbColorChange->setCurrentIndex(dialog.blockModel->index(1));
    // Palette mode: each press chooses a needle and each palette click sets its colour. Pressing 2
    // and picking 100 sets row 0, whose needle is 2.
    dialog.spdbtnRemoteNeedleColorClick();
    press(dialog, 16);
    clickPaletteCell(dialog.pbxColorPalette, 50);
    press(dialog, 2);
    clickPaletteCell(dialog.pbxColorPalette, 100);
    EXPECT_EQ(dialog.blockModel->Row(0)->colour, 100);
    // The palette's OK leaves palette mode and writes the needle colours to the settings.
    dialog.btnRemoteNeedleColorOk->click();
    EXPECT_FALSE(dialog.PaletteMode());
    EXPECT_EQ(dialog.Lists().Current(), 1) << "the chosen row stays chosen";
  });
  for (int n = 1; n <= 15; ++n) {
    // Needle 2 took 100, needle 4 is written back as 0, and the rest keep 16n + 5 (needle 3: 53).
    // Only 1..15 are checked, so the colour picked after pressing 16 is not among them.
    const int expected = n == 2 ? 100 : n == 4 ? 0 : 16 * n + 5;
    EXPECT_EQ(settings.readText("NDLCOL", "NdlCol" + std::to_string(n)), std::to_string(expected)) << n;
  }
}

TEST_F(NeedleWindows, NoReplyInTimeClosesWithTheErrorBox) {
  for (RemoteOpener opener : {RemoteOpener::Needle, RemoteOpener::Frameout}) {
    SCOPED_TRACE(static_cast<int>(opener));
    serialtest::RecordingBoxes boxes;
    // The reset counter is zeroed per opener, so each dialog must drop its partial frame exactly
    // once.
    resets = 0;
    // The two dialogs share these checks through QDialog and differ only in their reply wait: 1000
    // ms and 3000 ms.
    const auto body = [&](QDialog& dialog, Timer& timer, std::chrono::milliseconds wait) {
      EXPECT_EQ(timer.interval, wait);
      timer.fire();
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(resets, 1) << "the partly received frame is dropped";
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
      EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
    };
    if (opener == RemoteOpener::Needle) {
      open<TfrmNdl>(opener, [&](TfrmNdl& dialog, Timer& timer) {
        body(dialog, timer, 1000ms);
        link.reply(needleReply(1, {0x01, 0x00}));
        // The reply comes after the timeout has closed the dialog, and is ignored.
        EXPECT_FALSE(dialog.ReplyReceived()) << "too late";
      });
    } else {
      open<TfrmoutForm>(opener, [&](TfrmoutForm& dialog, Timer& timer) {
        body(dialog, timer, 3000ms);
        link.reply(frameOutReply({0, 0, 0, 0}, 1, {0x01, 0x00}));
        EXPECT_FALSE(dialog.ReplyReceived()) << "too late";
      });
    }
  }
}

TEST_F(NeedleWindows, ARefusedReadyCheckAtSetClosesWithoutSending) {
  open<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer&) {
    link.reply(needleReply(1, {0x01, 0x00}));
    // The opener's check has already passed; only the check at Set is refused.
    ready = false;
    dialog.btnRemoteNeedleOk->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  ready = true;
  open<TfrmoutForm>(RemoteOpener::Frameout, [&](TfrmoutForm& dialog, Timer&) {
    link.reply(frameOutReply({0, 0, 0, 0}, 1, {0x01, 0x00}));
    ready = false;
    dialog.btnFrmoutOk->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  // Only the two opening requests went out; the second is the frame-out request.
  ASSERT_EQ(link.sent.size(), 2u) << "the two requests, no setting";
  EXPECT_EQ(link.sent[1], toBytes(CommandTemplate::FrameOutSettingsRequest));
  // Four checks: one per opener and one per Set.
  EXPECT_EQ(checks, 4) << "two openers, two Sets";
}

TEST_F(NeedleWindows, FrameOutRepliesAndTheSetFrame) {
  struct Case {
    const char* name;
    Bytes reply;
    // A member pointer to the preset the reply should check; null means none of the three is
    // checked.
    QRadioButton* FrameOutDistances::*preset;  // null: none checked
    QString x, y;
    std::vector<int> rows;
    Bytes sent;
  };
  Bytes withGap{0x02, 0x00, 0x40, 0x00, 0x00, 0x00, 0x05, 0x00};
  Bytes many = numbered(200);
  std::vector<int> manyRows;
  for (int i = 1; i <= 200; ++i) manyRows.push_back(i);
  const std::vector<Case> cases{
      {"front preset", frameOutReply({0x00, 0x00, 0xE8, 0x03}, 1, {0x01, 0x00}), &FrameOutDistances::rbFront, "0", "100",
       {1}, frameOutSetFrame({0x00, 0x00, 0xE8, 0x03}, 1, {0x01, 0x00})},
      {"left preset", frameOutReply({0xE8, 0x03, 0xE8, 0x03}, 0, {}), &FrameOutDistances::rbLeft, "100", "100", {},
       frameOutSetFrame({0xE8, 0x03, 0xE8, 0x03}, 0, {})},
      {"right preset, a needle byte 0 ends the copy", frameOutReply({0x18, 0xFC, 0xE8, 0x03}, 4, withGap),
       &FrameOutDistances::rbRight, "-100", "100", {1, 2, 3, 4},
       frameOutSetFrame({0x18, 0xFC, 0xE8, 0x03}, 1, {0x02, 0x00, 0x40, 0x00})},
      {"no preset, 200 entries all sent", frameOutReply({0x7B, 0x00, 0x00, 0x00}, 200, many), nullptr, "12.3", "0",
       manyRows, frameOutSetFrame({0x7B, 0x00, 0x00, 0x00}, 200, many)},
      {"255 claimed, two held", frameOutReply({0, 0, 0, 0}, 255, {0x01, 0x00, 0x02, 0x01}), nullptr, "0", "0", {1, 2},
       frameOutSetFrame({0, 0, 0, 0}, 2, {0x01, 0x00, 0x02, 0x01})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.sent.clear();
    // Boxes are recorded per case, since each case posts its own error box.
    serialtest::RecordingBoxes boxes;
    open<TfrmoutForm>(RemoteOpener::Frameout, [&](TfrmoutForm& dialog, Timer& timer) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("FRMOUT"));
      EXPECT_EQ(timer.interval, 3000ms) << "the reply wait";
      // A 16-byte reply is too short for the count it claims, so it is dropped with an error box
      // before the case's real reply.
      link.reply(serialtest::machineFrameOfSize('M', "PF", 16));  // too short for its count
      EXPECT_FALSE(dialog.ReplyReceived());
      boxes.showPosted();
      ASSERT_EQ(boxes.boxes.size(), 1u) << "the operator is told to ask again";
      EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
      link.reply(c.reply);
      ASSERT_TRUE(dialog.ReplyReceived());
      for (QRadioButton* FrameOutDistances::*preset :
           {&FrameOutDistances::rbLeft, &FrameOutDistances::rbFront, &FrameOutDistances::rbRight})
        EXPECT_EQ((dialog.distances->*preset)->isChecked(), preset == c.preset);
      EXPECT_EQ(dialog.distances->edFrmoutX->text(), c.x);
      EXPECT_EQ(dialog.distances->edFrmoutY->text(), c.y);
      EXPECT_EQ(rowNumbers(*dialog.blockModel), c.rows);
      dialog.btnFrmoutOk->click();
      ASSERT_EQ(sentAfterRequest().size(), 1u);
      EXPECT_EQ(sentAfterRequest().back(), c.sent);
      // After Set, the timer is rearmed as the 1000 ms send wait.
      EXPECT_EQ(timer.interval, 1000ms) << "the send wait";
      EXPECT_FALSE(dialog.btnFrmoutOk->isEnabled());
      EXPECT_FALSE(dialog.btnFrmoutCancel->isEnabled());
      timer.fire();
      EXPECT_TRUE(dialog.btnFrmoutOk->isEnabled());
      EXPECT_TRUE(dialog.btnFrmoutCancel->isEnabled());
    });
  }
}

TEST_F(NeedleWindows, FrameOutMarkChangesOnlyBitZeroOnTheOperatorsClick) {
  open<TfrmoutForm>(RemoteOpener::Frameout, [&](TfrmoutForm& dialog, Timer&) {
    link.reply(frameOutReply({0, 0, 0, 0}, 3, {0x01, 0x06, 0x02, 0x03, 0x03, 0x01}));
    const std::vector<ColorChangeEntry> received{{0x01, 0x06}, {0x02, 0x03}, {0x03, 0x01}};
    // The mark box stays disabled until a row is chosen.
    EXPECT_FALSE(dialog.cbFrmout->isEnabled()) << "no row chosen";
    for (int row : {1, 0, 2, 0}) dialog.lbFrmout->setCurrentIndex(dialog.blockModel->index(row));
    // Moving through rows 1, 0, 2 and 0 loads the box but writes nothing.
    EXPECT_EQ(dialog.List().Entries(), received) << "choosing rows changes nothing";
    EXPECT_FALSE(dialog.cbFrmout->isChecked());
    dialog.cbFrmout->click();
    // The mark sets only bit 0 of the second byte: 0x06 becomes 0x07, and a second click returns
    // it to 0x06.
    EXPECT_EQ(dialog.List().Entries()[0], (ColorChangeEntry{0x01, 0x07}));
    dialog.cbFrmout->click();
    EXPECT_EQ(dialog.List().Entries()[0], (ColorChangeEntry{0x01, 0x06})) << "the speed code stays";
    dialog.lbFrmout->setCurrentIndex(dialog.blockModel->index(1));
    // Row 1's 0x03 already has bit 0 set, so the box shows checked. Clicking clears the bit,
    // giving 0x02.
    EXPECT_TRUE(dialog.cbFrmout->isChecked());
    EXPECT_EQ(dialog.List().Entries()[1], (ColorChangeEntry{0x02, 0x03}));
    dialog.cbFrmout->click();
    EXPECT_EQ(dialog.List().Entries()[1], (ColorChangeEntry{0x02, 0x02}));
  });
}

TEST_F(NeedleWindows, FrameOutSetWithAnEmptyDistanceSaysNoData) {
  serialtest::RecordingBoxes boxes;
  open<TfrmoutForm>(RemoteOpener::Frameout, [&](TfrmoutForm& dialog, Timer&) {
    link.reply(frameOutReply({0, 0, 0, 0}, 1, {0x01, 0x00}));
    // An empty distance stops Set before its ready check and before any frame is built.
    dialog.distances->edFrmoutY->clear();
    dialog.btnFrmoutOk->click();
    // The dialog stays open with OK enabled, so the operator can fill in the distance.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.btnFrmoutOk->isEnabled());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("No data"));
  });
  EXPECT_EQ(link.sent.size(), 1u) << "only the request";
  // The only check was the opener's, so Set never reached its ready check.
  EXPECT_EQ(checks, 1) << "no ready check for Set";
}

}  // namespace
