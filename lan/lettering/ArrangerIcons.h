#pragma once
// The pictures of the layout window's tool buttons, drawn so the program needs no image files.

#include <QIcon>

namespace ArrangerIcons {
QIcon newFile();
QIcon save();
QIcon send();
QIcon undo();
QIcon redo();
QIcon zoomIn();
QIcon zoomOut();
QIcon zoomAll();
QIcon crossPointer();
QIcon pitch();
// The view-move buttons: an arrow pointing the way the view goes.
QIcon arrowLeft();
QIcon arrowUp();
QIcon arrowDown();
QIcon arrowRight();
}  // namespace ArrangerIcons
