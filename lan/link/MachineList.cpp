#include "MachineList.h"

#include <QFile>
#include <QList>

#include "DataFolder.h"

namespace {

// A machine list or hosts file is a few lines; anything far larger is not one.
constexpr qint64 MaximumFileSize = 4 * 1024 * 1024;

QString nameInFile(const QString& path, const QHostAddress& address) {
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return MachineList::nameIn(file.read(MaximumFileSize), address);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

QList<QByteArray> fieldsOf(QByteArray line) {
  const qsizetype comment = line.indexOf('#');
  if (comment >= 0) line.truncate(comment);
  QList<QByteArray> fields;
  qsizetype i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const qsizetype begin = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > begin) fields.append(line.mid(begin, i - begin));
  }
  return fields;
}

// A dotted quad of decimal parts; the forms inet_aton also takes (octal, fewer parts) are
// not addresses an operator writes in a machine list.
bool parseDottedQuad(const QByteArray& text, quint32& value) {
  const QList<QByteArray> parts = text.split('.');
  if (parts.size() != 4) return false;
  value = 0;
  for (const QByteArray& part : parts) {
    if (part.isEmpty() || part.size() > 3) return false;
    int octet = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      octet = octet * 10 + (c - '0');
    }
    if (octet > 255) return false;
    value = (value << 8) | static_cast<quint32>(octet);
  }
  return true;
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
  const quint32 wanted = address.toIPv4Address(&isIpv4);
  if (!isIpv4) return {};
  for (const QByteArray& line : hostsText.split('\n')) {
    const QList<QByteArray> fields = fieldsOf(line);
    if (fields.size() < 2) continue;
    quint32 value = 0;
    if (parseDottedQuad(fields[0], value) && value == wanted) return QString::fromUtf8(fields[1]);
  }
  return {};
}
