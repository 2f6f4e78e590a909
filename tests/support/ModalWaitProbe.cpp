// Runs the waits for modal windows where they meet a fault, for the helpers' own test
// (ModalWaitTest.cpp), which reads what this program reports: a check that fails inside the
// callback, and a dialog that shows only after its wait gave up. Both must fail their test
// and let the program go on to the next one; neither may leave a dialog's loop waiting.
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include "tests/support/FormTestSupport.h"

namespace {

TEST(ModalWaitProbe, ACheckThatFailsInsideTheCallback) {
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Shown"));
  auto ran = formtest::whenModalShows<QDialog>([](QDialog* shown) {
    ASSERT_EQ(shown->windowTitle(), QStringLiteral("Expected")) << "the callback's own check";
    shown->accept();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(*ran);
}

TEST(ModalWaitProbe, ADialogThatShowsAfterItsWaitGaveUp) {
  bool acted = false;
  auto ran = formtest::whenModalShows<QDialog>([&acted](QDialog* shown) {
    acted = true;
    shown->accept();
  }, 0);
  ASSERT_TRUE(formtest::waitFor([] { return formtest::failedChecks() > 0; }));
  QDialog late;
  late.setWindowTitle(QStringLiteral("Late"));
  EXPECT_EQ(late.exec(), QDialog::Rejected);
  EXPECT_FALSE(acted);
  EXPECT_FALSE(*ran);
  // The wait that gave up leaves the next dialog to the test's next wait.
  QDialog next;
  auto nextRan = formtest::whenModalShows<QDialog>([](QDialog* shown) { shown->accept(); });
  EXPECT_EQ(next.exec(), QDialog::Accepted);
  EXPECT_TRUE(*nextRan);
}

TEST(ModalWaitProbe, TheNextTestRuns) {
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QDialog next;
  auto ran = formtest::whenModalShows<QDialog>([](QDialog* shown) { shown->accept(); });
  EXPECT_EQ(next.exec(), QDialog::Accepted);
  EXPECT_TRUE(*ran);
}

}  // namespace
