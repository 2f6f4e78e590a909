/*
 * Gives every entry of one folder an 8.3 short name and maps what a machine asks for back to an
 * entry. The constructor sorts and de-duplicates the names and lets valid 8.3 names keep
 * themselves in sorted order. Every other name then gets a NAME~N.EXT alias that collides with no
 * short name already taken, case-insensitively. Three lookup maps (exact name, upper-cased name,
 * alias) are filled once and consulted by resolve in that order, and the table does not change
 * after construction. The free helpers fold case for ASCII only and leave other bytes as they are.
 */
#include "common/protocol/folders/ShortNameTable.h"

#include <algorithm>
#include <unordered_set>

namespace folders {
namespace {

bool isShortNameCharacter(char c) {
  // Only ASCII letters, digits and the listed punctuation count. A blank, a dot and every
  // non-ASCII byte are refused.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// One part of an alias: blanks and dots dropped, valid characters upper-cased, anything else
// (including each non-ASCII character) one '_'.
std::string aliasPart(std::string_view text, std::size_t limit) {
  std::string out;
  // The limit is checked before each character, so a part never exceeds it. For example, "Grün"
  // gives "GR_N", because the two bytes of ü become a single '_'.
  for (std::size_t i = 0; i < text.size() && out.size() < limit;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      out.push_back('_');
      ++i;
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    ++i;
    if (c == ' ' || c == '.') continue;
    out.push_back(isShortNameCharacter(static_cast<char>(c)) ? static_cast<char>(std::toupper(c)) : '_');
  }
  return out;
}

}  // namespace

bool isValidShortName(std::string_view name) {
  // Splits at the first dot. Any later dot stays in the extension and fails the character test, so
  // "A.B.C" is not valid.
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > 3)) return false;
  return std::all_of(base.begin(), base.end(), isShortNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), isShortNameCharacter);
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

ShortNameTable::ShortNameTable(std::vector<std::string> names) : names_(std::move(names)) {
  std::sort(names_.begin(), names_.end());
  // Only exact duplicates are removed. Names that differ only in case stay as separate entries and
  // are told apart below.
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
  aliases_.resize(names_.size());

  // Valid 8.3 names keep themselves unless an earlier name already holds the same letters in
  // another case; every upper-cased short name in use is taken.
  std::unordered_set<std::string> taken;
  // Where the number search of each alias stem goes on, so a folder of thousands of similar
  // names is not searched from ~1 again for every one of them.
  std::unordered_map<std::string, unsigned> nextNumber;
  std::vector<bool> needsAlias(names_.size(), true);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (!isValidShortName(names_[i])) continue;
    // Sorted order decides which case variant keeps its name. Of "ABC" and "abc", "ABC" sorts
    // first and keeps itself, while "abc" finds its upper-cased form taken and gets an alias.
    if (taken.insert(upperAscii(names_[i])).second) needsAlias[i] = false;
  }

  for (std::size_t i = 0; i < names_.size(); ++i) {
    exact_.emplace(names_[i], i);
    // emplace keeps the first entry for a key, so folded_ maps each upper-cased name to its lowest
    // index.
    folded_.emplace(upperAscii(names_[i]), i);
    if (!needsAlias[i]) continue;

    std::string_view name = names_[i];
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    const std::size_t dot = name.rfind('.');
    std::string base = aliasPart(name.substr(0, dot), 64);
    const std::string extension =
        dot == std::string_view::npos ? std::string() : aliasPart(name.substr(dot + 1), 3);
    // A name made only of blanks and dots still gets a non-empty stem.
    if (base.empty()) base = "_";
    // The counter is keyed by the first six stem characters plus the extension. It is left at the
    // number last used, so the next name with the same key tries that number first and moves on
    // from there.
    unsigned& number = nextNumber.try_emplace(base.substr(0, 6) + '.' + extension, 1u).first->second;
    for (;; ++number) {
      const std::string tail = "~" + std::to_string(number);
      // The stem shrinks as the tail grows so the base stays at eight characters. For example,
      // "Long file name.dst" gets "LONGFI~1.DST", and at number 10 it would be "LONGF~10.DST".
      std::string candidate = base.substr(0, std::min(base.size(), 8 - tail.size())) + tail;
      if (!extension.empty()) candidate += "." + extension;
      // Candidates hold only upper-case letters, digits and the allowed punctuation. Checking them
      // against taken, which holds upper-cased names, therefore makes aliases unique regardless of
      // case.
      if (taken.insert(candidate).second) {
        aliases_[i] = candidate;
        byAlias_.emplace(candidate, i);
        break;
      }
    }
  }
}

std::optional<std::size_t> ShortNameTable::indexOf(std::string_view name) const {
  auto found = exact_.find(std::string(name));
  if (found == exact_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::size_t> ShortNameTable::resolve(std::string_view requested) const {
  // An empty request matches nothing, even though an alias or name lookup would otherwise be
  // tried.
  if (requested.empty()) return std::nullopt;
  if (auto exact = indexOf(requested)) return exact;
  const std::string folded = upperAscii(requested);
  // The upper-cased request is checked against both the folded names and the aliases; only ASCII
  // letters are folded.
  if (auto found = folded_.find(folded); found != folded_.end()) return found->second;
  if (auto found = byAlias_.find(folded); found != byAlias_.end()) return found->second;
  return std::nullopt;
}

}  // namespace folders
