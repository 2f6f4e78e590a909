#pragma once
// The network side of the LAN program: one thread with an event loop of its own holds every
// machine's socket, reads what the machines send, assembles their frames and writes what is
// sent to them. The windows' thread receives the assembled frames of all machines in one
// queued call per wake-up of this thread, in the order each machine sent them; what it sends
// is handed over and written from here. A frame a link's express handler takes (a design
// transfer's block answer) is answered here at once, without waiting for the windows' thread,
// so a running transfer proceeds while that thread is busy.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "common/protocol/FrameAssembler.h"

class MachineLink;
class QThread;

// What a machine link (windows' thread) and its connection (network thread) share.
struct LinkChannel {
  using Clock = std::function<FrameAssembler::TimePoint()>;
  // Called on the network thread; true takes the frame, and `answer` (when not empty) is
  // written to the machine at once.
  using ExpressHandler = std::function<bool(const QByteArray& frame, QByteArray& answer)>;

  std::uint64_t id = 0;
  MachineLink* link = nullptr;  // windows' thread only
  // Frames handed to the windows' thread that the link has not handed on yet: the express
  // handler is asked only while none is, so a machine's frames keep their order.
  std::atomic<int> framesUnhanded{0};
  std::atomic<std::int64_t> bytesUnhanded{0};
  std::atomic<bool> held{false};
  // The windows' thread hears of frames taken on the express path at most this often per
  // connection: it shows a transfer's progress a few times a second, not per block. One
  // notice at a time is on its way; the link clears the flag when it takes it.
  static constexpr std::chrono::milliseconds ExpressNoticeInterval{50};
  std::atomic<bool> expressNoticePosted{false};
  // Reading stops while this many frames wait for the link and goes on once no more than
  // ResumeBelow do (the link asks for it: NetworkLoop::resumeReading).
  static constexpr int PauseAbove = 2048;
  static constexpr int ResumeBelow = 512;
  std::atomic<bool> readingPaused{false};
  std::mutex mutex;  // guards express and clock
  ExpressHandler express;
  Clock clock;
};

// One thing that happened on a connection, for its link on the windows' thread.
struct LinkEvent {
  enum class Kind { Frame, Receiving, ExpressTaken, Closed, Aborted };
  LinkEvent() = default;
  LinkEvent(std::shared_ptr<LinkChannel> of, Kind what) : channel(std::move(of)), kind(what) {}
  std::shared_ptr<LinkChannel> channel;
  Kind kind = Kind::Frame;
  QByteArray frame;
  // Receiving: an unfinished frame is held, and when it times out; seq orders these reports.
  bool inProgress = false;
  FrameAssembler::TimePoint deadline{};
  std::uint64_t seq = 0;
  QString error;
};

// The receive check's answer (see NetworkLoop::checkReceive).
struct ReceiveCheckResult {
  bool timedOut = false;
  bool inProgress = false;
  FrameAssembler::TimePoint deadline{};
  std::uint64_t seq = 0;
};

class NetworkLoop {
 public:
  // Starts the thread. Events are delivered to the links on the thread that makes the loop.
  NetworkLoop();
  // Closes every connection still held and ends the thread.
  ~NetworkLoop();
  NetworkLoop(const NetworkLoop&) = delete;
  NetworkLoop& operator=(const NetworkLoop&) = delete;

  // The calls below are made on the windows' thread; the work is done on the network thread
  // in the order of the calls.
  // Takes a connected descriptor over (made non-blocking here).
  void attach(const std::shared_ptr<LinkChannel>& channel, int descriptor, const QString& name);
  void rename(std::uint64_t id, const QString& name);
  void send(std::uint64_t id, QByteArray bytes);
  // Writes what is still unwritten, then closes.
  void disconnect(std::uint64_t id);
  // Closes at once, dropping unwritten bytes; no event follows.
  void abort(std::uint64_t id);
  // Reads again from a connection paused because its frames waited (LinkChannel::PauseAbove).
  void resumeReading(std::uint64_t id);

  // Waits for the network thread: takes in what the socket holds, then drops an unfinished
  // frame whose time has run out by `now`.
  ReceiveCheckResult checkReceive(std::uint64_t id, FrameAssembler::TimePoint now);
  // Waits for the network thread: bytes in the system's buffer and in an unfinished frame.
  std::int64_t bytesNotAssembled(std::uint64_t id);

  std::uint64_t nextId() { return ++lastId_; }

 private:
  struct Connection;
  class Inbox;
  class Thread;

  void run();
  void post(std::function<void()> command);
  void call(const std::function<void()>& command);
  void runCommands();
  void readFrom(Connection& connection, std::vector<LinkEvent>& events);
  void write(Connection& connection, const char* data, qsizetype size);
  void flush(Connection& connection);
  void watchWrites(Connection& connection, bool on);
  void watch(Connection& connection);
  void pauseIfBehind(Connection& connection);
  void resumeNow(Connection& connection);
  void close(std::uint64_t id);
  void hand(std::vector<LinkEvent>& events);
  FrameAssembler::TimePoint nowFor(LinkChannel& channel);

  int epoll_ = -1;
  int wakeup_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> lastId_{0};
  std::unique_ptr<QThread> thread_;
  std::unique_ptr<Inbox> inbox_;

  std::mutex commandsMutex_;
  std::vector<std::function<void()>> commands_;

  // Network thread only.
  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  Connection* find(std::uint64_t id);
  std::vector<LinkEvent> pendingEvents_;
};
