#pragma once
// A machine on its USB pipes, simulated: a device folder holding the FIFOs "PIPE00" (the PC
// writes, the machine reads) and "PIPE02" (the machine writes, the PC reads). It answers as
// the machine on a serial line does (SerialMachine), keeps every byte received in order, and
// can be unplugged (its ends closed, as a pulled cable) and plugged in again.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "tools/simulator/SerialMachine.h"

class QSocketNotifier;

class UsbMachine : public QObject {
  Q_OBJECT
 public:
  explicit UsbMachine(QObject* parent = nullptr);
  ~UsbMachine() override;

  // What the machine answers and how it misbehaves; its bytes received are the pipe's.
  SerialMachine& machine() { return machine_; }

  // Makes the folder and its two FIFOs when they are missing and opens the machine's ends:
  // from now on the PC finds the device. The error text on failure.
  std::optional<QString> plug(const QString& folder);
  // Plugs the last folder in again.
  std::optional<QString> replug() { return plug(folder_); }
  // Closes the machine's ends: the PC's reads end and its writes fail (EPIPE).
  void unplug();
  bool plugged() const { return writeFd_ >= 0; }
  const QString& folder() const { return folder_; }
  // How often the PC's end of PIPE00 has closed since the start.
  int pcClosings() const { return pcClosings_; }

 signals:
  void pluggedChanged(bool plugged);
  // The PC closed its end of PIPE00 (its link went down or ended).
  void pcClosed();

 private:
  std::optional<QString> openReadEnd();
  void closeReadEnd();
  void readable();
  void write(const QByteArray& bytes);
  void flush();

  SerialMachine machine_;
  QString folder_;
  int readFd_ = -1;   // PIPE00
  int writeFd_ = -1;  // PIPE02
  std::unique_ptr<QSocketNotifier> readNotifier_;
  std::unique_ptr<QSocketNotifier> writeNotifier_;
  QByteArray pending_;
  int pcClosings_ = 0;
};
