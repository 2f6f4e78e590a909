#pragma once
// Design pictures as images: the design drawn on white at the size of its box, the box's black
// frame, and the "No picture" box of the machine window. Images, not widgets, so that the
// picture workers can draw off the UI thread.

#include <QImage>
#include <QSize>
#include <QString>

#include <span>

#include "common/formats/ThumbnailGeometry.h"

// A white image of `size`, 32-bit RGB.
QImage whitePicture(QSize size);

// A white image of `size` with the records drawn as DrawThumbnail draws them. `end` receives
// where the drawing ended.
QImage renderDesignPicture(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry, QSize size,
                           DrawnEnd* end = nullptr);

// Draws the design's records onto an existing 32-bit image (left as it is where no line runs).
DrawnEnd drawDesignOnto(QImage& image, std::span<const StitchRecord> records, const ThumbnailGeometry& geometry);

// A one-pixel black frame along the image's edge.
void drawPictureFrame(QImage& image);

// White, the text centred in a 10-point mid-grey font, and the black frame.
QImage noPicture(QSize size, const QString& text);
