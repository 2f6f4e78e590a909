#pragma once
// Command-line options of the simulated machine's production side (zvsim):
//   --thread-list           ask for page 0 of the user thread list after connecting
//   --follow-thread-pages   once page k (below 9) arrives, ask for page k + 1 (the machine
//                           fetches the rest of the list after the PC's "Entry" sent page 0)
//   --orders-done MS        report each production order done (pieces done = quantity) MS
//                           milliseconds after its design has arrived
//   --production-texts A,B  send the two production texts ("CM") after connecting, and answer
//                           every "CESPD" request with them
//   --order-busy N          send the production block ("CC") with order-busy word N after connecting

#include <QString>

class QCommandLineParser;
class SimulatedDesignReceiver;
class SimulatedMachine;
class SimulatedProduction;

void addProductionOptions(QCommandLineParser& parser);
// The production side set up as the options say; null (with the reason) when an option is bad.
// `receiver` is the machine's design receiver, whose designs the order reports follow.
SimulatedProduction* attachProduction(SimulatedMachine& machine, SimulatedDesignReceiver* receiver,
                                      const QCommandLineParser& parser, QString* error);
// What the options send once the machine is connected.
void sendProductionOnConnect(SimulatedProduction& production, const QCommandLineParser& parser);
