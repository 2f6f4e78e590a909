/*
 * Decides how a design file is sent to the machine: first by what kind of design file it is, then
 * by its lower-cased extension. From that kind it works out how many leading bytes stay behind and
 * how many 3072-byte blocks carry the rest. designSendKindFor picks the kind, headerSizeOf gives
 * the bytes skipped for it, and planDesignPayload combines the two with the file's size.
 */
#include "common/protocol/transfer/DesignSendKind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "common/formats/DesignFileKind.h"

namespace {

// The extension of the file name (after its last dot), lower-cased; empty when none.
std::string lowerExtension(const std::filesystem::path& path) {
  // Only the file name's last dot counts, so "a.tar.DST" gives ".DST"; a name such as ".dat" with
  // no other dot has an empty extension under std::filesystem.
  std::string extension = path.filename().extension().string();
  // Each char goes through unsigned char, because std::tolower on a negative char value is
  // undefined.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

DesignSendKind designSendKindFor(std::string_view path) {
  const std::filesystem::path file(path);
  switch (designFileKindOf(file)) {
    case DesignFileKind::Tap: return DesignSendKind::Tape;
    case DesignFileKind::Dst:
    case DesignFileKind::Dsb:
    case DesignFileKind::Dsz: return DesignSendKind::Tajima;
    case DesignFileKind::None: break;
  }
  // Reached only when designFileKindOf gives None.
  const std::string extension = lowerExtension(file);
  if (extension == ".dat") return DesignSendKind::DesignData;
  if (extension == ".uxy" || extension == ".u01") return DesignSendKind::Uxy;
  // Any other extension, or none, goes as Tape: no header skipped.
  return DesignSendKind::Tape;
}

std::uint32_t headerSizeOf(DesignSendKind kind) {
  switch (kind) {
    case DesignSendKind::Tajima: return 512;
    case DesignSendKind::Uxy: return 256;
    case DesignSendKind::Tape:
    case DesignSendKind::DesignData: return 0;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

DesignPayload planDesignPayload(DesignSendKind kind, std::uint64_t fileSize) {
  DesignPayload payload;
  payload.kind = kind;
  payload.offset = headerSizeOf(kind);
  // A file no longer than its header carries no design: nothing to send.
  payload.size = fileSize > payload.offset ? fileSize - payload.offset : 0;
  // Rounds up: 6145 bytes give (6145 + 3071) / 3072 = 3 blocks, and 0 bytes give 0 blocks.
  const std::uint64_t blocks = (payload.size + DesignBlockDataSize - 1) / DesignBlockDataSize;
  if (blocks > MaximumDesignBlocks) {
    payload.tooLarge = true;
    // blockCount 0 is also what an empty payload gets, so only tooLarge tells the two apart; the
    // limit is 65535 × 3072 = 201,323,520 bytes.
    payload.blockCount = 0;
  } else {
    payload.blockCount = static_cast<std::uint32_t>(blocks);
  }
  return payload;
}
