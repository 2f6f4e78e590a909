#include "common/core/FolderListing.h"

#include <algorithm>
#include <system_error>

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The position after the character that starts at i (a lead byte and its continuation bytes).
std::size_t nextCharacter(std::string_view text, std::size_t i) {
  ++i;
  while (i < text.size() && isContinuation(text[i])) ++i;
  return i;
}

char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameCharacter(char a, char b, NameCase nameCase) {
  return a == b || (nameCase == NameCase::IgnoreAsciiCase && foldedAscii(a) == foldedAscii(b));
}

}  // namespace

bool matchesNamePattern(std::string_view name, std::string_view pattern, NameCase nameCase) {
  if (!name.empty() && name.front() == '.' && (pattern.empty() || pattern.front() != '.')) return false;
  // Greedy matching that goes back only to the last '*': time bounded by name × pattern length.
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starName = n;
      continue;
    }
    if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = nextCharacter(name, n);
      continue;
    }
    // A '\' stands for the character after it (a '\' that ends the pattern for itself).
    const std::size_t literal = p + 1 < pattern.size() && pattern[p] == '\\' ? p + 1 : p;
    if (literal < pattern.size() && sameCharacter(pattern[literal], name[n], nameCase)) {
      p = literal + 1;
      ++n;
      continue;
    }
    if (starPattern == std::string_view::npos) return false;
    // Let the last '*' take one more character and try again from there.
    starName = nextCharacter(name, starName);
    n = starName;
    p = starPattern;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string literalNamePattern(std::string_view text) {
  std::string pattern;
  pattern.reserve(text.size());
  for (const char c : text) {
    if (c == '*' || c == '?' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

FolderListing listFolder(const std::filesystem::path& folder, std::string_view pattern, ListedKind kind,
                         NameCase nameCase) {
  namespace fs = std::filesystem;
  FolderListing listing;
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) {
    listing.status = ListingStatus::Missing;
    return listing;
  }
  if (error) {
    listing.status = ListingStatus::Unreadable;
    return listing;
  }
  if (!fs::is_directory(status)) {
    listing.status = ListingStatus::NotAFolder;
    return listing;
  }
  fs::directory_iterator entries(folder, error);
  if (error) {
    listing.status = ListingStatus::Unreadable;
    return listing;
  }
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) break;
    // symlink_status: a link is seen as a link, never as what it points at.
    std::error_code entryError;
    const fs::file_status entryStatus = entries->symlink_status(entryError);
    if (entryError) continue;
    const bool wanted =
        kind == ListedKind::Files ? fs::is_regular_file(entryStatus) : fs::is_directory(entryStatus);
    if (!wanted) continue;
    std::string name = entries->path().filename().string();
    if (matchesNamePattern(name, pattern, nameCase)) listing.names.push_back(std::move(name));
  }
  if (error) {
    listing.names.clear();
    listing.status = ListingStatus::Unreadable;
    return listing;
  }
  std::sort(listing.names.begin(), listing.names.end());
  listing.status = ListingStatus::Ok;
  return listing;
}
