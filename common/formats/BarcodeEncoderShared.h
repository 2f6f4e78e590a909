#pragma once
// What the barcode encoders of the different symbology families share; not for other users.

#include <string>
#include <string_view>

#include "common/formats/BarcodeEncoders.h"

namespace barcode::detail {

// Position of `c` in `set`, -1 when it is not there (also for any character past ASCII).
int indexIn(std::string_view set, char16_t c);
std::u16string widen(std::string_view text);
bool allDigits(const std::u16string& text);
// Digits weighted 3, 1, 3, ... from the right; (10 - sum mod 10) mod 10.
int mod10CheckDigit(const std::u16string& digits);

EncodeResult encodeJan(const EncodeInput& input);
EncodeResult encodeUpc(const EncodeInput& input);
EncodeResult encodeCode128(const EncodeInput& input);
EncodeResult encodeCustomer(const EncodeInput& input);

}  // namespace barcode::detail
