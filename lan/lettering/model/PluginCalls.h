#pragma once
// The LAN program's side of each plug-in export: the layout's stitch list handed out as a sink
// (readers append to it) or as a read-only span (writers), file names as the file system's
// bytes, and the result byte the caller keeps. A library or export that is missing, or of
// another interface version, leaves the caller's starting value, which means failure: 0 for
// the tape and outside plug-ins and the outline file reader and writer, 1 for the bank
// readers and the outline font reader; whatever a reader appended before it failed stays in
// the list.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "common/formats/PatternBank.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/StitchList.h"
#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/PluginBinder.h"
#include "plugins/include/zv_plugin.h"

namespace PluginCalls {

// The 10-value pattern information an EPL design carries (records, colour changes, width,
// height, max x, max y, min x, min y, end x, end y).
using EplInfo = std::array<std::int32_t, 10>;
// The 33 one-bit 56 x 56 images of an EPL design.
using EplImages = std::span<const std::uint8_t, ZV_EPL_IMAGE_BYTES>;

// The readers of the layout's design files.
inline constexpr PluginExport ZorvoTapReader{ZV_LIBRARY_ZVTAP, "readZorvoTap"};
inline constexpr PluginExport TajimaDstReader{ZV_LIBRARY_TAJIMADST, "readTajimaDst"};
inline constexpr PluginExport MelcoDataReader{ZV_LIBRARY_MELCO, "readMelcoData"};
inline constexpr PluginExport ZorvoEplReader{ZV_LIBRARY_ZORVOEMB, "readZorvoEplFile"};

// What the caller keeps before the call: a reader that is never called has failed.
inline constexpr std::uint8_t StartingResult = 0;
// The last argument of both EPL exports, as the layout editor always passes it.
inline constexpr std::int32_t EplFlag = 1;

// A sink appending to `list`; append answers 0 only when memory ran out. `list` must outlive
// the sink.
ZvStitchSink sinkInto(StitchList& list);
// The records of `list` as 2-byte items, valid while `list` is not changed.
ZvStitchSpan spanOf(const StitchList& list);

// zvTap.so
std::uint8_t ReadZorvoTap(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path);
std::uint8_t WriteZorvoTap(const PluginBinder& binder, const StitchList& list, const std::filesystem::path& path);

// tajimaDst.so
std::uint8_t ReadTajimaDst(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path);
std::uint8_t WriteTajimaDst(const PluginBinder& binder, const StitchList& list, const std::filesystem::path& path);

// melco.so
std::uint8_t ReadMelcoData(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path);

// zorvoEmb.so. The reader fills `info` itself; the image buffer it is given (cleared) is
// dropped after the call.
std::uint8_t ReadZorvoEplFile(const PluginBinder& binder, StitchList& list, EplInfo& info,
                              const std::filesystem::path& path);
std::uint8_t WriteZorvoEplFile(const PluginBinder& binder, const StitchList& list, const EplInfo& info,
                               EplImages images, std::span<const ZvEplColorBlock> blocks,
                               const std::filesystem::path& path);

// ptncodec.so. Its readers answer 0 for success; a call that is not made leaves 1, as when the
// bank could not be read. The list is rewound to its first item after the call. ReadPattern
// fills the first eight values of `info` on success and leaves the end point as it was;
// ReadCharacter reads the variant `metrics` holds and fills the rest on success.
inline constexpr std::uint8_t BankStartingResult = 1;
std::uint8_t ReadPattern(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path,
                         std::int32_t patternIndex, PatternInfo& info);
std::uint8_t ReadCharacter(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path,
                           std::int32_t characterIndex, CharacterMetrics& metrics, std::int32_t fontIndex);

// emfcodec.so. The font reader's caller starts from 1 (not read) and takes 0 as success: 0 the
// glyph was read, 2 no record of that code and kind (`glyph` holds the last header read, no
// element list), 3 a damaged record, 1 not read; `slant` receives the font's header value.
// `kind` is a FontKind or 0 (any kind). The file reader and writer answer 1 for success; the
// reader appends to `glyphs` and fills `counts` with the glyphs read and the header value; the
// writer takes the record count from the low 16 bits of `header` and the header value from the
// high 16 bits, and is not called for an element whose points are not its code's.
inline constexpr std::uint8_t FontStartingResult = 1;
std::uint8_t ReadZorvoEmfFont(const PluginBinder& binder, OutlineGlyph& glyph, const std::filesystem::path& path,
                              std::uint16_t code, std::uint16_t kind, std::int16_t& slant, bool compact);
std::uint8_t ReadZorvoEmfFile(const PluginBinder& binder, std::vector<OutlineGlyph>& glyphs,
                              const std::filesystem::path& path, std::array<std::int16_t, 2>& counts);
std::uint8_t WriteZorvoEmfFile(const PluginBinder& binder, std::span<const OutlineGlyph> glyphs,
                               const std::filesystem::path& path, std::int32_t header);

}  // namespace PluginCalls
