#pragma once
// The design-list cache on disk: "qdesign.thm" and its backup "qdesign.bak" in one folder
// (the program's data folder). A save never leaves the cache without a whole "qdesign.thm":
// the new list is written to a temporary file, the old file becomes the backup, and the
// temporary file is renamed into place. A save that would write the bytes the file already
// holds writes nothing. While the program's writer runs, saves go through it (the caller
// does not wait for the disk) and loads see what it has not written yet.

#include <filesystem>
#include <optional>
#include <string>

#include "common/core/AtomicFile.h"
#include "common/protocol/transfer/DesignListEntry.h"

class DesignListCacheFile {
 public:
  static constexpr const char* FileName = "qdesign.thm";
  static constexpr const char* BackupName = "qdesign.bak";

  explicit DesignListCacheFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::filesystem::path path() const { return folder_ / FileName; }
  std::filesystem::path backupPath() const { return folder_ / BackupName; }

  // A missing or unreadable file is an empty list; a damaged tail is left out.
  DesignList load() const;
  // On failure both files are as they were.
  WriteResult save(const DesignList& list) const;

  // The program is the only writer of its data folder: after the first load the cache is
  // taken from memory, and the file is only written.
  void keepInMemory(bool keep) { keepInMemory_ = keep; }
  // Saves that found their bytes already stored and wrote nothing.
  int unchangedSaves() const { return unchangedSaves_; }

 private:
  std::filesystem::path folder_;
  bool keepInMemory_ = false;
  // What the file holds (or the program's writer is about to write); none before a load.
  mutable std::optional<Bytes> known_;
  // known_ is on disk or handed to the writer; false after a failed write.
  mutable bool stored_ = false;
  mutable int unchangedSaves_ = 0;
};
