#pragma once
// A design on one printed page: the text block (name, stitches, colours, width, height), one
// swatch a colour block with its first stitch, a rule, and below it the stitch drawing scaled
// to fit, optionally with needle marks. The layout is a pure function of the page's metrics,
// the font size and the design's figures; the drawing walks the stitch list once, handing its
// lines and marks to a sink in batches, so a design of any size costs no memory of its size.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/formats/PatternInfo.h"
#include "common/formats/StitchRecord.h"
#include "common/formats/ThreadPalette.h"
#include "common/widgets/PagePrinting.h"

class QPainter;
class QPoint;
class QPrinter;

// The drawing's area on the page: left and top included; right and bottom as worked out.
struct PageBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const PageBox&, const PageBox&) = default;
};

// How the design sits in the drawing area: a design position (x, y), counted from the start
// point at (originX, originY) with y downwards, prints at (x * scale, y * scale), each cut
// toward zero.
struct DesignPlacement {
  double scale = 0.0;  // printer pixels per design unit (0.1 mm)
  std::int64_t originX = 0;
  std::int64_t originY = 0;
};

// What the programs' pages differ in.
struct DesignPagePolicy {
  // A cross at the start point over the drawing: 3 mm each way (30 design units at the page's
  // scale), 3 pixels thick, plain yellow.
  bool originCross = false;
};
inline constexpr DesignPagePolicy ViewerDesignPage{};
inline constexpr DesignPagePolicy SerialPatternPage{.originCross = true};

struct DesignPageLayout {
  int linePitch = 0;  // a: the font size in printer pixels x 1.4
  std::vector<PageItem> items;  // texts, swatches with their first stitches, the rule
  PageBox drawingArea;
  // Nothing when the design has neither width nor height, or the page leaves no room: the
  // page then shows the texts and swatches only.
  std::optional<DesignPlacement> placement;
  // Drawn over the stitches and needle marks (the origin cross).
  std::vector<PageItem> overlay;
};

// The line pitch: the font size in pixels of the page's vertical resolution (rounded, without
// sign) x 1.4, cut toward zero.
int designLinePitch(double fontPointSize, int dpiY);

// The width or height (design units) as the page prints it: millimetres, at most 5 significant
// digits (1234 gives "123.4").
QString printedMillimetres(std::int32_t tenths);

DesignPageLayout layoutDesignPage(const PageMetrics& page, double fontPointSize, const QString& designName,
                                  const PatternInfo& info, std::span<const ColorBlock> blocks,
                                  const DesignPagePolicy& policy = ViewerDesignPage);

// Receives the drawing in printer pixels, in drawing order.
class DesignPageSink {
 public:
  virtual ~DesignPageSink() = default;
  // Connected lines through the points, 2 pixels wide.
  virtual void Polyline(std::span<const QPoint> points, ColorRef colour) = 0;
  // Needle marks: with `plus` each point and its four neighbours, else the one pixel.
  virtual void Marks(std::span<const QPoint> points, ColorRef colour, bool plus) = 0;
};

// The lines in the colours of their blocks (black before the first colour change); the move
// after a jump code is a line only with `jumpLines`. With `needleMarks`, then the marks: one
// black pixel at the start point, a plus after every move that is drawn, yellow in blocks
// whose colour number's low digit is 0..3, black otherwise.
void walkDesignPage(std::span<const StitchRecord> records, const DesignPlacement& placement, bool jumpLines,
                    bool needleMarks, DesignPageSink& sink);

// The whole page on a painter whose font gives the line pitch.
void paintDesignPage(QPainter& painter, const PageMetrics& page, const QString& designName, const PatternInfo& info,
                     std::span<const ColorBlock> blocks, std::span<const StitchRecord> records, bool jumpLines,
                     bool needleMarks, const DesignPagePolicy& policy = ViewerDesignPage);

// The resolution the page is printed at, whatever the printer's own: the text column and the
// swatches' offset are fixed dots, meant for about this resolution.
inline constexpr int DesignPageDotsPerInch = 600;

// Prints the page on `printer` without asking, at DesignPageDotsPerInch; the printer keeps its own
// resolution.
PagePrintResult printDesignPage(QPrinter& printer, const QString& designName, const PatternInfo& info,
                                std::span<const ColorBlock> blocks, std::span<const StitchRecord> records,
                                bool jumpLines, bool needleMarks, const DesignPagePolicy& policy = ViewerDesignPage);
