// libFuzzer entry: one reader of outside input, chosen when the target is built.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/ReaderFuzz.h"

#ifndef ZV_OUTSIDE_READER
#error "ZV_OUTSIDE_READER names the reader"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto broken = readOutsideAndCheck(static_cast<OutsideReader>(ZV_OUTSIDE_READER), data, size)) {
    std::fprintf(stderr, "broken rule: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
