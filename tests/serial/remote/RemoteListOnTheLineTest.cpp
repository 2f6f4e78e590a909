// zorvolink's pattern list and direct move opened from the real remote panel, through the main
// window's link on a socat pair to the simulated machine: the reply shown, the frames the
// machine takes, a missing reply and a busy machine. The panel's and the dialogs' timers are
// in the test's hand.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

#include "common/widgets/remote/TPatternList.h"
#include "common/widgets/remote/TdirectForm.h"
#include "common/widgets/remote/TfrmRemoteOrg.h"
#include "common/widgets/remote/TfrmRenameInput.h"
#include "serial/app/RemotePanelHost.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/lan/remote/RemoteTestSupport.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using linktest::FakeTimers;
using remotetest::framesOf;
using remotetest::hexFrame;
using namespace std::chrono_literals;

// The panel timer at this index in timers.made is fired by withDialog right after the panel shows.
enum PanelTimer : std::size_t { ShowPause = 2 };

class ListWindowsOnTheLine : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    // Connections come from makeMachineConnection instead of a fixed connection.
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    // Maps COM2 to the pc end of the socat pair, and port number 2 picks that mapping.
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    // An empty result from open means the machine is listening on the other end at 38400.
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
    // The tests treat a DSN reply of 0 as the ready machine. The busy tests switch the reply to
    // DSM.
    machine.setStateReply("DSN", 0);
    // The same three patterns as the dialog tests use, with 5 as the current pattern.
    machine.profile().patterns = {{3, "ALPHA", 300}, {5, "BETA", 10000}, {9, "GAMMA", 900}};
    machine.profile().designNumber = 5;
    form = makeForm();
    // One watch tick opens the port.
    form->tmComWatchTimer();
    ASSERT_TRUE(form->IsPortOpen());
    form->SetRemoteMode(true);
  }
  // Clears the panel parts, so later runs of the panel get none of this fixture's timers or
  // scripts.
  void TearDown() override { setRemotePanelParts({}); }

  // Runs the panel (its pattern information taken) and opens `opener`'s dialog; `script` runs
  // while the dialog shows and the dialog is closed after it unless it closed itself. True
  // when a dialog of type T showed.
  template <typename T>
  bool withDialog(RemoteOpener opener, const std::function<void(TfrmRemoteMain&, T&, std::size_t timer)>& script) {
    bool shown = false;
    RemotePanelParts parts;
    // The panel and its dialogs take their timers from the fake factory, so the test fires them
    // itself.
    parts.timers = timers.factory();
    parts.run = [&](TfrmRemoteMain& panel) {
      panel.show();
      timers[ShowPause].fire();
      // The status frame gives the panel its pattern information. If no reply is seen, run returns
      // and shown stays false, which fails the caller's assertion.
      machine.sendFrame(MachineFrames::status(machine.profile()));
      if (!linktest::waitFor([&] { return panel.values().RemoteReplyReceived; })) return;
      // The dialog is made after this point, so its first timer is at this index.
      const std::size_t firstTimer = timers.made.size();
      formtest::whenModalShows<T>(
          [&](T* dialog) {
            shown = true;
            // The script may close and delete the dialog. The guard keeps done(Rejected) from
            // touching a dialog that is gone.
            QPointer<T> guard(dialog);
            script(panel, *dialog, firstTimer);
            if (guard && guard->isVisible()) guard->done(QDialog::Rejected);
          },
          10000, &panel);
      // Blocks in the modal dialog until the handler ends it. Closing the panel afterwards lets
      // RunRemotePanel return.
      panel.OpenDialog(opener);
      panel.close();
    };
    setRemotePanelParts(std::move(parts));
    RunRemotePanel(*form);
    return shown;
  }
  // Counts the frames whose letters start at offset 6, after 'U<UM' and the two length bytes, as
  // the expected hex frames show.
  std::size_t received(const QByteArray& letters) const {
    std::size_t count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame.mid(6, letters.size()) == letters) ++count;
    return count;
  }

  // The folder holds the pc and machine ends of the socat pair.
  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  std::unique_ptr<TMainForm> form;
  FakeTimers timers;
  remotetest::AnsweringBoxes boxes;
};

QString cell(const TPatternList& list, int row, int column) {
  const QTreeWidgetItem* item = list.lvPatternList->topLevelItem(row);
  return item ? item->text(column) : QString();
}

TEST_F(ListWindowsOnTheLine, NamesFrameShownAndSelectReachesTheMachine) {
  machine.setPatternNames(true);
  ASSERT_TRUE(withDialog<TPatternList>(RemoteOpener::PatternList, [&](TfrmRemoteMain& panel, TPatternList& list,
                                                                      std::size_t timer) {
    EXPECT_EQ(timers[timer].interval, 2000ms);
    ASSERT_TRUE(linktest::waitFor([&] { return list.lvPatternList->topLevelItemCount() == 3; }));
    // The list was asked for once.
    EXPECT_EQ(received(QByteArray("RD\xFF", 3)), 1u);
    EXPECT_EQ(cell(list, 1, 0), QStringLiteral("005"));
    ASSERT_EQ(list.lbSelPattern->count(), 1);
    EXPECT_EQ(list.lbSelPattern->item(0)->text(), QStringLiteral("005  BETA      10000"));
    // The panel's own pattern field shows the same line.
    EXPECT_EQ(panel.edPatternName->text(), QStringLiteral("005  BETA      10000"));
    list.lvPatternList->setCurrentItem(list.lvPatternList->topLevelItem(2));
    list.bbtnPatternSelect->click();
    ASSERT_TRUE(linktest::waitFor([&] { return framesOf(machine.received(), "PPP").size() == 1; }));
    // The length 0x11 is 17, followed by operation 01, number 09 00, and GAMMA padded with 0x20.
    EXPECT_EQ(framesOf(machine.received(), "PPP")[0],
              hexFrame("55 3C 55 4D 11 00 50 50 50 01 09 00 47 41 4D 4D 41 20 20 20 00 0D 00"));
    // The machine made pattern 9 current.
    EXPECT_EQ(machine.profile().designNumber, 9);
    // The dialog's first timer is re-armed for the 800 ms wait after Select.
    EXPECT_EQ(timers[timer].interval, 800ms);
  }));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ListWindowsOnTheLine, PagesCollectedByTheMainWindowAndRenameReachesTheMachine) {
  // The machine answers the list request in three pages.
  machine.setPages(3);
  ASSERT_TRUE(withDialog<TPatternList>(RemoteOpener::PatternList, [&](TfrmRemoteMain&, TPatternList& list,
                                                                      std::size_t) {
    ASSERT_TRUE(linktest::waitFor([&] { return list.lvPatternList->topLevelItemCount() == 3; }));
    EXPECT_EQ(received(QByteArray("RD\xFF", 3)), 3u) << "the panel asked once, the main window twice";
    list.lvPatternList->setCurrentItem(list.lvPatternList->topLevelItem(0));
    formtest::whenModalShows<TfrmRenameInput>([&](TfrmRenameInput* input) {
      input->edRename->setText(QStringLiteral("AB7"));
      input->btnOk->click();
    }, 10000, &list);
    list.bbtnPatternRename->click();
    ASSERT_TRUE(linktest::waitFor([&] { return framesOf(machine.received(), "PPP").size() == 1; }));
    EXPECT_EQ(framesOf(machine.received(), "PPP")[0],
              hexFrame("55 3C 55 4D 11 00 50 50 50 03 03 00 41 42 37 20 20 20 20 20 00 0D 00"));
    // The machine stores the name without the padding blanks.
    EXPECT_EQ(machine.profile().patterns[0].name, QByteArray("AB7"));
  }));
}

TEST_F(ListWindowsOnTheLine, NoListClosesWhenItsTimerFiresAndTheReceivePollComesBack) {
  // The machine never answers the list request.
  machine.leaveUnanswered(QByteArray("RD\xFF", 3));
  bool closed = false;
  ASSERT_TRUE(withDialog<TPatternList>(RemoteOpener::PatternList, [&](TfrmRemoteMain&, TPatternList& list,
                                                                      std::size_t timer) {
    // Nothing arrives: the poll is off, as after a stalled exchange.
    form->tmCommReceive->stop();
    // Ends the 2-second wait with no list received.
    timers[timer].fire();
    closed = !list.isVisible();
  }));
  EXPECT_TRUE(closed);
  // The timeout turned the stopped receive poll back on.
  EXPECT_TRUE(form->tmCommReceive->isActive());
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.shown.empty(); }));
  EXPECT_EQ(boxes.shown[0], QStringLiteral("It could not get data.Please try again."));
}

TEST_F(ListWindowsOnTheLine, BusyMachineClosesTheListWithoutSending) {
  machine.setPatternNames(true);
  bool closed = false;
  ASSERT_TRUE(withDialog<TPatternList>(RemoteOpener::PatternList, [&](TfrmRemoteMain&, TPatternList& list,
                                                                      std::size_t) {
    ASSERT_TRUE(linktest::waitFor([&] { return list.lvPatternList->topLevelItemCount() == 3; }));
    // The machine turns busy only after the list has shown.
    machine.setStateReply("DSM", 0);
    list.lvPatternList->setCurrentItem(list.lvPatternList->topLevelItem(0));
    // Yes is queued so that a "Sure?" question would pass. An empty asked list below shows the
    // busy check ran before any question.
    boxes.answers = {mrYes};
    list.bbtnPatternDelete->click();
    closed = !list.isVisible();
  }));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(framesOf(machine.received(), "PPP").empty());
  EXPECT_TRUE(boxes.asked.empty());
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown[0], QStringLiteral("Machine is busy"));
}

TEST_F(ListWindowsOnTheLine, DirectMoveShowsTheMachinesPositionAndMovesOnOk) {
  machine.profile().directStitch = 12345;
  machine.profile().directChange = 3;
  ASSERT_TRUE(withDialog<TdirectForm>(RemoteOpener::Direct, [&](TfrmRemoteMain&, TdirectForm& direct,
                                                                std::size_t timer) {
    // The direct dialog's first timer waits 1000 ms.
    EXPECT_EQ(timers[timer].interval, 1000ms);
    ASSERT_TRUE(linktest::waitFor([&] { return direct.btnDirectGo->isEnabled(); }));
    // The position was asked for once.
    EXPECT_EQ(received(QByteArray("RW\xFF", 3)), 1u);
    EXPECT_EQ(direct.edDirectSth->text(), QStringLiteral("12345"));
    EXPECT_EQ(direct.edDirectChg->text(), QStringLiteral("3"));
    direct.edDirectSth->setText(QStringLiteral("200"));
    direct.btnDirectGo->click();  // answered Cancel
    EXPECT_EQ(boxes.asked, std::vector<QString>{QStringLiteral("Attention! Frame will move.")});
    boxes.answers = {mrOk};
    direct.btnDirectGo->click();
    ASSERT_TRUE(linktest::waitFor([&] { return framesOf(machine.received(), "FD").size() == 1; }));
    EXPECT_EQ(framesOf(machine.received(), "FD")[0],
              hexFrame("55 3C 55 4D 10 00 46 44 FF 2F C8 00 00 00 2F 01 00 2F 01 00 0D 00"));
    EXPECT_EQ(machine.profile().directStitch, 200);
  }));
}

TEST_F(ListWindowsOnTheLine, AutoOriginShownAndSwitchedOff) {
  machine.profile().autoOrigin = true;
  ASSERT_TRUE(withDialog<TfrmRemoteOrg>(RemoteOpener::OriginSet, [&](TfrmRemoteMain&, TfrmRemoteOrg& origin,
                                                                     std::size_t timer) {
    // The origin dialog's first timer waits 900 ms.
    EXPECT_EQ(timers[timer].interval, 900ms);
    ASSERT_TRUE(linktest::waitFor([&] { return origin.btnRemoteOrgReturn->isEnabled(); }));
    EXPECT_EQ(received("ROG"), 1u);
    EXPECT_TRUE(origin.rbOn->isChecked());
    origin.rbOff->click();
    origin.btnRemoteOrgReturn->click();
    ASSERT_TRUE(linktest::waitFor([&] { return framesOf(machine.received(), QByteArray("PO\xFF", 3)).size() == 1; }));
    // The length 07 counts PO, 0xFF, the '/', one value byte and 0D 00.
    EXPECT_EQ(framesOf(machine.received(), QByteArray("PO\xFF", 3))[0],
              hexFrame("55 3C 55 4D 07 00 50 4F FF 2F 72 0D 00"));
    EXPECT_FALSE(machine.profile().autoOrigin);
  }));
}

// The direct move and the auto origin close when the machine leaves their request unanswered
// (with the no-data box), and on a busy machine after Set (without sending anything).
struct ClosingDialog {
  const char* name;
  RemoteOpener opener;
  QByteArray request;  // what the dialog asks on opening
  QByteArray set;      // the letters of what Set sends
};

class ClosingDialogsOnTheLine : public ListWindowsOnTheLine, public ::testing::WithParamInterface<ClosingDialog> {
 protected:
  // The dialog of the case shown, with its Set button and its first timer.
  bool withClosingDialog(const std::function<void(QDialog&, QPushButton* set, std::size_t timer)>& script) {
    // Picks the dialog type from the opener, and passes Action or Return as the case's Set button.
    if (GetParam().opener == RemoteOpener::Direct)
      return withDialog<TdirectForm>(GetParam().opener, [&](TfrmRemoteMain&, TdirectForm& dialog, std::size_t timer) {
        script(dialog, dialog.btnDirectGo, timer);
      });
    return withDialog<TfrmRemoteOrg>(GetParam().opener, [&](TfrmRemoteMain&, TfrmRemoteOrg& dialog, std::size_t timer) {
      script(dialog, dialog.btnRemoteOrgReturn, timer);
    });
  }
};

TEST_P(ClosingDialogsOnTheLine, WithoutReplyCloses) {
  machine.leaveUnanswered(GetParam().request);
  bool closed = false;
  ASSERT_TRUE(withClosingDialog([&](QDialog& dialog, QPushButton*, std::size_t timer) {
    // Ends the dialog's first wait with no reply received.
    timers[timer].fire();
    closed = !dialog.isVisible();
  }));
  EXPECT_TRUE(closed);
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.shown.empty(); }));
  EXPECT_EQ(boxes.shown.back(), QStringLiteral("It could not get data.Please try again."));
}

TEST_P(ClosingDialogsOnTheLine, OnABusyMachineClosesWithoutSending) {
  bool closed = false;
  ASSERT_TRUE(withClosingDialog([&](QDialog& dialog, QPushButton* set, std::size_t) {
    // Set comes on only after the dialog's request has been answered.
    ASSERT_TRUE(linktest::waitFor([&] { return set->isEnabled(); }));
    machine.setStateReply("DSM", 0);
    boxes.answers = {mrOk};  // a confirmation, were one asked, would let the move go
    set->click();
    closed = !dialog.isVisible();
  }));
  EXPECT_TRUE(closed);
  // Nothing was asked, so the busy check ran before any confirmation.
  EXPECT_TRUE(boxes.asked.empty());
  EXPECT_TRUE(framesOf(machine.received(), GetParam().set).empty());
}

// Each case's test name comes from its name field.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ClosingDialogsOnTheLine,
    ::testing::Values(ClosingDialog{"DirectMove", RemoteOpener::Direct, QByteArray("RW\xFF", 3), QByteArray("FD")},
                      ClosingDialog{"AutoOrigin", RemoteOpener::OriginSet, QByteArray("ROG"), QByteArray("PO\xFF", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
