#pragma once
// One fuzz input through both reads of the bank reader. The bytes are a bank; its first four
// bytes, which the reader never looks at, choose what is asked for: the pattern index (byte 0),
// the font (byte 1), the character (byte 2) and the variant (byte 3), each read as signed so
// that negative values are asked for too. A read must answer 0..3; one that succeeds gives a
// list that ends with [0x80, 0] and has no other item starting 0x80, and for a pattern the
// record count of its pattern information; one that fails gives no items and no values.
// Returns a description of the first broken rule, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

std::optional<std::string> readBankAndCheck(const std::uint8_t* data, std::size_t size);
