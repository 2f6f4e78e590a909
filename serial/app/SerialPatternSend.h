#pragma once
// The pattern send on the serial line (RS-232C or a USB serial adapter), run on the main
// thread as a chain of steps over the link's send queue, never blocking the event loop:
//
//   1. the state check: a two-way machine is asked with "RJ" and given 1 s (the event loop
//      running); 68 or no answer (255): "Machine is busy" and nothing more goes out. A
//      one-way machine ("PAST") is taken as ready.
//   2. a port that is not open sends nothing: "COM port has already been used with others."
//   3. the send plan of the pattern: [the sidecar, a zero block] when sidecars are sent and
//      one exists, a zero block, the pattern in 512-byte pieces (a DST-family file without its
//      header), a closing zero block.
//   4. one block at a time: the next goes to the link once the one before has been written
//      whole. The "Progress" window counts the pattern's bytes; Cancel, Esc or a machine error
//      frame stop the send after the piece being written ("Break off", no closing zero
//      block); a block the link could not write stops it with "Communication has been
//      interrupted!".
//   5. 1 s with the event loop running (and the last blocks written), then the result.
//
// The result comes once, from the event loop, never from inside the link's own reports.

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "common/core/Bytes.h"
#include "common/formats/PatternSendPlan.h"
#include "common/services/StateWait.h"
#include "serial/app/PatternSendResult.h"
#include "serial/link/SendResult.h"

class SerialLink;
class TprogForm;
class QWidget;

class SerialPatternSend : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds StateWait{1000};
  static constexpr std::chrono::milliseconds EndWait{1000};
  static constexpr int BusyState = 68;
  static constexpr int NoAnswerState = 255;

  struct Setup {
    SerialLink* link = nullptr;  // none: the port cannot be open
    std::function<TSendResult(ByteView block)> send;
    bool oneWayMachine = false;
    bool sidecarsOnSerial = false;  // Zv1Wr is 0
    SidecarSearch sidecarSearch;
    std::function<int()> machineState;
    std::function<void(int)> setMachineState;
    std::function<bool()> errorDuringSend;
    std::function<void()> clearErrorDuringSend;
    // The main window: it owns the progress window and is half transparent under it.
    QWidget* window = nullptr;
    StateWait::TimerFactory timers;  // none: real timers
  };

  explicit SerialPatternSend(Setup setup, QObject* parent = nullptr);
  ~SerialPatternSend() override;

  // Starts the send of the pattern at `path`; finished() follows once.
  void start(const QString& path);
  // The progress window while the pattern goes out; null before and after.
  TprogForm* progress() const;
  // A machine error frame arrived: the send stops after the piece being written.
  void machineErrorArrived();

 signals:
  void finished(TPatternSendResult result);

 private:
  enum class Stage { Idle, StateCheck, Blocks, Ending, Done };

  void stateWaitEnded();
  void sendPlan();
  void handNextBlock();
  void blockDone(bool whole);
  bool breakOffDue();
  void breakOff(TPatternSendResult result);
  void endWith(TPatternSendResult result);
  void beginEnding();
  void endWaitEnded();
  bool linkIdle() const;
  void showProgress();
  void closeProgress();
  void finish(TPatternSendResult result);

  Setup setup_;
  QPointer<SerialLink> link_;
  QString path_;
  Stage stage_ = Stage::Idle;
  std::unique_ptr<WaitTimer> timer_;
  PatternSendPlan plan_;
  std::size_t next_ = 0;          // the next step of the plan to hand over
  bool writing_ = false;          // a block of ours is with the link
  bool blockFailed_ = false;      // a block was not written whole
  bool brokenOff_ = false;
  bool endWaitOver_ = false;
  TPatternSendResult result_ = psComplete;
  QPointer<TprogForm> progress_;
  bool cursorSet_ = false;
  bool windowFaded_ = false;
};
