#pragma once
// One fuzz input through the frame assembler with each policy (the LAN, the serial line and
// the USB pipes): the input's first byte seeds where the stream is cut into reads. Returns
// false when a delivered frame breaks a rule.

#include <cstddef>
#include <cstdint>

bool assembleAndCheck(const std::uint8_t* data, std::size_t size);
