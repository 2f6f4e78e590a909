#pragma once
// The main window's tool bar pictures, drawn so the program needs no image files.

#include <QIcon>

namespace ToolIcons {
QIcon tileVertical();
QIcon tileHorizontal();
QIcon cascade();
QIcon patternSelect();
QIcon threadColor();
QIcon designList();
}  // namespace ToolIcons
