#include "common/core/TextField.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

// A 16-byte record with an 8-byte text field at offset 4; the bytes around it are 0xAA.
constexpr std::size_t Offset = 4;
constexpr std::size_t Width = 8;

std::array<std::uint8_t, 16> guardedRecord() {
  std::array<std::uint8_t, 16> record{};
  record.fill(0xAA);
  return record;
}

std::string fieldOf(const std::array<std::uint8_t, 16>& record) {
  return std::string(record.begin() + Offset, record.begin() + Offset + Width);
}

TEST(TextField, WritesClearedFieldsWithinTheirWidth) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    FieldEnd end;
    std::string field;  // the 8 bytes written
  };
  const Case cases[] = {
      {"ABCDEFGH", FieldEnd::FullWidth, "ABCDEFGH"},
      {"ABCDEFGHIJ", FieldEnd::FullWidth, "ABCDEFGH"},
      {"ABCDEFGH", FieldEnd::NulTerminated, "ABCDEFG\0"s},
      {"AB", FieldEnd::FullWidth, "AB\0\0\0\0\0\0"s},
      {"AB", FieldEnd::NulTerminated, "AB\0\0\0\0\0\0"s},
      {"", FieldEnd::FullWidth, std::string(8, '\0')},
      {"Z\xC3\xBCrich", FieldEnd::NulTerminated, "Z_rich\0\0"s},       // one '_' for the two-byte ü
      {"\xE6\x97\xA5\xE6\x9C\xAC", FieldEnd::FullWidth, "__\0\0\0\0\0\0"s},  // 日本
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", FieldEnd::FullWidth,
       "________"},  // nine é: cut after eight characters
  };
  for (const Case& c : cases) {
    auto record = guardedRecord();
    // The field holds old bytes that must go.
    for (std::size_t i = Offset; i < Offset + Width; ++i) record[i] = 'x';
    ASSERT_TRUE(putTextField(record, Offset, Width, c.text, c.end)) << c.text;
    EXPECT_EQ(fieldOf(record), c.field) << c.text;
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i >= Offset && i < Offset + Width) continue;
      EXPECT_EQ(record[i], 0xAA) << c.text << " byte " << i;
    }
  }
}

TEST(TextField, NeverWritesOutsideTheRecord) {
  auto record = guardedRecord();
  const auto before = record;
  EXPECT_FALSE(putTextField(record, 12, 8, "ABC", FieldEnd::FullWidth));  // ends past the record
  EXPECT_FALSE(putTextField(record, 17, 0, "ABC", FieldEnd::FullWidth));  // starts past it
  EXPECT_EQ(record, before);

  // A field of no width takes nothing, NUL end or not.
  EXPECT_TRUE(putTextField(record, 4, 0, "ABC", FieldEnd::NulTerminated));
  EXPECT_EQ(record, before);

  // The whole-field form: a span that is the field.
  std::array<std::uint8_t, 4> field{{'q', 'q', 'q', 'q'}};
  ASSERT_TRUE(putTextField(field, "ok", FieldEnd::NulTerminated));
  EXPECT_EQ(field, (std::array<std::uint8_t, 4>{{'o', 'k', 0, 0}}));
}

TEST(TextField, ReadsUpToTheFirstNulOrTheFieldsEnd) {
  using namespace std::string_literals;
  struct Case {
    std::string field;  // the 8 bytes in the record
    std::string bytes;  // textFieldBytes
    std::string utf8;   // textField
  };
  const Case cases[] = {
      {"ABC\0XYZ\0"s, "ABC", "ABC"},
      {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH"},  // no NUL: the field's end, not the 0xAA after it
      {std::string(8, '\0'), "", ""},
      {"\xE9t\xE9\0\0\0\0\0"s, "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},        // Latin-1 é read as UTF-8
      {"\xFF\x80 A\0\0\0\0"s, "\xFF\x80 A", "\xC3\xBF\xC2\x80 A"},
  };
  for (const Case& c : cases) {
    auto record = guardedRecord();
    std::copy(c.field.begin(), c.field.end(), record.begin() + Offset);
    EXPECT_EQ(textFieldBytes(record, Offset, Width), c.bytes);
    EXPECT_EQ(textField(record, Offset, Width), c.utf8);
    EXPECT_EQ(textField(ByteView(record).subspan(Offset, Width)), c.utf8);
  }
}

TEST(TextField, AFieldReachingPastTheRecordIsReadAsFarAsItGoes) {
  const std::array<std::uint8_t, 6> record{{'N', 'A', 'M', 'E', 'X', 'Y'}};
  EXPECT_EQ(textFieldBytes(record, 4, 16), "XY");
  EXPECT_EQ(textFieldBytes(record, 6, 16), "");
  EXPECT_EQ(textField(record, 100, 16), "");
}

TEST(TextField, WrittenTextReadsBack) {
  std::array<std::uint8_t, 16> record{};
  ASSERT_TRUE(putTextField(record, 0, 16, "Zorvo 16 Heads", FieldEnd::NulTerminated));
  EXPECT_EQ(textField(record, 0, 16), "Zorvo 16 Heads");
  ASSERT_TRUE(putTextField(record, 0, 16, "ABCDEFGHIJKLMNOPQRS", FieldEnd::FullWidth));
  EXPECT_EQ(textField(record, 0, 16), "ABCDEFGHIJKLMNOP");
}

}  // namespace
