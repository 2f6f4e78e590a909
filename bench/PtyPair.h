#pragma once
// A socat pseudo-terminal pair for the benchmarks of the serial link: two linked ends in a
// temporary folder, ended by its own process id.

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <signal.h>

#include "bench/EventLoopWait.h"

struct PtyPair {
  QTemporaryDir folder;
  QProcess socat;
  QString pc() const { return folder.filePath(QStringLiteral("pc")); }
  QString machine() const { return folder.filePath(QStringLiteral("machine")); }
  bool start() {
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + pc(),
                                          QStringLiteral("pty,raw,echo=0,link=") + machine()});
    if (!socat.waitForStarted(10000)) return false;
    return runUntil([this] { return QFileInfo::exists(pc()) && QFileInfo::exists(machine()); }, 10000);
  }
  ~PtyPair() {
    if (socat.processId() > 0) ::kill(static_cast<pid_t>(socat.processId()), SIGTERM);
    socat.waitForFinished(10000);
  }
};
