// The pitch dialog as the operator meets it from the layout window's pitch button: the real
// window and the real dialog, offscreen, the keys typed into the pitch edit, OK or Cancel
// clicked. Expected pitches are worked out by hand from the typed text (millimetres x 10, cut
// after the first decimal; inches x 254 with the read-back step).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/widgets/FormSupport.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TdlgPitch.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/lettering/model/TEditActionEmb.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/lettering/model/LineTestSupport.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using P = ArrangerProbe;

void saveScreenshot(QWidget& widget, const char* name) {
  const QByteArray folder = qgetenv("ZV_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  widget.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/arranger_pitch.") + QString::fromLatin1(name) +
                     QStringLiteral(".png"));
}

// What the operator does in the dialog: select the whole text first (or not), then type; an
// empty text deletes the selection.
struct Typing {
  bool selectAll = true;
  QString keys;
};

enum class Button { Ok, Cancel, Escape };

class ArrangerPitch : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TfrmArranger>();
    window->show();
  }
  void TearDown() override {
    if (!window) return;
    P::modified(*window) = false;
    window.reset();
  }

  // A line of three 100 x 100 objects with `pitch`, current, and the window's pitch the same.
  TEmbLines& addLine(std::int32_t pitch) {
    auto& lines = P::lineList(*window);
    if (!lines) lines = std::make_unique<LayoutLines>();
    auto line = std::make_unique<TEmbLines>(P::plugins_(*window), 0, 0, 2000, 1000, pitch, TDrawParameter{});
    for (int n = 0; n < 3; ++n) line->InsertLoaded(makeStub(StubSizes{}));
    lines->push_back(std::move(line));
    P::currentLine(*window) = lines->back().get();
    P::view(*window).currentPitch = pitch;
    return *lines->back();
  }

  // Clicks the pitch button; the dialog is shown, `typing` typed, then `button` pressed.
  void changePitch(const std::vector<Typing>& typing, Button button) {
    P::dialogs_(*window).execDialog = [&, typing, button](QDialog& dialog) {
      dialog.show();
      shownText = dialog.findChild<QLineEdit*>(QStringLiteral("edPitch"))->text();
      unitText = dialog.findChild<QLabel*>(QStringLiteral("lbDlgPitch"))->text();
      QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edPitch"));
      for (const Typing& t : typing) {
        if (t.selectAll) edit->selectAll();
        if (t.keys.isEmpty())
          QTest::keyClick(edit, Qt::Key_Delete);
        else
          QTest::keyClicks(edit, t.keys);
      }
      typedText = edit->text();
      dialogsSeen.push_back(&dialog);
      if (button == Button::Ok)
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
      else if (button == Button::Cancel)
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
      else
        QTest::keyClick(&dialog, Qt::Key_Escape);
      return dialog.result();
    };
    window->tbtnPitch0Click();
  }

  int recorded() const { return P::undoHistory(*window) ? P::undoHistory(*window)->UndoCount() : 0; }

  // Marks the view's screen image; a redraw paints it white again.
  void markScreen() { P::pbxView(*window)->Image().setPixel(1, 1, qRgb(255, 0, 0)); }
  bool screenRedrawn() { return P::pbxView(*window)->Image().pixel(1, 1) == qRgb(255, 255, 255); }

  formtest::RecordingBoxes boxes;
  std::unique_ptr<TfrmArranger> window;
  QString shownText, unitText, typedText;
  std::vector<QDialog*> dialogsSeen;
};

TEST_F(ArrangerPitch, TheTypedPitchGoesToTheWindowAndTheCurrentLineAsOneStep) {
  struct Case {
    const char* name;
    int unit;
    std::int32_t before;
    std::vector<Typing> typing;
    QString shown;  // the edit on opening
    QString typed;  // the edit when OK is pressed
    std::int32_t after;
    QString label;  // lbPitch
  };
  const Case cases[] = {
      // "2" after the "0" gives "02", shown as "2"; then ".5".
      {"0, then 2.5 typed after it", 0, 0, {{false, "2.5"}}, "0", "2.5", 25, "2.5 mm"},
      {"500", 0, 25, {{true, "500"}}, "2.5", "500", 5000, "500 mm"},
      {"500.1 refused: 500 back", 0, 25, {{true, "500.1"}}, "2.5", "500", 5000, "500 mm"},
      {"-500", 0, 25, {{true, "-500"}}, "2.5", "-500", -5000, "-500 mm"},
      {"07 becomes 7", 0, 25, {{true, "07"}}, "2.5", "7", 70, "7 mm"},
      {"a letter is refused", 0, 25, {{true, "1x"}}, "2.5", "1", 10, "1 mm"},
      // Still typing: the text stays, the value is the one before, no box.
      {"a lone point", 0, 25, {{true, "."}}, "2.5", ".", 25, "2.5 mm"},
      {"minus and point", 0, 25, {{true, "-."}}, "2.5", "-.", 25, "2.5 mm"},
      // Emptied: the pitch stays, yet the step is recorded.
      {"empty", 0, 25, {{true, ""}}, "2.5", "", 25, "2.5 mm"},
      {"typed, then emptied", 0, 25, {{true, "3"}, {true, ""}}, "2.5", "", 25, "2.5 mm"},
      // Inches: 15 tenths show 0.059 and read back as 15, not 14.
      {"inches, opened and closed", 1, 15, {}, "0.059", "0.059", 15, "0.059 In"},
      {"inches, typed", 1, 0, {{true, "0.059"}}, "0", "0.059", 15, "0.059 In"},
      {"inches, 1", 1, 0, {{true, "1"}}, "0", "1", 254, "1 In"},
      // -14 tenths show -0.054 (the text rounds toward zero) and OK keeps -14, not -13.
      {"inches below zero, opened and closed", 1, -14, {}, "-0.054", "-0.054", -14, "-0.054 In"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    window->rgpRulerUnitClick(c.unit);
    TEmbLines& line = addLine(c.before);
    changePitch(c.typing, Button::Ok);
    EXPECT_EQ(shownText, c.shown);
    EXPECT_EQ(unitText, c.unit == 1 ? QStringLiteral("In") : QStringLiteral("mm"));
    EXPECT_EQ(typedText, c.typed);
    EXPECT_EQ(P::view(*window).currentPitch, c.after);
    EXPECT_EQ(line.GetPitch(), c.after);
    EXPECT_EQ(P::lbPitch(*window)->text(), c.label);
    EXPECT_TRUE(P::modified(*window));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(recorded(), 1);
    if (recorded() == 1) {
      EXPECT_EQ(P::undoHistory(*window)->NextUndo()->GetKind(), eaChangePitch);
    }
    TearDown();
  }
}

TEST_F(ArrangerPitch, UndoTakesTheLineBackAndRedoAgain) {
  TEmbLines& line = addLine(0);
  const LayoutRect before = line.GetBox();
  changePitch({{false, "2.5"}}, Button::Ok);
  ASSERT_EQ(line.GetPitch(), 25);
  // Three objects 100 wide: 320 + 2 x 2.5 mm more; the line lays itself out again.
  EXPECT_EQ(line.GetBox().right - line.GetBox().left, before.right - before.left + 50);
  window->tbtnUndoClick();
  EXPECT_EQ(line.GetPitch(), 0);
  EXPECT_EQ(line.GetBox(), before);
  window->tbtnRedoClick();
  EXPECT_EQ(line.GetPitch(), 25);
}

TEST_F(ArrangerPitch, WithoutALineOnlyTheWindowsPitchChanges) {
  changePitch({{true, "3"}}, Button::Ok);
  EXPECT_EQ(P::view(*window).currentPitch, 30);
  EXPECT_EQ(P::lbPitch(*window)->text(), QStringLiteral("3 mm"));
  EXPECT_EQ(recorded(), 0);
  EXPECT_FALSE(P::modified(*window));
}

TEST_F(ArrangerPitch, CancelAndEscapeChangeNothingButTheViewIsDrawnAgain) {
  for (const Button button : {Button::Cancel, Button::Escape}) {
    SetUp();
    TEmbLines& line = addLine(25);
    window->Redraw();
    markScreen();
    const QString label = P::lbPitch(*window)->text();
    changePitch({{true, "40"}}, button);
    EXPECT_EQ(typedText, QStringLiteral("40"));
    EXPECT_EQ(P::view(*window).currentPitch, 25);
    EXPECT_EQ(line.GetPitch(), 25);
    EXPECT_EQ(P::lbPitch(*window)->text(), label);
    EXPECT_EQ(recorded(), 0);
    EXPECT_FALSE(P::modified(*window));
    EXPECT_TRUE(screenRedrawn());
    TearDown();
  }
}

TEST_F(ArrangerPitch, OkRedrawsTheViewToo) {
  addLine(0);
  window->Redraw();
  markScreen();
  changePitch({{true, "1"}}, Button::Ok);
  EXPECT_TRUE(screenRedrawn());
}

TEST_F(ArrangerPitch, TheDialogIsOwnedByTheWindowAndGoneAfterwards) {
  QPointer<QDialog> seen;
  P::dialogs_(*window).execDialog = [&](QDialog& dialog) {
    seen = &dialog;
    EXPECT_EQ(dialog.parentWidget(), window.get());
    return int(QDialog::Rejected);
  };
  window->tbtnPitch0Click();
  EXPECT_TRUE(seen.isNull());
}

TEST(PitchDialog, HasItsControlsTextsAndSize) {
  setMainWindow(nullptr);
  QWidget owner;
  owner.setGeometry(100, 100, 800, 600);
  owner.show();
  TdlgPitch dialog(&owner);
  std::int32_t pitch = 25;
  dialog.Setup(&pitch, 0, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Pitch"));
  EXPECT_EQ(dialog.size(), QSize(285, 83));
  EXPECT_EQ(dialog.gbPitch->title(), QStringLiteral("Pitch"));
  EXPECT_EQ(dialog.edPitch->objectName(), QStringLiteral("edPitch"));
  EXPECT_EQ(dialog.edPitch->text(), QStringLiteral("2.5"));
  EXPECT_EQ(dialog.lbDlgPitch->text(), QStringLiteral("mm"));
  EXPECT_EQ(dialog.OKBtn->text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(dialog.OKBtn->isDefault());
  // Every control lies inside the fixed client area.
  for (QWidget* control : std::vector<QWidget*>{dialog.gbPitch, dialog.OKBtn, dialog.CancelBtn})
    EXPECT_TRUE(dialog.rect().contains(control->geometry())) << control->objectName().toStdString();
  // Centred on the window it belongs to.
  const QPoint centre = dialog.frameGeometry().center();
  EXPECT_LE(std::abs(centre.x() - owner.frameGeometry().center().x()), 2);
  EXPECT_LE(std::abs(centre.y() - owner.frameGeometry().center().y()), 2);
  saveScreenshot(dialog, "PitchDialog");

  // The form's own unit text before Setup; inches after it.
  TdlgPitch fresh(&owner);
  EXPECT_EQ(fresh.lbDlgPitch->text(), QStringLiteral("(mm)"));
  std::int32_t inches = 15;
  fresh.Setup(&inches, 1, nullptr);
  EXPECT_EQ(fresh.lbDlgPitch->text(), QStringLiteral("In"));
  EXPECT_EQ(fresh.edPitch->text(), QStringLiteral("0.059"));
}

TEST(PitchDialog, OkOnAnEmptyTextKeepsTheTargetAndCloseIsCancel) {
  std::int32_t pitch = 25;
  TdlgPitch dialog;
  dialog.Setup(&pitch, 0, nullptr);
  dialog.show();
  dialog.edPitch->clear();
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(pitch, 25);

  TdlgPitch closed;
  closed.Setup(&pitch, 0, nullptr);
  closed.show();
  QTest::keyClicks(closed.edPitch, "9");
  closed.close();
  EXPECT_EQ(closed.result(), QDialog::Rejected);
  EXPECT_EQ(pitch, 25);
}

}  // namespace
