// The letter dialog offscreen on a session whose machine the test plays.
#include <QAccessible>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "common/protocol/remote/RemoteFrames.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "tests/lan/remote/RemoteDialogFixture.h"

namespace {

// The dialog is built directly on the session. `closeRequest` is the whole frame Close must send:
// six zeros, 'U' '<' 'U' 'R', length 5 covering "RI", FF and the end mark.
class LetterDialog : public RemoteDialogTest {
 protected:
  TfrmMojinui dialog{&session, nullptr};
  const Bytes closeRequest = {0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'R', 5, 0, 'R', 'I', 0xFF, 0x0D, 0x00};
};

}  // namespace

TEST_F(LetterDialog, OpensWithStyleOneTenMillimetresAnd180) {
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Letter"));
  EXPECT_EQ(dialog.fontItems->checkedId(), 0);
  EXPECT_EQ(dialog.sizeItems->checkedButton()->text(), QStringLiteral("10mm"));
  // The area limit starts at 180, and the edit and the bar agree with it.
  EXPECT_EQ(dialog.areaLimit(), 180);
  EXPECT_EQ(dialog.edLimitWidth->text(), QStringLiteral("180"));
  EXPECT_EQ(dialog.tbLimitWidth->value(), 180);
  // Opening sends nothing to the machine.
  EXPECT_TRUE(link.sent.empty()) << "nothing is asked of the machine";
}

// The letters edit has a caption on screen beside it, which names it for a screen reader too.
TEST_F(LetterDialog, TheLettersEditHasACaptionBesideIt) {
  // The dialog is shown so that visibility and geometry are real.
  dialog.show();
  ASSERT_NE(dialog.lblInputLetter, nullptr);
  EXPECT_TRUE(dialog.lblInputLetter->isVisible());
  EXPECT_EQ(dialog.lblInputLetter->text(), QStringLiteral("Letters"));
  EXPECT_EQ(dialog.lblInputLetter->buddy(), dialog.edInputLetter);
  // Both rectangles are mapped into dialog coordinates, so their positions can be compared.
  const QRect caption(dialog.lblInputLetter->mapTo(&dialog, QPoint()), dialog.lblInputLetter->size());
  const QRect edit(dialog.edInputLetter->mapTo(&dialog, QPoint()), dialog.edInputLetter->size());
  EXPECT_TRUE(dialog.rect().contains(caption));
  EXPECT_GE(caption.width(), dialog.lblInputLetter->sizeHint().width()) << "the caption whole";
  EXPECT_FALSE(caption.intersects(edit));
  // The edit's accessible name comes from its caption, which is the edit's buddy.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.edInputLetter)->text(QAccessible::Name),
            QStringLiteral("Letters"));
}

TEST_F(LetterDialog, TheEditsKeepWhatTheMachineTakes) {
  // The text is cut at the first refused character: "AB#CD" keeps "AB", "Café" keeps "Caf", and 17
  // letters keep 15.
  dialog.edInputLetter->setText(QStringLiteral("AB#CD"));
  EXPECT_EQ(dialog.edInputLetter->text(), QStringLiteral("AB"));
  dialog.edInputLetter->setText(QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(dialog.edInputLetter->text(), QStringLiteral("Caf"));
  dialog.edInputLetter->setText(QStringLiteral("ABCDEFGHIJKLMNOPQ"));
  EXPECT_EQ(dialog.edInputLetter->text(), QStringLiteral("ABCDEFGHIJKLMNO"));

  // 500 is held at 290 in the value, the edit and the bar.
  dialog.edLimitWidth->setText(QStringLiteral("500"));
  EXPECT_EQ(dialog.areaLimit(), 290);
  EXPECT_EQ(dialog.edLimitWidth->text(), QStringLiteral("290"));
  EXPECT_EQ(dialog.tbLimitWidth->value(), 290);
  dialog.edLimitWidth->setText(QStringLiteral("12"));
  EXPECT_EQ(dialog.tbLimitWidth->value(), 12);
  // "12a" is refused and the edit goes back to "12".
  dialog.edLimitWidth->setText(QStringLiteral("12a"));
  EXPECT_EQ(dialog.edLimitWidth->text(), QStringLiteral("12"));
  // Clearing the edit leaves the limit at 12.
  dialog.edLimitWidth->clear();
  EXPECT_EQ(dialog.areaLimit(), 12) << "an empty edit changes nothing";
  dialog.tbLimitWidth->setValue(100);
  EXPECT_EQ(dialog.edLimitWidth->text(), QStringLiteral("100"));
  // The up arrow steps by one, and the value, bar and edit all follow.
  dialog.udLimitWidth->up->click();
  EXPECT_EQ(dialog.areaLimit(), 101);
  EXPECT_EQ(dialog.tbLimitWidth->value(), 101);
  EXPECT_EQ(dialog.edLimitWidth->text(), QStringLiteral("101"));
}

TEST_F(LetterDialog, SetSendsTheOrderAndCloseAsksForThePatternOnce) {
  dialog.edInputLetter->setText(QStringLiteral("ABC"));
  dialog.fontItems->button(1)->click();  // "Style2"
  dialog.sizeItems->button(2)->click();  // "7mm"
  dialog.btnLetterOk->click();
  // The machine's menu does not stop lettering.
  busyCheckAnswers(MachineState::Menu);
  const std::vector<Bytes> sent = settingsSent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 44u);
  const Bytes& frame = sent[0];
  // From the first 'U' (index + 6): length 20; 11-15: 01 03 03 B4 00; 20-25: 'A' 'B' 'C' 00 0D 00.
  EXPECT_EQ(Bytes(frame.begin() + 10, frame.begin() + 12), (Bytes{20, 0}));
  // Bytes 20 and 21 are B4 00, which is 180, the default limit, little-endian.
  EXPECT_EQ(Bytes(frame.begin() + 17, frame.begin() + 22), (Bytes{0x01, 0x03, 0x03, 0xB4, 0x00}));
  EXPECT_EQ(Bytes(frame.begin() + 26, frame.begin() + 32), (Bytes{'A', 'B', 'C', 0x00, 0x0D, 0x00}));
  // The 12 bytes after the end mark are all zero, making up the 44.
  EXPECT_EQ(Bytes(frame.begin() + 32, frame.end()), Bytes(12, 0));

  dialog.btnLetterOk->click();
  busyCheckAnswers(MachineState::Ready);
  EXPECT_EQ(settingsSent().size(), 2u);
  // Close after a Set sends the close request once and hides the dialog.
  dialog.btnLetterClose->click();
  const std::vector<Bytes> all = settingsSent();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.back(), closeRequest);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LetterDialog, RefusalsAndClosingWithoutASet) {
  // Empty letters are refused with a box and send nothing.
  dialog.btnLetterOk->click();
  busyCheckAnswers(MachineState::Ready);
  ASSERT_TRUE(boxesShown(1));
  EXPECT_EQ(lastBoxText(), QStringLiteral("Please input letter."));
  dialog.edInputLetter->setText(QStringLiteral("A"));
  dialog.btnLetterOk->click();
  // A busy machine is refused with a box. Nothing is sent, and the letters are not counted as
  // sent.
  busyCheckAnswers(MachineState::Busy);
  ASSERT_TRUE(boxesShown(2));
  EXPECT_EQ(lastBoxText(), QStringLiteral("Machine is busy"));
  EXPECT_TRUE(settingsSent().empty());
  EXPECT_FALSE(dialog.lettersSent());
  dialog.btnLetterClose->click();
  EXPECT_TRUE(settingsSent().empty()) << "Close without a Set sends nothing";
}

TEST_F(LetterDialog, TheCloseBoxSendsNothing) {
  dialog.edInputLetter->setText(QStringLiteral("A"));
  dialog.btnLetterOk->click();
  busyCheckAnswers(MachineState::Ready);
  ASSERT_EQ(settingsSent().size(), 1u);
  dialog.show();
  // Closing the window, rather than pressing Close, sends no close request even after a Set.
  dialog.close();
  EXPECT_EQ(settingsSent().size(), 1u);
}
