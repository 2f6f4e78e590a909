// libFuzzer entry: random byte streams through the frame assembler.
#include <cstdlib>

#include "tools/fuzz/AssemblerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!assembleAndCheck(data, size)) std::abort();
  return 0;
}
