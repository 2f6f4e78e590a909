#pragma once
// The port choice of the Multi connection mode, before a pattern send and before remote mode,
// and the freeing of the serial port that it and the port dialogs start with.
//
// - Freeing the port: the port watch stops; the routine waits, the event loop running, until
//   every queued write has left (then the port is closed) or until FreeLimit has passed on the
//   clock (then the port stays open and the caller goes on all the same).
// - The choice: the port is freed, "Select send port" is shown modally with the main window
//   half transparent; Cancel ends it (Cancelled, nothing shown). After Send the port is opened
//   again, tried every ReopenInterval for up to ReopenLimit; when it stays closed the operator
//   is told "COM port has already been used with others." (ERROR) and the answer is PortInUse.
//   The port watch runs again afterwards in every case.
// - Clock, timers and the dialog can be replaced (TMainForm::Options::portChoice), so tests
//   drive every wait themselves.

#include <chrono>
#include <functional>
#include <memory>

class TMainForm;
class WaitTimer;

struct PortChoiceSetup {
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using TimerFactory = std::function<std::unique_ptr<WaitTimer>()>;

  static constexpr std::chrono::milliseconds FreeLimit{3000};
  static constexpr std::chrono::milliseconds FreePollInterval{20};
  static constexpr std::chrono::milliseconds ReopenLimit{5000};
  static constexpr std::chrono::milliseconds ReopenInterval{500};

  // None: the steady clock.
  Clock clock;
  // The one-shot timers of both waits (each wait makes one and re-arms it); none: QtWaitTimer.
  TimerFactory timers;
  // Shows "Select send port" modally and answers whether Send completed (SendPortConfirmed);
  // none: the real dialog, TCom_Setting.
  std::function<bool(TMainForm&)> selectPort;
};

enum class PortChoice {
  Chosen,     // Send was pressed and the port is open
  Cancelled,  // Cancel: nothing to tell, nothing to send
  PortInUse,  // the port did not open within ReopenLimit; the operator has been told
};

// Stops the port watch and frees the serial port for a dialog (see above). True when the port
// is closed now (or the link has no serial port); false when writes were still going on at
// the limit and the port stayed open. The caller starts the watch again when it is done.
bool FreePortForDialog(TMainForm& form);

// The whole choice of the Multi connection mode (see above), whatever the connection method.
PortChoice ChooseSendPort(TMainForm& form);
