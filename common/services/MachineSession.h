#pragma once
// A remote session: the remote panel and its setting dialogs working with one machine, fixed
// when the panel opens. Commands go to that machine whichever window the operator makes
// active; only that machine's replies reach the session, and each reply goes to the windows
// that registered for it (in place of program-wide "dialog open" flags). When the machine
// drops, the session says so once.

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/PatternList.h"
#include "common/services/SessionLink.h"
#include "common/services/StateWait.h"

// The replies of remote operation.
enum class RemoteReply {
  Status,          // M "PI" 0xFF
  Busy,            // M "DDD"
  DesignTop,       // O "DT"
  CreateSettings,  // M "RCR"
  PatternNames,    // M "PPN"
  PatternList,     // the last page of M "PPM", with the collected list
  Needle,          // M "PN" 0xFF
  FrameOut,        // M "PF" 0xFF
  DirectPosition,  // M "FD" 0xFF
  Offset,          // M "POF"
  Adjust,          // M "RAD"
  Origin,          // M "PO" 0xFF
  Repeat,          // M "RRP"
  // The serial program's panel and windows only.
  Speed,             // M "PX" 0xFF
  StitchCount,       // M "PH" 0xFF
  SpeedAndStitches,  // M "PXX"
  NeedleNumber,      // M "PL" 0xFF
  PatternOperation,  // M "PPP"
  Production,        // I "%C" 0xFF
};
// Which reply a frame is; nothing for any other frame.
std::optional<RemoteReply> remoteReplyOf(const FrameView& frame);

class MachineSession : public QObject {
  Q_OBJECT
 public:
  // The session's own view of the machine's state: nothing is known when it opens.
  static constexpr int UnknownState = -1;

  using Handler = std::function<void(const FrameView& frame, const std::vector<PatternListEntry>& list)>;
  enum class Claim {
    Exclusive,  // the reply goes to this window only (the newest exclusive one)
    First,      // this window gets it first, then the windows registered before it
  };

  explicit MachineSession(SessionLink* link, QObject* parent = nullptr);
  ~MachineSession() override;

  SessionLink* link() const { return link_; }
  bool isConnected() const { return link_ && link_->isConnected(); }
  bool transferRunning() const { return link_ && link_->transferRunning(); }
  // UnknownState until the machine reports a state (or a state wait sets one) during the session.
  int state() const { return state_; }
  // Sends to the session's machine; false when it is gone (nothing sent).
  bool send(ByteView frame);

  // Registers `receiver` for the given replies until it is destroyed or unregistered.
  void registerReplies(QObject* receiver, std::vector<RemoteReply> replies, Handler handler,
                       Claim claim = Claim::Exclusive);
  void unregisterReplies(QObject* receiver);
  bool isRegistered(RemoteReply reply) const;

  // Hands a reply of the machine to the windows registered for it.
  void deliver(const FrameView& frame, const std::vector<PatternListEntry>& list = {});

  // The remote busy check: the state wait with 0, 4 and 64 accepted. `then` gets the state
  // unless `guard` has gone; the state is the start value 68 when the machine is gone.
  void checkBusy(QObject* guard, std::function<void(int state)> then);
  // Tests and the serial program set the wait's clock and timer.
  void setStateWaitParts(StateWait::Clock clock, StateWait::TimerFactory timers);

 signals:
  // The machine's connection ended; the session sends nothing any more.
  void machineDropped();

 private:
  struct Registration {
    QPointer<QObject> receiver;
    std::vector<RemoteReply> replies;
    Handler handler;
    Claim claim;
    bool wants(RemoteReply reply) const;
  };
  void prune();

  QPointer<SessionLink> link_;
  int state_ = UnknownState;
  bool dropped_ = false;
  std::vector<Registration> registrations_;
  StateWait::Clock clock_;
  StateWait::TimerFactory timers_;
};
