#pragma once
// A machine on a serial line, simulated: it opens one end of a serial line (a pseudo-terminal
// pair in tests), answers the state request, the status request, the pattern list pages, the
// remote operation requests and the remote panel's commands (display poll, needle moves, design
// top), and can misbehave the ways a real line does (an error frame after some
// bytes, the line dropped after some bytes, a machine that stops reading).
//
// Every byte it receives is kept in order, and apart from that the frames it recognised.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "common/core/Bytes.h"
#include "common/protocol/FrameAssembler.h"
#include "common/protocol/FrameView.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/RemoteSettings.h"

class SerialMachine : public QObject {
  Q_OBJECT
 public:
  explicit SerialMachine(QObject* parent = nullptr);
  ~SerialMachine() override;

  MachineProfile& profile() { return profile_; }
  // The lettering orders (M "LS") received, in order; the option sets (M "FC", M "RCR") change
  // profile().createOptions, which the next "RCR" request answers.
  const QList<LetterOrder>& letterOrders() const { return letterOrders_; }
  // The state frame that answers "RJ" and after how long; a negative delay: never.
  void setStateReply(const QByteArray& letters, int delayMilliseconds);
  // The option request "RCR" is answered (true, the default) or left unanswered.
  void setOptionsAnswered(bool answered) { optionsAnswered_ = answered; }
  // The setting requests "RAD", "RRP" and "ROF" are answered (true, the default) or left
  // unanswered.
  void setSettingsAnswered(bool answered) { settingsAnswered_ = answered; }
  // The needle and frame-out requests ("RND", "RFO") are answered (true, the default) or left
  // unanswered.
  void setNeedleRequestsAnswered(bool answered) { needleRequestsAnswered_ = answered; }
  // Whether "RI" 0xFF is answered with the status frame M "PI" (a machine that never answers:
  // false).
  void setAnswersPatternInfo(bool answers) { answersPatternInfo_ = answers; }
  // Sends `count` status frames M "PI" at `perSecond` frames a second, the stitch count of the
  // n-th (from 0) being the profile's + n; streamFinished() when the last has gone.
  void streamPatternInfo(int perSecond, int count);
  // How R "RFP" (the hoop check's frame position request) is answered: with the profile's
  // position (the default), with a reply cut to `size` bytes, or not at all (size 0).
  void setFramePositionSize(std::size_t size) { framePositionSize_ = size; }
  // After the first R "RFP", this many milliseconds later, the machine reports changed cap
  // options unasked: M "RCR" with the option record whose bytes 19, 32 and 33 (cap frame,
  // convert cap, wide cap) are the given ones. A negative delay: never.
  void setCapChangeAfterPosition(int delayMilliseconds, std::uint8_t capFrame, std::uint8_t convertCap,
                                 std::uint8_t wideCap);
  // The frame moves M "PFP" received, in order (X, Y in 0.1 mm).
  struct FrameMove {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const FrameMove&) const = default;
  };
  const QList<FrameMove>& frameMoves() const { return frameMoves_; }
  // The frame that answers the production request R "RS" 0xFF; empty: the request is left
  // unanswered (the default).
  void setProductionReply(Bytes reply) { productionReply_ = std::move(reply); }
  // How many production resets I "%RS" have arrived.
  int productionResets() const { return productionResets_; }
  // The pattern memory goes out in this many pages (each "RD" asks for the next one).
  void setPages(int pages) { pages_ = pages < 1 ? 1 : pages; }
  // Requests with these letters (e.g. "RD" 0xFF) go unanswered, as by a machine that is busy.
  void leaveUnanswered(const QByteArray& letters) { unanswered_.append(letters); }
  // "RD" is answered with the one names frame M "PPN" (true) instead of M "PPM" pages.
  void setPatternNames(bool names) { patternNames_ = names; }
  // An 'E' frame with this code once this many bytes have been received (negative: never).
  void setErrorAfterBytes(qint64 bytes, std::uint8_t code) {
    errorAfter_ = bytes;
    errorCode_ = code;
  }
  // The line is closed once this many bytes have been received (negative: never).
  void setDropAfterBytes(qint64 bytes) { dropAfter_ = bytes; }
  // The machine stops reading: what the PC writes stays in the line until it is full.
  void stopReading();
  void resumeReading();
  // Reads no faster than a line at `baud` carries bytes (10 bits each): a pseudo-terminal has
  // no rate of its own. 0: every byte as soon as it is there.
  void paceReading(qint32 baud);

  // Another carrier than the serial port (the machine's USB pipes): what the machine sends
  // goes to write, a dropped line calls drop, and the carrier hands what it reads to
  // receive(). The answers stay the same.
  struct Wire {
    std::function<bool()> isOpen;
    std::function<void(const QByteArray& bytes)> write;
    std::function<void()> drop;
  };
  void useWire(Wire wire) { wire_ = std::move(wire); }
  // Bytes from the PC, as the carrier read them.
  void receive(QByteArray bytes);

  // Opens the line at baud (any rate the device takes); the error text on failure.
  std::optional<QString> open(const QString& path, qint32 baud);
  void close();
  bool isOpen() const { return wire_.isOpen ? wire_.isOpen() : port_.isOpen(); }
  QSerialPort& port() { return port_; }

  void sendFrame(const Bytes& frame);
  void sendRaw(const QByteArray& bytes);

  // Every byte received, in order.
  const QByteArray& bytesReceived() const { return bytes_; }
  // The frames recognised among them, in order.
  const QList<QByteArray>& received() const { return received_; }

 signals:
  void frameReceived(const QByteArray& frame);
  void frameSent(const QByteArray& frame);
  void bytesArrived(const QByteArray& bytes);
  void closed();
  void streamFinished();
  // What the remote dialogs changed: the options after a set, a lettering order.
  void createOptionsChanged(const QByteArray& options);
  void letterOrderReceived(const LetterOrder& order);
  // A frame move M "PFP" arrived.
  void frameMoveReceived(int x, int y);

 private:
  void readAvailable();
  void readPaced();
  void write(const QByteArray& bytes);
  void answer(const QByteArray& frame);
  Bytes page(int number) const;
  void answerCommand(const FrameView& view);
  bool takeCreateSetting(const QByteArray& frame);
  // The pattern list's commands (M "PPP"), the direct move (M "FD") and auto origin (M "PO")
  // change what the machine answers next.
  void takeListSettings(const QByteArray& frame);
  void takeSetting(const FrameView& view);
  void answerFramePosition();
  void streamTick();

  QSerialPort port_;
  Wire wire_;
  MachineProfile profile_;
  FrameAssembler assembler_;
  QByteArray stateLetters_ = "DSN";
  int stateDelay_ = 0;
  bool answersPatternInfo_ = true;
  QTimer streamTimer_;
  QElapsedTimer streamClock_;
  int streamRate_ = 0;
  int streamCount_ = 0;
  int streamSent_ = 0;
  int pages_ = 1;
  bool patternNames_ = false;
  QList<QByteArray> unanswered_;
  Bytes productionReply_;
  int productionResets_ = 0;
  bool optionsAnswered_ = true;
  bool settingsAnswered_ = true;
  bool needleRequestsAnswered_ = true;
  int nextPage_ = 0;
  qint64 errorAfter_ = -1;
  std::uint8_t errorCode_ = 0;
  qint64 dropAfter_ = -1;
  bool reading_ = true;
  qint32 pacedBaud_ = 0;
  QTimer paceTimer_;
  QElapsedTimer paceClock_;
  double paceCredit_ = 0;  // bytes the line could have carried since the last read
  QByteArray bytes_;
  QList<QByteArray> received_;
  QList<LetterOrder> letterOrders_;
  std::size_t framePositionSize_ = 21;
  int capChangeDelay_ = -1;
  Bytes capChangeBytes_;  // option bytes 10, 23, 24
  bool capChangeArmed_ = false;
  QList<FrameMove> frameMoves_;
};
