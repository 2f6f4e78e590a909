#pragma once
// The barcode symbologies the barcode picture draws: from a code text to an element string,
// the readable forms and the check value. Plain functions, no drawing.
//
// An element string holds one digit '0'..'7' per element, left to right: an odd digit is a
// bar, an even one a space, (digit div 2 + 1) modules wide. For the customer barcode each
// digit is one bar position, a 3-bit mask of the bar's thirds (4 upper, 2 middle, 1 lower).

#include <string>

namespace barcode {

// The ordinals are stored in settings: keep them.
enum TBarTypes : int {
  cbarJAN = 0,
  cbarUPC = 1,
  cbarCODE39 = 2,
  cbarNW7 = 3,
  cbarITF = 4,
  cbarCTF = 5,
  cbarIATA = 6,
  cbarMATRIX = 7,
  cbarNEC = 8,
  cbarCUSTOMER = 9,
  cbarCODE128 = 10,
  cbarCODE93 = 11,
};

// Types whose wide elements are drawn at the element ratio.
inline bool isTwoWidthType(TBarTypes type) { return type >= cbarCODE39 && type <= cbarNEC; }

// What an encoder reads of the picture's properties.
struct EncodeInput {
  TBarTypes barType = cbarJAN;
  std::u16string code;
  char16_t startChar = u'A';  // 'A'..'D'
  char16_t stopChar = u'A';   // 'A'..'D'
  bool cd = false;            // append the optional check character
  bool automatic = true;      // Code 128: choose the code sets
};

// What an encoder gives back. Empty `elements`: the code cannot be encoded; the texts are
// then empty and `cdn` is -1.
struct EncodeResult {
  std::string elements;
  std::u16string symbol;      // the text under the bars
  std::u16string workSymbol;  // the full readable form (start, stop and check characters)
  int cdn = -1;               // the check value, -1 when none was computed
  std::u16string encodedText; // the text the check characters follow in workSymbol
  char16_t startChar = u'A';  // the start character after encoding (Code 128 puts a bad one back to 'A')
};

EncodeResult encode(const EncodeInput& input);

// The check character(s) of a result (the picture's CDC).
std::u16string checkCharacters(TBarTypes type, const EncodeResult& result);

// Width in pixels of a customer barcode's element string at a module width of `scale`.
int customerBarWidth(const std::string& elements, int scale);

// UPC-A (11 digits) to UPC-E (7 digits) and back; empty when there is no conversion.
std::u16string upcAToUpcE(const std::u16string& upcA);
std::u16string upcEToUpcA(const std::u16string& upcE);

}  // namespace barcode
