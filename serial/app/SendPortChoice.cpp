/*
 * Frees the serial port for a dialog and runs the send-port choice, with every wait driven by the
 * clock and one-shot timer that the form's PortChoiceSetup supplies, or by the steady clock and
 * QtWaitTimer when it has none. FreePortForDialog polls writesPending() in slices of at most
 * FreePollInterval until FreeLimit runs out. ChooseSendPort calls it, shows the dialog with the
 * window half transparent, and then retries watchPort() every ReopenInterval until ReopenLimit.
 * ChooseSendPort restarts the port watch on every path.
 */
#include "serial/app/SendPortChoice.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "common/services/StateWait.h"
#include "serial/app/PatternSendResult.h"
#include "serial/app/TCom_Setting.h"
#include "serial/app/TMainForm.h"

namespace {

// A test clock replaces the steady clock here, so both deadlines are computed and checked on the
// same clock.
PortChoiceSetup::Clock clockOf(const PortChoiceSetup& setup) {
  if (setup.clock) return setup.clock;
  return [] { return std::chrono::steady_clock::now(); };
}

// Callers create the timer only when a first wait is needed and reuse it for later slices.
std::unique_ptr<WaitTimer> timerOf(const PortChoiceSetup& setup) {
  if (setup.timers) return setup.timers();
  return std::make_unique<QtWaitTimer>();
}

// Runs the event loop until the timer fires once.
void waitFor(WaitTimer& timer, std::chrono::milliseconds interval) {
  // The loop runs only if the timer has not already fired inside start(), as a test timer may;
  // quitting a loop that is not yet running would not stop the exec() that follows.
  QEventLoop loop;
  bool fired = false;
  timer.start(interval, [&] {
    fired = true;
    loop.quit();
  });
  if (!fired) loop.exec();
  // Leaves the one-shot timer stopped so the next slice can arm it again.
  timer.stop();
}

bool defaultSelectPort(TMainForm& form) {
  TCom_Setting dialog(form);
  dialog.exec();
  return dialog.SendPortConfirmed();
}

}  // namespace

bool FreePortForDialog(TMainForm& form) {
  form.tmComWatch->stop();
  MachineConnection& link = form.connection();
  // A link without a serial port has nothing to free and counts as freed; the watch stays stopped.
  if (!link.usesSerialPort()) return true;
  const PortChoiceSetup& setup = form.portChoiceSetup();
  const auto clock = clockOf(setup);
  const auto deadline = clock() + PortChoiceSetup::FreeLimit;
  std::unique_ptr<WaitTimer> timer;
  // Writes still going out finish first; the event loop runs meanwhile, so they can.
  while (link.isPortOpen() && link.writesPending()) {
    const auto now = clock();
    if (now >= deadline) return false;
    if (!timer) timer = timerOf(setup);
    // The slice is the remaining time, rounded up, capped at 20 ms: 45 ms left gives 20, and 7.3
    // ms left gives 8.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    waitFor(*timer, std::min(left, PortChoiceSetup::FreePollInterval));
  }
  link.closePort();
  return true;
}

PortChoice ChooseSendPort(TMainForm& form) {
  // The result is ignored: if writes outran FreeLimit, the dialog still shows with the port open.
  FreePortForDialog(form);
  const PortChoiceSetup& setup = form.portChoiceSetup();
  const double opacity = form.windowOpacity();
  form.setWindowOpacity(0.5);
  const bool confirmed = setup.selectPort ? setup.selectPort(form) : defaultSelectPort(form);
  form.setWindowOpacity(opacity);
  if (!confirmed) {
    form.RestartPortWatch();
    return PortChoice::Cancelled;
  }
  // The port of the choice is opened now, tried again every half second for a while: the
  // machine's adapter may still be held by whoever had it.
  MachineConnection& link = form.connection();
  if (link.usesSerialPort()) {
    const auto clock = clockOf(setup);
    const auto deadline = clock() + PortChoiceSetup::ReopenLimit;
    std::unique_ptr<WaitTimer> timer;
    for (;;) {
      // The first attempt comes at once; each later one follows a 500 ms wait, and the loop stops
      // once the 5000 ms deadline has passed.
      link.watchPort();
      if (link.isPortOpen() || clock() >= deadline) break;
      if (!timer) timer = timerOf(setup);
      waitFor(*timer, PortChoiceSetup::ReopenInterval);
    }
  }
  form.RestartPortWatch();
  // Only a serial link can end as PortInUse; a USB link is always Chosen after Send.
  if (link.usesSerialPort() && !link.isPortOpen()) {
    ShowPatternSendResult(&form, psPortInUse, false);
    return PortChoice::PortInUse;
  }
  return PortChoice::Chosen;
}
