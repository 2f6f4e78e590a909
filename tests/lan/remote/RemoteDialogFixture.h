#pragma once
// A remote dialog's session on a machine the test plays: what the dialog sends is recorded,
// the busy check's answer is the test's, message boxes are recorded and answered.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "common/protocol/MachineStates.h"
#include "common/services/MachineSession.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"

class RemoteDialogTest : public ::testing::Test {
 protected:
  RemoteDialogTest() { session.setStateWaitParts(clock.clock(), waits.factory()); }
  ~RemoteDialogTest() override { deleteEndedWaits(); }

  // The machine answers the busy check that runs with `state`; 68: it never answers and the
  // wait ends at its limit.
  void busyCheckAnswers(int state) {
    ASSERT_TRUE(waits.armed()) << "no busy check runs";
    if (state == MachineState::Busy)
      waits.fire();
    else
      link.report(state);
    runPosted();
    deleteEndedWaits();
  }
  // The frames sent from `from` on, without the busy checks' state requests.
  std::vector<Bytes> settingsSent(std::size_t from = 0) const {
    std::vector<Bytes> frames;
    for (std::size_t i = from; i < link.sent.size(); ++i)
      if (link.sent[i].size() > 12 && !(link.sent[i][12] == 'R' && link.sent[i][13] == 'J')) frames.push_back(link.sent[i]);
    return frames;
  }
  // Waits until the recorded boxes number `count` (posted boxes show from the event loop).
  bool boxesShown(std::size_t count) {
    return formtest::waitFor([&] { return boxes.boxes.size() >= count; }, 5000) && boxes.boxes.size() == count;
  }
  QString lastBoxText() const { return boxes.boxes.empty() ? QString() : boxes.boxes.back().text; }

  FakeSessionLink link;
  MachineSession session{&link};
  FakeClock clock;
  FakeTimers waits;
  formtest::RecordingBoxes boxes;
};
