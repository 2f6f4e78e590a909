// The main window under load: a machine that floods it with bad frames, a receive check that
// times out again and again, many machines connecting at once. No box nests in another, no
// message piles up, and the windows are tiled once however many arrive together.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>

#include <chrono>

#include "common/widgets/MdiTiling.h"
#include "common/widgets/MessageBoxes.h"
#include "lan/ui/TfrmMessage.h"
#include "tests/lan/link/ManualReceiveCheckTimer.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/ProgressWait.h"
#include "tools/simulator/SimulatedMachine.h"

using namespace std::chrono_literals;

namespace {

QList<TfrmMessage*> shownBoxes() {
  QList<TfrmMessage*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<TfrmMessage*>(widget); box && box->isVisible()) boxes << box;
  return boxes;
}

// A page of the pattern list numbered past the last page (page 1 of a list whose last page
// is 0): 31 bytes, a bad page.
Bytes pageBeyondTheLast() {
  Bytes page = machineFrame('M', "PPM", 31);
  page[11] = 0;  // last page
  page[12] = 1;  // this page
  page[29] = 0x0D;
  return page;
}

class MachinesUnderLoad : public MainFormFixture {
 protected:
  void TearDown() override {
    for (TfrmMessage* box : shownBoxes()) box->reject();
    // The posted boxes' bookkeeping ends with their boxes.
    formtest::waitFor([] { return PostedBoxCount() == 0; }, 2000);
  }
};

TEST_F(MachinesUnderLoad, TenThousandBadPagesFromOneMachineBringOneBox) {
  auto form = makeForm();
  SimulatedMachine flooding;
  const QHostAddress from(QStringLiteral("127.0.0.2"));
  flooding.connectToServer(QHostAddress::LocalHost, form->server()->port(), from);
  MachineLink* link = nullptr;
  ASSERT_TRUE(formtest::waitFor([&] {
    link = form->server()->linkFor(from);
    return link && form->MachineWindowOf(link);
  }));
  QPointer<MachineLink> guard(link);
  int pagesSeen = 0;
  QObject::connect(link, &MachineLink::frameReceived, link, [&pagesSeen](const QByteArray& frame) {
    if (frame.mid(6, 3) == "PPM") ++pagesSeen;
  });
  // The largest number of boxes up at any moment of the flood.
  int mostBoxes = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&mostBoxes] { mostBoxes = std::max(mostBoxes, int(shownBoxes().size())); });
  watch.start(1);

  constexpr int Pages = 10000;
  const Bytes page = pageBeyondTheLast();
  flooding.setCoalesce(true);
  for (int i = 0; i < Pages; ++i) flooding.sendFrame(page);
  flooding.flush();
  ASSERT_TRUE(progresswait::waitWhileProgressing([&] { return pagesSeen == Pages; }, [&] { return pagesSeen; }, 20s))
      << pagesSeen << " pages handled";
  ASSERT_TRUE(formtest::waitFor([] { return !shownBoxes().isEmpty(); }));
  watch.stop();

  ASSERT_TRUE(guard);
  EXPECT_EQ(form->ConnectionCount(), 1);
  const QList<TfrmMessage*> boxes = shownBoxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_LE(mostBoxes, 1);
  EXPECT_EQ(PostedBoxCount(), 1);
  EXPECT_EQ(boxes.front()->windowTitle(), QStringLiteral("ERROR"));
  // The one box counts the pages it stands for.
  EXPECT_EQ(boxes.front()->lblMessage->text(), QStringLiteral("No receiving data.\n\n(%1 times)").arg(Pages));
  // Shown without a loop of its own, over the program's windows.
  EXPECT_EQ(QApplication::activeModalWidget(), boxes.front());

  // Once answered, the next bad page brings a box again.
  QPointer<TfrmMessage> first = boxes.front();
  first->btnOk->click();
  ASSERT_TRUE(formtest::waitFor([&] { return first.isNull() && PostedBoxCount() == 0; }));
  flooding.sendFrame(page);
  flooding.flush();
  ASSERT_TRUE(formtest::waitFor([] { return shownBoxes().size() == 1; }));
  EXPECT_EQ(pagesSeen, Pages + 1);
}

TEST_F(MachinesUnderLoad, FramesThatTimeOutAgainAndAgainBringOneBox) {
  auto form = makeForm();
  auto machine = connectMachine(*form, "127.0.0.2");
  MachineLink* link = form->server()->linkFor(QHostAddress(QStringLiteral("127.0.0.2")));
  ASSERT_TRUE(link);
  auto now = std::make_shared<FrameAssembler::TimePoint>(FrameAssembler::Clock::now());
  link->setClock([now] { return *now; });
  auto timer = std::make_unique<ManualReceiveCheckTimer>();
  ManualReceiveCheckTimer* check = timer.get();
  link->setReceiveCheckTimer(std::move(timer));
  QSignalSpy timedOut(link, &MachineLink::receiveTimedOut);

  // Three frames, each cut off after its header; the bytes stop for 5 s each time.
  for (int i = 0; i < 3; ++i) {
    machine->write(QByteArray::fromHex("553e554d200050"));  // 'U' '>' 'U' 'M', 32 bytes announced
    ASSERT_TRUE(machine->waitForBytesWritten(5000));
    ASSERT_TRUE(formtest::waitFor([&] { return link->receiveInProgress() && check->isActive(); }));
    *now += 5s;
    check->fireNow();
    EXPECT_EQ(timedOut.count(), i + 1);
    EXPECT_FALSE(link->receiveInProgress());
  }
  ASSERT_TRUE(formtest::waitFor([] { return !shownBoxes().isEmpty(); }));
  // Nothing else is on its way.
  QCoreApplication::processEvents();
  const QList<TfrmMessage*> boxes = shownBoxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(PostedBoxCount(), 1);
  EXPECT_EQ(boxes.front()->windowTitle(), QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.front()->lblMessage->text(), QStringLiteral("It could not get data.\n\n(3 times)"));
  EXPECT_EQ(form->ConnectionCount(), 1);
}

TEST_F(MachinesUnderLoad, MachinesConnectingInOneTurnAreTiledOnce) {
  auto form = makeForm();
  form->resize(1400, 1000);
  ASSERT_TRUE(formtest::waitFor([&] { return form->IsServerActive(); }));
  const int passesBefore = form->TilePasses();

  // The connections are made while the program's event loop stands still, so the server
  // takes them all in one turn.
  constexpr int Machines = 8;
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  for (int i = 0; i < Machines; ++i) {
    auto socket = std::make_unique<QTcpSocket>();
    ASSERT_TRUE(socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i))));
    socket->connectToHost(QHostAddress::LocalHost, form->server()->port());
    ASSERT_TRUE(socket->waitForConnected(5000));
    sockets.push_back(std::move(socket));
  }
  ASSERT_TRUE(formtest::waitFor([&] {
    return form->ConnectionCount() == Machines && form->MachineWindows().size() == Machines &&
           form->TilePasses() > passesBefore;
  }));
  QCoreApplication::processEvents();
  EXPECT_EQ(form->TilePasses(), passesBefore + 1);

  // And that one tiling placed every window (a machine window keeps its own size).
  const QList<QMdiSubWindow*> windows = form->mdiArea->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), Machines);
  const QList<QRect> places = tileRects(Machines, form->mdiArea->viewport()->rect(), TileMode::Vertical);
  for (int i = 0; i < Machines; ++i) EXPECT_EQ(windows[i]->pos(), places[i].topLeft()) << "window " << i;
}

}  // namespace
