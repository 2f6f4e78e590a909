/*
 * Both reads share the regular-file reader: over the cap, the whole read refuses, the prefix read
 * stops.
 */
#include "common/formats/DesignFile.h"

DesignFileBytes readDesignFile(const std::filesystem::path& path, std::uint64_t sizeCap) {
  return readRegularFile(path, sizeCap, OverCap::Refuse);
}

DesignFileBytes readDesignPrefix(const std::filesystem::path& path, std::size_t maxBytes) {
  return readRegularFile(path, maxBytes, OverCap::ReadUpToCap);
}
