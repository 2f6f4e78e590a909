#pragma once
// One folder of the design browser: its design files and the folders whose names look like
// design files, read without opening any of them (a FIFO named "p.tap" is only looked at,
// never opened, so it cannot stop the listing): folders first, each group sorted by name
// without regard to case.

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/formats/DesignFileKind.h"

namespace browser {

struct ListedEntry {
  std::string name;  // the file name as the folder holds it
  bool isFolder = false;
  DesignFileKind kind = DesignFileKind::None;  // by the name's extension, also for folders
  std::uint64_t size = 0;                      // bytes; 0 for a folder
  // Last access, as the file system keeps it (it may be stale under noatime or relatime);
  // nothing when the file system gives none.
  std::optional<std::chrono::system_clock::time_point> lastAccess;
  bool readOnly = false;  // the user may not write it
  bool hidden = false;    // a dot name
};

struct FolderListing {
  std::filesystem::path folder;
  std::vector<ListedEntry> entries;
  int error = 0;          // errno when the folder could not be read; 0 otherwise
  std::string errorText;  // the system's text of that error
  bool ok() const { return error == 0; }
};

// Reads one folder, folders first, then files, each by browserNameLess. A folder that cannot
// be read gives no entries and its error.
FolderListing listDesignFolder(const std::filesystem::path& folder);

// The order of every list the browser shows: by name without regard to ASCII case, names
// equal but for case by their bytes.
bool browserNameLess(const std::string& a, const std::string& b);

// The attribute column: each set attribute as a 10-character text, in the order
// "Folder    ", "Normal    ", "Hidden    ", "Read only "; "Normal    " stands alone when
// nothing else is set.
std::string attributeText(const ListedEntry& entry);
// The size column: the byte count as a plain decimal number.
std::string sizeText(const ListedEntry& entry);
// The date column: the last access in local time, short date and long time of the system's
// locale; empty when there is none.
QString dateText(const ListedEntry& entry);

}  // namespace browser
