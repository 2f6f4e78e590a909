#include "common/formats/ZorvoTap.h"

#include <cstdint>

#include "common/formats/BlockColourRule.h"
#include "common/formats/DesignFile.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/RgbColorChange.h"
#include "common/formats/TapeDecoder.h"
#include "common/formats/TapeEncoder.h"
#include "common/formats/TapeReadPolicy.h"

namespace {

constexpr std::uint8_t PassOverByte = 0x7F;
constexpr std::uint8_t NothingByte = 0x83;

constexpr bool inRange(StitchRecord move) {
  return move.Dx() >= -StitchRecord::MaxMove && move.Dx() <= StitchRecord::MaxMove &&
         move.Dy() >= -StitchRecord::MaxMove && move.Dy() <= StitchRecord::MaxMove;
}

}  // namespace

StitchList decodeZorvoTap(ByteView file) {
  // The decoder's colour numbers only mark where the blocks are: no sidecar, so each is its
  // block counter, replaced below by the block's table colour.
  const NeedleColours needles;
  std::uint32_t needleZeroNumber = 0;
  BlockColourRule colours(ByteView{}, needles, needleZeroNumber);
  StitchList tape;
  decodeTape(file, TapeReadPolicy::TapePlugin(), colours, tape);

  const auto records = tape.Records();
  StitchList layout;
  layout.Reserve(records.size() + static_cast<std::size_t>(colours.BlocksSoFar()) + 1);
  std::size_t block = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    if (r.IsColourChange()) {
      // A colour change with a move is followed by its move as an item of its own.
      const RgbColorChange pair = RgbColorChange::Of(tapBlockColour(block++));
      layout.Append(pair.first);
      layout.Append(pair.second);
    } else if (r.IsEnd()) {
      // Reading stops at the end record, so a record after the end is that end's own move:
      // the move goes first.
      if (i + 1 < records.size()) layout.Append(records[i + 1]);
      layout.Append(r);
      break;
    } else {
      layout.Append(r);
    }
  }
  layout.Rewind();
  return layout;
}

std::optional<StitchList> zorvoTapTapeList(std::span<const StitchRecord> layout) {
  StitchList tape;
  tape.Reserve(layout.size() + 2);
  // The zero jump every file starts with. The list starts with a jump marker, never with a
  // colour change, so encodeTape leaves nothing of it out.
  tape.Append(StitchRecord::JumpMarker());
  tape.Append(StitchRecord::Move(0, 0));
  const std::size_t n = layout.size();
  for (std::size_t i = 2; i < n; ++i) {
    StitchRecord r = layout[i];
    if (r.b0 == PassOverByte) {
      if (++i == n) break;
      r = layout[i];
    }
    switch (r.b0) {
      case StitchRecord::ColourChangeByte:
        ++i;  // the [G, R] half; the colour itself is not written
        tape.Append(StitchRecord::ColourChange(0));
        break;
      case StitchRecord::EndByte: tape.Append(StitchRecord::End()); break;
      case StitchRecord::JumpMarkerByte:
        if (++i == n) return tape;
        if (!inRange(layout[i])) return std::nullopt;
        tape.Append(StitchRecord::JumpMarker());
        tape.Append(layout[i]);
        break;
      case NothingByte: break;
      default:
        if (!inRange(r)) return std::nullopt;
        tape.Append(r);
        break;
    }
  }
  return tape;
}

std::optional<Bytes> encodeZorvoTap(std::span<const StitchRecord> layout) {
  const std::optional<StitchList> tape = zorvoTapTapeList(layout);
  if (!tape) return std::nullopt;
  return encodeTape(*tape, TapeDialect::Zorvo);
}

std::optional<StitchList> readZorvoTapFile(const std::filesystem::path& path) {
  const DesignFileBytes file = readDesignFile(path);
  if (!file) return std::nullopt;
  return decodeZorvoTap(file.bytes);
}

bool writeZorvoTapFile(std::span<const StitchRecord> layout, const std::filesystem::path& path) {
  const std::optional<StitchList> tape = zorvoTapTapeList(layout);
  if (!tape) return false;
  return writeTapeFile(*tape, TapeDialect::Zorvo, path).ok;
}
