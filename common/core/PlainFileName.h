#pragma once
// The check for file names built from outside data (a machine's name, an order's or report's
// record): such a name is used only when it is one plain entry of the folder it goes into, so
// that it can never reach outside that folder nor name the folder itself.
//
// Refused: an empty name, "." (the folder itself), any ".." (also inside a name such as "a..b":
// no name the system builds needs one), '/', '\' (a folder separator on the machines' side),
// NUL and the control characters 0x01..0x1F and 0x7F. Everything else passes, bytes of 0x80 and
// above included (names are kept as they came).

#include <cstddef>
#include <string_view>

// True when the name may be used as a file name. `maxLength`, when not 0, is the field the name
// came from or goes into: a longer name (in bytes) is refused too.
bool isPlainFileName(std::string_view name, std::size_t maxLength = 0);
