#include "common/widgets/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <gtest/gtest.h>

#include <memory>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/TerminationSignal.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/FormTestSupport.h"

// Without boxes of its own a program shows the platform's message boxes, titled from the
// named texts and with the icon of their kind.

namespace {

struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

std::shared_ptr<SeenBox> answerNextBox(QMessageBox::StandardButton answer) {
  auto seen = std::make_shared<SeenBox>();
  formtest::whenModalShows<QMessageBox>([seen, answer](QMessageBox* box) {
    seen->caption = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    box->button(answer)->click();
  });
  return seen;
}

QList<QMessageBox*> shownBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) boxes << box;
  return boxes;
}

}  // namespace

TEST(PlatformMessageBoxes, OkBoxesCarryTheTitleAndIconOfTheirKind) {
  struct Case {
    void (*show)(QWidget*, const QString&);
    const char* caption;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {ShowInformation, "INFORMATION", QMessageBox::Information},
      {ShowError, "ERROR", QMessageBox::Critical},
      {ShowWarning, "Warning", QMessageBox::Warning},
  };
  for (const Case& c : cases) {
    auto seen = answerNextBox(QMessageBox::Ok);
    c.show(nullptr, QStringLiteral("Pattern is not found!"));
    EXPECT_EQ(seen->caption, QString::fromLatin1(c.caption));
    EXPECT_EQ(seen->text, QStringLiteral("Pattern is not found!"));
    EXPECT_EQ(seen->icon, c.icon) << c.caption;
  }
}

TEST(PlatformMessageBoxes, QuestionsAnswerWithTheModalResults) {
  answerNextBox(QMessageBox::Cancel);
  EXPECT_EQ(AskOkCancel(nullptr, QStringLiteral("?")), mrCancel);
  answerNextBox(QMessageBox::Ok);
  EXPECT_EQ(AskOkCancel(nullptr, QStringLiteral("?")), mrOk);
  auto seen = answerNextBox(QMessageBox::Yes);
  EXPECT_EQ(AskYesNo(nullptr, QStringLiteral("t"), QStringLiteral("q")), mrYes);
  EXPECT_EQ(seen->caption, QStringLiteral("t"));
  answerNextBox(QMessageBox::No);
  EXPECT_EQ(AskYesNo(nullptr, QStringLiteral("t"), QStringLiteral("q")), mrNo);
}

// The save question of unsaved work: Yes/No/Cancel or Yes/No under a warning icon. Closing the
// box with Esc answers Cancel in both, never No (which would let the work go).
TEST(PlatformMessageBoxes, WarningQuestionsOfferTheirButtonsAndTakeEscForCancel) {
  struct Case {
    bool offerCancel;
    QMessageBox::StandardButton pressed;  // NoButton: Esc
    int answer;
  };
  const Case cases[] = {
      {true, QMessageBox::Yes, mrYes},    {true, QMessageBox::No, mrNo},   {true, QMessageBox::Cancel, mrCancel},
      {true, QMessageBox::NoButton, mrCancel}, {false, QMessageBox::Yes, mrYes}, {false, QMessageBox::No, mrNo},
      {false, QMessageBox::NoButton, mrCancel},
  };
  for (const Case& c : cases) {
    bool cancelShown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    formtest::whenModalShows<QMessageBox>([&](QMessageBox* box) {
      icon = box->icon();
      caption = box->windowTitle();
      cancelShown = box->button(QMessageBox::Cancel) && box->button(QMessageBox::Cancel)->isVisible();
      if (c.pressed == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(c.pressed)->click();
    });
    const QString title = QStringLiteral("File Save As");
    const QString text = QStringLiteral("This file changed. Do you want to save this file?");
    const int answer = c.offerCancel ? AskYesNoCancelWarning(nullptr, title, text) : AskYesNoWarning(nullptr, title, text);
    EXPECT_EQ(answer, c.answer) << c.offerCancel << ' ' << c.pressed;
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(caption, title);
    EXPECT_EQ(cancelShown, c.offerCancel);
  }
}

// The standard OK/Cancel question: "INFORMATION" over an information icon, OK and Cancel; Esc
// answers Cancel.
TEST(PlatformMessageBoxes, TheStandardInformationQuestionOffersOkAndCancel) {
  struct Case {
    QMessageBox::StandardButton pressed;  // NoButton: Esc
    int answer;
  };
  for (const Case& c : {Case{QMessageBox::Ok, mrOk}, Case{QMessageBox::Cancel, mrCancel},
                        Case{QMessageBox::NoButton, mrCancel}}) {
    SeenBox seen;
    bool okAndCancel = false;
    formtest::whenModalShows<QMessageBox>([&](QMessageBox* box) {
      seen = {box->windowTitle(), box->text(), box->icon()};
      okAndCancel = box->buttons().size() == 2 && box->button(QMessageBox::Ok) && box->button(QMessageBox::Cancel);
      if (c.pressed == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(c.pressed)->click();
    });
    EXPECT_EQ(AskOkCancelInformation(nullptr, QStringLiteral("Sure? Delete")), c.answer);
    EXPECT_EQ(seen.caption, QStringLiteral("INFORMATION"));
    EXPECT_EQ(seen.text, QStringLiteral("Sure? Delete"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_TRUE(okAndCancel);
  }
}

TEST(PlatformMessageBoxes, PostedBoxesAreOnePerOwnerAndText) {
  QWidget owner;
  owner.show();
  PostError(&owner, QStringLiteral("a"));
  PostError(&owner, QStringLiteral("a"));
  PostInformation(&owner, QStringLiteral("a"));
  EXPECT_EQ(PostedBoxCount(), 2);
  EXPECT_TRUE(shownBoxes().isEmpty());  // shown once the caller is back in the event loop
  ASSERT_TRUE(formtest::waitFor([] { return shownBoxes().size() == 2; }));
  QStringList captions;
  for (QMessageBox* box : shownBoxes()) {
    captions << box->windowTitle();
    EXPECT_EQ(box->icon(), box->windowTitle() == QStringLiteral("ERROR") ? QMessageBox::Critical
                                                                         : QMessageBox::Information);
    box->button(QMessageBox::Ok)->click();
  }
  captions.sort();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("ERROR"), QStringLiteral("INFORMATION")}));
  EXPECT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
}

TEST(PlatformMessageBoxes, AnOwnerThatGoesTakesItsPostedBoxAlong) {
  auto* owner = new QWidget;
  owner->show();
  PostError(owner, QStringLiteral("gone"));
  ASSERT_TRUE(formtest::waitFor([] { return shownBoxes().size() == 1; }));
  delete owner;
  EXPECT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0 && shownBoxes().isEmpty(); }));
}

// Notices of one kind share their owner's box, however their texts differ: the box shows the
// newest and how many came, before and after it is up. Each owner has its own.
TEST(PlatformMessageBoxes, NoticesOfOneKindShareOneBoxWithTheNewestTextAndACount) {
  QWidget owner;
  QWidget other;
  owner.show();
  other.show();
  const QString kind = QStringLiteral("machine error");
  PostError(&owner, QStringLiteral("E-1"), kind);
  PostError(&owner, QStringLiteral("E-2"), kind);
  PostError(&other, QStringLiteral("E-9"), kind);
  PostError(&owner, QStringLiteral("Constant"));
  EXPECT_EQ(PostedBoxCount(), 3);
  ASSERT_TRUE(formtest::waitFor([] { return shownBoxes().size() == 3; }));
  const auto textOver = [](QWidget* parent) {
    QStringList texts;
    for (QMessageBox* box : shownBoxes())
      if (box->parentWidget() == parent) texts << box->text();
    texts.sort();
    return texts;
  };
  EXPECT_EQ(textOver(&owner), (QStringList{QStringLiteral("Constant"), QStringLiteral("E-2\n\n(2 times)")}));
  EXPECT_EQ(textOver(&other), QStringList{QStringLiteral("E-9")});
  PostError(&owner, QStringLiteral("E-3"), kind);
  EXPECT_EQ(PostedBoxCount(), 3);
  EXPECT_EQ(textOver(&owner), (QStringList{QStringLiteral("Constant"), QStringLiteral("E-3\n\n(3 times)")}));
  for (QMessageBox* box : shownBoxes()) box->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
}

// Once the program is told to end, every question is answered with its "No" (or "Cancel")
// and no box shows: that is how a window asking on closing closes without writing what the
// operator did not save. A question that is up when the signal comes is answered "No" too,
// and a second signal does not start the ending again.
TEST(EndingMessageBoxes, QuestionsAnswerNoOnceTheProgramEndsAndAnOpenOneIsClosedWithNo) {
  int endings = 0;
  {
    TerminationSignal termination([&endings] { ++endings; });
    ASSERT_TRUE(termination.isInstalled());
    // Up when the signal comes: the platform's box, which the ending closes.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    EXPECT_EQ(AskYesNoWarning(nullptr, QStringLiteral("Save As"), QStringLiteral("This file changed.")), mrNo);
    EXPECT_EQ(endings, 1);
    std::raise(SIGINT);
    ASSERT_TRUE(formtest::waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    QTest::qWait(0);

    // Afterwards nothing is asked at all: a question asked would be answered Yes here.
    formtest::RecordingBoxes boxes;
    boxes.yesNoAnswer = mrYes;
    EXPECT_EQ(AskYesNo(nullptr, QStringLiteral("Warning"), QStringLiteral("Close?")), mrNo);
    EXPECT_EQ(AskYesNoWarning(nullptr, QStringLiteral("Save As"), QStringLiteral("Changed")), mrNo);
    EXPECT_EQ(AskYesNoCancelWarning(nullptr, QStringLiteral("Save As"), QStringLiteral("Changed")), mrNo);
    EXPECT_EQ(AskOkCancel(nullptr, QStringLiteral("Sure?")), mrCancel);
    EXPECT_EQ(AskOkCancelInformation(nullptr, QStringLiteral("Sure? Delete")), mrCancel);
    ShowInformation(nullptr, QStringLiteral("Done"));
    EXPECT_TRUE(boxes.questions.empty());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(endings, 1);
  }
  // The ending belonged to that handler: the boxes ask again.
  formtest::RecordingBoxes boxes;
  boxes.yesNoAnswer = mrYes;
  EXPECT_EQ(AskYesNo(nullptr, QStringLiteral("Warning"), QStringLiteral("Close?")), mrYes);
}
