#include "common/widgets/MillimetresText.h"

// QString::number ignores the locale.
QString millimetresText(std::int64_t tenths) { return QString::number(static_cast<double>(tenths) * 0.1, 'g', 15); }
