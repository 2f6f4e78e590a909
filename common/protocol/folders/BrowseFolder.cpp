/*
 * Answers a machine's folder requests against a shared folder tree, held as a canonical root and a
 * current folder. Every request re-reads the current folder through snapshotOf, which pairs the
 * entries with a ShortNameTable built from their names, so a table index picks the same entry in
 * items. Names sent by the machine are resolved through that table. Any folder or file they lead
 * to is canonicalised again and must lie inside the root before it is entered or sent. The free
 * functions build the 16-byte listing fields and read a design's label.
 */
#include "common/protocol/folders/BrowseFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/protocol/folders/FolderEntries.h"
#include "common/protocol/folders/ShortNameTable.h"

namespace fs = std::filesystem;

namespace folders {
namespace {

struct FilePass {
  ListedKind kind;
  std::string_view letters;
  bool withLabel;
};

// Sets the listing's file order: all TAP files first, then DST, DSB, DSZ, DAT and UXY; only TAP
// entries carry no label.
constexpr FilePass FilePasses[] = {
    {ListedKind::Tap, "TAP", false}, {ListedKind::Dst, "DST", true}, {ListedKind::Dsb, "DSB", true},
    {ListedKind::Dsz, "DSZ", true},  {ListedKind::Dat, "DAT", true}, {ListedKind::U, "UXY", true},
};

// The read-only mark follows the owner's write permission, as a file's own flag would, whoever
// runs the program.
std::uint8_t fileAttributes(const fs::path& path) {
  struct stat status {};
  // A failed stat counts as writable, which leaves the archive flag alone.
  const bool readOnly = ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
  return readOnly ? static_cast<std::uint8_t>(ArchiveAttribute | ReadOnlyAttribute) : ArchiveAttribute;
}

// A folder's entries and their aliases, in the same (sorted) order.
struct Snapshot {
  std::vector<FolderItem> items;
  ShortNameTable table;
};

Snapshot snapshotOf(const fs::path& folder, const fs::path& root) {
  Snapshot snapshot;
  snapshot.items = readFolder(folder, root);
  std::vector<std::string> names;
  names.reserve(snapshot.items.size());
  for (const FolderItem& item : snapshot.items) names.push_back(item.name);
  // Names are taken in the order of items, so index i of the table is items[i].
  snapshot.table = ShortNameTable(std::move(names));
  return snapshot;
}

bool isSingleComponent(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

BrowseFolder::BrowseFolder(const fs::path& root) {
  // A root that cannot be canonicalised leaves root_ empty, and every request then fails or lists
  // nothing.
  if (auto canonical = canonicalFolder(root)) {
    root_ = *canonical;
    current_ = root_;
  }
}

std::optional<fs::path> BrowseFolder::currentFolder() const {
  if (!hasRoot()) return std::nullopt;
  // Checked anew on each call, so a current folder that was removed, or replaced by a link leading
  // out of the root, gives nothing.
  auto canonical = canonicalFolder(current_);
  if (!canonical || !isInside(*canonical, root_)) return std::nullopt;
  return canonical;
}

bool BrowseFolder::enter(std::string_view name) {
  if (!hasRoot()) return false;
  if (name.empty()) return true;
  // ".." is handled before isSingleComponent, which rejects it; at the root the folder stays the
  // same and the call still succeeds.
  if (name == "..") {
    // current_ is canonical and below the root here, so its parent is still inside the root.
    if (!atRoot()) current_ = current_.parent_path();
    return true;
  }
  if (!isSingleComponent(name)) return false;
  auto folder = currentFolder();
  if (!folder) return false;
  const auto [items, table] = snapshotOf(*folder, root_);
  auto index = table.resolve(name);
  // resolve fails for a name that is neither an entry's own name nor its alias.
  if (!index) return false;
  const FolderItem& item = items[*index];
  if (item.type != EntryType::Folder) return false;
  auto target = canonicalFolder(item.path);
  if (!target || !isInside(*target, root_)) return false;
  current_ = *target;
  return true;
}

std::vector<FolderListingEntry> BrowseFolder::list() const {
  std::vector<FolderListingEntry> listing;
  auto folder = currentFolder();
  if (!folder) return listing;
  const auto [items, table] = snapshotOf(*folder, root_);

  auto full = [&] { return listing.size() >= MaxListingEntries; };
  // The root's listing has no ".." entry.
  if (*folder != root_) listing.push_back({folderNameField("..", FolderAttribute), {}});
  // full() is checked in every loop, so folders take places first and later file kinds can be cut
  // off at MaxListingEntries.
  for (std::size_t i = 0; i < items.size() && !full(); ++i)
    if (items[i].type == EntryType::Folder)
      listing.push_back({folderNameField(table.shortName(i), FolderAttribute), {}});

  for (const FilePass& pass : FilePasses) {
    for (std::size_t i = 0; i < items.size() && !full(); ++i) {
      if (items[i].type != EntryType::File || listedKindOf(items[i].name) != pass.kind) continue;
      // A file must both match the pass's kind and pass isServedKind to be listed.
      if (!isServedKind(items[i].path.filename().string())) continue;
      FolderListingEntry entry;
      entry.name = fileNameField(table.shortName(i), pass.letters, fileAttributes(items[i].path));
      // An entry listed under an alias gets no label, even in a labelled pass.
      if (pass.withLabel && table.alias(i).empty()) entry.label = readLabel(items[i].path);
      listing.push_back(entry);
    }
  }
  return listing;
}

std::optional<fs::path> BrowseFolder::designFile(std::string_view listedName) const {
  if (!isSingleComponent(listedName)) return std::nullopt;
  auto folder = currentFolder();
  if (!folder) return std::nullopt;
  const auto [items, table] = snapshotOf(*folder, root_);
  auto index = table.resolve(listedName);
  if (!index) return std::nullopt;
  const FolderItem& item = items[*index];
  if (item.type != EntryType::File || !isServedKind(item.name)) return std::nullopt;
  auto file = regularFileInside(item.path, root_);
  // A link listed under a design name must lead to a design as well.
  if (!file || !isServedKind(file->filename().string())) return std::nullopt;
  return file;
}

std::string BrowseFolder::longNameOf(std::string_view listedName) const {
  if (!isSingleComponent(listedName)) return {};
  auto folder = currentFolder();
  if (!folder) return {};
  const auto [items, table] = snapshotOf(*folder, root_);
  auto index = table.resolve(listedName);
  // An entry without an alias gives an empty answer, and so does a file of a kind that is not
  // served.
  if (!index || table.alias(*index).empty()) return {};
  const FolderItem& item = items[*index];
  const bool listed = item.type == EntryType::Folder ||
                      (item.type == EntryType::File && isServedKind(item.name));
  return listed ? item.name : std::string();
}

std::array<std::uint8_t, 16> folderNameField(std::string_view shortName, std::uint8_t attributes) {
  std::array<std::uint8_t, 16> field{};
  // ".." gives '.', '.' and ten blanks; bytes 12-14 stay zero and byte 15 holds the attributes.
  for (std::size_t i = 0; i < 12; ++i)
    field[i] = i < shortName.size() ? static_cast<std::uint8_t>(shortName[i]) : ' ';
  field[15] = attributes;
  return field;
}

std::array<std::uint8_t, 16> fileNameField(std::string_view shortName, std::string_view kindLetters,
                                           std::uint8_t attributes) {
  std::array<std::uint8_t, 16> field{};
  field[15] = attributes;
  for (std::size_t i = 0; i < 12 && i < shortName.size(); ++i) {
    // "ABC.dst" with kind "DST" becomes "ABC" padded with blanks to 8, then '.', then "DST".
    // "README", with no matching extension, gives its six characters followed by zeros.
    if (shortName[i] == '.' && shortName.size() >= i + 4 && equalsIgnoringCase(shortName.substr(i + 1, 3), kindLetters)) {
      for (std::size_t k = i; k < 8; ++k) field[k] = ' ';
      field[8] = '.';
      for (std::size_t k = 0; k < 3; ++k) field[9 + k] = static_cast<std::uint8_t>(kindLetters[k]);
      return field;
    }
    field[i] = static_cast<std::uint8_t>(shortName[i]);
  }
  return field;
}

std::array<std::uint8_t, 16> readLabel(const fs::path& file) {
  std::array<std::uint8_t, 16> label{};
  const int handle = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle == -1) return label;
  struct stat status {};
  // Only regular files are read; anything else that opens, such as a FIFO, gives zeros.
  if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode)) {
    // Reads at most 16 bytes. A short read leaves the rest of the zero-initialised label as zeros,
    // and a failed read clears any bytes read so far.
    const ssize_t got = ::pread(handle, label.data(), label.size(), 3);
    if (got < 0) label.fill(0);
  }
  ::close(handle);
  return label;
}

}  // namespace folders
