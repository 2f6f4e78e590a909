/*
 * Builds the status-bar line from the figures: each label and value joined by ':' and separated by
 * two spaces, counts as plain integers and lengths through millimetresText.
 */
#include "serial/app/PatternStatusText.h"

#include "common/widgets/Messages.h"
#include "common/widgets/MillimetresText.h"

QString patternStatusText(const PatternFigures& figures) {
  const QString gap = QStringLiteral("  ");
  // The gap also leads the text, so it starts with two spaces; the +X/-X/+Y/-Y labels are fixed
  // strings.
  return gap + message(MessageId::SStitches) + u':' + QString::number(figures.stitches) + gap +
         message(MessageId::SChanges) + u':' + QString::number(figures.changes) + gap + message(MessageId::SWidh) +
         u':' + millimetresText(figures.width) + gap + message(MessageId::SHeight) + u':' +
         millimetresText(figures.height) + QStringLiteral("  +X:") + millimetresText(figures.maxX) +
         QStringLiteral("  -X:") + millimetresText(figures.minX) + QStringLiteral("  +Y:") +
         millimetresText(figures.maxY) + QStringLiteral("  -Y:") + millimetresText(figures.minY);
}
