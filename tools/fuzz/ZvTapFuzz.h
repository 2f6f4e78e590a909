#pragma once
// One fuzz input through the tape plug-in's reader: the bytes are a TAP file. The layout list
// must open with the colour pair of block 0, give the blocks the table colours in turn, keep
// every move within -121..121 (a jump marker always followed by one), hold nothing after the
// end, and be writable again by the plug-in's writer. Returns a description of the first
// broken rule, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

std::optional<std::string> readZvTapAndCheck(const std::uint8_t* data, std::size_t size);
