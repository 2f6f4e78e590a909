/*
 * Tests the program's message boxes: the OK box shown by ShowInformation and ShowError, the
 * two-button boxes of AskOkCancel and AskYesNo, and boxes queued by PostError. Each test registers
 * a handler with formtest::whenModalShows before the call that shows a box. The handler reads the
 * box while it is up and clicks a button so the blocking call can return. The tests then check
 * what was recorded, including whether the frmMessage, frmMessage2 or frmMessage3 global pointed
 * at the shown box and is null again afterwards. The OK box's layout rule is also pinned down: 200
 * wide for a short text, otherwise the label's width plus 50, with the button 35 left of the
 * middle.
 */
#include "common/widgets/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/ProgramStart.h"
#include "lan/ui/TfrmMessage.h"
#include "lan/ui/TfrmMessage2.h"
#include "lan/ui/TfrmMessage3.h"
#include "tests/support/FormTestSupport.h"

namespace {

// What the handler copied from the box while it was shown, so the test can check it once the box
// has been answered and the Show call has returned.
struct SeenBox {
  QString caption;
  QString text;
  int width = 0;
  int labelLeft = 0;
  int labelWidth = 0;
  int buttonLeft = 0;
  bool wasGlobal = false;
};

// Notes what the shown OK box looks like, then presses its button.
std::shared_ptr<SeenBox> pressOkOfNextBox() {
  // Shared because the handler runs later, when the box appears, and must write into the same
  // object the caller reads after its Show call.
  auto seen = std::make_shared<SeenBox>();
  formtest::whenModalShows<TfrmMessage>([seen](TfrmMessage* box) {
    seen->caption = box->windowTitle();
    seen->text = box->lblMessage->text();
    seen->width = box->width();
    seen->labelLeft = box->lblMessage->x();
    seen->labelWidth = box->lblMessage->width();
    seen->buttonLeft = box->btnOk->x();
    // True only if the global frmMessage pointed at this very box while it was shown.
    seen->wasGlobal = frmMessage == box;
    // Pressing OK ends the box's modal loop; without it the Show call in the test would not
    // return.
    box->btnOk->click();
  });
  return seen;
}

}  // namespace

TEST(MessageBoxes, InformationWithAShortTextIsTwoHundredWide) {
  auto seen = pressOkOfNextBox();
  ShowInformation(nullptr, QStringLiteral("Ok"));
  EXPECT_EQ(seen->caption, QStringLiteral("INFORMATION"));
  EXPECT_EQ(seen->text, QStringLiteral("Ok"));
  // A two-character text falls below the minimum, so the box keeps its base width of 200.
  EXPECT_EQ(seen->width, 200);
  // The narrow label is centred in the 200-wide box.
  EXPECT_EQ(seen->labelLeft, (200 - seen->labelWidth) / 2);
  // 200 / 2 - 35 = 65, the button's left edge.
  EXPECT_EQ(seen->buttonLeft, 200 / 2 - 35);
  EXPECT_TRUE(seen->wasGlobal);
  // The global is cleared once the box has been answered.
  EXPECT_EQ(frmMessage, nullptr);
}

TEST(MessageBoxes, ErrorWithALongTextIsFiftyWiderThanItsText) {
  auto seen = pressOkOfNextBox();
  // Eighty 'W's give a label well over 150 wide. The ASSERT below makes sure the wide-text branch
  // is really the one under test.
  const QString longText(80, QLatin1Char('W'));
  ShowError(nullptr, longText);
  EXPECT_EQ(seen->caption, QStringLiteral("ERROR"));
  ASSERT_GT(seen->labelWidth, 150);
  EXPECT_EQ(seen->width, seen->labelWidth + 50);
  // 25 is half of the 50 added to the label's width, so the label sits centred with equal margins.
  EXPECT_EQ(seen->labelLeft, 25);
  EXPECT_EQ(seen->buttonLeft, seen->width / 2 - 35);
}

TEST(MessageBoxes, TheBoxRuleAsAFunctionOfTheLabel) {
  // Built directly and never shown: SetMessage alone sizes the box and places the label.
  TfrmMessage box;
  box.SetMessage(QStringLiteral("c"), QStringLiteral("x"));
  EXPECT_EQ(box.width(), 200);
  // A label exactly 400 wide gives a box of 450 with the label at 25.
  QFontMetrics metrics(box.lblMessage->font());
  QString text;
  while (metrics.horizontalAdvance(text) < 400) text += QLatin1Char('i');
  box.SetMessage(QStringLiteral("c"), text);
  EXPECT_EQ(box.width(), box.lblMessage->width() + 50);
  EXPECT_EQ(box.lblMessage->x(), 25);
}

// A second start says in the program's own box why a design was not opened, with the design's
// path, however long: on the test's screen (1,280 pixels under CTest) the box is no wider than
// the screen, its text begins with the reason and holds every character of the path. The path
// has a folder name and a file name each wider than the screen's half, with no blank in them.
TEST(MessageBoxes, ASecondStartsBoxWithALongPathFitsTheScreenAndBeginsWithTheReason) {
  // The prefix is 34 characters. After the 120 'K's and a slash the path is 155, so 300 - 155 - 4
  // = 141 'B's plus ".DST" make 300.
  QString path = QStringLiteral("/srv/designs/Customer orders 2026/");
  path += QString(120, QLatin1Char('K')) + QLatin1Char('/');
  path += QString(300 - path.size() - 4, QLatin1Char('B')) + QStringLiteral(".DST");
  ASSERT_EQ(path.size(), 300);
  const QString reason = QStringLiteral("ZORVO LAN is already running");
  const QString text = QStringLiteral("%1: %2 was not opened").arg(reason, path);
  struct {
    QString text;
    int frameWidth = 0;
    int screenWidth = 0;
    int oneLineWidth = 0;
  } seen;
  formtest::whenModalShows([&seen, &text](QWidget* modal) {
    // The untyped handler sees whatever modal shows first; the cast and ASSERT fail the test if it
    // is not the OK box.
    auto* box = qobject_cast<TfrmMessage*>(modal);
    ASSERT_NE(box, nullptr);
    seen.text = box->lblMessage->text();
    // The frame geometry includes the window decorations, which is the width that must fit the
    // screen.
    seen.frameWidth = box->frameGeometry().width();
    seen.screenWidth = box->screen()->availableGeometry().width();
    // The width a box would need for the whole text on one line, with the box's 50 of margin.
    seen.oneLineWidth = box->lblMessage->fontMetrics().horizontalAdvance(text) + 50;
    box->btnOk->click();
  });
  // Anything tellSecondStart writes to stderr is captured and dropped, keeping the test output
  // clean.
  testing::internal::CaptureStderr();
  ProgramStart::tellSecondStart({QStringLiteral("ZORVOLAN"), QStringLiteral("ZORVOLink LAN")}, text, true);
  testing::internal::GetCapturedStderr();
  SCOPED_TRACE(QStringLiteral("screen %1 px wide").arg(seen.screenWidth).toStdString());
  // Guards the premise: if the text fit on one line, nothing about wrapping would be tested.
  ASSERT_GT(seen.oneLineWidth, seen.screenWidth) << "one line would not fit";
  EXPECT_LE(seen.frameWidth, seen.screenWidth);
  EXPECT_TRUE(seen.text.startsWith(reason + QLatin1Char(':'))) << seen.text.toStdString();
  // Broken into lines, nothing left out.
  EXPECT_GT(seen.text.count(QLatin1Char('\n')), 0);
  const QRegularExpression blanks(QStringLiteral("\\s"));
  // All whitespace is removed from both sides, so added line breaks are ignored. Every other
  // character must still be present and in order.
  EXPECT_EQ(QString(seen.text).remove(blanks).toStdString(), QString(text).remove(blanks).toStdString());
}

TEST(MessageBoxes, OkCancelAndYesNoAnswer) {
  formtest::whenModalShows<TfrmMessage2>([](TfrmMessage2* box) {
    EXPECT_EQ(box->lblMessage->text(), QStringLiteral("Sure? Delete"));
    EXPECT_EQ(frmMessage2, box);
    // Button2 is the Cancel answer.
    box->Button2->click();
  });
  // The handler above also checks that message(SFileDelete) produces this text.
  EXPECT_EQ(AskOkCancel(nullptr, message(MessageId::SFileDelete)), mrCancel);

  // Button1 is the OK answer.
  formtest::whenModalShows<TfrmMessage2>([](TfrmMessage2* modal) { modal->Button1->click(); });
  EXPECT_EQ(AskOkCancel(nullptr, QStringLiteral("?")), mrOk);

  formtest::whenModalShows<TfrmMessage3>([](TfrmMessage3* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("INFORMATION"));
    EXPECT_EQ(box->Button1->text(), QStringLiteral("Yes"));
    EXPECT_EQ(box->Button2->text(), QStringLiteral("No"));
    // Without a close button, only Yes or No can answer the box.
    EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
    box->Button1->click();
  });
  EXPECT_EQ(AskYesNo(nullptr, message(MessageId::STitleInformation), message(MessageId::SSure)), mrYes);
  EXPECT_EQ(frmMessage3, nullptr);

  formtest::whenModalShows<TfrmMessage3>([](TfrmMessage3* modal) { modal->Button2->click(); });
  EXPECT_EQ(AskYesNo(nullptr, QStringLiteral("t"), QStringLiteral("q")), mrNo);
}

TEST(MessageBoxes, APostedBoxShowsAfterTheCallerReturned) {
  auto seen = pressOkOfNextBox();
  // PostError queues the box and returns at once, before any box exists.
  PostError(nullptr, message(MessageId::SNotGetData));
  EXPECT_TRUE(seen->caption.isEmpty());  // nothing shown yet
  // The box appears only later, once waitFor gives control back to the event processing that shows
  // it.
  ASSERT_TRUE(formtest::waitFor([seen] { return !seen->caption.isEmpty(); }));
  EXPECT_EQ(seen->caption, QStringLiteral("ERROR"));
  EXPECT_EQ(seen->text, QStringLiteral("It could not get data."));
}

namespace {
// Collects every visible top-level OK box, whatever posted it.
QList<TfrmMessage*> shownOkBoxes() {
  QList<TfrmMessage*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<TfrmMessage*>(widget); box && box->isVisible()) boxes << box;
  return boxes;
}
}  // namespace

TEST(MessageBoxes, PostedBoxesAreOnePerOwnerAndTextAndNeverNest) {
  QWidget first, second;
  first.show();
  second.show();
  struct Post {
    QWidget* owner;
    const char* text;
  };
  // Repeats of one owner's text while its box waits or is shown add no box.
  for (const Post& post : {Post{&first, "a"}, Post{&first, "a"}, Post{&first, "b"}, Post{&second, "a"},
                           Post{&first, "a"}, Post{&second, "a"}})
    PostError(post.owner, QString::fromLatin1(post.text));
  EXPECT_EQ(PostedBoxCount(), 3);
  ASSERT_TRUE(formtest::waitFor([] { return shownOkBoxes().size() == 3; }));
  // Shown without a loop of their own: control is back here with all three up.
  QCoreApplication::processEvents();
  EXPECT_EQ(shownOkBoxes().size(), 3);
  // Posting a pair whose box is already up adds nothing.
  PostError(&first, QStringLiteral("a"));
  QCoreApplication::processEvents();
  EXPECT_EQ(shownOkBoxes().size(), 3);

  // Once a box is answered, its message brings a box again.
  for (TfrmMessage* box : shownOkBoxes())
    if (box->lblMessage->text() == QStringLiteral("b")) box->btnOk->click();
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 2; }));
  PostError(&first, QStringLiteral("b"));
  ASSERT_TRUE(formtest::waitFor([] { return shownOkBoxes().size() == 3; }));
  for (TfrmMessage* box : shownOkBoxes()) box->btnOk->click();
  // Answering every box empties the posted set as well as the screen.
  EXPECT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0 && shownOkBoxes().isEmpty(); }));
}

TEST(MessageBoxes, AnOwnerThatGoesWhileItsBoxIsShownLeavesNoDanglingBox) {
  auto* owner = new QWidget;
  owner->show();
  // The handler deletes the owner and presses no button. ShowInformation must still return, with
  // frmMessage null.
  formtest::whenModalShows([owner](QWidget*) { delete owner; });
  ShowInformation(owner, QStringLiteral("owner goes"));
  EXPECT_EQ(frmMessage, nullptr);
}

TEST(MessageBoxes, ALanguageModuleTranslatesTheBoxes) {
  QTemporaryDir folder;
  const QString module = folder.filePath(QStringLiteral("zorvolan.deu"));
  // Builds a German module whose entries translate the information title and the OK button's text.
  ASSERT_TRUE(formtest::makeModule(
      formtest::translationSource({{"STitleInformation", "INFORMATION", "HINWEIS"},
                                   {"TfrmMessage.btnOk", "Ok", "Gut"}}),
      folder.filePath(QStringLiteral("zorvolan.deu.ts")), module));
  QTranslator translator;
  ASSERT_TRUE(translator.load(module));
  QCoreApplication::installTranslator(&translator);
  QString button;
  auto seen = std::make_shared<QString>();
  formtest::whenModalShows<TfrmMessage>([seen, &button](TfrmMessage* box) {
    *seen = box->windowTitle();
    button = box->btnOk->text();
    box->btnOk->click();
  });
  ShowInformation(nullptr, QStringLiteral("x"));
  // Removed right after the call, so later tests see untranslated text.
  QCoreApplication::removeTranslator(&translator);
  // The strings were read while the box was shown, with the module installed.
  EXPECT_EQ(*seen, QStringLiteral("HINWEIS"));
  EXPECT_EQ(button, QStringLiteral("Gut"));
}
