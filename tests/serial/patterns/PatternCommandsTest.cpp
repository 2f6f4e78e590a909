// The main window's commands on its pattern windows, offscreen over real pattern files: the
// zoom buttons, the display toggles, the cloth colour, the parameter dialogs' launchers and
// the indicator column after every open, every OK and on activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "common/formats/DesignIndicators.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/PaletteGrid.h"
#include "common/widgets/TdlgChangeBackColor.h"
#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TfrmFrmout.h"
#include "serial/app/ViewCommands.h"
#include "serial/patterns/TViewForm.h"
#include "tests/common/widgets/params/ParamsTestSupport.h"
#include "tests/serial/patterns/PatternWindowFixture.h"
#include "tests/support/FormTestSupport.h"

namespace {

using C = MainControl;
using patterntest::flower;
using patterntest::PatternWindowFixture;
using patterntest::writeBytes;
using zorvolink::TViewForm;

TEST(ZoomClicks, TwoStepsOfOnePointOneUntilTheLimits) {
  const struct {
    bool in;
    int step;
    int expectedStep;
    int factors;  // powers of 1.1 (negative: of 1 / 1.1)
  } cases[] = {
      {true, 1, 3, 2},      {true, 29, 31, 2},     {true, 30, 31, 1},     {true, 31, 31, 0},    {true, 40, 40, 0},
      {false, 1, -1, -2},   {false, -9, -11, -2},  {false, -10, -11, -1}, {false, -11, -11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.in ? "in from " : "out from ") << c.step);
    const ZoomClick click = c.in ? ZoomInClick(2.0, c.step) : ZoomOutClick(2.0, c.step);
    EXPECT_EQ(click.step, c.expectedStep);
    // moved is true exactly when at least one factor was applied.
    EXPECT_EQ(click.moved, c.factors != 0);
    double zoom = 2.0;
    // Builds the expected zoom one factor at a time; for example, out from -10 reaches -11 after
    // one step, giving 2.0 / 1.1.
    for (int i = 0; i < std::abs(c.factors); ++i) zoom *= c.factors > 0 ? 1.1 : 1.0 / 1.1;
    EXPECT_DOUBLE_EQ(click.zoom, zoom);
  }
}

class PatternCommandsTest : public PatternWindowFixture {
 protected:
  // Any sidecar is written before the open so it is already there when the pattern is read. The
  // pattern is written from flower() as name.tap, and LastOpened is returned as the window this
  // open made.
  TViewForm* open(TMainForm& form, const std::string& name, const SidecarHeader* sidecar = nullptr) {
    if (sidecar) sidecarFor(name + ".zv1", *sidecar);
    EXPECT_TRUE(form.patternFiles().OpenPatternFile(pattern(name + ".tap", flower())));
    return windows(form).LastOpened();
  }
  static bool shown(TMainForm& form, PatternIndicator which) {
    // The indicator widgets are indexed by the enum's integer value.
    return form.indicators[static_cast<int>(which)]->isVisible();
  }
  // The indicator column as a set of flags, in the column's order.
  static std::array<bool, PatternIndicatorCount> column(TMainForm& form) {
    // Zero-initialised, so the slots stand for hidden indicators until they are read.
    std::array<bool, PatternIndicatorCount> flags{};
    for (int i = 0; i < PatternIndicatorCount; ++i) flags[static_cast<std::size_t>(i)] = form.indicators[i]->isVisible();
    return flags;
  }
};

TEST_F(PatternCommandsTest, TheZoomButtonsMoveTwoStepsAndStopAtTheLimits) {
  auto form = makeForm();
  TViewForm* window = open(*form, "flower");
  ASSERT_NE(window, nullptr);
  const struct {
    C button;
    int start;
    int expected;
    double factor;
  } cases[] = {
      {C::tbtnZoomin, 29, 31, 1.1 * 1.1}, {C::tbtnZoomin, 31, 31, 1.0},      {C::ZoomIn1, 1, 3, 1.1 * 1.1},
      {C::tbtnZoomout, -9, -11, 1 / 1.1 / 1.1}, {C::tbtnZoomout, -11, -11, 1.0}, {C::ZoomOut1, -10, -11, 1 / 1.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.expected);
    // Every row starts from zoom 0.5 at its own step, so the rows do not depend on each other.
    window->ApplyZoom(0.5, c.start);
    // Renders the view before the press and the click, so the pointer mark is drawn from a
    // finished view.
    window->View()->grab();
    const bool atLimit = c.start == c.expected;
    // A press on the pattern puts the stitch pointer behind; at the limit the click only brings
    // it forward again.
    if (atLimit) {
      QTest::mousePress(window->View(), Qt::LeftButton, {}, QPoint(5, 5));
      ASSERT_FALSE(window->View()->PointerMarkShown());
    }
    // Rows with start equal to expected are at the limit, where the click must not move the zoom.
    form->control(c.button)->trigger();
    EXPECT_EQ(window->GetZoomStep(), c.expected);
    // The factors are products of doubles computed in a different order, so the check allows a
    // small tolerance rather than exact equality.
    EXPECT_NEAR(window->GetZoom(), 0.5 * c.factor, 1e-12);
    if (atLimit) {
      EXPECT_TRUE(window->View()->PointerMarkShown());
      // Releasing the button pairs with the press, so the next row starts with no button held.
      QTest::mouseRelease(window->View(), Qt::LeftButton, {}, QPoint(5, 5));
    }
  }
}

TEST_F(PatternCommandsTest, TheDisplayTogglesActOnTheActiveWindow) {
  auto form = makeForm();
  TViewForm* window = open(*form, "flower");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsJumpLineShown());
  form->control(C::tbtnJumpLine)->trigger();
  EXPECT_FALSE(window->IsJumpLineShown());
  EXPECT_FALSE(window->View()->JumpLines());
  EXPECT_FALSE(form->control(C::tbtnJumpLine)->isChecked());

  // Without the needle-down points the dot size is out of reach and its click does nothing.
  EXPECT_FALSE(form->control(C::tbtnDotSize)->isEnabled());
  // Calls the handler directly rather than through the disabled control, so the handler's own
  // refusal is what is tested.
  form->tbtnDotSizeClick();
  EXPECT_FALSE(window->IsDotSizeShown());
  form->control(C::tbtnNdlDown)->trigger();
  EXPECT_TRUE(window->IsNeedleDownShown());
  EXPECT_TRUE(window->View()->NeedlePoints());
  EXPECT_TRUE(form->control(C::tbtnDotSize)->isEnabled());
  form->control(C::tbtnDotSize)->trigger();
  EXPECT_TRUE(window->IsDotSizeShown());
  EXPECT_TRUE(window->View()->DotSize());
  EXPECT_TRUE(form->control(C::tbtnDotSize)->isChecked());
  // Turning the needle-down points off disables the dot size again.
  form->control(C::tbtnNdlDown)->trigger();
  EXPECT_FALSE(window->IsNeedleDownShown());
  EXPECT_FALSE(form->control(C::tbtnDotSize)->isEnabled());

  // "Each": both copies follow, the window draws by its own flag.
  form->tbtnEachClick();
  EXPECT_TRUE(window->IsColorBlockShown());
  // The form keeps its own copy of the colour-block flag, which must follow the window's.
  EXPECT_TRUE(form->windowState().colourBlocksShown);
  form->tbtnEachClick();
  EXPECT_FALSE(window->IsColorBlockShown());
}

TEST_F(PatternCommandsTest, ClothColourCancelRestoresAndOkRecoloursEveryWindowAndIsStored) {
  auto form = makeForm();
  TViewForm* first = open(*form, "one");
  TViewForm* second = open(*form, "two");
  ASSERT_TRUE(first && second);
  second->showMaximized();
  // The stored value before any dialog, so the Cancel pass can show it is left untouched.
  const QVariant before = stored(QStringLiteral("CLOTHCOLOR/backColor"));
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    // The callback runs once the modal dialog shows; ran reports afterwards whether it did.
    auto ran = formtest::whenModalShows<TdlgChangeBackColor>([ok](TdlgChangeBackColor* dialog) {
      // The top-left cell is black.
      QTest::mouseClick(dialog->pbxColorPalette, Qt::LeftButton, {}, QPoint(1, 1));
      (ok ? dialog->btnOk : dialog->btnCancel)->click();
    });
    form->control(C::tbtnBackColor)->trigger();
    EXPECT_TRUE(*ran);
    // Cancel leaves both windows at white, the colour they were opened with, even though black was
    // clicked inside the dialog.
    const std::uint32_t expected = ok ? 0x000000u : 0xFFFFFFu;
    for (TViewForm* window : {first, second}) {
      EXPECT_EQ(window->Data().cells.backColor, expected);
      EXPECT_EQ(window->View()->ClothColour(), expected);
    }
    // OK stores black as the decimal string "0"; Cancel leaves the stored value as it was.
    EXPECT_EQ(stored(QStringLiteral("CLOTHCOLOR/backColor")), ok ? QVariant(QStringLiteral("0")) : before);
    // The maximised second window is expected to stay maximised after Cancel and to be
    // un-maximised after OK.
    EXPECT_EQ(second->isMaximized(), !ok);
  }
}

TEST_F(PatternCommandsTest, TheIndicatorsFollowEveryOpenAndActivation) {
  store(QStringLiteral("RDSET/Zv1Rd"), QStringLiteral("0"));  // sidecars are read with a pattern
  auto form = makeForm();
  SidecarHeader repeat = SidecarHeader::Default("repeat.tap");
  // Two pieces in the sidecar are what make the repeat indicator show for this pattern.
  repeat.SetPiecesTotal(2);
  TViewForm* repeated = open(*form, "repeat", &repeat);
  ASSERT_NE(repeated, nullptr);
  EXPECT_TRUE(shown(*form, PatternIndicator::Repeat));
  EXPECT_TRUE(shown(*form, PatternIndicator::Needle));  // the fixture's sidecar names needles
  // The set-up after the open.
  const DesignViewCells& cells = repeated->Data().cells;
  EXPECT_EQ(cells.stitchCursor, 1);
  EXPECT_EQ(cells.searchMethod, 0);
  EXPECT_FALSE(cells.edited);
  EXPECT_FALSE(cells.settingsChanged);
  EXPECT_EQ(cells.scalePercentX, 100);
  EXPECT_EQ(cells.scalePercentY, 100);
  EXPECT_EQ(cells.adjust, 0);
  EXPECT_TRUE(repeated->Document().Undo()) << "the undo copy is there";

  // A pattern with no sidecar of its own shows none.
  TViewForm* plain = open(*form, "plain");
  ASSERT_NE(plain, nullptr);
  // Opening a pattern without a sidecar hides every indicator, including those the previous window
  // showed.
  EXPECT_EQ(column(*form), (std::array<bool, PatternIndicatorCount>{}));
  // Activating a window rebuilds the column from that window's record.
  form->mdiArea->setActiveSubWindow(repeated);
  EXPECT_TRUE(shown(*form, PatternIndicator::Repeat));
  form->mdiArea->setActiveSubWindow(plain);
  EXPECT_FALSE(shown(*form, PatternIndicator::Repeat));
}

TEST_F(PatternCommandsTest, LaunchersNeedAWindowAndTheIndicatorsFollowEachOk) {
  // What each dialog does to the record, and what its launcher does around it.
  struct Case {
    const char* name;
    C button;
    C item;
    PatternIndicator indicator;
    bool clearsNeedleColours;
    bool repaints;
    std::function<void(SidecarHeader&)> change;
  };
  // Each change touches the part of the record its indicator reports, so only an OK that keeps the
  // change can show that indicator.
  const std::vector<Case> cases = {
      {"needle", C::tbtnNeedle, C::sNeedle, PatternIndicator::Needle, true, true,
       [](SidecarHeader& h) { h.SetEntry(2, {4, 0}); }},
      {"adjust", C::tbtnScale, C::sScale, PatternIndicator::Adjust, false, true,
       [](SidecarHeader& h) { h.SetAngle(-90); }},
      {"repeat", C::tbtnRepeat, C::sRepeat, PatternIndicator::Repeat, false, false,
       [](SidecarHeader& h) { h.SetSpaceX(100); }},
      {"frame out", C::tbtnFrmout, C::sFrameout, PatternIndicator::FrameOut, true, true,
       [](SidecarHeader& h) { h.SetEntry(3, {0, 0x01}); }},
      {"offset", C::tbtnOffset, C::sOffset, PatternIndicator::Offset, false, false,
       [](SidecarHeader& h) { h.SetOffsetY(-25); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    bool answer = false;
    bool coloursCleared = false;
    bool lowValuesKept = false;
    const auto dialog = [&](TMainForm&, TViewForm& window) {
      ++calls;
      // The values are filled with 7 before each launch; on entry the dialog sees whether the
      // launcher zeroed everything from index 17 on while the first 17 kept their 7.
      const auto& values = window.Data().needleColors.values;
      coloursCleared = std::all_of(values.begin() + 17, values.end(), [](std::int32_t v) { return v == 0; });
      lowValuesKept = std::all_of(values.begin(), values.begin() + 17, [](std::int32_t v) { return v == 7; });
      c.change(window.Data().header);
      return answer;
    };
    TMainForm::Options::ParameterDialogs dialogs;
    // Every slot fails the test if it is called, then the slot under test is replaced, so a
    // launcher that opens the wrong dialog is caught.
    for (auto* slot : {&dialogs.needle, &dialogs.adjust, &dialogs.repeat, &dialogs.frameOut, &dialogs.offset})
      *slot = [](TMainForm&, TViewForm&) -> bool {
        ADD_FAILURE() << "another dialog";
        return false;
      };
    auto& mine = c.indicator == PatternIndicator::Needle    ? dialogs.needle
                 : c.indicator == PatternIndicator::Adjust  ? dialogs.adjust
                 : c.indicator == PatternIndicator::Repeat  ? dialogs.repeat
                 : c.indicator == PatternIndicator::FrameOut ? dialogs.frameOut
                                                             : dialogs.offset;
    mine = dialog;
    // Set before makeForm, so the new form is built with these dialogs.
    options.parameterDialogs = dialogs;
    auto form = makeForm();

    // No pattern window: nothing.
    form->control(c.item)->setEnabled(true);
    form->control(c.item)->trigger();
    EXPECT_EQ(calls, 0);

    TViewForm* window = open(*form, "plain");
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(shown(*form, c.indicator));
    window->Data().needleColors.values.fill(7);
    // Cancel: the indicator stays as it was, the window is not drawn anew.
    window->View()->grab();  // the drawing of the open is done
    // The walk count after the opening paint is the baseline, so a launcher that draws anew shows
    // up as a higher count.
    int walks = window->View()->WalkCount();
    // The first launch uses the tool button and returns false (Cancel); the second uses the menu
    // item and returns true (OK).
    form->control(c.button)->trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(coloursCleared, c.clearsNeedleColours);
    EXPECT_TRUE(lowValuesKept);
    EXPECT_FALSE(shown(*form, c.indicator));
    window->View()->grab();
    EXPECT_EQ(window->View()->WalkCount(), walks);
    // OK: the indicator follows the record; adjust, needle and frame-out draw anew.
    answer = true;
    window->Data().needleColors.values.fill(7);
    form->control(c.item)->trigger();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(shown(*form, c.indicator));
    window->View()->grab();
    EXPECT_EQ(window->View()->WalkCount() > walks, c.repaints);
    // The form is destroyed before the next row changes the options it was built from.
    form.reset();
  }
}

TEST_F(PatternCommandsTest, TheProgramsOwnRepeatDialogFromItsButtonShowsItsIndicatorAfterOk) {
  auto form = makeForm();
  TViewForm* window = open(*form, "plain");
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(shown(*form, PatternIndicator::Repeat));
  auto ran = formtest::whenModalShows<TRepeatForm>([](TRepeatForm* dialog) {
    // Typing 3 into the piece count and pressing OK must leave PiecesTotal at 3 and show the
    // repeat indicator.
    paramtest::type(dialog->edPieceX, "3");
    dialog->btnRepeatOk->click();
  });
  form->control(C::tbtnRepeat)->trigger();
  EXPECT_TRUE(*ran);
  EXPECT_EQ(window->Data().header.PiecesTotal(), 3);
  EXPECT_TRUE(shown(*form, PatternIndicator::Repeat));
}

TEST_F(PatternCommandsTest, TheProgramsOwnFrameOutDialogFromItsMenuItemShowsItsIndicatorAfterOk) {
  auto form = makeForm();
  TViewForm* window = open(*form, "plain");
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(shown(*form, PatternIndicator::FrameOut));
  auto ran = formtest::whenModalShows<TfrmFrmout>([](TfrmFrmout* dialog) {
    // The first block's row, then the box, by the operator's clicks.
    const QRect row = dialog->lbFrmout->visualRect(dialog->lbFrmout->model()->index(0, 0));
    QTest::mouseClick(dialog->lbFrmout->viewport(), Qt::LeftButton, {}, row.center());
    // A click five pixels in from the left at mid-height, to land on the check box's box rather
    // than its text.
    QTest::mouseClick(dialog->cbFrmoutSet, Qt::LeftButton, {}, QPoint(5, dialog->cbFrmoutSet->height() / 2));
    dialog->btnFrmoutOk->click();
  });
  form->control(C::sFrameout)->trigger();
  EXPECT_TRUE(*ran);
  // The list's first row corresponds to Entry(1) of the record, whose b1 must gain bit 0x01 from
  // the ticked box.
  EXPECT_EQ(window->Data().header.Entry(1).b1 & 0x01, 0x01);
  EXPECT_TRUE(shown(*form, PatternIndicator::FrameOut));
}

}  // namespace
