#pragma once
// Reading one folder for a machine: the entries sorted by name, each classed as folder, file or
// neither. A symbolic link counts as what it points to only when its target lies inside the
// shared root; one that leads out (or nowhere) is neither, so nothing outside is ever listed,
// entered or sent. Only regular files count as files: FIFOs, sockets and devices are neither.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folders {

enum class EntryType { Folder, File, Other };

struct FolderItem {
  std::string name;
  EntryType type = EntryType::Other;
  std::filesystem::path path;  // the entry's path; for a symbolic link its resolved target
};

// The folder's entries without "." and "..", sorted by name. Empty when it cannot be read.
std::vector<FolderItem> readFolder(const std::filesystem::path& folder,
                                   const std::filesystem::path& canonicalRoot);

// Both paths canonical: path is root or below it.
bool isInside(const std::filesystem::path& canonicalPath, const std::filesystem::path& canonicalRoot);

// The canonical form of an existing folder; nothing for anything else.
std::optional<std::filesystem::path> canonicalFolder(const std::filesystem::path& folder);

// The canonical path of a regular file inside the root (symbolic links resolved); nothing for a
// missing file, a folder, a FIFO or device, or a file outside the root.
std::optional<std::filesystem::path> regularFileInside(const std::filesystem::path& path,
                                                       const std::filesystem::path& canonicalRoot);

// The kinds machines are served, by extension in any case: the four design kinds, ".dat", and
// any extension beginning with 'u'. One rule for everything that names a file by its whole
// name: the listing ("CDR"), the fetch of a listed name ("CDS", "CDH") and the name search
// with an extension ("SFR" with "NAME.EXT", in the tree and in the search list), so a machine
// finds by name exactly what it can list and fetch. The search by a name without extension
// matches the four design kinds only.
enum class ListedKind { None, Tap, Dst, Dsb, Dsz, Dat, U };
ListedKind listedKindOf(std::string_view fileName);
inline bool isServedKind(std::string_view fileName) { return listedKindOf(fileName) != ListedKind::None; }

}  // namespace folders
