#pragma once
// One fuzz input through the outline plug-in's readers. For the font readers the first two
// bytes are the code asked for and the next two the kind (little-endian), the rest the font;
// for the file reader the bytes are the file. What a reader gives must hold together: a glyph
// found has the code and kind asked for, a sound header, an element list exactly when its
// element count is not 0, no more elements than that count, an end only last, each element
// its code's points, every value finite (compact points whole int16 values); a glyph not found
// comes without elements, a damaged one not at all; the header value is there exactly when
// the file holds one. What was read must be writable again, and the written file must read
// back to the same records (points within one 1/100000 unit, the writer truncating). Returns a
// description of the first broken rule, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class OutlineFuzzReader { FullFont, CompactFont, File };

std::optional<std::string> readOutlineAndCheck(OutlineFuzzReader reader, const std::uint8_t* data, std::size_t size);
