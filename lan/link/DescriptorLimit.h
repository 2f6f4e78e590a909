#pragma once
// The process's open-file limit, and how many machine connections fit under it. Every
// connected machine holds one descriptor; files, pipes, threads and the toolkit need theirs
// too, so connections are capped below the limit instead of running into it.

namespace DescriptorLimit {

// Descriptors kept free for everything that is not a machine connection (log and cache
// writes, the design files sent, thumbnails, the toolkit's pipes and threads).
constexpr int Reserve = 128;

// Raises the soft limit on open files to the hard limit; the soft limit in force afterwards.
int raiseToHardLimit();
// The soft limit on open files now (a very large one is given as INT_MAX).
int softLimit();
// Descriptors this process has open now.
int openDescriptors();
// How many more connections may be held: the soft limit less what is open now and the
// reserve; at least 1, so that one machine can always be served.
int connectionCapacity();

}  // namespace DescriptorLimit
