#pragma once
// A machine on the LAN link, simulated: it connects to the program's server, answers the
// status and state requests, sends scripted frames, and can misbehave the ways real
// networks and machines do (frames split across writes, several frames in one write, the
// connection dropped part-way).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

#include "common/core/Bytes.h"
#include "common/protocol/FrameAssembler.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/RemoteSettings.h"

class QTcpSocket;

class SimulatedMachine : public QObject {
  Q_OBJECT
 public:
  explicit SimulatedMachine(QObject* parent = nullptr);
  ~SimulatedMachine() override;

  MachineProfile& profile() { return profile_; }
  // The state frame that answers "RJ" and after how long; a negative delay: never. An error
  // stop ("DSE") may carry its error code.
  void setStateReply(const QByteArray& letters, int delayMilliseconds,
                     std::optional<std::uint16_t> errorCode = std::nullopt);
  // Answer "RIR" with the status frame (on by default).
  void setAnswerStatusRequests(bool answer) { answerStatus_ = answer; }

  // Each frame is written in pieces of this many bytes, pieceDelay ms apart (0: whole).
  void setSplit(int pieceSize, int pieceDelayMilliseconds = 0);
  // Frames are held back and written together by flush().
  void setCoalesce(bool coalesce) { coalesce_ = coalesce; }
  // The connection is cut after this many bytes have been written (negative: never).
  void setDropAfterBytes(qint64 bytes) { dropAfter_ = bytes; }

  // Connects from localAddress (any when null), so several machines on one host have
  // addresses of their own (127.0.0.2, 127.0.0.3, ...).
  void connectToServer(const QHostAddress& host, quint16 port, const QHostAddress& localAddress = {});
  void disconnectFromServer();
  void abort();
  bool isConnected() const;
  QHostAddress localAddress() const;

  void sendFrame(const Bytes& frame);
  // A frame named as MachineFrames::named() reads it; false when not understood.
  bool sendNamed(const QString& kind);
  // Bytes as they are, outside any frame (junk, a partial frame).
  void sendRaw(const QByteArray& bytes);
  // Writes the frames held back by coalescing, in one write.
  void flush();

  // Splits the PC's bytes into frames in place of the frame assembler, which refuses frames
  // over 4096 bytes as the PC does (the PC's folder listing can be 8203 bytes).
  using FrameSplitter = std::function<QList<QByteArray>(const QByteArray& bytes)>;
  void setFrameSplitter(FrameSplitter splitter) { splitter_ = std::move(splitter); }

  qint64 bytesWritten() const { return written_; }
  // Frames received from the PC (echoed as frameReceived too).
  const QList<QByteArray>& received() const { return received_; }
  // Keep every frame received in received() (on by default). A machine that only checks what
  // it gets (a benchmark's, which would otherwise measure its machines' memory) switches it off.
  void setKeepReceived(bool keep) { keepReceived_ = keep; }
  // The setting frames among them (types 'M' and 'O'), in order.
  const QList<QByteArray>& settingsReceived() const { return settings_; }
  // Answer the remote operation requests ("RCR", "RND", "RFO", "RW", "ROF", "RAD", "ROG",
  // "RRP", "RD"; on by default).
  void setAnswerRemoteRequests(bool answer) { answerRemote_ = answer; }
  // The lettering orders (M "LS") received, in order, and how often the PC asked for the
  // pattern information after lettering (R "RI" 0xFF, answered with the status).
  const QList<LetterOrder>& letterOrders() const { return letterOrders_; }
  int patternInfoRequests() const { return patternInfoRequests_; }
  // How "RD" is answered: 0 (the default) with the names frame M "PPN" and the whole memory
  // as one M "PPM" page; 1 or more with the next of that many M "PPM" pages only (after the
  // last, the first again).
  void setPatternPages(int pages) { patternPages_ = std::clamp(pages, 0, 256); }
  // The frame-position commands taken ('E' entry, 'P' return, 'R' repair), in order.
  const QList<char>& framePositions() const { return framePositions_; }

 signals:
  void connected();
  // The connection could not be made (refused, no route).
  void connectFailed(const QString& reason);
  void disconnected();
  void frameReceived(const QByteArray& frame);
  // A setting frame from the PC (also reported by frameReceived).
  void settingReceived(const QByteArray& frame);
  void frameSent(const QByteArray& frame);
  // The data-creation options changed by an M "FC" or M "RCR" frame: the 25 bytes now held.
  void createOptionsChanged(const QByteArray& options);
  void letterOrderReceived(const LetterOrder& order);
  void patternInfoRequested();

 private:
  void readAvailable();
  void answer(const QByteArray& frame);
  void takeSetting(const QByteArray& frame);
  void queueWrite(const QByteArray& bytes);
  void writeNextPiece();
  void writeNow(const QByteArray& bytes);

  QTcpSocket* socket_;
  bool connected_ = false;
  MachineProfile profile_;
  QByteArray stateLetters_ = "DSM";
  std::optional<std::uint16_t> stateCode_;
  int stateDelay_ = 0;
  bool answerStatus_ = true;
  int pieceSize_ = 0;
  int pieceDelay_ = 0;
  bool coalesce_ = false;
  qint64 dropAfter_ = -1;
  qint64 written_ = 0;
  QByteArray heldBack_;
  QList<QByteArray> pieces_;
  QTimer pieceTimer_;
  FrameAssembler assembler_;
  FrameSplitter splitter_;
  QList<QByteArray> received_;
  bool keepReceived_ = true;
  QList<QByteArray> settings_;
  bool answerRemote_ = true;
  QList<LetterOrder> letterOrders_;
  int patternInfoRequests_ = 0;
  int patternPages_ = 0;
  int nextPage_ = 0;
  QList<char> framePositions_;
};
