#pragma once
// The port of ZORVOLAN started as a process of its own: it listens on the port its settings
// name and takes no port of the system's choice. A port found free may be taken by anything on
// the host (another test's connection among them) before the program listens on it, so the
// program is started again on another port until it listens. Which it did the program says on
// its error output, with its link's info messages on.

#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTcpServer>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>

namespace programport {

// For the program's environment: its link says which port it listens on, or that it cannot.
inline void tellListening(QProcessEnvironment& environment) {
  environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zorvo.link.info=true"));
}

// A port nothing on this host listens on at the moment: one to try, not one to count on.
inline quint16 freeNow() {
  QTcpServer probe;
  return probe.listen(QHostAddress::AnyIPv4, 0) ? probe.serverPort() : 0;
}

enum class Listening { NotYet, Yes, Taken };

// What the error output so far says of `port`: "listening on port 7891 for at most 1000
// machines", or "cannot listen on port 7891 : ..." when it was taken.
inline Listening listening(const QString& errors, quint16 port) {
  if (QRegularExpression(QStringLiteral("\\blistening on port %1\\b").arg(port)).match(errors).hasMatch())
    return Listening::Yes;
  if (QRegularExpression(QStringLiteral("\\bcannot listen on port %1\\b").arg(port)).match(errors).hasMatch())
    return Listening::Taken;
  return Listening::NotYet;
}

struct Started {
  std::unique_ptr<QProcess> process;
  quint16 port = 0;  // 0: it never said it listens (the process is the last start, if any)
};

// Starts the program until it listens on the port in its settings. `start(port)` writes that
// port into the settings, clears `errors` and starts the program, whose error output gathers
// in `errors` (with tellListening()). A start whose port was taken is ended and the next port
// tried. `candidates` gives the ports to try.
inline Started startListening(const std::function<std::unique_ptr<QProcess>(quint16)>& start, const QString& errors,
                              const std::function<quint16()>& candidates = freeNow) {
  constexpr int Attempts = 20;
  for (int attempt = 1;; ++attempt) {
    const quint16 port = candidates();
    auto process = start(port);
    if (!process) return {};
    // Neither said in time (or the process ended without a word): the caller sees which.
    (void)QTest::qWaitFor(
        [&] { return listening(errors, port) != Listening::NotYet || process->state() == QProcess::NotRunning; },
        30000);
    const Listening said = listening(errors, port);
    if (said == Listening::Yes) return {std::move(process), port};
    if (said == Listening::NotYet || attempt == Attempts) return {std::move(process), 0};
    ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
    if (!process->waitForFinished(30000)) {
      process->kill();
      process->waitForFinished(5000);
    }
  }
}

}  // namespace programport
