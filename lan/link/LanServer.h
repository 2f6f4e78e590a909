#pragma once
// The LAN program's TCP server: machines connect to it, each gets its own MachineLink.
// A machine that connects again from the same address replaces its older link.
// Every pending connection is taken as soon as the server is told of it (a whole hall
// connects at once after a power cut); connections beyond the cap, which keeps the process
// below its open-file limit, are closed at once and counted. The connections themselves are
// served by one network thread (NetworkLoop), which the server's links share.

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "common/core/Bytes.h"
#include "lan/link/MachineLink.h"

class QTcpServer;
class MachineList;

class LanServer : public QObject {
  Q_OBJECT
 public:
  explicit LanServer(MachineList* names, QObject* parent = nullptr);
  ~LanServer() override;

  // Open: listens on every IPv4 address. False (errorString()) when the port is taken.
  bool open(quint16 port);
  // Break: stops listening and disconnects every machine.
  void close();
  bool isListening() const;
  // The port listened on (the one chosen when open(0) was asked).
  quint16 port() const;
  QString errorString() const;

  // Live links, in the order of connection.
  QList<MachineLink*> links() const { return links_; }
  int connectionCount() const { return static_cast<int>(links_.size()); }
  bool isLive(const MachineLink* link) const;
  MachineLink* linkFor(const QHostAddress& address) const;
  // The link whose display name (the window caption) is this; null when none.
  MachineLink* linkNamed(const QString& displayName) const;

  // The most machines served at once. Set from the open-file limit when the server opens,
  // unless set here before (tests).
  void setConnectionCap(int cap) { cap_ = cap; capFixed_ = true; }
  int connectionCap() const { return cap_; }
  // Connections closed at once because the cap was reached, since the server was made.
  int refusedCount() const { return refused_; }

  // Writes a frame to the machine of that display name; false when there is none.
  bool SendToNamedMachine(const QString& displayName, ByteView frame);
  // The machine of the active window: the window side tells which link that is.
  void setActiveLink(MachineLink* link) { activeLink_ = link; }
  MachineLink* activeLink() const { return activeLink_; }
  bool SendToActiveMachine(ByteView frame);
  // The state request to one link without waiting (the caller marks and waits itself).
  bool SendStateQueryByIndex(MachineLink* link);
  // A history request to the active machine.
  bool RequestHistoryReport(std::uint8_t kind);

 signals:
  // A new link; an older link from the same address has been closed before.
  void machineConnected(MachineLink* link);
  // The link is closed and will be deleted later (after the signal's receivers ran).
  void machineDisconnected(MachineLink* link);
  void connectionCountChanged(int count);
  void listeningChanged(bool listening);
  // A connection was closed at once: the cap was reached. total: refusedCount().
  void connectionRefused(int total);

 private:
  bool admit(qintptr descriptor);
  void take(qintptr descriptor);
  void acceptFailed();
  void dropLink(MachineLink* link);
  QString uniqueDisplayName(const QString& name, const QHostAddress& address) const;

  MachineList* names_;
  QTcpServer* server_;
  std::shared_ptr<NetworkLoop> network_;
  QList<MachineLink*> links_;
  QHash<QHostAddress, MachineLink*> byAddress_;
  QHash<QString, MachineLink*> byName_;
  QPointer<MachineLink> activeLink_;
  int cap_ = 1;
  bool capFixed_ = false;
  int refused_ = 0;
  bool refusing_ = false;
  bool acceptFailing_ = false;
};
