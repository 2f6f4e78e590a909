#include "common/protocol/transfer/DesignListCacheFile.h"

#include <system_error>

#include "common/protocol/transfer/DesignSource.h"

namespace {
// Far above the largest cache a program fills; keeps a hostile file from exhausting memory.
constexpr std::size_t MaximumCacheSize = 64u * 1024u * 1024u;
}  // namespace

DesignList DesignListCacheFile::load() const {
  Bytes bytes;
  if (!readSmallFile(path(), MaximumCacheSize, bytes)) return {};
  return parseDesignList(bytes);
}

WriteResult DesignListCacheFile::save(const DesignList& list) const {
  const Bytes bytes = serialiseDesignList(list);
  AtomicFileWriter writer(path());
  if (!writer.Open() || !writer.Write(bytes)) return {false, writer.Error()};
  // The old file becomes the backup by a second name, so "qdesign.thm" stays whole until the
  // new one replaces it in one rename.
  std::error_code error;
  if (std::filesystem::is_regular_file(path(), error)) {
    std::filesystem::remove(backupPath(), error);
    std::filesystem::create_hard_link(path(), backupPath(), error);
    if (error) std::filesystem::copy_file(path(), backupPath(), std::filesystem::copy_options::overwrite_existing, error);
  }
  if (!writer.Commit()) return {false, writer.Error()};
  return {true, {}};
}
