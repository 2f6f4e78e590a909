#pragma once
// What the layout object tests share: stitch items written as hex text, and a walk of an
// output list that adds up its moves by the layout's conventions.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/formats/StitchList.h"
#include "common/formats/StitchRecord.h"

// "81 00 00 ff 0a 14" -> [0x81, 0x00] [0x00, 0xFF] [0x0A, 0x14].
inline std::vector<StitchRecord> itemsOf(const std::string& hex) {
  std::vector<StitchRecord> items;
  std::istringstream in(hex);
  unsigned b0 = 0, b1 = 0;
  while (in >> std::hex >> b0 >> b1)
    items.push_back(StitchRecord{static_cast<std::uint8_t>(b0), static_cast<std::uint8_t>(b1)});
  return items;
}

inline std::vector<StitchRecord> recordsOf(const StitchList& list) {
  return {list.Records().begin(), list.Records().end()};
}

inline StitchList listOfItems(const std::vector<StitchRecord>& items) {
  StitchList list;
  for (const StitchRecord item : items) list.Append(item);
  return list;
}

// The sum of the moves of a layout list in layout orientation (y downwards), and whether every
// move lies within one record.
struct MoveSum {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool allWithinRecords = true;
  int moves = 0;
};

inline MoveSum sumMoves(const StitchList& list, std::size_t from = 0) {
  MoveSum sum;
  const auto items = list.Records();
  for (std::size_t i = from; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    if (item.IsColourChange()) {
      ++i;
      continue;
    }
    if (!item.IsMove()) continue;
    if (item.Dx() < -121 || item.Dx() > 121 || item.Dy() < -121 || item.Dy() > 121) sum.allWithinRecords = false;
    sum.x += item.Dx();
    sum.y -= item.Dy();
    ++sum.moves;
  }
  return sum;
}
