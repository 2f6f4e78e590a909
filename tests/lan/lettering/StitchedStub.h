#pragma once
// A stub layout object (LineTestSupport.h) that also carries stitches, for tests that look at
// what the layout view draws: in its colour, the outline of its own box from the left-top corner
// and both diagonals, so that every object shows as a crossed box.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "lan/lettering/model/LayoutStitchList.h"
#include "tests/lan/lettering/model/LineTestSupport.h"

class StitchedStub final : public StubObject {
 public:
  StitchedStub(StubSizes sizes, ColorRef stitchColour, std::string fileName = "stitched.tap")
      : StubObject(sizes, std::move(fileName)) {
    StitchList& list = stitches();
    // [0x81, B] [G, R]: the colour change that opens a design's list.
    list.Append({StitchRecord::ColourChangeByte, static_cast<std::uint8_t>(stitchColour >> 16)});
    list.Append({static_cast<std::uint8_t>(stitchColour >> 8), static_cast<std::uint8_t>(stitchColour)});
    const std::int32_t w = sizes.width, h = sizes.height;
    LayoutStitches::AppendStitchSplit(list, w, 0);
    LayoutStitches::AppendStitchSplit(list, 0, h);
    LayoutStitches::AppendStitchSplit(list, -w, 0);
    LayoutStitches::AppendStitchSplit(list, 0, -h);
    LayoutStitches::AppendStitchSplit(list, w, h);
    LayoutStitches::AppendJumpSplit(list, 0, -h);
    LayoutStitches::AppendStitchSplit(list, -w, h);
  }

  LayoutPoint Place(std::int32_t x, std::int32_t y, int mode) override {
    const LayoutPoint pen = StubObject::Place(x, y, mode);
    startAtBox();
    return pen;
  }
  void UpdateBox(int mode) override {
    StubObject::UpdateBox(mode);
    startAtBox();
  }

 private:
  void startAtBox() { setStart({GetBox().left, GetBox().top}); }
};

inline std::unique_ptr<StitchedStub> makeStitchedStub(StubSizes sizes, ColorRef colour) {
  return std::make_unique<StitchedStub>(sizes, colour);
}
