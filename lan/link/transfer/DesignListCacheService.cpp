/*
 * Hands out the program's one design-list cache, made on first use from the data folder and the
 * LAN settings, unless a replacement has been set with setInstance.
 */
#include "lan/link/transfer/DesignListCacheService.h"

#include <memory>

#include "common/protocol/transfer/DesignListCache.h"
#include "common/services/DataFolder.h"
#include "common/services/QtSettingsStore.h"

namespace {

struct ProgramCache {
  // Declared before the cache, so it is destroyed after it: the cache keeps the raw pointer it is
  // given.
  std::unique_ptr<QtSettingsStore> settings;
  std::unique_ptr<DesignListCache> cache;
  DesignListCache* replacement = nullptr;
};

ProgramCache& programCache() {
  static ProgramCache value;
  return value;
}

}  // namespace

namespace DesignListCacheService {

DesignListCache* instance() {
  ProgramCache& program = programCache();
  // A replacement wins even when the own cache already exists, and that cache is kept for when the
  // replacement is cleared.
  if (program.replacement) return program.replacement;
  if (!program.cache) {
    program.settings = openLanSettings();
    program.cache = std::make_unique<DesignListCache>(DataFolder::path().toStdString(), program.settings.get());
    // No other program writes the data folder's cache; status frames need not read it.
    program.cache->keepInMemory(true);
  }
  return program.cache.get();
}

void setInstance(DesignListCache* cache) { programCache().replacement = cache; }

}  // namespace DesignListCacheService
