#pragma once
// A real machine window per simulated machine over loopback TCP, and its remote panel opened
// from the window, with the panel's start-up check timer in the test's hand.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>
#include <QToolButton>

#include <deque>
#include <functional>

#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/DataFolder.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/remote/TfrmRemoteMain.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/RemotePanelParts.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/support/FormTestSupport.h"

namespace remotepaneltest {

struct Machine {
  SimulatedMachine* simulated = nullptr;
  MachineLink* link = nullptr;
  std::unique_ptr<TMDIChild> window;
};

inline QString boxText(QWidget* box) {
  QString text;
  for (QLabel* label : box->findChildren<QLabel*>())
    if (!label->text().isEmpty()) text = label->text();
  return text;
}

inline int designTopSettings(const SimulatedMachine& machine) {
  int count = 0;
  for (const QByteArray& frame : machine.settingsReceived())
    if (frame.size() > 3 && frame[3] == 'O' && frame.mid(6, 2) == "DT") ++count;
  return count;
}

class RemotePanel : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 0;
    installRemotePanel();
    setRemotePanelTestParts({[this] { return std::make_unique<FakeTimers::Timer>(check.state); },
                             [this](TfrmRemoteMain& opened) { panel = &opened; }});
  }

  void TearDown() override {
    setRemotePanelTestParts({});
    for (Machine& m : machines_) m.window.reset();
    Loopback::TearDown();
  }

  // A simulated machine of the given type with its window, which has seen its status.
  Machine& addMachine(const char* address, int typeCode) {
    Machine m;
    m.simulated = &machine();
    m.simulated->profile().typeCode = static_cast<std::uint8_t>(typeCode);
    m.simulated->setStateReply("DSN", 0);
    m.link = connect(*m.simulated, address);
    EXPECT_TRUE(m.link);
    m.window = std::make_unique<TMDIChild>(m.link);
    m.window->show();
    m.simulated->sendNamed(QStringLiteral("status"));
    TMDIChild* window = m.window.get();
    EXPECT_TRUE(formtest::waitFor([window, typeCode] { return window->machineTypeCode() == typeCode; }));
    machines_.push_back(std::move(m));
    return machines_.back();
  }

  // Opens the machine's panel, runs the script while it is shown and closes it if the script
  // left it open. True when the panel was shown.
  bool withPanel(Machine& m, const std::function<void(TfrmRemoteMain&)>& script) {
    panel = nullptr;
    auto shown = formtest::whenModalShows<TfrmRemoteMain>([&](TfrmRemoteMain* opened) {
      QPointer<TfrmRemoteMain> guard(opened);
      script(*opened);
      if (guard && guard->isVisible()) guard->done(QDialog::Rejected);
    });
    m.window->sbRemote->click();
    return *shown;
  }

  // Waits until the machine has taken everything sent to it so far.
  static bool drained(Machine& m) { return drain(m.link, *m.simulated); }

  FakeTimers check;
  TfrmRemoteMain* panel = nullptr;
  std::deque<Machine> machines_;
};

}  // namespace remotepaneltest
