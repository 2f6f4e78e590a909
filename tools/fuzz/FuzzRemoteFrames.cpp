// libFuzzer entry: machine replies through every parser of the remote operation frames.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/RemoteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto broken = parseRemoteAndCheck(data, size)) {
    std::fprintf(stderr, "broken rule: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
