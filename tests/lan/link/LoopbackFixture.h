#pragma once
// A server on an ephemeral loopback port and simulated machines that connect to it from
// addresses of their own, named through a temporary machine list.

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "common/protocol/Frames.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "tools/simulator/SimulatedMachine.h"

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QFile list(folder.filePath("machines.hosts"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("# machines of the hall\n"
               "127.0.0.2        HEAD_A\n"
               "127.0.0.3        HEAD_B\n"
               "127.0.0.5        TWIN\n"
               "127.0.0.6        TWIN\n");
    list.close();
    names = std::make_unique<MachineList>(folder.filePath("machines.hosts"), folder.filePath("no-hosts"));
    server = std::make_unique<LanServer>(names.get());
    ASSERT_TRUE(server->open(0)) << server->errorString().toStdString();
  }

  void TearDown() override {
    machines.clear();
    server.reset();
  }

  SimulatedMachine& machine() {
    machines.push_back(std::make_unique<SimulatedMachine>());
    return *machines.back();
  }

  // Connects the machine from the local address and returns its link on the server.
  MachineLink* connect(SimulatedMachine& simulated, const char* localAddress) {
    QSignalSpy spy(server.get(), &LanServer::machineConnected);
    simulated.connectToServer(QHostAddress::LocalHost, server->port(), QHostAddress(QString::fromLatin1(localAddress)));
    if (!spy.wait(5000)) return nullptr;
    return spy.takeFirst().at(0).value<MachineLink*>();
  }

  QTemporaryDir folder;
  std::unique_ptr<MachineList> names;
  std::unique_ptr<LanServer> server;
  std::vector<std::unique_ptr<SimulatedMachine>> machines;
};

inline QByteArray asBytes(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The drain pattern: frames of one connection arrive in order, so once a marker sent after
// everything else has reached the machine, nothing sent before it can still be on its way.
// The marker is a request no machine answers (type 'R', letters "ZZZ").
inline bool isDrainMarker(const QByteArray& frame) { return frame.contains("ZZZ"); }
inline bool drain(MachineLink* link, const SimulatedMachine& machine) {
  static const Bytes marker = buildCommandFrame('R', "ZZZ", {});
  const auto before = machine.received().size();
  link->send(ByteView(marker));
  // Frames the program sends after the marker (a window's timer) may follow it at once.
  return QTest::qWaitFor(
      [&] {
        const QList<QByteArray>& got = machine.received();
        for (auto i = before; i < got.size(); ++i)
          if (isDrainMarker(got[i])) return true;
        return false;
      },
      10000);
}
