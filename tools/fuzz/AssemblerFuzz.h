#pragma once
// One fuzz input through the frame assembler, once with the LAN policy and once with the
// serial one: the input's first byte seeds where the stream is cut into reads. Returns false
// when a delivered frame breaks a rule.

#include <cstddef>
#include <cstdint>

bool assembleAndCheck(const std::uint8_t* data, std::size_t size);
