// libFuzzer entry: random bytes through the language module check. Whatever it accepts is
// then walked as translation lookups walk a module, trusting every length without a bound
// of their own: under AddressSanitizer a module let through that makes a lookup read outside
// its bytes stops the run.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/formats/LanguageModuleCheck.h"

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

volatile std::uint8_t sink;

// One message from `m`, field by field, as a lookup reads it: only the tag is bounded.
void readMessage(const std::uint8_t* m, const std::uint8_t* end) {
  for (;;) {
    const std::uint8_t tag = m < end ? *m++ : 0;
    switch (tag) {
      case 1: return;
      case 5: m += 4; break;
      case 3: case 6: case 7: case 8: {
        const std::uint32_t length = be32(m);
        m += 4;
        if (tag == 3 && length == 0xFFFFFFFF) return;
        if (tag == 8) sink = *m;  // a comment's first byte is looked at even when it is empty
        for (std::uint32_t i = 0; i < length; ++i) sink = m[i];
        m += length;
        break;
      }
      default: return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (checkLanguageModule(std::span(data, size))) return 0;
  const std::uint8_t* end = data + size;
  const std::uint8_t* messages = nullptr;
  const std::uint8_t* hashes = nullptr;
  const std::uint8_t* contexts = nullptr;
  std::uint32_t messagesLength = 0, hashesLength = 0;
  const std::uint8_t* p = data + 16;
  while (end - p > 5) {
    const std::uint8_t tag = p[0];
    const std::uint32_t length = be32(p + 1);
    p += 5;
    if (tag == 0 || length == 0) break;
    if (tag == 0x69) messages = p, messagesLength = length;
    if (tag == 0x42) hashes = p, hashesLength = length;
    if (tag == 0x2f) contexts = p;
    p += length;
  }
  for (std::uint32_t entry = 0; hashes && entry + 8 <= hashesLength; entry += 8)
    readMessage(messages + be32(hashes + entry + 4), messages + messagesLength);
  if (contexts) {
    const std::uint32_t buckets = static_cast<std::uint32_t>(contexts[0] << 8 | contexts[1]);
    for (std::uint32_t bucket = 0; bucket < buckets; ++bucket) {
      const std::uint32_t first = static_cast<std::uint32_t>(contexts[2 + 2 * bucket] << 8 | contexts[3 + 2 * bucket]);
      if (first == 0) continue;
      const std::uint8_t* c = contexts + 2 + 2 * buckets + 2 * first;
      while (const std::uint8_t length = *c++) {
        for (std::uint8_t i = 0; i < length; ++i) sink = c[i];
        c += length;
      }
    }
  }
  return 0;
}
