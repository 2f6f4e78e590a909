/*
 * Provides a gtest fixture that opens a TfrmEnvironment on a temporary folder and an in-memory
 * settings store, with each host callback wired to a plain field. Tests set those fields to
 * control what the dialog reads, such as server state, access folder and production control. They
 * read the same fields to check what it did: the port, the window mode, and the repaint and reset
 * counts. Changes to host members must come before open(), which hands host to the dialog's
 * constructor.
 */
#pragma once
// An environment options dialog over a temporary machine list, search list and settings, with
// a host that records what the dialog asked of the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

#include "common/core/Settings.h"
#include "lan/link/folders/TfrmEnvironment.h"
#include "lan/ui/TfrmMessage.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

class EnvironmentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host.settings = &settings;
    host.machineListPath = QString::fromStdString((folder / "machines.hosts").string());
    host.searchListPath = QString::fromStdString((folder / "Design_DB.txt").string());
    host.startFolder = QString::fromStdString(folder.path().string());
    // Each callback captures this, so it reads or writes the fixture field at the moment the
    // dialog calls it, not a value taken in SetUp.
    host.IsServerActive = [this] { return serverActive; };
    host.SetServerPort = [this](int port) { serverPort = port; };
    host.SetMachineWindowMode = [this](int mode) { machineWindowMode = mode; };
    host.RepaintMachineWindows = [this] { ++repaints; };
    host.AccessFolder = [this] { return accessFolder; };
    host.SetAccessFolder = [this](const QString& chosen) { accessFolder = chosen; };
    host.ProductionControl = [this] { return productionControl; };
    // The folder is only reported, never made here; a test that needs it to exist creates it
    // itself.
    host.ProductionFolder = [this] { return QString::fromStdString((folder / "Production").string()); };
    host.ResetProductionData = [this] { ++productionResets; };
    settings.writeText("ETHPORT", "ethAdrs3", "10");
    settings.writeText("ETHPORT", "ethAdrs2", "0");
    settings.writeText("ETHPORT", "ethAdrs1", "0");
    settings.writeText("ETHPORT", "ethAdrs0", "1");
  }

  std::unique_ptr<TfrmEnvironment> open() {
    auto dialog = std::make_unique<TfrmEnvironment>(host);
    // Shown so that visibility and tab geometry checks see a laid-out window.
    dialog->show();
    return dialog;
  }

  // Answers the next `count` OK boxes, noting their texts; then runs `act`.
  std::shared_ptr<QStringList> answerBoxes(int count) {
    // Shared so that handlers still pending after this call returns append to the same list the
    // test reads.
    auto texts = std::make_shared<QStringList>();
    answerNext(texts, count);
    return texts;
  }

  // Chains one handler per box: on a message box it records the label, queues the handler for the
  // next box, then clicks OK. Any other modal window is marked and closed, and that ends the
  // chain.
  static void answerNext(const std::shared_ptr<QStringList>& texts, int left) {
    if (left <= 0) return;
    formtest::whenModalShows([texts, left](QWidget* modal) {
      if (auto* box = qobject_cast<TfrmMessage*>(modal)) {
        texts->append(box->lblMessage->text());
        // Queued before the click, since clicking OK may lead straight to the next box.
        answerNext(texts, left - 1);
        box->btnOk->click();
      } else {
        texts->append(QStringLiteral("<other window>"));
        modal->close();
      }
    });
  }

  static void type(QLineEdit* edit, const QString& text) {
    // Cleared first, so each key passes through the field's checks as if typed into an empty
    // field.
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  TempFolder folder;
  MemorySettingsStore settings;
  EnvironmentHost host;
  bool serverActive = false;
  int serverPort = 0;
  int machineWindowMode = -1;
  int repaints = 0;
  QString accessFolder;
  bool productionControl = false;
  int productionResets = 0;
};
