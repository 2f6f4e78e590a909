#include "common/widgets/MillimetresText.h"

#include "common/core/NumberText.h"

QString millimetresText(std::int64_t tenths) {
  return QString::fromStdString(generalNumberText(static_cast<double>(tenths) * 0.1, 15));
}
