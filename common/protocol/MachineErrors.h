#pragma once
// Machine error codes and their texts, and the pieces every machine log line is made of.

#include <cstdint>
#include <string>
#include <string_view>


// The built-in text of a machine error code; "undefinition" for a code with no text of its own.
std::string_view MachineErrorCodeText(unsigned code);
// True when the code has a text of its own.
bool hasMachineErrorText(unsigned code);

inline constexpr std::string_view OtherErrorText = "undefinition";

// "E-" + number ("???" for 0) + " " + text.
std::string machineErrorLine(unsigned shownNumber, std::string_view text);
inline std::string machineErrorLine(unsigned code) { return machineErrorLine(code, MachineErrorCodeText(code)); }

// "mm/dd/hh:mm", each field at least two digits.
std::string logDateStamp(int month, int day, int hour, int minute);
// A dated log line: stamp, TAB, text.
std::string datedLogLine(std::string_view stamp, std::string_view text);

inline constexpr std::string_view ReleaseLogText = "Release. Error message";
