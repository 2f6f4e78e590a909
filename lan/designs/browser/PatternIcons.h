#pragma once
// The pictures the design browser draws itself: the kind icons an item shows until its
// thumbnail arrives (and keeps when its design cannot be read), and the folder item's icon.

#include <QIcon>

#include "common/formats/DesignFileKind.h"

namespace PatternIcons {

// The icon of a design kind at 64 and 32 pixels: a page with the kind's name
// ("TAP", "DST", "DSB", "DSZ"; "?" for none).
QIcon kindIcon(DesignFileKind kind);
QIcon folderIcon();
// Both sizes of a thumbnail as one icon.
QIcon thumbnailIcon(const QImage& large, const QImage& small);

}  // namespace PatternIcons
