// libFuzzer entry. Input: one byte that picks the reader (ignored where the build fixes the
// reader with ZV_FUZZ_READER), one byte giving the sidecar's length in units of 16, the
// sidecar, then the design file.
#include <cstdio>
#include <cstdlib>

#include "tests/common/formats/DesignFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
#ifdef ZV_FUZZ_READER
  const int selector = ZV_FUZZ_READER;
#else
  const int selector = data[0];
#endif
  std::size_t sidecarSize = static_cast<std::size_t>(data[1]) * 16;
  ByteView rest(data + 2, size - 2);
  if (sidecarSize > rest.size()) sidecarSize = rest.size();
  if (auto broken = fuzzOneDesign(selector, rest.subspan(sidecarSize), rest.first(sidecarSize))) {
    std::fprintf(stderr, "broken list: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
