// The remote operation panel opened from a real machine window, on links to simulated
// machines over loopback TCP, with the panel's start-up check timer in the test's hand.
#include "tests/lan/wiring/RemotePanelFixture.h"

#include <QApplication>

#include "common/widgets/remote/TPatternList.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/RemoteDialogAnswers.h"
#include "tests/support/Screenshots.h"

using namespace remotepaneltest;
using formtest::waitFor;

TEST_F(RemotePanel, WithoutAStatusTheCheckSaysSoAndCloses) {
  Machine& a = addMachine("127.0.0.2", 1);
  a.simulated->setAnswerStatusRequests(false);
  QString text;
  bool closedAfterBox = false;
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Remote"));
    EXPECT_EQ(check.state->starts, std::vector<int>{TfrmRemoteMain::StartCheckMilliseconds});
    ASSERT_TRUE(drained(a));
    EXPECT_TRUE(a.simulated->received().contains(asBytes(remote::buildRequest(remote::Request::MachineStatus)).mid(6)))
        << "the panel asks for the status";
    EXPECT_FALSE(shown.spdRemoteClose->isEnabled());
    QPointer<TfrmRemoteMain> guard(&shown);
    bool shownWithTheBox = false;
    auto answered = formtest::whenModalShows(
        [&](QWidget* box) {
          text = boxText(box);
          // The panel goes once the box has been dismissed, not before, though it is painted
          // meanwhile (its Close button has just been enabled, the box lies over it).
          if (guard) guard->repaint();
          QCoreApplication::processEvents();
          shownWithTheBox = guard && guard->isVisible();
          box->close();
        },
        10000, &shown);
    check.fire();
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(shownWithTheBox);
    closedAfterBox = !guard || !guard->isVisible();
  }));
  EXPECT_EQ(text, QStringLiteral("It could not get data.Please try again."));
  EXPECT_TRUE(closedAfterBox);
  EXPECT_TRUE(a.window->isEnabled());
}

TEST_F(RemotePanel, TheProfileFollowsTheTypeCode) {
  struct Profile {
    int typeCode;
    bool tools, letter, create;
  };
  for (const Profile& p : {Profile{1, true, true, true}, Profile{3, true, false, true}, Profile{5, true, false, false},
                           Profile{10, false, false, false}, Profile{0, false, false, false},
                           Profile{14, false, false, false}}) {
    const std::string address = "127.0.0." + std::to_string(10 + p.typeCode);
    Machine& m = addMachine(address.c_str(), p.typeCode);
    ASSERT_TRUE(withPanel(m, [&](TfrmRemoteMain& shown) {
      // The status answers "RIR" before the check fires.
      ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); })) << p.typeCode;
      EXPECT_EQ(shown.edPatternName->text(), QStringLiteral("001  DESIGN01  12345"));
      EXPECT_FALSE(shown.Pattern1->isEnabled()) << "nothing before the check";
      check.fire();
      EXPECT_TRUE(shown.isVisible());
      for (QAction* tool : {shown.Pattern1, shown.Needle1, shown.Adjust1, shown.Repeat1, shown.Offset1,
                            shown.Frameout1, shown.Origin1})
        EXPECT_EQ(tool->isEnabled(), p.tools) << p.typeCode << " " << tool->objectName().toStdString();
      EXPECT_EQ(shown.Prog1->menuAction()->isEnabled(), p.tools) << p.typeCode;
      EXPECT_EQ(shown.Letter1->isEnabled(), p.letter) << p.typeCode;
      EXPECT_EQ(shown.tbRemoteCreate->isEnabled(), p.create) << p.typeCode;
      EXPECT_EQ(shown.GetMachineType(), p.typeCode);
    })) << p.typeCode;
  }
}

TEST_F(RemotePanel, APatternNotFoundIsRedAndTheCheckStillAppliesTheProfile) {
  Machine& a = addMachine("127.0.0.2", 3);
  a.simulated->profile().hasDesign = false;
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    EXPECT_EQ(shown.edPatternName->text(), QStringLiteral("Pattern is not found."));
    EXPECT_EQ(shown.edPatternName->palette().color(QPalette::Text), QColor(Qt::red));
    check.fire();
    EXPECT_TRUE(shown.Pattern1->isEnabled());
    EXPECT_TRUE(shown.tbRemoteCreate->isEnabled());
    // After the check: Prog and its six tools go, Origin and "Embroidery setting" stay.
    a.simulated->sendNamed(QStringLiteral("status"));
    ASSERT_TRUE(waitFor([&] { return !shown.Pattern1->isEnabled(); }));
    EXPECT_FALSE(shown.Prog1->menuAction()->isEnabled());
    EXPECT_TRUE(shown.Origin1->isEnabled());
    EXPECT_TRUE(shown.tbRemoteCreate->isEnabled());
    a.simulated->profile().hasDesign = true;
    a.simulated->sendNamed(QStringLiteral("status"));
    ASSERT_TRUE(waitFor([&] { return shown.edPatternName->text().startsWith(QStringLiteral("001")); }));
    EXPECT_FALSE(shown.Pattern1->isEnabled()) << "a later status does not enable them again";
  }));
}

TEST_F(RemotePanel, DesignTopSendsYesThenNoAndNothingDuringATransfer) {
  Machine& a = addMachine("127.0.0.2", 4);
  Machine& b = addMachine("127.0.0.3", 4);
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    check.fire();
    EXPECT_TRUE(shown.imgTopIndi->isHidden());
    shown.spdTop->click();
    ASSERT_TRUE(waitFor([&] { return designTopSettings(*a.simulated) == 1; }));
    EXPECT_EQ(a.simulated->settingsReceived().last(), asBytes(remote::buildDesignTop(true)).mid(6));
    // The indicator follows the machine's O "DT" answer, not the click.
    ASSERT_TRUE(waitFor([&] { return !shown.imgTopIndi->isHidden(); }));
    shown.spdTop->click();
    ASSERT_TRUE(waitFor([&] { return designTopSettings(*a.simulated) == 2; }));
    EXPECT_EQ(a.simulated->settingsReceived().last(), asBytes(remote::buildDesignTop(false)).mid(6));
    ASSERT_TRUE(waitFor([&] { return shown.imgTopIndi->isHidden(); }));
    // An answer that is neither 'Y' nor 'N' leaves the indicator; the next status sets it.
    a.simulated->sendFrame(buildMachineFrame('O', "DT?", {}));
    a.simulated->profile().designTop = true;
    a.simulated->sendNamed(QStringLiteral("status"));
    ASSERT_TRUE(waitFor([&] { return !shown.imgTopIndi->isHidden(); }));
    EXPECT_TRUE(shown.designTopState());
    a.simulated->sendFrame(buildMachineFrame('O', "DTN", {}));
    ASSERT_TRUE(waitFor([&] { return shown.imgTopIndi->isHidden(); }));
    EXPECT_TRUE(shown.designTopState()) << "the answer shows, the state is the panel's";
    shown.spdTop->click();
    ASSERT_TRUE(waitFor([&] { return designTopSettings(*a.simulated) == 3; }));
    EXPECT_EQ(a.simulated->settingsReceived().last(), asBytes(remote::buildDesignTop(false)).mid(6));

    // While a design goes to the machine: nothing is sent, the state stays.
    a.link->setReady(false);
    shown.spdTop->click();
    ASSERT_TRUE(drained(a));
    EXPECT_EQ(designTopSettings(*a.simulated), 3);
    EXPECT_FALSE(shown.designTopState());
    a.link->setReady(true);
  }));
  ASSERT_TRUE(drained(b));
  EXPECT_EQ(designTopSettings(*b.simulated), 0) << "only the panel's machine gets the frame";
}

TEST_F(RemotePanel, FramesOfAnotherMachineNeverReachThePanel) {
  Machine& a = addMachine("127.0.0.2", 4);
  Machine& b = addMachine("127.0.0.3", 4);
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    check.fire();
    const QString line = shown.edPatternName->text();
    // Machine B: another design, no design, design top on, a wide cap, its pattern names.
    b.simulated->profile().designName = "OTHER";
    b.simulated->profile().capFrame = true;
    b.simulated->profile().wideCap = true;
    b.simulated->sendNamed(QStringLiteral("status"));
    b.simulated->sendFrame(buildMachineFrame('O', "DTY", {}));
    b.simulated->sendFrame(buildMachineFrame('M', "PPN", Bytes{2, 2, 0, 'B', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    b.simulated->profile().hasDesign = false;
    b.simulated->sendNamed(QStringLiteral("status"));
    // Frames of one machine are handled in order: once B's link has taken this state, B's
    // window has handled every frame above.
    b.simulated->sendNamed(QStringLiteral("state:DSM"));
    ASSERT_TRUE(waitFor([&] { return b.link->machineState() == 4; }));
    EXPECT_EQ(shown.edPatternName->text(), line);
    EXPECT_TRUE(shown.imgTopIndi->isHidden());
    EXPECT_TRUE(shown.imgWideCapModeIndi->isHidden());
    EXPECT_TRUE(shown.Pattern1->isEnabled());
  }));
}

TEST_F(RemotePanel, TheMachineDroppingClosesThePanel) {
  Machine& a = addMachine("127.0.0.2", 4);
  bool closed = false;
  QString text;
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    QPointer<TfrmRemoteMain> guard(&shown);
    a.simulated->disconnectFromServer();
    closed = waitFor([&] { return !guard || !guard->isVisible(); });
  }));
  EXPECT_TRUE(closed);
  // The operator is told once the panel has gone.
  auto answered = formtest::whenModalShows([&](QWidget* box) {
    text = boxText(box);
    box->close();
  });
  ASSERT_TRUE(waitFor([&] { return *answered; }));
  EXPECT_EQ(text, message(MessageId::SNonConnect));
}

TEST_F(RemotePanel, OpenersGoThroughTheBusyCheck) {
  Machine& a = addMachine("127.0.0.2", 1);
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    check.fire();
    QList<QAction*> approved;
    QObject::connect(&shown, &TfrmRemoteMain::dialogApproved, &shown, [&](QAction* opener) { approved.append(opener); });
    const auto asked = a.simulated->received().size();
    shown.Needle1->trigger();
    ASSERT_TRUE(waitFor([&] { return approved.size() == 1; }));
    EXPECT_EQ(approved.front(), shown.Needle1);
    EXPECT_TRUE(a.simulated->received().mid(asked).contains(asBytes(toBytes(CommandTemplate::StateRequest)).mid(6)));
    EXPECT_EQ(a.link->machineState(), 68) << "marked busy for the dialog";
    shown.CloseAll();  // the dialog the opener opened
    // In its menu the machine refuses.
    a.simulated->setStateReply("DSM", 0);
    QString text;
    auto answered = formtest::whenModalShows(
        [&](QWidget* box) {
          text = boxText(box);
          box->close();
        },
        10000, &shown);
    shown.Letter1->trigger();
    ASSERT_TRUE(waitFor([&] { return *answered; }));
    EXPECT_EQ(text, QStringLiteral("Machine is \"MENU\"."));
    EXPECT_EQ(approved.size(), 1);
    EXPECT_TRUE(shown.isEnabled());

    // The machine reports itself busy: nothing changes on screen, and the next opener asks
    // again and goes on when the machine answers "ready".
    const QString line = shown.edPatternName->text();
    a.link->setMachineState(0);
    a.simulated->sendNamed(QStringLiteral("state:DDD"));
    ASSERT_TRUE(waitFor([&] { return a.link->machineState() == 68; }));
    EXPECT_EQ(shown.edPatternName->text(), line);
    a.simulated->setStateReply("DSN", 0);
    // Its dialog opens over the panel; closed at once.
    auto listShown = formtest::whenModalShows([](QWidget* list) { list->close(); }, 10000, &shown);
    shown.Pattern1->trigger();
    ASSERT_TRUE(waitFor([&] { return approved.size() == 2; }));
    EXPECT_TRUE(*listShown);
    EXPECT_EQ(approved.back(), shown.Pattern1);
  }));
}

TEST_F(RemotePanel, PatternNamesAndListShowTheCurrentPattern) {
  Machine& a = addMachine("127.0.0.2", 4);
  a.simulated->setAnswerStatusRequests(false);
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    // Names whose current number has no entry: the unknown line, and Close.
    MachineProfile other = a.simulated->profile();
    other.designNumber = 9;
    a.simulated->sendFrame(MachineFrames::patternNames(other));
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    EXPECT_EQ(shown.edPatternName->text(), QStringLiteral("000  ????????  0"));
    // The check finds the panel answered: the profile, no box.
    check.fire();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(shown.Pattern1->isEnabled());
    // The paged list names pattern 2.
    other.designNumber = 2;
    a.simulated->sendFrame(MachineFrames::patternListPage(other));
    ASSERT_TRUE(waitFor([&] { return shown.edPatternName->text() == QStringLiteral("002  TULIP     2000"); }));
    // A list without entries.
    other.patterns.clear();
    a.simulated->sendFrame(MachineFrames::patternListPage(other));
    ASSERT_TRUE(waitFor([&] { return shown.edPatternName->text() == QStringLiteral("000  ????????  0"); }));
  }));
}

TEST_F(RemotePanel, CapModesComeFromTheOptionsReply) {
  Machine& a = addMachine("127.0.0.2", 4);
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    EXPECT_TRUE(shown.imgNormalCapModeIndi->isHidden());
    EXPECT_TRUE(shown.imgWideCapModeIndi->isHidden());
    EXPECT_TRUE(shown.imgConvertCapIndi->isHidden());
    a.simulated->profile().capFrame = true;
    a.simulated->profile().wideCap = true;
    a.simulated->profile().convertCap = true;
    const Bytes request = remote::buildRequest(remote::Request::CreateSettings);
    a.simulated->sendFrame(*MachineFrames::remoteReply(asBytes(request).mid(6), a.simulated->profile()));
    ASSERT_TRUE(waitFor([&] { return !shown.imgWideCapModeIndi->isHidden(); }));
    EXPECT_TRUE(shown.imgNormalCapModeIndi->isHidden());
    EXPECT_FALSE(shown.imgConvertCapIndi->isHidden());
    // A status with a cap frame in normal mode.
    a.simulated->profile().wideCap = false;
    a.simulated->profile().convertCap = false;
    a.simulated->sendNamed(QStringLiteral("status"));
    ASSERT_TRUE(waitFor([&] { return !shown.imgNormalCapModeIndi->isHidden(); }));
    EXPECT_TRUE(shown.imgWideCapModeIndi->isHidden());
    EXPECT_TRUE(shown.imgConvertCapIndi->isHidden());
    EXPECT_TRUE(shown.imgFrmoutIndi->isHidden());
  }));
}

TEST_F(RemotePanel, AMachineInItsMenuOpensNoPanel) {
  Machine& a = addMachine("127.0.0.2", 4);
  a.simulated->setStateReply("DSM", 0);
  QString text;
  auto answered = formtest::whenModalShows([&](QWidget* box) {
    text = boxText(box);
    box->close();
  });
  a.window->sbRemote->click();
  EXPECT_TRUE(*answered);
  EXPECT_EQ(text, QStringLiteral("Machine is \"MENU\"."));
  EXPECT_EQ(panel, nullptr) << "no panel was made";
  EXPECT_TRUE(a.window->isEnabled());
}

TEST_F(RemotePanel, TheStatusIsJudgedByThePanelsOwnFields) {
  Machine& a = addMachine("127.0.0.2", 4);
  a.simulated->setAnswerStatusRequests(false);
  const Bytes full = MachineFrames::status(a.simulated->profile());
  auto cut = [&full](std::size_t size) { return buildMachineFrame('M', "PI", ByteView(full.data() + 9, size - 9)); };
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    // 34 bytes: the cap mode (byte 34) is missing, the panel shows nothing of it.
    a.simulated->sendFrame(cut(34));
    a.simulated->sendNamed(QStringLiteral("state:DSM"));
    ASSERT_TRUE(waitFor([&] { return a.link->machineState() == 4; }));
    EXPECT_FALSE(shown.spdRemoteClose->isEnabled());
    EXPECT_TRUE(shown.edPatternName->text().isEmpty());
    // 40 bytes: too short for the machine window's progress field, whole for the panel.
    a.simulated->sendFrame(cut(40));
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    EXPECT_EQ(shown.edPatternName->text(), QStringLiteral("001  DESIGN01  12345"));
  }));
}

// The panel and every dialog it opens, as a screen reader meets them once the machine has
// answered each: every control and every row has a name. The pattern list's rename input is
// opened from the list.
TEST_F(RemotePanel, EveryControlOfThePanelAndItsWindowsHasAName) {
  Machine& m = addMachine("127.0.0.40", 1);
  ASSERT_TRUE(withPanel(m, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    check.fire();
    QApplication::processEvents();
    formtest::saveScreenshot(shown, QStringLiteral("lan.TfrmRemoteMain"));
    EXPECT_EQ(accessibletest::namelessControls(&shown).join(QLatin1Char('\n')).toStdString(), "");
    for (QAction* tool : {shown.Pattern1, shown.Needle1, shown.Adjust1, shown.Repeat1, shown.Offset1,
                          shown.Frameout1, shown.Origin1, shown.tbRemoteCreate, shown.Letter1}) {
      SCOPED_TRACE(tool->objectName().toStdString());
      ASSERT_TRUE(tool->isEnabled());
      QStringList nameless;
      auto opened = formtest::whenModalShows(
          [&](QWidget* modal) {
            EXPECT_TRUE(waitFor([&] { return remotewalk::answered(modal); }));
            QApplication::processEvents();
            formtest::saveScreenshot(*modal, QStringLiteral("lan.remote.") + tool->objectName());
            nameless = accessibletest::namelessControls(modal);
            if (auto* list = qobject_cast<TPatternList*>(modal)) {
              auto renamed = formtest::whenModalShows(
                  [&](QWidget* input) {
                    QApplication::processEvents();
                    formtest::saveScreenshot(*input, QStringLiteral("lan.remote.Rename"));
                    nameless << accessibletest::namelessControls(input);
                    input->close();
                  },
                  10000, modal);
              list->bbtnPatternRename->click();
              EXPECT_TRUE(waitFor([&] { return *renamed && QApplication::activeModalWidget() == modal; }));
            }
            modal->close();
          },
          10000, &shown);
      tool->trigger();
      EXPECT_TRUE(waitFor([&] { return *opened && QApplication::activeModalWidget() == &shown; }));
      EXPECT_EQ(nameless.join(QLatin1Char('\n')).toStdString(), "");
    }
  }));
}
