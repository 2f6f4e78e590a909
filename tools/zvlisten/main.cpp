// zvlisten: the LAN server without windows, for trying machines and the simulator by hand.
// It greets every machine with "RIR" as the program does, prints every frame in and out per
// machine, and with --ask-state asks each new machine for its state (the 3 s wait).
//   zvlisten --port 7891 --machine-list machines.hosts --ask-state
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"

namespace {

// One function-local stream serves every handler, so all standard output goes through a single
// buffer; each line ends with Qt::endl, which flushes it, so lines appear as the events happen.
QTextStream& out() {
  static QTextStream stream(stdout);
  return stream;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("zvlisten");
  QCommandLineParser parser;
  parser.setApplicationDescription("The LAN link server without windows.");
  parser.addHelpOption();
  parser.addOptions({
      {"port", "Port to listen on.", "port", "7891"},
      {"machine-list", "Machine list (hosts format).", "file"},
      {"hosts", "System hosts file.", "file", MachineList::SystemHostsPath},
      {"ask-state", "Ask every new machine for its state and print the answer."},
      {"quit-after", "End after this many milliseconds (0: run until stopped).", "ms", "0"},
  });
  parser.process(app);
  bool portOk = false;
  // toInt fails on anything that is not a whole number. The 0 to 65535 check keeps the quint16
  // cast at server.open exact, so a value such as 70000 is refused rather than wrapped.
  const int port = parser.value("port").toInt(&portOk);
  if (!portOk || port < 0 || port > 65535) {
    QTextStream(stderr) << "zvlisten: bad port\n";
    return 2;
  }

  MachineList names(parser.value("machine-list"), parser.value("hosts"));
  // Without --machine-list the list is pointed at a path that does not exist, rather than keeping
  // the empty value the parser returns.
  if (parser.value("machine-list").isEmpty()) names.setMachineListPath(QStringLiteral("/nonexistent"));
  LanServer server(&names);
  if (!server.open(static_cast<quint16>(port))) {
    QTextStream(stderr) << "zvlisten: " << server.errorString() << "\n";
    return 1;
  }
  // Prints what server.port() reports, not the option value.
  out() << "listening on port " << server.port() << Qt::endl;
  const bool askState = parser.isSet("ask-state");

  // Runs once per new machine. The inner connections use the link as their context object, so they
  // end when that link is destroyed.
  QObject::connect(&server, &LanServer::machineConnected, [askState](MachineLink* link) {
    out() << link->displayName() << " connected from " << link->address().toString() << ":" << link->port()
          << Qt::endl;
    QObject::connect(link, &MachineLink::frameReceived, link, [link](const QByteArray& frame) {
      out() << link->displayName() << " in  " << frame.toHex(' ') << Qt::endl;
    });
    QObject::connect(link, &MachineLink::receiveTimedOut, link, [link] {
      out() << link->displayName() << " It could not get data." << Qt::endl;
    });
    // The frame is printed before it is sent, so its "out" line comes before any reply's "in"
    // line.
    auto send = [link](ByteView frame) {
      out() << link->displayName() << " out " << toByteArray(frame).toHex(' ') << Qt::endl;
      link->send(frame);
    };
    // Every machine gets the status request first, and the state ask is queued only after it.
    send(CommandTemplate::MachineStatusRequest);
    if (askState) {
      // The queued call runs after this handler has returned, and CheckMachineBusy can take
      // seconds. The QPointer is therefore checked both before and after that wait, so a link
      // destroyed meanwhile is never touched.
      QPointer<MachineLink> guard(link);
      // A zero delay defers the state ask until control is back in the event loop, so the status
      // request is already sent and this handler has finished.
      QTimer::singleShot(0, link, [guard] {
        if (!guard) return;
        out() << guard->displayName() << " out " << toByteArray(CommandTemplate::StateRequest).toHex(' ')
              << " (state wait)" << Qt::endl;
        // Times how long CheckMachineBusy takes to give its answer; the time is printed in
        // milliseconds.
        QElapsedTimer clock;
        clock.start();
        // As the design transfer waits: ready (0) or menu (4).
        const int state = guard->CheckMachineBusy();
        if (!guard) return;
        out() << guard->displayName() << " state " << state << " after " << clock.elapsed() << " ms" << Qt::endl;
      });
    }
  });
  QObject::connect(&server, &LanServer::machineDisconnected, [](MachineLink* link) {
    out() << link->displayName() << " Log-out" << Qt::endl;
  });
  // An unparsable value gives toInt's 0, as does 0 itself; 0 and negative values leave the tool
  // running until stopped.
  const int quitAfter = parser.value("quit-after").toInt();
  if (quitAfter > 0) QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::quit(); });
  return app.exec();
}
