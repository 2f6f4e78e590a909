#pragma once
// The program's one design-list cache: "qdesign.thm" in the data folder, the send counter
// in the LAN program's settings. The machine windows record confirmations and look designs
// up through it; the transfers record their sends.

class DesignListCache;

namespace DesignListCacheService {

// Made on first use in the data folder.
DesignListCache* instance();
// Replaces the program's cache (tests); nullptr returns to the data folder's.
void setInstance(DesignListCache* cache);

}  // namespace DesignListCacheService
