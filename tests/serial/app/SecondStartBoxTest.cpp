// zorvolink's second start, when its pattern is not handed over, tells the operator why in a
// box, on a small screen (1,024 x 768 under CTest) and with a pattern path of 300 characters:
// the box and its OK button inside the screen, the text beginning with the reason, every
// character of the path there and none of it past the edge of its label.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

#include "common/widgets/ProgramStart.h"
#include "serial/app/PatternHandOver.h"
#include "tests/support/FormTestSupport.h"

namespace {

// What the box showed, read from its widgets whatever kind of box it is.
struct SeenBox {
  bool shown = false;
  QRect screen;
  QRect frame;
  QString text;           // the longest label's text: the message
  int widestLine = 0;     // of the message's lines, in the label's font
  int lines = 0;
  QRect label;            // the message's label, in the box
  QRect labelOnScreen;
  QRect inside;           // the box's own room
  QRect labelTextRoom;    // the room inside it
  int lineSpacing = 0;
  QRect okButton;         // on the screen; empty when there is none
};

SeenBox look(QDialog* box) {
  SeenBox seen;
  seen.shown = true;
  seen.screen = box->screen()->geometry();
  seen.frame = box->frameGeometry();
  const QLabel* message = nullptr;
  const QRegularExpression blanks(QStringLiteral("\\s"));
  for (const QLabel* label : box->findChildren<QLabel*>())
    if (label->isVisible() && (!message || QString(label->text()).remove(blanks).size() >
                                                QString(message->text()).remove(blanks).size()))
      message = label;
  if (message) {
    seen.text = message->text();
    const QFontMetrics metrics = message->fontMetrics();
    const QStringList lines = seen.text.split(QLatin1Char('\n'));
    seen.lines = static_cast<int>(lines.size());
    for (const QString& line : lines) seen.widestLine = std::max(seen.widestLine, metrics.horizontalAdvance(line));
    seen.label = QRect(message->mapTo(box, QPoint(0, 0)), message->size());
    seen.inside = box->rect();
    seen.labelOnScreen = QRect(message->mapToGlobal(QPoint(0, 0)), message->size());
    seen.labelTextRoom = message->contentsRect();
    seen.lineSpacing = metrics.lineSpacing();
  }
  for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->text().remove(QLatin1Char('&')).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
      seen.okButton = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
  }
  return seen;
}

TEST(SecondStartBox, ALongPathOnASmallScreenIsShownWholeAfterTheReason) {
  // A folder name, and a file name, each far wider than the screen with no blank or "/" in them.
  QString path = QStringLiteral("/home/operator/Patterns/Spring orders 2026/");
  path += QString(150, QLatin1Char('W')) + QLatin1Char('/');
  path += QString(300 - path.size() - 4, QLatin1Char('M')) + QStringLiteral(".TAP");
  ASSERT_EQ(path.size(), 300);

  const struct {
    HandOverSend sent;
    const char* reason;
  } rows[] = {
      {HandOverSend::NotTaken, "The running zorvolink took no pattern for 10 seconds"},
      {HandOverSend::LockFailed, "The hand-over lock file cannot be made"},
      {HandOverSend::WriteFailed, "The settings file cannot be written"},
  };
  const QRegularExpression blanks(QStringLiteral("\\s"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    const QString text = handOverFailureText(path, row.sent);
    SeenBox seen;
    const auto ran = formtest::whenModalShows<QDialog>([&seen](QDialog* box) {
      seen = look(box);
      box->reject();
    });
    testing::internal::CaptureStderr();
    ProgramStart::tellSecondStart({QStringLiteral("zorvolink"), QStringLiteral("ZORVO-Link")}, text, true);
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(*ran) << "no box";
    ASSERT_EQ(seen.screen, QRect(0, 0, 1024, 768)) << "run under CTest, which gives the 1,024 x 768 screen";
    // Its first line: the platform may add warnings of its own after it.
    EXPECT_EQ(told.substr(0, told.find('\n') + 1), ("zorvolink: " + text + "\n").toStdString());

    EXPECT_TRUE(seen.text.startsWith(QLatin1String(row.reason) + QLatin1Char(':'))) << seen.text.toStdString();
    EXPECT_EQ(QString(seen.text).remove(blanks).toStdString(),
              QString(QLatin1String(row.reason) + QLatin1Char(':') + path + QStringLiteral("is not handed over"))
                  .remove(blanks)
                  .toStdString());
    EXPECT_TRUE(seen.screen.contains(seen.frame)) << "box " << seen.frame.x() << ',' << seen.frame.y() << ' '
                                                  << seen.frame.width() << 'x' << seen.frame.height();
    // Every line inside its label, the label inside the box: no character cut at an edge.
    EXPECT_LE(seen.widestLine, seen.labelTextRoom.width());
    EXPECT_LE(seen.lines * seen.lineSpacing, seen.labelTextRoom.height() + 1);
    EXPECT_TRUE(seen.inside.contains(seen.label));
    ASSERT_FALSE(seen.okButton.isEmpty()) << "no OK button";
    EXPECT_TRUE(seen.screen.contains(seen.okButton)) << "OK at " << seen.okButton.x() << ',' << seen.okButton.y();
    EXPECT_GT(seen.okButton.top(), seen.labelOnScreen.bottom()) << "OK over the text";
  }
}

}  // namespace
