#pragma once
// Editing the machine list, a hosts-format text file: one machine per line, its IPv4 address,
// blanks, its name. Lines the program did not write (comments, other hosts, blank lines) are
// kept as they are and where they are; a new machine goes to the top.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/protocol/HostsFile.h"

namespace folders {

// Digit fields: empty and "0" stay; digits only lose their leading zeros ("007" -> "7");
// anything else clears the field.
std::string normaliseDigitText(std::string_view text);
// An address part as typed: the digit rule, then a value above 255 loses its last character.
std::string normaliseOctetText(std::string_view text);
// Digits only, 0..255, no leading zeros.
bool isOctetText(std::string_view text);

inline constexpr std::size_t MaxMachineNameLength = 15;
// ASCII letters, digits, '_' and '-' only (and not empty).
bool isMachineNameText(std::string_view text);
// The longest valid beginning of the text, in upper case, at most 15 characters.
std::string normaliseMachineName(std::string_view text);

// The line "Add" writes: the address padded with blanks to 17 characters, then the name.
std::string formatHostsLine(std::string_view address, std::string_view name);

enum class AddOutcome {
  Added,
  MissingData,        // an empty address part or name, or a part that is not an octet
  LineExists,         // the same line (any case) is in the list
  AddressTaken,
  NameTaken,
  AddressAndNameTaken,
};

// Parts are the address from the first octet to the last. On Added the new line is at the
// top of lines; on any other outcome lines are unchanged.
AddOutcome addMachine(std::vector<std::string>& lines, const std::array<std::string, 4>& parts,
                      std::string_view name);

// The file's text to lines (LF, CR LF or CR) and back (LF after every line).
std::vector<std::string> splitLines(std::string_view text);
std::string joinLines(const std::vector<std::string>& lines);

// The machine list as the environment options edit it: its lines, each with the line end it
// had in the file ("\r\n", "\n", "\r", or none after a last line without one), so that a
// rewrite leaves every line the program did not write byte for byte as it was. Lines the
// program adds end with CR LF.
class MachineListText {
 public:
  static constexpr std::string_view NewLineEnd = "\r\n";

  MachineListText() = default;
  explicit MachineListText(std::string_view text);

  const std::vector<std::string>& lines() const { return lines_; }
  // addMachine() on these lines; on Added the new line is the first.
  AddOutcome add(const std::array<std::string, 4>& parts, std::string_view name);
  // False when there is no such line.
  bool erase(std::size_t index);
  // The whole file.
  std::string text() const;

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> ends_;  // one per line
};

}  // namespace folders
