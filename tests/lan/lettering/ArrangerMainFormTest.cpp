// The main window's "Design Layout(&L)" shows the layout window the program made at start,
// modally over it, and gets control back once the window closes; the next showing starts empty.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <memory>

#include "common/widgets/FormSupport.h"
#include "lan/lettering/TfrmArranger.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using P = ArrangerProbe;

TEST_F(MainFormFixture, DesignLayoutShowsTheLayoutWindowModallyAndItsExitClosesIt) {
  formtest::RecordingBoxes boxes;
  auto form = makeForm();
  TfrmArranger layout;
  form->SetDesignLayoutWindow(&layout);

  for (int showing = 0; showing < 2; ++showing) {
    bool shownModally = false;
    bool startedEmpty = false;
    formtest::whenModalShows([&](QWidget* modal) {
      shownModally = modal == &layout && layout.isModal() && layout.isVisible();
      startedEmpty = P::lineList(layout) == nullptr && P::undoHistory(layout) == nullptr;
      // Something to lose on the first showing: the closing asks, "No" lets it go.
      P::lineList(layout) = std::make_unique<LayoutLines>();
      P::lineList(layout)->push_back(
          std::make_unique<TEmbLines>(P::plugins_(layout), 0, 0, 0, 0, 0, TDrawParameter{}));
      P::modified(layout) = true;
      boxes.yesNoAnswers = {mrNo};
      P::Exit1(layout)->trigger();
    });
    form->DesignLayout1->trigger();
    EXPECT_TRUE(shownModally) << "showing " << showing;
    EXPECT_TRUE(startedEmpty) << "showing " << showing;
    EXPECT_FALSE(layout.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(boxes.questions.size(), static_cast<std::size_t>(showing + 1));
  }
  EXPECT_EQ(layout.windowTitle(), QStringLiteral("Design Layout"));
}

}  // namespace
