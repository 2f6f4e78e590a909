// Machine windows inside the main window, with simulated machines connecting to its server.
// With ZV_SCREENSHOT_DIR set, the main window with two machines is saved there as a picture.
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include "common/services/ProgramFileWriter.h"
#include "lan/link/forms/TMDIChild.h"
#include "tests/lan/link/forms/FakeMachineParts.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

class MachineWindowsInTheMainWindow : public MainFormFixture {
 protected:
  // Connects a simulated machine from `address` and returns its window.
  TMDIChild* connectSimulated(TMainForm& form, SimulatedMachine& machine, const char* address) {
    const QHostAddress from(QString::fromLatin1(address));
    machine.connectToServer(QHostAddress::LocalHost, form.server()->port(), from);
    TMDIChild* window = nullptr;
    EXPECT_TRUE(formtest::waitFor([&] {
      MachineLink* link = form.server()->linkFor(from);
      window = link ? dynamic_cast<TMDIChild*>(form.MachineWindowOf(link)) : nullptr;
      return window != nullptr;
    }));
    return window;
  }

  // Production-text requests ('p' "CESPD") the machine got.
  static int productionTextRequests(const SimulatedMachine& machine) {
    int count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame.endsWith(QByteArray::fromHex("55 3C 55 70 07 00 43 45 53 50 44 0D 00"))) ++count;
    return count;
  }
};

TEST_F(MachineWindowsInTheMainWindow, TwoMachinesShowTheirOwnStateAndTheLogOutIsDated) {
  settings.writeText("ETHPORT", "childMode", "1");
  auto form = makeForm();
  form->resize(760, 560);

  SimulatedMachine running;
  running.profile().typeCode = 4;
  running.profile().designNumber = 12;
  running.profile().designName = "TULIP";
  running.profile().stitches = 21024;
  running.profile().progress = 9024;
  running.profile().repeatCount = 3;
  running.profile().currentRepeat = 1;
  SimulatedMachine failing;
  failing.profile().typeCode = 6;
  failing.profile().designNumber = 3;
  failing.profile().designName = "LOGO-B";
  failing.profile().stitches = 9024;
  failing.profile().progress = 1024;

  QPointer<TMDIChild> a = connectSimulated(*form, running, "127.0.0.2");
  QPointer<TMDIChild> b = connectSimulated(*form, failing, "127.0.0.3");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->windowTitle(), QStringLiteral("MACHINE-A"));
  EXPECT_EQ(a->size(), QSize(300, 251));

  // The main window asked both for their status; the answers log them in.
  ASSERT_TRUE(formtest::waitFor([&] {
    return a->LogLines().value(0).endsWith(QStringLiteral("\tLog-in")) &&
           b->LogLines().value(0).endsWith(QStringLiteral("\tLog-in"));
  }));

  running.sendFrame(stateFrame("DDD"));
  EXPECT_EQ(a->edRepeat2->text(), QStringLiteral("2 / 3"));
  // Progress in the third of three repeats; an error stop with code 60.
  ASSERT_TRUE(running.sendNamed(QStringLiteral("progress:13024:3:2")));
  ASSERT_TRUE(failing.sendNamed(QStringLiteral("state:DSE:60")));
  // The window holds the frames at once and shows them at its pace.
  ASSERT_TRUE(formtest::waitFor(
      [&] { return a->progressPosition() == 12000 && b->statePanelRed() && !a->tmShowHeld->isActive(); }));

  EXPECT_EQ(a->lblMacType->text(), QStringLiteral("VXA"));
  EXPECT_EQ(a->lblPatternName->text(), QStringLiteral("012  TULIP     21024\n"));
  EXPECT_EQ(a->edRepeat2->text(), QStringLiteral("3 / 3"));
  EXPECT_FALSE(a->Image1Drive->isHidden());
  EXPECT_FALSE(a->statePanelRed());
  EXPECT_EQ(b->lblMacType->text(), QStringLiteral("VXK2"));
  EXPECT_TRUE(b->LogLines().value(0).endsWith(QStringLiteral("\tE-60 X limit")));
  EXPECT_EQ(a->LogLines().size(), 1);

  if (const QByteArray folder = qgetenv("ZV_SCREENSHOT_DIR"); !folder.isEmpty()) {
    QTest::qWait(300);
    form->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/machine-windows.png"));
  }

  // The failing machine goes: its window closes with a dated "Log-out" kept in its log file.
  const QString logFile = b->LogFilePath();
  failing.disconnectFromServer();
  ASSERT_TRUE(formtest::waitFor([&] { return b.isNull(); }));
  form->fileWriter()->Flush();
  QFile file(logFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].endsWith("\tLog-out\r"));
  EXPECT_TRUE(lines[1].endsWith("\tE-60 X limit\r"));
  EXPECT_TRUE(a);
}

TEST_F(MachineWindowsInTheMainWindow, BreakInAWindowDisconnectsThatMachineOnly) {
  auto form = makeForm();
  SimulatedMachine first;
  SimulatedMachine second;
  QPointer<TMDIChild> a = connectSimulated(*form, first, "127.0.0.2");
  QPointer<TMDIChild> b = connectSimulated(*form, second, "127.0.0.3");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), QSize(300, 185));
  b->btnCloseClick();
  ASSERT_TRUE(formtest::waitFor([&] { return b.isNull() && form->ConnectionCount() == 1; }));
  EXPECT_TRUE(a);
  EXPECT_TRUE(first.isConnected());
}

TEST_F(MachineWindowsInTheMainWindow, TheCreateDialogOfAMachineGetsThatMachinesCreateReplies) {
  FakeParts parts;
  auto form = makeForm();
  SimulatedMachine first;
  SimulatedMachine second;
  first.setStateReply("DSN", 0);
  QPointer<TMDIChild> a = connectSimulated(*form, first, "127.0.0.2");
  QPointer<TMDIChild> b = connectSimulated(*form, second, "127.0.0.3");
  ASSERT_TRUE(a && b);
  form->SetCreateDialogOpen(nullptr, true);  // no machine: nothing happens

  auto whileOpen = formtest::whenModalShows([&](QWidget* modal) {
    // The data-creation dialog of the first machine opens through the main window.
    form->SetCreateDialogOpen(a->link(), true);
    EXPECT_TRUE(a->CurrentRoutingConditions().createFlag);
    EXPECT_FALSE(b->CurrentRoutingConditions().createFlag);
    first.sendFrame(machineFrame('M', "RCR", 40));
    EXPECT_TRUE(formtest::waitFor([] { return partsJournal().contains(QStringLiteral("ReceiveCreateSettings MRCR")); }));
    // Closed again: the panel takes the reply as cap modes.
    form->SetCreateDialogOpen(a->link(), false);
    first.sendFrame(machineFrame('M', "RCR", 40));
    EXPECT_TRUE(formtest::waitFor([] { return partsJournal().contains(QStringLiteral("ReceiveCapModes MRCR")); }));
    static_cast<QDialog*>(modal)->reject();
  });
  a->sbRemoteClick();
  ASSERT_TRUE(*whileOpen);
  EXPECT_EQ(partsJournal().filter(QStringLiteral("MRCR")),
            (QStringList{QStringLiteral("ReceiveCreateSettings MRCR"), QStringLiteral("ReceiveCapModes MRCR")}));
}

TEST_F(MachineWindowsInTheMainWindow, EveryStatusIsFollowedByTheProductionTextRequestWhateverTheProductionControl) {
  auto form = makeForm();
  SimulatedMachine machine;
  QPointer<TMDIChild> a = connectSimulated(*form, machine, "127.0.0.2");
  ASSERT_TRUE(a);
  // The answer to the main window's status request is the first status.
  ASSERT_TRUE(formtest::waitFor([&] { return productionTextRequests(machine) == 1; }));
  int expected = 1;
  for (const bool control : {false, true}) {
    SCOPED_TRACE(control);
    form->SetProductionControl(control);
    machine.sendFrame(statusFrame({}));
    ++expected;
    ASSERT_TRUE(formtest::waitFor([&] { return productionTextRequests(machine) == expected; }));
  }
}

}  // namespace
