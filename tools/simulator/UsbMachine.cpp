#include "tools/simulator/UsbMachine.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<QString> makeFifo(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::lstat(name.constData(), &info) == 0) {
    if (S_ISFIFO(info.st_mode)) return std::nullopt;
    return path + QStringLiteral(" exists and is not a pipe");
  }
  if (::mkfifo(name.constData(), 0600) != 0) return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
  return std::nullopt;
}

QString errorText(const QString& path) { return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

UsbMachine::UsbMachine(QObject* parent) : QObject(parent) {
  machine_.useWire({[this] { return plugged(); }, [this](const QByteArray& bytes) { write(bytes); },
                    [this] { unplug(); }});
}

UsbMachine::~UsbMachine() { unplug(); }

std::optional<QString> UsbMachine::plug(const QString& folder) {
  if (plugged()) return std::nullopt;
  folder_ = folder;
  if (!QDir().mkpath(folder)) return folder + QStringLiteral(": cannot make the folder");
  const QString writePath = folder + QStringLiteral("/PIPE02");
  if (auto error = makeFifo(folder + QStringLiteral("/PIPE00"))) return error;
  if (auto error = makeFifo(writePath)) return error;
  // The machine's end of PIPE02 is opened for reading and writing, so it opens before the PC
  // reads and the PC sees the machine as its writer at once; closing it is the pulled cable.
  writeFd_ = ::open(QFile::encodeName(writePath).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (writeFd_ < 0) return errorText(writePath);
  if (auto error = openReadEnd()) {
    unplug();
    return error;
  }
  emit pluggedChanged(true);
  return std::nullopt;
}

std::optional<QString> UsbMachine::openReadEnd() {
  const QString readPath = folder_ + QStringLiteral("/PIPE00");
  readFd_ = ::open(QFile::encodeName(readPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (readFd_ < 0) return errorText(readPath);
  readNotifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
  connect(readNotifier_.get(), &QSocketNotifier::activated, this, [this] { readable(); });
  return std::nullopt;
}

void UsbMachine::closeReadEnd() {
  readNotifier_.reset();
  if (readFd_ >= 0) ::close(readFd_);
  readFd_ = -1;
}

void UsbMachine::unplug() {
  if (!plugged()) return;
  closeReadEnd();
  writeNotifier_.reset();
  ::close(writeFd_);
  writeFd_ = -1;
  pending_.clear();
  emit pluggedChanged(false);
}

void UsbMachine::readable() {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(readFd_, buffer, sizeof buffer);
    if (got > 0) {
      // One buffer at a time: a machine takes its input as it comes, and whatever else the
      // event loop has (its own frames on their way back, say) runs in between.
      machine_.receive(QByteArray(buffer, static_cast<qsizetype>(got)));
      return;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // The PC closed its end: the read end is opened afresh, so the pipe waits for the next
    // writer instead of reporting the hang-up over and over.
    ++pcClosings_;
    closeReadEnd();
    if (openReadEnd()) unplug();
    emit pcClosed();
    return;
  }
}

void UsbMachine::write(const QByteArray& bytes) {
  if (!plugged()) return;
  pending_.append(bytes);
  flush();
}

void UsbMachine::flush() {
  while (!pending_.isEmpty()) {
    const ssize_t written = ::write(writeFd_, pending_.constData(), static_cast<std::size_t>(pending_.size()));
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) {
        pending_.clear();
        return;
      }
      if (!writeNotifier_) {
        writeNotifier_ = std::make_unique<QSocketNotifier>(writeFd_, QSocketNotifier::Write);
        connect(writeNotifier_.get(), &QSocketNotifier::activated, this, [this] { flush(); });
      }
      writeNotifier_->setEnabled(true);
      return;
    }
    pending_.remove(0, static_cast<qsizetype>(written));
  }
  if (writeNotifier_) writeNotifier_->setEnabled(false);
}
