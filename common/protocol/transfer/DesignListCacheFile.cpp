/*
 * Loads and saves the cache bytes and remembers the last bytes loaded or saved. Because of this, a
 * save of unchanged bytes writes nothing, and a cache kept in memory skips the disk on later
 * loads.
 */
#include "common/protocol/transfer/DesignListCacheFile.h"

#include <system_error>

#include "common/core/FileWriteQueue.h"
#include "common/protocol/transfer/DesignSource.h"

namespace {
// Far above the largest cache a program fills; keeps a hostile file from exhausting memory.
constexpr std::size_t MaximumCacheSize = 64u * 1024u * 1024u;
}  // namespace

DesignList DesignListCacheFile::load() const {
  if (!keepInMemory_ || !known_) {
    Bytes bytes;
    // Bytes still queued with the program's writer are newer than the disk, so they are used
    // first.
    std::optional<Bytes> pending = programWriteQueue() ? programWriteQueue()->Newest(path()) : std::nullopt;
    if (pending)
      bytes = std::move(*pending);
    else if (!readSmallFile(path(), MaximumCacheSize, bytes))
      bytes.clear();
    known_ = std::move(bytes);
    stored_ = true;
  }
  return parseDesignList(*known_);
}

WriteResult DesignListCacheFile::save(const DesignList& list) const {
  Bytes bytes = serialiseDesignList(list);
  if (known_ && stored_ && *known_ == bytes) {
    ++unchangedSaves_;
    return {true, {}};
  }
  known_ = bytes;
  const WriteResult written = submitWholeFile(path(), std::move(bytes), backupPath());
  // A failed write clears stored_, so saving the same list again retries instead of being skipped.
  stored_ = written.ok;
  return written;
}
