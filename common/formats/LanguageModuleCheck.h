#pragma once
// The structure of a language module (a compiled Qt translation, ".qm" layout) checked before
// the module is installed. Qt's loader checks only that each block lies inside the file; the
// lookups of a translation later trust every length inside the blocks, so one damaged length
// byte sends them past the file's end. A module that passes here has every block, every
// message and every string inside its bytes, every lookup offset on a message, and no
// references to other module files.
//
// Layout (big-endian): a 16-byte magic number, then blocks of tag (1 byte), length (4 bytes)
// and data. Blocks: contexts 0x2f, hashes 0x42, messages 0x69, numerus rules 0x88,
// dependencies 0x96, language 0xa7.

#include <cstddef>
#include <optional>
#include <string>

#include "common/core/Bytes.h"

struct LanguageModuleFault {
  std::size_t offset = 0;  // in the file
  std::string what;
};

// Nothing when the module is sound.
std::optional<LanguageModuleFault> checkLanguageModule(ByteView module);
