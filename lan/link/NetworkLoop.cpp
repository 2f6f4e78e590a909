/*
 * Runs machine connections on one epoll thread. The windows' thread queues commands with post(),
 * and each batch wakes the thread through an eventfd. Reads feed each connection's FrameAssembler,
 * and the frames, receive reports and ends gathered in one wake-up go in a single call to an
 * Inbox, which delivers them on the windows' thread in order. Connection objects are touched only
 * on the network thread; the LinkChannel is what both threads share, through its atomics and
 * mutex. call() blocks its caller until a command has run on the network thread.
 */
#include "lan/link/NetworkLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>

#include "lan/link/LinkTrace.h"
#include "lan/link/MachineLink.h"

namespace {

// A wake-up reads at most this much from one connection, so that one machine sending a lot
// cannot keep the others waiting; the rest is read at the next wake-up.
constexpr std::size_t ReadChunk = 64 * 1024;
// At most this many ready descriptors are taken per epoll_wait; the rest stay ready and are
// returned by the next wait.
constexpr int WakeupsPerPass = 256;

}  // namespace

// One accepted socket, keyed in connections_ and in the epoll data by the channel's id. unwritten
// holds bytes the socket could not take yet. closing stops new writes and closes once unwritten is
// empty. The reported fields remember the last Receiving report, so only changes are sent, and seq
// numbers those reports.
struct NetworkLoop::Connection {
  std::uint64_t id = 0;
  int fd = -1;
  std::shared_ptr<LinkChannel> channel;
  QString name;
  FrameAssembler assembler;
  QByteArray unwritten;
  bool watchingWrites = false;
  bool readingPaused = false;
  bool closing = false;
  bool reportedInProgress = false;
  FrameAssembler::TimePoint reportedDeadline{};
  std::uint64_t seq = 0;
  std::chrono::steady_clock::time_point lastExpressNotice{};
};

// Lives on the windows' thread: takes the events the network thread hands over and gives
// each to its link, oldest first. A link's handler may run an event loop of its own, which
// comes back here: the queue is shared by such nested calls, so the order always holds.
class NetworkLoop::Inbox : public QObject {
 public:
  // Runs on the network thread: the events move under the mutex and the caller's vector is left
  // empty for the next wake-up.
  void hand(std::vector<LinkEvent>& events) {
    std::lock_guard lock(mutex_);
    for (LinkEvent& event : events) arrived_.push_back(std::move(event));
    events.clear();
    postLocked();
  }

 private:
  // A flood from thousands of machines is taken over several turns: the windows repaint in
  // between.
  static constexpr qint64 BudgetMilliseconds = 4;

  // Caller holds mutex_. Only one queued drain is pending at a time, however many batches arrive
  // before it runs.
  void postLocked() {
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
  }

  void drain() {
    {
      std::lock_guard lock(mutex_);
      // posted_ is cleared before arrived_ is taken, so a batch handed after this point posts a
      // new drain instead of waiting unseen.
      posted_ = false;
      for (LinkEvent& event : arrived_) queue_.push_back(std::move(event));
      arrived_.clear();
    }
    QElapsedTimer turn;
    turn.start();
    int taken = 0;
    while (!queue_.empty()) {
      // The clock is read only every 64th event. Once 4 ms have passed, a fresh drain is posted
      // and the rest of queue_ waits for it; later batches are appended behind that rest, so the
      // order holds.
      if (++taken % 64 == 0 && turn.elapsed() >= BudgetMilliseconds) {
        std::lock_guard lock(mutex_);
        postLocked();
        return;
      }
      // The event is popped before the link sees it, so a nested drain from the handler's own
      // event loop takes the next event rather than this one again.
      LinkEvent event = std::move(queue_.front());
      queue_.pop_front();
      // With no link on the channel the event is dropped, but a frame still lowers framesUnhanded,
      // so the count keeps matching the frames in flight and reading is not left paused.
      if (MachineLink* link = event.channel->link)
        link->networkEvent(event);
      else if (event.kind == LinkEvent::Kind::Frame)
        event.channel->framesUnhanded.fetch_sub(1);
    }
  }

  std::mutex mutex_;
  std::vector<LinkEvent> arrived_;
  bool posted_ = false;
  std::deque<LinkEvent> queue_;
};

class NetworkLoop::Thread : public QThread {
 public:
  explicit Thread(NetworkLoop* loop) : loop_(loop) { setObjectName(QStringLiteral("network")); }

 protected:
  void run() override { loop_->run(); }

 private:
  NetworkLoop* loop_;
};

// The eventfd is registered with id 0, which run() treats as a command wake-up, so connection ids
// must be nonzero. The thread starts only after epoll and the eventfd exist.
NetworkLoop::NetworkLoop() : thread_(std::make_unique<Thread>(this)), inbox_(std::make_unique<Inbox>()) {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeup_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = 0;  // ids start at 1
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeup_, &event);
  thread_->start();
}

// stopping_ plus an eventfd write ends the loop. Descriptors are closed only after the thread has
// returned, so connections_ is not touched by two threads at once.
NetworkLoop::~NetworkLoop() {
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeup_, &one, sizeof one);
  thread_->wait();
  for (auto& [id, connection] : connections_) ::close(connection->fd);
  connections_.clear();
  ::close(wakeup_);
  ::close(epoll_);
}

// Only a post that finds the queue empty writes to the eventfd. Later posts ride on that wake-up,
// because runCommands takes the whole queue at once.
void NetworkLoop::post(std::function<void()> command) {
  bool wake = false;
  {
    std::lock_guard lock(commandsMutex_);
    wake = commands_.empty();
    commands_.push_back(std::move(command));
  }
  if (wake) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeup_, &one, sizeof one);
  }
}

// The lambda may capture the caller's locals by reference because the caller waits for it. Once
// stopping_ is set, nothing runs and results keep their defaults. It must not be called on the
// network thread, since the wait would block the only thread that runs the command.
void NetworkLoop::call(const std::function<void()>& command) {
  if (stopping_) return;
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  post([&command, &done] {
    command();
    done.set_value();
  });
  finished.wait();
}

void NetworkLoop::runCommands() {
  std::uint64_t count = 0;
  // Reading the eventfd resets its counter: many writes give one wake-up.
  [[maybe_unused]] const auto read = ::read(wakeup_, &count, sizeof count);
  std::vector<std::function<void()>> commands;
  {
    std::lock_guard lock(commandsMutex_);
    // The queue is swapped out and run without the lock, so a command may itself post further
    // commands.
    commands.swap(commands_);
  }
  for (auto& command : commands) command();
}

void NetworkLoop::run() {
  epoll_event ready[WakeupsPerPass];
  while (!stopping_) {
    const int count = ::epoll_wait(epoll_, ready, WakeupsPerPass, -1);
    if (count < 0) {
      if (errno == EINTR) continue;
      qCWarning(lcLink) << "network loop:" << std::strerror(errno);
      break;
    }
    for (int i = 0; i < count; ++i) {
      const std::uint64_t id = ready[i].data.u64;
      if (id == 0) {
        runCommands();
        continue;
      }
      Connection* connection = find(id);
      if (!connection) continue;  // closed earlier in this pass
      // Writes are flushed before reading. flush() may close a connection that was closing, hence
      // the second lookup.
      if (ready[i].events & EPOLLOUT) flush(*connection);
      if (!find(id)) continue;
      if (ready[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) readFrom(*connection, pendingEvents_);
    }
    // Everything this wake-up brought goes to the windows' thread in one call.
    if (!pendingEvents_.empty()) hand(pendingEvents_);
  }
}

void NetworkLoop::hand(std::vector<LinkEvent>& events) { inbox_->hand(events); }

NetworkLoop::Connection* NetworkLoop::find(std::uint64_t id) {
  const auto found = connections_.find(id);
  return found == connections_.end() ? nullptr : found->second.get();
}

// The channel's test clock if one is set, else steady time. It is read under the channel's mutex
// because the windows' thread may replace it.
FrameAssembler::TimePoint NetworkLoop::nowFor(LinkChannel& channel) {
  std::lock_guard lock(channel.mutex);
  return channel.clock ? channel.clock() : FrameAssembler::Clock::now();
}

// Runs on the network thread. The socket becomes non-blocking, Nagle's delay is turned off so
// small frames leave at once, and only reads are watched at first.
void NetworkLoop::attach(const std::shared_ptr<LinkChannel>& channel, int descriptor, const QString& name) {
  post([this, channel, descriptor, name] {
    const int flags = ::fcntl(descriptor, F_GETFL);
    ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto connection = std::make_unique<Connection>();
    connection->id = channel->id;
    connection->fd = descriptor;
    connection->channel = channel;
    connection->name = name;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = channel->id;
    // If epoll refuses the socket, the descriptor is closed and a Closed event is handed over at
    // once, so the link still learns that the connection ended.
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, descriptor, &event) != 0) {
      qCWarning(lcLink) << name << "cannot watch the connection:" << std::strerror(errno);
      ::close(descriptor);
      pendingEvents_.push_back({channel, LinkEvent::Kind::Closed});
      hand(pendingEvents_);
      return;
    }
    connections_.emplace(channel->id, std::move(connection));
  });
}

void NetworkLoop::rename(std::uint64_t id, const QString& name) {
  post([this, id, name] {
    if (Connection* connection = find(id)) connection->name = name;
  });
}

void NetworkLoop::send(std::uint64_t id, QByteArray bytes) {
  post([this, id, bytes = std::move(bytes)] {
    // Bytes for an id that is already closed are dropped without notice.
    if (Connection* connection = find(id)) write(*connection, bytes.constData(), bytes.size());
  });
}

void NetworkLoop::disconnect(std::uint64_t id) {
  post([this, id] {
    Connection* connection = find(id);
    if (!connection) return;
    connection->closing = true;
    // A graceful end: with bytes still unwritten the connection is only marked closing, and
    // flush() closes it once they are out. Meanwhile write() accepts nothing new.
    if (connection->unwritten.isEmpty()) close(id);
  });
}

void NetworkLoop::abort(std::uint64_t id) {
  // Closes at once; unwritten bytes are discarded.
  post([this, id] { close(id); });
}

// Reports nothing to the link; readFrom() queues its own event before calling this.
void NetworkLoop::close(std::uint64_t id) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, found->second->fd, nullptr);
  ::close(found->second->fd);
  connections_.erase(found);
}

// Reads once more before judging the timeout, so bytes already in the system can finish a frame
// first. seq comes from the same counter as Receiving events, so this answer and those reports
// share one order. For an unknown id the result keeps its defaults.
ReceiveCheckResult NetworkLoop::checkReceive(std::uint64_t id, FrameAssembler::TimePoint now) {
  ReceiveCheckResult result;
  call([&] {
    Connection* connection = find(id);
    if (!connection) return;
    readFrom(*connection, pendingEvents_);
    if (!find(id)) return;
    result.timedOut = connection->assembler.checkTimeout(now);
    result.inProgress = connection->assembler.inProgress();
    result.deadline = connection->assembler.deadline();
    result.seq = ++connection->seq;
    connection->reportedInProgress = result.inProgress;
    connection->reportedDeadline = result.deadline;
    if (!pendingEvents_.empty()) hand(pendingEvents_);
  });
  return result;
}

std::int64_t NetworkLoop::bytesNotAssembled(std::uint64_t id) {
  std::int64_t bytes = 0;
  call([&] {
    Connection* connection = find(id);
    if (!connection) return;
    int inSystem = 0;
    // Bytes in the system's receive buffer plus the assembler's unfinished frame. Frames already
    // queued for the link are not counted here.
    if (::ioctl(connection->fd, FIONREAD, &inSystem) == 0 && inSystem > 0) bytes += inSystem;
    bytes += static_cast<std::int64_t>(connection->assembler.pendingSize());
  });
  return bytes;
}

// One recv of at most 64 KiB. A result of 0 is the machine's orderly close. A timeout or lost
// route becomes Aborted with the error text. A reset or broken pipe ends quietly as Closed, and
// other errors are logged and also end as Closed. In every ending case the event is queued before
// the connection is closed.
void NetworkLoop::readFrom(Connection& connection, std::vector<LinkEvent>& events) {
  // Reused by every call; only the network thread reads into it.
  static thread_local std::vector<std::uint8_t> buffer(ReadChunk);
  const std::uint64_t id = connection.id;
  LinkChannel& channel = *connection.channel;
  const ssize_t got = ::recv(connection.fd, buffer.data(), buffer.size(), 0);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (got <= 0) {
    LinkEvent ended{connection.channel, LinkEvent::Kind::Closed};
    if (got < 0) {
      const int error = errno;
      if (error == ETIMEDOUT || error == EHOSTUNREACH || error == ENETUNREACH || error == ENETDOWN) {
        ended.kind = LinkEvent::Kind::Aborted;
        ended.error = QString::fromLocal8Bit(std::strerror(error));
      } else if (error != ECONNRESET && error != EPIPE) {
        qCWarning(lcLink) << connection.name << "socket error:" << std::strerror(error);
      }
    }
    events.push_back(std::move(ended));
    close(id);
    return;
  }

  const auto droppedBefore = connection.assembler.framesDropped();
  const auto skippedBefore = connection.assembler.bytesSkipped();
  const ByteView bytes(buffer.data(), static_cast<std::size_t>(got));
  connection.assembler.feed(bytes, nowFor(channel), [&](ByteView frame) {
    QByteArray copy = toByteArray(frame);
    qCDebug(lcLinkTrace).noquote() << connection.name << "in " << copy.toHex(' ');
    // The express handler is offered a frame only when frames are not held and none of this
    // channel's frames wait on the windows' thread, so it never overtakes a queued frame. It runs
    // under channel.mutex.
    if (!channel.held.load() && channel.framesUnhanded.load() == 0) {
      std::lock_guard lock(channel.mutex);
      QByteArray answer;
      if (channel.express && channel.express(copy, answer)) {
        if (!answer.isEmpty()) {
          qCDebug(lcLinkTrace).noquote() << connection.name << "out" << answer.toHex(' ');
          write(connection, answer.constData(), answer.size());
        }
        const auto now = std::chrono::steady_clock::now();
        // An ExpressTaken notice goes out at most once per ExpressNoticeInterval per connection,
        // and not again while the posted flag is still set.
        if (now - connection.lastExpressNotice >= LinkChannel::ExpressNoticeInterval &&
            !channel.expressNoticePosted.exchange(true)) {
          connection.lastExpressNotice = now;
          events.push_back({connection.channel, LinkEvent::Kind::ExpressTaken});
        }
        return;
      }
    }
    // The counters rise before the event is queued, so the pause check below and the express check
    // above already count this frame as waiting.
    channel.framesUnhanded.fetch_add(1);
    channel.bytesUnhanded.fetch_add(copy.size());
    LinkEvent event{connection.channel, LinkEvent::Kind::Frame};
    event.frame = std::move(copy);
    events.push_back(std::move(event));
  });
  if (connection.assembler.framesDropped() != droppedBefore)
    qCWarning(lcLink) << connection.name << "dropped" << (connection.assembler.framesDropped() - droppedBefore)
                      << "frame(s) with an impossible length";
  if (connection.assembler.bytesSkipped() != skippedBefore)
    qCDebug(lcLinkTrace) << connection.name << "skipped" << (connection.assembler.bytesSkipped() - skippedBefore)
                         << "byte(s) outside frames";
  // A write of the express path may have found the connection broken.
  if (!find(id)) return;
  pauseIfBehind(connection);
  const bool inProgress = connection.assembler.inProgress();
  const auto deadline = connection.assembler.deadline();
  // A Receiving event is sent only when the unfinished-frame state flips, or when an unfinished
  // frame's deadline moves.
  if (inProgress != connection.reportedInProgress || (inProgress && deadline != connection.reportedDeadline)) {
    connection.reportedInProgress = inProgress;
    connection.reportedDeadline = deadline;
    LinkEvent event{connection.channel, LinkEvent::Kind::Receiving};
    event.inProgress = inProgress;
    event.deadline = deadline;
    event.seq = ++connection.seq;
    events.push_back(std::move(event));
  }
}

// Once bytes are queued, new data is appended behind them and never sent past them, so the wire
// order holds. Example: sending 100 bytes, send() takes 60; the other 40 are queued and
// write-readiness is watched. On a hard error the data is dropped and nothing is queued.
void NetworkLoop::write(Connection& connection, const char* data, qsizetype size) {
  if (connection.closing) return;
  if (!connection.unwritten.isEmpty()) {
    connection.unwritten.append(data, size);
    return;
  }
  const ssize_t written = ::send(connection.fd, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
  if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    // The read side sees the end of the connection and reports it.
    qCWarning(lcLink) << connection.name << "write failed:" << std::strerror(errno);
    return;
  }
  const qsizetype done = written < 0 ? 0 : static_cast<qsizetype>(written);
  if (done == size) return;
  connection.unwritten.append(data + done, size - done);
  watchWrites(connection, true);
}

// Sends until the queue is empty or the socket is full. A full socket returns early and keeps
// watching writes. An error discards the rest. Write watching stops only when the queue is empty,
// and a closing connection is closed then.
void NetworkLoop::flush(Connection& connection) {
  while (!connection.unwritten.isEmpty()) {
    const ssize_t written = ::send(connection.fd, connection.unwritten.constData(),
                                   static_cast<std::size_t>(connection.unwritten.size()), MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      qCWarning(lcLink) << connection.name << "write failed:" << std::strerror(errno);
      connection.unwritten.clear();
      break;
    }
    connection.unwritten.remove(0, written);
  }
  watchWrites(connection, false);
  if (connection.closing) close(connection.id);
}

void NetworkLoop::watchWrites(Connection& connection, bool on) {
  if (connection.watchingWrites == on) return;
  connection.watchingWrites = on;
  watch(connection);
}

// The epoll mask is rebuilt from both flags, so a paused connection with bytes to write still
// watches EPOLLOUT alone.
void NetworkLoop::watch(Connection& connection) {
  epoll_event event{};
  event.events = (connection.readingPaused ? 0u : EPOLLIN) | (connection.watchingWrites ? EPOLLOUT : 0u);
  event.data.u64 = connection.id;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &event);
}

// A machine whose frames the windows' thread has not taken yet is not read further: its bytes
// wait in the system, and the connection's own flow control holds the machine back, so
// memory stays bounded however fast it sends. Nothing is dropped.
void NetworkLoop::pauseIfBehind(Connection& connection) {
  LinkChannel& channel = *connection.channel;
  // Reading pauses once PauseAbove frames wait on the windows' thread.
  if (connection.readingPaused || channel.framesUnhanded.load() < LinkChannel::PauseAbove) return;
  connection.readingPaused = true;
  watch(connection);
  channel.readingPaused = true;
  // The windows' thread may have taken everything meanwhile and not seen the pause.
  if (channel.framesUnhanded.load() <= LinkChannel::ResumeBelow && channel.readingPaused.exchange(false))
    resumeNow(connection);
}

void NetworkLoop::resumeNow(Connection& connection) {
  if (!connection.readingPaused) return;
  connection.readingPaused = false;
  watch(connection);
}

// Posted, so the resume itself happens on the network thread; an id that has been closed meanwhile
// is ignored.
void NetworkLoop::resumeReading(std::uint64_t id) {
  post([this, id] {
    if (Connection* connection = find(id)) resumeNow(*connection);
  });
}
