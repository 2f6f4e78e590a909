// Letter-file names, the stored folder texts and the case-free lookup of a letter file.

#include "lan/lettering/model/LetterFiles.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace letters {

namespace {

constexpr std::string_view Extension = ".tap";

// The symbols in the order of their numbers: "-" is Symbol_01, ")" Symbol_12.
constexpr std::u32string_view Symbols = U"-,.'/?!&<>()";

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

bool isRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::string> LetterFileName(char32_t character, int direction) {
  const auto named = [](std::string_view prefix, char32_t c) {
    return std::string(prefix) + static_cast<char>(c) + std::string(Extension);
  };
  if (character >= U'0' && character <= U'9') return named("Number_", character);
  if (character >= U'a' && character <= U'z') return named("Lower_", character);
  if (character >= U'A' && character <= U'Z') return named("Upper_", character);
  if (character == U' ') return std::string(direction == 1 ? "SpaceV" : "Space") + std::string(Extension);
  const std::size_t symbol = Symbols.find(character);
  if (symbol == std::u32string_view::npos) return std::nullopt;
  const int number = static_cast<int>(symbol) + 1;
  std::string name = "Symbol_";
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return name + std::string(Extension);
}

std::string_view ChosenFolderText(bool letters, std::string_view letterFolder,
                                  std::string_view designFolder) {
  if (letters && letterFolder != NoFolderText) return letterFolder;
  return designFolder;
}

std::optional<std::string> StoredFolder(std::string_view stored) {
  if (stored.empty() || stored == NoFolderText || stored.front() != '/') return std::nullopt;
  std::string folder = SingleSeparators(stored);
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

std::string SingleSeparators(std::string_view path) {
  std::string single;
  single.reserve(path.size());
  for (const char c : path)
    if (c != '/' || single.empty() || single.back() != '/') single += c;
  return single;
}

std::optional<std::filesystem::path> FindLetterFile(const std::filesystem::path& folder,
                                                    std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::filesystem::path exact = folder / std::string(name);
  if (isRegularFile(exact)) return exact;

  // A folder that cannot be read, or stops being readable on the way, ends the search.
  std::error_code error;
  std::vector<std::string> matches;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string entryName = entry->path().filename().string();
    if (sameIgnoringCase(entryName, name) && isRegularFile(entry->path())) matches.push_back(entryName);
  }
  if (matches.empty()) return std::nullopt;
  return folder / *std::min_element(matches.begin(), matches.end());
}

}  // namespace letters
