// The simple edit panel of the main window with real pattern windows: entering and leaving,
// the popup menu, the method items, the edits, the revert and the saves on leaving.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "common/widgets/FormSupport.h"
#include "common/widgets/SimpleEditPanel.h"
#include "tests/serial/app/PatternSaveFixture.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using savetest::readBack;
using savetest::shape;
using savetest::threeBlocks;
using savetest::TViewForm;
using C = MainControl;
using Icon = MessageBoxKind::Icon;

// Asked once for each edited pattern when the mode is left, so two edited windows record it twice.
const RecordedBox EditedQuestion{Icon::Information, "Warning", "This pattern is edited. Do you overwrite this pattern?"};

// Builds on the pattern-save fixture, which supplies the main form, the open helpers, the data
// folders and the free-space, chosen-file and proposal records the saves consult.
class SimpleEditTest : public savetest::PatternSaveFixture {
 protected:
  bool enabled(C name) const { return form->control(name)->isEnabled(); }
  // Both this check and functionsDisabled require all four buttons to agree, so a mixed state
  // fails both of them.
  bool functionsEnabled() const {
    const SimpleEditPanel& panel = *form->editMainPanel;
    return panel.spbChange->isEnabled() && panel.spbInsert->isEnabled() && panel.spbDelete->isEnabled() &&
           panel.spbNull->isEnabled();
  }
  bool functionsDisabled() const {
    const SimpleEditPanel& panel = *form->editMainPanel;
    return !panel.spbChange->isEnabled() && !panel.spbInsert->isEnabled() && !panel.spbDelete->isEnabled() &&
           !panel.spbNull->isEnabled();
  }
  // Looks the popup action up by object name; Qt's findChild gives null when no child has that
  // name.
  QAction* popupItem(const char* name) const { return form->popEdit->findChild<QAction*>(QString::fromLatin1(name)); }
  bool dirtyShown() const { return indicatorShown(PatternIndicator::Edited); }
  // A second TAP in a folder of its own.
  TViewForm* openSecondTap(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "q.tap";
    EXPECT_TRUE(writeTapeFile(threeBlocks(), TapeDialect::Zorvo, path).ok);
    return open(path);
  }
};

// Items 0 to 2 map to bytes with the high bit set and items 3 to 6 to 0 to 3, and each pair is
// checked both ways. Bytes with no item, such as 4 or 0x83, give no item. Item 7, past the list,
// gives 0, the same as item 3, so that direction is not reversible.
TEST(SimpleEditPanelItems, SearchMethodOfEachItem) {
  const struct {
    int item;
    std::uint8_t method;
  } cases[] = {{0, 0x81}, {1, 0x82}, {2, 0x80}, {3, 0}, {4, 1}, {5, 2}, {6, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(SearchMethodOfItem(c.item), c.method) << c.item;
    EXPECT_EQ(SearchItemOfMethod(c.method), c.item) << c.item;
  }
  EXPECT_EQ(SearchItemOfMethod(4), std::nullopt);
  EXPECT_EQ(SearchItemOfMethod(0x83), std::nullopt);
  EXPECT_EQ(SearchMethodOfItem(7), 0);
}

// Step "1" (id 3) is the default selection, and the panel is docked on the right but hidden until
// the mode is entered.
TEST_F(SimpleEditTest, ThePanelsTextsAndPopupItems) {
  openTap();
  SimpleEditPanel& panel = *form->editMainPanel;
  EXPECT_EQ(panel.spbChange->text(), "Change");
  EXPECT_EQ(panel.spbChange->toolTip(), "Function change");
  EXPECT_EQ(panel.spbInsert->toolTip(), "Function insert");
  EXPECT_EQ(panel.spbDelete->toolTip(), "Function delete");
  EXPECT_EQ(panel.spbNull->toolTip(), "Insert null stitch");
  EXPECT_EQ(panel.btnEditReturn->text(), "Close");
  EXPECT_EQ(panel.btnEditReturn->toolTip(), "Close simple edit");
  EXPECT_EQ(panel.tbtnSearchLeft->toolTip(), "Before");
  EXPECT_EQ(panel.tbtnSearchNext->toolTip(), "Next");
  QStringList items;
  for (QAbstractButton* button : panel.rgpSearchDataItems->buttons()) items << button->text();
  EXPECT_EQ(items, (QStringList{"Change", "Jump", "Start /End", "1", "10", "100", "1000"}));
  EXPECT_EQ(panel.rgpSearchDataItems->checkedId(), 3);
  QStringList popup;
  for (QAction* action : form->popEdit->actions()) popup << action->text();
  EXPECT_EQ(popup, (QStringList{"Change(&C)", "Insert(&I)", "Delete(&D)", "Null(&N)"}));
  EXPECT_EQ(form->dockWidgetArea(form->cberEasyEdit), Qt::RightDockWidgetArea);
  EXPECT_TRUE(form->cberEasyEdit->isHidden());
}

// Entering disables every command that opens, closes, sends or sets up patterns and the machine,
// while save-as, zoom, view and the checked Edit button stay usable.
TEST_F(SimpleEditTest, EnteringLocksTheCommandsThatWouldChangeThePatterns) {
  openTap();
  form->control(C::EasyEdit1)->trigger();
  ASSERT_TRUE(form->windowState().simpleEdit);
  EXPECT_FALSE(form->cberEasyEdit->isHidden());
  for (C name : {C::mPattern, C::PatternSend, C::EasyEdit1, C::PRoduct1, C::Window1, C::tbtnFrmout, C::tbtnOffset,
                 C::tbtnFrameCheck, C::FrameCheckSend, C::tbtnNeedle, C::tbtnScale, C::tbtnRepeat, C::tbtnPatternSend,
                 C::PatternOpen1, C::tbtnOpen, C::Close1, C::N232setting1, C::Setting3, C::tbtnSendMode,
                 C::tbtnRemoteMode})
    EXPECT_FALSE(enabled(name)) << controlName(name);
  for (C name : {C::Easyedit2, C::tbtnSaveAs, C::Saveas1, C::tbtnZoomin, C::tbtnEach, C::tbtnEdit})
    EXPECT_TRUE(enabled(name)) << controlName(name);
  EXPECT_TRUE(form->control(C::tbtnEdit)->isChecked());
  // "Edit" in the mode closes it like "Close".
  form->control(C::tbtnEdit)->trigger();
  EXPECT_FALSE(form->windowState().simpleEdit);
  EXPECT_TRUE(form->cberEasyEdit->isHidden());
  EXPECT_FALSE(form->control(C::tbtnEdit)->isChecked());
  EXPECT_TRUE(enabled(C::PatternOpen1));
  EXPECT_TRUE(enabled(C::tbtnNeedle));
}

// Only a TAP window gets the edit functions and the popup menu; an active DST window leaves all
// four buttons off and has no menu.
TEST_F(SimpleEditTest, ATapAndADstWindow) {
  RecordingBoxes boxes;
  boxes.yesNoAnswer = mrYes;
  TViewForm* tap = openTap();
  TViewForm* dst = openDst("rose.dst");
  ASSERT_EQ(form->ActivePatternWindow(), dst);
  form->EasyEdit1Click();
  // The DST is active: no edits, no popup menu.
  EXPECT_TRUE(functionsDisabled());
  EXPECT_EQ(dst->EditMenu(), nullptr);
  EXPECT_EQ(tap->EditMenu(), form->popEdit);
  form->mdiArea->setActiveSubWindow(tap);
  ASSERT_EQ(form->ActivePatternWindow(), tap);
  EXPECT_TRUE(functionsEnabled());
  // The popup's Null edits the TAP after its question.
  const std::size_t before = tap->Data().stitches.Count();
  popupItem("Null1")->trigger();
  ASSERT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(boxes.questions[0].caption, "Insert null stitch");
  EXPECT_EQ(boxes.questions[0].text, "Are you sure insert null stitch ?");
  EXPECT_EQ(tap->Data().stitches.Count(), before + 1);
  EXPECT_TRUE(tap->Data().cells.edited);
  EXPECT_TRUE(dirtyShown());
  EXPECT_TRUE(enabled(C::Revert1));
  // Back on the DST the buttons are closed again and the edit indicator follows the DST.
  form->mdiArea->setActiveSubWindow(dst);
  EXPECT_TRUE(functionsDisabled());
  EXPECT_FALSE(dirtyShown());
  // Leaving takes the popup menus away.
  boxes.yesNoAnswer = mrNo;
  EXPECT_TRUE(form->btnEditReturnClick());
  EXPECT_EQ(tap->EditMenu(), nullptr);
  EXPECT_EQ(dst->EditMenu(), nullptr);
}

// Each window keeps its own method byte in cells.searchMethod, and the panel shows the active
// window's byte.
TEST_F(SimpleEditTest, SearchMethodFollowsTheActiveWindow) {
  TViewForm* tap = openTap();
  TViewForm* second = openSecondTap(designs / "second");
  form->EasyEdit1Click();
  SimpleEditPanel& panel = *form->editMainPanel;
  // Item 1 maps to 0x82 through the item table, so the byte stored on the second window is 0x82.
  panel.rgpSearchDataItems->button(1)->click();  // "Jump" on the second window
  EXPECT_EQ(second->Data().cells.searchMethod, 0x82);
  form->mdiArea->setActiveSubWindow(tap);
  EXPECT_EQ(panel.rgpSearchDataItems->checkedId(), 3);  // the first window's one-stitch step
  // A byte of no item leaves the selection.
  tap->SetSearchMethod(0x55);
  form->ShowSearchMethod();
  EXPECT_EQ(panel.rgpSearchDataItems->checkedId(), 3);
  // Method byte 2 maps back to item 5, the "100" step.
  tap->SetSearchMethod(2);
  form->ShowSearchMethod();
  EXPECT_EQ(panel.rgpSearchDataItems->checkedId(), 5);
  form->mdiArea->setActiveSubWindow(second);
  EXPECT_EQ(panel.rgpSearchDataItems->checkedId(), 1);
  // Next steps the active window by its method and the panel shows the record.
  const QString number = panel.lbCurrentNumber->text();
  // The current-number label must change, and the new record is shown as a jump.
  panel.tbtnSearchNext->click();
  EXPECT_NE(panel.lbCurrentNumber->text(), number);
  EXPECT_EQ(panel.lbFunction->text(), "jump");
}

// With No, the stitches return to the three blocks, every edited mark clears, no box is shown and
// the file on disk is untouched.
TEST_F(SimpleEditTest, LeavingWithNoRevertsTheEdits) {
  RecordingBoxes boxes;
  boxes.yesNoAnswer = mrNo;
  TViewForm* tap = openTap();
  form->EasyEdit1Click();
  edit(*tap);
  form->ShowEditedState();
  ASSERT_TRUE(dirtyShown());
  EXPECT_TRUE(form->btnEditReturnClick());
  EXPECT_EQ(boxes.questions, std::vector<RecordedBox>{EditedQuestion});
  EXPECT_EQ(shape(tap->Data().stitches), shape(threeBlocks()));
  EXPECT_FALSE(tap->Data().cells.edited);
  EXPECT_FALSE(dirtyShown());
  EXPECT_FALSE(enabled(C::Revert1));
  EXPECT_FALSE(form->windowState().simpleEdit);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(readBack(pattern), shape(threeBlocks()));
}

// With Yes, the edited stitches are written back and the sidecar name field becomes "p" padded
// with blanks.
TEST_F(SimpleEditTest, LeavingWithYesWritesThePatternBack) {
  RecordingBoxes boxes;
  boxes.yesNoAnswer = mrYes;
  TViewForm* tap = openTap();
  form->EasyEdit1Click();
  edit(*tap);
  // Set to 80 before the save, the Y scale reads 100 afterwards, like X.
  tap->Data().cells.scalePercentY = 80;
  form->ShowEditedState();
  const auto edited = shape(tap->Data().stitches);
  EXPECT_TRUE(form->btnEditReturnClick());
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(readBack(pattern), edited);
  EXPECT_EQ(readBytes(sidecar).substr(SidecarOffset::Name, SidecarOffset::NameLength), "p       ");
  EXPECT_FALSE(tap->Data().cells.edited);
  EXPECT_EQ(tap->Data().cells.scalePercentX, 100);
  EXPECT_EQ(tap->Data().cells.scalePercentY, 100);
  EXPECT_FALSE(enabled(C::Revert1));
  EXPECT_FALSE(dirtyShown());
  EXPECT_FALSE(form->windowState().simpleEdit);
}

// Both windows are edited, but only the first one's folder reports no free space. Its save fails
// with the drive-full error, Save As is proposed once and cancelled, and the first pattern stays
// edited and unchanged on disk. The second is still written, yet the leave returns false and the
// mode stays open.
TEST_F(SimpleEditTest, AFailedSaveKeepsTheModeEvenWhenALaterOneSucceeds) {
  RecordingBoxes boxes;
  boxes.yesNoAnswer = mrYes;
  TViewForm* first = openTap();
  TViewForm* second = openSecondTap(data / "second");
  form->EasyEdit1Click();
  edit(*first);
  edit(*second);
  // The first pattern's drive is full; Save As is then offered and cancelled.
  freeByFolder[designs.path().string()] = 0;
  // An empty choice stands for the operator cancelling Save As.
  chosen.clear();
  EXPECT_FALSE(form->btnEditReturnClick());
  EXPECT_EQ(boxes.questions, (std::vector<RecordedBox>{EditedQuestion, EditedQuestion}));
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Error, "ERROR", "distination drive is full."}}));
  EXPECT_EQ(proposals.size(), 1u);
  EXPECT_TRUE(form->windowState().simpleEdit);
  EXPECT_FALSE(form->cberEasyEdit->isHidden());
  EXPECT_TRUE(first->Data().cells.edited);
  EXPECT_EQ(readBack(pattern), shape(threeBlocks()));
  EXPECT_FALSE(second->Data().cells.edited);
  EXPECT_EQ(readBack(data / "second" / "q.tap"), shape(second->Data().stitches));
  // The mode goes on with its popup menus.
  EXPECT_EQ(first->EditMenu(), form->popEdit);
}

// SaveEditedPattern gives 1 for a DST and goes on to Save As into chosen.
TEST_F(SimpleEditTest, ADstCannotBeWrittenBackAndSaveAsFollows) {
  RecordingBoxes boxes;
  boxes.yesNoAnswer = mrYes;
  TViewForm* dst = openDst("rose.dst");
  form->EasyEdit1Click();
  dst->Data().cells.edited = true;
  chosen = designs / "rose.tap";
  EXPECT_EQ(form->SaveEditedPattern(*dst), 1);
  // The first leave returns false after the read-only box. Once nothing is edited, the second
  // leave at the end succeeds.
  EXPECT_FALSE(form->btnEditReturnClick());
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, "INFORMATION", "Read only or Cannot create file"}}));
  // Save As wrote the TAP; the mode stays for the operator to close again.
  EXPECT_EQ(readBytes(chosen).size(), 9u * 3u);
  EXPECT_FALSE(dst->Data().cells.edited);
  EXPECT_TRUE(form->windowState().simpleEdit);
  EXPECT_TRUE(form->btnEditReturnClick());
  // The DST file's size is checked as 512 + 27 = 539 bytes.
  EXPECT_EQ(readBytes(designs / "rose.dst").size(), 512u + 9u * 3u);
}

// Revert asks first, and a No leaves the edits in place. A Yes restores the undo copy and clears
// the edited mark, Revert and the dirty indicator.
TEST_F(SimpleEditTest, RevertAsksAndGoesBackToTheUndoCopy) {
  RecordingBoxes boxes;
  TViewForm* tap = openTap();
  form->EasyEdit1Click();
  edit(*tap);
  form->ShowEditedState();
  boxes.yesNoAnswer = mrNo;
  form->control(C::Revert1)->trigger();
  EXPECT_TRUE(tap->Data().cells.edited);
  boxes.yesNoAnswer = mrYes;
  form->control(C::Revert1)->trigger();
  ASSERT_EQ(boxes.questions.size(), 2u);
  EXPECT_EQ(boxes.questions[1].caption, "INFORMATION");
  EXPECT_EQ(boxes.questions[1].text, "Lose all changes since your save ?");
  EXPECT_EQ(shape(tap->Data().stitches), shape(threeBlocks()));
  EXPECT_FALSE(tap->Data().cells.edited);
  EXPECT_FALSE(enabled(C::Revert1));
  EXPECT_FALSE(dirtyShown());
}

// Closing the dock only hides it; Easyedit2 shows it again while the mode is still on.
TEST_F(SimpleEditTest, ThePanelComesBackFromTheViewMenu) {
  openTap();
  form->EasyEdit1Click();
  form->cberEasyEdit->close();
  ASSERT_TRUE(form->cberEasyEdit->isHidden());
  form->control(C::Easyedit2)->trigger();
  EXPECT_FALSE(form->cberEasyEdit->isHidden());
}

}  // namespace
