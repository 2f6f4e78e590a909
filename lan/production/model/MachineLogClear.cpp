#include "lan/production/model/MachineLogClear.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/FileWriteQueue.h"
#include "common/protocol/Frames.h"

namespace {

constexpr std::size_t LogClearZeros = 31;

// Renames without replacing: false when the target exists or the rename fails.
bool renameKeepingTarget(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link fails as well when the target exists.
  std::error_code error;
  std::filesystem::create_hard_link(from, to, error);
  if (error) return false;
  std::filesystem::remove(from, error);
  return true;
}

}  // namespace

Bytes machineLogClearFrame() {
  Bytes values{0xFF, 0x20};
  values.insert(values.end(), LogClearZeros, 0);
  return buildCommandFrame('I', "G", ByteView(values.data(), values.size()));
}

MachineLogFilesCleared clearMachineLogFiles(const std::filesystem::path& logFile,
                                            const std::filesystem::path& backupFile) {
  // A log line saved just before must not land after the clearing.
  if (FileWriteQueue* queue = programWriteQueue()) queue->Flush();
  MachineLogFilesCleared result;
  std::error_code error;
  if (std::filesystem::exists(logFile, error)) result.backupMade = renameKeepingTarget(logFile, backupFile);
  const WriteResult written = writeFileAtomically(logFile, ByteView());
  result.emptyLogMade = written.ok;
  result.error = written.error;
  return result;
}

bool clearMachineLog(const MachineLogClear& steps, MachineLogFilesCleared* files) {
  if (!steps.confirm || !steps.confirm()) return false;
  if (steps.send) {
    const Bytes frame = machineLogClearFrame();
    steps.send(ByteView(frame.data(), frame.size()));
  }
  if (steps.clearShownLog) steps.clearShownLog();
  const MachineLogFilesCleared cleared = clearMachineLogFiles(steps.logFile, steps.backupFile);
  if (files) *files = cleared;
  if (steps.clearOwnerLog) steps.clearOwnerLog();
  return true;
}
