// The exports of the tape plug-in zvTap.so. Each is a shell over the plain functions of
// common/formats/ZorvoTap.h: it checks its arguments, catches everything and answers one byte;
// it shows and logs nothing and keeps nothing between calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/formats/StitchList.h"
#include "common/formats/StitchRecord.h"
#include "common/formats/ZorvoTap.h"
#include "plugins/include/zv_plugin.h"

extern "C" {

ZV_PLUGIN_EXPORT std::uint32_t zvPluginAbi(void) { return ZV_PLUGIN_ABI; }

// 1: the file was read and every item appended; 0: no sink or path, the file could not be read
// (nothing appended), or the sink refused an item (the reading stops there).
ZV_PLUGIN_EXPORT std::uint8_t readZorvoTap(ZvStitchSink* out, const char* path) {
  try {
    if (!out || !out->append || !path) return 0;
    const std::optional<StitchList> list = readZorvoTapFile(path);
    if (!list) return 0;
    for (const StitchRecord r : list->Records())
      if (!out->append(out->ctx, r.b0, r.b1)) return 0;
    return 1;
  } catch (...) {
    return 0;
  }
}

// 1: the file was written whole; 0: no list or path, a move out of range, or the file could not
// be written (the old file is left as it was).
ZV_PLUGIN_EXPORT std::uint8_t writeZorvoTap(const ZvStitchSpan* in, const char* path) {
  try {
    if (!in || !path || (!in->bytes && in->count != 0)) return 0;
    std::vector<StitchRecord> items(in->count);
    for (std::size_t i = 0; i < in->count; ++i) items[i] = {in->bytes[2 * i], in->bytes[2 * i + 1]};
    return writeZorvoTapFile(items, path) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
