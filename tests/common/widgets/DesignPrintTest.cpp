/*
 * Checks the printed design page: the line pitch taken from the font size and resolution, and the
 * layout of text, rule, colour swatches and drawing area. It also checks how the design is scaled
 * and placed into that area and how stitch records are walked into coloured polylines and needle
 * marks through a sink. Finally it prints to PDF, where a job is always ended even when painting
 * throws. The layout numbers are worked for a 600 dpi page 4800 x 6600 pixels with 10-point text,
 * whose pitch A is 116.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPoint>
#include <QPrinter>

#include <stdexcept>
#include <vector>

#include "common/formats/StitchList.h"
#include "common/widgets/DesignPrint.h"
#include "common/widgets/PagePrinting.h"
#include "tests/support/TempFolder.h"

namespace {

// A page of 4800 x 6600 printer pixels at 600 pixels an inch, text of 10 points:
// a = trunc(round(10 x 600 / 72) x 1.4) = trunc(83 x 1.4) = 116.
constexpr PageMetrics Page{4800, 6600, 600};
// Every row and swatch position below is a multiple of this pitch.
constexpr int A = 116;

// Block i takes thread colour 16 + i and the number 100 x i, which shows up as the swatch label.
std::vector<ColorBlock> blocks(int count) {
  std::vector<ColorBlock> out;
  for (int i = 0; i < count; ++i) out.push_back(ColorBlock{16 + i, 100 * i, 0, i + 1, 0, 0});
  return out;
}

// First text item whose top-left corner is exactly (left, top), or null when there is none.
const PageItem* textAt(const DesignPageLayout& layout, int left, int top) {
  for (const PageItem& item : layout.items)
    if (item.kind == PageItem::Kind::Text && item.left == left && item.top == top) return &item;
  return nullptr;
}

std::vector<PageItem> itemsOf(const DesignPageLayout& layout, PageItem::Kind kind) {
  std::vector<PageItem> out;
  for (const PageItem& item : layout.items)
    if (item.kind == kind) out.push_back(item);
  return out;
}

// What the sink was handed: each polyline with its colour, and every mark point with its colour
// and whether it is a plus.
struct Recorded {
  std::vector<std::vector<QPoint>> lines;
  std::vector<ColorRef> lineColours;
  struct Mark {
    QPoint at;
    ColorRef colour;
    bool plus;
  };
  std::vector<Mark> marks;
};

class RecordingSink final : public DesignPageSink {
 public:
  Recorded got;
  void Polyline(std::span<const QPoint> points, ColorRef colour) override {
    got.lines.emplace_back(points.begin(), points.end());
    got.lineColours.push_back(colour);
  }
  // One call may carry many points; each is stored as its own mark so the tests can index them.
  void Marks(std::span<const QPoint> points, ColorRef colour, bool plus) override {
    for (const QPoint& p : points) got.marks.push_back({p, colour, plus});
  }
};

StitchList records(std::initializer_list<StitchRecord> list) {
  StitchList out;
  for (StitchRecord r : list) out.Append(r);
  return out;
}

QString pdfPath(const TempFolder& dir, const char* name) { return QString::fromStdString((dir / name).string()); }

}  // namespace

TEST(DesignPrint, LinePitch) {
  EXPECT_EQ(designLinePitch(10, 600), 116);
  EXPECT_EQ(designLinePitch(-10, 600), 116);  // the size is taken without its sign
  // 9 x 96 / 72 = 12 px, and 12 x 1.4 = 16.8 is cut to 16.
  EXPECT_EQ(designLinePitch(9, 96), 16);      // 12 px x 1.4 = 16.8
  // A resolution of 0 gives pitch 0 rather than failing.
  EXPECT_EQ(designLinePitch(10, 0), 0);
  // Rounded to the nearest pixel, not cut: 10 x 1200 / 72 = 166.67 gives 167, 167 x 1.4 = 233.8.
  EXPECT_EQ(designLinePitch(10, 1200), 233);
  EXPECT_EQ(designLinePitch(-10, 1200), 233);
}

TEST(DesignPrint, TextBlockRuleAndDrawingArea) {
  PatternInfo info;
  info.stitches = 5024;
  info.colorChanges = 3;
  info.width = 1234;
  info.height = 80;
  const DesignPageLayout layout = layoutDesignPage(Page, 10, QStringLiteral("ABC.tap"), info, {});
  EXPECT_EQ(layout.linePitch, A);
  const struct {
    int y;
    const char* text;
  } lines[] = {
      {0, "Pattern name : ABC.tap"},
      {2 * A, "     Stitches : 5024"},
      {3 * A, "     Color    : 3"},
      {4 * A, "     Width    : 123.4"},
      {5 * A, "     Height   : 8"},
  };
  // The texts sit at x 194 on rows 0 and 2A to 5A, leaving row A blank; width 1234 tenths prints
  // as 123.4, height 80 as 8.
  for (const auto& line : lines) {
    const PageItem* item = textAt(layout, 194, line.y);
    ASSERT_NE(item, nullptr) << line.text;
    EXPECT_EQ(item->text, QString::fromLatin1(line.text));
    EXPECT_FALSE(item->whiteBackground);
  }
  const std::vector<PageItem> rules = itemsOf(layout, PageItem::Kind::Line);
  ASSERT_EQ(rules.size(), 1u);
  // One black rule across the full page width at 12 x A = 1392.
  EXPECT_EQ(QLine(rules[0].left, rules[0].top, rules[0].right, rules[0].bottom), QLine(0, 12 * A, 4800, 12 * A));
  EXPECT_EQ(rules[0].colour, QColor(Qt::black));
  // 4800 x 10 / 13 = 3692 (cut), 6600 x 10 / 13 = 5076.
  EXPECT_EQ(layout.drawingArea, (PageBox{0, 14 * A, 3692, 5076}));
}

TEST(DesignPrint, MillimetresWithFiveSignificantDigits) {
  const struct {
    std::int32_t tenths;
    const char* text;
  } cases[] = {{1234, "123.4"}, {0, "0"}, {40, "4"}, {7, "0.7"}, {123456, "12346"}, {99999, "9999.9"}};
  for (const auto& c : cases) EXPECT_EQ(printedMillimetres(c.tenths), QString::fromLatin1(c.text)) << c.tenths;
}

TEST(DesignPrint, SwatchesTenToAColumn) {
  const std::vector<ColorBlock> list = blocks(25);
  const DesignPageLayout layout = layoutDesignPage(Page, 10, QStringLiteral("x.tap"), PatternInfo{}, list);
  const std::vector<PageItem> fills = itemsOf(layout, PageItem::Kind::Fill);
  ASSERT_EQ(fills.size(), 25u);
  // Column width 4800 / 10 = 480, swatch width 4800 / 40 = 120, first left 2 x 480 + 100.
  const struct {
    int block, left, top;
  } expected[] = {{0, 1060, A},      {9, 1060, 10 * A},  {10, 1540, A},
                  {19, 1540, 10 * A}, {20, 2020, A},      {24, 2020, 5 * A}};
  for (const auto& e : expected) {
    const PageItem& fill = fills[static_cast<std::size_t>(e.block)];
    EXPECT_EQ(fill.left, e.left) << e.block;
    EXPECT_EQ(fill.top, e.top) << e.block;
    EXPECT_EQ(fill.right, e.left + 120) << e.block;
    // A swatch is one pitch tall less a pixel, so swatches in a column do not touch.
    EXPECT_EQ(fill.bottom, e.top + A - 1) << e.block;
    const ColorRef colour = ThreadPalette[static_cast<std::size_t>(16 + e.block)];
    EXPECT_EQ(fill.colour, QColor(redOf(colour), greenOf(colour), blueOf(colour))) << e.block;
    // The first stitch in eight places, on white, at the swatch's top right.
    const PageItem* label = textAt(layout, e.left + 120, e.top);
    ASSERT_NE(label, nullptr) << e.block;
    EXPECT_TRUE(label->whiteBackground);
    EXPECT_EQ(label->text, QString::number(100 * e.block).rightJustified(8, QLatin1Char(' '))) << e.block;
  }
  int perColumn[3] = {0, 0, 0};
  // The column index comes from the distance past the first column's left edge, in steps of 480.
  for (const PageItem& fill : fills) ++perColumn[(fill.left - 1060) / 480];
  EXPECT_EQ(perColumn[0], 10);
  EXPECT_EQ(perColumn[1], 10);
  EXPECT_EQ(perColumn[2], 5);
}

TEST(DesignPrint, PlacementOfTheDrawing) {
  PatternInfo info;
  info.width = 1000;
  info.height = 500;
  info.minX = -400;
  info.maxX = 600;
  info.maxY = 300;
  info.minY = -200;
  const DesignPageLayout layout = layoutDesignPage(Page, 10, QString(), info, {});
  // The drawing area runs from 14 x A = 1624 down to 5076, which is where 1624 comes from in the
  // sums.
  ASSERT_TRUE(layout.placement);
  // s = min(3692 / 1000, (5076 - 1624) / 500) = 3.692;
  // x = trunc(400 + (3692 - 1000 s 5/7) 0.5 / s) = trunc(542.857) = 542;
  // y = trunc(300 + (1624 + 5076 - 500 s) 5/7 / s) = trunc(1239.096) = 1239.
  EXPECT_DOUBLE_EQ(layout.placement->scale, 3.692);
  EXPECT_EQ(layout.placement->originX, 542);
  EXPECT_EQ(layout.placement->originY, 1239);
}

TEST(DesignPrint, NoExtentNeverDivides) {
  PatternInfo info;
  info.stitches = 1;
  const std::vector<ColorBlock> list = blocks(2);
  const DesignPageLayout none = layoutDesignPage(Page, 10, QStringLiteral("dot.tap"), info, list);
  // Zero width and height would divide by zero, so no placement is made, though text and swatches
  // still are.
  EXPECT_FALSE(none.placement);
  EXPECT_EQ(itemsOf(none, PageItem::Kind::Fill).size(), 2u);
  EXPECT_NE(textAt(none, 194, 5 * A), nullptr);

  // A flat design (height 0) is fitted by its width alone: s = 3692 / 100.
  info.width = 100;
  info.maxX = 100;
  const DesignPageLayout flat = layoutDesignPage(Page, 10, QStringLiteral("line.tap"), info, list);
  ASSERT_TRUE(flat.placement);
  // 3692 / 100 = 36.92; the zero height plays no part.
  EXPECT_DOUBLE_EQ(flat.placement->scale, 36.92);

  // A page too small for the drawing area has none either.
  const DesignPageLayout tiny = layoutDesignPage(PageMetrics{10, 10, 600}, 10, QString(), info, list);
  // A 10 x 10 page leaves no drawing area below the text block.
  EXPECT_FALSE(tiny.placement);
}

TEST(DesignPrint, LinesAndNeedleMarks) {
  // Start at (100, 200) design units, 2 pixels a unit: the start point prints at (200, 400).
  const DesignPlacement at{2.0, 100, 200};
  const StitchList list =
      records({StitchRecord::ColourChange(18), StitchRecord::Move(10, 0), StitchRecord::ColourChange(21),
               StitchRecord::Move(0, 10), StitchRecord::End()});
  RecordingSink sink;
  walkDesignPage(list.Records(), at, true, true, sink);
  ASSERT_EQ(sink.got.lines.size(), 2u);
  // Move(10, 0) at 2 px a unit goes from (200, 400) to (220, 400); each colour change starts a new
  // polyline.
  EXPECT_EQ(sink.got.lines[0], (std::vector<QPoint>{{200, 400}, {220, 400}}));
  EXPECT_EQ(sink.got.lineColours[0], ThreadPalette[18]);
  // The design's y points up, the page's down.
  EXPECT_EQ(sink.got.lines[1], (std::vector<QPoint>{{220, 400}, {220, 380}}));
  EXPECT_EQ(sink.got.lineColours[1], ThreadPalette[21]);
  ASSERT_EQ(sink.got.marks.size(), 3u);
  // One black pixel at the start; colour 18 (18 mod 16 = 2) gives yellow marks, 21 black ones.
  EXPECT_EQ(sink.got.marks[0].at, QPoint(200, 400));
  EXPECT_EQ(sink.got.marks[0].colour, 0x00000000u);
  EXPECT_FALSE(sink.got.marks[0].plus);
  EXPECT_EQ(sink.got.marks[1].at, QPoint(220, 400));
  // This mark is the first needle point in colour 18, drawn as a plus.
  EXPECT_EQ(sink.got.marks[1].colour, 0x0000FFFFu);  // red 255, green 255, blue 0
  EXPECT_TRUE(sink.got.marks[1].plus);
  EXPECT_EQ(sink.got.marks[2].at, QPoint(220, 380));
  EXPECT_EQ(sink.got.marks[2].colour, 0x00000000u);
  EXPECT_TRUE(sink.got.marks[2].plus);

  // Without needle marks none come.
  RecordingSink plain;
  // The lines are drawn the same; only the marks are left out.
  walkDesignPage(list.Records(), at, true, false, plain);
  EXPECT_TRUE(plain.got.marks.empty());
}

TEST(DesignPrint, JumpsFollowTheJumpLineSwitch) {
  const DesignPlacement at{2.0, 100, 200};
  const StitchList list = records({StitchRecord::ColourChange(40), StitchRecord::JumpMarker(),
                                   StitchRecord::Move(10, 0), StitchRecord::Move(5, 0), StitchRecord::End()});
  RecordingSink shown;
  walkDesignPage(list.Records(), at, true, true, shown);
  ASSERT_EQ(shown.got.lines.size(), 1u);
  // With jumps shown, the jump's move joins the line, so one polyline passes through all three
  // points and each point gets a mark.
  EXPECT_EQ(shown.got.lines[0], (std::vector<QPoint>{{200, 400}, {220, 400}, {230, 400}}));
  EXPECT_EQ(shown.got.marks.size(), 3u);

  // Off: the move after the jump code only moves the pen and gets no mark.
  RecordingSink hidden;
  walkDesignPage(list.Records(), at, false, true, hidden);
  ASSERT_EQ(hidden.got.lines.size(), 1u);
  // The line begins where the jump left the pen; only the start pixel and the last point are
  // marked.
  EXPECT_EQ(hidden.got.lines[0], (std::vector<QPoint>{{220, 400}, {230, 400}}));
  ASSERT_EQ(hidden.got.marks.size(), 2u);
  EXPECT_EQ(hidden.got.marks[0].at, QPoint(200, 400));
  EXPECT_EQ(hidden.got.marks[1].at, QPoint(230, 400));
}

TEST(PagePrinting, PrintsToPdfAndAlwaysEndsTheJob) {
  TempFolder dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfPath(dir, "page.pdf"));
  PatternInfo info;  // a design of no extent: texts and swatches only
  const std::vector<ColorBlock> list = blocks(3);
  const StitchList stitches = records({StitchRecord::ColourChange(18), StitchRecord::End()});
  PageMetrics seen;
  // The callback receives the printer's page metrics, which are recorded here to check the
  // resolution passed in.
  const PagePrintResult printed = printOnePage(printer, [&](QPainter& painter, const PageMetrics& page) {
    seen = page;
    paintDesignPage(painter, page, QStringLiteral("flat.tap"), info, list, stitches.Records(), true, true);
  });
  EXPECT_TRUE(printed.completed) << printed.error.toStdString();
  EXPECT_GT(seen.width, 0);
  EXPECT_EQ(seen.dpiY, printer.logicalDpiY());
  const std::string pdf = readBytes(dir / "page.pdf");
  // A complete PDF starts with %PDF- and ends with %%EOF, so both show the job was finished.
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);

  // A page that fails part-way still ends the job and the next job runs; the half-drawn file
  // never takes the chosen name, and its temporary file is gone.
  printer.setOutputFileName(pdfPath(dir, "broken.pdf"));
  const PagePrintResult broken =
      printOnePage(printer, [](QPainter&, const PageMetrics&) { throw std::runtime_error("out of paper"); });
  EXPECT_TRUE(broken.started);
  EXPECT_FALSE(broken.completed);
  EXPECT_EQ(broken.error, QStringLiteral("out of paper"));
  // The failed page leaves nothing under the chosen name and no hidden temporary file in the
  // folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "broken.pdf"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  // The printer keeps the name it was given, so the next job only has to set a new one.
  EXPECT_EQ(printer.outputFileName(), pdfPath(dir, "broken.pdf"));
  printer.setOutputFileName(pdfPath(dir, "again.pdf"));
  EXPECT_TRUE(printOnePage(printer, [](QPainter&, const PageMetrics&) {}).completed);

  // A printer that cannot start tells so.
  printer.setOutputFileName(pdfPath(dir, "missing-folder/page.pdf"));
  // A folder that does not exist stops the job before any page starts, and the error text says so.
  const PagePrintResult refused = printOnePage(printer, [](QPainter&, const PageMetrics&) {});
  EXPECT_FALSE(refused.started);
  EXPECT_FALSE(refused.error.isEmpty());
}
