/*
 * Parses colon-separated text into the adjust, repeat and offset settings of a MachineProfile.
 * fields() splits the text, checks the count of parts and each part's range, and gives back the
 * numbers or nothing. Each setter packs those numbers into its record and stores it in the profile
 * only when parsing succeeded; otherwise it returns the usage text and leaves the profile as it
 * was.
 */
#include "tools/simulator/SettingRecords.h"

#include <QStringList>

#include <vector>

#include "common/core/Bytes.h"

namespace {

struct Field {
  long long low;
  long long high;
};

// The fields of `text`, each within its range; nothing when the count or a value is wrong.
std::optional<std::vector<long long>> fields(const QString& text, const std::vector<Field>& ranges) {
  const QStringList parts = text.split(QLatin1Char(':'));
  // The count must match exactly, so "1:2:3" fails for the two-field offset. An empty text splits
  // into one empty part, which fails the number check below.
  if (parts.size() != static_cast<qsizetype>(ranges.size())) return std::nullopt;
  std::vector<long long> values;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool number = false;
    // Spaces around a field are allowed, so "10 : -5" parses like "10:-5".
    const long long value = parts[i].trimmed().toLongLong(&number);
    const Field& range = ranges[static_cast<std::size_t>(i)];
    // A value outside its field, such as 40000 for a signed 16-bit field, rejects the whole text.
    if (!number || value < range.low || value > range.high) return std::nullopt;
    values.push_back(value);
  }
  return values;
}

constexpr Field Signed16{-32768, 32767};
constexpr Field Byte{0, 255};

}  // namespace

namespace SettingRecords {

std::optional<QString> setAdjust(MachineProfile& profile, const QString& text) {
  const auto values = fields(text, {Signed16, Signed16, Signed16, Field{-128, 127}, Byte});
  if (!values) return QStringLiteral("--adjust needs SCALEX:SCALEY:ANGLE:WIDTH:CONVERSION");
  Bytes record;
  // The three signed values go in as two bytes each. With the width and conversion bytes that
  // makes an 8-byte record; a width of -1 is stored as 255.
  for (std::size_t i = 0; i < 3; ++i) le::append16(record, static_cast<std::uint16_t>((*values)[i]));
  record.push_back(static_cast<std::uint8_t>((*values)[3]));
  record.push_back(static_cast<std::uint8_t>((*values)[4]));
  profile.adjust = record;
  return std::nullopt;
}

std::optional<QString> setRepeat(MachineProfile& profile, const QString& text) {
  const auto values = fields(text, {Byte, Byte, Signed16, Signed16, Byte});
  if (!values) return QStringLiteral("--repeat needs PIECESX:PIECESY:SPACEX:SPACEY:PRIORITY");
  // Two piece bytes, two 2-byte spaces and a priority byte make a 7-byte record.
  Bytes record{static_cast<std::uint8_t>((*values)[0]), static_cast<std::uint8_t>((*values)[1])};
  le::append16(record, static_cast<std::uint16_t>((*values)[2]));
  le::append16(record, static_cast<std::uint16_t>((*values)[3]));
  record.push_back(static_cast<std::uint8_t>((*values)[4]));
  profile.repeat = record;
  return std::nullopt;
}

std::optional<QString> setOffset(MachineProfile& profile, const QString& text) {
  const auto values = fields(text, {Signed16, Signed16});
  if (!values) return QStringLiteral("--offset needs X:Y");
  profile.offsetX = static_cast<std::int16_t>((*values)[0]);
  profile.offsetY = static_cast<std::int16_t>((*values)[1]);
  return std::nullopt;
}

}  // namespace SettingRecords
