/*
 * Builds one EncodeInput from the fuzz bytes, runs encode and checks the result with checkResult.
 * For Code 128 the same text also goes through checkCode128Runs. For UPC, the UPC-A and UPC-E
 * conversions are tried in both directions. The first broken rule is returned.
 */
#include "tools/fuzz/BarcodeFuzz.h"

#include <string_view>

#include "common/formats/BarcodeCode128.h"
#include "common/formats/BarcodeEncoders.h"

namespace {

using namespace barcode;

// An empty element string marks a rejected code. It must then leave both texts empty and the check
// value at -1, and a customer barcode may reject only an empty code.
std::optional<std::string> checkResult(const EncodeInput& in, const EncodeResult& r) {
  if (r.elements.empty()) {
    if (!r.symbol.empty() || !r.workSymbol.empty() || r.cdn != -1) return "a rejected code left texts or a check value";
    if (in.barType == cbarCUSTOMER && !in.code.empty()) return "a customer barcode rejected a non-empty code";
    return std::nullopt;
  }
  if (in.code.empty()) return "an empty code was encoded";
  if (r.workSymbol.empty()) return "an encoded code has no readable form";
  for (const char e : r.elements)
    if (e < '0' || e > '7') return "an element digit outside 0..7";
  if (in.barType == cbarCUSTOMER) {
    // 6 × 23 = 138 element digits, and each of them must be one of 0, 2, 3, 6 and 7.
    if (r.elements.size() != 6 * 23) return "a customer barcode without its 20 symbols";
    for (const char e : r.elements)
      if (std::string_view("02367").find(e) == std::string_view::npos) return "a customer bar that is no symbol's";
    if (r.cdn < 0 || r.cdn > 18) return "a customer check value outside 0..18";
  } else {
    // Odd digits are bars, so an even first digit means the symbol opens with a space.
    if (r.elements.front() % 2 == 0) return "a symbol that starts with a space";
    if (isTwoWidthType(in.barType)) {
      for (const char e : r.elements)
        if (e > '3') return "a two-width element wider than wide";
    }
  }
  if (in.barType == cbarCODE128 && (r.cdn < 0 || r.cdn > 102)) return "a Code 128 check value outside 0..102";
  // cdn holds two values as hundreds and units, each in 0..46: for example, 4612 gives 46 and 12.
  if (in.barType == cbarCODE93 && (r.cdn < 0 || r.cdn % 100 > 46 || r.cdn / 100 > 46))
    return "a Code 93 check value outside 0..46";
  if (checkCharacters(in.barType, r).size() >= r.workSymbol.size()) return "check characters as long as the symbol";
  return std::nullopt;
}

std::optional<std::string> checkCode128Runs(const std::u16string& text) {
  const std::u16string selected = autoSelectCode128(text);
  if (text.empty() != selected.empty()) return "the automatic choice lost or made a text";
  if (!selected.empty() && (selected[0] < u'A' || selected[0] > u'C')) return "a start letter outside A..C";
  std::size_t from = 0;
  // Each run is an even count of digits followed by the rest, and it starts where the last one
  // ended. Together the runs must equal the text. A next that is not past from would never end,
  // hence that check and the cap on runs.
  for (int runs = 0; from < text.size(); ++runs) {
    const Code128Run run = splitCode128Run(text, from);
    if (run.digits.size() % 2 != 0) return "an odd run of digits";
    if (run.restStart != from + run.digits.size()) return "a gap between the digits and the rest";
    const std::size_t next = run.restStart + run.rest.size();
    if (next <= from || next > text.size()) return "a run that does not move on or ends past the text";
    if (text.compare(from, next - from, run.digits + run.rest) != 0) return "a run that is not the text";
    from = next;
    if (runs > 100000) return "too many runs";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> encodeBarcodeAndCheck(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return std::nullopt;
  EncodeInput in;
  in.barType = static_cast<TBarTypes>(data[0] % 12);
  const std::uint8_t options = data[1];
  in.cd = options & 1;
  in.automatic = options & 2;
  // Bits 2-3 and bits 4-5 each give a letter in A..D; bit 7 then overrides the start letter with
  // E.
  in.startChar = static_cast<char16_t>(u'A' + ((options >> 2) & 3));
  in.stopChar = static_cast<char16_t>(u'A' + ((options >> 4) & 3));
  if (options & 0x80) in.startChar = u'E';  // outside A..D
  if (options & 0x40) {
    // Two bytes make each character, low byte first; an odd last byte is dropped.
    for (std::size_t i = 2; i + 1 < size; i += 2)
      in.code += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  } else {
    for (std::size_t i = 2; i < size; ++i) in.code += static_cast<char16_t>(data[i]);
  }
  const EncodeResult result = encode(in);
  if (auto broken = checkResult(in, result)) return broken;
  if (in.barType == cbarCODE128) {
    if (auto broken = checkCode128Runs(in.code)) return broken;
    if (!in.code.empty() && (result.startChar < u'A' || result.startChar > u'C'))
      return "a Code 128 start character outside A..C";
  }
  if (in.barType == cbarUPC) {
    const std::u16string e = upcAToUpcE(in.code);
    // Only conversions that give a non-empty result are checked for coming back unchanged.
    if (!e.empty() && upcEToUpcA(e) != in.code) return "UPC-A to UPC-E does not come back";
    const std::u16string a = upcEToUpcA(in.code);
    if (!a.empty() && upcAToUpcE(a) != in.code) return "UPC-E to UPC-A does not come back";
  }
  return std::nullopt;
}
