#include "common/formats/LanguageModuleCheck.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::array<std::uint8_t, 16> Magic{0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                             0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

enum BlockTag : std::uint8_t {
  ContextsBlock = 0x2f,
  HashesBlock = 0x42,
  MessagesBlock = 0x69,
  NumerusRulesBlock = 0x88,
  DependenciesBlock = 0x96,
  LanguageBlock = 0xa7,
};

enum MessageTag : std::uint8_t {
  EndTag = 1,
  TranslationTag = 3,
  Obsolete1Tag = 5,
  SourceTextTag = 6,
  ContextTag = 7,
  CommentTag = 8,
};

// A translation of this length has no text and no bytes.
constexpr std::uint32_t NullTranslation = 0xFFFFFFFF;

std::uint16_t be16(ByteView bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

std::uint32_t be32(ByteView bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) << 24 | static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | static_cast<std::uint32_t>(bytes[offset + 3]);
}

struct Block {
  std::size_t offset = 0;  // of the data, in the file
  ByteView data;
  bool present = false;
};

LanguageModuleFault fault(std::size_t offset, const char* what) { return {offset, what}; }

// Walks the messages one after the other; `starts` marks where each message begins.
std::optional<LanguageModuleFault> checkMessages(const Block& block, std::vector<bool>& starts) {
  const ByteView data = block.data;
  starts.assign(data.size(), false);
  std::size_t position = 0;
  while (position < data.size()) {
    starts[position] = true;
    bool ended = false;
    while (!ended) {
      if (position >= data.size()) return fault(block.offset + position, "a message runs past its block");
      const std::size_t tagAt = position;
      const std::uint8_t tag = data[position++];
      switch (tag) {
        case EndTag:
          ended = true;
          break;
        case Obsolete1Tag:
          if (data.size() - position < 4) return fault(block.offset + tagAt, "a field runs past its block");
          position += 4;
          break;
        case TranslationTag:
        case SourceTextTag:
        case ContextTag:
        case CommentTag: {
          if (data.size() - position < 4) return fault(block.offset + tagAt, "a length runs past its block");
          const std::uint32_t length = be32(data, position);
          position += 4;
          if (tag == TranslationTag && length == NullTranslation) break;
          if (length > data.size() - position) return fault(block.offset + tagAt, "a text runs past its block");
          position += length;
          break;
        }
        default:
          return fault(block.offset + tagAt, "a message holds an unknown field");
      }
    }
  }
  return std::nullopt;
}

// Pairs of text hash and message offset; every offset is where a message begins.
std::optional<LanguageModuleFault> checkHashes(const Block& hashes, const Block& messages,
                                               const std::vector<bool>& starts) {
  if (hashes.data.size() % 8 != 0) return fault(hashes.offset, "the lookup table has a partial entry");
  for (std::size_t entry = 0; entry < hashes.data.size(); entry += 8) {
    const std::uint32_t target = be32(hashes.data, entry + 4);
    if (!messages.present || target >= starts.size() || !starts[target])
      return fault(hashes.offset + entry + 4, "a lookup entry points at no message");
  }
  return std::nullopt;
}

// A hash table of 16-bit bucket offsets, then the context names: per bucket a run of
// length-prefixed names ending with a zero length.
std::optional<LanguageModuleFault> checkContexts(const Block& block) {
  const ByteView data = block.data;
  if (data.size() < 2) return fault(block.offset, "the context table is too short");
  const std::size_t buckets = be16(data, 0);
  if (buckets == 0) return fault(block.offset, "the context table has no buckets");
  const std::size_t names = 2 + 2 * buckets;
  if (names > data.size()) return fault(block.offset, "the context table runs past its block");
  // Positions already known to lead to the end of a run, so shared runs are walked once.
  std::vector<bool> sound(data.size(), false);
  std::vector<std::size_t> visited;
  for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
    const std::size_t first = be16(data, 2 + 2 * bucket);
    if (first == 0) continue;
    std::size_t position = names + 2 * first;
    visited.clear();
    for (;;) {
      if (position >= data.size()) return fault(block.offset + 2 + 2 * bucket, "a context name runs past its block");
      if (sound[position]) break;
      visited.push_back(position);
      const std::size_t length = data[position];
      if (length == 0) break;
      if (length > data.size() - position - 1)
        return fault(block.offset + position, "a context name runs past its block");
      position += 1 + length;
    }
    for (std::size_t done : visited) sound[done] = true;
  }
  return std::nullopt;
}

}  // namespace

std::optional<LanguageModuleFault> checkLanguageModule(ByteView module) {
  if (module.size() < Magic.size()) return fault(0, "too short for a language module");
  for (std::size_t i = 0; i < Magic.size(); ++i)
    if (module[i] != Magic[i]) return fault(0, "not a language module");

  // The blocks as the loader takes them: it stops at a zero tag or length or when fewer than
  // six bytes are left, and a later block of a kind replaces an earlier one.
  Block contexts, hashes, messages;
  std::size_t position = Magic.size();
  while (module.size() - position > 5) {
    const std::uint8_t tag = module[position];
    const std::uint32_t length = be32(module, position + 1);
    if (tag == 0 || length == 0) break;
    const std::size_t dataAt = position + 5;
    if (length > module.size() - dataAt) return fault(position, "a block runs past the end of the file");
    const Block block{dataAt, module.subspan(dataAt, length), true};
    switch (tag) {
      case ContextsBlock: contexts = block; break;
      case HashesBlock: hashes = block; break;
      case MessagesBlock: messages = block; break;
      case DependenciesBlock: return fault(position, "the module names other module files");
      case NumerusRulesBlock:  // checked by the loader itself
      case LanguageBlock:      // a plain UTF-8 name
      default: break;
    }
    position = dataAt + length;
  }

  std::vector<bool> starts;
  if (messages.present) {
    if (auto found = checkMessages(messages, starts)) return found;
  }
  if (hashes.present) {
    if (auto found = checkHashes(hashes, messages, starts)) return found;
  }
  if (contexts.present) {
    if (auto found = checkContexts(contexts)) return found;
  }
  return std::nullopt;
}
