// A whole hall at the main window: connections made while the program stood still are all
// taken, their windows come a few per turn and get what the machines sent meanwhile, in order;
// machines leaving at once have their windows closed a few per turn; a new window stands where
// QMdiArea itself would put it; machines beyond the connection cap are refused with one line,
// and windows are found by link and by name among hundreds.
#include <QApplication>
#include <QHash>
#include <QTimer>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTcpSocket>

#include <chrono>

#include "common/protocol/Frames.h"
#include "common/protocol/MachineLog.h"
#include "common/widgets/MdiTiling.h"
#include "lan/link/forms/MachineWindow.h"
#include "lan/link/forms/TMDIChild.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/ProgressWait.h"

using namespace std::chrono_literals;

namespace {

QHostAddress hallAddress(int index) { return QHostAddress(QStringLiteral("127.0.5.%1").arg(index + 1)); }

// Sockets connected one after another without the program's event loop running in between.
std::vector<std::unique_ptr<QTcpSocket>> connectWhileTheProgramStandsStill(quint16 port, int count) {
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  for (int i = 0; i < count; ++i) {
    auto socket = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(socket->bind(hallAddress(i)));
    socket->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket->waitForConnected(5000)) << i;
    sockets.push_back(std::move(socket));
  }
  return sockets;
}

QByteArray asArray(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// What the socket has received, read as it arrives.
bool receivesWithin(QTcpSocket& socket, const QByteArray& wanted, QByteArray& got) {
  return formtest::waitFor([&] {
    got += socket.readAll();
    return got.contains(wanted);
  });
}

int visibleDialogs() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QDialog*>(widget) && widget->isVisible()) ++count;
  return count;
}

// Where each MDI window stands when it is first shown.
class ShownPlaces : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* window = qobject_cast<QMdiSubWindow*>(watched); window && !places.contains(window))
        places.insert(window, window->pos());
    return false;
  }
  QHash<QMdiSubWindow*, QPoint> places;
};

class MachineHall : public MainFormFixture {
 protected:
  // Each read of the clock moves it on by 1 ms; a slice ends once 3 ms have gone: three
  // windows built or closed per slice.
  void threeWindowsPerSlice() {
    auto ticks = std::make_shared<int>(0);
    options.windowBudget = 3ms;
    options.windowClock = [ticks] {
      return std::chrono::steady_clock::time_point(std::chrono::milliseconds(++*ticks));
    };
  }
};

TEST_F(MachineHall, EveryMachineConnectingAtOnceGetsItsWindowInSlicesWithWhatItSentMeanwhile) {
  threeWindowsPerSlice();
  auto form = makeForm();
  ASSERT_TRUE(formtest::waitFor([&] { return form->IsServerActive(); }));

  constexpr int Machines = 10;
  auto sockets = connectWhileTheProgramStandsStill(form->server()->port(), Machines);
  // Two messages from every machine before any window can exist.
  for (auto& socket : sockets) {
    socket->write(asArray(buildMessageRecord("FIRST", 1, 2, 3, 4)));
    socket->write(asArray(buildMessageRecord("SECOND", 1, 2, 3, 5)));
    ASSERT_TRUE(socket->waitForBytesWritten(5000));
  }

  ASSERT_TRUE(formtest::waitFor([&] { return form->MachineWindows().size() == Machines; }, 30000))
      << form->MachineWindows().size() << " windows";
  EXPECT_EQ(form->WindowSlices(), 4);  // 3 + 3 + 3 + 1
  EXPECT_EQ(form->MachineWindowsWaiting(), 0);

  const QByteArray statusRequest = asArray(toBytes(CommandTemplate::MachineStatusRequest));
  for (int i = 0; i < Machines; ++i) {
    QByteArray got;
    EXPECT_TRUE(receivesWithin(*sockets[static_cast<std::size_t>(i)], statusRequest, got)) << "machine " << i;
    MachineWindow* window = form->MachineWindowOf(form->server()->linkFor(hallAddress(i)));
    ASSERT_TRUE(window) << i;
    // The frames sent before the window existed reach it in turns of their own, which may come
    // after the request.
    EXPECT_TRUE(formtest::waitFor([&] {
      const QStringList lines = window->LogLines();
      return lines.contains(QStringLiteral("02/01/03:04\tFIRST")) &&
             lines.contains(QStringLiteral("02/01/03:05\tSECOND"));
    })) << "machine " << i;
    const QStringList lines = window->LogLines();
    const auto first = lines.indexOf(QStringLiteral("02/01/03:04\tFIRST"));
    const auto second = lines.indexOf(QStringLiteral("02/01/03:05\tSECOND"));
    EXPECT_GE(first, 0) << "machine " << i << ": " << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(second, 0) << "machine " << i;
    EXPECT_LT(second, first) << "newest first";
  }
}

TEST_F(MachineHall, WhenEveryMachineLeavesAtOnceTheWindowsCloseInSlicesAndAreGone) {
  threeWindowsPerSlice();
  auto form = makeForm();
  form->resize(1400, 1000);  // room for the tiled windows: no scroll bar changes the area
  ASSERT_TRUE(formtest::waitFor([&] { return form->IsServerActive(); }));
  constexpr int Machines = 10;
  auto sockets = connectWhileTheProgramStandsStill(form->server()->port(), Machines);
  ASSERT_TRUE(formtest::waitFor([&] { return form->MachineWindows().size() == Machines; }, 30000));
  ASSERT_TRUE(formtest::waitFor([&] { return form->MachineWindowsWaiting() == 0; }));
  QList<QPointer<QWidget>> windows;
  QList<QPointer<QMdiSubWindow>> frames;
  for (MachineWindow* window : form->MachineWindows()) windows << window->widget();
  for (QMdiSubWindow* frame : form->mdiArea->subWindowList()) frames << frame;
  ASSERT_EQ(frames.size(), Machines);
  // The windows reach their tiled places a few per turn too, in one tiling.
  ASSERT_TRUE(formtest::waitFor([&] { return form->TilePasses() > 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(form->TilePasses(), 1);
  const QList<QMdiSubWindow*> tiled = form->mdiArea->subWindowList(QMdiArea::CreationOrder);
  const QList<QRect> places = tileRects(Machines, form->mdiArea->viewport()->rect(), TileMode::Vertical);
  for (int i = 0; i < Machines; ++i) EXPECT_EQ(tiled[i]->pos(), places[i].topLeft()) << "window " << i;

  // "Break": every link goes at once; the windows no longer stand for a machine, and close
  // three per turn.
  const int slicesBefore = form->WindowSlices();
  form->Break1->trigger();
  EXPECT_EQ(form->ConnectionCount(), 0);
  EXPECT_TRUE(form->MachineWindows().isEmpty());
  EXPECT_EQ(form->ActiveMachineLink(), nullptr);
  EXPECT_EQ(form->MachineWindowsClosing(), Machines);
  EXPECT_EQ(form->mdiArea->subWindowList().size(), Machines);
  for (const QPointer<QWidget>& window : windows) {
    auto& child = dynamic_cast<TMDIChild&>(*window);
    EXPECT_EQ(child.link(), nullptr) << "a departed window holds no link";
    for (QTimer* timer : {child.tmReceiveWait, child.tmPRD_ORDER, child.tmRecvDesignListTimer, child.tmSendPattern})
      EXPECT_FALSE(timer->isActive()) << qPrintable(timer->objectName()) << ": nothing asks the departed machine";
  }

  ASSERT_TRUE(formtest::waitFor([&] { return form->mdiArea->subWindowList().isEmpty(); }));
  EXPECT_EQ(form->WindowSlices() - slicesBefore, 4);  // 3 + 3 + 3 + 1
  EXPECT_EQ(form->MachineWindowsClosing(), 0);
  for (int i = 0; i < Machines; ++i) {
    EXPECT_TRUE(windows[i].isNull()) << "window " << i << " deleted";
    EXPECT_TRUE(frames[i].isNull()) << "frame " << i << " deleted";
  }
  form->fileWriter()->Flush();
  for (int i = 0; i < Machines; ++i) {
    QFile log(DataFolder::filePath(hallAddress(i).toString() + QStringLiteral(".lgh")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << i;
    EXPECT_TRUE(log.readLine().trimmed().endsWith("\tLog-out")) << "machine " << i;
  }
}

TEST_F(MachineHall, MachinesLeavingByThemselvesHaveTheirWindowsClosedAndDeleted) {
  threeWindowsPerSlice();
  auto form = makeForm();
  ASSERT_TRUE(formtest::waitFor([&] { return form->IsServerActive(); }));
  constexpr int Machines = 7;
  auto sockets = connectWhileTheProgramStandsStill(form->server()->port(), Machines);
  ASSERT_TRUE(formtest::waitFor([&] { return form->MachineWindows().size() == Machines; }, 30000));
  QList<QPointer<QWidget>> windows;
  for (MachineWindow* window : form->MachineWindows()) windows << window->widget();
  ASSERT_TRUE(formtest::waitFor([&] { return form->ActiveMachineWindow() != nullptr; }));
  const QPointer<QWidget> active = form->ActiveMachineWindow()->widget();

  // The active window's machine and three others leave; then the rest.
  constexpr int Leaving = 4;
  int others = 0;
  for (int i = 0; i < Machines; ++i)
    if (windows[i] == active || (windows[i] != active && others++ < Leaving - 1))
      sockets[static_cast<std::size_t>(i)]->disconnectFromHost();
  ASSERT_TRUE(formtest::waitFor([&] {
    return form->ConnectionCount() == Machines - Leaving && form->mdiArea->subWindowList().size() == Machines - Leaving;
  }));
  EXPECT_TRUE(active.isNull());
  MachineWindow* nowActive = form->ActiveMachineWindow();
  ASSERT_TRUE(nowActive) << "a window of a machine still there becomes the active one";
  EXPECT_TRUE(form->MachineWindows().contains(nowActive));
  EXPECT_EQ(form->server()->activeLink(), nowActive->link());

  for (auto& socket : sockets) socket->disconnectFromHost();
  ASSERT_TRUE(formtest::waitFor([&] {
    return form->ConnectionCount() == 0 && form->mdiArea->subWindowList().isEmpty();
  }));
  for (int i = 0; i < Machines; ++i) EXPECT_TRUE(windows[i].isNull()) << "window " << i << " deleted";
  EXPECT_EQ(form->MachineWindowsClosing(), 0);
  EXPECT_EQ(form->ActiveMachineWindow(), nullptr);
}

TEST_F(MachineHall, AMachineConnectingAgainWhileItsOldWindowWaitsToCloseGetsAFreshWindow) {
  threeWindowsPerSlice();
  auto form = makeForm();
  ASSERT_TRUE(formtest::waitFor([&] { return form->IsServerActive(); }));
  constexpr int Machines = 7;
  auto sockets = connectWhileTheProgramStandsStill(form->server()->port(), Machines);
  ASSERT_TRUE(formtest::waitFor([&] { return form->MachineWindows().size() == Machines; }, 30000));
  const QString name = hallAddress(0).toString();
  MachineLink* oldLink = form->server()->linkFor(hallAddress(0));
  const QPointer<QWidget> oldWindow = form->MachineWindowNamed(name)->widget();
  ASSERT_TRUE(oldWindow);

  // While the program stands still, every machine leaves and the first one comes back from its
  // address with a message for its log: the old windows are all waiting to close when the new
  // connection is taken.
  for (auto& socket : sockets) socket->abort();
  QTcpSocket again;
  ASSERT_TRUE(again.bind(hallAddress(0)));
  again.connectToHost(QHostAddress::LocalHost, form->server()->port());
  ASSERT_TRUE(again.waitForConnected(5000));
  again.write(asArray(buildMessageRecord("BACK", 1, 2, 3, 6)));
  ASSERT_TRUE(again.waitForBytesWritten(5000));

  ASSERT_TRUE(formtest::waitFor([&] {
    MachineLink* link = form->server()->linkFor(hallAddress(0));
    return form->ConnectionCount() == 1 && link && link != oldLink && form->MachineWindowOf(link);
  }));
  MachineLink* link = form->server()->linkFor(hallAddress(0));
  auto* window = dynamic_cast<TMDIChild*>(form->MachineWindowNamed(name));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->link(), link);
  EXPECT_NE(window, oldWindow.data());
  EXPECT_EQ(form->MachineWindows(), QList<MachineWindow*>{window});
  // The new window asks its machine for its status, and got what the machine sent before it
  // existed, after the old window's last line.
  QByteArray got;
  EXPECT_TRUE(receivesWithin(again, asArray(toBytes(CommandTemplate::MachineStatusRequest)), got));
  // The kept frame reaches the window in a turn of its own, which may come after the request.
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().contains(QStringLiteral("02/01/03:06\tBACK")); }))
      << window->LogLines().join(QLatin1Char('|')).toStdString();
  const QStringList lines = window->LogLines();
  const auto back = lines.indexOf(QStringLiteral("02/01/03:06\tBACK"));
  ASSERT_GE(back, 0) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(lines.value(back + 1).endsWith(QStringLiteral("\tLog-out")))
      << lines.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(formtest::waitFor([&] { return form->mdiArea->subWindowList().size() == 1; }));
  EXPECT_TRUE(oldWindow.isNull());
  EXPECT_EQ(form->ActiveMachineWindow(), window);
}

// Before the windows are tiled, a new machine window stands where QMdiArea's own placement
// puts a window of its size into an area holding the earlier ones: the first free place, row
// by row from the top left.
TEST_F(MachineHall, ANewWindowStandsWhereTheAreaWouldPlaceIt) {
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  const QSize size(300, 190);
  const QRect room = area.viewport()->rect();
  const int columns = room.width() / size.width();
  const int rows = room.height() / size.height();
  ASSERT_GE(columns * rows, 6);
  for (int i = 0; i < columns * rows; ++i) {
    auto* widget = new QWidget;
    widget->setFixedSize(size);
    QMdiSubWindow* window = area.addSubWindow(widget, Qt::SubWindow | Qt::FramelessWindowHint);
    window->show();
    EXPECT_EQ(window->pos(), TMainForm::NewWindowPlace(i, window->size(), room)) << "window " << i;
  }
  // Once every place is taken, the grid starts again a little lower and to the right.
  EXPECT_EQ(TMainForm::NewWindowPlace(columns * rows, size, room), QPoint(24, 24));
  EXPECT_EQ(TMainForm::NewWindowPlace(columns * rows + 1, size, room), QPoint(size.width() + 24, 24));
  EXPECT_EQ(TMainForm::NewWindowPlace(8 * columns * rows, size, room), QPoint(0, 0));
  // A window larger than the area stands at its corner.
  EXPECT_EQ(TMainForm::NewWindowPlace(3, QSize(2000, 2000), QRect(5, 7, 100, 100)), QPoint(5 + 3 * 24, 7 + 3 * 24));
}

TEST_F(MachineHall, MachineWindowsStandWhereTheAreaWouldPlaceThemBeforeTheyAreTiled) {
  threeWindowsPerSlice();
  auto form = makeForm();
  form->resize(1400, 1000);
  ASSERT_TRUE(formtest::waitFor([&] { return form->IsServerActive(); }));
  // Each window's place as it is first shown, before any tiling.
  ShownPlaces shown;
  qApp->installEventFilter(&shown);
  constexpr int Machines = 5;
  auto sockets = connectWhileTheProgramStandsStill(form->server()->port(), Machines);
  ASSERT_TRUE(formtest::waitFor([&] { return form->MachineWindows().size() == Machines; }, 30000));
  qApp->removeEventFilter(&shown);
  const QList<QMdiSubWindow*> windows = form->mdiArea->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(shown.places.size(), Machines);
  for (int i = 0; i < Machines; ++i)
    EXPECT_EQ(shown.places.value(windows[i]),
              TMainForm::NewWindowPlace(i, windows[i]->size(), form->mdiArea->viewport()->rect()))
        << "window " << i;
}

TEST_F(MachineHall, MachinesBeyondTheCapAreRefusedWithOneLineAndServedAgainWhenOthersLeave) {
  int capWarnings = 0;
  static int* counter = nullptr;
  counter = &capWarnings;
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.contains(QStringLiteral("open-file limit")) && counter) ++*counter;
  });
  auto form = makeForm();
  form->server()->setConnectionCap(2);
  auto a = connectMachine(*form, "127.0.0.2");
  auto b = connectMachine(*form, "127.0.0.3");

  std::vector<std::unique_ptr<QTcpSocket>> beyond;
  for (int i = 0; i < 3; ++i) {
    beyond.push_back(std::make_unique<QTcpSocket>());
    ASSERT_TRUE(beyond.back()->bind(hallAddress(i)));
    beyond.back()->connectToHost(QHostAddress::LocalHost, form->server()->port());
  }
  const bool allClosed = formtest::waitFor([&] {
    return std::all_of(beyond.begin(), beyond.end(),
                       [](const auto& socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
  });
  qInstallMessageHandler(previous);
  counter = nullptr;
  ASSERT_TRUE(allClosed);
  EXPECT_EQ(form->ConnectionCount(), 2);
  EXPECT_EQ(form->MachineWindows().size(), 2);
  EXPECT_EQ(form->server()->refusedCount(), 3);
  EXPECT_TRUE(form->lblRefused->isVisible());
  EXPECT_EQ(form->lblRefused->text(), QStringLiteral("Machines refused: 3 (no more than 2 connections can be served)"));
  EXPECT_EQ(capWarnings, 1);
  EXPECT_EQ(visibleDialogs(), 0);

  // One leaves: the next one is served with a window of its own.
  a->disconnectFromHost();
  ASSERT_TRUE(formtest::waitFor([&] { return form->ConnectionCount() == 1; }));
  auto later = connectMachine(*form, "127.0.0.9");
  EXPECT_EQ(form->MachineWindows().size(), 2);
  EXPECT_EQ(form->server()->refusedCount(), 3);
}

TEST_F(MachineHall, WindowsAreFoundByLinkAndByNameAmongHundreds) {
  auto form = makeForm();
  ASSERT_TRUE(formtest::waitFor([&] { return form->IsServerActive(); }));
  constexpr int Machines = 200;
  auto sockets = connectWhileTheProgramStandsStill(form->server()->port(), Machines);
  // The windows open a few per turn: however slowly a busy machine opens them, the hall is
  // still opening while their count rises.
  ASSERT_TRUE(progresswait::waitWhileProgressing([&] { return form->MachineWindows().size() == Machines; },
                                                 [&] { return form->MachineWindows().size(); },
                                                 progresswait::ConnectingIdle))
      << form->MachineWindows().size() << " windows";

  const QList<MachineWindow*> windows = form->MachineWindows();
  for (int i = 0; i < Machines; ++i) {
    MachineLink* link = form->server()->linkFor(hallAddress(i));
    ASSERT_TRUE(link) << i;
    MachineWindow* window = form->MachineWindowOf(link);
    ASSERT_TRUE(window) << i;
    EXPECT_EQ(window->link(), link) << i;
    EXPECT_EQ(form->server()->linkNamed(hallAddress(i).toString()), link) << i;
    EXPECT_EQ(form->MachineWindowNamed(hallAddress(i).toString()), window) << i;
    EXPECT_EQ(windows.value(i), window) << "windows in the order the machines connected: " << i;
  }
  EXPECT_EQ(form->MachineWindowNamed(QStringLiteral("127.0.9.9")), nullptr);

  // A machine that leaves is no longer found.
  MachineLink* leaving = form->server()->linkFor(hallAddress(7));
  sockets[7]->disconnectFromHost();
  ASSERT_TRUE(formtest::waitFor([&] { return form->ConnectionCount() == Machines - 1; }));
  EXPECT_EQ(form->server()->linkFor(hallAddress(7)), nullptr);
  EXPECT_EQ(form->MachineWindowNamed(hallAddress(7).toString()), nullptr);
  EXPECT_EQ(form->MachineWindowOf(leaving), nullptr);
  EXPECT_EQ(form->MachineWindows().size(), Machines - 1);
}

}  // namespace
