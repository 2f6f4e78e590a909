#pragma once
// Lengths as both programs show them.

#include <QString>

#include <cstdint>

// Tenths of a millimetre as millimetres, in the shortest general form: 123 "12.3", 40 "4",
// -123 "-12.3", 0 "0" (up to 15 significant digits). Always with '.', whatever the locale.
QString millimetresText(std::int64_t tenths);
