// Symbols drawn from the encoders' element strings and read back by an outside decoder
// (zbarimg): a wrong bar or space width anywhere in a table makes the read fail or differ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/formats/BarcodeEncoders.h"
#include "tests/support/BarcodeRaster.h"
#include "tests/support/TempFolder.h"

using namespace barcode;

namespace {

struct DecodeRow {
  TBarTypes type;
  std::u16string code;
  bool cd;
  char16_t start;
  char16_t stop;
  std::string expected;  // what the decoder reports
};

std::string readBack(const TempFolder& folder, const EncodeResult& result, TBarTypes type, int index) {
  const RasterWidths widths = isTwoWidthType(type) ? RasterWidths{2, 5} : RasterWidths{2, 0};
  const auto picture = folder / ("symbol" + std::to_string(index) + ".pgm");
  writeBytes(picture, elementsToPgm(result.elements, widths));
  return zbarDecode(picture, {"-Supca.enable", "-Supce.enable"}).value_or("<nothing>");
}

}  // namespace

TEST(BarcodeDecode, OutsideDecoderReadsWhatWasEncoded) {
  const std::vector<DecodeRow> rows = {
      {cbarCODE39, u"0123456789", false, u'A', u'A', "0123456789"},
      {cbarCODE39, u"ABCDEFGHIJKLMNOPQRST", false, u'A', u'A', "ABCDEFGHIJKLMNOPQRST"},
      {cbarCODE39, u"UVWXYZ-. $/+%", false, u'A', u'A', "UVWXYZ-. $/+%"},
      {cbarCODE39, u"DESIGN01.TAP", true, u'A', u'A', "DESIGN01.TAP%"},
      {cbarNW7, u"0123456789", false, u'A', u'B', "A0123456789B"},
      {cbarNW7, u"-$:/.+", false, u'C', u'D', "C-$:/.+D"},
      {cbarITF, u"0123456789", false, u'A', u'A', "0123456789"},
      {cbarITF, u"9876543210", false, u'A', u'A', "9876543210"},
      {cbarITF, u"123456789", true, u'A', u'A', "1234567895"},
      {cbarCODE93, u"TEST93", false, u'A', u'A', "TEST93"},
      {cbarCODE93, u"0123456789ABCDEFGHIJ", false, u'A', u'A', "0123456789ABCDEFGHIJ"},
      {cbarCODE93, u"KLMNOPQRSTUVWXYZ-. $/+%", false, u'A', u'A', "KLMNOPQRSTUVWXYZ-. $/+%"},
      {cbarCODE93, u"<+>A<+>B", false, u'A', u'A', "ab"},
      {cbarCODE93, u"A<$>B<%>A</>A", false, u'A', u'A', std::string("A\x02") + "\x1b" + "!"},
      {cbarJAN, u"490123456789", false, u'A', u'A', "4901234567894"},
      // An EAN-13 whose first digit is 0 is a UPC-A symbol: the decoder reports it so.
      {cbarJAN, u"012345678901", false, u'A', u'A', "123456789012"},
      {cbarJAN, u"567890123456", false, u'A', u'A', "5678901234562"},
      {cbarJAN, u"1234567", false, u'A', u'A', "12345670"},
      {cbarJAN, u"9876543", false, u'A', u'A', "98765430"},
      {cbarUPC, u"03600029145", false, u'A', u'A', "036000291452"},
      {cbarUPC, u"12345678901", false, u'A', u'A', "123456789012"},
      {cbarUPC, u"0425261", false, u'A', u'A', "04252614"},
      {cbarUPC, u"0123457", false, u'A', u'A', "01234572"},
      {cbarCODE128, u"ABC123456", false, u'A', u'A', "ABC123456"},
      {cbarCODE128, u"12345", false, u'A', u'A', "12345"},
      {cbarCODE128, u"Abc12", false, u'A', u'A', "Abc12"},
      {cbarCODE128, u"design01.tap", false, u'A', u'A', "design01.tap"},
      {cbarCODE128, u" !\"#$%&'()*+,-./:;=?@[\\]^_`{|}~", false, u'A', u'A', " !\"#$%&'()*+,-./:;=?@[\\]^_`{|}~"},
      {cbarCODE128, u"<FNC1>0112345678901231", false, u'A', u'A', "0112345678901231"},
      {cbarCODE128, u"A<SHIFT>bC", false, u'A', u'A', "AbC"},
      {cbarCODE128, u"0123456789", false, u'A', u'A', "0123456789"},
      {cbarCODE128, u"<CODEB>abc", false, u'A', u'A', "abc"},
      {cbarCODE128, u"<DEL>", false, u'A', u'A', "\x7f"},
      {cbarCODE128, u"AB<DEL>", false, u'A', u'A', "AB\x7f"},
  };
  TempFolder folder;
  int index = 0;
  for (const DecodeRow& row : rows) {
    EncodeInput in;
    in.barType = row.type;
    in.code = row.code;
    in.cd = row.cd;
    in.startChar = row.start;
    in.stopChar = row.stop;
    const EncodeResult result = encode(in);
    ASSERT_FALSE(result.elements.empty()) << row.expected;
    EXPECT_EQ(readBack(folder, result, row.type, index++), row.expected);
  }
}

TEST(BarcodeDecode, Code128ControlCharactersAndSetChanges) {
  // A control character by name in set A, then set B up to DEL; the decoder reports the bytes.
  TempFolder folder;
  EncodeInput in;
  in.barType = cbarCODE128;
  in.automatic = false;
  in.startChar = u'A';
  in.code = u"X<HT>Y<CODEB>x<DEL>";
  EncodeResult result = encode(in);
  ASSERT_FALSE(result.elements.empty());
  EXPECT_EQ(readBack(folder, result, cbarCODE128, 0), std::string("X\tYx\x7f"));
}

// The decoder checks the mod-103 check character: texts chosen so that their check values run
// through 0..102 put every value's pattern, the function and code set values too, where a
// wrong width fails the read.
TEST(BarcodeDecode, EveryCode128ValueAsTheCheckCharacter) {
  TempFolder folder;
  std::vector<std::filesystem::path> pictures;
  std::string expected;
  for (int check = 0; check <= 102; ++check) {
    // Set B, a letter then one more character c: 104 + letter + 2c = check (mod 103); 52 is
    // the inverse of 2.
    std::u16string text;
    for (int letter = 33; letter <= 58 && text.empty(); ++letter) {
      const int c = ((check - 104 - letter) % 103 + 103) * 52 % 103;
      if (c <= 94 && c != 28 && c != 30) text = {static_cast<char16_t>(32 + letter), static_cast<char16_t>(32 + c)};
    }
    ASSERT_FALSE(text.empty()) << check;
    EncodeInput in;
    in.barType = cbarCODE128;
    in.automatic = false;
    in.startChar = u'B';
    in.code = text;
    const EncodeResult result = encode(in);
    ASSERT_EQ(result.cdn, check);
    pictures.push_back(folder / ("check" + std::to_string(check) + ".pgm"));
    writeBytes(pictures.back(), elementsToPgm(result.elements, RasterWidths{2, 0}));
    expected += std::string(text.begin(), text.end()) + "\n";
  }
  expected.pop_back();
  EXPECT_EQ(zbarDecode(pictures).value_or("<nothing>"), expected);
}

TEST(BarcodeDecode, Code128ControlCharactersByName) {
  std::u16string code;
  std::string expected;
  const char* names[] = {"SOH", "STX", "ETX", "EOT", "ENO", "ACK", "BEL", "BS",  "HT",  "LF",  "VT",
                         "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN",
                         "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  for (int i = 0; i < 31; ++i) {
    code += u"<";
    for (const char* c = names[i]; *c; ++c) code += static_cast<char16_t>(*c);
    code += u">";
    expected += static_cast<char>(i + 1);
  }
  EncodeInput in;
  in.barType = cbarCODE128;
  in.automatic = false;
  in.startChar = u'A';
  in.code = code;
  const EncodeResult result = encode(in);
  ASSERT_FALSE(result.elements.empty());
  TempFolder folder;
  const auto picture = folder / "controls.pgm";
  writeBytes(picture, elementsToPgm(result.elements, RasterWidths{2, 0}));
  EXPECT_EQ(zbarDecode(picture).value_or("<nothing>"), expected);
}
