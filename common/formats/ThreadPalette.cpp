#include "common/formats/ThreadPalette.h"

PaletteGridGeometry paletteGridGeometry(int width, int height) {
  PaletteGridGeometry g;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  g.cellWidth = width / 16;
  g.cellHeight = height / 16;
  g.left = (width - 16 * g.cellWidth) / 2;
  g.top = (height - 16 * g.cellHeight) / 2;
  return g;
}

std::optional<int> paletteGridHit(int width, int height, int x, int y) {
  const PaletteGridGeometry g = paletteGridGeometry(width, height);
  // Points left of or above the surface (a drag that left it) pick nothing.
  if (!g.HasCells() || x < 0 || y < 0) return std::nullopt;
  // Division truncates toward zero, so a point in the left or top margin lands in cell 0.
  const int column = (x - g.left) / g.cellWidth;
  const int row = (y - g.top) / g.cellHeight;
  // A margin wider than a cell (surfaces under 32 pixels) would give a negative cell: none.
  if (column < 0 || row < 0 || column >= 16 || row >= 16) return std::nullopt;
  return column + 16 * row;
}
