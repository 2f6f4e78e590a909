#pragma once
// One fuzz input through every decoder a machine's bytes reach: the frame routing, the
// machine window's decoders (status, state, progress, design top, pattern lists, messages,
// error codes), the folder and name-search requests, the block answers, the design-list cache
// (its file and the frames that change it), the search list, hosts lines and log file names.
//
// Input: byte 0 picks the frame's type and letters from the kinds a machine sends (past the
// table: the rest is taken as a frame just as it came), byte 1 holds what is open for the
// machine when the frame is routed, the rest is the frame's values and, for the file and text
// decoders, their bytes. Returns a description of the first broken rule, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

std::optional<std::string> decodeAndCheck(const std::uint8_t* data, std::size_t size);
