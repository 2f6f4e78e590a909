#include "lan/link/LanServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "lan/link/DescriptorLimit.h"
#include "lan/link/LinkTrace.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"

namespace {

// A whole hall connects at once after a power cut: the kernel's queue of finished handshakes
// is as long as the system allows, so that none is lost while the program is busy.
int systemListenBacklog() {
  QFile limit(QStringLiteral("/proc/sys/net/core/somaxconn"));
  bool ok = false;
  int value = 0;
  if (limit.open(QIODevice::ReadOnly)) value = limit.readAll().trimmed().toInt(&ok);
  return ok && value > 0 ? value : SOMAXCONN;
}

// Hands every accepted descriptor over as it is accepted: the sockets live on the network
// thread, never as socket objects of this one.
class AdmittingServer : public QTcpServer {
 public:
  AdmittingServer(std::function<void(qintptr)> take, QObject* parent) : QTcpServer(parent), take_(std::move(take)) {}

 protected:
  void incomingConnection(qintptr descriptor) override { take_(descriptor); }

 private:
  std::function<void(qintptr)> take_;
};

QHostAddress peerOf(qintptr descriptor) {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
      peer.sin_family != AF_INET)
    return {};
  return QHostAddress(ntohl(peer.sin_addr.s_addr));
}

QHostAddress plainAddress(const QHostAddress& address) {
  bool isIpv4 = false;
  const quint32 value = address.toIPv4Address(&isIpv4);
  return isIpv4 ? QHostAddress(value) : address;
}

}  // namespace

LanServer::LanServer(MachineList* names, QObject* parent)
    : QObject(parent),
      names_(names),
      server_(new AdmittingServer([this](qintptr descriptor) { take(descriptor); }, this)),
      network_(std::make_shared<NetworkLoop>()) {
  qRegisterMetaType<MachineLink*>();
  server_->setListenBacklogSize(systemListenBacklog());
  // Each connection is taken as it is accepted: the server never stops reading the queue
  // because connections are waiting to be taken.
  server_->setMaxPendingConnections(INT_MAX);
  connect(server_, &QTcpServer::acceptError, this, &LanServer::acceptFailed);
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
  // Links still open hold descriptors that are counted as open now.
  if (!capFixed_) cap_ = connectionCount() + DescriptorLimit::connectionCapacity();
  qCInfo(lcLink) << "listening on port" << server_->serverPort() << "for at most" << cap_ << "machines";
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

bool LanServer::isLive(const MachineLink* link) const {
  return link && byAddress_.value(link->address()) == link;
}

MachineLink* LanServer::linkFor(const QHostAddress& address) const { return byAddress_.value(plainAddress(address)); }

MachineLink* LanServer::linkNamed(const QString& displayName) const { return byName_.value(displayName); }

bool LanServer::SendToNamedMachine(const QString& displayName, ByteView frame) {
  MachineLink* link = linkNamed(displayName);
  if (!link) return false;
  link->send(frame);
  return true;
}

bool LanServer::SendToActiveMachine(ByteView frame) {
  if (!isLive(activeLink_.data())) return false;
  activeLink_->send(frame);
  return true;
}

bool LanServer::SendStateQueryByIndex(MachineLink* link) {
  if (!isLive(link)) return false;
  link->SendStateQuery();
  return true;
}

bool LanServer::RequestHistoryReport(std::uint8_t kind) { return SendToActiveMachine(historyRequestFor(kind)); }

bool LanServer::admit(qintptr descriptor) {
  // A machine connecting again gives up its older connection: it is always taken.
  if (connectionCount() < cap_ || linkFor(peerOf(descriptor))) {
    if (refusing_ && connectionCount() < cap_) {
      refusing_ = false;
      qCInfo(lcLink) << "machines are served again;" << refused_ << "connection(s) refused so far";
    }
    return true;
  }
  ++refused_;
  if (!refusing_) {
    refusing_ = true;
    qCWarning(lcLink) << "no more than" << cap_
                      << "machines can be served under the open-file limit: further connections are closed";
  }
  emit connectionRefused(refused_);
  return false;
}

// The system could not give a descriptor (the limit reached after all, by files or pipes): the
// server stops taking connections then. It tries again a little later; the connections wait
// in the kernel's queue meanwhile.
void LanServer::acceptFailed() {
  if (!acceptFailing_) qCWarning(lcLink) << "cannot take a connection:" << server_->errorString();
  acceptFailing_ = true;
  QTimer::singleShot(500, this, [this] {
    if (server_->isListening()) server_->resumeAccepting();
  });
}

void LanServer::take(qintptr descriptor) {
  acceptFailing_ = false;
  if (!admit(descriptor)) {
    ::close(static_cast<int>(descriptor));
    return;
  }
  const QHostAddress address = peerOf(descriptor);
  if (MachineLink* older = linkFor(address)) {
    qCInfo(lcLink) << older->displayName() << "connected again: the older connection is closed";
    older->abortConnection();
    dropLink(older);
  }
  const QString name = names_ ? names_->nameOf(address) : QString();
  auto* link = new MachineLink(network_, static_cast<int>(descriptor), name, this);
  if (!link->isConnected()) {  // gone before it was taken
    delete link;
    return;
  }
  link->setDisplayName(uniqueDisplayName(link->name(), address));
  link->attachToNetwork();
  connect(link, &MachineLink::disconnected, this, [this, link] { dropLink(link); });
  links_.append(link);
  byAddress_.insert(link->address(), link);
  byName_.insert(link->displayName(), link);
  qCInfo(lcLink) << link->displayName() << "connected from" << address.toString() << link->port();
  emit machineConnected(link);
  emit connectionCountChanged(connectionCount());
}

void LanServer::dropLink(MachineLink* link) {
  if (!links_.removeOne(link)) return;
  if (byAddress_.value(link->address()) == link) byAddress_.remove(link->address());
  if (byName_.value(link->displayName()) == link) byName_.remove(link->displayName());
  qCInfo(lcLink) << link->displayName() << "disconnected";
  link->disconnect(this);
  emit machineDisconnected(link);
  emit connectionCountChanged(connectionCount());
  link->deleteWhenIdle();
}

// The name when no other link uses it; else the name with the address, which is unique
// among live links (a second connection from one address replaces the first).
QString LanServer::uniqueDisplayName(const QString& name, const QHostAddress& address) const {
  if (!byName_.contains(name)) return name;
  return QStringLiteral("%1 (%2)").arg(name, address.toString());
}
