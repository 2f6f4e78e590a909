/*
 * Reads hosts-format text and resolves a dotted quad to a name. nameOfAddress splits the text on
 * newlines, parseHostsLine strips each line's comment and splits it into blank-separated fields,
 * and dottedAddress brings each line's address to canonical form before it is compared.
 */
#include "common/protocol/HostsFile.h"

namespace {

// '\r' counts as a blank, so CR LF files parse like LF ones.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace

std::optional<HostsEntry> parseHostsLine(std::string_view line) {
  // Without '#', find gives npos and substr(0, npos) keeps the whole line.
  line = line.substr(0, line.find('#'));
  const std::vector<std::string_view> fields = fieldsOf(line);
  if (fields.empty()) return std::nullopt;
  HostsEntry entry;
  entry.address = std::string(fields[0]);
  for (std::size_t i = 1; i < fields.size(); ++i) entry.names.emplace_back(fields[i]);
  return entry;
}

std::optional<std::string> dottedAddress(std::string_view text) {
  std::string out;
  int parts = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    // After the last dot the part runs to the end of the text.
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Empty parts reject "1..2.3" and a trailing dot; at most three digits also keeps value below
    // 1000 before the range check.
    if (part.empty() || part.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : part) {
      if (!isDigit(c)) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    if (parts++) out += '.';
    out += std::to_string(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // parts counts every part, so "1.2.3.4.5" and "1.2.3" are both rejected here, after the whole
  // text has been read.
  if (parts != 4) return std::nullopt;
  return out;
}

std::string nameOfAddress(std::string_view hostsText, std::string_view dottedQuad) {
  std::size_t start = 0;
  // '<=' lets a last line without a newline, and an empty text, still be visited; start then
  // becomes size + 1 and the loop ends.
  while (start <= hostsText.size()) {
    std::size_t end = hostsText.find('\n', start);
    if (end == std::string_view::npos) end = hostsText.size();
    const auto entry = parseHostsLine(hostsText.substr(start, end - start));
    // A line with an address but no names is skipped, so a later line with the same address can
    // still supply the name.
    if (entry && !entry->names.empty()) {
      const auto address = dottedAddress(entry->address);
      if (address && *address == dottedQuad) return entry->names.front();
    }
    start = end + 1;
  }
  return {};
}
