// A whole hall at the main window: connections made while the program stood still are all
// taken, their windows come a few per turn and get what the machines sent meanwhile, in order;
// machines beyond the connection cap are refused with one line, and windows are found by
// link and by name among hundreds.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QTcpSocket>

#include <chrono>

#include "common/protocol/Frames.h"
#include "common/protocol/MachineLog.h"
#include "lan/link/forms/MachineWindow.h"
#include "tests/lan/link/forms/MainFormFixture.h"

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

class MachineHall : public MainFormFixture {};

TEST_F(MachineHall, EveryMachineConnectingAtOnceGetsItsWindowInSlicesWithWhatItSentMeanwhile) {
  // Each read of the clock moves it on by 1 ms; a slice ends once 3 ms have gone: three
  // windows per slice.
  auto ticks = std::make_shared<int>(0);
  options.windowBudget = 3ms;
  options.windowClock = [ticks] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(++*ticks)); };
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
    const QStringList lines = window->LogLines();
    const auto first = lines.indexOf(QStringLiteral("02/01/03:04\tFIRST"));
    const auto second = lines.indexOf(QStringLiteral("02/01/03:05\tSECOND"));
    EXPECT_GE(first, 0) << "machine " << i << ": " << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(second, 0) << "machine " << i;
    EXPECT_LT(second, first) << "newest first";
  }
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
  ASSERT_TRUE(formtest::waitFor([&] { return form->MachineWindows().size() == Machines; }, 120000))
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
