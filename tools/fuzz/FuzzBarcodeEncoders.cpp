// libFuzzer entry: arbitrary texts through the barcode encoders and Code 128's tag reading.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/BarcodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto broken = encodeBarcodeAndCheck(data, size)) {
    std::fprintf(stderr, "broken rule: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
