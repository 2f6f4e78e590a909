#pragma once
// zorvolink's list dialogs on their own: a panel without a link whose ready check, link reset
// and receive poll the test plays, the dialogs' sends recorded, and boxes recorded with their
// captions.

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

#include "common/core/Bytes.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"
#include "common/widgets/remote/TPatternList.h"
#include "serial/remote/ListDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/link/LinkFixtures.h"

namespace listtest {

using linktest::FakeTimers;

// Boxes recorded with their captions; questions answered from `answers` (Cancel / No when
// none is left).
class Boxes final : public MessageBoxKind {
 public:
  Boxes() { useMessageBoxKind(this); }
  ~Boxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString& caption, const QString& text) override {
    shown.push_back(caption + QLatin1Char('|') + text);
  }
  QDialog* openOk(QWidget*, Icon, const QString& caption, const QString& text) override {
    shown.push_back(caption + QLatin1Char('|') + text);
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  int askOkCancel(QWidget*, const QString& text) override { return ask(text, mrCancel); }
  int askYesNo(QWidget*, const QString&, const QString& text) override { return ask(text, mrNo); }

  std::deque<int> answers;
  std::vector<QString> shown;
  std::vector<QString> asked;

 private:
  int ask(const QString& text, int otherwise) {
    asked.push_back(text);
    if (answers.empty()) return otherwise;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class SerialListDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    RemotePanelSetup setup;
    setup.timers = timers.factory();
    setup.checkMachineReady = [this] {
      ++checks;
      return ready;
    };
    setup.resetReceiveState = [this] { ++resets; };
    setup.resumeReceivePoll = [this] { ++pollResumed; };
    panel = std::make_unique<TfrmRemoteMain>(std::move(setup));
    firstDialogTimer = timers.made.size();
  }

  // The policy's sends recorded instead of going to a link.
  template <typename Policy>
  RemoteDialogPolicy recorded(Policy policy) {
    policy.send = [this](ByteView frame) {
      sent.emplace_back(frame.begin(), frame.end());
      return true;
    };
    return policy;
  }

  std::unique_ptr<TPatternList> makeList() {
    auto list = std::make_unique<TPatternList>(nullptr, panel.get(), recorded(serialPatternListPolicy(*panel)));
    list->show();
    return list;
  }

  FakeTimers::Timer& dialogTimer(std::size_t index) { return timers[firstDialogTimer + index]; }

  FakeTimers timers;
  std::size_t firstDialogTimer = 0;
  std::unique_ptr<TfrmRemoteMain> panel;
  Boxes boxes;
  bool ready = true;
  int checks = 0;
  int resets = 0;
  int pollResumed = 0;
  std::vector<Bytes> sent;
};

}  // namespace listtest
