// zvsim: a simulated machine that connects to the LAN program's server and prints every
// frame it exchanges. Examples:
//   zvsim --port 7891 --bind 127.0.0.2 --design-name TULIP --state-delay 1000
//   zvsim --send status --send state:DSN --split 3 --piece-delay 50
//   zvsim --send hex:55 --send "frame:M:PPN:00" --coalesce --quit-after 2000
//   zvsim --state DSN --save-design received.bin --refuse-block 3
//   zvsim --state DSE:60 --send state:DSE:300 --send progress:3072:5:2
//   zvsim --patterns 300 --pages 3 --state DSN   (select, delete, rename change the memory)
//   zvsim --serial /tmp/machine-end --state DSN --state-delay 100 --pages 3 --patterns 9 --error-after 40:20
//   zvsim --serial /tmp/machine-end --state DSN --needle 15 --cap-frame --cap-kind 2 --status-rate 200
//   zvsim --usb-device /tmp/usb/machine1 --state DSN   (kill -USR1: unplug, kill -USR2: plug in again)
//   zvsim --serial /tmp/machine-end --state DSN --type 5 --wide-cap --frame-position 100,-50,300,150
//         --cap-change 3000:1,1,0   (the hoop check; "frame move X Y" lines for its moves)
//   zvsim --bind 127.0.0.2 --state DSN --orders-done 2000 --follow-thread-pages   (production control)
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "common/protocol/FrameView.h"
#include "tools/simulator/DesignReceiverOptions.h"
#include "tools/simulator/ProductionOptions.h"
#include "tools/simulator/SerialMachine.h"
#include "tools/simulator/SettingRecords.h"
#include "tools/simulator/SimulatedMachine.h"
#include "tools/simulator/SimulatedProduction.h"
#include "tools/simulator/SimulatedHistories.h"
#include "tools/simulator/SimulatedProductionDetail.h"
#include "tools/simulator/UsbMachine.h"

namespace {

// One shared stdout stream for every handler; Qt::endl flushes it after each line, so output from
// the machine and its signals stays in order.
QTextStream& out() {
  static QTextStream stream(stdout);
  return stream;
}

// Builds the one-line text of a frame: its type character, its three letters, its size and its hex
// bytes. Bytes outside printable ASCII (0x20 to 0x7E) show as '.'. For example, a 10-byte frame of
// type M with letters PPN prints as M "PPN" 10 bytes: followed by the ten hex bytes.
QString describe(const QByteArray& frame) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  QString letters;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::uint8_t letter = view.letter(i);
    letters += (letter >= 0x20 && letter < 0x7F) ? QChar(letter) : QChar('.');
  }
  return QStringLiteral("%1 \"%2\" %3 bytes: %4")
      .arg(QChar(view.type() >= 0x20 && view.type() < 0x7F ? view.type() : '.'))
      .arg(letters)
      .arg(frame.size())
      .arg(QString::fromLatin1(frame.toHex(' ')));
}

// Returns the fallback when the option was not given, because isSet is false for declared
// defaults. The fallbacks passed in this file equal the defaults declared in main. A value that is
// not a number prints a message and clears ok, then returns toInt's 0. ok is only ever cleared, so
// many calls can share one flag and the caller checks it once, after every bad value has been
// reported.
int intOption(const QCommandLineParser& parser, const QString& name, int fallback, bool& ok) {
  if (!parser.isSet(name)) return fallback;
  bool valid = false;
  const int value = parser.value(name).toInt(&valid);
  if (!valid) {
    QTextStream(stderr) << "zvsim: --" << name << " needs a number\n";
    ok = false;
  }
  return value;
}

// Copies the options into the profile. Numbers are cast without range checks, so --type 260
// becomes 4 in the uint8_t typeCode. ok collects failures and is not reset here.
void fillProfile(MachineProfile& profile, const QCommandLineParser& parser, bool& ok) {
  profile.typeCode = static_cast<std::uint8_t>(intOption(parser, "type", 4, ok));
  profile.hasDesign = !parser.isSet("no-design");
  profile.designNumber = static_cast<std::uint16_t>(intOption(parser, "design-number", 1, ok));
  // Latin-1 bytes cut to 8: "TULIP" stays 5 bytes, while a 10-character name keeps its first 8.
  profile.designName = parser.value("design-name").toLatin1().left(8);
  profile.stitches = static_cast<std::uint32_t>(intOption(parser, "stitches", 12345, ok));
  profile.designTop = parser.isSet("design-top");
  profile.capFrame = parser.isSet("cap-frame");
  profile.wideCap = parser.isSet("wide-cap");
  profile.convertCap = parser.isSet("convert-cap");
  profile.needle = static_cast<std::uint8_t>(intOption(parser, "needle", 1, ok));
  profile.speed = static_cast<std::uint16_t>(intOption(parser, "speed", 800, ok));
  if (parser.isSet("create-options")) {
    // The 25 bytes "RCR" answers with; its cap frame, convert cap and wide cap bytes set those
    // states too.
    const QByteArray record = QByteArray::fromHex(parser.value("create-options").toLatin1());
    // The hex must decode to exactly 25 bytes. Because this block runs after the cap-frame,
    // wide-cap and convert-cap flags were read, bytes 10, 23 and 24 override those flags.
    if (record.size() != 25) {
      QTextStream(stderr) << "zvsim: --create-options needs 25 bytes in hex\n";
      ok = false;
    } else {
      profile.createOptions.assign(record.begin(), record.end());
      profile.capFrame = record[10] != 0;
      profile.convertCap = record[23] != 0;
      profile.wideCap = record[24] != 0;
    }
  }
  // Without --cap-kind, the profile's capKind is left as it stood.
  if (parser.isSet("cap-kind")) profile.capKind = static_cast<std::uint8_t>(intOption(parser, "cap-kind", 0, ok));
  if (!profile.patterns.empty()) {
    // The first stored pattern mirrors the current design's number, name and stitch count. This
    // runs before the --patterns resize further down.
    profile.patterns.front().number = profile.designNumber;
    profile.patterns.front().name = profile.designName;
    profile.patterns.front().stitches = profile.stitches;
  }
  if (parser.isSet("colour-changes")) {
    const QByteArray hex = parser.value("colour-changes").toLatin1();
    const QByteArray entries = QByteArray::fromHex(hex);
    // The decoded size must be even and at most 500 bytes (250 pairs). Re-encoding and comparing
    // with the lowercased input refuses any text that fromHex would not turn back into the same
    // digits, such as text with spaces or stray characters. "05008606" passes as two pairs.
    if (entries.size() % 2 != 0 || entries.size() > 500 || entries.toHex() != hex.toLower()) {
      QTextStream(stderr) << "zvsim: --colour-changes needs up to 250 pairs of hex bytes\n";
      ok = false;
    } else {
      profile.colourChanges.assign(entries.begin(), entries.end());
    }
  }
  if (parser.isSet("frame-out")) {
    bool xOk = false;
    bool yOk = false;
    // Only fields 0 and 1 are read, so "10:20:30" is taken as X 10, Y 20. The int16 range check
    // keeps the casts below exact.
    const int x = parser.value("frame-out").section(':', 0, 0).toInt(&xOk);
    const int y = parser.value("frame-out").section(':', 1, 1).toInt(&yOk);
    if (!xOk || !yOk || x < -32768 || x > 32767 || y < -32768 || y > 32767) {
      QTextStream(stderr) << "zvsim: --frame-out needs X:Y in tenths of a millimetre\n";
      ok = false;
    } else {
      profile.frameOutX = static_cast<std::int16_t>(x);
      profile.frameOutY = static_cast<std::int16_t>(y);
    }
  }
  // The settings of the current pattern the remote requests answer with (a Set changes them).
  const std::pair<const char*, std::optional<QString> (*)(MachineProfile&, const QString&)> records[] = {
      {"adjust", SettingRecords::setAdjust}, {"repeat", SettingRecords::setRepeat}, {"offset", SettingRecords::setOffset}};
  // Each setter receives the profile and the raw option text, and returns a message when it
  // refuses the text. Only the options actually given are applied.
  for (const auto& [name, set] : records) {
    if (!parser.isSet(QLatin1String(name))) continue;
    if (const auto error = set(profile, parser.value(QLatin1String(name)))) {
      QTextStream(stderr) << "zvsim: " << *error << "\n";
      ok = false;
    }
  }
  // Any value other than exactly "off" means on, so "no" turns auto origin on. Without the option,
  // the profile keeps its value.
  if (parser.isSet("auto-origin")) profile.autoOrigin = parser.value("auto-origin") != QLatin1String("off");
  profile.directStitch = intOption(parser, "direct-stitch", 0, ok);
  profile.directChange = static_cast<std::uint16_t>(intOption(parser, "direct-change", 1, ok));
  // A count of 0 or less leaves the pattern list as it is. Otherwise the entries from index 1
  // onward get numbers 2 to N, names PTN2 to PTNn and 1000 stitches per number. For example,
  // --patterns 3 adds PTN2 with 2000 and PTN3 with 3000, and index 0 is left as it stands.
  const int patternCount = intOption(parser, "patterns", 0, ok);
  if (patternCount > 0) {
    profile.patterns.resize(static_cast<std::size_t>(patternCount));
    for (int i = 1; i < patternCount; ++i) {
      profile.patterns[static_cast<std::size_t>(i)] = {static_cast<std::uint16_t>(i + 1),
                                                       QStringLiteral("PTN%1").arg(i + 1).toLatin1(),
                                                       static_cast<std::uint32_t>(1000 * (i + 1))};
    }
  }
}

// Numbers separated by commas, each in [low, high]; empty on a bad list or count.
std::vector<int> numberList(const QString& text, int count, int low, int high) {
  // An empty vector is the only failure signal, so callers always ask for a count of at least 1.
  // Parts are trimmed, so "1, 2,3" is read as three numbers.
  const QStringList parts = text.split(',');
  if (parts.size() != count) return {};
  std::vector<int> numbers;
  for (const QString& part : parts) {
    bool valid = false;
    const int value = part.trimmed().toInt(&valid);
    if (!valid || value < low || value > high) return {};
    numbers.push_back(value);
  }
  return numbers;
}

// The hoop check's answers: the frame position, a short or missing one, the cap change.
bool configureFrameCheck(SerialMachine& machine, const QCommandLineParser& parser) {
  // Only a given --frame-position changes P1 and P2; the declared default of "0,0,0,0" is never
  // parsed here because isSet stays false.
  if (parser.isSet("frame-position")) {
    const auto points = numberList(parser.value("frame-position"), 4, -32768, 32767);
    if (points.empty()) {
      QTextStream(stderr) << "zvsim: --frame-position needs X1,Y1,X2,Y2 (0.1 mm, -32768 to 32767)\n";
      return false;
    }
    MachineProfile& profile = machine.profile();
    profile.frameP1X = static_cast<std::int16_t>(points[0]);
    profile.frameP1Y = static_cast<std::int16_t>(points[1]);
    profile.frameP2X = static_cast<std::int16_t>(points[2]);
    profile.frameP2Y = static_cast<std::int16_t>(points[3]);
  }
  if (parser.isSet("frame-position-size")) {
    bool valid = false;
    const int size = parser.value("frame-position-size").toInt(&valid);
    // 21 is the whole reply and 0 sends none; values in between cut the reply to that many bytes.
    if (!valid || size < 0 || size > 21) {
      QTextStream(stderr) << "zvsim: --frame-position-size needs 0 to 21\n";
      return false;
    }
    machine.setFramePositionSize(static_cast<std::size_t>(size));
  }
  if (parser.isSet("cap-change")) {
    const QString value = parser.value("cap-change");
    bool valid = false;
    // "3000:1,1,0" splits into a delay of 3000 ms from field 0, and "1,1,0" from section(':', 1),
    // which is everything after the first colon. That text must hold three bytes from 0 to 255. A
    // negative delay is refused.
    const int delay = value.section(':', 0, 0).toInt(&valid);
    const auto bytes = numberList(value.section(':', 1), 3, 0, 255);
    if (!valid || delay < 0 || bytes.empty()) {
      QTextStream(stderr) << "zvsim: --cap-change needs MS:B19,B32,B33 (bytes 0 to 255)\n";
      return false;
    }
    machine.setCapChangeAfterPosition(delay, static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                                      static_cast<std::uint8_t>(bytes[2]));
  }
  return true;
}

// What a machine on a serial line or on its USB pipes answers, from the options; false on a
// bad option (the message is out).
bool configureLineMachine(SerialMachine& machine, const QCommandLineParser& parser) {
  // Bad numbers only clear ok, so configuration goes on and every such message is printed.
  // Malformed --state, frame check, production or --error-after values return false at once.
  bool ok = true;
  MachineProfile& profile = machine.profile();
  fillProfile(profile, parser, ok);
  // Pages are passed on without the 1 to 256 check that the LAN path applies.
  machine.setPages(intOption(parser, "pages", 1, ok));
  machine.setPatternNames(parser.isSet("pattern-names"));
  // With --silent-state the delay becomes -1 and --state-delay is not read at all.
  const int stateDelay = parser.isSet("silent-state") ? -1 : intOption(parser, "state-delay", 0, ok);
  const auto stateReply = MachineFrames::parseStateReply(parser.value("state"));
  if (!stateReply) {
    QTextStream(stderr) << "zvsim: --state needs three letters\n";
    return false;
  }
  machine.setStateReply(stateReply->letters, stateDelay);
  machine.setDropAfterBytes(intOption(parser, "drop-after", -1, ok));
  machine.setAnswersPatternInfo(!parser.isSet("no-pattern-info"));
  machine.setNeedleRequestsAnswered(!parser.isSet("no-remote"));
  if (!configureFrameCheck(machine, parser)) return false;
  // With --no-production the --production text is never parsed, so a malformed value goes
  // unnoticed.
  if (!parser.isSet("no-production")) {
    const auto production = MachineFrames::parseProductionData(parser.value("production"));
    if (!production) {
      QTextStream(stderr) << "zvsim: --production needs STILL:TOTAL:P1/B1,P2/B2,... (at most 32 heads)\n";
      return false;
    }
    machine.setProductionReply(MachineFrames::productionReply(*production));
  }
  if (parser.isSet("error-after")) {
    bool countOk = false;
    bool codeOk = false;
    // "40:20" means that once 40 bytes have been received, an 'E' frame with code 20 is sent. The
    // byte count is read as a 64-bit number. The code must fit in one byte.
    const qint64 count = parser.value("error-after").section(':', 0, 0).toLongLong(&countOk);
    const int code = parser.value("error-after").section(':', 1, 1).toInt(&codeOk);
    if (!countOk || !codeOk || count < 0 || code < 0 || code > 255) {
      QTextStream(stderr) << "zvsim: --error-after needs BYTES:CODE (code 0 to 255)\n";
      return false;
    }
    machine.setErrorAfterBytes(count, static_cast<std::uint8_t>(code));
  }
  // Returns ok rather than true, so a bad number found by intOption still stops the caller after
  // its message.
  return ok;
}

// Every byte received is printed in order ("bytes"), and the frames recognised among them
// apart ("in").
void logLineMachine(SerialMachine& machine) {
  // Raw bytes are printed in the chunks they arrived in, separately from the frames recognised in
  // them.
  QObject::connect(&machine, &SerialMachine::bytesArrived,
                   [](const QByteArray& bytes) { out() << "bytes " << bytes.toHex(' ') << Qt::endl; });
  QObject::connect(&machine, &SerialMachine::frameReceived, [](const QByteArray& frame) {
    out() << "in  " << describe(frame) << Qt::endl;
  });
  QObject::connect(&machine, &SerialMachine::frameSent, [](const QByteArray& frame) {
    out() << "out " << describe(frame) << Qt::endl;
  });
  QObject::connect(&machine, &SerialMachine::createOptionsChanged, [](const QByteArray& options) {
    out() << "options " << QString::fromLatin1(options.toHex(' ')) << Qt::endl;
  });
  QObject::connect(&machine, &SerialMachine::letterOrderReceived, [](const LetterOrder& order) {
    out() << "letters \"" << QString::fromLatin1(order.letters) << "\" style " << order.style << " size " << order.size
          << " area " << order.area << Qt::endl;
  });
  QObject::connect(&machine, &SerialMachine::frameMoveReceived,
                   [](int x, int y) { out() << "frame move " << x << " " << y << Qt::endl; });
}

// A kind that MachineFrames::named cannot build is skipped without any message; the LAN path
// instead refuses such a kind before connecting.
void sendScripted(SerialMachine& machine, const QCommandLineParser& parser) {
  for (const QString& kind : parser.values("send")) {
    if (const auto frame = MachineFrames::named(kind, machine.profile())) machine.sendFrame(*frame);
  }
}

// The machine on a serial line.
int runSerial(QCoreApplication& app, const QCommandLineParser& parser) {
  SerialMachine machine;
  // Every option is read before ok is tested, so all bad numbers are reported in one run. A false
  // return from configureLineMachine also ends with status 2.
  bool ok = configureLineMachine(machine, parser);
  const int stopAfter = intOption(parser, "stop-reading-after", -1, ok);
  const int baud = intOption(parser, "baud", 240000, ok);
  const int quitAfter = intOption(parser, "quit-after", 0, ok);
  const int streamRate = intOption(parser, "status-rate", 0, ok);
  const int streamCount = intOption(parser, "status-count", 2000, ok);
  if (!ok) return 2;

  // open returns an error text on failure and nothing on success.
  if (const auto error = machine.open(parser.value("serial"), baud)) {
    QTextStream(stderr) << "zvsim: cannot open " << parser.value("serial") << ": " << *error << Qt::endl;
    return 1;
  }
  out() << "opened " << parser.value("serial") << " at " << baud << " baud" << Qt::endl;
  // 0 stops reading before any byte is read. A positive count is handled by the handler below, and
  // -1 never stops.
  if (stopAfter == 0) machine.stopReading();
  if (parser.isSet("paced")) machine.paceReading(baud);
  logLineMachine(machine);
  // This handler is connected after logLineMachine's handlers, and Qt calls handlers in connection
  // order. The bytes that reach the limit are therefore printed before "stopped reading". The
  // count is the total received so far, not the size of this chunk.
  QObject::connect(&machine, &SerialMachine::bytesArrived, [&machine, stopAfter](const QByteArray&) {
    if (stopAfter > 0 && machine.bytesReceived().size() >= stopAfter) {
      out() << "stopped reading" << Qt::endl;
      machine.stopReading();
    }
  });
  // A closed line ends the event loop, and the exit status is then 0.
  QObject::connect(&machine, &SerialMachine::closed, &app, [] {
    out() << "closed" << Qt::endl;
    QCoreApplication::quit();
  });
  // Scripted frames go out only after the logging handlers are connected, so each one gets its
  // "out" line.
  sendScripted(machine, parser);
  if (streamRate > 0) {
    out() << "streaming " << streamCount << " status frames at " << streamRate << " a second" << Qt::endl;
    machine.streamPatternInfo(streamRate, streamCount);
    QObject::connect(&machine, &SerialMachine::streamFinished, [] { out() << "stream finished" << Qt::endl; });
  }
  if (quitAfter > 0) QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::quit(); });
  return app.exec();
}

// SIGUSR1 unplugs the USB machine, SIGUSR2 plugs it in again; the handler only writes the
// signal's number to a pipe the event loop watches.
int plugSignalPipe[2] = {-1, -1};

// A signal handler may not call Qt or the UsbMachine, so it only writes one byte to the pipe: 'u'
// for SIGUSR1 and 'p' for anything else. The write end is non-blocking, so when the pipe is full
// the request is dropped rather than stalling the handler.
void plugSignal(int number) {
  const char code = number == SIGUSR1 ? 'u' : 'p';
  [[maybe_unused]] const ssize_t written = ::write(plugSignalPipe[1], &code, 1);
}

// The machine on its USB pipes, in a device folder.
int runUsbDevice(QCoreApplication& app, const QCommandLineParser& parser) {
  // The SerialMachine belongs to the UsbMachine and is configured through device.machine() before
  // the folder is plugged in.
  UsbMachine device;
  SerialMachine& machine = device.machine();
  bool ok = configureLineMachine(machine, parser);
  const int quitAfter = intOption(parser, "quit-after", 0, ok);
  if (!ok) return 2;
  const QString folder = parser.value("usb-device");
  if (const auto error = device.plug(folder)) {
    QTextStream(stderr) << "zvsim: cannot plug in " << folder << ": " << *error << Qt::endl;
    return 1;
  }
  out() << "plugged in " << folder << Qt::endl;
  logLineMachine(machine);
  QObject::connect(&device, &UsbMachine::pluggedChanged,
                   [](bool plugged) { out() << (plugged ? "plugged in" : "unplugged") << Qt::endl; });
  QObject::connect(&device, &UsbMachine::pcClosed, [] { out() << "the PC closed its end" << Qt::endl; });

  // The pipe must exist before the handlers are installed, so that plugSignal never writes to
  // descriptor -1. O_NONBLOCK lets the read loop below stop once the pipe is empty instead of
  // blocking the event loop. A failure returns 1 without a message.
  if (::pipe2(plugSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  QSocketNotifier plugRequests(plugSignalPipe[0], QSocketNotifier::Read);
  QObject::connect(&plugRequests, &QSocketNotifier::activated, [&device] {
    char code = 0;
    // Drains every queued byte in one activation, so several signals in a row are applied in the
    // order they arrived.
    while (::read(plugSignalPipe[0], &code, 1) == 1) {
      if (code == 'u') {
        device.unplug();
      } else if (const auto error = device.replug()) {
        QTextStream(stderr) << "zvsim: cannot plug in again: " << *error << Qt::endl;
      }
    }
  });
  // std::signal is installed only after the pipe and its notifier exist.
  std::signal(SIGUSR1, plugSignal);
  std::signal(SIGUSR2, plugSignal);
  sendScripted(machine, parser);
  if (quitAfter > 0) QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::quit(); });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("zvsim");

  QCommandLineParser parser;
  parser.setApplicationDescription("A simulated embroidery machine for the LAN link, a serial line or the USB pipes.");
  parser.addHelpOption();
  parser.addOptions({
      {"host", "Server address.", "address", "127.0.0.1"},
      {"port", "Server port.", "port", "7891"},
      {"bind", "Local address to connect from (e.g. 127.0.0.2).", "address"},
      {"type", "Machine type code in the status frame.", "code", "4"},
      {"no-design", "The status frame names no design."},
      {"design-number", "Current design number.", "number", "1"},
      {"design-name", "Current design name (8 characters).", "name", "DESIGN01"},
      {"stitches", "Stitch count of the current design.", "count", "12345"},
      {"design-top", "Design top is on."},
      {"cap-frame", "A cap frame is fitted."},
      {"wide-cap", "The cap frame is in wide cap mode."},
      {"convert-cap", "Convert cap is on."},
      {"create-options", "The 25 data-creation option bytes \"RCR\" answers with, in hex (bytes 10, 23 and 24 also "
       "set the cap frame, convert cap and wide cap).", "hex"},
      {"needle", "The needle the needle bar stands on (status byte 31); needle moves step it.", "number", "1"},
      {"cap-kind", "Byte 34 of the status frame as given (0 normal, 1 wide, anything else); without it: --wide-cap.",
       "byte"},
      {"speed", "Serial: the speed \"RK\" answers with (M \"PX\").", "rpm", "800"},
      {"no-pattern-info", "Serial: leave \"RI\" unanswered."},
      {"frame-position", "Serial: the frame position M \"PF\" 'P' that answers \"RFP\", P1 and P2 in 0.1 mm.",
       "X1,Y1,X2,Y2", "0,0,0,0"},
      {"frame-position-size", "Serial: cut the frame position reply to this many bytes (21 whole, 0: no reply).",
       "bytes", "21"},
      {"cap-change", "Serial: MS milliseconds after the first \"RFP\" report M \"RCR\" unasked with bytes 19 (cap "
                     "frame), 32 (convert cap) and 33 (wide cap) as given.", "MS:B19,B32,B33"},
      {"production", "The production data \"RS\" answers with (I \"%C\"): still and total minutes, then "
                     "production/thread breaks of each head.", "STILL:TOTAL:P1/B1,...", "120:600:240/5,200/3,384/0"},
      {"production-name", "The machine name the production reply (I \"%C\") carries (at most 16 bytes).", "name",
       "ZVSIM"},
      {"no-production", "Leave the production request \"RS\" unanswered."},
      {"history-records", "How many jobs the detailed history (\"RU\", one I \"%D\" per request, then \"END\") holds.",
       "count", "20"},
      {"history-left-out", "Never send this part (1, 2 or 3) of the error history (I \"%J\").", "part"},
      {"short-histories", "Send every history reply (I \"%D\", \"%H\", \"%I\", \"%J\") one byte short."},
      {"status-rate", "Serial: send status frames M \"PI\" at this many a second once the line is open (the n-th "
                      "with the stitch count + n).", "count"},
      {"status-count", "Serial: how many status frames --status-rate sends.", "count", "2000"},
      {"colour-changes", "The colour changes \"RND\" and \"RFO\" answer with: two bytes each (needle byte, setting "
                         "byte) in hex, e.g. 05008606.", "hex"},
      {"frame-out", "The frame-out distances \"RFO\" answers with, in tenths of a millimetre.", "X:Y", "1000:1000"},
      {"no-remote", "Leave the remote operation requests (RCR, RND, RFO, RW, ROF, RAD, ROG, RRP, RD) unanswered."},
      {"state",
       "State frame answering \"RJ\" (DSM, DSN, DST, DSS, DSE, DDD, DDF); an error stop with its code: DSE:60.",
       "letters", "DSM"},
      {"state-delay", "Milliseconds before the state answer.", "ms", "0"},
      {"silent-state", "Never answer \"RJ\"."},
      {"send",
       "Frame to send after connecting (status, state:DSN, state:DSE:60, ack:Y, progress:N, progress:N:REPEATS:CURRENT "
       "(current from 0), frame:T:LLL:hex, hex:...); repeatable.",
       "kind"},
      {"send-interval", "Milliseconds between scripted frames.", "ms", "0"},
      {"split", "Write each frame in pieces of this many bytes.", "bytes", "0"},
      {"piece-delay", "Milliseconds between pieces.", "ms", "0"},
      {"coalesce", "Write all scripted frames in one write."},
      {"drop-after", "Close the connection after this many bytes.", "bytes", "-1"},
      {"quit-after", "End this many milliseconds after connecting (0: run until disconnected).", "ms", "0"},
      {"serial", "Be a machine on this serial line (e.g. one end of a socat pty pair) instead of the LAN.", "path"},
      {"usb-device",
       "Be a machine on its USB pipes: make the FIFOs PIPE00 and PIPE02 in this folder (SIGUSR1 unplugs, SIGUSR2 "
       "plugs in again); the serial options below apply but for the baud rate and stop-reading-after.",
       "folder"},
      {"baud", "Serial: the line's baud rate.", "rate", "240000"},
      {"pages", "The pattern list goes out in this many M \"PPM\" pages, one per \"RD\" (LAN: without it, \"RD\" "
                "gets M \"PPN\" and one page).", "count", "1"},
      {"patterns", "This many patterns in the machine's memory.", "count", "0"},
      {"pattern-names", "Serial: \"RD\" gets the one names frame M \"PPN\" instead of M \"PPM\" pages."},
      {"auto-origin", "Auto origin as the machine reports it (M \"PO\"): on or off.", "on|off", "on"},
      {"direct-stitch", "The stitch number the direct move reply (M \"FD\") gives.", "number", "0"},
      {"direct-change", "The colour-change number the direct move reply gives.", "number", "1"},
      {"error-after", "Serial: send an 'E' frame with CODE once BYTES have been received.", "BYTES:CODE"},
      {"paced", "Serial: read no faster than the baud rate lets bytes arrive (a pseudo-terminal has no rate)."},
      {"stop-reading-after", "Serial: stop reading once this many bytes have arrived (0: never read).", "bytes", "-1"},
      {"adjust", "The adjust record \"RAD\" answers with: scale X and Y in percent, angle, width in tenths of a mm, "
                 "conversion.", "SX:SY:ANGLE:WIDTH:CONV"},
      {"repeat", "The repeat record \"RRP\" answers with: pieces X and Y, spaces X and Y in tenths of a mm, priority "
                 "(0 X, 1 Y).", "PX:PY:SX:SY:PRIO"},
      {"offset", "The offset \"ROF\" answers with, X and Y in tenths of a mm.", "X:Y"},
  });
  // The design receiver's and production control's options must be added before process(), or the
  // parser would reject them.
  addDesignReceiverOptions(parser);
  addProductionOptions(parser);
  parser.process(app);
  // --serial takes precedence over --usb-device. Both paths ignore --host, --port and --bind.
  if (parser.isSet("serial")) return runSerial(app, parser);
  if (parser.isSet("usb-device")) return runUsbDevice(app, parser);

  bool ok = true;
  // QHostAddress parses only numeric addresses, so a host name such as localhost gives a null
  // address and is refused. A non-numeric --port prints its own message, returns 0 and then fails
  // the range check too.
  const QHostAddress host(parser.value("host"));
  const int port = intOption(parser, "port", 7891, ok);
  if (host.isNull() || port < 1 || port > 65535) {
    QTextStream(stderr) << "zvsim: bad server address or port\n";
    return 2;
  }
  // Without --bind, a null address is passed to connectToServer.
  QHostAddress local;
  if (parser.isSet("bind")) {
    local = QHostAddress(parser.value("bind"));
    if (local.isNull()) {
      QTextStream(stderr) << "zvsim: bad --bind address\n";
      return 2;
    }
  }

  SimulatedMachine machine;
  QString receiverError;
  // The production side is attached only when the design receiver was, and either failure leaves
  // its reason in receiverError.
  SimulatedDesignReceiver* receiver = attachDesignReceiver(machine, parser, &receiverError);
  SimulatedProduction* production = receiver ? attachProduction(machine, receiver, parser, &receiverError) : nullptr;
  if (!receiver || !production) {
    QTextStream(stderr) << "zvsim: " << receiverError << "\n";
    return 2;
  }
  // The name is the first 16 bytes, cut at the first zero byte because fromLatin1 reads a
  // terminated string. The number is the 32-bit value le::u32 reads at offset 16, or 0 when it
  // gives none, for example when the order is shorter than 20 bytes.
  QObject::connect(production, &SimulatedProduction::orderReceived, [](const QByteArray& order) {
    out() << "production order \"" << QString::fromLatin1(order.left(16).constData()) << "\" number "
          << le::u32(ByteView(reinterpret_cast<const std::uint8_t*>(order.constData()),
                              static_cast<std::size_t>(order.size())), 16).value_or(0)
          << " received" << Qt::endl;
  });
  QObject::connect(production, &SimulatedProduction::pageReceived,
                   [](int page) { out() << "thread-list page " << page << " received" << Qt::endl; });
  // The production detail windows' side: "RS" answered with "%C", resets and log clears shown.
  auto* detail = new SimulatedProductionDetail(&machine);
  // The production text is parsed here even with --no-production, so a malformed value stops the
  // LAN machine in every case. The name is cut to 16 Latin-1 bytes.
  if (const auto data = MachineFrames::parseProductionData(parser.value("production"))) {
    MachineFrames::ProductionData named = *data;
    named.name = parser.value("production-name").toLatin1().left(16).toStdString();
    detail->setProductionData(named);
  } else {
    QTextStream(stderr) << "zvsim: --production needs STILL:TOTAL:P1/B1,P2/B2,... (at most 32 heads)\n";
    return 2;
  }
  detail->setAnswerSummaryRequests(!parser.isSet("no-production"));
  QObject::connect(detail, &SimulatedProductionDetail::resetReceived,
                   [](char kind) { out() << "production reset '" << QChar::fromLatin1(kind) << "' received" << Qt::endl; });
  QObject::connect(detail, &SimulatedProductionDetail::logClearReceived,
                   [] { out() << "log clear received" << Qt::endl; });
  // The four histories of the listed machine types.
  auto* histories = new SimulatedHistories(&machine);
  // The record count is clamped to 0 to 10000, so -5 becomes 0. The left-out part is 0 when not
  // given, and its value is passed on without a range check.
  histories->setSampleHistories(std::clamp(intOption(parser, "history-records", 20, ok), 0, 10000));
  histories->setLeftOutErrorPart(parser.isSet("history-left-out") ? intOption(parser, "history-left-out", 0, ok) : 0);
  histories->setShortReplies(parser.isSet("short-histories"));
  MachineProfile& profile = machine.profile();
  // fillProfile runs before the --pages check, so the check sees the pattern list that --patterns
  // built. Its number errors only clear ok, which is tested after the script check.
  fillProfile(profile, parser, ok);
  machine.setAnswerRemoteRequests(!parser.isSet("no-remote"));
  // "RD" answered with pages only when asked for; else with the names frame and one page.
  if (parser.isSet("pages")) {
    const int pages = intOption(parser, "pages", 1, ok);
    // pages < 1 is tested first, so the division never sees 0. The rounded-up share per page must
    // be at most 250. For example, 300 patterns on 1 page gives 300 and is refused, while 2 pages
    // gives (300 + 1) / 2 = 150 and is accepted.
    if (pages < 1 || pages > 256 || (profile.patterns.size() + pages - 1) / static_cast<std::size_t>(pages) > 250) {
      QTextStream(stderr) << "zvsim: --pages needs 1 to 256 pages of at most 250 patterns each\n";
      return 2;
    }
    machine.setPatternPages(pages);
  }
  const int stateDelay = parser.isSet("silent-state") ? -1 : intOption(parser, "state-delay", 0, ok);
  const auto stateReply = MachineFrames::parseStateReply(parser.value("state"));
  if (!stateReply) {
    QTextStream(stderr) << "zvsim: --state needs three letters, or DSE:<error code>\n";
    return 2;
  }
  // Unlike the serial path, the error code of a DSE:60 reply is passed on as well.
  machine.setStateReply(stateReply->letters, stateDelay, stateReply->errorCode);
  machine.setSplit(intOption(parser, "split", 0, ok), intOption(parser, "piece-delay", 0, ok));
  machine.setDropAfterBytes(intOption(parser, "drop-after", -1, ok));
  const int interval = intOption(parser, "send-interval", 0, ok);
  const int quitAfter = intOption(parser, "quit-after", 0, ok);
  const QStringList script = parser.values("send");
  // Each scripted kind is built once against the filled profile so that a bad kind stops the
  // program before connecting. The frames actually sent are built again later by sendNamed.
  for (const QString& kind : script) {
    if (!MachineFrames::named(kind, profile)) {
      QTextStream(stderr) << "zvsim: cannot send \"" << kind << "\"\n";
      ok = false;
    }
  }
  if (!ok) return 2;

  // Frame logging is connected before connectToServer, so even the first frames are printed.
  QObject::connect(&machine, &SimulatedMachine::frameReceived, [](const QByteArray& frame) {
    out() << "in  " << describe(frame) << Qt::endl;
  });
  // Every setting the PC sent to this machine, on a line of its own.
  QObject::connect(&machine, &SimulatedMachine::settingReceived, [](const QByteArray& frame) {
    out() << "setting " << describe(frame) << Qt::endl;
  });
  QObject::connect(&machine, &SimulatedMachine::frameSent, [](const QByteArray& frame) {
    out() << "out " << describe(frame) << Qt::endl;
  });
  // What the remote dialogs changed on this machine.
  QObject::connect(&machine, &SimulatedMachine::createOptionsChanged, [](const QByteArray& options) {
    out() << "options " << QString::fromLatin1(options.toHex(' ')) << Qt::endl;
  });
  QObject::connect(&machine, &SimulatedMachine::letterOrderReceived, [](const LetterOrder& order) {
    out() << "letters \"" << QString::fromLatin1(order.letters) << "\" style " << order.style << " size " << order.size
          << " area " << order.area << Qt::endl;
  });
  QObject::connect(&machine, &SimulatedMachine::patternInfoRequested, [] { out() << "pattern information asked" << Qt::endl; });
  // Losing the connection ends the event loop with status 0.
  QObject::connect(&machine, &SimulatedMachine::disconnected, &app, [] {
    out() << "disconnected" << Qt::endl;
    QCoreApplication::quit();
  });
  // The lambda captures main's locals by reference, which stay alive because app.exec() runs
  // inside main.
  QObject::connect(&machine, &SimulatedMachine::connected, &app, [&] {
    out() << "connected from " << machine.localAddress().toString() << " to " << host.toString() << ":" << port
          << Qt::endl;
    // Coalescing is switched on before any scripted frame, so they gather and go out together when
    // the flush timer fires.
    if (parser.isSet("coalesce")) machine.setCoalesce(true);
    sendProductionOnConnect(*production, parser);
    // An interval of 0 or less sends every frame at once and in order. Otherwise frame i goes out
    // interval × i ms after connecting, so with 500 ms frames leave at 0, 500 and 1000 ms.
    for (int i = 0; i < script.size(); ++i) {
      const QString kind = script[i];
      if (interval <= 0) {
        machine.sendNamed(kind);
      } else {
        QTimer::singleShot(interval * i, &machine, [&machine, kind] { machine.sendNamed(kind); });
      }
    }
    if (parser.isSet("coalesce")) {
      // The flush is scheduled one interval after the last frame's timer, or at zero delay after
      // the direct sends when the interval is 0, so every coalesced frame is written first.
      QTimer::singleShot(interval * static_cast<int>(script.size()), &machine, [&machine] {
        machine.flush();
        machine.setCoalesce(false);
      });
    }
    // The quit timer is counted from the moment of connecting, not from start-up.
    if (quitAfter > 0) QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::quit(); });
  });
  QObject::connect(&machine, &SimulatedMachine::connectFailed, &app, [](const QString& reason) {
    QTextStream(stderr) << "zvsim: cannot connect: " << reason << Qt::endl;
    // exit(1) makes app.exec() return 1, which becomes the exit status.
    QCoreApplication::exit(1);
  });

  // Only starts the connection attempt; the outcome arrives through connected or connectFailed
  // once the event loop is running.
  machine.connectToServer(host, static_cast<quint16>(port), local);
  return app.exec();
}
