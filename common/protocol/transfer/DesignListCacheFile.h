#pragma once
// The design-list cache on disk: "qdesign.thm" and its backup "qdesign.bak" in one folder
// (the program's data folder). A save never leaves the cache without a whole "qdesign.thm":
// the new list is written to a temporary file, the old file becomes the backup, and the
// temporary file is renamed into place.

#include <filesystem>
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

 private:
  std::filesystem::path folder_;
};
