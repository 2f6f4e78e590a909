/*
 * Feeds the input bytes to PatternBank as one pattern read and one character read, with the
 * indices taken from the first four bytes by asked, and checks each answer. listBroken holds the
 * list rule that both reads share. The first broken rule found is returned.
 */
#include "tools/fuzz/BankFuzz.h"

#include <vector>

#include "common/formats/PatternBank.h"

namespace {

// The last record must equal End(), and no earlier record may start with EndByte; an empty list
// already fails the first test.
std::optional<std::string> listBroken(const std::vector<StitchRecord>& records) {
  if (records.empty() || records.back() != StitchRecord::End())
    return "a list that does not end with [0x80, 0]";
  for (std::size_t i = 0; i + 1 < records.size(); ++i)
    if (records[i].b0 == StitchRecord::EndByte) return "an item starting 0x80 before the end";
  return std::nullopt;
}

// A byte asked for past the end of the input reads as 0. The byte is sign-extended, so 0xFF asks
// for -1.
std::int32_t asked(const std::uint8_t* data, std::size_t size, std::size_t at) {
  return at < size ? static_cast<std::int8_t>(data[at]) : 0;
}

}  // namespace

std::optional<std::string> readBankAndCheck(const std::uint8_t* data, std::size_t size) {
  const PatternBank bank(ByteView(data, size));

  const BankPattern pattern = bank.Pattern(asked(data, size, 0));
  if (static_cast<int>(pattern.result) > 3) return "a pattern read answering above 3";
  if (pattern.result == BankResult::Read) {
    if (auto broken = listBroken(pattern.records)) return "pattern: " + *broken;
    if (pattern.info.stitches != static_cast<std::int32_t>(pattern.records.size()))
      return "pattern: a record count that is not the list's";
    // The width must be maxX - minX, with minX ≤ 0 ≤ maxX so that the start lies inside the
    // extents: minX -5 and maxX 15 give width 20.
    if (pattern.info.width != pattern.info.maxX - pattern.info.minX || pattern.info.minX > 0 ||
        pattern.info.maxX < 0)
      return "pattern: extents that do not hold the start";
  } else if (!pattern.records.empty() || pattern.info != PatternInfo{}) {
    return "pattern: a failed read that gives items or values";
  }

  const BankCharacter character =
      bank.Character(asked(data, size, 1), asked(data, size, 2), asked(data, size, 3));
  if (static_cast<int>(character.result) > 3) return "a character read answering above 3";
  if (character.result == BankResult::Read) {
    if (auto broken = listBroken(character.records)) return "character: " + *broken;
    if (character.metrics.variant < 0 || character.metrics.variant > 2)
      return "character: a variant outside 0..2";
    if (character.metrics.bottom < -32768 || character.metrics.bottom > 32767)
      return "character: a bottom out of range";
  } else if (!character.records.empty() || character.metrics != CharacterMetrics{}) {
    return "character: a failed read that gives items or values";
  }
  return std::nullopt;
}
