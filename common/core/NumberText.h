#pragma once
// Numbers as the system writes them into files, reports and printouts: '.' as the decimal
// point whatever the process or Qt locale, the same text on every machine.
//
//   generalNumberText(2.5)              "2.5"       (the shortest form, up to 15 digits)
//   generalNumberText(123.456, 5)       "123.46"    (like printf "%.5g")
//   fixedNumberText(123.456, 4, 4)      "123.5000"  (4 significant digits, 4 decimals)
//   fixedNumberText(12, 4, 4)           "12.0000"
//   fixedNumberText(123456, 4, 4)       "1.235E5"   (more digits before the point than the
//                                                    precision: the exponent form)

#include <string>

// At most `significantDigits` (1..17) significant digits, trailing zeros dropped, an exponent
// ("1.2346e+05") only where printf's "%g" would use one.
std::string generalNumberText(double value, int significantDigits = 15);

// The value rounded to `precision` (1..17) significant digits and shown with exactly
// `decimals` (0..18) digits after the point. When its whole part has more digits than the
// precision it is shown as mantissa and exponent instead ("1.235E5", "-2E20"). Zero never
// carries a sign.
std::string fixedNumberText(double value, int precision, int decimals);

// printf's "%<width>.<decimals>f": exactly `decimals` (0..40) digits after the point, rounded
// from the binary value as printf rounds, right-aligned with blanks in a field of `width`
// characters; a longer text is written whole, a width of 0 or less adds no blanks. Like printf,
// a negative value that rounds to zero keeps its sign ("-0.00"); infinities and NaN read "inf",
// "-inf" and "nan" ("-nan" with the sign bit set).
std::string paddedFixedText(double value, int width, int decimals);
