#pragma once
// One machine's place in the folder tree the PC shares, and the answers to its folder requests.
// The place never leaves the root: a folder name is one entry of the current folder (its own
// name, in any case, or its alias), ".." stops at the root, and every folder entered is checked
// again after symbolic links are resolved. Files are sent only when they are entries of the
// current folder of a listed kind and regular files inside the root.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/protocol/folders/FolderFrames.h"

namespace folders {

class BrowseFolder {
 public:
  // No root: nothing is listed, entered or sent.
  BrowseFolder() = default;
  // Starts at the root; no root when it is not an existing folder.
  explicit BrowseFolder(const std::filesystem::path& root);

  bool hasRoot() const { return !root_.empty(); }
  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& current() const { return current_; }
  bool atRoot() const { return current_ == root_; }

  // "CDI".
  void goToRoot() { current_ = root_; }
  // "CDF": ".." goes up (not above the root); an empty name stays. False, and no move, for
  // anything that is not a folder entry of the current folder inside the root.
  bool enter(std::string_view name);
  // "CDR": folders first ("..", below the root only), then the files of each kind in turn, at
  // most 256 entries. Empty when the current folder has gone.
  std::vector<FolderListingEntry> list() const;
  // "CDS"/"CDH": the file a listed name stands for, when it may be sent.
  std::optional<std::filesystem::path> designFile(std::string_view listedName) const;
  // "CDL": the entry's own name when the machine knows it by an alias; empty otherwise.
  std::string longNameOf(std::string_view listedName) const;

 private:
  std::optional<std::filesystem::path> currentFolder() const;

  std::filesystem::path root_;
  std::filesystem::path current_;
};

// The 16-byte name field of a listed entry: for files, a '.' followed by the pass's kind
// letters (any case) within the first 12 characters is written as the base padded with blanks
// to 8, '.', and the letters in upper case; otherwise the first 12 characters followed by
// zeros. Folders: the first 12 characters followed by blanks.
std::array<std::uint8_t, 16> folderNameField(std::string_view shortName, std::uint8_t attributes);
std::array<std::uint8_t, 16> fileNameField(std::string_view shortName, std::string_view kindLetters,
                                           std::uint8_t attributes);

// 16 bytes at offset 3 of a regular file (zeros where the file is shorter or cannot be read);
// opened without blocking, so a FIFO or device put in its place cannot stall the listing.
std::array<std::uint8_t, 16> readLabel(const std::filesystem::path& file);

}  // namespace folders
