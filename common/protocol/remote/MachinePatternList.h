#pragma once
// The list of patterns in a machine's memory as the pattern list dialogs show it (both
// programs): the rows taken from the machine's M "PPN" names frame or from the list the
// machine window collected from the M "PPM" pages, the row of the machine's current pattern,
// the texts of a row, and the new-name rule of a rename.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/protocol/PatternList.h"

namespace remote {

struct MachinePatternRows {
  int current = 0;                        // the machine's current pattern; 0: none
  std::vector<PatternListEntry> entries;  // in the machine's order
  // The row of the first entry numbered `current`; nothing when no entry has that number.
  std::optional<std::size_t> currentRow;
};

// The most rows the collected list gives (the names frame gives at most PatternNamesMaximum).
inline constexpr std::size_t CollectedRowsMaximum = PatternListCollector::MaxEntries;

// Where the entries of a names frame end: at the received bytes (the LAN program) or at the
// frame's payload as its length field gives it (zorvolink).
enum class NamesBound { ReceivedBytes, Payload };
// From M "PPN": entries as the frame holds them, at most 250, a name's zero byte a blank.
// Nothing when the frame is not M "PPN" or too short for its current number.
std::optional<MachinePatternRows> patternRowsFromNames(const std::uint8_t* bytes, std::size_t length,
                                                       NamesBound bound = NamesBound::ReceivedBytes);
// From the last M "PPM" page (its current number, bytes 9-10) and the collected list: every
// name character outside ASCII shown as a blank, at most CollectedRowsMaximum rows. Nothing
// when the page is too short for its current number.
std::optional<MachinePatternRows> patternRowsFromList(const std::uint8_t* bytes, std::size_t length,
                                                      const std::vector<PatternListEntry>& collected);

// How the two programs write a pattern's number and its current-pattern line.
enum class PatternTextStyle {
  Lan,     // ID "07", line "07 ABC       12345"
  Serial,  // ID "007", line "007  ABC       12345" ("%003d  %-10s%d")
};
// The ID column: the number in decimal, the LAN program with a leading 0 below 10 ("07", "12",
// "123"), zorvolink with three digits at least ("007", "012", "123").
std::string patternIdText(int number, PatternTextStyle style = PatternTextStyle::Lan);
// The current-pattern line. LAN: ID, a blank, the 8 name characters, two blanks, the stitches
// ("07 ABC       12345"). zorvolink: the design line "%003d  %-10s%d" without its line end.
std::string patternSelectionLine(const PatternListEntry& entry, PatternTextStyle style = PatternTextStyle::Lan);

// The 8 name bytes of an entry as the machine sent them (the name is kept as UTF-8 from
// Latin-1), for the select and delete commands.
std::string patternNameBytes(const PatternListEntry& entry);

// A new name: 1 to 8 characters, ASCII letters and digits only.
inline constexpr std::size_t PatternNameLength = 8;
bool isPatternNameCharacter(char32_t c);
bool isPatternName(std::u32string_view name);

}  // namespace remote
