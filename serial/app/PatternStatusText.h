#pragma once
// The pattern information of the status bar, from the figures the active pattern window
// passes in: "  Stitches:1234  Changes:4  Width:12.3  Height:4.5  +X:6.2  -X:-6.1  +Y:2.3
// -Y:-2.2". Lengths are in tenths of a millimetre and shown in millimetres with '.' in every
// locale.

#include <QString>

#include <cstdint>

struct PatternFigures {
  std::int64_t stitches = 0;
  std::int64_t changes = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t maxX = 0;
  std::int64_t minX = 0;
  std::int64_t maxY = 0;
  std::int64_t minY = 0;
};

QString patternStatusText(const PatternFigures& figures);
