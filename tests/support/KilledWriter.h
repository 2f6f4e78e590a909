#pragma once
// A save run in a forked process that is killed (SIGKILL, as a crash or a power cut ends it) at
// one step of its file writes: AtomicFileWriter reports each step (a temporary file opened,
// bytes written, flushed, put into place), and the process dies at the one the test names. The
// test then looks at what the save left on disk. A save can also be held at a step, alive, while
// others run beside it (several writers of one file at once), and then killed.

#include <cerrno>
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

// The write end of the pipe on which a held save tells that it reached its step.
inline int& heldStepPipe() {
  static int fd = -1;
  return fd;
}

inline void holdAtChosenStep(AtomicFileWriter::Step) {
  if (--stepToDieAt() != 0) return;
  const char reached = 1;
  if (::write(heldStepPipe(), &reached, 1) != 1) ::_exit(1);
  for (;;) ::pause();
}

enum class KillOutcome { Killed, Finished, Failed };

// A save run in a child process that stops, alive, at its `step`-th write step (from 1): what a
// writer at work holds is on disk, its lock held. The child is killed (SIGKILL) by kill(), or
// when this object goes. running() is false when the save could not start or ended before it
// reached the step.
class HeldSave {
 public:
  HeldSave(int step, const std::function<void()>& save) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(fds[0]);
      stepToDieAt() = step;
      heldStepPipe() = fds[1];
      AtomicFileWriter::SetStepHook(holdAtChosenStep);
      save();
      ::_exit(0);
    }
    ::close(fds[1]);
    char reached = 0;
    ssize_t got = 0;
    // The child's end of the pipe closes when it ends: a save that never reaches the step does
    // not leave the test waiting.
    if (child_ != -1) {
      do got = ::read(fds[0], &reached, 1);
      while (got == -1 && errno == EINTR);
    }
    ::close(fds[0]);
    if (child_ != -1 && got != 1) kill();
  }
  HeldSave(const HeldSave&) = delete;
  HeldSave& operator=(const HeldSave&) = delete;
  ~HeldSave() { kill(); }

  bool running() const { return child_ > 0; }
  // True when the child ended by the SIGKILL.
  bool kill() {
    if (child_ <= 0) return false;
    ::kill(child_, SIGKILL);
    int status = 0;
    const bool reaped = ::waitpid(child_, &status, 0) == child_;
    child_ = -1;
    return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t child_ = -1;
};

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
