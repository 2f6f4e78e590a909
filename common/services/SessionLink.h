#pragma once
// What a remote session needs of the link to its one machine: send a frame, the machine's
// state and whether a design transfer to it runs, the replies of this machine that are meant
// for remote operation, and the end of the connection. The LAN program serves it from a
// machine's link and its machine window; the serial program from its port.

#include <QByteArray>
#include <QObject>

#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/PatternList.h"

class SessionLink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Sends one whole frame, its leading zero bytes included; false when the machine is not
  // connected (nothing is sent).
  virtual bool sendFrame(ByteView frame) = 0;
  virtual bool isConnected() const = 0;
  // The machine's state (MachineStates.h).
  virtual int machineState() const = 0;
  virtual void setMachineState(int state) = 0;
  // A design transfer to this machine runs: state waits return at once, design top sends nothing.
  virtual bool transferRunning() const = 0;

 signals:
  // A reply of this machine for remote operation. With the last page of the paged pattern
  // list (M "PPM") comes the whole list collected from its pages; otherwise the list is empty.
  void replyArrived(const QByteArray& frame, const std::vector<PatternListEntry>& list);
  void machineStateChanged(int state);
  // Once, when the connection has ended.
  void disconnected();
};
