#pragma once
// A layout object with sizes chosen by the test, for the tests of object lines, their drag
// preview and the edit actions: it loads nothing and places itself by plain rules.
//
// Across (directions 0 and 2): the pen (x, y) is the object's left end on the base line; the
// anchor is (x + w/2, y), the box (x, y - top, x + w, y - bottom), and the pen moves on by w.
// Down (direction 1): the pen is the object's top middle; the anchor is (x, y + h/2), the box
// (x - w/2, y, x + w/2, y + h), and the pen moves on by h. UpdateBox puts the box around the
// anchor by the same rules.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lan/lettering/model/TEmbroidery.h"

struct StubSizes {
  std::int32_t width = 100;
  std::int32_t height = 100;
  std::int32_t top = 50;
  std::int32_t bottom = -50;
  int kind = DesignKind;
  int fontKind = 0;
  ColorRef colour = 0x80000000u;
  // Design extents for the chained direction (y upwards, first stitch at 0, 0).
  std::int32_t maxX = 50, minX = -50, maxY = 50, minY = -50, endX = 0, endY = 0;
};

class StubObject : public TEmbroidery {
 public:
  explicit StubObject(StubSizes sizes, std::string fileName = "stub.tap")
      : TEmbroidery(std::move(fileName), LayoutPoint{0, 0}, 2, 0), sizes_(sizes) {}

  bool SaveTo(TDataWrite&) const override { return true; }
  int Load(const PluginBinder&, int) override { return 0; }
  LayoutPoint Place(std::int32_t x, std::int32_t y, int mode) override {
    const StubSizes& s = sizes_;
    if (mode == VerticalMode) {
      setAnchor({x, y + s.height / 2});
      setBox({x - s.width / 2, y, x + s.width / 2, y + s.height});
      return {x, y + s.height};
    }
    setAnchor({x + s.width / 2, y});
    setBox({x, y - s.top, x + s.width, y - s.bottom});
    return {x + s.width, y};
  }
  void UpdateBox(int mode) override {
    const StubSizes& s = sizes_;
    const LayoutPoint a = anchor();
    if (mode == VerticalMode) {
      setBox({a.x - s.width / 2, a.y - s.height / 2, a.x + s.width / 2, a.y + s.height / 2});
    } else {
      setBox({a.x - s.width / 2, a.y - s.top, a.x + s.width / 2, a.y - s.bottom});
    }
  }
  void SetPosition(std::int32_t x, std::int32_t y, int mode) override {
    TEmbroidery::SetPosition(x, y, mode);
    positions.push_back({x, y});
  }
  std::int32_t GetWidth() const override { return sizes_.width; }
  std::int32_t GetHeight() const override { return sizes_.height; }
  std::int32_t GetTop() const override { return sizes_.top; }
  std::int32_t GetBottom() const override { return sizes_.bottom; }
  int GetKind() const override { return sizes_.kind; }
  int GetFontKind() const override { return sizes_.fontKind; }
  ColorRef GetColor() const override { return sizes_.colour; }
  bool SetColor(ColorRef colour) override {
    sizes_.colour = colour;
    return true;
  }
  std::int32_t GetMaxX() const override { return sizes_.maxX; }
  std::int32_t GetMinX() const override { return sizes_.minX; }
  std::int32_t GetMaxY() const override { return sizes_.maxY; }
  std::int32_t GetMinY() const override { return sizes_.minY; }
  std::int32_t GetEndX() const override { return sizes_.endX; }
  std::int32_t GetEndY() const override { return sizes_.endY; }

  // Every position the object was given, in order.
  std::vector<LayoutPoint> positions;

 private:
  StubSizes sizes_;
};

inline std::unique_ptr<StubObject> makeStub(StubSizes sizes, std::string fileName = "stub.tap") {
  return std::make_unique<StubObject>(sizes, std::move(fileName));
}
