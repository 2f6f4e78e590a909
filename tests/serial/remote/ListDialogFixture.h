#pragma once
// zorvolink's list dialogs on their own: a panel without a link whose ready check, link reset
// and receive poll the test plays, the dialogs' sends recorded, and boxes recorded with their
// captions.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/core/Bytes.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"
#include "common/widgets/remote/TPatternList.h"
#include "serial/remote/ListDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/lan/remote/RemoteTestSupport.h"
#include "tests/serial/link/LinkFixtures.h"

namespace listtest {

using linktest::FakeTimers;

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
  remotetest::AnsweringBoxes boxes;
  bool ready = true;
  int checks = 0;
  int resets = 0;
  int pollResumed = 0;
  std::vector<Bytes> sent;
};

}  // namespace listtest
