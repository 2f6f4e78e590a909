#include "common/widgets/DesignPrint.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "common/core/NumberText.h"
#include "common/formats/DesignDrawing.h"
#include "common/widgets/Messages.h"

namespace {

QColor colourOf(ColorRef colour) { return QColor(redOf(colour), greenOf(colour), blueOf(colour)); }

int toPixel(double value) {
  const std::int64_t cut = truncateToInt64(value);
  return static_cast<int>(std::clamp<std::int64_t>(cut, INT_MIN / 2, INT_MAX / 2));
}

// Joins the walk's segments into polylines and its points into marks, in batches.
class PageCollector final : public DrawingSink {
 public:
  explicit PageCollector(DesignPageSink& sink) : sink_(sink) {}

  void Segments(std::span<const DrawnSegment> segments) override {
    for (const DrawnSegment& s : segments) {
      const QPoint from(toPixel(s.x0), toPixel(s.y0));
      const QPoint to(toPixel(s.x1), toPixel(s.y1));
      if (count_ == 0 || s.colour != lineColour_ || line_[count_ - 1] != from) {
        FlushLine();
        lineColour_ = s.colour;
        line_[count_++] = from;
      }
      // A point that repeats the last adds nothing to the line.
      if (line_[count_ - 1] != to) line_[count_++] = to;
      if (count_ == line_.size()) {
        const QPoint last = line_[count_ - 1];
        FlushLine();
        line_[count_++] = last;
      }
    }
  }

  void Points(std::span<const DrawnPoint> points) override {
    for (const DrawnPoint& p : points) {
      // The start point (the walk's first point) is one pixel; every later point a plus.
      const bool plus = firstMarkSeen_;
      firstMarkSeen_ = true;
      if (marks_ > 0 && (p.colour != markColour_ || plus != markPlus_)) FlushMarks();
      markColour_ = p.colour;
      markPlus_ = plus;
      mark_[marks_++] = QPoint(toPixel(p.x), toPixel(p.y));
      if (marks_ == mark_.size()) FlushMarks();
    }
  }

  void FlushLine() {
    if (count_ >= 2) sink_.Polyline(std::span<const QPoint>(line_.data(), count_), lineColour_);
    count_ = 0;
  }
  void FlushMarks() {
    if (marks_ > 0) sink_.Marks(std::span<const QPoint>(mark_.data(), marks_), markColour_, markPlus_);
    marks_ = 0;
  }

 private:
  DesignPageSink& sink_;
  std::array<QPoint, 4096> line_{};
  std::size_t count_ = 0;
  ColorRef lineColour_ = 0;
  std::array<QPoint, 4096> mark_{};
  std::size_t marks_ = 0;
  ColorRef markColour_ = 0;
  bool markPlus_ = false;
  bool firstMarkSeen_ = false;
};

class PainterSink final : public DesignPageSink {
 public:
  explicit PainterSink(QPainter& painter) : painter_(painter) {}
  void Polyline(std::span<const QPoint> points, ColorRef colour) override {
    painter_.setPen(QPen(colourOf(colour), 2));
    painter_.drawPolyline(points.data(), static_cast<int>(points.size()));
  }
  void Marks(std::span<const QPoint> points, ColorRef colour, bool plus) override {
    // A plus is a row of three pixels and a column of three through the same middle: two
    // rectangles, all of a batch filled in one go.
    rects_.clear();
    for (const QPoint& p : points) {
      if (plus) {
        rects_.emplace_back(p.x() - 1, p.y(), 3, 1);
        rects_.emplace_back(p.x(), p.y() - 1, 1, 3);
      } else {
        rects_.emplace_back(p.x(), p.y(), 1, 1);
      }
    }
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colourOf(colour));
    painter_.drawRects(rects_.data(), static_cast<int>(rects_.size()));
  }

 private:
  QPainter& painter_;
  std::vector<QRect> rects_;
};

DesignWalk walkFor(const DesignPlacement& placement, bool jumpLines) {
  DesignWalk walk;
  walk.originX = placement.originX;
  walk.originY = placement.originY;
  walk.mapping.multiply = placement.scale;
  walk.jumpLines = jumpLines;
  walk.stopAtEnd = false;  // the end code and other codes are passed over
  walk.keepPenAtTrailingColourChange = false;  // every colour change sets the pen
  return walk;
}

}  // namespace

int designLinePitch(double fontPointSize, int dpiY) {
  const double pixels = std::fabs(std::round(fontPointSize * dpiY / 72.0));
  return static_cast<int>(std::trunc(pixels * 1.4));
}

QString printedMillimetres(std::int32_t tenths) { return QString::fromStdString(generalNumberText(tenths * 0.1, 5)); }

DesignPageLayout layoutDesignPage(const PageMetrics& page, double fontPointSize, const QString& designName,
                                  const PatternInfo& info, std::span<const ColorBlock> blocks,
                                  const DesignPagePolicy& policy) {
  DesignPageLayout layout;
  const int a = designLinePitch(fontPointSize, page.dpiY);
  layout.linePitch = a;
  const QString blank = QStringLiteral(" ");
  constexpr int TextLeft = 194;
  // A name longer than the page is wide is squeezed onto it, never cut.
  PageItem name = PageItem::Text(TextLeft, 0, message(MessageId::SGaramei) + blank + designName);
  name.fitWidth = std::max(1, page.width - TextLeft);
  layout.items.push_back(name);
  layout.items.push_back(
      PageItem::Text(TextLeft, 2 * a, message(MessageId::SHarisuu) + blank + QString::number(info.stitches)));
  layout.items.push_back(
      PageItem::Text(TextLeft, 3 * a, message(MessageId::SIrokaesuu) + blank + QString::number(info.colorChanges)));
  layout.items.push_back(PageItem::Text(TextLeft, 4 * a, message(MessageId::SHaba) + blank + printedMillimetres(info.width)));
  layout.items.push_back(
      PageItem::Text(TextLeft, 5 * a, message(MessageId::STakasa) + blank + printedMillimetres(info.height)));

  // Swatches: ten to a column, columns a tenth of the page apart.
  const int columnWidth = page.width / 10;
  const int swatchWidth = page.width / 40;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const int column = static_cast<int>(i / 10);
    const int row = static_cast<int>(i % 10);
    const int left = 2 * columnWidth + 100 + column * columnWidth;
    const int right = left + swatchWidth;
    const int top = a * (row + 1);
    const int bottom = top + a - 1;
    const ColorRef colour = ThreadPalette[static_cast<std::uint8_t>(blocks[i].color)];
    layout.items.push_back(PageItem::Fill(left, top, right, bottom, colourOf(colour)));
    PageItem number = PageItem::Text(right, top, QString::asprintf("%8d", blocks[i].firstStitch), true);
    // The last column's numbers end at the page's edge: squeezed onto it, never cut.
    if (right < page.width) number.fitWidth = page.width - right;
    layout.items.push_back(number);
  }
  layout.items.push_back(PageItem::Line(0, 12 * a, page.width, 12 * a, Qt::black));

  const PageBox area{0, 14 * a, page.width * 10 / 13, page.height * 10 / 13};
  layout.drawingArea = area;

  // The scale fits the design's width into the area's right edge and its height into the
  // area's height. A design without extent in one direction is fitted by the other; one
  // without any extent (or a page without room) is not drawn.
  const double w = info.width;
  const double h = info.height;
  const double room = area.bottom - area.top;
  double s = 0.0;
  if (area.right <= 0 || room <= 0) {
    s = 0.0;
  } else if (w > 0 && h > 0) {
    s = std::min(area.right / w, room / h);
  } else if (w > 0) {
    s = area.right / w;
  } else if (h > 0) {
    s = room / h;
  }
  if (s > 0.0 && std::isfinite(s)) {
    // The design's left edge lands at (R - 5/7 w s) / 2 and its top at 5/7 (T + B - h s):
    // not centred, as the page has always been laid out.
    DesignPlacement placement;
    placement.scale = s;
    placement.originX = truncateToInt64(-info.minX + (area.right - w * s * 5.0 / 7.0) * 0.5 / s);
    placement.originY = truncateToInt64(info.maxY + (area.top + area.bottom - h * s) * 5.0 / 7.0 / s);
    layout.placement = placement;
    if (policy.originCross) {
      // Three lines each way, one pixel apart; on paper a plain yellow cross (no inverted pixels).
      const int o = toPixel(static_cast<double>(placement.originX) * s);
      const int r = toPixel(static_cast<double>(placement.originY) * s);
      const int arm = toPixel(30.0 * s);
      const QColor yellow(255, 255, 0);
      layout.overlay.push_back(PageItem::Fill(o - arm, r - 1, o + arm + 1, r + 2, yellow));
      layout.overlay.push_back(PageItem::Fill(o - 1, r - arm, o + 2, r + arm + 1, yellow));
    }
  }
  return layout;
}

void walkDesignPage(std::span<const StitchRecord> records, const DesignPlacement& placement, bool jumpLines,
                    bool needleMarks, DesignPageSink& sink) {
  const DesignWalk walk = walkFor(placement, jumpLines);
  {
    PageCollector lines(sink);
    WalkDesignLines(records, walk, lines);
    lines.FlushLine();
  }
  if (needleMarks) {
    PageCollector marks(sink);
    WalkNeedlePoints(records, walk, marks);
    marks.FlushMarks();
  }
}

void paintDesignPage(QPainter& painter, const PageMetrics& page, const QString& designName, const PatternInfo& info,
                     std::span<const ColorBlock> blocks, std::span<const StitchRecord> records, bool jumpLines,
                     bool needleMarks, const DesignPagePolicy& policy) {
  const DesignPageLayout layout =
      layoutDesignPage(page, fontPointSizeOf(painter, page), designName, info, blocks, policy);
  drawPageItems(painter, layout.items);
  if (!layout.placement) return;
  painter.save();
  PainterSink sink(painter);
  walkDesignPage(records, *layout.placement, jumpLines, needleMarks, sink);
  painter.restore();
  drawPageItems(painter, layout.overlay);
}

PagePrintResult printDesignPage(QPrinter& printer, const QString& designName, const PatternInfo& info,
                                std::span<const ColorBlock> blocks, std::span<const StitchRecord> records,
                                bool jumpLines, bool needleMarks, const DesignPagePolicy& policy) {
  return printPagesAt(printer, DesignPageDotsPerInch, [&](QPainter& painter, const PageMetrics& page, const NextPage&) {
    paintDesignPage(painter, page, designName, info, blocks, records, jumpLines, needleMarks, policy);
  });
}
