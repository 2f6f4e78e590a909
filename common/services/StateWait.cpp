/*
 * Implements the bounded state wait as a self-deleting QObject. begin() listens to the link's
 * state changes and its end, arms the one-shot timer for the limit and sends the state request. An
 * accepted state ends the wait once the minimum has passed; before that, the timer is re-armed for
 * the rest of the minimum, and the state is checked again when it fires. finish() runs once: it
 * detaches from the link and queues the done callback and deleteLater on the event loop.
 */
#include "common/services/StateWait.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "common/protocol/Frames.h"
#include "common/protocol/MachineStates.h"

QtWaitTimer::QtWaitTimer() : timer_(std::make_unique<QTimer>()) {
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  // The slot calls whatever callback the latest start() stored, so re-arming replaces the previous
  // continuation.
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    if (fired_) fired_();
  });
}

QtWaitTimer::~QtWaitTimer() = default;

void QtWaitTimer::start(std::chrono::milliseconds interval, std::function<void()> fired) {
  fired_ = std::move(fired);
  timer_->start(interval);
}

void QtWaitTimer::stop() { timer_->stop(); }

StateWaitSetup sendStateWait() { return {{MachineState::Ready, MachineState::Menu}, std::chrono::milliseconds(3000), {}, MachineState::Busy}; }

StateWaitSetup remoteStateWait() {
  constexpr int AcceptedAsReady = 64;
  return {{MachineState::Ready, MachineState::Menu, AcceptedAsReady}, std::chrono::milliseconds(3000), {}, MachineState::Busy};
}

StateWait::StateWait(SessionLink* link, const StateWaitSetup& setup, QObject* guard, std::function<void(int)> done,
                     Clock clock, TimerFactory timers)
    : link_(link), setup_(setup), guard_(guard), guarded_(guard != nullptr), done_(std::move(done)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      timer_(timers ? timers() : std::make_unique<QtWaitTimer>()) {
  // A minimum above the limit is lowered to it: a limit of 3000 ms and a minimum of 5000 ms give
  // 3000 ms.
  setup_.minimum = std::min(setup_.minimum, setup_.limit);
}

void StateWait::start(SessionLink* link, const StateWaitSetup& setup, QObject* guard, std::function<void(int)> done,
                      Clock clock, TimerFactory timers) {
  auto* wait = new StateWait(link, setup, guard, std::move(done), std::move(clock), std::move(timers));
  wait->begin();
}

int StateWait::run(SessionLink* link, const StateWaitSetup& setup, Clock clock, TimerFactory timers) {
  QEventLoop loop;
  int result = setup.startValue;
  bool ended = false;
  start(
      link, setup, nullptr,
      [&](int state) {
        result = state;
        ended = true;
        loop.quit();
      },
      std::move(clock), std::move(timers));
  if (!ended) loop.exec();
  return result;
}

void StateWait::begin() {
  if (!link_) return finish();
  // The start value is written before any early end, so when a running transfer ends the wait at
  // once, finish() reads back this value.
  link_->setMachineState(setup_.startValue);
  if (link_->transferRunning()) return finish();
  // The link's own end (or its object's) ends the wait; its state is not read after that.
  connect(link_, &SessionLink::machineStateChanged, this, &StateWait::stateChanged);
  connect(link_, &SessionLink::disconnected, this, &StateWait::linkEnded);
  connect(link_, &QObject::destroyed, this, [this] {
    link_ = nullptr;
    finish();
  });
  if (guard_) connect(guard_, &QObject::destroyed, this, &StateWait::finish);
  started_ = clock_();
  timer_->start(setup_.limit, [this] { timerFired(); });
  // Guards the call to linkEnded() below in case this object has been destroyed while sendFrame
  // ran.
  QPointer<StateWait> self(this);
  if (!link_->sendFrame(ByteView(CommandTemplate::StateRequest))) {
    if (self) linkEnded();
  }
}

void StateWait::linkEnded() {
  // A machine that has gone is not ready, whatever it reported last.
  linkEnded_ = true;
  finish();
}

bool StateWait::accepted(int state) const {
  return std::find(setup_.accepted.begin(), setup_.accepted.end(), state) != setup_.accepted.end();
}

void StateWait::stateChanged(int state) {
  if (finished_ || !accepted(state)) return;
  // A state accepted at 200 ms with a 500 ms minimum arms the timer for 300 ms; one accepted at
  // 600 ms finishes at once.
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - started_);
  if (elapsed >= setup_.minimum) return finish();
  inMinimum_ = true;
  timer_->start(setup_.minimum - elapsed, [this] { timerFired(); });
}

void StateWait::timerFired() {
  if (finished_) return;
  if (inMinimum_) {
    inMinimum_ = false;
    // The state may have changed again since it was accepted: wait on to the limit then.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - started_);
    // If the state has left the accepted set by then, the timer is re-armed for the rest of the
    // limit: with a minimum of 500 ms and a limit of 3000 ms, that is 2500 ms more, and a later
    // accepted state still ends the wait through stateChanged.
    if (link_ && !accepted(link_->machineState()) && elapsed < setup_.limit) {
      timer_->start(setup_.limit - elapsed, [this] { timerFired(); });
      return;
    }
  }
  finish();
}

void StateWait::finish() {
  // Timer, link end, link destruction and guard destruction can all reach this, but only the first
  // call acts.
  if (finished_) return;
  finished_ = true;
  timer_->stop();
  if (link_) disconnect(link_, nullptr, this, nullptr);
  // A link that has disconnected gives the start value, not its last reported state.
  const int state = link_ && !linkEnded_ ? link_->machineState() : setup_.startValue;
  // The caller goes on once the handling that ended the wait (a frame of the machine, which
  // other handlers may still act on) is over, and only while its window is still there.
  QMetaObject::invokeMethod(
      this,
      [this, state] {
        // done_ is moved out so it runs at most once; a guarded wait whose guard is gone skips it,
        // while an unguarded wait (run) always calls it.
        auto done = std::move(done_);
        if (done && (!guarded_ || guard_)) done(state);
        deleteLater();
      },
      Qt::QueuedConnection);
}
