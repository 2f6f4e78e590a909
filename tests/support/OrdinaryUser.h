#pragma once
// Running a test step as an ordinary user: root may read, write and remove anything, so
// refusals of the file system are tried in a child process without its rights.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs `step` as the user "nobody" in a child process (or at once when the test is no root)
// and gives its result, 0..255; -1 when the child could not run it.
inline int asOrdinaryUser(const std::function<int()>& step) {
  if (::geteuid() != 0) return step();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    ::_exit(step() & 0xFF);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
