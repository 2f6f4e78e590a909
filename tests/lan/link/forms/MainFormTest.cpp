/*
 * Exercises the main window through MainFormFixture. Each test builds a form with makeForm, links
 * fake machines over loopback with connectMachine, and checks the connection indicator, menu
 * enablement, the MDI machine windows and the stored settings. Dialogs run modally inside the
 * action that opens them, so each test registers a formtest::whenModalShows callback before that
 * action. Effects that arrive over the sockets are awaited with formtest::waitFor. CloseWatcher
 * copies a machine window's log while its subwindow is closing, because the window may be gone
 * once the close has finished.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTcpServer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>

#include "common/core/LanSettings.h"
#include "common/protocol/Frames.h"
#include "common/services/SleepWatcher.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineWindow.h"
#include "lan/link/forms/TAboutBox.h"
#include "lan/link/forms/TChangeForm.h"
#include "lan/ui/ProgramValues.h"
#include "lan/ui/TfrmMessage.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/ProgramPort.h"

namespace {

// State expected whenever no machine is linked: the count reads "0", language and form skin may be
// changed, and there is nothing for the Window items to arrange.
void expectNoMachineState(const TMainForm& form) {
  EXPECT_EQ(form.IndicatorText(), QStringLiteral("0"));
  EXPECT_TRUE(form.Language1->menuAction()->isEnabled());
  EXPECT_TRUE(form.ChangeForm1->isEnabled());
  EXPECT_FALSE(form.TileVertical1->isEnabled());
  EXPECT_FALSE(form.TileHorizontal1->isEnabled());
  EXPECT_FALSE(form.Cascade1->isEnabled());
}

// The opposite state, with count machines linked: the count is shown on lime, the language and
// Change Form items are locked, and the arranging items are enabled.
void expectMachinesState(const TMainForm& form, int count) {
  EXPECT_EQ(form.IndicatorText(), QString::number(count));
  EXPECT_EQ(form.IndicatorColour(), TMainForm::Lime);
  EXPECT_FALSE(form.Language1->menuAction()->isEnabled());
  EXPECT_FALSE(form.ChangeForm1->isEnabled());
  EXPECT_TRUE(form.TileVertical1->isEnabled());
  EXPECT_TRUE(form.TileHorizontal1->isEnabled());
  EXPECT_TRUE(form.Cascade1->isEnabled());
}

// Creation order keeps the expected lists independent of which subwindow happens to be active,
// which activation order would not.
QStringList windowTitles(const TMainForm& form) {
  QStringList titles;
  for (QMdiSubWindow* window : form.mdiArea->subWindowList(QMdiArea::CreationOrder)) titles << window->windowTitle();
  return titles;
}

// Notes the log lines a machine window holds at the moment it is closed.
class CloseWatcher : public QObject {
 public:
  // The filter sits on the subwindow, whose Close event is the one observed.
  CloseWatcher(QMdiSubWindow* subWindow, MachineWindow* window) : window_(window) {
    subWindow->installEventFilter(this);
  }
  // Returning false lets the close go on; the log is copied during the event, while window_ still
  // exists.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      closed = true;
      linesAtClose = window_->LogLines();
    }
    return false;
  }
  // Set by the first Close event; tests wait on it, because the close can come in a later
  // event-loop turn than the disconnect.
  bool closed = false;
  // Copy of LogLines() taken at close time; tests check its first entry for the log-out line.
  QStringList linesAtClose;

 private:
  // Not owned, and read only inside eventFilter while the close is in progress.
  MachineWindow* window_;
};

}  // namespace

TEST_F(MainFormFixture, TheWindowAndItsMenusAsBuilt) {
  auto form = makeForm();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("ZORVO LAN"));
  EXPECT_EQ(form->minimumSize(), QSize(600, 400));
  // The server listens as soon as the form is constructed, so a fresh form is already active, with
  // a steady silver indicator.
  EXPECT_TRUE(form->IsServerActive());
  EXPECT_FALSE(form->IndicatorBlinking());
  EXPECT_EQ(form->IndicatorColour(), TMainForm::Silver);
  expectNoMachineState(*form);

  QStringList menuBar;
  for (QAction* item : form->menuBar()->actions()) menuBar << item->text();
  // Top-level menu texts carry their accelerator letter in brackets, and the checks compare them
  // with it.
  EXPECT_EQ(menuBar, (QStringList{"File(&F)", "Connection(&C)", "Pattern(&P)", "Design Layout(&L)", "Window(&W)",
                                  "Help(&H)"}));
  QStringList file;
  for (QAction* item : form->File1->actions())
    if (!item->isSeparator()) file << item->text();
  EXPECT_EQ(file, (QStringList{"Environment options(&O)", "Change Form", "Language(&L)", "Exit(&X)"}));
  EXPECT_EQ(form->English2->text(), QStringLiteral("English(&E)"));
  EXPECT_EQ(form->Japanese2->text(), QStringLiteral("Other"));
  EXPECT_EQ(form->Open1->text(), QStringLiteral("Open(&O)"));
  EXPECT_EQ(form->Break1->text(), QStringLiteral("Break(&B)"));
  EXPECT_EQ(form->TileVertical1->text(), QStringLiteral("Tile vertical(&T)"));
  EXPECT_EQ(form->TileHorizontal1->text(), QStringLiteral("Tile horizontal(&I)"));
  EXPECT_EQ(form->Cascade1->text(), QStringLiteral("Cascade(&C)"));
  EXPECT_EQ(form->About1->text(), QStringLiteral("About(&A)"));
  EXPECT_EQ(form->pnlClientConnection->toolTip(), QStringLiteral("Disconnect indicator"));
  EXPECT_EQ(form->tbPatternSelect->toolTip(), QStringLiteral("Pattern select"));
  EXPECT_EQ(form->TileVertical1->toolTip(), QStringLiteral("Tile vertical"));
  EXPECT_EQ(form->Cascade1->statusTip(), QStringLiteral("Cascade"));

  // Production control is off: its tool buttons and order timer exist but do nothing.
  EXPECT_FALSE(form->ThreadColor->isVisible());
  EXPECT_FALSE(form->PRD_DesignList->isVisible());
  // The order timer keeps its interval but is never started while production control is off.
  EXPECT_EQ(form->OrderTimer->interval(), 8000);
  EXPECT_FALSE(form->OrderTimer->isActive());
  EXPECT_EQ(form->tmBreakSignal->interval(), 100);
}

TEST_F(MainFormFixture, AMachineOpensItsWindowAndItsGoingClosesIt) {
  auto form = makeForm();
  auto machine = connectMachine(*form, "127.0.0.2");
  expectMachinesState(*form, 1);
  EXPECT_EQ(windowTitles(*form), QStringList{"MACHINE-A"});

  // The new machine is asked for its status at once.
  ASSERT_TRUE(formtest::waitFor([&] { return machine->bytesAvailable() >= 17; }));
  // The status request is 17 bytes long, so reading exactly 17 bytes lets the whole frame be
  // compared with CommandTemplate::MachineStatusRequest.
  const QByteArray request = machine->read(17);
  const auto expected = CommandTemplate::MachineStatusRequest;
  EXPECT_EQ(request, QByteArray(reinterpret_cast<const char*>(expected.data()), 17));

  // Links are found by the machine's address, so each fake machine in these tests comes from its
  // own loopback address.
  MachineLink* link = form->server()->linkFor(QHostAddress(QStringLiteral("127.0.0.2")));
  CloseWatcher watcher(form->SubWindowOf(link), form->MachineWindowOf(link));
  // Cleared first, so that a true value later can only have come from this disconnect.
  programValues().ConnectionClosedLatch = false;
  machine->disconnectFromHost();
  // Two conditions are awaited because the count drops when the link goes, while the window's
  // Close event may come later.
  ASSERT_TRUE(formtest::waitFor([&] { return form->ConnectionCount() == 0 && watcher.closed; }));
  // The log-out line is written before the window closes, so it is already in the snapshot.
  EXPECT_TRUE(watcher.linesAtClose.value(0).endsWith(QStringLiteral("Log-out"))) << watcher.linesAtClose.value(0).toStdString();
  EXPECT_TRUE(programValues().ConnectionClosedLatch);
  EXPECT_EQ(form->IndicatorColour(), TMainForm::Silver);
  expectNoMachineState(*form);
  // Removal from the MDI area is awaited on its own, since it can come after the Close event.
  ASSERT_TRUE(formtest::waitFor([&] { return form->mdiArea->subWindowList().isEmpty(); }));
}

TEST_F(MainFormFixture, TwoMachinesTwoWindowsAndTheWindowMenuListsThem) {
  auto form = makeForm();
  auto first = connectMachine(*form, "127.0.0.2");
  auto second = connectMachine(*form, "127.0.0.3");
  expectMachinesState(*form, 2);
  EXPECT_EQ(windowTitles(*form), (QStringList{"MACHINE-A", "MACHINE-B"}));

  // The machine entries of the Window menu are filled in when the menu is about to show; emitting
  // the signal has the same effect as opening the menu.
  emit form->Window1->aboutToShow();
  QStringList items;
  for (QAction* item : form->Window1->actions())
    if (!item->isSeparator()) items << item->text();
  EXPECT_EQ(items, (QStringList{"Tile vertical(&T)", "Tile horizontal(&I)", "Cascade(&C)", "&1 MACHINE-A",
                                "&2 MACHINE-B"}));
  // Choosing a window from the menu makes it the active machine.
  form->Window1->actions().at(4)->trigger();
  EXPECT_EQ(form->ActiveMachineLink()->displayName(), QStringLiteral("MACHINE-A"));
  // The form's active machine and the server's active link are kept the same.
  EXPECT_EQ(form->server()->activeLink(), form->ActiveMachineLink());

  // New windows are tiled side by side; the Window items arrange them.
  QList<QMdiSubWindow*> windows = form->mdiArea->subWindowList(QMdiArea::CreationOrder);
  // Side by side: equal tops, with the first window further left.
  EXPECT_LT(windows[0]->geometry().left(), windows[1]->geometry().left());
  EXPECT_EQ(windows[0]->geometry().top(), windows[1]->geometry().top());
  // Tiling horizontally stacks them: equal lefts, with the first window higher.
  form->TileHorizontal1->trigger();
  EXPECT_EQ(windows[0]->geometry().left(), windows[1]->geometry().left());
  EXPECT_LT(windows[0]->geometry().top(), windows[1]->geometry().top());
  form->Cascade1->trigger();
  EXPECT_LT(windows[0]->geometry().top(), windows[1]->geometry().top());
  EXPECT_LT(windows[0]->geometry().left(), windows[1]->geometry().left());

  // Break of the active machine only.
  form->mdiArea->setActiveSubWindow(form->SubWindowOf(form->server()->linkFor(QHostAddress("127.0.0.3"))));
  EXPECT_EQ(form->ActiveMachineLink()->displayName(), QStringLiteral("MACHINE-B"));
  form->DisconnectActiveMachine();
  ASSERT_TRUE(formtest::waitFor([&] { return form->ConnectionCount() == 1; }));
  // The fake machine must still have been connected and must then see the close within 10 s.
  EXPECT_EQ(second->state() == QAbstractSocket::ConnectedState && second->waitForDisconnected(10000), true);
  expectMachinesState(*form, 1);
}

TEST_F(MainFormFixture, AReconnectFromTheSameAddressReplacesTheWindow) {
  auto form = makeForm();
  auto old = connectMachine(*form, "127.0.0.2");
  MachineLink* oldLink = form->server()->linkFor(QHostAddress(QStringLiteral("127.0.0.2")));
  // A QPointer becomes null once the old subwindow is deleted, which is what the wait below looks
  // for.
  QPointer<QMdiSubWindow> oldWindow = form->SubWindowOf(oldLink);
  CloseWatcher watcher(oldWindow, form->MachineWindowOf(oldLink));

  // A second connection from the same address replaces the link: the old window closes with its
  // log-out line and a single window with the same title remains.
  auto again = connectMachine(*form, "127.0.0.2");
  ASSERT_TRUE(formtest::waitFor([&] { return watcher.closed && oldWindow.isNull(); }));
  EXPECT_TRUE(watcher.linesAtClose.value(0).endsWith(QStringLiteral("Log-out"))) << watcher.linesAtClose.value(0).toStdString();
  EXPECT_EQ(windowTitles(*form), QStringList{"MACHINE-A"});
  expectMachinesState(*form, 1);
  // The old socket may already be unconnected when it is checked, hence the either/or.
  EXPECT_TRUE(old->state() == QAbstractSocket::UnconnectedState || old->waitForDisconnected(10000));
}

TEST_F(MainFormFixture, BreakRefusesMachinesAndBlinksUntilOpen) {
  auto form = makeForm();
  auto machine = connectMachine(*form, "127.0.0.2");
  // Read while the server still listens, so this port can be tried again once Break has stopped
  // it.
  const quint16 port = form->server()->port();

  // Break stops listening and also drops the machines that are linked, closing their windows.
  form->Break1->trigger();
  EXPECT_FALSE(form->IsServerActive());
  EXPECT_TRUE(form->IndicatorBlinking());
  ASSERT_TRUE(formtest::waitFor([&] { return form->mdiArea->subWindowList().isEmpty(); }));
  expectNoMachineState(*form);
  EXPECT_TRUE(machine->state() == QAbstractSocket::UnconnectedState || machine->waitForDisconnected(10000));

  // Silver and red by turns.
  ASSERT_TRUE(formtest::waitFor([&] { return form->IndicatorColour() == TMainForm::Red; }));
  ASSERT_TRUE(formtest::waitFor([&] { return form->IndicatorColour() == TMainForm::Silver; }));
  ASSERT_TRUE(formtest::waitFor([&] { return form->IndicatorColour() == TMainForm::Red; }));

  // A refused connection shows that the listening socket is closed, not merely that new clients
  // are being ignored.
  QTcpSocket refused;
  refused.connectToHost(QHostAddress::LocalHost, port);
  EXPECT_FALSE(refused.waitForConnected(10000));
  EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);

  // Open listens again; with no machine linked, the indicator stops blinking and goes back to
  // silver.
  form->Open1->trigger();
  EXPECT_TRUE(form->IsServerActive());
  EXPECT_FALSE(form->IndicatorBlinking());
  EXPECT_EQ(form->IndicatorColour(), TMainForm::Silver);
  auto later = connectMachine(*form, "127.0.0.3");
  expectMachinesState(*form, 1);
}

TEST_F(MainFormFixture, ChangeFormLetsTheServerListenAgainAndAppliesTheStyle) {
  auto form = makeForm();
  ASSERT_TRUE(form->IsServerActive());
  bool listeningWhileOpen = true;
  double opacityWhileOpen = 1.0;
  // Registered before the trigger, because trigger() returns only after the modal chooser has been
  // closed.
  formtest::whenModalShows<TChangeForm>([&](TChangeForm* chooser) {
    // Captured while the chooser is open: the server has stopped listening and the form is half
    // transparent.
    listeningWhileOpen = form->IsServerActive();
    opacityWhileOpen = form->windowOpacity();
    const QList<QListWidgetItem*> fusion = chooser->ListBox1->findItems(QStringLiteral("Fusion"), Qt::MatchExactly);
    ASSERT_FALSE(fusion.isEmpty());
    chooser->ListBox1->setCurrentItem(fusion.first());
    // setCurrentItem does not emit itemClicked, so the click signal is emitted by hand as a user's
    // click would emit it.
    emit chooser->ListBox1->itemClicked(fusion.first());
    chooser->Change->click();
  });
  form->ChangeForm1->trigger();
  EXPECT_FALSE(listeningWhileOpen);
  EXPECT_NEAR(opacityWhileOpen, 128.0 / 255.0, 0.01);  // half transparent
  EXPECT_TRUE(form->IsServerActive());
  EXPECT_FALSE(form->IndicatorBlinking());
  EXPECT_DOUBLE_EQ(form->windowOpacity(), 1.0);
  // The chosen name is stored under FormSkin as listed, while Qt reports the applied style's name
  // in lower case.
  EXPECT_EQ(readString(settings, LanSettings::FormSkin, ""), "Fusion");
  EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));

  // Cancel: the stored style is applied again, the server listens again.
  formtest::whenModalShows<TChangeForm>([](TChangeForm* modal) { modal->Return->click(); });
  form->ChangeForm1->trigger();
  EXPECT_TRUE(form->IsServerActive());
}

TEST_F(MainFormFixture, TheWindowStateIsStoredAndRestoredNeverMinimised) {
  struct Case {
    Qt::WindowState state;
    const char* stored;
  };
  // A minimised window is stored as "2", like a maximised one, so the form is never restored
  // minimised; a normal window is stored as "0".
  for (const Case& c : {Case{Qt::WindowMinimized, "2"}, Case{Qt::WindowMaximized, "2"}, Case{Qt::WindowNoState, "0"}}) {
    auto form = makeForm();
    form->setWindowState(c.state);
    form->close();
    EXPECT_EQ(settings.readText("WSTATE", "mstate"), std::optional<std::string>(c.stored)) << c.stored;
    // Width and height are stored under sections of their own, next to the state.
    EXPECT_EQ(settings.readText("MNLW", "mnmainw"), std::optional<std::string>(std::to_string(form->width())));
    EXPECT_EQ(settings.readText("MNLH", "mnmainh"), std::optional<std::string>(std::to_string(form->height())));
  }
  settings.writeText("WSTATE", "mstate", "2");
  EXPECT_TRUE(makeForm()->isMaximized());
  // The stored value "1" gives a window that is neither minimised nor maximised.
  settings.writeText("WSTATE", "mstate", "1");
  auto normal = makeForm();
  EXPECT_FALSE(normal->isMinimized());
  EXPECT_FALSE(normal->isMaximized());
}

TEST_F(MainFormFixture, TheStartUpDesignIsHandedOverOnce) {
  QStringList shown;
  // The hook is static and outlives each form, so it records paths instead of opening a viewer and
  // is cleared at the end.
  TMainForm::windows().startupDesignViewer = [&shown](QWidget*, const QString& path) { shown << path; };
  settings.writeText("STARTPATH", "StartPatternPath", "/designs/handed.tap");
  {
    auto form = makeForm();
    // The hand-over runs from StartupTimer after construction, hence the wait.
    ASSERT_TRUE(formtest::waitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QStringList{"/designs/handed.tap"});
    EXPECT_EQ(programValues().CurrentDesignPath, QStringLiteral("/designs/handed.tap"));
    // The stored path is deleted once it has been handed over, so the next start shows nothing.
    EXPECT_FALSE(settings.readText("STARTPATH", "StartPatternPath").has_value());
  }
  // Next start: nothing handed over any more.
  shown.clear();
  {
    auto form = makeForm();
    // Waiting for the timer to finish makes an empty list mean "nothing handed over" rather than
    // "not yet".
    ASSERT_TRUE(formtest::waitFor([&] { return !form->StartupTimer->isActive(); }));
    EXPECT_TRUE(shown.isEmpty());
  }
  // A design on the command line wins over the hand-over when it exists; a missing one is ignored.
  settings.writeText("STARTPATH", "StartPatternPath", "/designs/handed.tap");
  const QString design = data.filePath(QStringLiteral("line.dst"));
  // The file only has to exist; an empty one is enough.
  QFile(design).open(QIODevice::WriteOnly);
  options.arguments = QStringList{design};
  {
    auto form = makeForm();
    ASSERT_TRUE(formtest::waitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QStringList{design});
    // When the command-line design is shown, the stored hand-over path is left in place.
    EXPECT_TRUE(settings.readText("STARTPATH", "StartPatternPath").has_value());
  }
  shown.clear();
  // The stored path is still set here, yet a missing command-line design leads to nothing being
  // shown at all.
  options.arguments = QStringList{data.filePath(QStringLiteral("missing.dst"))};
  {
    auto form = makeForm();
    ASSERT_TRUE(formtest::waitFor([&] { return !form->StartupTimer->isActive(); }));
    EXPECT_TRUE(shown.isEmpty());
  }
  TMainForm::windows().startupDesignViewer = nullptr;
}

TEST_F(MainFormFixture, SuspendLetsGoOfTheMachinesAndResumeListensAgain) {
  auto form = makeForm();
  auto machine = connectMachine(*form, "127.0.0.2");
  // Suspending stops listening and lets go of the linked machines, closing their windows.
  form->SuspendForSleep();
  EXPECT_FALSE(form->IsServerActive());
  ASSERT_TRUE(formtest::waitFor([&] { return form->mdiArea->subWindowList().isEmpty(); }));
  EXPECT_EQ(form->IndicatorText(), QStringLiteral("0"));
  EXPECT_EQ(form->IndicatorColour(), TMainForm::Silver);
  form->ResumeFromSleep();
  EXPECT_TRUE(form->IsServerActive());
  EXPECT_EQ(form->IndicatorColour(), TMainForm::Silver);
  // After resuming, the same address can link again and gets a new window.
  auto again = connectMachine(*form, "127.0.0.2");
  expectMachinesState(*form, 1);
}

TEST_F(MainFormFixture, TheLoginManagersSleepSignalSuspendsAndResumes) {
  auto form = makeForm();
  // The form owns a SleepWatcher child; PrepareForSleep is invoked through the meta-object with
  // true before sleep and false after it.
  auto* watcher = form->findChild<SleepWatcher*>();
  ASSERT_NE(watcher, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(watcher, "PrepareForSleep", Q_ARG(bool, true)));
  EXPECT_FALSE(form->IsServerActive());
  ASSERT_TRUE(QMetaObject::invokeMethod(watcher, "PrepareForSleep", Q_ARG(bool, false)));
  EXPECT_TRUE(form->IsServerActive());
}

TEST_F(MainFormFixture, SessionEndShutsTheLinkDownAndStoresTheWindow) {
  auto form = makeForm();
  auto machine = connectMachine(*form, "127.0.0.2");
  form->ShutDownForSessionEnd();
  EXPECT_FALSE(form->IsServerActive());
  // Ending the session hides the form, drops every link and stores the window state.
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->ConnectionCount(), 0);
  EXPECT_TRUE(settings.readText("WSTATE", "mstate").has_value());
  EXPECT_TRUE(machine->state() == QAbstractSocket::UnconnectedState || machine->waitForDisconnected(10000));
}

TEST_F(MainFormFixture, AnUnfinishedFrameBringsTheErrorBoxLater) {
  auto form = makeForm();
  auto machine = connectMachine(*form, "127.0.0.2");
  MachineLink* link = form->server()->linkFor(QHostAddress(QStringLiteral("127.0.0.2")));
  // A shared, test-driven clock lets time be moved forward without waiting; the lambda holds the
  // shared_ptr, so the value stays valid.
  auto now = std::make_shared<FrameAssembler::TimePoint>(FrameAssembler::Clock::now());
  link->setClock([now] { return *now; });
  // The header announces more bytes than are sent, so the frame stays unfinished.
  machine->write(QByteArray::fromHex("553e554d200050"));  // 'U' '>' 'U' 'M', 32 bytes announced
  ASSERT_TRUE(formtest::waitFor([&] { return link->receiveInProgress(); }));

  QString caption, text;
  formtest::whenModalShows<TfrmMessage>([&](TfrmMessage* box) {
    caption = box->windowTitle();
    text = box->lblMessage->text();
    box->btnOk->click();
  });
  *now += std::chrono::seconds(6);
  EXPECT_TRUE(link->checkReceiveTimeout());
  ASSERT_TRUE(formtest::waitFor([&] { return !text.isEmpty(); }));
  EXPECT_EQ(caption, QStringLiteral("ERROR"));
  EXPECT_EQ(text, QStringLiteral("It could not get data."));
  EXPECT_EQ(form->ConnectionCount(), 1);
}

TEST_F(MainFormFixture, TheDesignLayoutWindowIsMadeWhenFirstOpenedAndKept) {
  auto form = makeForm();
  QDialog layout;
  int made = 0;
  // The maker counts its calls and returns a dialog owned by the test.
  form->SetDesignLayoutWindowMaker([&]() -> QDialog* {
    ++made;
    return &layout;
  });
  EXPECT_EQ(made, 0) << "nothing is built before the window is wanted";
  // Two openings but one call to the maker: the window is built when first wanted and then kept.
  for (int opening = 1; opening <= 2; ++opening) {
    bool shown = false;
    formtest::whenModalShows([&](QWidget* modal) {
      shown = modal == &layout;
      // Accepting ends the modal run, so trigger() returns.
      layout.accept();
    });
    form->DesignLayout1->trigger();
    EXPECT_TRUE(shown) << opening;
    EXPECT_EQ(made, 1) << opening;
  }
}

TEST_F(MainFormFixture, TheDesignLayoutWindowAndTheAboutBoxShowModally) {
  auto form = makeForm();
  QDialog layout;
  layout.setWindowTitle(QStringLiteral("Design Layout"));
  // The window is handed over ready-made instead of through a maker.
  form->SetDesignLayoutWindow(&layout);
  bool shown = false;
  formtest::whenModalShows([&](QWidget* modal) {
    shown = modal == &layout;
    layout.accept();
  });
  form->DesignLayout1->trigger();
  EXPECT_TRUE(shown);

  // "About(&A)" in the Help menu makes the About box the first time and shows that one box
  // each time.
  ASSERT_EQ(AboutBox, nullptr);
  ASSERT_TRUE(form->Help1->actions().contains(form->About1));
  QList<QWidget*> shownBoxes;
  for (int time = 0; time < 2; ++time) {
    QString product;
    formtest::whenModalShows<TAboutBox>([&](TAboutBox* about) {
      shownBoxes << about;
      product = about->ProductName->text();
      about->OKButton->click();
    });
    form->About1->trigger();
    EXPECT_EQ(product, QStringLiteral("ZORVO LINK for LAN"));
  }
  ASSERT_EQ(shownBoxes.size(), 2);
  // Both openings showed the same object, the one stored in AboutBox.
  EXPECT_EQ(shownBoxes[0], AboutBox);
  EXPECT_EQ(shownBoxes[1], AboutBox);
  delete AboutBox;
  AboutBox = nullptr;
}

TEST_F(MainFormFixture, TheIndicatorIsPaintedInItsColour) {
  auto form = makeForm();
  const auto colourShown = [&form] {
    const QImage picture = form->pnlClientConnection->grab().toImage();
    // The sample point is taken a fifth of the way across and a quarter of the way down, which is
    // where the colour is checked.
    return QColor(picture.pixel(picture.width() / 5, picture.height() / 4));
  };
  EXPECT_EQ(colourShown(), TMainForm::Silver);
  auto machine = connectMachine(*form, "127.0.0.2");
  // The colour changes at once on connecting, so no wait is needed here.
  EXPECT_EQ(colourShown(), TMainForm::Lime);
  form->Break1->trigger();
  ASSERT_TRUE(formtest::waitFor([&] { return colourShown() == TMainForm::Red; }));
}

TEST_F(MainFormFixture, APortTakenByAnotherListenerIsNamedInTheErrorBoxAndTheIndicatorBlinks) {
  // The port is free again only as the window is told to open: anything on the host may take
  // it in that moment, and the window then names it once more; the test starts again then.
  for (int attempt = 1;; ++attempt) {
    QTcpServer other;
    // Port 0 lets the system pick a free port; the form is then pointed at the same port, so its
    // own listen must fail.
    ASSERT_TRUE(other.listen(QHostAddress::AnyIPv4, 0));
    options.port = other.serverPort();
    QString caption, text;
    formtest::whenModalShows<TfrmMessage>([&](TfrmMessage* box) {
      caption = box->windowTitle();
      text = box->lblMessage->text();
      box->btnOk->click();
    });
    auto form = makeForm();
    ASSERT_TRUE(formtest::waitFor([&] { return !text.isEmpty(); }));
    EXPECT_EQ(caption, QStringLiteral("ERROR"));
    // The message begins with "Port N: " and goes on with a reason, which is why it must be longer
    // than that prefix.
    const QString named = QStringLiteral("Port %1: ").arg(other.serverPort());
    EXPECT_TRUE(text.startsWith(named) && text.size() > named.size()) << text.toStdString();
    EXPECT_FALSE(form->IsServerActive());
    EXPECT_TRUE(form->IndicatorBlinking());
    ASSERT_TRUE(formtest::waitFor([&] { return form->IndicatorColour() == TMainForm::Red; }));

    // Once the port is free "Open(&O)" listens without a word.
    other.close();
    text.clear();
    form->Open1->trigger();
    // If something took the port again in the meantime, the form shows its box again; the box is
    // closed and the test starts over, up to five attempts.
    if (!form->IsServerActive() && attempt < 5) {
      ASSERT_TRUE(formtest::waitFor([] { return QApplication::activeModalWidget() != nullptr; }));
      QApplication::activeModalWidget()->close();
      continue;
    }
    EXPECT_TRUE(form->IsServerActive());
    EXPECT_FALSE(form->IndicatorBlinking());
    // A successful Open shows no box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    break;
  }
}

TEST_F(MainFormFixture, OpenLeavesTheIndicatorLimeWhileMachinesAreConnected) {
  auto form = makeForm();
  auto machine = connectMachine(*form, "127.0.0.2");
  ASSERT_EQ(form->IndicatorColour(), TMainForm::Lime);
  // Open while machines are linked leaves their count and the lime colour alone.
  form->Open1->trigger();
  EXPECT_TRUE(form->IsServerActive());
  expectMachinesState(*form, 1);
}

TEST_F(MainFormFixture, TheIndicatorIsReadAsTheConnectionCount) {
  auto form = makeForm();
  const auto readName = [&form] {
    // Reads the indicator as assistive tools would: its accessible name carries the count.
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(form->pnlClientConnection);
    return readable ? readable->text(QAccessible::Name) : QString();
  };
  EXPECT_EQ(readName(), QStringLiteral("0"));
  auto a = connectMachine(*form, "127.0.0.2");
  auto b = connectMachine(*form, "127.0.0.3");
  EXPECT_EQ(form->pnlClientConnection->accessibleName(), QStringLiteral("2"));
  EXPECT_EQ(readName(), QStringLiteral("2"));
  // The hint still describes it.
  EXPECT_EQ(form->pnlClientConnection->toolTip(), QStringLiteral("Disconnect indicator"));
  EXPECT_EQ(form->pnlClientConnection->accessibleDescription(), QStringLiteral("Disconnect indicator"));
}

TEST_F(MainFormFixture, TheStoredPortIsTheServersPortEvenOutsideWhatTheDialogAccepts) {
  // A port free when tried, likely outside 7891..7900: a stored port is used as it is.
  // Anything on the host may take it before the window listens; the window's box then names
  // it, and another is tried.
  options.port.reset();
  quint16 stored = 0;
  std::unique_ptr<TMainForm> form;
  for (int attempt = 0; attempt < 20 && !form; ++attempt) {
    // Free at the moment of asking; another process may still take it before the form listens.
    stored = programport::freeNow();
    settings.writeText("ETHPORT", "ethPortNumber", std::to_string(stored));
    auto made = makeForm();
    // ServerPort reports the stored value whether or not listening succeeded.
    ASSERT_EQ(made->ServerPort(), stored);
    if (made->IsServerActive()) {
      form = std::move(made);
    } else {
      // A failed listen shows the error box, which has to be closed before the next attempt.
      ASSERT_TRUE(formtest::waitFor([] { return QApplication::activeModalWidget() != nullptr; }));
      QApplication::activeModalWidget()->close();
    }
  }
  ASSERT_TRUE(form);
  EXPECT_EQ(form->server()->port(), stored);
}
