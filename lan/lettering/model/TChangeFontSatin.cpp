// Satin columns and satin arcs of the outline conversion, and the shortening of their inner side.

#include "lan/lettering/model/TChangeFont.h"

void TChangeFont::SatinQuad(std::array<DoublePoint, 4> /*p*/) {}

void TChangeFont::SatinArc(const std::array<DoublePoint, 6>& /*p*/) {}

double TChangeFont::ShorteningRatio() { return 1.0; }
