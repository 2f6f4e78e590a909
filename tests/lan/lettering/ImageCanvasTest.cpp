// The layout canvas over a QImage: the line drawer's pixels (end pixel left out, far ends cut
// without cost), the pen modes on 32-bit pixels, wide pens and the figures the painter draws.
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "lan/lettering/ImageLayoutCanvas.h"

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Black = 0xFF000000u;
constexpr ColorRef BlackPen = 0x00000000;
constexpr ColorRef YellowPen = 0x0000FFFF;  // ColorRef: red in the low byte
constexpr ColorRef RedPen = 0x000000FF;

QImage whiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

int count(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

bool allOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) != 0xFF) return false;
    }
  }
  return true;
}

TEST(image_canvas, ALineLeavesItsEndPixelOut) {
  QImage image = whiteImage(20, 20);
  ImageLayoutCanvas canvas(&image);
  canvas.MoveTo(2, 3);
  canvas.LineTo(12, 3);
  for (int x = 2; x < 12; ++x) EXPECT_EQ(image.pixel(x, 3), Black) << x;
  EXPECT_EQ(image.pixel(12, 3), White);
  EXPECT_EQ(count(image, Black), 10);
  // A line to the pen position itself draws nothing with a 1-pixel pen.
  canvas.LineTo(12, 3);
  EXPECT_EQ(count(image, Black), 10);
}

TEST(image_canvas, LinesWithFarEndsAreCutToTheImage) {
  constexpr int Far = std::numeric_limits<std::int32_t>::max();
  {
    // From (-100, 0) to (100, 200): step k puts (k - 100, k); on a 50 x 150 image that is
    // (x, x + 100) for x = 0 .. 49.
    QImage image = whiteImage(50, 150);
    ImageLayoutCanvas canvas(&image);
    canvas.MoveTo(-100, 0);
    canvas.LineTo(100, 200);
    EXPECT_EQ(count(image, Black), 50);
    for (int x = 0; x < 50; ++x) EXPECT_EQ(image.pixel(x, x + 100), Black) << x;
  }
  {
    // From the far left along row 5 to x = 10: pixels 0 .. 9.
    QImage image = whiteImage(50, 50);
    ImageLayoutCanvas canvas(&image);
    canvas.MoveTo(-Far, 5);
    canvas.LineTo(10, 5);
    EXPECT_EQ(count(image, Black), 10);
    EXPECT_EQ(image.pixel(9, 5), Black);
    EXPECT_EQ(image.pixel(10, 5), White);
  }
  {
    // From far down the diagonal back to (0, 0): (1, 1) .. (49, 49), the end (0, 0) left out.
    QImage image = whiteImage(50, 50);
    ImageLayoutCanvas canvas(&image);
    canvas.MoveTo(Far, Far);
    canvas.LineTo(0, 0);
    EXPECT_EQ(count(image, Black), 49);
    EXPECT_EQ(image.pixel(1, 1), Black);
    EXPECT_EQ(image.pixel(0, 0), White);
  }
  {
    // Half a row per step, leaving through the bottom (or the top) edge on a rounding half:
    // step k is at row round(k / 2), halves up, so rows 0 .. 9 hold k = 0 .. 18 and k = 19
    // would be row 10, the first past the image.
    QImage down = whiteImage(40, 10), up = whiteImage(40, 10);
    ImageLayoutCanvas downward(&down), upward(&up);
    downward.MoveTo(0, 0);
    downward.LineTo(40, 20);
    upward.MoveTo(0, 9);
    upward.LineTo(40, -11);
    EXPECT_EQ(count(down, Black), 19);
    EXPECT_EQ(down.pixel(18, 9), Black);
    EXPECT_EQ(count(up, Black), 19);
    EXPECT_EQ(up.pixel(18, 0), Black);
  }
  {
    // Across the whole 32-bit plane, passing beside the image: nothing.
    QImage image = whiteImage(50, 50);
    ImageLayoutCanvas canvas(&image);
    canvas.MoveTo(-Far, -Far + 1000);
    canvas.LineTo(Far, -Far + 1000);
    canvas.MoveTo(-Far, Far);
    canvas.LineTo(Far - 10, -Far);  // passes far from the image's corner
    EXPECT_EQ(count(image, White), 2500);
  }
}

TEST(image_canvas, PenModesCombineTheColourBytesAndKeepTheAlpha) {
  struct Row {
    LayoutPenMode mode;
    ColorRef pen;
    QRgb on;
    QRgb gives;
  };
  const Row rows[] = {
      {LayoutPenMode::Copy, RedPen, White, 0xFFFF0000u},
      {LayoutPenMode::Xor, YellowPen, White, 0xFF0000FFu},     // FFFFFF ^ FFFF00
      {LayoutPenMode::Xor, YellowPen, 0xFF0000FFu, White},
      {LayoutPenMode::NotXor, BlackPen, White, Black},         // ~(FFFFFF ^ 000000)
      {LayoutPenMode::NotXor, BlackPen, 0xFF123456u, 0xFFEDCBA9u},
      {LayoutPenMode::NotXor, RedPen, White, 0xFFFF0000u},     // ~(FFFFFF ^ FF0000)
  };
  for (const Row& row : rows) {
    QImage image(4, 1, QImage::Format_RGB32);
    image.fill(row.on);
    ImageLayoutCanvas canvas(&image);
    canvas.SetPenColor(row.pen);
    canvas.SetPenMode(row.mode);
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    // The stored words, alpha byte included (QImage::pixel would report an opaque alpha anyway).
    const auto* stored = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    EXPECT_EQ(stored[1], row.gives) << int(row.mode);
    EXPECT_EQ(stored[3], row.on);
  }
}

TEST(image_canvas, FiguresDrawnTwiceInTheXorModesVanish) {
  const QImage start = [] {
    QImage image = whiteImage(120, 90);
    ImageLayoutCanvas canvas(&image);
    canvas.SetPenColor(RedPen);
    canvas.MoveTo(0, 0);
    canvas.LineTo(119, 89);
    canvas.MoveTo(0, 45);
    canvas.LineTo(119, 45);
    return image;
  }();
  struct Figure {
    const char* name;
    int width;
    void (*draw)(ImageLayoutCanvas&);
  };
  const Figure figures[] = {
      {"crossing polyline", 1,
       [](ImageLayoutCanvas& c) {
         c.MoveTo(5, 5);
         c.LineTo(100, 80);
         c.LineTo(100, 5);
         c.LineTo(5, 80);
         c.LineTo(5, 5);
         c.LineTo(-300, 500);
       }},
      {"wide line", 3,
       [](ImageLayoutCanvas& c) {
         c.MoveTo(10, 70);
         c.LineTo(110, 20);
       }},
      {"dot", 6,
       [](ImageLayoutCanvas& c) {
         c.MoveTo(60, 45);
         c.LineTo(60, 45);
       }},
      {"box", 1, [](ImageLayoutCanvas& c) { c.Rectangle(20, 20, 70, 60); }},
      {"ellipse", 1, [](ImageLayoutCanvas& c) { c.Ellipse(10, 10, 90, 70); }},
      {"arc", 2, [](ImageLayoutCanvas& c) { c.Arc(10, 10, 90, 70, 90, 40, 50, 10); }},
  };
  for (const LayoutPenMode mode : {LayoutPenMode::Xor, LayoutPenMode::NotXor}) {
    for (const Figure& figure : figures) {
      QImage image = start.copy();
      ImageLayoutCanvas canvas(&image);
      canvas.SetPenColor(YellowPen);
      canvas.SetPenWidth(figure.width);
      canvas.SetPenMode(mode);
      canvas.SetBrushStyle(LayoutBrushStyle::Clear);
      figure.draw(canvas);
      EXPECT_NE(image, start) << figure.name;
      EXPECT_TRUE(allOpaque(image)) << figure.name;
      figure.draw(canvas);
      EXPECT_EQ(image, start) << figure.name << " mode " << int(mode);
    }
  }
}

TEST(image_canvas, AnArcRunsCounterClockwiseOnTheScreenFromTheFirstRayToTheSecond) {
  // The circle in (0, 0)-(40, 40) from the ray to the right to the ray upward: the upper right
  // quarter only; the other way round, the other three quarters.
  const auto quarters = [](int x3, int y3, int x4, int y4) {
    QImage image = whiteImage(40, 40);
    ImageLayoutCanvas canvas(&image);
    canvas.SetBrushStyle(LayoutBrushStyle::Clear);
    canvas.Arc(0, 0, 40, 40, x3, y3, x4, y4);
    const auto inked = [&image](int left, int top) {
      int n = 0;
      for (int y = top + 2; y < top + 18; ++y) {
        for (int x = left + 2; x < left + 18; ++x) n += image.pixel(x, y) != White;
      }
      return n > 0;
    };
    // upper left, upper right, lower left, lower right
    return std::array<bool, 4>{inked(0, 0), inked(20, 0), inked(0, 20), inked(20, 20)};
  };
  EXPECT_EQ(quarters(40, 20, 20, 0), (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(quarters(20, 0, 40, 20), (std::array<bool, 4>{true, false, true, true}));
}

TEST(image_canvas, AWidePenToItsOwnPositionMakesADiscOfItsWidth) {
  QImage image = whiteImage(40, 40);
  ImageLayoutCanvas canvas(&image);
  canvas.SetPenWidth(6);
  canvas.MoveTo(20, 20);
  canvas.LineTo(20, 20);
  int across = 0, down = 0;
  for (int i = 0; i < 40; ++i) {
    across += image.pixel(i, 20) == Black;
    down += image.pixel(20, i) == Black;
  }
  EXPECT_EQ(across, 6);
  EXPECT_EQ(down, 6);
  EXPECT_EQ(image.pixel(17, 20), Black);
  EXPECT_EQ(image.pixel(22, 20), Black);
  // Round, not square: the box's corners stay white.
  EXPECT_EQ(image.pixel(17, 17), White);
  EXPECT_EQ(image.pixel(22, 22), White);
  // Dots at the ends of the plane are off the image and draw nothing.
  const QImage before = image.copy();
  for (const int far : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
    canvas.MoveTo(far, far);
    canvas.LineTo(far, far);
  }
  EXPECT_EQ(image, before);
}

TEST(image_canvas, ABoxIsOutlinedInsideItsCornersAndFilledWithTheBrush) {
  QImage image = whiteImage(30, 30);
  ImageLayoutCanvas canvas(&image);
  canvas.SetBrushColor(0x0000FF00);  // green
  canvas.Rectangle(10, 10, 20, 15);
  // The far edges are left out: columns 10 and 19, rows 10 and 14.
  EXPECT_EQ(image.pixel(10, 10), Black);
  EXPECT_EQ(image.pixel(19, 14), Black);
  EXPECT_EQ(image.pixel(20, 12), White);
  EXPECT_EQ(image.pixel(15, 15), White);
  EXPECT_EQ(image.pixel(15, 12), 0xFF00FF00u);
  EXPECT_EQ(count(image, Black), 2 * 10 + 2 * 3);
  QImage clear = whiteImage(30, 30);
  ImageLayoutCanvas outline(&clear);
  outline.SetBrushStyle(LayoutBrushStyle::Clear);
  outline.Rectangle(10, 10, 20, 15);
  EXPECT_EQ(clear.pixel(15, 12), White);
  EXPECT_EQ(count(clear, Black), 26);

  // A box from one end of the plane to the other: only its top and bottom rows reach the image.
  constexpr int Far = std::numeric_limits<std::int32_t>::max();
  QImage wide = whiteImage(30, 30);
  ImageLayoutCanvas across(&wide);
  across.SetBrushStyle(LayoutBrushStyle::Clear);
  across.Rectangle(-Far - 1, 5, Far, 10);
  EXPECT_EQ(count(wide, Black), 60);
  EXPECT_EQ(wide.pixel(0, 5), Black);
  EXPECT_EQ(wide.pixel(29, 9), Black);
  across.Ellipse(-Far - 1, -Far - 1, Far, Far);  // far too large to paint: left out
  EXPECT_EQ(count(wide, Black), 60);
}

}  // namespace
