#pragma once
// The main window's one way to the machine, whatever carries it: the serial port (RS-232C or
// a USB serial adapter) or the machine's USB pipes. The main window runs the port watch; the
// connection does the work of each tick.

#include <QString>

#include <functional>

#include "common/core/Bytes.h"
#include "serial/link/SendResult.h"

class MachineConnection {
 public:
  virtual ~MachineConnection() = default;

  // The serial methods run the port watch (every second) and the receive poll; the USB
  // method runs neither.
  virtual bool usesSerialPort() const = 0;

  // Starts the link at the main window's creation. For the USB method false means the
  // device is not there: the main window tells the operator once and watches for it.
  virtual bool start() = 0;
  // The USB watch: tries to start the link again; true once it runs.
  virtual bool retryUsb() = 0;

  // The serial port watch: opens the port when it is closed.
  virtual void watchPort() = 0;
  // The receive poll: hands on complete frames (a link that reads as bytes arrive has
  // nothing to do here).
  virtual void pollReceive() = 0;
  virtual bool isPortOpen() const = 0;
  virtual void closePort() = 0;
  // Blocks handed over are still going out (the serial port's queue); the USB link: never.
  virtual bool writesPending() const { return false; }

  // Hands one block to the machine and answers at once: srOk queued, anything else refused
  // (nothing sent).
  virtual TSendResult send(ByteView block) = 0;
  // Asks the machine for its state and waits for the answer (at most 2 s, at least 0.9 s),
  // the event loop running; the state is then machineState() (255: no answer).
  virtual TSendResult CheckMachineReady() = 0;
  virtual int machineState() const = 0;
  virtual void setMachineState(int state) = 0;
  // A block did not reach the machine whole since the last block was handed over.
  virtual bool sendError() const = 0;
  // Receiving stops for the rest of the run.
  virtual void StopUsbLink() = 0;
  // Drops a partly received frame.
  virtual void ResetUsbReceiveState() = 0;
  // Kept for the callers of the receive path; there is nothing to reset.
  virtual void ResetReceiveState() {}

  // Who gets each complete frame from the machine, in order, on the main thread.
  using FrameHandler = std::function<void(ByteView frame)>;
  virtual void setFrameHandler(FrameHandler handler) = 0;

  // What the USB link reports to the main window, on the main thread: it went down (the
  // machine's end closed or a read failed), a command could not be written (it went down
  // too), or it was stopped for the rest of the run. Its start is the answer of start() and
  // retryUsb().
  enum class LinkEvent { Down, CommandWriteFailed, Stopped };
  using LinkEventHandler = std::function<void(LinkEvent event)>;
  virtual void setLinkEventHandler(LinkEventHandler) {}

  // Ends everything the link runs (workers joined, pipes closed); the port is closed too.
  virtual void shutDown() = 0;
};

// No link at all: nothing is opened, nothing is received, nothing is sent (the answer is
// "USB not ready", since this stands in for the USB link until it is built). Also for tests.
class NullConnection final : public MachineConnection {
 public:
  bool usesSerialPort() const override { return true; }
  bool start() override { return true; }
  bool retryUsb() override { return true; }
  void watchPort() override {}
  void pollReceive() override {}
  bool isPortOpen() const override { return false; }
  void closePort() override {}
  TSendResult send(ByteView) override { return srUsbNotReady; }
  TSendResult CheckMachineReady() override {
    state_ = 255;
    return srUsbNotReady;
  }
  int machineState() const override { return state_; }
  void setMachineState(int state) override { state_ = state; }
  bool sendError() const override { return false; }
  void StopUsbLink() override {}
  void ResetUsbReceiveState() override {}
  void setFrameHandler(FrameHandler) override {}
  void shutDown() override {}

 private:
  int state_ = 255;
};
