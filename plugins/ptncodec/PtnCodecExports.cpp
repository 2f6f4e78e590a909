// The exports of the bank plug-in ptncodec.so. Each is a shell over the bank reader of
// common/formats/PatternBank.h: it checks its arguments, reads the bank file, hands the records
// to the sink and fills the output record only when the read succeeded; it catches everything,
// shows and logs nothing and keeps nothing between calls.

#include <cstdint>
#include <vector>

#include "common/formats/PatternBank.h"
#include "common/formats/StitchRecord.h"
#include "plugins/include/zv_plugin.h"

namespace {

constexpr std::uint8_t NotLoaded = static_cast<std::uint8_t>(BankResult::NotLoaded);

// The records to the sink; false when it refused one (the rest are not offered).
bool handOut(ZvStitchSink* out, const std::vector<StitchRecord>& records) {
  for (const StitchRecord r : records)
    if (!out->append(out->ctx, r.b0, r.b1)) return false;
  return true;
}

}  // namespace

extern "C" {

ZV_PLUGIN_EXPORT std::uint32_t zvPluginAbi(void) { return ZV_PLUGIN_ABI; }

// 0: the pattern was appended and info10[0..7] filled; 1: no sink, path or info, the file could
// not be read, or the sink refused an item; 2: no such pattern; 3: the bank is damaged.
ZV_PLUGIN_EXPORT std::uint8_t readPattern(ZvStitchSink* out, const char* path, std::int32_t patternIndex,
                                          std::int32_t info10[10]) {
  try {
    if (!out || !out->append || !path || !info10) return NotLoaded;
    const BankPattern pattern = readBankPattern(path, patternIndex);
    if (pattern.result != BankResult::Read) return static_cast<std::uint8_t>(pattern.result);
    if (!handOut(out, pattern.records)) return NotLoaded;
    const PatternInfo& info = pattern.info;
    const std::int32_t values[8] = {info.stitches, info.colorChanges, info.width, info.height,
                                    info.maxX,     info.maxY,         info.minX,  info.minY};
    for (int i = 0; i < 8; ++i) info10[i] = values[i];
    return 0;
  } catch (...) {
    return NotLoaded;
  }
}

// 0: the character was appended and the metrics filled; 1: no sink, path or metrics, the file
// could not be read, or the sink refused an item; 2: no such font, character or variant; 3: the
// bank is damaged.
ZV_PLUGIN_EXPORT std::uint8_t readCharacter(ZvStitchSink* out, const char* path, std::int32_t characterIndex,
                                            ZvCharacterMetrics* metrics, std::int32_t fontIndex) {
  try {
    if (!out || !out->append || !path || !metrics) return NotLoaded;
    const BankCharacter character = readBankCharacter(path, fontIndex, characterIndex, metrics->variant);
    if (character.result != BankResult::Read) return static_cast<std::uint8_t>(character.result);
    if (!handOut(out, character.records)) return NotLoaded;
    metrics->spacing = character.metrics.spacing;
    metrics->top = character.metrics.top;
    metrics->bottom = character.metrics.bottom;
    metrics->width = character.metrics.width;
    return 0;
  } catch (...) {
    return NotLoaded;
  }
}

}  // extern "C"
