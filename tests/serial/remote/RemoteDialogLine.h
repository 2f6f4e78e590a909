#pragma once
// zorvolink's remote panel through its main window on one end of a socat pair, the simulated
// machine on the other: PanelLine opens the line; RemoteDialogLine runs the panel with its
// dialogs as the program installs them, every timer of the panel and its dialogs injected, and
// drives a dialog from inside its own modal loop once it shows.

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "serial/app/RemotePanelHost.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SerialMachine.h"

namespace remotetest {

// The main window's link on one end of the pair, the simulated machine on the other, remote mode
// on; the frames the machine received.
class PanelLine : public SerialMainFormFixture {
 protected:
  // The panel's own timers in the order it makes them; a dialog's come after them.
  static constexpr std::size_t RemoteMain = 0;
  static constexpr std::size_t Display = 1;
  static constexpr std::size_t ShowPause = 2;

  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
    configureMachine(machine);
    form = makeForm();
    form->tmComWatchTimer();
    ASSERT_TRUE(form->IsPortOpen());
    form->SetRemoteMode(true);
  }
  void TearDown() override { setRemotePanelParts({}); }
  // What the machine is before the main window opens its link.
  virtual void configureMachine(SerialMachine&) {}

  // The frames the machine received with these letters (bytes 12 on of what the PC sent).
  int received(const QByteArray& letters) const {
    int count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame.mid(6, letters.size()) == letters) ++count;
    return count;
  }
  // The last frame received with these letters, from its first 'U'; empty for none.
  QByteArray lastReceived(const QByteArray& letters) const {
    for (auto it = machine.received().crbegin(); it != machine.received().crend(); ++it)
      if (it->mid(6, letters.size()) == letters) return *it;
    return {};
  }

  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  std::unique_ptr<TMainForm> form;
  linktest::FakeTimers timers;
};

// The panel as the program builds it, with its dialogs, driven from a test.
class RemoteDialogLine : public PanelLine {
 protected:
  // Runs the panel in place of its modal loop: the show pause over, the machine's pattern
  // information taken, operate mode on; then `body`.
  void runPanel(std::function<void(TfrmRemoteMain&)> body) {
    RemotePanelParts parts;
    parts.timers = timers.factory();
    const std::size_t first = timers.made.size();  // this panel's timers come from here on
    parts.run = [&, first](TfrmRemoteMain& panel) {
      panel.show();
      timers[first + ShowPause].fire();
      ASSERT_TRUE(linktest::waitFor([&] { return panel.values().RemoteReplyReceived; }));
      panel.tbOperateClick();
      ASSERT_TRUE(panel.operateMode());
      body(panel);
      panel.close();
    };
    setRemotePanelParts(std::move(parts));
    RunRemotePanel(*form);
  }

  // Runs `drive` from inside the modal loop of the first dialog of type Dialog that shows over
  // the panel; a dialog still open after it is closed.
  template <typename Dialog>
  void whenShown(TfrmRemoteMain& panel, std::function<void(Dialog&)> drive) {
    auto* poll = new QTimer(&panel);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, &panel, [poll, &panel, drive] {
      for (Dialog* dialog : panel.findChildren<Dialog*>()) {
        if (!dialog->isVisible()) continue;
        poll->stop();
        poll->deleteLater();
        QPointer<Dialog> open(dialog);
        drive(*dialog);
        if (open && open->isVisible()) open->reject();
        return;
      }
    });
    poll->start();
  }

  // The injected timer last started with this interval.
  linktest::FakeTimers::Timer* startedWith(std::chrono::milliseconds interval) {
    for (auto it = timers.starts.rbegin(); it != timers.starts.rend(); ++it)
      if (it->interval == interval) return it->timer;
    return nullptr;
  }
};

}  // namespace remotetest
