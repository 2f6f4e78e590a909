// libFuzzer entry: arbitrary bytes through one of the outline plug-in's readers, chosen when
// built (ZV_OUTLINE_READER 0 the full-form font reader, 1 the compact-form font reader, 2 the
// whole-file reader).
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/OutlineFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto broken = readOutlineAndCheck(static_cast<OutlineFuzzReader>(ZV_OUTLINE_READER), data, size)) {
    std::fprintf(stderr, "broken rule: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
