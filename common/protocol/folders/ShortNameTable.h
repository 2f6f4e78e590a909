#pragma once
// Machines show and ask for files by 8.3 names. Linux file systems keep no such names, so every
// entry of a folder whose name is not already a valid 8.3 name gets an alias in the familiar
// "FIRST6~N.EXT" form. The table is built from the folder's names sorted by bytes, so the same
// folder gives the same aliases in a listing and in the requests that follow it. Aliases are
// unique in the folder, case-insensitively, and never equal an existing 8.3 name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folders {

// At most 8 characters, optionally '.' and 1 to 3 more; letters, digits and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ only (no blank, one dot at most).
bool isValidShortName(std::string_view name);

// ASCII upper case; other bytes unchanged.
std::string upperAscii(std::string_view text);
// ASCII case-insensitive equality.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

class ShortNameTable {
 public:
  ShortNameTable() = default;
  // The names of one folder, in any order.
  explicit ShortNameTable(std::vector<std::string> names);

  std::size_t size() const { return names_.size(); }
  // Sorted by bytes.
  const std::string& name(std::size_t index) const { return names_[index]; }
  // Empty when the name is a valid 8.3 name of its own.
  const std::string& alias(std::size_t index) const { return aliases_[index]; }
  // The name a machine sees: the alias when there is one, else the name.
  const std::string& shortName(std::size_t index) const {
    return aliases_[index].empty() ? names_[index] : aliases_[index];
  }
  std::optional<std::size_t> indexOf(std::string_view name) const;

  // What a machine asks for, to an entry: the exact name, else a name that differs only in
  // case (the first in sorted order), else an alias (case-insensitive).
  std::optional<std::size_t> resolve(std::string_view requested) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> aliases_;
  std::unordered_map<std::string, std::size_t> exact_;
  std::unordered_map<std::string, std::size_t> folded_;      // upper-cased name -> first index
  std::unordered_map<std::string, std::size_t> byAlias_;     // upper-cased alias -> index
};

}  // namespace folders
