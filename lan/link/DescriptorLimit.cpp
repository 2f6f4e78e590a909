/*
 * Reads and raises the open-file limit with getrlimit and setrlimit, counts open descriptors by
 * listing /proc/self/fd, and combines both with the reserve into connectionCapacity.
 */
#include "lan/link/DescriptorLimit.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>

namespace DescriptorLimit {

namespace {

// An unlimited limit, or one larger than an int can hold, is given as INT_MAX.
int clamped(rlim_t value) {
  if (value == RLIM_INFINITY || value > static_cast<rlim_t>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

int raiseToHardLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return softLimit();
  if (limit.rlim_cur != limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    // A hard limit above the kernel's per-process maximum is refused: the soft one stays.
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  return softLimit();
}

int softLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  return clamped(limit.rlim_cur);
}

int openDescriptors() {
  DIR* folder = ::opendir("/proc/self/fd");
  if (!folder) return 0;
  int count = 0;
  while (const dirent* entry = ::readdir(folder))
    if (entry->d_name[0] != '.') ++count;
  ::closedir(folder);
  return std::max(0, count - 1);  // the listing's own descriptor
}

int connectionCapacity() {
  // Worked in long before clamping to 1..INT_MAX: a soft limit of 1024 with 40 open gives 1024 -
  // 40 - 128 = 856.
  const long capacity = static_cast<long>(softLimit()) - openDescriptors() - Reserve;
  return static_cast<int>(std::clamp<long>(capacity, 1, INT_MAX));
}

}  // namespace DescriptorLimit
