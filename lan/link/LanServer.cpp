#include "lan/link/LanServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "lan/link/LinkTrace.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"

namespace {

// Many machines may connect at once (a hall powering up): keep the kernel's queue long.
constexpr int ListenBacklog = 256;

QHostAddress plainAddress(const QHostAddress& address) {
  bool isIpv4 = false;
  const quint32 value = address.toIPv4Address(&isIpv4);
  return isIpv4 ? QHostAddress(value) : address;
}

}  // namespace

LanServer::LanServer(MachineList* names, QObject* parent)
    : QObject(parent), names_(names), server_(new QTcpServer(this)) {
  qRegisterMetaType<MachineLink*>();
  server_->setListenBacklogSize(ListenBacklog);
  connect(server_, &QTcpServer::newConnection, this, &LanServer::acceptPending);
}

LanServer::~LanServer() {
  for (MachineLink* link : links_) link->disconnect(this);
}

bool LanServer::open(quint16 port) {
  if (server_->isListening()) return true;
  if (!server_->listen(QHostAddress::AnyIPv4, port)) {
    qCWarning(lcLink) << "cannot listen on port" << port << ":" << server_->errorString();
    return false;
  }
  qCInfo(lcLink) << "listening on port" << server_->serverPort();
  emit listeningChanged(true);
  return true;
}

void LanServer::close() {
  const bool wasListening = server_->isListening();
  server_->close();
  const QList<MachineLink*> open = links_;
  for (MachineLink* link : open) {
    link->abortConnection();
    dropLink(link);
  }
  if (wasListening) emit listeningChanged(false);
}

bool LanServer::isListening() const { return server_->isListening(); }

quint16 LanServer::port() const { return server_->serverPort(); }

QString LanServer::errorString() const { return server_->errorString(); }

MachineLink* LanServer::linkFor(const QHostAddress& address) const {
  const QHostAddress wanted = plainAddress(address);
  for (MachineLink* link : links_)
    if (link->address() == wanted) return link;
  return nullptr;
}

MachineLink* LanServer::linkNamed(const QString& displayName) const {
  for (MachineLink* link : links_)
    if (link->displayName() == displayName) return link;
  return nullptr;
}

bool LanServer::SendToNamedMachine(const QString& displayName, ByteView frame) {
  MachineLink* link = linkNamed(displayName);
  if (!link) return false;
  link->send(frame);
  return true;
}

bool LanServer::SendToActiveMachine(ByteView frame) {
  if (!activeLink_ || !links_.contains(activeLink_.data())) return false;
  activeLink_->send(frame);
  return true;
}

bool LanServer::SendStateQueryByIndex(MachineLink* link) {
  if (!link || !links_.contains(link)) return false;
  link->SendStateQuery();
  return true;
}

bool LanServer::RequestHistoryReport(std::uint8_t kind) { return SendToActiveMachine(historyRequestFor(kind)); }

void LanServer::acceptPending() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    const QHostAddress address = plainAddress(socket->peerAddress());
    if (MachineLink* older = linkFor(address)) {
      qCInfo(lcLink) << older->displayName() << "connected again: the older connection is closed";
      older->abortConnection();
      dropLink(older);
    }
    const QString name = names_ ? names_->nameOf(address) : QString();
    auto* link = new MachineLink(socket, name, this);
    if (!link->isConnected()) {  // gone before it was taken
      link->deleteLater();
      continue;
    }
    link->setDisplayName(uniqueDisplayName(link->name(), address));
    connect(link, &MachineLink::disconnected, this, [this, link] { dropLink(link); });
    links_.append(link);
    qCInfo(lcLink) << link->displayName() << "connected from" << address.toString() << link->port();
    emit machineConnected(link);
    emit connectionCountChanged(connectionCount());
  }
}

void LanServer::dropLink(MachineLink* link) {
  if (!links_.removeOne(link)) return;
  qCInfo(lcLink) << link->displayName() << "disconnected";
  link->disconnect(this);
  emit machineDisconnected(link);
  emit connectionCountChanged(connectionCount());
  link->deleteWhenIdle();
}

// The name when no other link uses it; else the name with the address, which is unique
// among live links (a second connection from one address replaces the first).
QString LanServer::uniqueDisplayName(const QString& name, const QHostAddress& address) const {
  const bool taken = std::any_of(links_.begin(), links_.end(),
                                 [&name](const MachineLink* link) { return link->displayName() == name; });
  if (!taken) return name;
  return QStringLiteral("%1 (%2)").arg(name, address.toString());
}
