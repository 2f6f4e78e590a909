#pragma once
// A main window with its own settings, data folder and machine list, on a port the system
// chooses, and machines simulated by plain sockets from addresses of their own.

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "common/services/DataFolder.h"
#include "tests/support/FormTestSupport.h"
#include "lan/link/MachineLink.h"  // before LanServer.h, which needs it complete
#include "common/core/Settings.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineList.h"
#include "lan/link/forms/TMainForm.h"

class MainFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DataFolder::set(data.filePath(QStringLiteral("data"))));
    QFile hosts(data.filePath(QStringLiteral("machines.hosts")));
    ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
    hosts.write("127.0.0.2   MACHINE-A\n127.0.0.3   MACHINE-B\n");
    hosts.close();
    machineList = std::make_unique<MachineList>(data.filePath(QStringLiteral("machines.hosts")),
                                                data.filePath(QStringLiteral("no-system-hosts")));
    settings.writeText("FSTON", "bfston", "0");
    options.settings = &settings;
    options.machineList = machineList.get();
    options.port = 0;
    options.systemLocale = QLocale(QStringLiteral("en_US"));
    options.moduleFolder = modules.path();
  }

  std::unique_ptr<TMainForm> makeForm() {
    auto form = std::make_unique<TMainForm>(options);
    form->show();
    return form;
  }

  // A machine connecting from `address`; waits until the main window has taken it.
  std::unique_ptr<QTcpSocket> connectMachine(TMainForm& form, const char* address) {
    auto socket = std::make_unique<QTcpSocket>();
    const int before = form.ConnectionCount();
    // A machine connecting again is taken once its new link, not the old one, has a window.
    const QPointer<MachineLink> previous = form.server()->linkFor(QHostAddress(QString::fromLatin1(address)));
    const bool replacing = previous != nullptr;
    EXPECT_TRUE(socket->bind(QHostAddress(QString::fromLatin1(address))));
    socket->connectToHost(QHostAddress::LocalHost, form.server()->port());
    EXPECT_TRUE(socket->waitForConnected(10000));
    const int expected = replacing ? before : before + 1;
    EXPECT_TRUE(formtest::waitFor([&] {
      MachineLink* link = form.server()->linkFor(QHostAddress(QString::fromLatin1(address)));
      return form.ConnectionCount() == expected && link != nullptr && link != previous.data() &&
             form.MachineWindowOf(link);
    }));
    return socket;
  }

  QTemporaryDir data;
  QTemporaryDir modules;
  MemorySettingsStore settings;
  std::unique_ptr<MachineList> machineList;
  TMainForm::Options options;
};
