/*
 * Provides a fixture that builds a serial main window from options filled in by SetUp. The options
 * point at an ini file in a temporary folder, at a connection fake and a pattern-file fake that
 * the fixture owns, at the en_US locale and at an empty module folder. The fakes touch no device
 * or file: they count calls and record arguments in public fields that tests read afterwards. A
 * test can write settings with store() or change the options before calling makeForm.
 */
#pragma once
// A serial main window over its own settings file, with a connection and pattern files that
// record what the window asks of them.

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "serial/app/TMainForm.h"
#include "serial/link/MachineConnection.h"
#include "serial/patterns/PatternFiles.h"
#include "tests/support/FormTestSupport.h"

// Reports success from every send and from every ready check, keeps a copy of each block, and
// tracks the port only through portOpen: watchPort sets it, while closePort and shutDown clear it.
class FakeConnection final : public MachineConnection {
 public:
  bool usesSerialPort() const override { return serial; }
  bool start() override {
    ++starts;
    return deviceThere;
  }
  bool retryUsb() override { return deviceThere; }
  void watchPort() override {
    ++watchTicks;
    portOpen = true;
  }
  void pollReceive() override { ++polls; }
  bool isPortOpen() const override { return portOpen; }
  void closePort() override {
    ++portCloses;
    portOpen = false;
  }
  void shutDown() override {
    ++shutDowns;
    portOpen = false;
  }
  TSendResult send(ByteView block) override {
    blocks.emplace_back(block.begin(), block.end());
    return srOk;
  }
  // The check leaves the state the machine would answer (readyState; none: no answer).
  TSendResult CheckMachineReady() override {
    ++readyChecks;
    if (readyState >= 0) state = readyState;
    return srOk;
  }
  int machineState() const override { return state; }
  void setMachineState(int value) override { state = value; }
  bool sendError() const override { return false; }
  void StopUsbLink() override {}
  void ResetUsbReceiveState() override {}
  void setFrameHandler(FrameHandler handler) override { frames = std::move(handler); }
  void setLinkEventHandler(LinkEventHandler handler) override { linkEvents = std::move(handler); }

  std::vector<Bytes> blocks;
  FrameHandler frames;
  LinkEventHandler linkEvents;
  // Starts at 255 and changes only through setMachineState or through a ready check with
  // readyState of 0 or more.
  int state = 255;
  int readyState = -1;
  int readyChecks = 0;
  bool serial = true;
  // Drives the results of both start and retryUsb.
  bool deviceThere = true;
  bool portOpen = false;
  int starts = 0;
  int watchTicks = 0;
  int polls = 0;
  int portCloses = 0;
  int shutDowns = 0;
};

// Every open call reports success; chosenDialects grows in step with chosen, so equal indexes
// belong together.
class RecordingPatternFiles final : public PatternFiles {
 public:
  bool OpenPatternFile(const QString& path) override {
    opened << path;
    return true;
  }
  bool OpenChosenPattern(const QString& path, TapeDialect tapeDialect) override {
    chosen << path;
    chosenDialects.push_back(tapeDialect);
    return true;
  }
  void OpenDroppedFiles(const QStringList& paths) override { dropped << paths; }
  void DeleteTempSidecars() override { ++sidecarDeletes; }

  QStringList opened;
  QStringList dropped;
  QStringList chosen;
  std::vector<TapeDialect> chosenDialects;
  int sidecarDeletes = 0;
};

class SerialMainFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion here skips the test body.
    ASSERT_TRUE(folder.isValid());
    options.settingsFile = settingsFile();
    options.connection = &connection;
    options.patterns = &patterns;
    options.systemLocale = QLocale(QStringLiteral("en_US"));
    options.moduleFolder = modules.path();
    // Turns off the window's hand-over timer.
    options.runHandOverTimer = false;
  }

  QString settingsFile() const { return folder.filePath(QStringLiteral("ZorvoLink.ini")); }

  // Values as the file holds them now.
  QVariant stored(const QString& key) const {
    // Opens the file anew on each call, so it reads what the window has already written.
    QSettings file(settingsFile(), QSettings::IniFormat);
    return file.value(key);
  }
  void store(const QString& key, const QString& value) {
    QSettings file(settingsFile(), QSettings::IniFormat);
    file.setValue(key, value);
    // Flushes the value to disk so that a window built afterwards reads it.
    file.sync();
  }

  // Reads the options as they are at call time. The window keeps pointers to the fixture's fakes,
  // which outlive any window made in a test body.
  std::unique_ptr<TMainForm> makeForm() {
    auto form = std::make_unique<TMainForm>(options);
    form->show();
    return form;
  }

  QTemporaryDir folder;
  QTemporaryDir modules;
  FakeConnection connection;
  RecordingPatternFiles patterns;
  TMainForm::Options options;
};
