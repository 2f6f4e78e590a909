#include "DesignSendKind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The extension of the file name (after its last dot), lower-cased; empty when none.
std::string lowerExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

DesignSendKind designSendKindFor(std::string_view path) {
  const std::string extension = lowerExtension(path);
  if (extension == ".dst" || extension == ".dsb" || extension == ".dsz") return DesignSendKind::Tajima;
  if (extension == ".dat") return DesignSendKind::DesignData;
  if (extension == ".uxy" || extension == ".u01") return DesignSendKind::Uxy;
  return DesignSendKind::Tape;
}

std::uint32_t headerSizeOf(DesignSendKind kind) {
  switch (kind) {
    case DesignSendKind::Tajima: return 512;
    case DesignSendKind::Uxy: return 256;
    case DesignSendKind::Tape:
    case DesignSendKind::DesignData: return 0;
  }
  return 0;
}

DesignPayload planDesignPayload(DesignSendKind kind, std::uint64_t fileSize) {
  DesignPayload payload;
  payload.kind = kind;
  payload.offset = headerSizeOf(kind);
  // A file no longer than its header carries no design: nothing to send.
  payload.size = fileSize > payload.offset ? fileSize - payload.offset : 0;
  const std::uint64_t blocks = (payload.size + DesignBlockDataSize - 1) / DesignBlockDataSize;
  if (blocks > MaximumDesignBlocks) {
    payload.tooLarge = true;
    payload.blockCount = 0;
  } else {
    payload.blockCount = static_cast<std::uint32_t>(blocks);
  }
  return payload;
}
