// zvbrowse: a simulated machine that browses the LAN program's shared design folders and
// fetches designs, printing every answer. The steps run in order, each after the last answer:
//   zvbrowse --port 7891 --bind 127.0.0.2 list cd:DESIGNS list long:MYDESI~1.DST get:MYDESI~1.DST
//   zvbrowse find:ABC findh:TULIP.TAP root list
// Steps: root (N "CDI"), cd:NAME ("CDF", ".." goes up), list ("CDR"), long:NAME ("CDL"),
// get:NAME / geth:NAME ("CDS" / "CDH", with the sidecar first), find:NAME / findh:NAME
// (M "SFR", without / with the sidecar first).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include "tools/simulator/SimulatedBrowser.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

QTextStream& out() {
  static QTextStream stream(stdout);
  return stream;
}

// How long a step waits for its answer; a step whose answer does not come is reported.
constexpr int AnswerWaitMilliseconds = 5000;

class Script : public QObject {
 public:
  Script(SimulatedMachine* machine, QStringList steps) : browser_(*new SimulatedBrowser(machine)), steps_(std::move(steps)) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
      out() << "  (no answer)" << Qt::endl;
      failed_ = true;
      next();
    });
    connect(&browser_, &SimulatedBrowser::listingReceived, this, [this](int entries) {
      out() << "  " << entries << " entries" << Qt::endl << FolderRequests::describe(browser_.listing());
      next();
    });
    connect(&browser_, &SimulatedBrowser::longNameReceived, this, [this](const QByteArray& name) {
      out() << "  long name: \"" << QString::fromLatin1(name) << "\"" << Qt::endl;
      next();
    });
    connect(&browser_, &SimulatedBrowser::searchAnswered, this, [this](int count) {
      out() << "  found " << count << Qt::endl;
      if (count != 1) next();  // one match: the design follows
    });
    connect(&browser_, &SimulatedBrowser::designReceived, this, [this](int blocks) {
      out() << "  design: " << blocks << " blocks, sidecar " << (browser_.sidecar().isEmpty() ? "no" : "yes")
            << Qt::endl;
      next();
    });
  }

  void next() {
    timeout_.stop();
    if (steps_.isEmpty()) {
      QCoreApplication::exit(failed_ ? 1 : 0);
      return;
    }
    const QString step = steps_.takeFirst();
    const QString name = step.section(u':', 1);
    const QByteArray latin1 = name.toLatin1();
    out() << step << Qt::endl;
    const QString verb = step.section(u':', 0, 0);
    bool answered = true;
    if (verb == u"root") {
      browser_.goToRoot();
      answered = false;
    } else if (verb == u"cd") {
      browser_.changeFolder(latin1);
      answered = false;
    } else if (verb == u"list") {
      browser_.requestListing();
    } else if (verb == u"long") {
      browser_.requestLongName(latin1);
    } else if (verb == u"get" || verb == u"geth") {
      browser_.fetch(latin1, verb == u"geth");
    } else if (verb == u"find" || verb == u"findh") {
      browser_.searchByName(latin1, verb == u"findh");
    } else {
      out() << "  unknown step" << Qt::endl;
      failed_ = true;
      answered = false;
    }
    // Steps without an answer of their own go on at once; the PC answers in order.
    if (answered) timeout_.start(AnswerWaitMilliseconds);
    else QTimer::singleShot(0, this, [this] { next(); });
  }

 private:
  SimulatedBrowser& browser_;  // owned by the machine
  QStringList steps_;
  QTimer timeout_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("zvbrowse");
  QCommandLineParser parser;
  parser.setApplicationDescription("A simulated machine that browses and fetches designs from the LAN program.");
  parser.addHelpOption();
  parser.addOptions({
      {"host", "Server address.", "address", "127.0.0.1"},
      {"port", "Server port.", "port", "7891"},
      {"bind", "Local address to connect from (e.g. 127.0.0.2).", "address"},
  });
  parser.addPositionalArgument("steps", "root, cd:NAME, list, long:NAME, get:NAME, geth:NAME, find:NAME, findh:NAME");
  parser.process(app);

  const QHostAddress host(parser.value("host"));
  bool portOk = false;
  const int port = parser.value("port").toInt(&portOk);
  if (host.isNull() || !portOk || port < 1 || port > 65535) {
    QTextStream(stderr) << "zvbrowse: bad server address or port\n";
    return 2;
  }
  QHostAddress local;
  if (parser.isSet("bind") && (local = QHostAddress(parser.value("bind"))).isNull()) {
    QTextStream(stderr) << "zvbrowse: bad --bind address\n";
    return 2;
  }

  SimulatedMachine machine;
  Script script(&machine, parser.positionalArguments());
  QObject::connect(&machine, &SimulatedMachine::connected, &script, [&] {
    out() << "connected from " << machine.localAddress().toString() << Qt::endl;
    script.next();
  });
  QObject::connect(&machine, &SimulatedMachine::connectFailed, &app, [](const QString& reason) {
    QTextStream(stderr) << "zvbrowse: cannot connect: " << reason << Qt::endl;
    QCoreApplication::exit(1);
  });
  QObject::connect(&machine, &SimulatedMachine::disconnected, &app, [] {
    out() << "disconnected" << Qt::endl;
    QCoreApplication::exit(1);
  });
  machine.connectToServer(host, static_cast<quint16>(port), local);
  return app.exec();
}
