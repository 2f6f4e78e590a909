// libFuzzer entry: machine frames, cache files, search lists and hosts lines through every
// decoder that reads them.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto broken = decodeAndCheck(data, size)) {
    std::fprintf(stderr, "broken rule: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
