#pragma once
// Command-line options of the simulated machine's design side (zvsim):
//   --save-design FILE   each received design is written to FILE (every block's 3072 bytes,
//                        so the last block's zero padding is included), its sidecar to FILE.zv1
//   --refuse-block K     answer design block K with 'N'
//   --silent-block K     leave design block K unanswered
//   --drop-at-block K    cut the connection when design block K arrives
//   --ack-delay MS       answer each block MS milliseconds late

#include <QString>

class QCommandLineParser;
class SimulatedMachine;
class SimulatedDesignReceiver;

void addDesignReceiverOptions(QCommandLineParser& parser);
// The receiver set up as the options say; null (with the reason) when an option is bad.
SimulatedDesignReceiver* attachDesignReceiver(SimulatedMachine& machine, const QCommandLineParser& parser,
                                              QString* error);
