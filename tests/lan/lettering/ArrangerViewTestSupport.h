#pragma once
// A layout window shown offscreen with lines of stitched stub objects placed by the test, and
// what the view tests look at: pixels of the screen image, the back bitmaps, screenshots.

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lan/lettering/ImageLayoutCanvas.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TfrmArranger.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/lettering/StitchedStub.h"

namespace arrangertest {

inline constexpr QRgb White = 0xFFFFFFFFu;
inline constexpr QRgb Black = 0xFF000000u;

class ShownArranger : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TfrmArranger>();
    window->resize(783, 596);
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { window.reset(); }

  TfrmArranger& w() { return *window; }
  LayoutViewState& view() { return ArrangerProbe::view(*window); }
  LayoutMouseState& mouse() { return ArrangerProbe::mouse(*window); }
  QImage& screen() { return ArrangerProbe::pbxView(*window)->Image(); }
  int viewWidth() { return ArrangerProbe::pbxView(*window)->width(); }
  int viewHeight() { return ArrangerProbe::pbxView(*window)->height(); }

  // The view at `zoom` with the layout's (0, 0) under its top-left pixel.
  void frameAt(double zoom) {
    view().zoomFactor = zoom;
    view().viewWindow = {0, 0, static_cast<std::int32_t>(viewWidth() * zoom),
                         static_cast<std::int32_t>(viewHeight() * zoom)};
  }

  // A line made at (x, y) with `count` stitched objects of `sizes` in `colour`, appended to the
  // layout (the list made with the first line).
  TEmbLines& addLine(std::int32_t x, std::int32_t y, int count, StubSizes sizes = {}, ColorRef colour = 0,
                     int direction = 0) {
    auto& lines = ArrangerProbe::lineList(*window);
    if (!lines) lines = std::make_unique<LayoutLines>();
    auto line = std::make_unique<TEmbLines>(window->Plugins(), direction, 0, x, y, 0, TDrawParameter{});
    for (int i = 0; i < count; ++i) line->InsertLoaded(makeStitchedStub(sizes, colour));
    lines->push_back(std::move(line));
    return *lines->back();
  }

  // A layout point's pixel on the view.
  LayoutPoint onView(LayoutPoint p) { return LayoutToScreen(p, view()); }
  QRgb pixelAt(LayoutPoint p) { return screen().pixel(p.x, p.y); }

  // With ZV_SCREENSHOT_DIR set, the window's picture is kept there as <name>.png for review.
  void screenshot(const char* name) {
    const char* folder = std::getenv("ZV_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    window->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
  }

  std::unique_ptr<TfrmArranger> window;
};

// How many pixels of `image` inside `box` differ from `other`.
inline int differingPixels(const QImage& image, const QImage& other, QRect box) {
  box = box.intersected(image.rect());
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) count += image.pixel(x, y) != other.pixel(x, y);
  }
  return count;
}

// How many pixels of `image` inside `box` are exactly `colour`.
inline int pixelsOf(const QImage& image, QRgb colour, QRect box) {
  box = box.intersected(image.rect());
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

}  // namespace arrangertest
