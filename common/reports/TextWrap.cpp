#include "common/reports/TextWrap.h"

#include <algorithm>
#include <cstddef>

namespace {

// No line of a printed page holds more than this many bytes of text: the longest prefix that
// fits is looked for within it, so that a line of a megabyte costs no more than a page of them.
constexpr std::size_t MaxLineBytes = 1024;

bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character that byte `at` belongs to (`at` itself at the text's end).
std::size_t characterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && continuesCharacter(text[at])) --at;
  return at;
}

std::size_t firstCharacterEnd(std::string_view text) {
  std::size_t end = text.empty() ? 0 : 1;
  while (end < text.size() && continuesCharacter(text[end])) ++end;
  return end;
}

// The longest prefix of `text` (whole characters, at least one) no wider than `room`.
std::size_t fittingPrefix(std::string_view text, int room, const std::function<int(std::string_view)>& width) {
  std::size_t fit = firstCharacterEnd(text);
  const std::size_t limit = characterStart(text, std::min(text.size(), MaxLineBytes));
  if (limit <= fit) return fit;
  if (width(text.substr(0, limit)) <= room) return limit;
  // `fit` fits (or is a single character), `tooLong` does not.
  std::size_t tooLong = limit;
  while (true) {
    std::size_t middle = characterStart(text, fit + (tooLong - fit) / 2);
    if (middle <= fit) middle = fit + firstCharacterEnd(text.substr(fit));
    if (middle >= tooLong) return fit;
    if (width(text.substr(0, middle)) <= room)
      fit = middle;
    else
      tooLong = middle;
  }
}

}  // namespace

std::vector<std::string_view> wrapToWidth(const ReportCanvas& canvas, std::string_view text, const ReportType& type,
                                          int room) {
  return wrapToWidth(text, room, [&](std::string_view part) { return canvas.TextWidth(part, type); });
}

std::vector<std::string_view> wrapToWidth(std::string_view text, int room,
                                          const std::function<int(std::string_view)>& width) {
  std::vector<std::string_view> lines;
  if (text.size() <= MaxLineBytes && width(text) <= room) return {text};
  while (!text.empty()) {
    const std::size_t fit = fittingPrefix(text, room, width);
    if (fit == text.size()) {
      lines.push_back(text);
      break;
    }
    // The last blank that ends a word within the part that fits, or the blank right after it.
    std::size_t cut = fit;
    if (text[fit] != ' ') {
      std::size_t blank = text.rfind(' ', fit);
      while (blank != std::string_view::npos && blank > 0 && text[blank - 1] == ' ') --blank;
      if (blank != std::string_view::npos && blank > 0) cut = blank;
    }
    std::size_t piece = cut;
    while (piece > 0 && text[piece - 1] == ' ') --piece;
    if (piece == 0) piece = cut;  // blanks only before the break: they stand as they are
    lines.push_back(text.substr(0, piece));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (lines.empty()) lines.push_back(text);
  return lines;
}
