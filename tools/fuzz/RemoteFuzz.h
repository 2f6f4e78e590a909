#pragma once
// One fuzz input through every parser of the remote operation replies.
//
// Input: byte 0 picks the reply kind (type and letters put in front of the rest as a machine
// frame; past the table the rest is taken as a frame just as it came), the rest is the
// frame's values. Every parser reads the frame with its real length. Returns a description
// of the first broken rule, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

std::optional<std::string> parseRemoteAndCheck(const std::uint8_t* data, std::size_t size);
