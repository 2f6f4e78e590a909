// libFuzzer entry: arbitrary bytes as a TAP file through the tape plug-in's reader.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/ZvTapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto broken = readZvTapAndCheck(data, size)) {
    std::fprintf(stderr, "broken rule: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
