// Code 128: the value table of the three code sets, the tag language of the text to encode and
// the automatic choice of the code sets.

#include <array>
#include <string>
#include <string_view>

#include "common/formats/BarcodeCode128.h"
#include "common/formats/BarcodeEncoderShared.h"
#include "common/formats/BarcodeEncoders.h"

namespace barcode {

namespace {

// Module widths of bar, space, bar, space, bar, space for the values 0..105, then the stop
// (seven widths, its final bar included).
constexpr std::string_view Widths[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};
// Seven widths where a value has six; appendModules takes any count, starting with a bar.
constexpr std::string_view StopWidths = "2331112";

// Set A's names for values 64..95, the ASCII control characters 0..31, so value 64 is NUL.
constexpr std::string_view ControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENO", "ACK", "BEL",
                                               "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                               "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                               "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Each width w becomes one digit, 2w-1 for a bar and 2w-2 for a space, alternating from a bar:
// "2131" gives "3050".
void appendModules(std::string& out, std::string_view widths) {
  bool bar = true;
  for (const char w : widths) {
    const int modules = w - '0';
    out += static_cast<char>('0' + (bar ? 2 * modules - 1 : 2 * modules - 2));
    bar = !bar;
  }
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// at <= size keeps substr from throwing; substr stops at the text's end, so a tag cut short there
// does not match.
bool startsWithAt(const std::u16string& text, std::size_t at, std::u16string_view what) {
  return at <= text.size() && std::u16string_view(text).substr(at, what.size()) == what;
}

// The pending state of the encoder after each token.
struct SetState {
  Code128Set current;
  // The set restored after the one token a SHIFT covers.
  Code128Set saved = Code128Set::A;
  // Set by a SHIFT and cleared after the next token.
  bool shifted = false;
};

}  // namespace

// In sets A and B the values 0..63 are the characters 32..95 (33 is 'A'); in 64..95 set A has
// control names and set B the characters 96..127, 127 named DEL, so 65 is "SOH" in A and 'a' in B.
// Set C has the digit pairs 00..99.
std::u16string code128Text(Code128Set set, int value) {
  if (value < 0 || value > 102) return {};
  if (set == Code128Set::C) {
    if (value < 100) return {static_cast<char16_t>(u'0' + value / 10), static_cast<char16_t>(u'0' + value % 10)};
    return value == 100 ? u"CODEB" : value == 101 ? u"CODEA" : u"FNC1";
  }
  if (value < 64) return std::u16string(1, static_cast<char16_t>(32 + value));
  if (value < 96) {
    if (set == Code128Set::A) return detail::widen(ControlNames[value - 64]);
    if (value == 95) return u"DEL";
    return std::u16string(1, static_cast<char16_t>(32 + value));
  }
  switch (value) {
    case 96:
      return u"FNC3";
    case 97:
      return u"FNC2";
    case 98:
      return u"SHIFT";
    case 99:
      return u"CODEC";
    case 100:
      return set == Code128Set::A ? u"CODEB" : u"FNC4";
    case 101:
      return set == Code128Set::A ? u"FNC4" : u"CODEA";
    default:
      return u"FNC1";
  }
}

// A linear scan through code128Text, so a token matches only a value's full text in that set:
// "FNC4" is 101 in set A and 100 in set B.
int findCode128Value(Code128Set set, const std::u16string& token) {
  if (token.empty()) return -1;
  for (int value = 0; value <= 102; ++value)
    if (code128Text(set, value) == token) return value;
  return -1;
}

std::string code128Pattern(int value) {
  std::string out;
  if (value >= 0 && value <= 105) appendModules(out, Widths[value]);
  return out;
}

std::string code128StopPattern() {
  std::string out;
  appendModules(out, StopWidths);
  return out;
}

bool hasLowerCase(const std::u16string& text) {
  for (const char16_t c : text)
    if (c >= u'a' && c <= u'z') return true;
  return false;
}

bool needsSetB(const std::u16string& text) {
  for (const char16_t c : text)
    if (c >= 0x60 && c <= 0x7E) return true;
  // DEL has only its name in set B; written in lower case the letters above already choose B.
  return text.find(u"<DEL>") != std::u16string::npos;
}

// Only the four tags in exact upper case are removed; function tags, "<<" and all other characters
// are copied.
std::u16string stripSetTags(const std::u16string& text) {
  static constexpr std::u16string_view Tags[] = {u"<SHIFT>", u"<CODEA>", u"<CODEB>", u"<CODEC>"};
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    bool tag = false;
    for (const auto t : Tags) {
      if (startsWithAt(text, i, t)) {
        i += t.size();
        tag = true;
        break;
      }
    }
    if (!tag) out += text[i++];
  }
  return out;
}

std::size_t findFncTag(const std::u16string& text, std::size_t from) {
  for (std::size_t i = from; i + 6 <= text.size(); ++i)
    if (startsWithAt(text, i, u"<FNC") && text[i + 4] >= u'1' && text[i + 4] <= u'4' && text[i + 5] == u'>')
      return i;
  return std::u16string::npos;
}

std::size_t findSetTag(const std::u16string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (startsWithAt(text, i, u"<SHIFT>")) return i;
    if (startsWithAt(text, i, u"<CODE") && i + 6 < text.size() && text[i + 5] >= u'A' && text[i + 5] <= u'C' &&
        text[i + 6] == u'>')
      return i;
  }
  return std::u16string::npos;
}

// "12345AB6" at 0 gives digits "1234" and rest "5AB" at 4; "AB<FNC1>12" gives rest "AB<FNC", cut
// at the tag's digit, which the step below completes to "AB<FNC1>".
Code128Run splitCode128Run(const std::u16string& text, std::size_t from) {
  Code128Run run;
  if (from >= text.size()) return run;
  std::size_t i = from;
  while (i < text.size() && isDigit(text[i])) ++i;
  std::size_t digitEnd = i;
  while (i < text.size() && !isDigit(text[i])) ++i;
  // The digits go in pairs: an odd last digit starts the run of other characters.
  if ((digitEnd - from) % 2 != 0) --digitEnd;
  run.digits = text.substr(from, digitEnd - from);
  run.restStart = digitEnd;
  run.rest = text.substr(digitEnd, i - digitEnd);
  // A function tag's digit ends the run of other characters: keep the tag whole.
  const std::size_t tag = findFncTag(text, run.restStart);
  // The tag must start inside the rest, so that the caller's next position, restStart plus the
  // rest's size, lands after its '>'.
  if (tag != std::u16string::npos && tag < run.restStart + run.rest.size() &&
      run.rest.find(u"<FNC", tag - run.restStart) != std::u16string::npos)
    run.rest += text.substr(tag + 4, 2);
  return run;
}

std::u16string autoSelectCode128(const std::u16string& text) {
  if (text.empty()) return {};
  const std::size_t firstTag = findSetTag(text, 0);
  std::u16string result;
  char16_t current = 0;
  // The first set chosen is written as the bare start letter; later ones add "<CODEx>" only when
  // the set changes. current 0 means no set yet.
  const auto switchTo = [&result, &current](char16_t set) {
    if (result.empty())
      result += set;
    else if (set != current)
      result += std::u16string(u"<CODE") + set + u'>';
    current = set;
  };
  std::size_t pos = 0;
  // "AB1234c" gives "AAB<CODEC>1234<CODEB>c": "AB" in A, "1234" in C, "c" in B.
  while (pos < text.size()) {
    const Code128Run run = splitCode128Run(text, pos);
    const std::size_t next = run.restStart + run.rest.size();
    if (!run.digits.empty()) {
      switchTo(u'C');
      result += run.digits;
    }
    if (!run.rest.empty()) {
      char16_t set = needsSetB(run.rest) ? u'B' : u'A';
      // FNC1 exists in every set, so a lone FNC1 takes the set of the run after it, or the current
      // one at the end, and no switch separates them.
      if (run.rest == u"<FNC1>") {
        if (next >= text.size()) {
          set = current ? current : u'A';
        } else {
          const Code128Run following = splitCode128Run(text, next);
          set = !following.digits.empty() ? u'C' : needsSetB(following.rest) ? u'B' : u'A';
        }
      }
      switchTo(set);
      result += run.rest;
    }
    // With an explicit set tag the loop stops after the first run: that run's set is the start
    // letter and the text is returned as written, with no tags put in. A tag inside the first
    // run's other characters makes the start B when the text before it needs B or the tag is
    // <CODEA>, else A.
    if (firstTag != std::u16string::npos) {
      char16_t letter = result[0];
      if (run.digits.empty() && firstTag >= run.restStart && firstTag < next) {
        const bool tagIsCodeA = startsWithAt(text, firstTag, u"<CODEA>");
        letter = needsSetB(text.substr(0, firstTag)) || tagIsCodeA ? u'B' : u'A';
      }
      return letter + text;
    }
    pos = next;
  }
  return result;
}

namespace detail {

EncodeResult encodeCode128(const EncodeInput& input) {
  EncodeResult result;
  std::u16string text;
  char16_t startChar = input.startChar;
  if (input.automatic) {
    const std::u16string selected = autoSelectCode128(input.code);
    if (!selected.empty()) {
      startChar = selected[0];
      text = selected.substr(1);
    }
  } else {
    text = input.code;
  }
  // An unknown start letter falls back to A; an empty text then ends with only the start letter
  // set.
  if (startChar != u'A' && startChar != u'B' && startChar != u'C') startChar = u'A';
  result.startChar = startChar;
  if (text.empty()) return result;

  const int startValue = 103 + (startChar - u'A');
  SetState state{static_cast<Code128Set>(startChar - u'A')};
  std::string elements = code128Pattern(startValue);
  // The check is the start value plus each value times its 1-based position, mod 103: start B
  // (104) and "AB" (33, 34) give (104 + 33) mod 103 = 34, then (34 + 68) mod 103 = 102.
  long checksum = startValue;
  long k = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::u16string token;
    if (text[i] == u'<') {
      // '<<' is a literal '<'; otherwise the name up to '>' is upper-cased, and with no '>' the
      // rest of the text is the name.
      if (i + 1 < text.size() && text[i + 1] == u'<') {
        token = u"<";
        i += 2;
      } else {
        std::size_t close = text.find(u'>', i + 1);
        if (close == std::u16string::npos) close = text.size();
        token = text.substr(i + 1, close - i - 1);
        for (char16_t& c : token)
          if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        i = close + 1;
      }
    } else if (text[i] == u'>') {
      // '>' escapes the next character; a '>' at the end has none and ends the encoding.
      if (i + 1 >= text.size()) return EncodeResult{{}, {}, {}, -1, {}, startChar};
      token = text.substr(i + 1, 1);
      i += 2;
    } else {
      // Set C reads plain digits two at a time as one value.
      const std::size_t length = state.current == Code128Set::C ? 2 : 1;
      token = text.substr(i, length);
      i += length;
    }
    const int value = findCode128Value(state.current, token);
    if (value < 0) return EncodeResult{{}, {}, {}, -1, {}, startChar};
    ++k;
    checksum = (checksum + value * k) % 103;
    elements += code128Pattern(value);

    const std::u16string name = code128Text(state.current, value);
    // CODEA, CODEB and CODEC change the set until the next change and end a pending SHIFT; a SHIFT
    // in A or B reads the next token in the other set; a SHIFT while one is pending changes
    // nothing; any other token ends a pending SHIFT.
    if (name == u"CODEA" || name == u"CODEB" || name == u"CODEC") {
      state.current = static_cast<Code128Set>(name[4] - u'A');
      state.shifted = false;
    } else if (name == u"SHIFT" && state.current != Code128Set::C) {
      if (!state.shifted) {
        state.saved = state.current;
        state.current = state.current == Code128Set::A ? Code128Set::B : Code128Set::A;
        state.shifted = true;
      }
    } else if (state.shifted) {
      state.current = state.saved;
      state.shifted = false;
    }
  }
  const int check = static_cast<int>(checksum % 103);
  elements += code128Pattern(check);
  elements += code128StopPattern();

  // The check is named in the set in force after the last token and written to read back through
  // the same tag language: '<' and '>' doubled, longer names tagged. Check 102 in set B becomes
  // "<FNC1>"; set C's digit pairs stay bare.
  std::u16string checkText = code128Text(state.current, check);
  const std::size_t plainLength = state.current == Code128Set::C ? 2 : 1;
  if (checkText == u"<")
    checkText = u"<<";
  else if (checkText == u">")
    checkText = u">>";
  else if (checkText.size() > plainLength)
    checkText = u'<' + checkText + u'>';

  result.elements = std::move(elements);
  result.encodedText = text;
  result.workSymbol = startChar + text + checkText;
  // The display symbol is the caller's code without set tags, not the automatically tagged text.
  result.symbol = stripSetTags(input.code);
  result.cdn = check;
  return result;
}

}  // namespace detail

}  // namespace barcode
