#pragma once
// How a machine's address becomes its name: the program's own machine list (hosts format:
// an address, then its names, '#' starts a comment), else the system hosts file. No
// reverse DNS: a machine with no name in either is known by its dotted address.

#include <QHostAddress>
#include <QString>

class MachineList {
 public:
  // The machine list in the data folder, then /etc/hosts.
  MachineList();
  MachineList(const QString& machineListPath, const QString& systemHostsPath);

  static constexpr const char* FileName = "machines.hosts";
  static constexpr const char* SystemHostsPath = "/etc/hosts";

  // The file the program owns (its editor writes it).
  QString machineListPath() const;
  void setMachineListPath(const QString& path) { machineListPath_ = path; }
  QString systemHostsPath() const { return systemHostsPath_; }
  void setSystemHostsPath(const QString& path) { systemHostsPath_ = path; }

  // The first name the address has (machine list first); empty when none.
  QString nameOf(const QHostAddress& address) const;

  // The first name of an IPv4 address in hosts-format text; empty when none.
  static QString nameIn(const QByteArray& hostsText, const QHostAddress& address);

 private:
  QString machineListPath_;  // empty: the data folder's file
  QString systemHostsPath_;
};
