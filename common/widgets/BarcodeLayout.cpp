/*
 * Computes a barcode's geometry in integer pixels. layOut sizes the bars from the element string,
 * by thirds for a customer barcode and by element widths otherwise, and checks the resulting box
 * against the largest picture. It then centres bars and symbol text on each other, lays the bars
 * out left to right, and adds the optional frame and the places of the upper and lower comments.
 */
#include "common/widgets/BarcodeLayout.h"

#include <algorithm>

namespace barcode {

namespace {

bool withinSide(std::int64_t value) { return value >= -MaxPictureSide && value <= MaxPictureSide; }

// The offset of a comment of `width` in a box `totalWidth` wide.
int commentOffset(TLocation location, int totalWidth, int width) {
  int offset = 0;
  // Integer division places a centred comment; one wider than the box gives a negative offset,
  // which is raised to 0 so the comment starts at the box's left.
  if (location == locCenter) offset = (totalWidth - width) / 2;
  if (location == locRight) offset = totalWidth - width;
  return std::max(offset, 0);
}

// Customer barcode: the rectangles of the thirds of every position.
void customerBars(const std::string& elements, int scale, int x0, int y0, int offset, std::vector<BarRect>& bars) {
  for (std::size_t p = 0; p < elements.size(); ++p) {
    // Each digit 0..7 picks its thirds by bit, each third 2*scale high: 4 the top, 2 the middle, 1
    // the bottom. At scale 2, '5' gives the top and bottom rectangles.
    const int digit = elements[p] - '0';
    if (digit < 0 || digit > 7) continue;
    // Position p spans scale pixels starting one position to its left, so position 0 lies left of
    // x0 + offset.
    const int left = x0 + offset + scale * (static_cast<int>(p) - 1);
    const int right = x0 + offset + scale * static_cast<int>(p);
    if (digit & 4) bars.push_back({left, y0, right, y0 + 2 * scale});
    if (digit & 2) bars.push_back({left, y0 + 2 * scale, right, y0 + 4 * scale});
    if (digit & 1) bars.push_back({left, y0 + 4 * scale, right, y0 + 6 * scale});
  }
}

}  // namespace

int elementWidth(TBarTypes type, char digit, int scale, int elementRatio) {
  if (digit < '0' || digit > '7') return 0;
  // Digit d spans d/2+1 modules: '0' and '1' one, '2' and '3' two, up to four for '7'.
  const int modules = (digit - '0') / 2 + 1;
  const int width = modules * scale;
  // In two-width types a wide element is scaled by ratio/20: two modules at scale 3 with ratio 25
  // give 25*6/20 = 7.
  if (modules > 1 && isTwoWidthType(type)) return elementRatio * width / 20;
  return width;
}

int clampedFrame(const BarRect& box, int wanted) {
  // Half the smaller side less one: a 20 x 10 box allows at most 4, and a box 2 pixels high allows
  // none.
  int most = std::min((box.bottom - box.top) / 2, (box.right - box.left) / 2);
  if (most > 0) --most;
  if (most <= 0) return 0;
  return std::min(wanted, most);
}

std::vector<BarRect> frameRects(const BarRect& box, int frame) {
  const auto [l, t, r, b] = box;
  const int f = frame;
  // The top and bottom strips span the full width and the side strips fill only between them, so
  // no pixel is covered twice.
  return {{l, t, r, t + f}, {l, b - f, r, b}, {l, t + f, l + f, b - f}, {r - f, t + f, r, b - f}};
}

BarPoint placeForRotation(int angle, int left, int top, int totalWidth, int totalHeight, int controlWidth,
                          int controlHeight) {
  // At 90 degrees, left 10, top 20 and a box 50 x 30 in a control 200 wide give (20, 200-10-30) =
  // (20, 160).
  switch (angle) {
    case 90:
      return {top, controlWidth - left - totalHeight};
    case 180:
      return {controlWidth - left - totalWidth, controlHeight - top - totalHeight};
    case 270:
      return {controlHeight - top - totalWidth, left};
    default:
      return {left, top};
  }
}

Layout layOut(const LayoutInput& in) {
  Layout out;
  out.barHeight = in.barHeight;
  out.barFrame = in.barFrame;
  const int tw = in.symbol.width;
  const int th = in.symbol.height;
  // Scale is kept within 1..10 and the ratio within 20..30, whatever the settings hold.
  const int scale = std::clamp(in.scale, 1, 10);
  const int ratio = std::clamp(in.elementRatio, 20, 30);

  // Bars: their width W and height H.
  std::int64_t w = 0;
  std::int64_t h = 0;
  if (in.barType == cbarCUSTOMER) {
    w = customerBarWidth(in.elements, scale);
    h = 6 * scale;
  } else {
    for (char digit : in.elements) w += elementWidth(in.barType, digit, scale, ratio);
    // Bars are at least 6 pixels high: with text 12 high, a height of 15 is raised to 18, leaving
    // 6 for the bars.
    if (out.barHeight < th + 6) out.barHeight = th + 6;
    h = std::int64_t{out.barHeight} - th;
  }
  // Bars that are empty or wider than the largest side return a layout that is not drawable.
  if (w <= 0) return out;
  if (w > MaxPictureSide) return out;
  const int W = static_cast<int>(w);
  const int H = static_cast<int>(h);
  out.barsHeight = H;
  out.barWidth = std::max(tw, W);
  if (in.barType == cbarCUSTOMER) out.barHeight = H + th;

  // Totals are summed in 64 bits, so huge or negative spaces cannot overflow before the side and
  // area checks.
  const std::int64_t totalW = std::int64_t{in.spaceLeft} + out.barWidth + in.spaceRight;
  const std::int64_t totalH = std::int64_t{in.spaceUp} + out.barHeight + in.spaceDown;
  if (totalW <= 0 || totalH <= 0 || totalW > MaxPictureSide || totalH > MaxPictureSide ||
      totalW * totalH > MaxPictureArea || !withinSide(in.barLeft) || !withinSide(in.barTop))
    return out;
  out.totalWidth = static_cast<int>(totalW);
  out.totalHeight = static_cast<int>(totalH);
  out.box = {in.barLeft, in.barTop, in.barLeft + out.totalWidth, in.barTop + out.totalHeight};

  // Bars and text centred on each other.
  int bx = 0;
  int tx = 0;
  // The narrower of bars and text is moved right by half the difference: bars 100 wide and text 60
  // wide put the text 20 in.
  if (tw < W)
    tx = (W - tw) / 2;
  else
    bx = (tw - W) / 2;
  const int x0 = in.barLeft + in.spaceLeft;
  const int y0 = in.barTop + in.spaceUp;
  if (in.barType == cbarCUSTOMER) {
    customerBars(in.elements, scale, x0, y0, bx, out.bars);
  } else {
    for (char digit : in.elements) {
      const int width = elementWidth(in.barType, digit, scale, ratio);
      // Odd digits are bars and even digits gaps; bx advances by each element's width either way.
      if ((digit - '0') % 2 == 1) out.bars.push_back({x0 + bx, y0, x0 + bx + width, y0 + H});
      bx += width;
    }
  }
  out.symbolAt = {x0 + tx, y0 + H};

  if (out.barFrame != 0) {
    // An ITF frame encloses just the bars; any other encloses the box less the heights of the
    // upper and lower comments.
    const BarRect box = in.barType == cbarITF
                            ? BarRect{in.barLeft, y0, in.barLeft + out.totalWidth, y0 + H}
                            : BarRect{in.barLeft, in.barTop + in.commentUp.height, in.barLeft + out.totalWidth,
                                      in.barTop + out.totalHeight - in.commentDown.height};
    out.barFrame = clampedFrame(box, out.barFrame);
    if (out.barFrame > 0) out.frame = frameRects(box, out.barFrame);
  }

  // The upper comment starts at the box's top, and the lower one ends at its bottom.
  out.commentUpAt = {in.barLeft + commentOffset(in.commentUpLoc, out.totalWidth, in.commentUp.width), in.barTop};
  out.commentDownAt = {in.barLeft + commentOffset(in.commentDownLoc, out.totalWidth, in.commentDown.width),
                       in.barTop + out.totalHeight - in.commentDown.height};
  out.drawable = true;
  return out;
}

}  // namespace barcode
