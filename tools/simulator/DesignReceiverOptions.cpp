/*
 * Registers the design receiver's command-line options, and after parsing turns them into a
 * configured SimulatedDesignReceiver. All four numeric options are checked before the receiver is
 * created, so a bad value returns null with a message and builds nothing.
 */
#include "tools/simulator/DesignReceiverOptions.h"

#include <QCommandLineParser>

#include "tools/simulator/SimulatedDesignReceiver.h"
#include "tools/simulator/SimulatedMachine.h"

void addDesignReceiverOptions(QCommandLineParser& parser) {
  parser.addOptions({
      {"save-design", "Write each received design (padded to whole blocks) to this file, its sidecar to FILE.zv1.",
       "file"},
      {"refuse-block", "Answer design block K with 'N'.", "k"},
      {"silent-block", "Leave design block K unanswered.", "k"},
      {"drop-at-block", "Cut the connection when design block K arrives.", "k"},
      {"ack-delay", "Milliseconds before each block answer.", "ms"},
  });
}

SimulatedDesignReceiver* attachDesignReceiver(SimulatedMachine& machine, const QCommandLineParser& parser,
                                              QString* error) {
  // An option that is not set keeps its value of 0; a non-number or a negative number is refused,
  // naming the option.
  auto number = [&](const char* name, int& value) {
    if (!parser.isSet(QLatin1String(name))) return true;
    bool ok = false;
    value = parser.value(QLatin1String(name)).toInt(&ok);
    if (!ok || value < 0) {
      if (error) *error = QStringLiteral("--%1 needs a number").arg(QLatin1String(name));
      return false;
    }
    return true;
  };
  // Zero is what the setters receive for every block option left unset.
  int refuse = 0, silent = 0, drop = 0, delay = 0;
  if (!number("refuse-block", refuse) || !number("silent-block", silent) || !number("drop-at-block", drop) ||
      !number("ack-delay", delay))
    return nullptr;
  auto* receiver = new SimulatedDesignReceiver(&machine);
  receiver->setRefuseAtBlock(refuse);
  receiver->setSilentAtBlock(silent);
  receiver->setDisconnectAtBlock(drop);
  receiver->setAnswerDelay(delay);
  // An empty string when --save-design is not given.
  receiver->setSaveEachDesignTo(parser.value(QStringLiteral("save-design")));
  return receiver;
}
