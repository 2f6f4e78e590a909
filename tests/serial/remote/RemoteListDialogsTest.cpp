// zorvolink's pattern list and direct move on their own: the shared dialogs with zorvolink's
// policy, frames recorded where the panel would send them, the ready check and the timers in
// the test's hand. Expected bytes are written from the frames' tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/protocol/PatternList.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/remote/TPatternList.h"
#include "common/widgets/remote/TdirectForm.h"
#include "common/widgets/remote/TfrmRenameInput.h"
#include "serial/remote/ListDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/remote/ListDialogFixture.h"
#include "tests/support/FormTestSupport.h"

namespace {

using listtest::SerialListDialogs;
using linktest::FakeTimers;
using namespace std::chrono_literals;
using serialtest::machineFrame;


// A names frame M "PPN": current number (byte 9), then 16-byte rows (number, 0, 8 name bytes,
// 0 0, 24-bit stitches, 0), then the row numbered 0.
struct NameRow {
  std::uint8_t number;
  // Must hold 8 characters, because every frame builder here copies name[0] to name[7] without
  // checking the length.
  std::string name;  // 8 bytes
  // Only the low 24 bits reach a frame, so 10000 (0x2710) becomes the bytes 10 27 00.
  std::uint32_t stitches;
};
// Builds the values that follow the letters: the current number, then each row in 16 bytes, then
// 16 zero bytes that form the row numbered 0, which ends the list. machineFrame puts the frame
// around them.
Bytes namesFrame(std::uint8_t current, const std::vector<NameRow>& rows) {
  Bytes values{current};
  for (const NameRow& row : rows) {
    values.push_back(row.number);
    values.push_back(0);
    // Name bytes are copied as they are, zero and 0xB1 included, so a test can check how each
    // reply kind shows such bytes.
    for (std::size_t i = 0; i < 8; ++i) values.push_back(static_cast<std::uint8_t>(row.name[i]));
    values.insert(values.end(), {0, 0});
    // Stitches go low byte first in three bytes, then a zero pad. For example, 300 gives 2C 01 00
    // 00.
    values.insert(values.end(), {static_cast<std::uint8_t>(row.stitches), static_cast<std::uint8_t>(row.stitches >> 8),
                                 static_cast<std::uint8_t>(row.stitches >> 16), 0});
  }
  values.insert(values.end(), 16, 0);
  return machineFrame('M', "PPN", values);
}

// One M "PPM" page: current (9-10), last page (11), this page (12), rows of 16 bytes from 13
// (u16 number, 8 name bytes, 24-bit stitches, zeros), the row numbered 0.
Bytes listPage(std::uint16_t current, std::uint8_t last, std::uint8_t page, const std::vector<NameRow>& rows) {
  // The current number is a u16 with the low byte first, so 12 gives 0C 00. After it come the
  // index of the last page and the index of this page.
  Bytes values{static_cast<std::uint8_t>(current), static_cast<std::uint8_t>(current >> 8), last, page};
  for (const NameRow& row : rows) {
    // Row numbers are u16 here. Their high byte is 0 for every row these tests build.
    values.insert(values.end(), {row.number, 0});
    for (std::size_t i = 0; i < 8; ++i) values.push_back(static_cast<std::uint8_t>(row.name[i]));
    values.insert(values.end(), {static_cast<std::uint8_t>(row.stitches), static_cast<std::uint8_t>(row.stitches >> 8),
                                 static_cast<std::uint8_t>(row.stitches >> 16), 0, 0, 0});
  }
  // The same zero row as in namesFrame ends the page's rows.
  values.insert(values.end(), 16, 0);
  return machineFrame('M', "PPM", values);
}

// The 29-byte M "PPP" frame from its table.
Bytes patternOperation(std::uint8_t operation, std::uint16_t number, const std::string& name) {
  // The frame is built as the panel sends it. The length field 17 counts every byte after it: 3
  // letters, the operation, 2 number bytes, 8 name bytes, a zero, and the closing 0x0D 0x00.
  Bytes frame{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'M', 17, 0, 'P', 'P', 'P', operation,
              static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8)};
  // The name is copied without padding, so a rename to "AB7" must be given as "AB7     ".
  for (std::size_t i = 0; i < 8; ++i) frame.push_back(static_cast<std::uint8_t>(name[i]));
  frame.insert(frame.end(), {0, 0x0D, 0x00});
  return frame;
}

// Returns an empty string for a row past the end, so a list that is too short fails the comparison
// instead of reading a null item.
QString cell(const TPatternList& list, int row, int column) {
  const QTreeWidgetItem* item = list.lvPatternList->topLevelItem(row);
  return item ? item->text(column) : QString();
}

// Returns -1 when nothing is selected. Otherwise it returns the row index of the first selected
// item.
int selectedRow(const TPatternList& list) {
  const auto selected = list.lvPatternList->selectedItems();
  return selected.isEmpty() ? -1 : list.lvPatternList->indexOfTopLevelItem(selected.front());
}

// The tests rely on making a row current also selecting it, because Select, Delete and Rename act
// on the selected row.
void pick(TPatternList& list, int row) { list.lvPatternList->setCurrentItem(list.lvPatternList->topLevelItem(row)); }


// The numbers 3, 5 and 9 are not consecutive, so looking up by number and by row index give
// different answers. For example, current 5 is row 1.
const std::vector<NameRow> threePatterns{{3, "ALPHA   ", 300}, {5, "BETA    ", 10000}, {9, "GAMMA   ", 900}};

TEST_F(SerialListDialogs, NamesFrameShowsRowsAndSelectsTheCurrentPattern) {
  struct Case {
    const char* what;
    std::uint8_t current;
    int selected;
    QString line;
  };
  // Current 5 matches row 1 and fills the selected-pattern line. Current 7 matches no row, so row
  // 0 is selected and the line stays empty.
  const Case cases[] = {
      {"current 5 in the list", 5, 1, QStringLiteral("005  BETA      10000")},
      {"current 7 not in the list", 7, 0, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto list = makeList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Pattern"));
    // The dialog arms its 2-second wait for the list as soon as it is made, before any frame
    // arrives.
    ASSERT_TRUE(dialogTimer(0).armed);
    EXPECT_EQ(dialogTimer(0).interval, 2000ms);
    EXPECT_TRUE(sent.empty()) << "the panel's opener asks for the list";
    const Bytes frame = namesFrame(c.current, threePatterns);
    list->ReceivePatternNames(FrameView(frame));
    ASSERT_EQ(list->lvPatternList->topLevelItemCount(), 3);
    EXPECT_EQ(cell(*list, 0, 0), QStringLiteral("003"));
    EXPECT_EQ(cell(*list, 1, 0), QStringLiteral("005"));
    EXPECT_EQ(cell(*list, 2, 0), QStringLiteral("009"));
    EXPECT_EQ(cell(*list, 1, 1), QStringLiteral("BETA    "));
    EXPECT_EQ(cell(*list, 1, 2), QStringLiteral("10000")) << "stitch bytes 10 27 00";
    EXPECT_EQ(selectedRow(*list), c.selected);
    if (c.line.isEmpty()) {
      EXPECT_EQ(list->lbSelPattern->count(), 0);
    } else {
      ASSERT_EQ(list->lbSelPattern->count(), 1);
      EXPECT_EQ(list->lbSelPattern->item(0)->text(), c.line);
    }
    EXPECT_TRUE(list->bbtnPatternSelect->isEnabled());
    EXPECT_TRUE(list->btnPatternListClose->isEnabled());
    // Drops the timers made by this case's dialog, so in the next case dialogTimer(0) is again the
    // new dialog's first timer.
    timers.made.resize(firstDialogTimer);
  }
}

TEST_F(SerialListDialogs, NameBytesAsEachReplyKindShowsThem) {
  // PPN: a zero byte is a blank, 0xB1 stays (Latin-1 "±"); PPM: both are blanks.
  const std::string name{'A', '\0', 'B', static_cast<char>(0xB1), 'C', ' ', ' ', ' '};
  {
    auto list = makeList();
    const Bytes frame = namesFrame(1, {{1, name, 10}});
    list->ReceivePatternNames(FrameView(frame));
    // The PPN reply shows the zero byte as a blank and keeps 0xB1 as "±".
    EXPECT_EQ(cell(*list, 0, 1), QStringLiteral("A B\u00B1C   "));
    timers.made.resize(firstDialogTimer);
  }
  {
    auto list = makeList();
    PatternListCollector collector(PatternListCollector::PageBound::Payload);
    const Bytes page = listPage(1, 0, 0, {{1, name, 10}});
    // A single page whose last-page index and page index are both 0 completes the collector at
    // once.
    ASSERT_EQ(collector.ParsePatternListPage(FrameView(page)), PatternListCollector::PageResult::Complete);
    list->ReceivePatternList(FrameView(page), collector.entries());
    EXPECT_EQ(cell(*list, 0, 1), QStringLiteral("A B C   "));
    EXPECT_FALSE(dialogTimer(0).armed) << "the whole list stops the wait";
  }
}

TEST_F(SerialListDialogs, ThreePagesMakeOneList) {
  auto list = makeList();
  PatternListCollector collector(PatternListCollector::PageBound::Payload);
  // Every page carries current 12 and last-page index 2. Pages 0 and 1 return More, and only page
  // 2 returns Complete.
  const Bytes pages[] = {listPage(12, 2, 0, {{10, "TEN     ", 100}, {11, "ELEVEN  ", 110}}),
                         listPage(12, 2, 1, {{12, "TWELVE  ", 120}}),
                         listPage(12, 2, 2, {{13, "THIRTEEN", 130}})};
  EXPECT_EQ(collector.ParsePatternListPage(FrameView(pages[0])), PatternListCollector::PageResult::More);
  EXPECT_EQ(collector.ParsePatternListPage(FrameView(pages[1])), PatternListCollector::PageResult::More);
  EXPECT_EQ(collector.ParsePatternListPage(FrameView(pages[2])), PatternListCollector::PageResult::Complete);
  // The rows come from the collector's entries, which hold all three pages, while the frame passed
  // is only the last page. That gives four rows, and current 12 selects row 2.
  list->ReceivePatternList(FrameView(pages[2]), collector.entries());
  ASSERT_EQ(list->lvPatternList->topLevelItemCount(), 4);
  EXPECT_EQ(cell(*list, 3, 0), QStringLiteral("013"));
  EXPECT_EQ(selectedRow(*list), 2);
  ASSERT_EQ(list->lbSelPattern->count(), 1);
  // The line is built as: number in three digits "012", two blanks, the 8-byte name "TWELVE  ",
  // two blanks, then the stitches 120.
  EXPECT_EQ(list->lbSelPattern->item(0)->text(), QStringLiteral("012  TWELVE    120"));
}

TEST_F(SerialListDialogs, NamesBeyondThePayloadAreNotRows) {
  auto list = makeList();
  Bytes frame = namesFrame(3, threePatterns);
  // The length field ends the payload after the first row: what follows is not the list's.
  const std::size_t payload = 3 + 1 + 16;
  // The payload is 20 bytes: 3 letters, the current byte and one 16-byte row. The rows for 5 and 9
  // stay in the buffer but fall outside the payload.
  frame[4] = static_cast<std::uint8_t>(payload);
  frame[5] = 0;
  list->ReceivePatternNames(FrameView(frame));
  EXPECT_EQ(list->lvPatternList->topLevelItemCount(), 1);
}

TEST_F(SerialListDialogs, SelectSendsOperationOneAndWaitsEightHundredMilliseconds) {
  auto list = makeList();
  const Bytes frame = namesFrame(5, threePatterns);
  list->ReceivePatternNames(FrameView(frame));
  // Row 2 is pattern 9, GAMMA, not the current pattern 5.
  pick(*list, 2);
  list->bbtnPatternSelectClick();
  // The ready check runs once, before anything is sent.
  EXPECT_EQ(checks, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], patternOperation(1, 9, "GAMMA   "));
  // Sending empties the list and turns both buttons off until a new list arrives or the 800 ms
  // wait ends.
  EXPECT_EQ(list->lvPatternList->topLevelItemCount(), 0);
  EXPECT_FALSE(list->btnPatternListClose->isEnabled());
  EXPECT_FALSE(list->bbtnPatternSelect->isEnabled());
  ASSERT_TRUE(dialogTimer(0).armed);
  EXPECT_EQ(dialogTimer(0).interval, 800ms);
  // When the wait ends, Close comes back. With no new list the dialog stays open and shows no box.
  dialogTimer(0).fire();
  EXPECT_TRUE(list->btnPatternListClose->isEnabled());
  EXPECT_TRUE(list->isVisible()) << "a Select without a new list does not close";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SerialListDialogs, DeleteRefusesTheCurrentPatternAndAsksForAnother) {
  auto list = makeList();
  const Bytes frame = namesFrame(5, threePatterns);
  list->ReceivePatternNames(FrameView(frame));
  // The current pattern's row is selected.
  list->bbtnPatternDeleteClick();
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.captions[0], QStringLiteral("INFORMATION"));
  EXPECT_EQ(boxes.shown[0], QStringLiteral("Can not delete to Select Pattern."));
  // The refusal only informs the operator, so Delete stays enabled.
  EXPECT_TRUE(list->bbtnPatternDelete->isEnabled());

  pick(*list, 0);
  // Answering No sends nothing and moves the selection back to row 1, the current pattern 5.
  boxes.answers = {mrNo};
  list->bbtnPatternDeleteClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(selectedRow(*list), 1) << "No: back on the current pattern";

  pick(*list, 0);
  // Answering Yes sends operation 2 for row 0's pattern 3 and removes that pattern from the list,
  // which leaves two.
  boxes.answers = {mrYes};
  list->bbtnPatternDeleteClick();
  // One "Sure?" was asked for the No and one for the Yes. The refused first Delete only showed an
  // information box.
  EXPECT_EQ(boxes.asked, (std::vector<QString>{QStringLiteral("Sure?"), QStringLiteral("Sure?")}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], patternOperation(2, 3, "ALPHA   "));
  EXPECT_EQ(list->patterns().size(), 2u);
  EXPECT_TRUE(list->bbtnPatternRename->isEnabled());
}

TEST_F(SerialListDialogs, AListArrivingWhileDeleteAsksLeavesTheChosenPatternToGo) {
  auto list = makeList();
  const Bytes frame = namesFrame(5, threePatterns);
  list->ReceivePatternNames(FrameView(frame));
  pick(*list, 2);
  // While "Sure?" shows, the machine sends a shorter list: the row chosen is past its end.
  const Bytes shorter = namesFrame(5, {{5, "BETA    ", 10000}});
  // whileAsking runs while the question is showing, so the list is replaced between choosing the
  // row and sending.
  boxes.whileAsking = [&] { list->ReceivePatternNames(FrameView(shorter)); };
  boxes.answers = {mrYes};
  list->bbtnPatternDeleteClick();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], patternOperation(2, 9, "GAMMA   ")) << "the pattern the operator chose";
  ASSERT_EQ(list->patterns().size(), 1u) << "the new list's own rows stay";
  EXPECT_EQ(list->patterns()[0].number, 5);
}

TEST_F(SerialListDialogs, RenameSendsLettersAndDigitsPaddedWithBlanks) {
  auto list = makeList();
  const Bytes frame = namesFrame(5, threePatterns);
  list->ReceivePatternNames(FrameView(frame));
  pick(*list, 2);
  bool offered = false;
  // Runs when the rename input shows modally. It checks that the offered text is the name without
  // its trailing blanks, then types AB7 and confirms.
  formtest::whenModalShows<TfrmRenameInput>([&](TfrmRenameInput* input) {
    offered = input->edRename->text() == QStringLiteral("GAMMA");
    input->edRename->setText(QStringLiteral("AB7"));
    input->btnOk->click();
  });
  // The click blocks in the modal input until the handler presses OK.
  list->bbtnPatternRenameClick();
  EXPECT_TRUE(offered);
  ASSERT_EQ(sent.size(), 1u);
  // Operation 3 for pattern 9, with "AB7" padded to 8 bytes with blanks.
  EXPECT_EQ(sent[0], patternOperation(3, 9, "AB7     "));
  EXPECT_TRUE(list->bbtnPatternSelect->isEnabled());
}

TEST_F(SerialListDialogs, RenameInputKeepsLettersAndDigitsAndRefusesAnEmptyName) {
  TfrmRenameInput input;
  input.edRename->clear();
  input.edRename->insert(QStringLiteral("AB-7"));  // pasted
  // Only "AB" is kept: nothing from the '-' onward is taken.
  EXPECT_EQ(input.edRename->text(), QStringLiteral("AB"));
  EXPECT_TRUE(input.btnOk->isEnabled());
  input.edRename->clear();
  // An empty name turns OK off.
  EXPECT_FALSE(input.btnOk->isEnabled());
  input.edRename->setText(QStringLiteral("ABCDEFGHIJ"));
  // Names are cut to 8 characters.
  EXPECT_EQ(input.edRename->text(), QStringLiteral("ABCDEFGH"));
}

TEST_F(SerialListDialogs, NothingIsSentWithoutASelectedRow) {
  auto list = makeList();
  const Bytes frame = namesFrame(5, threePatterns);
  list->ReceivePatternNames(FrameView(frame));
  list->lvPatternList->clearSelection();
  list->bbtnPatternSelectClick();
  list->bbtnPatternDeleteClick();
  list->bbtnPatternRenameClick();
  // With no row selected, none of the three buttons sends a frame, runs the ready check or asks a
  // question.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(checks, 0);
  EXPECT_TRUE(boxes.asked.empty());
  EXPECT_TRUE(list->bbtnPatternSelect->isEnabled());
}

TEST_F(SerialListDialogs, RefusedReadyCheckClosesTheListWithoutSending) {
  auto list = makeList();
  const Bytes frame = namesFrame(5, threePatterns);
  list->ReceivePatternNames(FrameView(frame));
  // Makes the ready check refuse.
  ready = false;
  list->bbtnPatternSelectClick();
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(sent.empty());
  // A refused check closes the list instead of leaving it open.
  EXPECT_FALSE(list->isVisible());
}

TEST_F(SerialListDialogs, NoListInTwoSecondsClosesWithTheErrorBox) {
  auto list = makeList();
  ASSERT_TRUE(dialogTimer(0).armed);
  // The 2-second wait ends with no list received.
  dialogTimer(0).fire();
  EXPECT_FALSE(list->isVisible());
  // The link is reset once when the wait ends.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(pollResumed, 1) << "the main window's receive poll is on again";
  // The error box appears only after the event loop runs, so the test waits for it.
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.shown.empty(); }));
  EXPECT_EQ(boxes.captions[0], QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.shown[0], QStringLiteral("It could not get data.Please try again."));
}

// ---- direct move --------------------------------------------------------------------------

class SerialDirectDialog : public SerialListDialogs {
 protected:
  // The dialog is made with the panel and zorvolink's direct policy, wrapped by recorded so that
  // its frames land in sent. It is shown so the closing checks can read isVisible.
  std::unique_ptr<TdirectForm> makeDirect() {
    auto direct = std::make_unique<TdirectForm>(nullptr, panel.get(), nullptr, nullptr, recorded(serialDirectPolicy(*panel)));
    direct->show();
    return direct;
  }
  // M "FD" 0xFF: '/' stitch (u32) '/' change (u16) '/' 1 0.
  static Bytes directReply(Bytes stitch, Bytes change) {
    // Stitch is four bytes and change two, both low byte first and each after a '/'. The trailing
    // '/' 1 0 fills the last field.
    Bytes values{'/'};
    values.insert(values.end(), stitch.begin(), stitch.end());
    values.push_back('/');
    values.insert(values.end(), change.begin(), change.end());
    values.insert(values.end(), {'/', 1, 0});
    return machineFrame('M', "FD", values);
  }
};

TEST_F(SerialDirectDialog, ReplyShowsSignedStitchAndChange) {
  struct Case {
    Bytes stitch;
    Bytes change;
    QString stitchText;
    QString changeText;
  };
  // 0x3039 is 12345. FF FF FF FF reads as -1, so the stitch field is signed.
  const Case cases[] = {
      {{0x39, 0x30, 0x00, 0x00}, {0x03, 0x00}, QStringLiteral("12345"), QStringLiteral("3")},
      {{0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x00}, QStringLiteral("-1"), QStringLiteral("1")},
  };
  for (const Case& c : cases) {
    auto direct = makeDirect();
    EXPECT_EQ(direct->windowTitle(), QStringLiteral("DIRECT"));
    // Action stays off until a reply arrives.
    EXPECT_FALSE(direct->btnDirectGo->isEnabled());
    const Bytes frame = directReply(c.stitch, c.change);
    direct->ShowDirectReply(FrameView(frame));
    EXPECT_EQ(direct->edDirectSth->text(), c.stitchText);
    EXPECT_EQ(direct->edDirectChg->text(), c.changeText);
    EXPECT_TRUE(direct->btnDirectGo->isEnabled());
    timers.made.resize(firstDialogTimer);
  }
}

TEST_F(SerialDirectDialog, ShortReplyIsDropped) {
  auto direct = makeDirect();
  Bytes frame = directReply({0x39, 0x30, 0, 0}, {3, 0});
  // Cutting the frame to 16 bytes drops the change's second byte. The reply is ignored and Action
  // stays off.
  frame.resize(16);  // byte 16 of the change is missing
  direct->ShowDirectReply(FrameView(frame));
  EXPECT_FALSE(direct->btnDirectGo->isEnabled());
  // The stitch field keeps its starting 0.
  EXPECT_EQ(direct->edDirectSth->text(), QStringLiteral("0"));
  // Shows the posted boxes now, so boxes.shown can be checked.
  formtest::showPostedBoxes();
  EXPECT_EQ(boxes.shown, std::vector<QString>{QStringLiteral("It could not get data.Please try again.")})
      << "the operator is told to ask again";
}

TEST_F(SerialDirectDialog, EditsFallBackToTheLastNumber) {
  auto direct = makeDirect();
  direct->edDirectSth->setText(QStringLiteral("12"));
  // A typed non-digit is refused, so the text stays "12".
  direct->edDirectSth->insert(QStringLiteral("a"));
  EXPECT_EQ(direct->edDirectSth->text(), QStringLiteral("12"));
  direct->edDirectSth->setText(QStringLiteral("007"));
  // Leading zeros are dropped, and stitchNumber reads the value as 7.
  EXPECT_EQ(direct->edDirectSth->text(), QStringLiteral("7"));
  EXPECT_EQ(direct->stitchNumber(), 7);
}

TEST_F(SerialDirectDialog, ActionAsksThenSendsTheMethodsTemplate) {
  auto direct = makeDirect();
  const Bytes reply = directReply({0x39, 0x30, 0, 0}, {3, 0});
  direct->ShowDirectReply(FrameView(reply));
  // Method 1 to stitch 12345; Cancel sends nothing.
  direct->SendDirectMove();
  EXPECT_EQ(boxes.asked, std::vector<QString>{QStringLiteral("Attention! Frame will move.")});
  EXPECT_TRUE(sent.empty());
  boxes.answers = {mrOk};
  direct->SendDirectMove();
  ASSERT_EQ(sent.size(), 1u);
  // With method 1, the stitch field carries 12345 as 39 30 00 00 and the change field carries 1.
  // The length 16 counts the bytes from 'F' to the closing 0x0D 0x00.
  EXPECT_EQ(sent[0], (Bytes{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'M', 16, 0, 'F', 'D', 0xFF, '/', 0x39, 0x30, 0, 0, '/', 1, 0,
                            '/', 1, 0, 0x0D, 0x00}));
  // Both buttons go off after sending. Action comes back after 500 ms and Close after 1000 ms,
  // each on its own timer.
  EXPECT_FALSE(direct->btnDirectGo->isEnabled());
  EXPECT_FALSE(direct->btnDirectClose->isEnabled());
  EXPECT_EQ(dialogTimer(0).interval, 500ms);
  EXPECT_EQ(dialogTimer(1).interval, 1000ms);
  dialogTimer(0).fire();
  EXPECT_TRUE(direct->btnDirectGo->isEnabled());
  dialogTimer(1).fire();
  EXPECT_TRUE(direct->btnDirectClose->isEnabled());
  // A move does not close the dialog.
  EXPECT_TRUE(direct->isVisible());

  // Method 2 to colour change 7.
  direct->btnMethod2->click();
  direct->edDirectChg->setText(QStringLiteral("7"));
  boxes.answers = {mrOk};
  direct->SendDirectMove();
  ASSERT_EQ(sent.size(), 2u);
  // With method 2, the change field carries 7 and the stitch field carries 1.
  EXPECT_EQ(sent[1], (Bytes{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'M', 16, 0, 'F', 'D', 0xFF, '/', 1, 0, 0, 0, '/', 7, 0, '/',
                            1, 0, 0x0D, 0x00}));
  // The ready check ran on each of the three SendDirectMove calls, including the one that was
  // cancelled.
  EXPECT_EQ(checks, 3);
}

TEST_F(SerialDirectDialog, TabbingOntoActionAsksFirst) {
  auto direct = makeDirect();
  const Bytes reply = directReply({5, 0, 0, 0}, {1, 0});
  direct->ShowDirectReply(FrameView(reply));
  // The window must be active before the key reaches the focused button.
  direct->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(direct.get()));
  direct->btnMethod2->setFocus(Qt::OtherFocusReason);
  // Tab from "Method 2" goes on to "Action".
  QTest::keyClick(direct->btnMethod2, Qt::Key_Tab);
  // Moving onto Action by Tab asks the question without any click.
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.asked.empty(); }));
  EXPECT_EQ(boxes.asked[0], QStringLiteral("Attention! Frame will move."));
  EXPECT_TRUE(sent.empty()) << "Cancel";
}

TEST_F(SerialDirectDialog, RefusedCheckClosesAndNoReplyClosesWithTheErrorBox) {
  {
    auto direct = makeDirect();
    // A refused check closes the dialog before any question is asked.
    ready = false;
    direct->SendDirectMove();
    EXPECT_FALSE(direct->isVisible());
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(sent.empty());
    // Drops this dialog's timers, so dialogTimer(0) below is the second dialog's first timer.
    timers.made.resize(firstDialogTimer);
  }
  auto direct = makeDirect();
  ASSERT_TRUE(dialogTimer(0).armed);
  // The direct dialog waits 1 second for its reply, against 2 seconds for the list.
  EXPECT_EQ(dialogTimer(0).interval, 1000ms);
  dialogTimer(0).fire();
  EXPECT_FALSE(direct->isVisible());
  // The missing reply resets the link once.
  EXPECT_EQ(resets, 1);
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.shown.empty(); }));
  EXPECT_EQ(boxes.captions[0], QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.shown[0], QStringLiteral("It could not get data.Please try again."));
}

}  // namespace
