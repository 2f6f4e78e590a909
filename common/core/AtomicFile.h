#pragma once
// Replaces a file as a whole: the bytes go to a temporary file in the same folder, are flushed
// to disk, and the temporary file is renamed over the target. Until Commit() succeeds the old
// file stays exactly as it was; a writer destroyed without Commit() removes its temporary file.
// A new file is made the same way and linked into place without replacing anything, so it
// appears whole or not at all.
//
// The temporary file is ".<name>.zvtmp0", or ".zvtmp1" to ".zvtmp3" while other writers of the
// same file hold the names before (beyond four at once, a random ".<name>.XXXXXX"), and stays
// locked (flock) while its writer lives. A writer that was killed leaves it unlocked: the next
// writer of the same file removes such leftovers (one of those names, same owner, no live writer
// holding the lock). They are looked up by name: the folder is never listed, so a write costs
// the same however many files lie beside it.

#include <cstddef>
#include <filesystem>
#include <string>

#include "common/core/Bytes.h"

class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  // Creates the temporary file. False (with Error()) when the folder cannot take it.
  bool Open();
  // The temporary file, for writers that open files by name (a printer printing to a file).
  // What they write there is flushed and put into place by Commit() like the bytes of Write().
  const std::filesystem::path& TemporaryPath() const { return temporary_; }
  // Writes all bytes; the first failure sticks and makes Commit() fail.
  bool Write(const void* data, std::size_t size);
  bool Write(ByteView bytes) { return Write(bytes.data(), bytes.size()); }
  // Flushes the temporary file to disk without putting it into place yet, so that several files
  // can be made durable first and then renamed one right after the other.
  bool Sync();
  // Flushes (unless Sync() did) and renames into place. False when any step failed; the target
  // is then untouched.
  // `replaceExisting` false: a file already at the target stays and the commit fails (EEXIST).
  bool Commit(bool replaceExisting = true);
  // Drops the temporary file; the target stays untouched.
  void Discard();

  const std::string& Error() const { return error_; }
  // The system's error number of the first failure; 0 while nothing failed.
  int ErrorNumber() const { return errorNumber_; }

  // The steps of a write, each reported to the hook when one is set: tests end a writer process
  // at each of them and look at what is left on disk.
  enum class Step { Opened, Written, Synced, Placed };
  using StepHook = void (*)(Step);
  static void SetStepHook(StepHook hook);

  // Removes the temporary files that interrupted writes of `target` left at its temporary names
  // (see above); a live writer's file is never touched. Returns how many were removed.
  static std::size_t RemoveLeftoversOf(const std::filesystem::path& target);

 private:
  void fail(const char* what, int errorNumber);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int handle_ = -1;
  bool synced_ = false;
  bool failed_ = false;
  int errorNumber_ = 0;
  std::string error_;
};

struct WriteResult {
  bool ok = false;
  std::string error;  // the system's text of what went wrong; empty on success
  explicit operator bool() const { return ok; }
};

// Whole-file convenience form of AtomicFileWriter.
WriteResult writeFileAtomically(const std::filesystem::path& target, ByteView bytes);

// The file that a rewrite of the path should replace: the file a symbolic link leads to (through
// any chain of links), so that the link stays a link; the path itself when it is no link or its
// link leads nowhere.
std::filesystem::path fileBehindLinks(const std::filesystem::path& path);
// writeFileAtomically on fileBehindLinks(path): for files the operator may have linked elsewhere.
WriteResult writeLinkedFileAtomically(const std::filesystem::path& path, ByteView bytes);
