// libFuzzer entry: arbitrary bytes as a pattern or character bank through both reads of the bank
// reader.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/BankFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto broken = readBankAndCheck(data, size)) {
    std::fprintf(stderr, "broken rule: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
