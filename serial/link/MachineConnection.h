#pragma once
// The main window's one way to the machine, whatever carries it: the serial port (RS-232C or
// a USB serial adapter) or the machine's USB pipes. The main window runs the timers; the
// connection does the work of each tick.

#include <QString>

class MachineConnection {
 public:
  virtual ~MachineConnection() = default;

  // The serial methods run the port watch (every second) and the receive poll (every 30 ms);
  // the USB method runs neither.
  virtual bool usesSerialPort() const = 0;

  // Starts the link at the main window's creation. For the USB method false means the
  // device is not there: the main window tells the operator once and watches for it.
  virtual bool start() = 0;
  // The USB watch: tries to start the link again; true once it runs.
  virtual bool retryUsb() = 0;

  // The serial port watch: opens the port when it is closed.
  virtual void watchPort() = 0;
  // The serial receive poll: reads what has arrived and hands on complete frames.
  virtual void pollReceive() = 0;
  virtual bool isPortOpen() const = 0;
  virtual void closePort() = 0;

  // Ends everything the link runs (workers joined, pipes closed); the port is closed too.
  virtual void shutDown() = 0;
};

// No link at all: nothing is opened, nothing is received. Stands in until a real link is
// configured, and for tests.
class NullConnection final : public MachineConnection {
 public:
  bool usesSerialPort() const override { return true; }
  bool start() override { return true; }
  bool retryUsb() override { return true; }
  void watchPort() override {}
  void pollReceive() override {}
  bool isPortOpen() const override { return false; }
  void closePort() override {}
  void shutDown() override {}
};
