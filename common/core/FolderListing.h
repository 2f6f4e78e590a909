#pragma once
// The entries of one folder whose names match a pattern, sorted by name (byte order), as the
// production files are listed ("MacInfo_*.dat", "<machine>_*.dat"). Linux hands out entries in
// no useful order; the sorted list makes "the first file found" the same on every run.
//
// Patterns: '*' stands for any run of characters (none included), '?' for exactly one character
// (one UTF-8 sequence), '\' makes the character after it stand for itself, every other character
// stands for itself. A name that comes from outside (a machine's name in "<machine>_*.dat") goes
// into a pattern through `literalNamePattern`, so that a '*' or '?' in it cannot take in other
// machines' files. Matching is case-sensitive, as Linux names are, unless the caller asks for
// ASCII letters in either case (`NameCase::IgnoreAsciiCase`: files named by another program or
// copied from a Windows disk, "MACINFO_1.DAT" for "MacInfo_*.dat"). As in the shell, a name that
// starts with '.' matches only a pattern that starts with '.': hidden files, and the temporary
// files of a rewrite in progress (".<name>.XXXXXX"), are never taken for what "*.dat*" looks for.
//
// Only what the folder itself holds is listed: symbolic links are never followed (a link to a
// file or folder is not listed at all), and devices, FIFOs and sockets are left out. The walk
// reads each entry of the folder once.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class NameCase {
  Exact,            // every byte as it is
  IgnoreAsciiCase,  // 'A'..'Z' and 'a'..'z' match in either case; other bytes as they are
};

// True when the whole name matches the pattern.
bool matchesNamePattern(std::string_view name, std::string_view pattern, NameCase nameCase = NameCase::Exact);

// The pattern that matches exactly this text: '*', '?' and '\' each get a '\' before them.
std::string literalNamePattern(std::string_view text);

enum class ListedKind {
  Files,    // regular files
  Folders,  // folders
};

enum class ListingStatus {
  Ok,          // the folder was read (the list may be empty)
  Missing,     // no folder at that path
  NotAFolder,  // something other than a folder is there
  Unreadable,  // the folder could not be opened or read to its end
};

struct FolderListing {
  ListingStatus status = ListingStatus::Missing;
  std::vector<std::string> names;  // matching names, sorted; empty unless the status is Ok
  explicit operator bool() const { return status == ListingStatus::Ok; }
};

// The names of the folder's regular files (or folders) that match the pattern. The folder path
// itself is taken as given (a link the operator made to a folder is followed there).
// The list stays in byte order whatever `nameCase` is.
FolderListing listFolder(const std::filesystem::path& folder, std::string_view pattern,
                         ListedKind kind = ListedKind::Files, NameCase nameCase = NameCase::Exact);
