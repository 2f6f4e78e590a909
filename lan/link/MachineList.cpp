/*
 * Turns an address into a machine name by reading hosts-format files. nameOf() asks the program's
 * own list first and reads the system hosts file only when that gives nothing. nameIn() does the
 * matching on text that has already been read.
 */
#include "lan/link/MachineList.h"

#include <QFile>

#include "common/protocol/HostsFile.h"
#include "common/services/DataFolder.h"

namespace {

// A machine list or hosts file is a few lines; anything far larger is not one.
constexpr qint64 MaximumFileSize = 4 * 1024 * 1024;

// An empty path, a file that cannot be opened, or a file with no entry for the address all give an
// empty name. Only the first MaximumFileSize bytes are read, so a larger file is searched in its
// first 4 MiB only.
QString nameInFile(const QString& path, const QHostAddress& address) {
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return MachineList::nameIn(file.read(MaximumFileSize), address);
}

}  // namespace

MachineList::MachineList() : systemHostsPath_(QString::fromLatin1(SystemHostsPath)) {}

MachineList::MachineList(const QString& machineListPath, const QString& systemHostsPath)
    : machineListPath_(machineListPath), systemHostsPath_(systemHostsPath) {}

QString MachineList::machineListPath() const {
  return machineListPath_.isEmpty() ? DataFolder::filePath(QString::fromLatin1(FileName)) : machineListPath_;
}

QString MachineList::nameOf(const QHostAddress& address) const {
  const QString own = nameInFile(machineListPath(), address);
  return own.isEmpty() ? nameInFile(systemHostsPath_, address) : own;
}

QString MachineList::nameIn(const QByteArray& hostsText, const QHostAddress& address) {
  bool isIpv4 = false;
  address.toIPv4Address(&isIpv4);
  if (!isIpv4) return {};
  const std::string dotted = QHostAddress(address.toIPv4Address()).toString().toStdString();
  return QString::fromStdString(
      nameOfAddress(std::string_view(hostsText.constData(), static_cast<std::size_t>(hostsText.size())), dotted));
}
