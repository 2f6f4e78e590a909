/*
 * Checks and normalises what is typed for a machine entry and edits the machine list's lines.
 * addMachine builds the line, rejects a duplicate line, address or name, and inserts at the top.
 * MachineListText keeps each line's original line end beside it, so that text() rebuilds unchanged
 * lines byte for byte.
 */
#include "common/protocol/folders/MachineListRules.h"

#include <algorithm>

#include "common/protocol/folders/ShortNameTable.h"

namespace folders {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string normaliseDigitText(std::string_view text) {
  if (text.empty() || text == "0") return std::string(text);
  // Any non-digit clears the whole field: "12a" gives "".
  if (!std::all_of(text.begin(), text.end(), isDigit)) return {};
  const std::size_t first = text.find_first_not_of('0');
  // All zeros collapse to one: "000" gives "0".
  return first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
}

std::string normaliseOctetText(std::string_view text) {
  std::string digits = normaliseDigitText(text);
  while (!digits.empty() && (digits.size() > 3 || std::stoi(digits) > 255)) digits.pop_back();
  return digits;
}

bool isOctetText(std::string_view text) {
  return !text.empty() && text.size() <= 3 && std::all_of(text.begin(), text.end(), isDigit) &&
         (text.size() == 1 || text[0] != '0') && std::stoi(std::string(text)) <= 255;
}

bool isMachineNameText(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '-';
  });
}

std::string normaliseMachineName(std::string_view text) {
  std::size_t length = 0;
  // Stops at the first invalid character: "ab-c!x" gives "AB-C".
  while (length < text.size() && length < MaxMachineNameLength && isMachineNameText(text.substr(length, 1)))
    ++length;
  return upperAscii(text.substr(0, length));
}

std::string formatHostsLine(std::string_view address, std::string_view name) {
  std::string line(address);
  // At least one blank separates the two, even for an address that fills the column.
  line.resize(std::max<std::size_t>(17, line.size() + 1), ' ');
  line += name;
  return line;
}


AddOutcome addMachine(std::vector<std::string>& lines, const std::array<std::string, 4>& parts,
                      std::string_view name) {
  if (name.empty() || !isMachineNameText(name) || name.size() > MaxMachineNameLength) return AddOutcome::MissingData;
  std::string address;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!isOctetText(parts[i])) return AddOutcome::MissingData;
    if (i) address += '.';
    address += parts[i];
  }
  const std::string upperName = upperAscii(name);
  const std::string line = formatHostsLine(address, upperName);

  // Whole-line comparison ignoring case, done before the separate address and name checks.
  for (const std::string& existing : lines)
    if (equalsIgnoringCase(existing, line)) return AddOutcome::LineExists;

  bool addressTaken = false;
  bool nameTaken = false;
  for (const std::string& existing : lines) {
    auto entry = parseHostsLine(existing);
    if (!entry) continue;
    auto existingAddress = dottedAddress(entry->address);
    // When dottedAddress gives a form for the parsed address, that form is compared; otherwise the
    // address text as written.
    if ((existingAddress ? *existingAddress : entry->address) == address) addressTaken = true;
    for (const std::string& other : entry->names)
      if (equalsIgnoringCase(other, upperName)) nameTaken = true;
  }
  if (addressTaken && nameTaken) return AddOutcome::AddressAndNameTaken;
  if (addressTaken) return AddOutcome::AddressTaken;
  if (nameTaken) return AddOutcome::NameTaken;
  lines.insert(lines.begin(), line);
  return AddOutcome::Added;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF counts as one line end, so "a\r\nb\n\nc" gives "a", "b", "" and "c"; a final end adds
    // no empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

MachineListText::MachineListText(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    // The exact end is kept ("\r\n" as two bytes), and i skips over its second byte.
    const std::size_t endLength = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    lines_.emplace_back(text.substr(start, i - start));
    ends_.emplace_back(text.substr(i, endLength));
    i += endLength - 1;
    start = i + 1;
  }
  if (start < text.size()) {
    lines_.emplace_back(text.substr(start));
    // The last line had no end, so an empty one keeps lines_ and ends_ the same length.
    ends_.emplace_back();
  }
}

AddOutcome MachineListText::add(const std::array<std::string, 4>& parts, std::string_view name) {
  const AddOutcome outcome = addMachine(lines_, parts, name);
  // Inserted at the front to match addMachine putting the new line first, so each line keeps its
  // own end.
  if (outcome == AddOutcome::Added) ends_.insert(ends_.begin(), std::string(NewLineEnd));
  return outcome;
}

bool MachineListText::erase(std::size_t index) {
  if (index >= lines_.size()) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
  // Both vectors are erased at the same index so they stay paired.
  ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

std::string MachineListText::text() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i];
    // Each line is followed by its own stored end, so text() reproduces the parsed input until add
    // or erase changes it.
    text += ends_[i];
  }
  return text;
}

}  // namespace folders
