/*
 * Turns the production command-line options into a configured SimulatedProduction in two steps.
 * attachProduction builds the object and checks the numeric options before anything is sent.
 * sendProductionOnConnect later sends what the options ask for once the machine is connected.
 * attachProduction has to run first, because sendProductionOnConnect reads --order-busy again and
 * relies on that earlier check.
 */
#include "tools/simulator/ProductionOptions.h"

#include <QCommandLineParser>

#include "tools/simulator/SimulatedProduction.h"

void addProductionOptions(QCommandLineParser& parser) {
  parser.addOptions({
      {"thread-list", "Ask for page 0 of the user thread list (p \"CS\") after connecting."},
      {"follow-thread-pages", "Once thread-list page K (below 9) arrives, ask for page K+1."},
      {"orders-done", "Report each production order done (p 'P', pieces done = quantity) this many milliseconds after "
                      "its design has arrived.", "ms"},
      {"production-texts", "Send the two production texts (p \"CM\") after connecting and with each answer to "
                           "\"CESPD\".", "TEXT1,TEXT2"},
      {"order-busy", "Send the production block (p \"CC\") with this order-busy word after connecting.", "number"},
  });
}

SimulatedProduction* attachProduction(SimulatedMachine& machine, SimulatedDesignReceiver* receiver,
                                      const QCommandLineParser& parser, QString* error) {
  auto* production = new SimulatedProduction(&machine);
  production->setRequestFollowingPages(parser.isSet(QStringLiteral("follow-thread-pages")));
  if (parser.isSet(QStringLiteral("orders-done"))) {
    bool ok = false;
    // The ok flag of toInt refuses text that is not a whole number, such as "50ms". Zero is
    // accepted (a report at once), and a negative delay is refused.
    const int delay = parser.value(QStringLiteral("orders-done")).toInt(&ok);
    if (!ok || delay < 0) {
      if (error) *error = QStringLiteral("--orders-done needs a number of milliseconds");
      return nullptr;
    }
    production->reportOrdersDone(receiver, delay);
  }
  if (parser.isSet(QStringLiteral("order-busy"))) {
    bool ok = false;
    // The value is only checked here. sendProductionOnConnect sends it later and can then cast it
    // to 16 bits without losing anything.
    const uint busy = parser.value(QStringLiteral("order-busy")).toUInt(&ok);
    if (!ok || busy > 0xFFFF) {
      if (error) *error = QStringLiteral("--order-busy needs a number from 0 to 65535");
      return nullptr;
    }
  }
  return production;
}

void sendProductionOnConnect(SimulatedProduction& production, const QCommandLineParser& parser) {
  if (parser.isSet(QStringLiteral("production-texts"))) {
    // QStringList::value returns an empty string past the end, so a value without a comma leaves
    // the second text empty. Text after a second comma is ignored.
    const QStringList texts = parser.value(QStringLiteral("production-texts")).split(QLatin1Char(','));
    production.sendProductionTexts(texts.value(0).toLatin1(), texts.value(1).toLatin1());
    production.setAnswerTexts(texts.value(0).toLatin1(), texts.value(1).toLatin1());
  }
  if (parser.isSet(QStringLiteral("order-busy")))
    production.sendOrderBusy(static_cast<std::uint16_t>(parser.value(QStringLiteral("order-busy")).toUInt()));
  // The texts and the order-busy block go out before the thread-list request.
  if (parser.isSet(QStringLiteral("thread-list"))) production.requestThreadListPage(0);
}
