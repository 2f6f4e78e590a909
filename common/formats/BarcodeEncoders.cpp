/*
 * Turns a code text into the element string, readable forms and check value of one barcode type,
 * and reads the check characters back out of a result. encode refuses an empty text and dispatches
 * on barType to one encoder per symbology. Each encoder checks every character and refuses the
 * code at the first bad one through rejected. Otherwise it builds the elements left to right
 * through appendNarrowWide, appendModules or a digit table and passes them to finish.
 * checkCharacters finds the check characters by their position in workSymbol, so it depends on the
 * readable layout each encoder builds.
 */
#include "common/formats/BarcodeEncoders.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "common/formats/BarcodeEncoderShared.h"

namespace barcode {

namespace detail {

// Units past 0x7F are refused before the narrowing cast, which would keep only the low byte:
// U+0141 would become 0x41 and match 'A'. The returned position is the symbol value the encoders
// use to index their width tables.
int indexIn(std::string_view set, char16_t c) {
  if (c == 0 || c > 0x7F) return -1;
  const auto at = set.find(static_cast<char>(c));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Each char becomes one code unit of the same value; no UTF-8 decoding is done.
std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// True for an empty text; encode refuses empty codes before any encoder runs.
bool allDigits(const std::u16string& text) {
  for (const char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Example "123": 3×3 + 2×1 + 1×3 = 14, so (10 − 4) mod 10 = 6. The outer mod turns a sum ending in
// 0 into 0 rather than 10. The digits are taken to be '0'..'9'.
int mod10CheckDigit(const std::u16string& digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - u'0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  return (10 - sum % 10) % 10;
}

}  // namespace detail

namespace {

using detail::indexIn;
using detail::widen;

// A character's position in these strings is its symbol value; the width tables are indexed by it,
// and check values are turned back into text through it. Code 93 also uses Code39Set for its
// values 0..42.
constexpr std::string_view Code39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::string_view Nw7Set = "0123456789-$:/.+ABCD";

// Code 39, five bars and four spaces each, n narrow, w wide, bars first.
constexpr std::string_view Code39Widths[43] = {
    "nnnwwnwnn", "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn", "nnnwwnnnw", "wnnwwnnnn", "nnwwwnnnn", "nnnwnnwnw",
    "wnnwnnwnn", "nnwwnnwnn", "wnnnnwnnw", "nnwnnwnnw", "wnwnnwnnn", "nnnnwwnnw", "wnnnwwnnn", "nnwnwwnnn",
    "nnnnnwwnw", "wnnnnwwnn", "nnwnnwwnn", "nnnnwwwnn", "wnnnnnnww", "nnwnnnnww", "wnwnnnnwn", "nnnnwnnww",
    "wnnnwnnwn", "nnwnwnnwn", "nnnnnnwww", "wnnnnnwwn", "nnwnnnwwn", "nnnnwnwwn", "wwnnnnnnw", "nwwnnnnnw",
    "wwwnnnnnn", "nwnnwnnnw", "wwnnwnnnn", "nwwnwnnnn", "nwnnnnwnw", "wwnnnnwnn", "nwwnnnwnn", "nwnwnwnnn",
    "nwnwnnnwn", "nwnnnwnwn", "nnnwnwnwn"};
constexpr std::string_view Code39StartStop = "nwnnwnwnn";

// Codabar, four bars and three spaces each.
constexpr std::string_view Nw7Widths[20] = {
    "nnnnnww", "nnnnwwn", "nnnwnnw", "wwnnnnn", "nnwnnwn", "wnnnnwn", "nwnnnnw", "nwnnwnn", "nwwnnnn", "wnnwnnn",
    "nnnwwnn", "nnwwnnn", "wnnnwnw", "wnwnnnw", "wnwnwnn", "nnwnwnw", "nnwwnwn", "nwnwnnw", "nnnwnww", "nnnwwwn"};

// The five widths of a digit in the two-of-five types.
constexpr std::string_view TwoOfFiveWidths[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                  "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

constexpr std::string_view MatrixPatterns[10] = {"103210", "301030", "121030", "321010", "103030",
                                                 "303010", "123010", "101230", "301210", "121210"};
constexpr std::string_view NecPatterns[10] = {"321010", "101230", "103030", "103210", "121030",
                                              "121210", "123010", "301030", "301210", "303010"};

// Code 93, module widths of bar, space, bar, space, bar, space; 43..46 the shift symbols
// ($), (%), (/), (+).
constexpr std::string_view Code93Widths[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};
constexpr std::string_view Code93Start = "111141";
constexpr std::u16string_view Code93ShiftTags[4] = {u"<$>", u"<%>", u"</>", u"<+>"};

// Two-width notation: bars and spaces alternate, bars first.
void appendNarrowWide(std::string& out, std::string_view widths) {
  // Narrow and wide become '1' and '3' for a bar and '0' and '2' for a space, which are one and
  // two modules wide in the element notation.
  bool bar = true;
  for (const char w : widths) {
    out += bar ? (w == 'w' ? '3' : '1') : (w == 'w' ? '2' : '0');
    bar = !bar;
  }
}

// An empty element string marks the refusal. Only the start character is carried over, so NW-7's
// normalised start character comes back even when its code is refused.
EncodeResult rejected(const EncodeInput& input) {
  EncodeResult result;
  result.startChar = input.startChar;
  return result;
}

EncodeResult finish(const EncodeInput& input, std::string elements, std::u16string readable, int cdn) {
  EncodeResult result;
  result.elements = std::move(elements);
  // workSymbol is copied before symbol takes the string by move; swapping the two lines would
  // leave workSymbol empty.
  result.workSymbol = readable;
  result.symbol = std::move(readable);
  result.cdn = cdn;
  result.encodedText = input.code;
  result.startChar = input.startChar;
  return result;
}

EncodeResult encodeCode39(const EncodeInput& input) {
  std::string elements;
  appendNarrowWide(elements, Code39StartStop);
  // Every character, start and stop included, is followed by a narrow space as the gap between
  // characters.
  elements += '0';
  int sum = 0;
  for (const char16_t c : input.code) {
    const int value = indexIn(Code39Set, c);
    if (value < 0) return rejected(input);
    sum += value;
    appendNarrowWide(elements, Code39Widths[value]);
    elements += '0';
  }
  // The asterisks stand for the start and stop characters around the text; checkCharacters skips
  // one unit at each end because of them.
  std::u16string readable = u"*" + input.code;
  int cdn = -1;
  if (input.cd) {
    // The check value is the sum of the symbol values mod 43: "AB" gives 10 + 11 = 21, the
    // character 'L'.
    cdn = sum % 43;
    appendNarrowWide(elements, Code39Widths[cdn]);
    elements += '0';
    readable += static_cast<char16_t>(Code39Set[cdn]);
  }
  appendNarrowWide(elements, Code39StartStop);
  elements += '0';
  return finish(input, std::move(elements), readable + u"*", cdn);
}

// Anything outside 'A'..'D' becomes 'A', so start and stop always index Nw7Set at 16..19.
char16_t nw7StartStop(char16_t c) { return c >= u'A' && c <= u'D' ? c : u'A'; }

// Taken by value so that the normalised start and stop characters reach both finish and rejected.
EncodeResult encodeNw7(EncodeInput input) {
  input.startChar = nw7StartStop(input.startChar);
  input.stopChar = nw7StartStop(input.stopChar);
  std::string elements;
  const int start = indexIn(Nw7Set, input.startChar);
  const int stop = indexIn(Nw7Set, input.stopChar);
  appendNarrowWide(elements, Nw7Widths[start]);
  elements += '0';
  // The start and stop values count in the check sum.
  int sum = start + stop;
  for (const char16_t c : input.code) {
    const int value = indexIn(Nw7Set, c);
    if (value < 0) return rejected(input);
    sum += value;
    appendNarrowWide(elements, Nw7Widths[value]);
    elements += '0';
  }
  std::u16string readable = input.startChar + input.code;
  int cdn = -1;
  if (input.cd) {
    // Example: start and stop 'A' (16 each) and code "1" give a sum of 33; 33 mod 16 = 1, so the
    // check value is 15, the character '+'.
    cdn = (16 - sum % 16) % 16;
    appendNarrowWide(elements, Nw7Widths[cdn]);
    elements += '0';
    readable += static_cast<char16_t>(Nw7Set[cdn]);
  }
  appendNarrowWide(elements, Nw7Widths[stop]);
  elements += '0';
  return finish(input, std::move(elements), readable + input.stopChar, cdn);
}

EncodeResult encodeItf(const EncodeInput& input) {
  if (!detail::allDigits(input.code)) return rejected(input);
  std::u16string digits = input.code;
  // The digits are taken in pairs, so a leading zero makes the count even, check digit included.
  // "123" with a check digit stays as it is (3 + 1); without one it becomes "0123". The check
  // digit is computed over the padded digits.
  if ((digits.size() + (input.cd ? 1 : 0)) % 2 != 0) digits.insert(digits.begin(), u'0');
  int cdn = -1;
  if (input.cd) {
    cdn = detail::mod10CheckDigit(digits);
    digits += static_cast<char16_t>(u'0' + cdn);
  }
  // In element notation, narrow bar, narrow space, narrow bar and narrow space come before the
  // pairs; wide bar, narrow space and narrow bar follow them.
  std::string elements = "1010";
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    // The first digit of a pair gives the five bar widths and the second the five space widths,
    // written alternately bar, space, bar, ...
    const std::string_view bars = TwoOfFiveWidths[digits[i] - u'0'];
    const std::string_view spaces = TwoOfFiveWidths[digits[i + 1] - u'0'];
    for (std::size_t k = 0; k < 5; ++k) {
      elements += bars[k] == 'w' ? '3' : '1';
      elements += spaces[k] == 'w' ? '2' : '0';
    }
  }
  elements += "301";
  return finish(input, std::move(elements), digits, cdn);
}

// The discrete two-of-five types: one pattern per digit between a start and a stop.
EncodeResult encodeDiscrete(const EncodeInput& input, bool check, std::string_view start, std::string_view stop,
                            const std::string_view* table) {
  if (!detail::allDigits(input.code)) return rejected(input);
  std::u16string digits = input.code;
  int cdn = -1;
  if (check) {
    cdn = detail::mod10CheckDigit(digits);
    digits += static_cast<char16_t>(u'0' + cdn);
  }
  // The start and stop strings are already in element notation and are copied as given.
  std::string elements(start);
  for (const char16_t d : digits) {
    if (table) {
      elements += table[d - u'0'];
    } else {
      // Without a table, each of the five widths becomes a bar followed by a narrow space ("30"
      // for wide, "10" for narrow). With a table, the digit's pattern string is copied as it
      // stands.
      for (const char w : TwoOfFiveWidths[d - u'0']) elements += w == 'w' ? "30" : "10";
    }
  }
  elements += stop;
  return finish(input, std::move(elements), digits, cdn);
}

// Code 93: module widths to the multi-width notation (bar w: 2w - 1, space w: 2w - 2).
void appendModules(std::string& out, std::string_view widths) {
  bool bar = true;
  for (const char w : widths) {
    const int modules = w - '0';
    // Bars get odd digits and spaces even ones, so that (digit div 2 + 1) gives back the module
    // count: a 3-module bar becomes '5' and a 3-module space '4'.
    out += static_cast<char>('0' + (bar ? 2 * modules - 1 : 2 * modules - 2));
    bar = !bar;
  }
}

// Values 0..42 use Code 39's characters; 43..46 are written as their three-unit shift tags.
std::u16string code93Text(int value) {
  if (value < 43) return std::u16string(1, static_cast<char16_t>(Code39Set[value]));
  return std::u16string(Code93ShiftTags[value - 43]);
}

EncodeResult encodeCode93(const EncodeInput& input) {
  std::vector<int> values;
  const std::u16string& code = input.code;
  for (std::size_t i = 0; i < code.size();) {
    // A '<' must start one of the four shift tags, or the code is refused. Near the end, substr
    // yields fewer than three units, which match no tag.
    if (code[i] == u'<') {
      int shift = -1;
      for (int s = 0; s < 4; ++s)
        if (std::u16string_view(code).substr(i, 3) == Code93ShiftTags[s]) shift = s;
      if (shift < 0) return rejected(input);
      values.push_back(43 + shift);
      i += 3;
      continue;
    }
    const int value = indexIn(Code39Set, code[i]);
    if (value < 0) return rejected(input);
    values.push_back(value);
    ++i;
  }
  const std::size_t n = values.size();
  int c = 0;
  // The first check value weighs the values 1, 2, ... 20 from the rightmost one, then starts again
  // at 1.
  for (std::size_t i = 0; i < n; ++i) c += values[i] * static_cast<int>((n - 1 - i) % 20 + 1);
  c %= 47;
  int k = c;
  // The second check value starts from the first one, which counts at weight 1. It weighs the data
  // 2..15 from the right, cycling.
  for (std::size_t i = 0; i < n; ++i) k += values[i] * static_cast<int>((n - i) % 15 + 1);
  k %= 47;
  std::string elements;
  appendModules(elements, Code93Start);
  for (const int v : values) appendModules(elements, Code93Widths[v]);
  appendModules(elements, Code93Widths[c]);
  appendModules(elements, Code93Widths[k]);
  appendModules(elements, Code93Start);
  // A single one-module bar closes the symbol after the stop pattern.
  elements += '1';
  // Example "A": value 10, so c = 10 and k = 10 + 10 × 2 = 30. That gives the readable "(AAU)" and
  // a check value of 30 × 100 + 10 = 3010. The parentheses sit where checkCharacters expects a
  // start and a stop character.
  return finish(input, std::move(elements), u"(" + code + code93Text(c) + code93Text(k) + u")", k * 100 + c);
}

}  // namespace

EncodeResult encode(const EncodeInput& input) {
  // Nothing to encode: the start character is left as it is.
  if (input.code.empty()) return rejected(input);
  switch (input.barType) {
    case cbarJAN:
      return detail::encodeJan(input);
    case cbarUPC:
      return detail::encodeUpc(input);
    case cbarCODE39:
      return encodeCode39(input);
    case cbarNW7:
      return encodeNw7(input);
    case cbarITF:
      return encodeItf(input);
    case cbarCTF:
      return encodeDiscrete(input, input.cd, "303010", "30103", nullptr);
    case cbarIATA:
      // IATA ignores cd: its check digit is always added.
      return encodeDiscrete(input, true, "1010", "301", nullptr);
    case cbarMATRIX:
      return encodeDiscrete(input, input.cd, "301010", "30101", MatrixPatterns);
    case cbarNEC:
      return encodeDiscrete(input, input.cd, "3030", "123", NecPatterns);
    case cbarCUSTOMER:
      return detail::encodeCustomer(input);
    case cbarCODE128:
      return detail::encodeCode128(input);
    case cbarCODE93:
      return encodeCode93(input);
  }
  // A barType outside the listed values gets the refused result.
  return rejected(input);
}

// The check characters follow the encoded text in the readable form and stand before the
// stop character of the types that write one. Found at their place in the readable form, not
// by searching for the text, which may also occur earlier (NW-7 "AA" between the start and
// stop A).
std::u16string checkCharacters(TBarTypes type, const EncodeResult& result) {
  const std::u16string& work = result.workSymbol;
  // A refused result has no check characters.
  if (result.elements.empty() || work.empty()) return {};
  // For the customer barcode the check character is the last unit of the readable form, whatever
  // cdn holds.
  if (type == cbarCUSTOMER) return work.substr(work.size() - 1);
  if (result.cdn < 0) return {};
  const std::u16string& text = result.encodedText;
  std::size_t first = 0;
  std::size_t stop = 0;
  switch (type) {
    case cbarCODE39:
    case cbarNW7:
    case cbarCODE93:
      // One start unit, then the text; stop = 1 leaves the stop character off the end.
      first = 1 + text.size();
      stop = 1;
      break;
    case cbarCODE128:
      // Nothing is left off the end for Code 128.
      first = 1 + text.size();
      break;
    default:
      // The digits (an added leading zero included) then one check digit.
      first = work.size() - 1;
      break;
  }
  // Empty when the readable form leaves no room between the text and the stop character.
  if (first + stop >= work.size()) return {};
  return work.substr(first, work.size() - stop - first);
}

// Leading and trailing spaces ('0') are not counted, and an empty or all-space string gives 0.
// Example: "0570" at scale 2 has first 1 and last 2, so the width is 2 × (2 − 1 + 2) = 6.
int customerBarWidth(const std::string& elements, int scale) {
  const auto first = elements.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const auto last = elements.find_last_not_of('0');
  return scale * static_cast<int>(last - first + 2);
}

}  // namespace barcode
