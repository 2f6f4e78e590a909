// The Japanese postal customer barcode: 20 symbols and a check symbol between a start and a
// stop code, each symbol three bars of different heights.

#include <string>
#include <string_view>
#include <vector>

#include "common/formats/BarcodeEncoderShared.h"
#include "common/formats/BarcodeEncoders.h"

namespace barcode::detail {

namespace {

// Values 0..9 the digits, 10 '-', 11..18 the control symbols CC1..CC8.
constexpr std::string_view Patterns[19] = {"702020", "707020", "703060", "307060", "706030", "702070", "306070",
                                           "607030", "603070", "207070", "207020", "306020", "302060", "603020",
                                           "203060", "602030", "206030", "202070", "707070"};
constexpr std::string_view Start = "007030";
constexpr std::string_view Stop = "307000";
constexpr int Filler = 14;  // CC4
constexpr std::size_t Symbols = 20;

}  // namespace

EncodeResult encodeCustomer(const EncodeInput& input) {
  EncodeResult result;
  result.startChar = input.startChar;
  if (input.code.empty()) return result;
  std::u16string text = input.code;
  if (text.size() < Symbols) text.append(Symbols - text.size(), u' ');

  std::vector<int> values;
  for (std::size_t i = 0; i < Symbols && values.size() < Symbols; ++i) {
    const char16_t c = text[i];
    if (c == u' ') {
      values.push_back(Filler);
    } else if (c >= u'0' && c <= u'9') {
      values.push_back(c - u'0');
    } else if (c == u'-') {
      values.push_back(10);
    } else if (c >= u'A' && c <= u'Z') {
      if (values.size() == Symbols - 1) {
        values.push_back(Filler);
      } else {
        values.push_back(c <= u'J' ? 11 : c <= u'T' ? 12 : 13);
        values.push_back((c - u'A') % 10);
      }
    }
  }
  // Skipped characters leave places empty; the symbol always has its 20 places.
  while (values.size() < Symbols) values.push_back(Filler);

  int sum = 0;
  for (const int v : values) sum += v;
  const int r = sum % 19;
  const int check = r == 0 ? 0 : 19 - r;

  result.elements = std::string(Start);
  for (const int v : values) result.elements += Patterns[v];
  result.elements += Patterns[check];
  result.elements += Stop;
  result.workSymbol = text + (check <= 9 ? static_cast<char16_t>(u'0' + check) : check == 10 ? u'-' : u' ');
  result.symbol = result.workSymbol;
  result.cdn = check;
  result.encodedText = input.code;
  return result;
}

}  // namespace barcode::detail
