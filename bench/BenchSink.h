#pragma once
// A stitch sink for benchmarks that call a reader plug-in: the items go into a vector of bytes,
// b0 then b1 of each.

#include <cstdint>
#include <vector>

#include "plugins/include/zv_plugin.h"

inline int appendToBenchBytes(void* ctx, std::uint8_t b0, std::uint8_t b1) {
  auto* items = static_cast<std::vector<std::uint8_t>*>(ctx);
  items->push_back(b0);
  items->push_back(b1);
  return 1;
}

inline ZvStitchSink benchSinkInto(std::vector<std::uint8_t>& items) {
  return ZvStitchSink{&items, &appendToBenchBytes};
}
