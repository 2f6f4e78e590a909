#include "serial/link/UsbTransport.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

namespace {

bool isFifo(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// The device folder, when it lies inside the root (a link leading out of it is refused).
std::optional<QString> deviceInside(const QString& canonicalRoot, const QFileInfo& entry) {
  const QString canonical = entry.canonicalFilePath();
  if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot + QLatin1Char('/'))) return std::nullopt;
  return canonical;
}

}  // namespace

std::optional<UsbPipes> FolderUsbTransport::open() {
  if (root_.isEmpty()) return std::nullopt;
  const QString canonicalRoot = QFileInfo(root_).canonicalFilePath();
  if (canonicalRoot.isEmpty() || !QFileInfo(canonicalRoot).isDir()) return std::nullopt;
  const QFileInfoList entries =
      QDir(canonicalRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const auto device = deviceInside(canonicalRoot, entry);
    if (!device) continue;
    const QString writePath = *device + QLatin1Char('/') + QLatin1String(WritePipe);
    const QString readPath = *device + QLatin1Char('/') + QLatin1String(ReadPipe);
    // Only pipe nodes are opened: a regular file or a link in their place is no device.
    if (!isFifo(writePath) || !isFifo(readPath)) continue;
    std::printf("Attempting to open (%s)\n", QFile::encodeName(*device).constData());
    std::fflush(stdout);
    // No reader on the write pipe (ENXIO): the machine is not there.
    UniqueFd write(::open(QFile::encodeName(writePath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!write.valid()) continue;
    UniqueFd read(::open(QFile::encodeName(readPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!read.valid()) continue;
    return UsbPipes{*device, std::move(write), std::move(read)};
  }
  return std::nullopt;
}

std::unique_ptr<UsbTransport> makeUsbTransport(SettingsStore& store) {
  return std::make_unique<FolderUsbTransport>(QString::fromStdString(SerialSettings::readUsbDeviceRoot(store)));
}
