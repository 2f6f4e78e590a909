#pragma once
// One fuzz input through the barcode encoders: the symbology, its options and the text to
// encode come from the bytes. Every encoder must end, keep to its tables and give an element
// string of element digits; Code 128's run splitter and automatic set choice are walked over
// the same text.
//
// Input: byte 0 picks the symbology (mod 12), byte 1 holds the options (bit 0 check
// character, bit 1 automatic sets, bits 2-3 the start character, bits 4-5 the stop character,
// bit 6 the rest as 16-bit characters, low byte first). The rest is the text. Returns a
// description of the first broken rule, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

std::optional<std::string> encodeBarcodeAndCheck(const std::uint8_t* data, std::size_t size);
