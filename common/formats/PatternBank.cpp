// Reading one pattern or one lettering character out of a bank's bytes.
#include "common/formats/PatternBank.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "common/formats/DesignFile.h"

namespace {

// Byte positions and sizes of the bank layout. KindTagAt, CountAt and TableAt count from the start
// of the bank; the others count from their pattern header, font header or character entry.
constexpr std::size_t KindTagAt = 6;
constexpr std::size_t CountAt = 9;
constexpr std::size_t TableAt = 13;
constexpr std::size_t PatternEntrySize = 6;
constexpr std::size_t FontEntrySize = 5;
constexpr std::size_t PatternRecordsAt = 13;     // in the pattern header
constexpr std::size_t FontCharacterCountAt = 1;  // in the font header
constexpr std::size_t FontCharactersAt = 16;
constexpr std::size_t CharacterEntrySize = 36;
constexpr std::size_t VariantRecordsAt = 3;  // in the character entry
constexpr std::size_t VariantRecordSize = 11;

// Where the bank answers, or the result that ends the read.
template <typename T>
struct Found {
  // failure is read only when value is empty; it defaults to Damaged.
  std::optional<T> value;
  BankResult failure = BankResult::Damaged;
};

// Every record from `at` up to the first whose first byte is 0x80, then [0x80, 0]; nothing when
// the run leaves the bytes before its end record.
std::optional<std::vector<StitchRecord>> recordRun(ByteView bytes, std::size_t at) {
  std::vector<StitchRecord> records;
  for (;;) {
    // Running off the bytes before an end byte makes the run damaged.
    if (at >= bytes.size()) return std::nullopt;
    // Only the first byte of each pair is tested, so a 0x80 in a second byte never ends the run.
    if (bytes[at] == StitchRecord::EndByte) break;
    // A first byte in the last position has no partner byte, which also counts as damaged.
    if (at + 1 >= bytes.size()) return std::nullopt;
    records.push_back({bytes[at], bytes[at + 1]});
    at += 2;
  }
  records.push_back(StitchRecord::End());
  return records;
}

// The count of byte 9 when the bank is of the kind asked for; the result to give otherwise.
Found<std::uint8_t> countOf(ByteView bytes, bool characterBank, bool wantCharacters) {
  // The checks run in this order so an empty file answers NoSuchItem. A non-empty file too short
  // to hold byte 9 is Damaged even if it is of the other kind.
  if (bytes.empty()) return {std::nullopt, BankResult::NoSuchItem};  // no count of either kind
  if (bytes.size() <= CountAt) return {std::nullopt, BankResult::Damaged};
  if (characterBank != wantCharacters) return {std::nullopt, BankResult::NoSuchItem};
  return {bytes[CountAt], BankResult::Read};
}

}  // namespace

// The view is cut to MaxBytes, so every later bounds check measures against the cut length.
PatternBank::PatternBank(ByteView bytes) : bytes_(bytes.first(std::min(bytes.size(), MaxBytes))) {}

bool PatternBank::IsCharacterBank() const {
  // Needs bytes 6, 7 and 8 to be present; a shorter bank reads as a pattern bank.
  return bytes_.size() > KindTagAt + 2 && bytes_[KindTagAt] == 'M' && bytes_[KindTagAt + 1] == 'J' &&
         bytes_[KindTagAt + 2] == 0;
}

BankPattern PatternBank::Pattern(std::int32_t index) const {
  BankPattern out;
  out.result = BankResult::NoSuchItem;
  if (index < 0) return out;
  const Found<std::uint8_t> count = countOf(bytes_, IsCharacterBank(), false);
  if (!count.value) {
    out.result = count.failure;
    return out;
  }
  // An index at or past the count is NoSuchItem: a count of 4 allows indexes 0..3.
  if (static_cast<std::uint32_t>(index) >= *count.value) return out;

  // From here a failed lookup means a table points outside the bytes, so the result is Damaged.
  out.result = BankResult::Damaged;
  const auto header = be::u24(bytes_, TableAt + PatternEntrySize * static_cast<std::size_t>(index));
  if (!header) return out;
  // The header offset is widened to size_t before adding 13.
  const auto recordsAt = be::u24(bytes_, std::size_t{*header} + PatternRecordsAt);
  if (!recordsAt) return out;
  auto records = recordRun(bytes_, *recordsAt);
  if (!records) return out;

  out.result = BankResult::Read;
  out.records = std::move(*records);
  out.info = layoutPatternInfo(out.records);
  // layoutPatternInfo tracks the end point, but the pattern's info leaves endX and endY at 0.
  out.info.endX = out.info.endY = 0;
  return out;
}

BankCharacter PatternBank::Character(std::int32_t fontIndex, std::int32_t characterIndex,
                                     std::int32_t variant) const {
  BankCharacter out;
  out.result = BankResult::NoSuchItem;
  if (fontIndex < 0 || characterIndex < 0 || variant < 0 || variant >= VariantCount) return out;
  const Found<std::uint8_t> count = countOf(bytes_, IsCharacterBank(), true);
  if (!count.value) {
    out.result = count.failure;
    return out;
  }
  if (static_cast<std::uint32_t>(fontIndex) >= *count.value) return out;

  out.result = BankResult::Damaged;
  const auto font = be::u24(bytes_, TableAt + FontEntrySize * static_cast<std::size_t>(fontIndex));
  if (!font) return out;
  // The character count is one unsigned byte at F + 1.
  const auto characters = le::u8(bytes_, std::size_t{*font} + FontCharacterCountAt);
  if (!characters) return out;
  // A character index past the count is NoSuchItem rather than Damaged, even though the font was
  // found.
  if (static_cast<std::uint32_t>(characterIndex) >= *characters) {
    out.result = BankResult::NoSuchItem;
    return out;
  }

  // For a font header at F = 200, character 2 and variant 1: 200 + 16 + 36 * 2 + 3 + 11 * 1 = 302.
  const std::size_t at = std::size_t{*font} + FontCharactersAt +
                         CharacterEntrySize * static_cast<std::size_t>(characterIndex) + VariantRecordsAt +
                         VariantRecordSize * static_cast<std::size_t>(variant);
  // One check covers all 11 bytes of the variant record, which is why the reads below dereference
  // their results without testing them.
  if (!le::fits(bytes_.size(), at, VariantRecordSize)) return out;
  auto records = recordRun(bytes_, *be::u24(bytes_, at));
  if (!records) return out;

  out.result = BankResult::Read;
  out.records = std::move(*records);
  out.metrics.top = *be::u16(bytes_, at + 3);
  // Signed high byte times 256 plus unsigned low byte: bytes 0xFF and 0xF6 give -256 + 246 = -10.
  out.metrics.bottom = static_cast<std::int8_t>(bytes_[at + 5]) * 256 + bytes_[at + 6];
  out.metrics.width = *be::u16(bytes_, at + 7);
  out.metrics.spacing = *be::u16(bytes_, at + 9);
  out.metrics.variant = variant;
  return out;
}

BankPattern readBankPattern(const std::filesystem::path& path, std::int32_t index) {
  // Reads only the same MaxBytes prefix that the constructor keeps. A failed read returns the
  // default result, NotLoaded.
  const DesignFileBytes file = readDesignPrefix(path, PatternBank::MaxBytes);
  if (!file) return {};
  return PatternBank(file.bytes).Pattern(index);
}

BankCharacter readBankCharacter(const std::filesystem::path& path, std::int32_t fontIndex,
                                std::int32_t characterIndex, std::int32_t variant) {
  const DesignFileBytes file = readDesignPrefix(path, PatternBank::MaxBytes);
  if (!file) return {};
  return PatternBank(file.bytes).Character(fontIndex, characterIndex, variant);
}
