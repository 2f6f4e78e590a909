#pragma once
// The search list: full paths of design files, one per line, so a design can be found by name
// without walking the folder tree. Written as UTF-16 little-endian with the byte-order mark
// FF FE and a bare line feed after every path; read with byte-order-mark detection (UTF-16 in
// either order, UTF-8 with or without mark) and any of CR, LF, CR LF as line end.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/core/Bytes.h"

namespace folders {

inline constexpr const char* SearchListFileName = "Design_DB.txt";
// A larger file is not read (a list of a million long paths stays well below it).
inline constexpr std::uintmax_t MaxSearchListBytes = 256u * 1024u * 1024u;

// UTF-8 paths to the file's bytes. A path that is not valid UTF-8 cannot be written in the
// file's encoding and is left out.
Bytes encodeSearchList(const std::vector<std::string>& paths);
// The file's bytes to UTF-8 lines; empty lines are dropped.
std::vector<std::string> decodeSearchList(ByteView bytes);

// The lines, or nothing when there is no such file (or it cannot be read, or is too large).
std::optional<std::vector<std::string>> readSearchList(const std::filesystem::path& file);
// Replaces the file as a whole.
WriteResult writeSearchList(const std::filesystem::path& file, const std::vector<std::string>& paths);

}  // namespace folders
