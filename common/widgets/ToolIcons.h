#pragma once
// The main window's tool bar pictures, drawn so the program needs no image files.

#include <QIcon>
#include <QPixmap>

class QColor;
class QString;

namespace ToolIcons {
QIcon tileVertical();
QIcon tileHorizontal();
QIcon cascade();
QIcon patternSelect();
QIcon threadColor();
QIcon designList();
// The production main window: a schedule grid.
QIcon productionSchedule();
// A square of `fill` with a one-letter mark: the indicator pictures of the design and pattern
// windows (which setting a design carries).
QPixmap markTile(int size, const QColor& fill, const QString& mark);
}  // namespace ToolIcons
