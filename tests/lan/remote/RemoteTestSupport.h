#pragma once
// Boxes answered by the test, and frames written as the frame tables write them.

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/core/Bytes.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "tests/support/RecordingBoxes.h"

namespace remotetest {

// Every OK box recorded (its text, and apart its caption); questions recorded and answered
// from `answers` (No or Cancel when none is left).
class AnsweringBoxes final : public MessageBoxKind {
 public:
  AnsweringBoxes() { useMessageBoxKind(this); }
  // A box posted in the test's last steps and shown only now was looked at by nobody.
  ~AnsweringBoxes() override {
    const std::size_t seen = shown.size();
    formtest::showPostedBoxes();
    for (std::size_t i = seen; i < shown.size(); ++i)
      ADD_FAILURE() << "a posted box showed after the test's last step, looked at by nobody: \""
                    << captions[i].toStdString() << "\" \"" << shown[i].toStdString() << '"';
    useMessageBoxKind(nullptr);
  }
  AnsweringBoxes(const AnsweringBoxes&) = delete;
  AnsweringBoxes& operator=(const AnsweringBoxes&) = delete;

  void showOk(QWidget*, Icon, const QString& caption, const QString& text) override {
    shown.push_back(text);
    captions.push_back(caption);
  }
  QDialog* openOk(QWidget*, Icon, const QString& caption, const QString& text) override {
    shown.push_back(text);
    captions.push_back(caption);
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  int askOkCancel(QWidget*, const QString& text) override { return ask(text, mrCancel); }
  int askYesNo(QWidget*, const QString&, const QString& text) override { return ask(text, mrNo); }

  std::deque<int> answers;
  std::vector<QString> shown;
  std::vector<QString> captions;
  std::vector<QString> asked;
  // Runs while a question shows (what arrives meanwhile), before it is answered.
  std::function<void()> whileAsking;

 private:
  int ask(const QString& text, int otherwise) {
    asked.push_back(text);
    if (whileAsking) std::exchange(whileAsking, nullptr)();
    if (answers.empty()) return otherwise;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// "55 3C 55 ..." as bytes.
inline QByteArray hexFrame(std::string_view text) {
  return QByteArray::fromHex(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

// The frames of one kind ("PPP", "FD", "FF") among those a machine took, from the first 'U'.
inline std::vector<QByteArray> framesOf(const QList<QByteArray>& received, const QByteArray& letters) {
  std::vector<QByteArray> found;
  for (const QByteArray& frame : received)
    if (frame.size() > 6 && frame[3] == 'M' && frame.mid(6, letters.size()) == letters) found.push_back(frame);
  return found;
}

}  // namespace remotetest
