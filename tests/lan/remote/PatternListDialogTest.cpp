// The machine's pattern list opened from the remote panel of a real machine window, on links
// to simulated machines over loopback TCP; the panel's check timer and the list's close timer
// are in the test's hand.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <deque>
#include <functional>

#include "common/protocol/Frames.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/DataFolder.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/TPatternList.h"
#include "common/widgets/remote/TfrmRenameInput.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/remote/RemoteListDialogs.h"
#include "lan/remote/TfrmRemoteMain.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/RemotePanelParts.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/remote/RemoteTestSupport.h"
#include "tests/support/FormTestSupport.h"

namespace {

using formtest::waitFor;
using remotetest::framesOf;
using remotetest::hexFrame;

// The simulated machine and the link are pointers the Loopback fixture hands out. Only the window
// is owned here, and TearDown destroys every window before Loopback::TearDown runs.
struct Machine {
  SimulatedMachine* simulated = nullptr;
  MachineLink* link = nullptr;
  std::unique_ptr<TMDIChild> window;
};

// Patterns 1..count named P1, P2, ... with 10 stitches per number.
std::vector<MachineProfile::Pattern> memory(int count) {
  std::vector<MachineProfile::Pattern> patterns;
  for (int i = 1; i <= count; ++i)
    patterns.push_back({static_cast<std::uint16_t>(i), QByteArray("P") + QByteArray::number(i), static_cast<std::uint32_t>(10 * i)});
  return patterns;
}

// A row past the end yields an empty string instead of a null dereference, so a short list fails
// the comparison rather than crashing the test.
QString cell(const TPatternList& list, int row, int column) {
  const QTreeWidgetItem* item = list.lvPatternList->topLevelItem(row);
  return item ? item->text(column) : QString();
}

// The operator picks a row (the list selects one row at a time).
void pick(TPatternList& list, int row) { list.lvPatternList->setCurrentItem(list.lvPatternList->topLevelItem(row)); }

// Returns -1 when nothing is selected; with single selection the first selected item is the only
// one.
int selectedRow(const TPatternList& list) {
  const auto selected = list.lvPatternList->selectedItems();
  return selected.isEmpty() ? -1 : list.lvPatternList->indexOfTopLevelItem(selected.front());
}

class PatternListDialog : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    // Points the data folder into the fixture's folder before any window is built; the test stops
    // if that fails.
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 0;
    installRemotePanel();
    // The panel's check timer shares check.state, so check.fire() runs the panel's check on
    // demand; the second part is left empty.
    setRemotePanelTestParts({[this] { return std::make_unique<FakeTimers::Timer>(check.state); }, {}});
    // Every pattern list built from now on gets a timer on close.state, so tests can read its
    // starts, interval and armed flag, and can fire it.
    setPatternListTimerFactory([this] { return std::make_unique<FakeTimers::Timer>(close.state); });
  }

  // Both factories capture this, so they are cleared before the fixture's timers go; the windows
  // are destroyed before Loopback::TearDown.
  void TearDown() override {
    setPatternListTimerFactory({});
    setRemotePanelTestParts({});
    for (Machine& m : machines_) m.window.reset();
    Loopback::TearDown();
  }

  // Builds a simulated machine with `patterns` names spread over `pages` list pages and design
  // number `current`, connects it at `address`, opens its window and returns once the window has
  // taken a status frame.
  Machine& addMachine(const char* address, int patterns, int pages, int current) {
    Machine m;
    m.simulated = &machine();
    m.simulated->setStateReply("DSN", 0);
    m.simulated->profile().patterns = memory(patterns);
    m.simulated->profile().designNumber = static_cast<std::uint16_t>(current);
    m.simulated->setPatternPages(pages);
    m.link = connect(*m.simulated, address);
    EXPECT_TRUE(m.link);
    m.window = std::make_unique<TMDIChild>(m.link);
    m.window->show();
    m.simulated->sendNamed(QStringLiteral("status"));
    TMDIChild* window = m.window.get();
    // The wait ends when the window reports type code 4 after the status frame, so the window has
    // processed that frame before the test goes on.
    EXPECT_TRUE(waitFor([window] { return window->machineTypeCode() == 4; }));
    // machines_ is a deque, so references handed back by earlier calls stay valid when later
    // machines are added.
    machines_.push_back(std::move(m));
    return machines_.back();
  }

  // Opens the machine's panel and its pattern list, runs the script while the list is shown
  // and closes both. True when the list was shown.
  bool withList(Machine& m, const std::function<void(TfrmRemoteMain&, TPatternList&)>& script) {
    bool listShown = false;
    // Runs once the panel's modal loop shows it. Everything below happens inside that loop, and
    // sbRemote->click() returns only after the panel is closed.
    auto panelShown = formtest::whenModalShows<TfrmRemoteMain>([&](TfrmRemoteMain* panel) {
      QPointer<TfrmRemoteMain> guard(panel);
      // An enabled close button is the sign that the panel is ready; if it never becomes enabled,
      // the callback gives up and listShown stays false.
      if (!waitFor([&] { return panel->spdRemoteClose->isEnabled(); })) return;
      // Fires the panel's check timer by hand, since the fake timer never fires on its own.
      check.fire();
      // The list's handler takes the panel as parent and waits up to 10000 ms for the list to
      // show.
      auto shown = formtest::whenModalShows<TPatternList>(
          [&](TPatternList* list) {
            listShown = true;
            QPointer<TPatternList> listGuard(list);
            script(*panel, *list);
            // The script may close the list itself, so the guard checks that the list still exists
            // and is visible before rejecting it.
            if (listGuard && listGuard->isVisible()) listGuard->done(QDialog::Rejected);
          },
          10000, panel);
      // Triggering the Pattern1 action opens the list modally, and the nested handler above runs
      // inside that.
      panel->Pattern1->trigger();
      // Waits until the list handler has run and the panel no longer reports an open pattern list,
      // or the panel is gone, so the panel is closed only after the list.
      waitFor([&] { return *shown && (!guard || !openPatternList(guard)); });
      if (guard && guard->isVisible()) guard->done(QDialog::Rejected);
    });
    // Clicking the window's remote button opens the panel; the result is true only when both the
    // panel handler and the list handler ran.
    m.window->sbRemote->click();
    return *panelShown && listShown;
  }

  // Used before counting received frames, so that every frame the link has sent has reached the
  // simulated machine.
  static bool drained(Machine& m) { return drain(m.link, *m.simulated); }

  FakeTimers check;
  FakeTimers close;
  remotetest::AnsweringBoxes boxes;
  std::deque<Machine> machines_;
};

}  // namespace

// Machine a holds 300 patterns on 3 pages with pattern 7 current; machine b, on another address,
// sends its own list while a's list is open.
TEST_F(PatternListDialog, ThreePagesGiveThreeHundredRowsOfThisMachineOnly) {
  Machine& a = addMachine("127.0.0.2", 300, 3, 7);
  Machine& b = addMachine("127.0.0.3", 2, 0, 1);
  ASSERT_TRUE(withList(a, [&](TfrmRemoteMain& panel, TPatternList& list) {
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Pattern"));
    // Opening the list starts the close timer once with its delay; the collected list then stops
    // it.
    EXPECT_EQ(close.state->starts, std::vector<int>{TPatternList::CloseDelayMilliseconds});
    ASSERT_TRUE(waitFor([&] { return list.lvPatternList->topLevelItemCount() == 300; }));
    EXPECT_FALSE(close.state->armed) << "the collected list stops the close timer";
    EXPECT_TRUE(list.btnPatternListClose->isEnabled());
    // Row 6 is pattern 7: its number padded to two digits, its name padded with blanks to eight
    // characters, and its stitch count 70.
    EXPECT_EQ(cell(list, 6, 0), QStringLiteral("07"));
    EXPECT_EQ(cell(list, 6, 1), QStringLiteral("P7      "));
    EXPECT_EQ(cell(list, 6, 2), QStringLiteral("70"));
    // Numbers above 99 take three digits, so pattern 300 reads "300".
    EXPECT_EQ(cell(list, 299, 0), QStringLiteral("300"));
    EXPECT_EQ(selectedRow(list), 6) << "the current pattern's row";
    ASSERT_EQ(list.lbSelPattern->count(), 1);
    EXPECT_EQ(list.lbSelPattern->item(0)->text(), QStringLiteral("07 P7        70"));
    EXPECT_EQ(panel.edPatternName->text(), QStringLiteral("007  P7        70")) << "the panel writes its own line last";
    // The panel asked once, the window twice more for the next pages.
    ASSERT_TRUE(drained(a));
    // received() holds frames without their first six bytes, so the request is cut the same way
    // before counting.
    const QByteArray request = asBytes(remote::buildRequest(remote::Request::PatternList)).mid(6);
    EXPECT_EQ(a.simulated->received().count(request), 3);
    // Another machine's names and pages never reach this list.
    b.simulated->sendFrame(MachineFrames::patternNames(b.simulated->profile()));
    b.simulated->sendFrame(MachineFrames::patternListPage(b.simulated->profile()));
    b.simulated->sendNamed(QStringLiteral("state:DSM"));
    // b's link reaching state 4 after the state:DSM frame shows that b's earlier name and page
    // frames were handled before the row count is checked.
    ASSERT_TRUE(waitFor([&] { return b.link->machineState() == 4; }));
    EXPECT_EQ(list.lvPatternList->topLevelItemCount(), 300);
  }));
}

TEST_F(PatternListDialog, SelectDeleteAndRenameReachTheMachine) {
  // Three patterns on one page, with pattern 2 current.
  Machine& a = addMachine("127.0.0.2", 3, 1, 2);
  ASSERT_TRUE(withList(a, [&](TfrmRemoteMain& panel, TPatternList& list) {
    ASSERT_TRUE(waitFor([&] { return list.lvPatternList->topLevelItemCount() == 3 && list.bbtnPatternSelect->isEnabled(); }));
    // Select the third pattern.
    pick(list, 2);
    list.bbtnPatternSelect->click();
    // framesOf keeps the received frames of the "PPP" command; select, delete and rename are all
    // counted this way.
    ASSERT_TRUE(waitFor([&] { return framesOf(a.simulated->received(), "PPP").size() == 1; }));
    EXPECT_EQ(framesOf(a.simulated->received(), "PPP").back(),
              hexFrame("55 3C 55 4D 11 00 50 50 50 01 03 00 50 33 20 20 20 20 20 20 00 0D 00"));
    // The simulated machine took the frame: its current design is now 3.
    EXPECT_EQ(a.simulated->profile().designNumber, 3);
    // After a command the list is emptied and its buttons are disabled until the machine sends its
    // names again.
    EXPECT_EQ(list.lvPatternList->topLevelItemCount(), 0);
    EXPECT_EQ(list.lbSelPattern->count(), 0);
    EXPECT_FALSE(list.btnPatternListClose->isEnabled());
    EXPECT_FALSE(list.bbtnPatternSelect->isEnabled());
    EXPECT_FALSE(panel.imgTopIndi->isHidden()) << "the design-top indicator";
    // The close timer is rearmed with the same delay, and firing it by hand enables Close again.
    EXPECT_EQ(close.state->interval, std::chrono::milliseconds(TPatternList::CloseDelayMilliseconds));
    close.fire();
    EXPECT_TRUE(list.btnPatternListClose->isEnabled());

    // The machine sends its list again; delete pattern 1 (answered Yes).
    a.simulated->sendFrame(MachineFrames::patternNames(a.simulated->profile()));
    ASSERT_TRUE(waitFor([&] { return list.lvPatternList->topLevelItemCount() == 3 && list.bbtnPatternDelete->isEnabled(); }));
    // The resent list selects row 2 again, the row of pattern 3, which is now current.
    EXPECT_EQ(selectedRow(list), 2);
    pick(list, 0);
    // The recording boxes answer the "Sure?" question with Yes.
    boxes.answers = {mrYes};
    list.bbtnPatternDelete->click();
    ASSERT_TRUE(waitFor([&] { return framesOf(a.simulated->received(), "PPP").size() == 2; }));
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Sure?"));
    EXPECT_EQ(framesOf(a.simulated->received(), "PPP").back(),
              hexFrame("55 3C 55 4D 11 00 50 50 50 02 01 00 50 31 20 20 20 20 20 20 00 0D 00"));
    EXPECT_EQ(a.simulated->profile().patterns.size(), 2u);
    EXPECT_EQ(list.lvPatternList->topLevelItemCount(), 0);

    // Rename pattern 2 to AB.
    a.simulated->sendFrame(MachineFrames::patternNames(a.simulated->profile()));
    ASSERT_TRUE(waitFor([&] { return list.lvPatternList->topLevelItemCount() == 2 && list.bbtnPatternRename->isEnabled(); }));
    pick(list, 0);
    QString handedIn;
    // okWhenEmpty starts true, so the check fails unless the box itself reports OK as disabled.
    bool okWhenEmpty = true;
    auto renamed = formtest::whenModalShows<TfrmRenameInput>(
        [&](TfrmRenameInput* input) {
          // The text the rename box received is read before the field is cleared; the OK button's
          // state is read while the field is empty.
          handedIn = input->edRename->text();
          input->edRename->clear();
          okWhenEmpty = input->btnOk->isEnabled();
          QTest::keyClicks(input->edRename, QStringLiteral("AB"));
          input->btnOk->click();
        },
        10000, &list);
    list.bbtnPatternRename->click();
    ASSERT_TRUE(waitFor([&] { return framesOf(a.simulated->received(), "PPP").size() == 3; }));
    EXPECT_TRUE(*renamed);
    EXPECT_EQ(handedIn, QStringLiteral("P2")) << "the trailing blanks go";
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_EQ(framesOf(a.simulated->received(), "PPP").back(),
              hexFrame("55 3C 55 4D 11 00 50 50 50 03 02 00 41 42 20 20 20 20 20 20 00 0D 00"));
    EXPECT_EQ(a.simulated->profile().patterns.front().name, QByteArray("AB"));
    EXPECT_EQ(cell(list, 0, 1), QStringLiteral("P2      ")) << "the list keeps the old name";
    // Rename stays disabled until the machine sends its list again.
    EXPECT_FALSE(list.bbtnPatternRename->isEnabled());
  }));
}

TEST_F(PatternListDialog, RefusedOrUnselectedCommandsSendNothing) {
  Machine& a = addMachine("127.0.0.2", 3, 1, 2);
  ASSERT_TRUE(withList(a, [&](TfrmRemoteMain&, TPatternList& list) {
    ASSERT_TRUE(waitFor([&] { return list.lvPatternList->topLevelItemCount() == 3 && list.bbtnPatternDelete->isEnabled(); }));
    ASSERT_TRUE(drained(a));
    // Frames received from here on are the ones counted after the clicks.
    const auto before = a.simulated->received().size();
    // No row selected: the commands do nothing at all.
    list.lvPatternList->clearSelection();
    // Each command is clicked with no row selected; processEvents lets any queued reaction run
    // before the next click.
    for (QPushButton* command : {list.bbtnPatternSelect, list.bbtnPatternDelete, list.bbtnPatternRename}) {
      command->click();
      QCoreApplication::processEvents();
    }
    ASSERT_TRUE(drained(a));
    // Besides the drain marker only the window's own requests on the real clock may have come
    // meanwhile: its status request while it waits for a pattern name, and its production-text
    // request (p "CESPD", a little after each status frame).
    const auto& request = CommandTemplate::MachineStatusRequest;
    // The status request is cut by its first six bytes, like the received() frames, so the two
    // compare equal.
    const QByteArray statusRequest = QByteArray(reinterpret_cast<const char*>(request.data()), request.size()).mid(6);
    const QList<QByteArray> after = a.simulated->received().mid(before);
    const auto commands = std::count_if(after.begin(), after.end(), [&](const QByteArray& frame) {
      // Frames whose byte 3 is 'p' and whose text from byte 6 starts with CESPD are the
      // production-text requests, and they are left out.
      return frame != statusRequest && !(frame.size() > 6 && frame[3] == 'p' && frame.mid(6, 5) == "CESPD");
    });
    EXPECT_EQ(commands, 1) << "only the drain marker";
    EXPECT_TRUE(boxes.asked.empty());

    // No to "Sure?" and Cancel in the rename box: the current row again, the commands back.
    pick(list, 0);
    list.bbtnPatternDelete->click();
    ASSERT_TRUE(waitFor([&] { return boxes.asked.size() == 1 && list.bbtnPatternDelete->isEnabled(); }));
    // After the refused question the selection returns to row 1, the row of current pattern 2, not
    // the row picked.
    EXPECT_EQ(selectedRow(list), 1);
    pick(list, 2);
    // Any modal dialog the list shows is rejected, which cancels the rename box.
    auto cancelled = formtest::whenModalShows<QDialog>([](QDialog* modal) { modal->reject(); }, 10000, &list);
    list.bbtnPatternRename->click();
    ASSERT_TRUE(waitFor([&] { return *cancelled && list.bbtnPatternRename->isEnabled(); }));
    EXPECT_EQ(selectedRow(list), 1);

    // A machine in its menu refuses Delete and Rename and is then marked busy.
    a.simulated->setStateReply("DSM", 0);
    list.bbtnPatternDelete->click();
    ASSERT_TRUE(waitFor([&] { return !boxes.shown.empty() && list.bbtnPatternDelete->isEnabled(); }));
    EXPECT_EQ(boxes.shown.back(), QStringLiteral("Machine is \"MENU\"."));
    // 68 is what the link then reports as the machine's state.
    EXPECT_EQ(a.link->machineState(), 68);
    ASSERT_TRUE(drained(a));
    // No select, delete or rename frame reached the machine at any point in the test.
    EXPECT_TRUE(framesOf(a.simulated->received(), "PPP").empty());
  }));
}

TEST_F(PatternListDialog, ANewNameGoesToThePatternChosenEvenWhenTheListChangesWhileItIsTyped) {
  Machine& a = addMachine("127.0.0.2", 3, 1, 2);
  ASSERT_TRUE(withList(a, [&](TfrmRemoteMain&, TPatternList& list) {
    ASSERT_TRUE(waitFor([&] { return list.lvPatternList->topLevelItemCount() == 3 && list.bbtnPatternRename->isEnabled(); }));
    pick(list, 1);  // pattern 2
    auto renamed = formtest::whenModalShows<TfrmRenameInput>(
        [&](TfrmRenameInput* input) {
          // Meanwhile the machine loses pattern 1 and sends its list: row 1 is pattern 3 now.
          a.simulated->profile().patterns.erase(a.simulated->profile().patterns.begin());
          a.simulated->sendFrame(MachineFrames::patternNames(a.simulated->profile()));
          waitFor([&] { return list.lvPatternList->topLevelItemCount() == 2; });
          input->edRename->setText(QStringLiteral("AB"));
          input->btnOk->click();
        },
        10000, &list);
    list.bbtnPatternRename->click();
    ASSERT_TRUE(waitFor([&] { return framesOf(a.simulated->received(), "PPP").size() == 1; }));
    EXPECT_TRUE(*renamed);
    // These are the same bytes SelectDeleteAndRenameReachTheMachine expects when pattern 2 is
    // renamed AB. So the pattern picked before the box opened is renamed, not pattern 3, which now
    // sits on row 1.
    EXPECT_EQ(framesOf(a.simulated->received(), "PPP").back(),
              hexFrame("55 3C 55 4D 11 00 50 50 50 03 02 00 41 42 20 20 20 20 20 20 00 0D 00"));
  }));
}

TEST_F(PatternListDialog, NamesFrameEdgeCases) {
  Machine& a = addMachine("127.0.0.2", 2, 0, 1);
  // The simulated machine no longer answers list requests, so only the frames built below fill the
  // list.
  a.simulated->setAnswerRemoteRequests(false);
  ASSERT_TRUE(withList(a, [&](TfrmRemoteMain& panel, TPatternList& list) {
    // Builds a 16-byte entry: the number in byte 0, up to eight name characters from byte 2, the
    // stitch count's low byte in byte 12 and its high byte in byte 13. For example, entry(12, "L",
    // 120) puts 12, 'L' and 120 there.
    const auto entry = [](std::uint8_t number, const char* name, std::uint32_t stitches) {
      Bytes e(16, 0);
      e[0] = number;
      for (std::size_t i = 0; name[i] && i < 8; ++i) e[2 + i] = static_cast<std::uint8_t>(name[i]);
      e[12] = stitches & 0xFF;
      e[13] = (stitches >> 8) & 0xFF;
      return e;
    };
    // Sends a PPN frame holding the current number followed by the entries, then a state:DSM
    // frame. The link state is reset to 0 first, so reaching 4 shows that the names frame before
    // it was handled.
    const auto names = [&](std::uint8_t current, std::initializer_list<Bytes> entries) {
      Bytes values{current};
      for (const Bytes& e : entries) values.insert(values.end(), e.begin(), e.end());
      a.simulated->sendFrame(buildMachineFrame('M', "PPN", values));
      a.simulated->sendNamed(QStringLiteral("state:DSM"));
      a.link->setMachineState(0);
      return waitFor([&] { return a.link->machineState() == 4; });
    };
    // The first entry numbered 0: no rows, no commands, Close.
    ASSERT_TRUE(names(5, {entry(0, "", 0), entry(5, "FIVE", 1)}));
    EXPECT_EQ(list.lvPatternList->topLevelItemCount(), 0);
    EXPECT_FALSE(list.bbtnPatternSelect->isEnabled());
    EXPECT_TRUE(list.btnPatternListClose->isEnabled());
    // A current number that matches nothing: the first row, an empty selection line.
    ASSERT_TRUE(names(9, {entry(3, "C", 30), entry(12, "L", 120)}));
    EXPECT_EQ(list.lvPatternList->topLevelItemCount(), 2);
    EXPECT_EQ(selectedRow(list), 0);
    EXPECT_EQ(list.lbSelPattern->count(), 0);
    EXPECT_EQ(cell(list, 0, 0), QStringLiteral("03"));
    EXPECT_EQ(cell(list, 1, 0), QStringLiteral("12"));
    EXPECT_TRUE(list.bbtnPatternSelect->isEnabled());
    // No current pattern: said in red here and on the panel; the rows stay.
    ASSERT_TRUE(names(0, {entry(7, "G", 1)}));
    EXPECT_EQ(list.lvPatternList->topLevelItemCount(), 2);
    ASSERT_EQ(list.lbSelPattern->count(), 1);
    EXPECT_EQ(list.lbSelPattern->item(0)->text(), QStringLiteral("Pattern is not found."));
    EXPECT_EQ(list.lbSelPattern->item(0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(panel.edPatternName->text(), QStringLiteral("Pattern is not found."));
    EXPECT_EQ(panel.edPatternName->palette().color(QPalette::Text), QColor(Qt::red));
  }));
}
