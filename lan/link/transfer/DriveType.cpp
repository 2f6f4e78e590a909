/*
 * Sorts the volume holding a path into the design-list cache's drive-type codes. It tests the
 * file-system type first, then the device's removable flag or the mount point. The value 0 is
 * never returned.
 */
#include "DriveType.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool removableDevice(const QByteArray& device) {
  // /dev/sdb1 -> /sys/class/block/sdb1/../removable names the whole disk's flag.
  if (!device.startsWith("/dev/")) return false;
  // mid(5) drops "/dev/". The partition's own flag is tried first, then the whole disk's, and the
  // first flag file that opens decides.
  const QString name = QString::fromLocal8Bit(device.mid(5));
  for (const QString& flag : {QStringLiteral("/sys/class/block/%1/removable").arg(name),
                              QStringLiteral("/sys/class/block/%1/../removable").arg(name)}) {
    QFile file(flag);
    if (file.open(QIODevice::ReadOnly)) return file.read(1) == "1";
  }
  return false;
}

}  // namespace

int driveTypeOf(const QString& path) {
  QStorageInfo volume(QFileInfo(path).absolutePath());
  if (!volume.isValid()) return 1;
  const QByteArray type = volume.fileSystemType();
  if (type == "iso9660" || type == "udf") return 5;
  if (type == "tmpfs" || type == "ramfs") return 6;
  if (type.startsWith("nfs") || type == "cifs" || type.startsWith("smb") || type == "fuse.sshfs") return 4;
  const QString root = volume.rootPath();
  if (removableDevice(volume.device()) || root.startsWith(QLatin1String("/media/")) ||
      root.startsWith(QLatin1String("/run/media/")))
    return 2;
  return 3;
}
