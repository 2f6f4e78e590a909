/*
 * Adapts a MachineLink to the SessionLink interface. Every call goes through a QPointer to the
 * link. ended_ records, once, that the link disconnected or was destroyed, so disconnected() is
 * emitted at most once and later replies are dropped.
 */
#include "lan/link/MachineSessionLink.h"

#include "common/protocol/MachineStates.h"
#include "lan/link/MachineLink.h"

MachineSessionLink::MachineSessionLink(MachineLink* link, QObject* parent) : SessionLink(parent), link_(link) {
  // A null or already closed link starts ended with no signals connected, so disconnected() is
  // never emitted for it.
  if (!link_ || !link_->isConnected()) {
    ended_ = true;
    return;
  }
  connect(link_, &MachineLink::machineStateChanged, this, &SessionLink::machineStateChanged);
  connect(link_, &MachineLink::disconnected, this, &MachineSessionLink::linkEnded);
  connect(link_, &QObject::destroyed, this, &MachineSessionLink::linkEnded);
}

void MachineSessionLink::linkEnded() {
  if (ended_) return;
  ended_ = true;
  emit disconnected();
}

MachineLink* MachineSessionLink::machineLink() const { return link_; }

bool MachineSessionLink::sendFrame(ByteView frame) {
  if (!isConnected()) return false;
  link_->send(frame);
  return true;
}

bool MachineSessionLink::isConnected() const { return !ended_ && link_ && link_->isConnected(); }

// Once the link is gone, the state reads as busy.
int MachineSessionLink::machineState() const { return link_ ? link_->machineState() : MachineState::Busy; }

void MachineSessionLink::setMachineState(int state) {
  if (link_) link_->setMachineState(state);
}

// Derived from the ready flag: a transfer counts as running exactly while ready is clear, and
// never once the link is gone.
bool MachineSessionLink::transferRunning() const { return link_ && !link_->isReady(); }

void MachineSessionLink::deliver(const FrameView& frame, const std::vector<PatternListEntry>& list) {
  if (ended_) return;
  emit replyArrived(toByteArray(frame.bytes()), list);
}
