/*
 * Tests the serial program's main window by building it through SerialMainFormFixture and checking
 * what it does. Each test seeds stored settings with store(), builds the form with makeForm(), and
 * then drives its actions, timers and handlers directly. It checks the controls, the settings file
 * as read back by stored(), and the counters kept by the fixture's connection and pattern objects.
 * The helpers in the anonymous namespace add MDI subwindows, answer modal message boxes from a
 * polling timer, and record the export notices as they appear. Fixture options are set before
 * makeForm(), and a test builds a new form after changing one.
 */
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

#include "common/protocol/Frames.h"
#include "common/widgets/TerminationSignal.h"
#include "serial/app/TexportMessageForm.h"
#include "serial/link/SerialLink.h"
#include "serial/link/UsbLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/support/Screenshots.h"

namespace {

using C = MainControl;

// Adds a plain widget as a pattern-like MDI subwindow with the given title, shows it and makes it
// active. The fixed 200x150 size keeps the tiling and icon-arrangement checks comparable between
// windows.
QMdiSubWindow* addWindow(TMainForm& form, const QString& title) {
  auto* widget = new QWidget;
  widget->setWindowTitle(title);
  QMdiSubWindow* window = form.mdiArea->addSubWindow(widget);
  window->resize(200, 150);
  window->show();
  // Making the new window active means the most recently added window is the current one. The
  // close test asserts this, and the Window menu marks that entry with " *".
  form.mdiArea->setActiveSubWindow(window);
  return window;
}

// Shared between a test and the answerBoxes timer: the caption, text and icon of the last box
// answered, and how many boxes have been answered.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int count = 0;
};

// Answers every message box shown from now on, noting the last.
std::shared_ptr<SeenBox> answerBoxes() {
  auto seen = std::make_shared<SeenBox>();
  // The timer is parented to the application, so it is destroyed with the application even if it
  // never deletes itself.
  auto* timer = new QTimer(QCoreApplication::instance());
  // Boxes shown with exec() run a nested event loop, in which this 5 ms timer still fires and can
  // find the box.
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [seen, timer] {
    // The lambda holds one copy of the shared pointer. A use count of 1 therefore means the test
    // has dropped its copy, so the timer removes itself instead of polling for the rest of the
    // run.
    if (seen.use_count() == 1) {
      timer->deleteLater();
      return;
    }
    // Only message boxes are counted and answered; any other modal widget is left open.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen->caption = box->windowTitle();
      seen->text = box->text();
      seen->icon = box->icon();
      ++seen->count;
      box->button(QMessageBox::Ok)->click();
    }
  });
  timer->start();
  return seen;
}

// Notes the notices shown.
class NoticeWatch : public QObject {
 public:
  // Installed on the application, the filter sees Show events for every object, so a notice is
  // caught whichever window opens it. Removing the filter in the destructor ends the callbacks
  // when the watcher goes out of scope.
  NoticeWatch() { qApp->installEventFilter(this); }
  ~NoticeWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* notice = qobject_cast<TexportMessageForm*>(watched)) {
        captions << notice->windowTitle();
        // Label1 carries the notice's message, which the hand-over test compares.
        texts << notice->Label1->text();
      }
    // Returning false lets the Show event still reach the notice.
    return false;
  }
  QStringList captions;
  QStringList texts;
};

}  // namespace

TEST_F(SerialMainFormFixture, AFreshStartTakesTheDefaultsAndWritesNoWindowValuesUntilClosed) {
  auto form = makeForm();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("ZORVO LINK"));
  EXPECT_GE(form->width(), 960);
  EXPECT_GE(form->height(), 600);
  // A first start writes these defaults to the settings file.
  EXPECT_EQ(stored(QStringLiteral("FSTON/bfston")).toString(), QStringLiteral("0"));
  EXPECT_EQ(stored(QStringLiteral("LOCALELANG/langlocale")).toString(), QStringLiteral("1033"));
  EXPECT_EQ(stored(QStringLiteral("MACHINESETTING/MachineType")).toString(), QStringLiteral("TWOWAY"));
  // Size and state are not written at start; they first appear when the window closes.
  EXPECT_FALSE(stored(QStringLiteral("LH/mainh")).isValid());
  EXPECT_FALSE(stored(QStringLiteral("LW/mainw")).isValid());
  EXPECT_FALSE(stored(QStringLiteral("WSTATE/mstate")).isValid());
  EXPECT_FALSE(form->windowState().remoteMode);
  EXPECT_TRUE(form->control(C::tbtnSendMode)->isChecked());
  // The serial link's timers run; the USB watch does not.
  EXPECT_EQ(connection.starts, 1);
  EXPECT_TRUE(form->tmComWatch->isActive());
  EXPECT_EQ(form->tmComWatch->interval(), 1000);
  EXPECT_TRUE(form->tmCommReceive->isActive());
  EXPECT_EQ(form->tmCommReceive->interval(), 30);
  EXPECT_FALSE(form->tmUSBwatch->isActive());

  form->close();
  // A normal window stores state 0 and at least its minimum size of 960x600.
  EXPECT_EQ(stored(QStringLiteral("WSTATE/mstate")).toString(), QStringLiteral("0"));
  EXPECT_GE(stored(QStringLiteral("LH/mainh")).toInt(), 600);
  EXPECT_GE(stored(QStringLiteral("LW/mainw")).toInt(), 960);
}

TEST_F(SerialMainFormFixture, StoredValuesAreMendedAtStart) {
  store(QStringLiteral("USBCOMPORT/UsbComNumber"), QStringLiteral("35"));
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("7"));
  store(QStringLiteral("MACHINESETTING/MachineType"), QStringLiteral("something"));
  auto form = makeForm();
  // An out-of-range USB port number (35) is stored back as 0, and an unknown machine type as
  // TWOWAY.
  EXPECT_EQ(stored(QStringLiteral("USBCOMPORT/UsbComNumber")).toString(), QStringLiteral("0"));
  EXPECT_EQ(stored(QStringLiteral("MACHINESETTING/MachineType")).toString(), QStringLiteral("TWOWAY"));
  // Method 7 is read as RS-232C: the port dialog applies.
  EXPECT_TRUE(form->control(C::N232setting1)->isEnabled());
}

TEST_F(SerialMainFormFixture, ClosingWhileMinimisedStoresTheNormalState) {
  // Minimised is stored as 0, the same as normal, and maximised as 2.
  for (const auto& [state, expected] : {std::pair{Qt::WindowMinimized, "0"}, std::pair{Qt::WindowMaximized, "2"},
                                        std::pair{Qt::WindowNoState, "0"}}) {
    auto form = makeForm();
    form->setWindowState(state);
    // Lets the state change reach the window before close() reads it.
    QCoreApplication::processEvents();
    form->close();
    EXPECT_EQ(stored(QStringLiteral("WSTATE/mstate")).toString(), QString::fromLatin1(expected)) << int(state);
  }
}

TEST_F(SerialMainFormFixture, TheWindowsControlsAreThereByTheirTexts) {
  auto form = makeForm();
  const QStringList buttons = {
      "Remote Mode", "Pattern Mode", "Pattern Open", "Print",      "SaveAs", "Send", "FrameCheck",
      "Needle",      "Adjust",       "Repeat",       "Frmout",     "Offset", "BackColor", "JumpLine",
      "NeedleDown",  "DotSize",      "ZoomIn",       "ZoomOut",    "Each",   "Edit"};
  QStringList shown;
  // Separators are skipped here, so only the button order is compared.
  for (QAction* action : form->tbMode->actions())
    if (!action->isSeparator()) shown << action->text();
  EXPECT_EQ(shown, buttons);
  // The groups of buttons, each closed by one separator.
  QStringList groups;
  for (QAction* action : form->tbMode->actions())
    groups << (action->isSeparator() ? QStringLiteral("|") : QStringLiteral("b"));
  // "b" is a button and "|" a separator. The groups hold 3, 4, 6, 6 and 1 buttons, which add up to
  // the twenty names above, and the toolbar ends on a separator.
  EXPECT_EQ(groups.join(QString()), QStringLiteral("bbb|bbbb|bbbbbb|bbbbbb|b|"));
  EXPECT_EQ(form->control(C::tbtnBackColor)->toolTip(), QStringLiteral("change Cloth Color"));
  EXPECT_EQ(form->control(C::tbtnRemoteMode)->toolTip(), QStringLiteral("Machine remote mode"));
  // Remote and pattern (send) mode share one exclusive group, so checking one unchecks the other.
  EXPECT_TRUE(form->control(C::tbtnRemoteMode)->actionGroup() != nullptr);
  EXPECT_EQ(form->control(C::tbtnRemoteMode)->actionGroup(), form->control(C::tbtnSendMode)->actionGroup());
  EXPECT_TRUE(form->control(C::tbtnRemoteMode)->actionGroup()->isExclusive());
  EXPECT_EQ(form->toolBarArea(form->tbMode), Qt::TopToolBarArea);

  QStringList menus;
  for (QAction* action : form->menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, (QStringList{"File", "View", "Para&meter", "&Send", "Simple&Edit", "P&roduction", "&Window",
                                "&Help"}));
  EXPECT_FALSE(form->Help2->isVisible());
  EXPECT_FALSE(form->control(C::Tooloption1)->isEnabled());
  EXPECT_EQ(form->control(C::Tooloption1)->text(), QStringLiteral("&Tool option"));
  EXPECT_EQ(form->TileVertical1->text(), QStringLiteral("Tile &vertical"));
  EXPECT_EQ(form->English2->text(), QStringLiteral("English"));

  EXPECT_EQ(form->designInformation->text(), QStringLiteral("Design information"));
  EXPECT_EQ(form->designInformation->width(), 150);
  EXPECT_EQ(form->pnlIndicator->width(), 40);
  EXPECT_EQ(form->pnlIndicator->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(form->pnlReceive->text(), QStringLiteral("USB"));
  EXPECT_FALSE(form->pnlReceive->isVisible());
  // Every indicator starts hidden at 22x22 and shows only when its state calls for it.
  for (QLabel* indicator : form->indicators) {
    EXPECT_EQ(indicator->size(), QSize(22, 22));
    EXPECT_FALSE(indicator->isVisible());
    // Each panel has a picture that shows on the black column.
    const QImage picture = indicator->pixmap().toImage();
    ASSERT_FALSE(picture.isNull()) << indicator->objectName().toStdString();
    // Samples a quarter of the way in; for a 22x22 picture that is pixel (5,5), since 22/4 is 5 in
    // integer arithmetic.
    EXPECT_NE(picture.pixelColor(picture.width() / 4, picture.height() / 4), QColor(Qt::black))
        << indicator->objectName().toStdString();
  }
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_EQ(form->btnCancel->text(), QStringLiteral("Cancel"));
}

// A start whose stored values already stand leaves the file as it is: nothing hand-written in
// it is lost to a rewrite, and no write is made.
TEST_F(SerialMainFormFixture, AStartWithTheTypeAlreadyStoredLeavesTheFileAsItIs) {
  for (const char* type : {"PAST", "TWOWAY"}) {
    SCOPED_TRACE(type);
    // Each machine type starts from no file, so its first start writes the whole file.
    QFile::remove(settingsFile());
    store(QStringLiteral("MACHINESETTING/MachineType"), QString::fromLatin1(type));
    makeForm()->close();  // the first start writes its defaults, the close the window values
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Append));
    // Appends a comment line that the form never writes itself. If the next start rewrote the
    // file, this line would be gone.
    file.write("; the PC beside machine 4\n");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    auto form = makeForm();
    // PAST is the one-way type: the form marks the machine one-way and disables the remote-mode
    // button.
    const bool oneWay = QByteArray(type) == "PAST";
    EXPECT_EQ(form->windowState().oneWayMachine, oneWay);
    EXPECT_EQ(form->control(C::tbtnRemoteMode)->isEnabled(), !oneWay);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
  }
}

TEST_F(SerialMainFormFixture, RemoteStart) {
  // With start mode REMOTE the form opens in remote mode. On a one-way machine the remote button,
  // Open and Frame Check are all disabled.
  store(QStringLiteral("STARTSETTING/StartMode"), QStringLiteral("REMOTE"));
  store(QStringLiteral("MACHINESETTING/MachineType"), QStringLiteral("PAST"));
  auto form = makeForm();
  EXPECT_TRUE(form->windowState().remoteMode);
  EXPECT_TRUE(form->control(C::tbtnRemoteMode)->isChecked());
  EXPECT_FALSE(form->control(C::tbtnSendMode)->isChecked());
  EXPECT_FALSE(form->control(C::tbtnOpen)->isEnabled());
  EXPECT_FALSE(form->control(C::tbtnRemoteMode)->isEnabled());
  EXPECT_FALSE(form->control(C::tbtnFrameCheck)->isEnabled());

  store(QStringLiteral("MACHINESETTING/MachineType"), QStringLiteral("TWOWAY"));
  // A two-way machine started in remote mode leaves the remote button usable.
  form = makeForm();
  EXPECT_TRUE(form->control(C::tbtnRemoteMode)->isEnabled());
  // Back to pattern mode by its button.
  form->control(C::tbtnSendMode)->trigger();
  EXPECT_FALSE(form->windowState().remoteMode);
  EXPECT_TRUE(form->control(C::tbtnOpen)->isEnabled());
  // "Remote Mode" with a machine that never answered the ready check: busy, pattern mode.
  formtest::RecordingBoxes boxes;
  form->control(C::tbtnRemoteMode)->trigger();
  EXPECT_FALSE(form->windowState().remoteMode);
  EXPECT_TRUE(form->control(C::tbtnSendMode)->isChecked());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Machine is busy"));
  // A ready one: remote mode while the panel shows, the caption of remote mode.
  connection.readyState = 0;
  QString caption;
  bool remoteWhileShown = false;
  options.runRemotePanel = [&](TMainForm& shown) {
    caption = shown.windowTitle();
    remoteWhileShown = shown.windowState().remoteMode;
  };
  // The form is rebuilt so that it picks up the new option and the new ready state.
  form = makeForm();
  form->control(C::tbtnRemoteMode)->trigger();
  EXPECT_TRUE(remoteWhileShown);
  EXPECT_EQ(caption, QStringLiteral("ZORVO Link"));
  // Remote mode lasts only while the panel runs, and the form is back in pattern mode once the
  // panel returns.
  EXPECT_FALSE(form->windowState().remoteMode);
}

TEST_F(SerialMainFormFixture, PatternControlsFollowTheWindows) {
  auto form = makeForm();
  // With no pattern window, Close has nothing to act on and is disabled.
  EXPECT_FALSE(form->control(C::Close1)->isEnabled());
  QMdiSubWindow* first = addWindow(*form, QStringLiteral("a"));
  QMdiSubWindow* second = addWindow(*form, QStringLiteral("b"));
  EXPECT_TRUE(form->control(C::Close1)->isEnabled());
  // Width, height and extents are shown divided by ten: 123 shows as 12.3, 45 as 4.5 and -61 as
  // -6.1. Stitches and changes show as given.
  const PatternFigures figures{1234, 4, 123, 45, 62, -61, 23, -22};
  form->ShowPatternInfo(&figures);
  EXPECT_EQ(form->PatternInfoText(),
            QStringLiteral("  Stitches:1234  Changes:4  Width:12.3  Height:4.5  +X:6.2  -X:-6.1  +Y:2.3  -Y:-2.2"));

  // Closing one of two keeps them.
  second->close();
  // A subwindow closes through the event loop, so the test waits for the list to shrink. It then
  // lets the form's own reaction run before checking.
  ASSERT_TRUE(formtest::waitFor([&] { return form->mdiArea->subWindowList().size() == 1; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->control(C::Close1)->isEnabled());
  EXPECT_TRUE(form->control(C::tbtnPatternSend)->isEnabled());
  EXPECT_FALSE(form->PatternInfoText().isEmpty());

  // Closing the only one switches them off and clears the text.
  first->close();
  ASSERT_TRUE(formtest::waitFor([&] { return !form->control(C::Close1)->isEnabled(); }));
  EXPECT_FALSE(form->control(C::tbtnPatternSend)->isEnabled());
  EXPECT_FALSE(form->control(C::tbtnJumpLine)->isEnabled());
  EXPECT_TRUE(form->PatternInfoText().isEmpty());
  // No window, no text.
  form->ShowPatternInfo(&figures);
  EXPECT_TRUE(form->PatternInfoText().isEmpty());
}

TEST_F(SerialMainFormFixture, PatternCloseClosesTheActiveWindow) {
  auto form = makeForm();
  QMdiSubWindow* first = addWindow(*form, QStringLiteral("a"));
  // QPointer turns null when the subwindow is deleted, which is what the wait below polls for.
  QPointer<QMdiSubWindow> second = addWindow(*form, QStringLiteral("b"));
  ASSERT_EQ(form->mdiArea->currentSubWindow(), second.data());

  // One of two: the active one goes, the controls stay.
  form->control(C::Close1)->trigger();
  ASSERT_TRUE(formtest::waitFor([&] { return second.isNull(); }));
  QCoreApplication::processEvents();
  // Only the first window remains, which shows that Close acted on the active (second) one.
  ASSERT_EQ(form->mdiArea->subWindowList(), QList<QMdiSubWindow*>{first});
  EXPECT_TRUE(form->control(C::Close1)->isEnabled());

  // The last one: the pattern controls go off.
  form->control(C::Close1)->trigger();
  ASSERT_TRUE(formtest::waitFor([&] { return form->mdiArea->subWindowList().isEmpty(); }));
  // The controls switch off through the event loop after the last window goes, so this is waited
  // for as well.
  EXPECT_TRUE(formtest::waitFor([&] { return !form->control(C::Close1)->isEnabled(); }));
  EXPECT_FALSE(form->control(C::tbtnPatternSend)->isEnabled());
}

TEST_F(SerialMainFormFixture, AfterASendOnAOneWayMachineProductionStaysDisabled) {
  store(QStringLiteral("MACHINESETTING/MachineType"), QStringLiteral("PAST"));
  auto form = makeForm();
  addWindow(*form, QStringLiteral("a"));
  // On a one-way machine the Production menu stays off even with a pattern window open.
  EXPECT_FALSE(form->control(C::PRoduct1)->isEnabled());
  // While sending, the toolbar and the File menu are locked.
  form->SetSending(true);
  EXPECT_FALSE(form->tbMode->isEnabled());
  EXPECT_FALSE(form->control(C::File1)->isEnabled());
  EXPECT_FALSE(form->control(C::PRoduct1)->isEnabled());
  form->SetSending(false);
  EXPECT_TRUE(form->tbMode->isEnabled());
  EXPECT_TRUE(form->control(C::File1)->isEnabled());
  // Ending the send unlocks the toolbar and File menu, but Production and Frame Check Send stay
  // off on a one-way machine.
  EXPECT_FALSE(form->control(C::PRoduct1)->isEnabled());
  EXPECT_FALSE(form->control(C::FrameCheckSend)->isEnabled());
  EXPECT_TRUE(form->control(C::mPattern)->isEnabled());
}

TEST_F(SerialMainFormFixture, TheWindowMenuArrangesThePatternWindows) {
  auto form = makeForm();
  QMdiSubWindow* a = addWindow(*form, QStringLiteral("a"));
  QMdiSubWindow* b = addWindow(*form, QStringLiteral("b"));
  const QRect room = form->mdiArea->viewport()->rect();

  // TileVertical1 stacks the windows, each taking the full width of the viewport.
  form->TileVertical1->trigger();  // one above another
  EXPECT_EQ(a->geometry().x(), b->geometry().x());
  EXPECT_EQ(a->width(), room.width());
  EXPECT_EQ(b->width(), room.width());
  // The first window's bottom lies at or above the second's top, so they do not overlap.
  EXPECT_LT(a->geometry().bottom(), b->geometry().top() + 1);

  // TileHrizontal1 places them side by side, each taking the full height.
  form->TileHrizontal1->trigger();  // side by side
  EXPECT_EQ(a->geometry().y(), b->geometry().y());
  EXPECT_EQ(a->height(), room.height());
  EXPECT_LT(a->geometry().right(), b->geometry().left() + 1);

  form->Cascade1->trigger();
  EXPECT_NE(a->geometry().topLeft(), b->geometry().topLeft());

  // Only minimised windows are arranged as icons, so both are minimised first, and events are
  // processed so the change takes effect.
  a->showMinimized();
  b->showMinimized();
  QCoreApplication::processEvents();
  form->ArrangeIcons1->trigger();
  EXPECT_EQ(a->geometry().bottom(), room.bottom());
  EXPECT_EQ(b->geometry().bottom(), room.bottom());
  EXPECT_EQ(a->geometry().left(), room.left());
  // The icons line up from the left along the bottom edge, each one starting just right of the one
  // before.
  EXPECT_EQ(b->geometry().left(), a->geometry().right() + 1);
}

TEST_F(SerialMainFormFixture, TheWindowMenuListsThePatternWindows) {
  auto form = makeForm();
  QMenu* menu = form->control(C::Window1)->menu();
  ASSERT_NE(menu, nullptr);
  auto captions = [menu] {
    QStringList texts;
    for (QAction* action : menu->actions())
      texts << (action->isSeparator() ? QStringLiteral("-")
                                      : action->text() + (action->isChecked() ? QStringLiteral(" *") : QString()));
    return texts;
  };
  // The menu is rebuilt on aboutToShow, so the signal is emitted before each read.
  emit menu->aboutToShow();
  EXPECT_EQ(captions(), (QStringList{"Tile &vertical", "Tile &horizontal", "&Cascade", "Arrange &icons"}));

  QMdiSubWindow* a = addWindow(*form, QStringLiteral("/p/a.tap"));
  addWindow(*form, QStringLiteral("/p/b.dst"));
  emit menu->aboutToShow();
  // After a separator the windows are listed in order as "&n title". The active window, b (added
  // last), carries the check mark.
  EXPECT_EQ(captions(), (QStringList{"Tile &vertical", "Tile &horizontal", "&Cascade", "Arrange &icons", "-",
                                     "&1 /p/a.tap", "&2 /p/b.dst *"}));
  // Choosing a window brings it to the front.
  ASSERT_EQ(menu->actions().size(), 7);
  // Index 5 is "&1 /p/a.tap": the four commands are at 0 to 3 and the separator is at 4.
  menu->actions().at(5)->trigger();
  EXPECT_EQ(form->mdiArea->activeSubWindow(), a);
  // The commands stay in the menu and still arrange the windows.
  emit menu->aboutToShow();
  form->TileVertical1->trigger();
  EXPECT_EQ(a->width(), form->mdiArea->viewport()->rect().width());
}

TEST_F(SerialMainFormFixture, AnyKeySetsKeyPressedAndEscAlsoEscPressed) {
  auto form = makeForm();
  QTest::keyClick(form.get(), Qt::Key_A);
  // Any key sets keyPressed; only Escape also sets escPressed.
  EXPECT_TRUE(form->keyPressed);
  EXPECT_FALSE(form->escPressed);
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->escPressed);
}

TEST_F(SerialMainFormFixture, DroppedFilesGoToThePatternFilesExceptInSimpleEdit) {
  auto form = makeForm();
  EXPECT_TRUE(form->acceptDrops());
  auto drop = [&form] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/p/a.tap")), QUrl::fromLocalFile(QStringLiteral("/p/notes.txt")),
                  QUrl(QStringLiteral("https://example.org/b.dst"))});
    form->DropFiles(&data);
  };
  drop();
  // Local file URLs pass whatever their extension, and notes.txt is included; the https URL is
  // dropped.
  EXPECT_EQ(patterns.dropped, (QStringList{QStringLiteral("/p/a.tap"), QStringLiteral("/p/notes.txt")}));
  patterns.dropped.clear();
  addWindow(*form, QStringLiteral("a"));
  // Simple edit needs an open window, and while it is on, dropped files are ignored.
  form->SetSimpleEdit(true);
  drop();
  EXPECT_TRUE(patterns.dropped.isEmpty());
}

TEST_F(SerialMainFormFixture, HandOverTicks) {
  QTemporaryDir files;
  const QString argument = files.filePath(QStringLiteral("start.tap"));
  // The command-line pattern is reported as found, so the first tick opens it.
  options.commandLinePattern = argument;
  options.commandLineCheck = CommandLinePattern::Found;
  // Values left while no instance ran.
  store(QStringLiteral("TOOLSETTING/ExportPtn"), QStringLiteral("/p/left.DST"));
  store(QStringLiteral("TOOLSETTING/IsExportPtn"), QStringLiteral("1"));
  // Created before makeForm() so that notices raised by construction or by the ticks are all
  // recorded.
  NoticeWatch notices;
  auto form = makeForm();
  // One tick opens both patterns, the handed-over one first and then the command line's.
  form->StartingOpenPatternTimer();
  // The handed-over pattern first, then the command line's.
  EXPECT_EQ(patterns.opened, (QStringList{QStringLiteral("/p/left.DST"), argument}));
  // Taken: an empty path and a false flag.
  EXPECT_EQ(stored(QStringLiteral("TOOLSETTING/ExportPtn")).toString(), QString());
  EXPECT_EQ(stored(QStringLiteral("TOOLSETTING/IsExportPtn")).toString(), QStringLiteral("0"));
  // The hand-over shows one Information notice.
  EXPECT_EQ(notices.captions, QStringList{QStringLiteral("Information")});
  EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Open pattern of monogram")});
  // By the time the tick returns, the notice has been closed again.
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<TexportMessageForm*>(widget), nullptr) << "the notice is gone again";

  // Half a hand-over is left alone on every tick; the command line acts only once.
  patterns.opened.clear();
  // An empty path with flag 1, or a path with flag 0, is not a complete hand-over. Neither opens
  // anything, and both values are left as stored. Two ticks for each pair also show that the
  // command-line pattern is not opened again.
  for (const auto& [path, flag] : {std::pair{"", "1"}, std::pair{"/p/x.DST", "0"}}) {
    store(QStringLiteral("TOOLSETTING/ExportPtn"), QString::fromLatin1(path));
    store(QStringLiteral("TOOLSETTING/IsExportPtn"), QString::fromLatin1(flag));
    form->StartingOpenPatternTimer();
    form->StartingOpenPatternTimer();
    EXPECT_TRUE(patterns.opened.isEmpty()) << path;
    EXPECT_EQ(stored(QStringLiteral("TOOLSETTING/ExportPtn")).toString(), QString::fromLatin1(path));
    EXPECT_EQ(stored(QStringLiteral("TOOLSETTING/IsExportPtn")).toString(), QString::fromLatin1(flag));
  }
  // Written by another process between two ticks: read fresh from the file.
  store(QStringLiteral("TOOLSETTING/ExportPtn"), QStringLiteral("/p/y.dsz"));
  store(QStringLiteral("TOOLSETTING/IsExportPtn"), QStringLiteral("1"));
  form->StartingOpenPatternTimer();
  EXPECT_EQ(patterns.opened, QStringList{QStringLiteral("/p/y.dsz")});
  // A second hand-over raises a second notice.
  EXPECT_EQ(notices.captions.size(), 2);
}

TEST_F(SerialMainFormFixture, AMissingCommandLinePatternIsToldOnceOnTheFirstTick) {
  options.commandLinePattern = QStringLiteral("/no/such.tap");
  // NotFound makes the first tick warn about the command-line pattern instead of opening it.
  options.commandLineCheck = CommandLinePattern::NotFound;
  auto form = makeForm();
  // The answerer is started after construction, so only boxes from the tick are counted.
  auto seen = answerBoxes();
  form->StartingOpenPatternTimer();
  // The tick is back before the operator has answered: it never waits on the box.
  EXPECT_EQ(seen->count, 0);
  // The box comes later from the event loop, which is why the wait allows up to ten seconds.
  EXPECT_TRUE(formtest::waitFor([&] { return seen->count == 1; }, 10000));
  EXPECT_EQ(seen->caption, QStringLiteral("Warning"));
  EXPECT_EQ(seen->text, QStringLiteral("Pattern is not found!"));
  EXPECT_EQ(seen->icon, QMessageBox::Warning);
  // A second tick raises no box and opens nothing, because the command line is acted on once.
  form->StartingOpenPatternTimer();
  EXPECT_EQ(seen->count, 1);
  EXPECT_TRUE(patterns.opened.isEmpty());
}

TEST_F(SerialMainFormFixture, AHandOverIsTakenOnceWhateverTheWindowsSettingsHadSeenOfTheFile) {
  // The window's settings may still hold the file as it was before a start wrote its
  // hand-over: the start's write fell between their last look at the file and the tick's read
  // of it, or it left the file's size and time (to the millisecond) as they were. Here the
  // second: the file rewritten with the hand-over in place of a line of the same length.
  auto form = makeForm();
  QByteArray before;
  {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    before = file.readAll();
  }
  // The hand-over section must be new to the file for this case to mean anything.
  ASSERT_FALSE(before.contains("TOOLSETTING"));
  const QByteArray handOver = "\n[TOOLSETTING]\nExportPtn=/p/a.tap\nIsExportPtn=1\n";
  QByteArray other = "\n[OTHER]\nx=";
  // The hand-over block is 48 bytes and "\n[OTHER]\nx=" is 11. That leaves 36 'x's plus a newline,
  // which makes the other block 48 bytes too, so both rewrites give files of the same size.
  other += QByteArray(handOver.size() - other.size() - 1, 'x') + '\n';
  ASSERT_EQ(other.size(), handOver.size());
  const auto rewrite = [&](const QByteArray& tail) {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(before + tail);
    file.close();
    // Access and modification times are set to the same fixed second and nanosecond after each
    // rewrite, so the two versions of the file match in both size and time.
    const struct timespec times[2] = {{1700000000, 123000000}, {1700000000, 123000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(settingsFile()).constData(), times, 0), 0);
  };
  rewrite(other);
  // The window's settings now hold the version without the hand-over.
  form->linkSettings().sync();  // the window's settings read the file as it is now
  // This rewrite changes neither size nor time, so a check based on those alone would miss it.
  rewrite(handOver);

  form->StartingOpenPatternTimer();
  form->StartingOpenPatternTimer();
  // Two ticks still open the pattern once, and its flag is written back as 0.
  EXPECT_EQ(patterns.opened, QStringList{QStringLiteral("/p/a.tap")});
  EXPECT_EQ(stored(QStringLiteral("TOOLSETTING/IsExportPtn")).toString(), QStringLiteral("0"));
}

TEST_F(SerialMainFormFixture, AHandOverWhoseClearingCannotBeWrittenIsOpenedOnce) {
  // A settings file whose rewrite cannot be made beside it (the lock and temporary files'
  // names are too long for the file system) while it can still be read.
  options.settingsFile = folder.filePath(QString(250, u'z') + QStringLiteral(".ini"));
  {
    QFile file(options.settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The FROMNOWON entry is set so the first-start dialog is skipped, and the hand-over is
    // already waiting when the form starts.
    file.write("[FROMNOWON]\ncbFromNowOn=1\n[TOOLSETTING]\nExportPtn=/p/a.tap\nIsExportPtn=1\n");
  }
  auto form = makeForm();
  // Three ticks still open the pattern once, even though the cleared flag cannot be written back.
  for (int tick = 0; tick < 3; ++tick) form->StartingOpenPatternTimer();
  EXPECT_EQ(patterns.opened, QStringList{QStringLiteral("/p/a.tap")});
}

TEST_F(SerialMainFormFixture, TheHandOverTimerRunsEverySecond) {
  // Asks the fixture to run the form's real hand-over timer instead of relying on manual ticks.
  options.runHandOverTimer = true;
  auto form = makeForm();
  EXPECT_TRUE(form->StartingOpenPattern->isActive());
  EXPECT_EQ(form->StartingOpenPattern->interval(), 1000);
  store(QStringLiteral("TOOLSETTING/ExportPtn"), QStringLiteral("/p/z.tap"));
  store(QStringLiteral("TOOLSETTING/IsExportPtn"), QStringLiteral("1"));
  // With a one-second interval, the values stored after construction are picked up within the
  // five-second wait.
  EXPECT_TRUE(formtest::waitFor([this] { return !patterns.opened.isEmpty(); }, 5000));
  EXPECT_EQ(patterns.opened, QStringList{QStringLiteral("/p/z.tap")});
}

TEST_F(SerialMainFormFixture, SuspendClosesThePortAndTheNextWatchTickAfterResumeReopensIt) {
  auto form = makeForm();
  // A watch tick is what opens the serial port.
  form->tmComWatchTimer();
  ASSERT_TRUE(connection.isPortOpen());
  // Suspend closes the port once and stops both serial timers.
  form->HandlePowerBroadcast(TMainForm::PBT_APMSUSPEND);
  EXPECT_FALSE(connection.isPortOpen());
  EXPECT_EQ(connection.portCloses, 1);
  EXPECT_FALSE(form->tmComWatch->isActive());
  EXPECT_FALSE(form->tmCommReceive->isActive());
  // Any other event value leaves the form unchanged.
  form->HandlePowerBroadcast(99);  // other events: nothing
  EXPECT_FALSE(form->tmComWatch->isActive());

  // Resume restarts the watch timer and the 30 ms receive timer, but the port stays closed until
  // the watch opens it.
  form->HandlePowerBroadcast(TMainForm::PBT_APMRESUMESUSPEND);
  EXPECT_TRUE(form->tmComWatch->isActive());
  EXPECT_TRUE(form->tmCommReceive->isActive());
  EXPECT_EQ(form->tmCommReceive->interval(), 30);
  EXPECT_FALSE(connection.isPortOpen());  // not before the watch's tick
  form->tmComWatchTimer();
  EXPECT_TRUE(connection.isPortOpen());
}

TEST_F(SerialMainFormFixture, AUsbLinkWithoutDeviceIsToldOnceAndWatched) {
  // These flags make the connection act as a USB link with no device present.
  connection.serial = false;
  connection.deviceThere = false;
  // Started before makeForm(), because the box appears while the form is being built.
  auto seen = answerBoxes();
  auto form = makeForm();
  EXPECT_EQ(seen->count, 1);
  EXPECT_EQ(seen->caption, QStringLiteral("INFORMATION"));
  EXPECT_EQ(seen->text, QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable."));
  EXPECT_EQ(seen->icon, QMessageBox::Information);
  // Without a device, the form polls for it every 3000 ms and does not start the serial timers.
  EXPECT_TRUE(form->tmUSBwatch->isActive());
  EXPECT_EQ(form->tmUSBwatch->interval(), 3000);
  EXPECT_FALSE(form->tmComWatch->isActive());
  EXPECT_FALSE(form->tmCommReceive->isActive());
  // Suspend leaves the USB link alone.
  form->HandlePowerBroadcast(TMainForm::PBT_APMSUSPEND);
  // Suspend closes only a serial port, so with a USB link nothing is closed.
  EXPECT_EQ(connection.portCloses, 0);
  // The device comes: the watch stops and the receive indicator shows.
  connection.deviceThere = true;
  // A USB watch tick that finds the device stops the watch and shows the USB receive indicator.
  form->tmUSBwatchTimer();
  EXPECT_FALSE(form->tmUSBwatch->isActive());
  EXPECT_TRUE(form->pnlReceive->isVisible());
}

TEST_F(SerialMainFormFixture, SigtermRunsTheClosingStepsOnce) {
  auto form = makeForm();
  TMainForm* running = form.get();
  bool quitAsked = false;
  // The callback runs after the signal, and the test waits for it to run. running is captured by
  // reference, so the callback uses the live form.
  TerminationSignal termination([&running, &quitAsked] {
    running->EndSessionCleanup();
    quitAsked = true;
  });
  ASSERT_TRUE(termination.isInstalled());
  std::raise(SIGTERM);
  ASSERT_TRUE(formtest::waitFor([&] { return quitAsked; }));
  // Cleanup hides the window, shuts the connection down once, deletes the sidecar once, closes the
  // port, stops both watches and stores the window state.
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(connection.shutDowns, 1);
  EXPECT_EQ(patterns.sidecarDeletes, 1);
  EXPECT_GE(connection.portCloses, 1);
  EXPECT_FALSE(form->tmComWatch->isActive());
  EXPECT_FALSE(form->tmUSBwatch->isActive());
  EXPECT_TRUE(stored(QStringLiteral("WSTATE/mstate")).isValid());
  // A second request and the window's end add nothing.
  form->EndSessionCleanup();
  form.reset();
  EXPECT_EQ(connection.shutDowns, 1);
  EXPECT_EQ(patterns.sidecarDeletes, 1);
}

TEST_F(SerialMainFormFixture, TheLanguageMenuStoresTheChoiceAsksForARestartAndCloses) {
  struct Row {
    const char* what;
    bool english;
    bool module;
    const char* stored;
  } rows[] = {{"English", true, false, "1033"}, {"Other with the Japanese module", false, true, "1041"}};
  for (const Row& row : rows) {
    // The module is removed at the start of each row, so the English row runs without one.
    QFile::remove(QDir(modules.path()).filePath(QStringLiteral("zorvolink.jpn")));
    if (row.module) {
      // Opening the file for writing creates it empty, which is enough for the form to count the
      // module as present.
      QFile module(QDir(modules.path()).filePath(QStringLiteral("zorvolink.jpn")));
      ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    }
    // A Japanese system locale with stored 1033 makes the form start in English.
    options.systemLocale = QLocale(QStringLiteral("ja_JP"));
    store(QStringLiteral("FSTON/bfston"), QStringLiteral("0"));
    store(QStringLiteral("LOCALELANG/langlocale"), QStringLiteral("1033"));
    auto form = makeForm();
    // Without a module "Other" cannot be chosen at all.
    EXPECT_EQ(form->Japanese2->isEnabled(), row.module) << row.what;
    auto seen = answerBoxes();
    (row.english ? form->English2 : form->Japanese2)->trigger();
    EXPECT_EQ(seen->count, 1) << row.what;
    EXPECT_EQ(seen->text, QStringLiteral("Please restart this program.")) << row.what;
    EXPECT_EQ(seen->caption, QStringLiteral("INFORMATION")) << row.what;
    EXPECT_FALSE(form->isVisible()) << row.what;
    EXPECT_EQ(stored(QStringLiteral("LOCALELANG/langlocale")).toString(), QString::fromLatin1(row.stored)) << row.what;
  }
}

TEST_F(SerialMainFormFixture, AJapaneseModuleBesideTheProgramTranslatesTheWindow) {
  const QString module = QDir(modules.path()).filePath(QStringLiteral("zorvolink.jpn"));
  // Builds a module with two translations from the source table and writes it to the module path.
  ASSERT_TRUE(formtest::makeModule(
      formtest::translationSource({{"TMainForm.Caption", "ZORVO LINK", "ZORVO LINK JP"},
                                   {"TMainForm.tbtnOpen", "Pattern Open", "Open JP"}}),
      QDir(modules.path()).filePath(QStringLiteral("zorvolink.jpn.ts")), module));
  options.systemLocale = QLocale(QStringLiteral("ja_JP"));
  {
    auto form = makeForm();
    // With a Japanese system locale and the module present, the form picks 1041, stores it, and
    // applies the translated caption and button text.
    EXPECT_EQ(form->language(), 1041);
    EXPECT_EQ(stored(QStringLiteral("LOCALELANG/langlocale")).toString(), QStringLiteral("1041"));
    EXPECT_TRUE(form->Japanese2->isChecked());
    EXPECT_FALSE(form->English2->isChecked());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZORVO LINK JP"));
    EXPECT_EQ(form->control(C::tbtnOpen)->text(), QStringLiteral("Open JP"));
  }
  // A later start in English on this system offers the found language as "Other".
  store(QStringLiteral("LOCALELANG/langlocale"), QStringLiteral("1033"));
  auto form = makeForm();
  EXPECT_TRUE(form->English2->isChecked());
  EXPECT_TRUE(form->Japanese2->isEnabled());
  EXPECT_EQ(form->Japanese2->text(), QStringLiteral("Japanese"));
}

// The main window in both start modes draws at its designed size; with ZV_SCREENSHOT_DIR set,
// its pictures go to that folder (zorvolink-send.png, zorvolink-remote.png).
TEST_F(SerialMainFormFixture, Screenshots) {
  {
    auto form = makeForm();
    QCoreApplication::processEvents();
    const QImage send = form->grab().toImage();
    // The grab is at least the form's minimum size.
    EXPECT_GE(send.width(), 960);
    EXPECT_GE(send.height(), 600);
    formtest::saveScreenshot(*form, QStringLiteral("zorvolink-send"));
  }
  // The second picture is taken in remote mode.
  store(QStringLiteral("STARTSETTING/StartMode"), QStringLiteral("REMOTE"));
  auto form = makeForm();
  QCoreApplication::processEvents();
  const QImage remote = form->grab().toImage();
  EXPECT_FALSE(remote.isNull());
  formtest::saveScreenshot(*form, QStringLiteral("zorvolink-remote"));
}

TEST_F(SerialMainFormFixture, TheCommunicationSelectDialogRunsUntilItsFromNowOnIsTicked) {
  int shown = 0;
  // Called when FROMNOWON is not ticked. It stores method 1, as the dialog would after the
  // operator's choice.
  options.firstStartDialog = [this, &shown](TMainForm&) {
    ++shown;
    // The dialog stores the operator's choice: the USB link.
    store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
  };
  {
    auto form = makeForm();
    EXPECT_EQ(shown, 1);
    // The method is read again after the dialog: no port dialog for USB.
    EXPECT_FALSE(form->control(C::N232setting1)->isEnabled());
  }
  // With FROMNOWON ticked, the next start skips the dialog and the count stays at 1.
  store(QStringLiteral("FROMNOWON/cbFromNowOn"), QStringLiteral("1"));
  auto form = makeForm();
  EXPECT_EQ(shown, 1);
}

TEST_F(SerialMainFormFixture, SendsByMethod) {
  auto form = makeForm();
  const Bytes request = toBytes(CommandTemplate::StateRequest);
  struct Row {
    int method;
    TSendResult result;
    bool sent;
  };
  // Methods 0 and 2 send. Method 1 reports that USB is not ready. Any other value times out
  // without sending.
  const std::vector<Row> rows = {{0, srOk, true},           {2, srOk, true},          {1, srUsbNotReady, false},
                                 {5, srTimeOut, false},     {-1, srTimeOut, false},   {3, srTimeOut, false}};
  for (const Row& row : rows) {
    connection.blocks.clear();
    EXPECT_EQ(form->SendToMachine(row.method, request), row.result) << row.method;
    EXPECT_EQ(form->SendToMachineQuiet(row.method, request), row.result) << row.method;
    // Both calls reach the link when sending works, so a row that sends leaves two blocks.
    EXPECT_EQ(connection.blocks.size(), row.sent ? 2u : 0u) << row.method;
    // The form is enabled again after every send, whether it succeeded or not.
    EXPECT_TRUE(form->isEnabled()) << row.method;
  }
  // The machine state is kept exactly as set.
  form->SetMachineState(68);
  EXPECT_EQ(form->GetMachineState(), 68);
}

TEST_F(SerialMainFormFixture, TheWatchTicksEverySecond) {
  auto form = makeForm();
  EXPECT_EQ(form->tmComWatch->interval(), 1000);
  EXPECT_TRUE(form->tmComWatch->isActive());
  form->tmComWatchTimer();
  // A manual tick reaches the connection's watch once.
  EXPECT_EQ(connection.watchTicks, 1);
}

TEST_F(SerialMainFormFixture, TheLinkIsBuiltFromTheProgramsSettings) {
  // No connection is handed in, so makeMachineConnection builds a real link from the settings.
  options.connection = nullptr;
  options.makeConnection = makeMachineConnection;
  const QString device = folder.filePath(QStringLiteral("adapter"));
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("2"));
  store(QStringLiteral("USBCOMPORT/UsbComNumber"), QStringLiteral("3"));
  // Port number 3 with method 2 is read from key COM4, which points at a path where no device
  // exists.
  store(QStringLiteral("PORTMAP/COM4"), device);
  {
    auto form = makeForm();
    auto* link = dynamic_cast<SerialLink*>(&form->connection());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->line().device, device.toStdString());
    // The serial line uses the stored path at 240000 baud.
    EXPECT_EQ(link->line().baud, 240000);
    form->tmComWatchTimer();
    // With no device at that path, a watch tick leaves the port closed.
    EXPECT_FALSE(link->isPortOpen()) << "no device at the mapped path";
  }
  // The USB method: the machine's pipes in the device folder of the settings; none is set,
  // so there is no device and the operator is told.
  store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
  serialtest::RecordingBoxes boxes;
  auto form = makeForm();
  // Method 1 builds a USB link. No device is set for it, so the operator is told once, and a send
  // reports srUsbNotReady.
  EXPECT_NE(dynamic_cast<UsbLink*>(&form->connection()), nullptr);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable."));
  EXPECT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srUsbNotReady);
}
