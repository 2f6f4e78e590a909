#pragma once
// A LAN server and simulated machines over loopback, for the transfer tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/protocol/transfer/DesignListCache.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "lan/link/transfer/DesignListCacheService.h"
#include "lan/link/transfer/DesignTransfer.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SimulatedDesignReceiver.h"
#include "tools/simulator/SimulatedMachine.h"

// Runs the event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(1);
  }
  return true;
}

// A file whose bytes follow a pattern that differs from block to block.
inline std::string patterned(std::size_t size, unsigned seed = 7) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * seed + i / 3072 + 1) & 0xFF);
  return bytes;
}

inline QByteArray qbytes(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// A sidecar as the machine knows it: the signature, then anything.
inline std::string sidecarBytes() {
  std::string bytes = patterned(3072, 13);
  bytes[0] = '\x55';
  bytes[1] = '\xAA';
  bytes[2] = '\x55';
  bytes[3] = '\xAA';
  return bytes;
}

struct Machine {
  SimulatedMachine* simulator = nullptr;
  SimulatedDesignReceiver* receiver = nullptr;
  QPointer<MachineLink> link;
};

class TransferLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBytes(folder / "machines.hosts", "");
    writeBytes(folder / "hosts", "");
    names = std::make_unique<MachineList>(QString::fromStdString((folder / "machines.hosts").string()),
                                          QString::fromStdString((folder / "hosts").string()));
    server = std::make_unique<LanServer>(names.get());
    ASSERT_TRUE(server->open(0));
    std::filesystem::create_directories(folder / "data");
    cache = std::make_unique<DesignListCache>(folder / "data", nullptr);
    DesignListCacheService::setInstance(cache.get());
  }

  void TearDown() override {
    DesignListCacheService::setInstance(nullptr);
    for (Machine& machine : machines) delete machine.simulator;
    machines.clear();
    server->close();
    waitUntil([&] { return server->connectionCount() == 0; }, 5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.reset();
  }

  // A machine connected from 127.0.0.<n>, its link on the server side.
  // routeAnswers: hand the block answers to the transfer as a machine window does.
  Machine& connectMachine(int n = 1, bool routeAnswers = true) {
    Machine machine;
    machine.simulator = new SimulatedMachine;
    machine.receiver = new SimulatedDesignReceiver(machine.simulator);
    const QHostAddress local(QStringLiteral("127.0.0.%1").arg(n));
    machine.simulator->connectToServer(QHostAddress(QHostAddress::LocalHost), server->port(), local);
    const bool linked = waitUntil([&] { return server->linkFor(local) != nullptr; });
    EXPECT_TRUE(linked);
    machine.link = server->linkFor(local);
    if (machine.link && routeAnswers) {
      // What the machine window does with the block answers of its machine.
      MachineLink* link = machine.link;
      QObject::connect(link, &MachineLink::frameReceived, link, [link](const QByteArray& frame) {
        if (frameViewOf(frame).is('M', "PPR")) DesignTransfer::of(link)->onAcknowledge(frame);
      });
    }
    machines.push_back(machine);
    return machines.back();
  }

  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    writeBytes(folder / name, bytes);
    return folder / name;
  }

  static QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

  TempFolder folder;
  std::unique_ptr<MachineList> names;
  std::unique_ptr<LanServer> server;
  std::unique_ptr<DesignListCache> cache;
  std::deque<Machine> machines;  // references stay valid as machines are added
};

// What a transfer reported at its end.
struct Ending {
  bool ended = false;
  DesignTransfer::Outcome outcome = DesignTransfer::Outcome::NotStarted;
  QString message;
  int count = 0;

  QObject context;  // the connection ends with this record

  void watch(DesignTransfer* transfer) {
    QObject::connect(transfer, &DesignTransfer::finished, &context,
                     [this](DesignTransfer::Outcome o, const QString& m) {
                       ended = true;
                       outcome = o;
                       message = m;
                       ++count;
                     });
  }
};
