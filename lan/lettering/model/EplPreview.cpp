// The EPL export's pattern information, colour blocks and display pictures, worked out from the
// layout's output list alone.
#include "lan/lettering/model/EplPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/formats/StitchRecord.h"
#include "lan/lettering/model/Geometry.h"

namespace {

constexpr ColorRef White = 0xFFFFFF;
constexpr ColorRef Black = 0x000000;
constexpr int LargerExtentPixels = 55;
constexpr int MaxBlocksDrawn = LcdSlots - 1;

// A record whose first byte, read signed, lies within -121..121 moves the pen; the control
// bytes 0x80..0x82 and the unused 0x83..0x86 do not.
constexpr bool isMove(StitchRecord record) {
  const int first = static_cast<std::int8_t>(record.b0);
  return first >= -StitchRecord::MaxMove && first <= StitchRecord::MaxMove;
}

std::int32_t toInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

PluginCalls::EplInfo ComputeEplHeader(const StitchList& list, std::vector<ZvEplColorBlock>& blocks) {
  const auto items = list.Records();
  std::int64_t x = 0, y = 0, maxX = 0, maxY = 0, minX = 0, minY = 0;
  std::int64_t colourChanges = 0;
  bool open = false;  // a block has started
  bool follower = false;
  ZvEplColorBlock block{};
  std::size_t countFrom = 0;  // the first record the open block counts
  const auto closeBlock = [&](std::size_t end) {  // counts records countFrom..end - 1
    block.recordCount = toInt32(static_cast<std::int64_t>(end - countFrom));
    blocks.push_back(block);
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    if (follower) {
      // [G, R]: the colour of the block its [0x81, B] started, and nothing else.
      block.colorRef |= static_cast<std::int32_t>(ColorRef{item.b0} << 8 | ColorRef{item.b1});
      follower = false;
      continue;
    }
    if (item.IsColourChange()) {
      if (open) closeBlock(i);
      block = ZvEplColorBlock{};
      block.colorRef = static_cast<std::int32_t>(ColorRef{item.b1} << 16);
      block.recordIndex = toInt32(static_cast<std::int64_t>(i));
      // The first block also covers whatever comes before its colour change.
      countFrom = open ? i + 1 : 0;
      open = true;
      follower = true;
      ++colourChanges;
      continue;
    }
    if (!isMove(item)) continue;
    x += item.Dx();
    y += item.Dy();
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
  }
  if (open) {
    closeBlock(items.size());
  } else {
    // No colour change at all: the whole list is one block of no colour.
    block = ZvEplColorBlock{};
    countFrom = 0;
    closeBlock(items.size());
  }
  PluginCalls::EplInfo info{};
  info[0] = toInt32(static_cast<std::int64_t>(items.size()));
  info[1] = toInt32(colourChanges);
  info[2] = toInt32(maxX - minX);
  info[3] = toInt32(maxY - minY);
  info[4] = toInt32(maxX);
  info[5] = toInt32(maxY);
  info[6] = toInt32(minX);
  info[7] = toInt32(minY);
  return info;
}

TLcdData::TLcdData(const StitchList& list, const std::vector<ZvEplColorBlock>& blocks,
                   const PluginCalls::EplInfo& info, LcdImages images)
    : list_(list), blocks_(blocks), info_(info), images_(images) {
  // Every slot, not only those drawn: the writer is handed all 33.
  std::fill(images_.begin(), images_.end(), std::uint8_t{0});
  blocksDrawn_ = std::clamp(info_[1], 0, MaxBlocksDrawn);
  const double width = info_[2];
  const double height = info_[3];
  const double scale = (width > height ? width : height) / LargerExtentPixels;
  scale_ = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

void TLcdData::Render() {
  DrawStitches(0);
  StoreEdgeImage();
  for (int k = 1; k <= blocksDrawn_; ++k) {
    DrawStitches(k);
    StoreSolidImage(k);
  }
}

void TLcdData::DrawStitches(int block) {
  bitmap_.fill(White);
  const auto items = list_.Records();
  const double s = scale_;
  // The pen in 0.1 mm, placed so that the design's box sits in the middle of the picture;
  // pixel x grows to the right, pixel y downwards.
  std::int64_t x = TruncateToInt(s * (LcdSide - info_[2] / s) * 0.5 - info_[6]);
  std::int64_t y = TruncateToInt(s * (LcdSide - info_[3] / s) * 0.5 + info_[5]);
  std::size_t i = 0;
  if (block > 0) {
    // Walk up to the block: past `block` colour changes, each with its colour half.
    int passed = 0;
    while (i < items.size() && passed < block) {
      const StitchRecord item = items[i];
      if (item.IsColourChange()) {
        ++passed;
        i += 2;
        continue;
      }
      if (isMove(item)) {
        x += item.Dx();
        y -= item.Dy();
      }
      ++i;
    }
    if (passed < block) return;
  }
  const auto pixel = [s](std::int64_t v) { return TruncateToInt(static_cast<double>(v) / s); };
  int fromX = pixel(x), fromY = pixel(y);
  ColorRef pen = Black;
  ColorRef blue = 0;
  bool follower = false;
  bool jump = false;
  const auto plot = [this, &pen](int px, int py) {
    if (px >= 0 && px < LcdSide && py >= 0 && py < LcdSide) bitmap_[static_cast<std::size_t>(py * LcdSide + px)] = pen;
  };
  // A line of one-pixel steps from the drawing point to (toX, toY), the end pixel left out.
  const auto lineTo = [&](int toX, int toY) {
    const std::int64_t dx = std::llabs(std::int64_t{toX} - fromX);
    const std::int64_t dy = -std::llabs(std::int64_t{toY} - fromY);
    // Only a list that does not match its pattern information leads this far off the picture.
    if (dx > 4 * LcdSide || -dy > 4 * LcdSide) return;
    const int stepX = fromX < toX ? 1 : -1;
    const int stepY = fromY < toY ? 1 : -1;
    std::int64_t error = dx + dy;
    int px = fromX, py = fromY;
    while (px != toX || py != toY) {
      plot(px, py);
      const std::int64_t twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        px += stepX;
      }
      if (twice <= dx) {
        error += dx;
        py += stepY;
      }
    }
  };
  for (; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    if (follower) {
      pen = ColorRef{item.b1} | ColorRef{item.b0} << 8 | blue << 16;
      follower = false;
      continue;
    }
    if (item.IsColourChange()) {
      if (block > 0) break;  // the block ends at the next colour change
      blue = item.b1;
      follower = true;
      continue;
    }
    if (item.IsJumpMarker()) {
      jump = true;
      continue;
    }
    if (!isMove(item)) continue;
    x += item.Dx();
    y -= item.Dy();
    const int toX = pixel(x), toY = pixel(y);
    if (!jump) lineTo(toX, toY);
    jump = false;
    fromX = toX;
    fromY = toY;
  }
}

void TLcdData::StoreEdgeImage() {
  std::uint8_t* slot = images_.data();
  const auto mark = [slot](int px, int row) {
    slot[row * LcdRowBytes + px / 8] |= static_cast<std::uint8_t>(0x80u >> (px % 8));
  };
  // The reference colour runs on from pixel to pixel, through the rows and on into the columns.
  ColorRef reference = bitmap_[0];
  const auto test = [&](int px, int row) {
    const ColorRef colour = bitmap_[static_cast<std::size_t>(row * LcdSide + px)];
    if (colour == reference) return;
    mark(px, row);
    reference = colour;
  };
  for (int row = 0; row < LcdSide; ++row)
    for (int px = 0; px < LcdSide; ++px) test(px, row);
  for (int px = 0; px < LcdSide; ++px)
    for (int row = LcdSide - 1; row >= 0; --row) test(px, row);
}

void TLcdData::StoreSolidImage(int slotIndex) {
  std::uint8_t* slot = images_.data() + static_cast<std::size_t>(slotIndex) * LcdSlotBytes;
  for (int row = 0; row < LcdSide; ++row) {
    for (int px = 0; px < LcdSide; ++px) {
      if (bitmap_[static_cast<std::size_t>(row * LcdSide + px)] != White)
        slot[row * LcdRowBytes + px / 8] |= static_cast<std::uint8_t>(0x80u >> (px % 8));
    }
  }
}
