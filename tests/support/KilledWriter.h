#pragma once
// A save run in a forked process that is killed (SIGKILL, as a crash or a power cut ends it) at
// one step of its file writes: AtomicFileWriter reports each step (a temporary file opened,
// bytes written, flushed, put into place), and the process dies at the one the test names. The
// test then looks at what the save left on disk.

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "common/core/AtomicFile.h"

namespace killtest {

inline int& stepToDieAt() {
  static int step = 0;
  return step;
}

inline void dieAtChosenStep(AtomicFileWriter::Step) {
  if (--stepToDieAt() == 0) ::raise(SIGKILL);
}

enum class KillOutcome { Killed, Finished, Failed };

// Runs `save` in a child process killed at its `step`-th write step (from 1). Finished: the
// save ended before it came to that step (every step has been tried).
inline KillOutcome runKilledAtStep(int step, const std::function<void()>& save) {
  const pid_t child = ::fork();
  if (child == -1) return KillOutcome::Failed;
  if (child == 0) {
    stepToDieAt() = step;
    AtomicFileWriter::SetStepHook(dieAtChosenStep);
    save();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return KillOutcome::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return KillOutcome::Killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? KillOutcome::Finished : KillOutcome::Failed;
}

// The temporary files in `folder` (every name that begins with a dot).
inline std::vector<std::string> temporaryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name.front() == '.') names.push_back(name);
  }
  return names;
}

}  // namespace killtest
