// EAN-13, EAN-8 (JAN), UPC-A and UPC-E, and the conversions between UPC-A and UPC-E.

#include <string>
#include <string_view>

#include "common/formats/BarcodeEncoderShared.h"
#include "common/formats/BarcodeEncoders.h"

namespace barcode {

namespace {

// Set A (odd parity) of the digits; set C is its complement, set B set C reversed.
constexpr std::string_view SetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                       "0110001", "0101111", "0111011", "0110111", "0001011"};

// EAN-13: the sets of digits 2 to 7 by the first digit ('1' set A, '0' set B).
constexpr std::string_view LeadingParity[10] = {"111111", "110100", "110010", "110001", "101100",
                                                "100110", "100011", "101010", "101001", "100101"};

// UPC-E, number system 0: the sets of its six digits by the check digit ('E' set B, 'O' set A).
constexpr std::string_view UpcEParity[10] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                             "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};

// Guard patterns, one character per module like the digit patterns; UPC-E has no centre guard and
// ends with UpcEEnd instead.
constexpr std::string_view StartGuard = "101";
constexpr std::string_view CentreGuard = "01010";
constexpr std::string_view EndGuard = "1010";
constexpr std::string_view UpcEEnd = "0101010";

enum class Set { A, B, C };

// digit must be '0'..'9', as it indexes SetA. Set A's "0001101" for '0' becomes "1110010" in set C
// and "0100111" in set B.
void appendDigit(std::string& out, char16_t digit, Set set) {
  const std::string_view a = SetA[digit - u'0'];
  switch (set) {
    case Set::A:
      out += a;
      break;
    case Set::B:
      for (auto it = a.rbegin(); it != a.rend(); ++it) out += *it == '0' ? '1' : '0';
      break;
    case Set::C:
      for (const char m : a) out += m == '0' ? '1' : '0';
      break;
  }
}

// The drawn and displayed symbols both end with the check digit; encodedText is the code as given,
// without it.
EncodeResult encoded(const EncodeInput& input, std::string elements, int check) {
  EncodeResult result;
  result.elements = std::move(elements);
  result.workSymbol = input.code + static_cast<char16_t>(u'0' + check);
  result.symbol = result.workSymbol;
  result.cdn = check;
  result.encodedText = input.code;
  result.startChar = input.startChar;
  return result;
}

// A refused code yields only the start letter copied from the input.
EncodeResult rejected(const EncodeInput& input) {
  EncodeResult result;
  result.startChar = input.startChar;
  return result;
}

bool digitIn(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

}  // namespace

namespace detail {

EncodeResult encodeJan(const EncodeInput& input) {
  const std::u16string& code = input.code;
  // 12 digits make an EAN-13 and 7 an EAN-8; the check digit is appended before drawing.
  if ((code.size() != 12 && code.size() != 7) || !allDigits(code)) return rejected(input);
  const int check = mod10CheckDigit(code);
  const std::u16string digits = code + static_cast<char16_t>(u'0' + check);
  std::string elements(StartGuard);
  if (digits.size() == 13) {
    // The first digit is not drawn: it only picks the sets of digits 2 to 7, so a leading '0'
    // ("111111") leaves the left half all in set A.
    const std::string_view parity = LeadingParity[digits[0] - u'0'];
    for (std::size_t i = 1; i <= 6; ++i) appendDigit(elements, digits[i], parity[i - 1] == '1' ? Set::A : Set::B);
    elements += CentreGuard;
    for (std::size_t i = 7; i <= 12; ++i) appendDigit(elements, digits[i], Set::C);
  } else {
    // EAN-8 draws all eight digits, check included: four in set A, four in set C.
    for (std::size_t i = 0; i < 4; ++i) appendDigit(elements, digits[i], Set::A);
    elements += CentreGuard;
    for (std::size_t i = 4; i < 8; ++i) appendDigit(elements, digits[i], Set::C);
  }
  elements += EndGuard;
  return encoded(input, std::move(elements), check);
}

EncodeResult encodeUpc(const EncodeInput& input) {
  const std::u16string& code = input.code;
  if ((code.size() != 11 && code.size() != 7) || !allDigits(code)) return rejected(input);
  std::string elements(StartGuard);
  if (code.size() == 11) {
    const int check = mod10CheckDigit(code);
    const std::u16string digits = code + static_cast<char16_t>(u'0' + check);
    // UPC-A: the first six digits in set A, the other five with the check digit in set C.
    for (std::size_t i = 0; i < 6; ++i) appendDigit(elements, digits[i], Set::A);
    elements += CentreGuard;
    for (std::size_t i = 6; i < 12; ++i) appendDigit(elements, digits[i], Set::C);
    elements += EndGuard;
    return encoded(input, std::move(elements), check);
  }
  // UPC-E: the check digit comes from the expanded UPC-A code and only picks the sets of the six
  // middle digits; the number system digit and the check digit are not drawn, and the end pattern
  // replaces the centre and end guards.
  const std::u16string expanded = upcEToUpcA(code);
  if (expanded.empty()) return rejected(input);
  const int check = mod10CheckDigit(expanded);
  const std::string_view parity = UpcEParity[check];
  for (std::size_t i = 1; i <= 6; ++i) appendDigit(elements, code[i], parity[i - 1] == 'O' ? Set::A : Set::B);
  elements += UpcEEnd;
  return encoded(input, std::move(elements), check);
}

}  // namespace detail

// Tries the four zero-suppression forms in turn and is empty when none fits: "01234500005", with
// d7..d10 zero, d6 non-zero and d11 in 5..9, gives "0123455".
std::u16string upcAToUpcE(const std::u16string& a) {
  if (a.size() != 11 || !detail::allDigits(a) || a[0] != u'0') return {};
  // d1..d11 are a[0]..a[10].
  const auto zeros = [&a](std::size_t from, std::size_t to) {  // d`from`..d`to` all '0'
    for (std::size_t i = from; i <= to; ++i)
      if (a[i - 1] != u'0') return false;
    return true;
  };
  if (zeros(7, 10) && a[5] != u'0' && digitIn(a[10], u'5', u'9')) return a.substr(0, 6) + a[10];
  if (zeros(6, 10) && a[4] != u'0') return a.substr(0, 5) + a[10] + u'4';
  if (zeros(5, 9) && digitIn(a[3], u'3', u'9')) return a.substr(0, 4) + a[9] + a[10] + u'3';
  if (zeros(5, 8) && digitIn(a[3], u'0', u'2')) return a.substr(0, 3) + a.substr(8, 3) + a[3];
  return {};
}

// The reverse: the last digit chooses how zeros are put back into the 11 digits, so "0123455"
// gives "01234500005" and "0123450" gives "01200000345"; a form no rule fits gives empty.
std::u16string upcEToUpcA(const std::u16string& e) {
  if (e.size() != 7 || !detail::allDigits(e) || e[0] != u'0') return {};
  // e1..e7 are e[0]..e[6].
  if (digitIn(e[6], u'5', u'9') && e[5] != u'0') return e.substr(0, 6) + u"0000" + e[6];
  if (e[6] == u'4' && e[4] != u'0') return e.substr(0, 5) + u"00000" + e[5];
  if (e[6] == u'3' && digitIn(e[3], u'3', u'9')) return e.substr(0, 4) + u"00000" + e[4] + e[5];
  if (digitIn(e[6], u'0', u'2')) return e.substr(0, 3) + e[6] + u"0000" + e.substr(3, 3);
  return {};
}

}  // namespace barcode
