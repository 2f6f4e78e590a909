#pragma once
// The program's message boxes recorded instead of shown, for a test's lifetime: every box is
// recorded and answered at once (Yes/No questions with the answers queued in `yesNoAnswers`
// in their order, then with `yesNoAnswer`, mrNone unless set; OK/Cancel with mrNone). The
// warning questions (Yes/No/Cancel and Yes/No) are recorded among the questions with the
// warning icon and answered from the same queue.
//
// A posted box shows from the event loop: one posted in a test's last steps would show in the
// next test. The recorder shows what is still posted when it goes, and a box that only shows
// then is one nobody looked at: a test failure that names it.

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>

#include <cstddef>
#include <deque>
#include <vector>

#include "common/widgets/MessageBoxes.h"
#include "tests/support/ModalWindows.h"

namespace formtest {

// Shows the boxes posted so far (they show from the event loop, through the box kind now
// installed): a test that looks at the boxes of its last steps runs this first.
inline void showPostedBoxes() {
  for (int round = 0; round < 10 && PostedBoxCount() > 0; ++round) runPostedEvents(1);
}

struct RecordedBox {
  MessageBoxKind::Icon icon;
  QString caption;
  QString text;
  bool operator==(const RecordedBox&) const = default;
};

class RecordingBoxes final : public MessageBoxKind {
 public:
  RecordingBoxes() { useMessageBoxKind(this); }
  ~RecordingBoxes() override {
    const std::size_t seen = boxes.size();
    showPostedBoxes();
    for (std::size_t i = seen; i < boxes.size(); ++i)
      ADD_FAILURE() << "a posted box showed after the test's last step, looked at by nobody: \""
                    << boxes[i].caption.toStdString() << "\" \"" << boxes[i].text.toStdString() << '"';
    useMessageBoxKind(nullptr);
  }
  RecordingBoxes(const RecordingBoxes&) = delete;
  RecordingBoxes& operator=(const RecordingBoxes&) = delete;

  void showOk(QWidget*, Icon icon, const QString& caption, const QString& text) override {
    boxes.push_back({icon, caption, text});
  }
  // Recorded as the program's own OK box is: which of the two a window shows is seen with real
  // boxes.
  void showStandardOk(QWidget* owner, Icon icon, const QString& caption, const QString& text) override {
    showOk(owner, icon, caption, text);
  }
  void showWholeOk(QWidget* owner, Icon icon, const QString& caption, const QString& text) override {
    showOk(owner, icon, caption, text);
  }
  QDialog* openOk(QWidget*, Icon icon, const QString& caption, const QString& text) override {
    boxes.push_back({icon, caption, text});
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  int askOkCancel(QWidget*, const QString&) override { return 0; }
  int askYesNo(QWidget*, const QString& caption, const QString& text) override {
    questions.push_back({Icon::Information, caption, text});
    if (!yesNoAnswers.empty()) {
      const int answer = yesNoAnswers.front();
      yesNoAnswers.pop_front();
      return answer;
    }
    return yesNoAnswer;
  }
  int askWarningQuestion(QWidget* owner, const QString& caption, const QString& text, bool offerCancel) override {
    const int answer = askYesNo(owner, caption, text);
    questions.back().icon = Icon::Warning;
    cancelOffered.push_back(offerCancel);
    return answer;
  }

  // Shows (records) the boxes posted so far.
  static void showPosted() { showPostedBoxes(); }

  std::vector<RecordedBox> boxes;
  std::vector<RecordedBox> questions;
  // For each warning question, whether it offered Cancel.
  std::vector<bool> cancelOffered;
  std::deque<int> yesNoAnswers;
  int yesNoAnswer = 0;
};

}  // namespace formtest
