/*
 * Routes one machine's remote-operation replies to the windows registered for them, and sends
 * commands back through the same link. The link's replyArrived signal feeds deliver, which
 * classifies the frame with remoteReplyOf and walks the registrations newest first.
 * machineStateChanged and Busy replies keep state_ current, and the state a checkBusy wait ends
 * with is written to state_ as well. Once the link disconnects or is destroyed, dropped_ is set:
 * send refuses and deliver ignores everything.
 */
#include "common/services/MachineSession.h"

#include <algorithm>

#include "common/protocol/MachineStates.h"

// The type letter is checked first, and only 'M' frames go on to the letter tests below; those run
// in order, so the first match decides.
std::optional<RemoteReply> remoteReplyOf(const FrameView& frame) {
  switch (frame.type()) {
    case 'O':
      if (frame.hasLetters("DT")) return RemoteReply::DesignTop;
      return std::nullopt;
    case 'I':
      if (frame.hasLetters("%C\xFF")) return RemoteReply::Production;
      return std::nullopt;
    case 'M':
      break;
    default:
      return std::nullopt;
  }
  if (frame.hasLetters("PI")) return RemoteReply::Status;
  if (frame.hasLetters("DDD")) return RemoteReply::Busy;
  if (frame.hasLetters("RCR")) return RemoteReply::CreateSettings;
  if (frame.hasLetters("PPN")) return RemoteReply::PatternNames;
  if (frame.hasLetters("PPM")) return RemoteReply::PatternList;
  if (frame.hasLetters("PN\xFF")) return RemoteReply::Needle;
  if (frame.hasLetters("PF\xFF")) return RemoteReply::FrameOut;
  if (frame.hasLetters("FD\xFF")) return RemoteReply::DirectPosition;
  if (frame.hasLetters("POF")) return RemoteReply::Offset;
  if (frame.hasLetters("RAD")) return RemoteReply::Adjust;
  if (frame.hasLetters("PO\xFF")) return RemoteReply::Origin;
  if (frame.hasLetters("RRP")) return RemoteReply::Repeat;
  if (frame.hasLetters("PX\xFF")) return RemoteReply::Speed;
  if (frame.hasLetters("PH\xFF")) return RemoteReply::StitchCount;
  if (frame.hasLetters("PXX")) return RemoteReply::SpeedAndStitches;
  if (frame.hasLetters("PL\xFF")) return RemoteReply::NeedleNumber;
  if (frame.hasLetters("PPP")) return RemoteReply::PatternOperation;
  return std::nullopt;
}

// Once the receiver has been destroyed the QPointer reads null and the registration wants nothing,
// so a dead window is never called even before prune removes it.
bool MachineSession::Registration::wants(RemoteReply reply) const {
  return receiver && std::find(replies.begin(), replies.end(), reply) != replies.end();
}

MachineSession::MachineSession(SessionLink* link, QObject* parent) : QObject(parent), link_(link) {
  // Without a link the session starts dropped: send returns false and deliver ignores every frame.
  if (!link_) {
    dropped_ = true;
    return;
  }
  connect(link_, &SessionLink::replyArrived, this,
          [this](const QByteArray& frame, const std::vector<PatternListEntry>& list) {
            // FrameView only points at bytes, so this local copy keeps them alive for the whole
            // delivery.
            const QByteArray bytes = frame;  // a handler may run an event loop
            deliver(FrameView(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())),
                    list);
          });
  connect(link_, &SessionLink::machineStateChanged, this, [this](int state) { state_ = state; });
  // Both disconnected and the link's destruction can arrive; dropped_ lets machineDropped fire for
  // the first one only.
  auto drop = [this] {
    if (dropped_) return;
    dropped_ = true;
    emit machineDropped();
  };
  connect(link_, &SessionLink::disconnected, this, drop);
  connect(link_, &QObject::destroyed, this, drop);
}

MachineSession::~MachineSession() = default;

bool MachineSession::send(ByteView frame) {
  if (dropped_ || !link_) return false;
  return link_->sendFrame(frame);
}

void MachineSession::registerReplies(QObject* receiver, std::vector<RemoteReply> replies, Handler handler, Claim claim) {
  // Dead registrations are cleared first. The new one goes last, so deliver tries it first.
  prune();
  registrations_.push_back({receiver, std::move(replies), std::move(handler), claim});
}

void MachineSession::unregisterReplies(QObject* receiver) {
  // Removes every registration of the receiver, however many times it registered.
  std::erase_if(registrations_, [receiver](const Registration& r) { return r.receiver == receiver; });
  prune();
}

bool MachineSession::isRegistered(RemoteReply reply) const {
  return std::any_of(registrations_.begin(), registrations_.end(),
                     [reply](const Registration& r) { return r.wants(reply); });
}

void MachineSession::prune() {
  std::erase_if(registrations_, [](const Registration& r) { return !r.receiver; });
}

void MachineSession::deliver(const FrameView& frame, const std::vector<PatternListEntry>& list) {
  const auto reply = remoteReplyOf(frame);
  if (!reply || dropped_) return;
  // state_ is updated before any handler runs, so handlers already read the busy state.
  if (*reply == RemoteReply::Busy) state_ = MachineState::Busy;
  // The newest registration first; a handler may open or close windows, so the order is
  // taken before any handler runs and every receiver is checked again before its turn.
  std::vector<Registration> order(registrations_.rbegin(), registrations_.rend());
  QPointer<MachineSession> self(this);
  for (const Registration& registration : order) {
    if (!self) return;
    if (!registration.wants(*reply)) continue;
    registration.handler(frame, list);
    // Example: A (First), B (Exclusive) and C (First) are registered in that order and all want
    // Status. C runs, then B, and the loop stops before A.
    if (registration.claim == Claim::Exclusive) break;
  }
}

void MachineSession::checkBusy(QObject* guard, std::function<void(int state)> then) {
  // With no machine the caller still gets an answer at once, the Busy state, unless it passed no
  // guard or no callback.
  if (!link_ || dropped_) {
    if (then && guard) then(MachineState::Busy);
    return;
  }
  QPointer<MachineSession> self(this);
  StateWait::start(
      link_, remoteStateWait(), guard,
      [self, then = std::move(then)](int state) {
        if (self) self->state_ = state;
        if (then) then(state);
      },
      clock_, timers_);
}

void MachineSession::setStateWaitParts(StateWait::Clock clock, StateWait::TimerFactory timers) {
  clock_ = std::move(clock);
  timers_ = std::move(timers);
}
