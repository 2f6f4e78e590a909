/*
 * Checks a pattern named on the command line and decides what each hand-over timer tick does. It
 * also carries out a second start's hand-over: under an exclusive lock file, that start waits
 * until no earlier pattern is still waiting in the settings, then writes its own. The wait is
 * watched through stat stamps of the settings file, and it gives up once the file has not changed
 * for the bound. Values are read from a temporary copy of the file, and each failure gets a
 * one-line text.
 */
#include "serial/app/PatternHandOver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "common/formats/DesignFileKind.h"
#include "common/services/SingleInstance.h"

// An empty argument gives None. A directory or missing path gives NotFound, and so does an
// existing file of a kind designFileKindOf does not know, such as "notes.txt".
CommandLinePattern CheckCommandLinePattern(const QString& argument) {
  if (argument.isEmpty()) return CommandLinePattern::None;
  const QFileInfo file(argument);
  if (!file.isFile()) return CommandLinePattern::NotFound;
  return designFileKindOf(argument.toStdString()) == DesignFileKind::None ? CommandLinePattern::NotFound
                                                                          : CommandLinePattern::Found;
}

HandOverTick handOverTick(const SerialSettings::HandOver& values, CommandLinePattern kept, bool firstTick) {
  HandOverTick tick;
  // A path of "a.tap" with the flag false opens nothing, and neither does a true flag with an
  // empty path.
  tick.openHandedOver = !values.path.empty() && values.waiting;
  if (firstTick) {
    if (kept == CommandLinePattern::Found) tick.commandLine = HandOverTick::CommandLine::Open;
    if (kept == CommandLinePattern::NotFound) tick.commandLine = HandOverTick::CommandLine::TellNotFound;
  }
  return tick;
}

QString handOverLockPath() { return QDir(SingleInstance::runtimeFolder()).filePath(QStringLiteral("zorvolink.handover.lock")); }

namespace {

// The settings file as it stands: any write to it (the running instance removing the values
// it took, another start writing its own) changes this.
struct FileStamp {
  bool there = false;
  struct timespec time {};
  off_t size = 0;
  ino_t inode = 0;
  // Every field must match, down to the nanoseconds of the modification time. A rewrite that
  // replaces the file (a new inode) counts as a change even when the size and time stay the same.
  bool operator==(const FileStamp& other) const {
    return there == other.there && time.tv_sec == other.time.tv_sec && time.tv_nsec == other.time.tv_nsec &&
           size == other.size && inode == other.inode;
  }
};

FileStamp stampOf(const QString& path) {
  FileStamp stamp;
  struct stat info {};
  // When stat fails, the stamp keeps `there` false and zeros, so a file that stays missing reads
  // as one unchanging state.
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
  stamp.there = true;
  stamp.time = info.st_mtim;
  stamp.size = info.st_size;
  stamp.inode = info.st_ino;
  return stamp;
}

}  // namespace

// Any failure to open the file or to write the copy returns empty values, which sendHandOver
// treats as nothing waiting. The copy is removed when `copy` leaves scope, after the values have
// been read.
SerialSettings::HandOver readHandOverNow(const QString& settingsFile) {
  QFile file(settingsFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/zorvolink-handover-XXXXXX.ini"));
  if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) return {};
  return SerialSettings::readHandOver(*QtSettingsStore::forFile(copy.fileName()));
}

HandOverSend sendHandOver(const QString& lockPath, const std::function<std::unique_ptr<QtSettingsStore>()>& openSettings,
                          const std::string& patternPath, const HandOverTiming& timing) {
  using Clock = HandOverTiming::Clock;
  const std::function<Clock::time_point()> now = timing.now ? timing.now : [] { return Clock::now(); };
  const std::function<void(Clock::duration)> sleep =
      timing.sleep ? timing.sleep : [](Clock::duration pause) { std::this_thread::sleep_for(pause); };
  // O_NOFOLLOW refuses a symbolic link at the lock path. If the open fails, nothing is read or
  // written.
  const int lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock == -1) return HandOverSend::LockFailed;
  // The store is opened here only to learn the file's name and is then dropped.
  const QString settingsFile = openSettings()->fileName();
  FileStamp seen = stampOf(settingsFile);
  Clock::time_point lastChange = now();
  // True while the running instance is still seen to take patterns (the settings change).
  const auto moving = [&] {
    const FileStamp stamp = stampOf(settingsFile);
    const Clock::time_point at = now();
    if (!(stamp == seen)) {
      seen = stamp;
      lastChange = at;
    }
    return at - lastChange < timing.bound;
  };
  HandOverSend result = HandOverSend::NotTaken;
  bool locked = false;
  while (moving()) {
    // The lock is tried without blocking on each look, so waiting for it counts against the bound
    // too. Once taken, it is held until the close.
    if (!locked) locked = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    if (locked) {
      const SerialSettings::HandOver waiting = readHandOverNow(settingsFile);
      if (waiting.path.empty() || !waiting.waiting) {
        auto settings = openSettings();
        SerialSettings::writeHandOver(*settings, patternPath);
        // Written is returned only when the sync succeeds; either way the loop ends after this one
        // write.
        result = settings->sync() ? HandOverSend::Written : HandOverSend::WriteFailed;
        break;
      }
    }
    sleep(timing.pause);
  }
  ::close(lock);  // the lock goes with it
  return result;
}

QString handOverFailureText(const QString& patternPath, HandOverSend sent) {
  // The seconds shown come from the default bound, which is 10 with the shown default.
  const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(HandOverTiming{}.bound).count();
  QString why;
  switch (sent) {
    case HandOverSend::NotTaken:
      why = QStringLiteral("The running zorvolink took no pattern for %1 seconds").arg(seconds);
      break;
    case HandOverSend::LockFailed:
      why = QStringLiteral("The hand-over lock file cannot be made");
      break;
    case HandOverSend::WriteFailed:
      why = QStringLiteral("The settings file cannot be written");
      break;
    case HandOverSend::Written:
      return QString();
  }
  // For example: "The settings file cannot be written: /data/a.tap is not handed over".
  return QStringLiteral("%1: %2 is not handed over").arg(why, QDir::toNativeSeparators(patternPath));
}
