#pragma once
// The hoops of the hoop check: six families with their list items, the constant outline table
// of four of them, and the outlines a pick draws (table outlines, the cap rectangle, user
// ellipses and rectangles) in view pixels about the reference point that the machine's frame
// position gives.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/formats/HoopGeometry.h"
#include "common/formats/UserFrames.h"

// Family codes as the window keeps them.
enum class HoopFamily : int { TSquare = 0, TRound = 1, RRound = 2, User = 3, RSquare = 4, Cap = 5 };

// The tabs in their order, and the family of each.
inline constexpr std::array<const char*, 6> HoopTabCaptions{"R-Round", "R-Square", "T-Round", "T-Square", "Cap", "User"};
inline constexpr std::array<HoopFamily, 6> HoopTabFamilies{HoopFamily::RRound, HoopFamily::RSquare, HoopFamily::TRound,
                                                           HoopFamily::TSquare, HoopFamily::Cap, HoopFamily::User};
inline constexpr int HoopFirstTab = 4;  // "Cap"

// 130 rows of ten half-extents in units, along 0, 10, ... 90 degrees from the x axis; the Cap
// rows use value 0 only, the cap's full width. Rows nothing reaches hold zeros.
inline constexpr int HoopOutlineRows = 130;
using HoopOutlineRow = std::array<std::int32_t, 10>;
extern const std::array<HoopOutlineRow, HoopOutlineRows> HoopOutlineTable;

// The first table row of a family (Cap: 110, or 111 with the wide-cap option); -1 for User.
int HoopRowBase(HoopFamily family, bool wideCap);

// What a list item stands for, kept with it as item data.
struct HoopItem {
  HoopFamily family = HoopFamily::TSquare;
  int index = 0;      // its place in the list; the user entry of a User item
  int row = -1;       // its table row; -1 for a User item
  int capHeight = 0;  // Cap items: the height in millimetres the text shows

  // One integer for item data, and back.
  std::uint32_t Pack() const;
  static HoopItem Unpack(std::uint32_t packed);
  friend bool operator==(const HoopItem&, const HoopItem&) = default;
};

struct HoopListItem {
  std::string text;
  HoopItem item;
};

// The items of a family's list: those of the form until the machine type is accepted
// (`setUp` false), then those the machine takes (T-Square " 320 * 320", Cap "  W-Cap  70 * 290"
// or "  S-Cap  70 * 180"). The User list comes from the user buffer.
std::vector<HoopListItem> HoopListItems(HoopFamily family, bool setUp, bool wideCap, const UserFrames& userFrames);

// The cap height in a Cap item's text (characters 10 and 11, blanks ignored), and the text
// with a new height written there: two digits as they are, one digit followed by a blank.
int CapHeightOfText(std::string_view text);
std::string CapTextWithHeight(std::string_view text, int height);
// Heights a Cap item takes: 1..70 for item 0, 1..80 for item 1.
bool CapHeightInRange(int itemIndex, int height);

// The height of a cap and the inset of its top edge over its bottom edge, in pixels.
struct CapSize {
  int height = 0;
  int inset = 0;
  friend bool operator==(const CapSize&, const CapSize&) = default;
};
// Machines of type 1: 70 mm with an inset of 31, asked for nothing.
inline constexpr CapSize FixedCapSize{70, 31};
inline constexpr int FixedCapMachineType = 1;
CapSize CapSizeOf(int height);  // inset height / 2 - 3
// How far the cap's reference point lies above the frame's: 350 - height x 10 / 2 units.
std::int64_t CapOffsetOf(int height);

// The move controls follow a user pick: a size 1 and either a size 2 or a round type.
bool UserHoopUsable(const UserFrameEntry& entry);

// Everything an outline needs.
struct HoopOutlineRequest {
  HoopFamily family = HoopFamily::TSquare;
  int row = 0;                 // table families and Cap
  int machineType = 0;
  CapSize cap;                 // Cap
  UserFrameEntry user;         // User
  UnitPoint p1{-1450, -1450};  // the machine's frame position
  UnitPoint p2{-1450, -1450};
};

struct PixelRect {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// An arc on the ellipse in `box`, counter-clockwise from the direction of `from` to that of `to`
// (as seen from the box centre).
struct PixelArc {
  PixelRect box;
  PixelPoint from;
  PixelPoint to;
  friend bool operator==(const PixelArc&, const PixelArc&) = default;
};

struct HoopOutline {
  enum class Shape { None, Polyline, Ellipse, Arcs, Rectangle };
  Shape shape = Shape::None;
  std::vector<PixelPoint> points;  // Polyline: moved to the first, lines to the others
  PixelRect box;                   // Ellipse (its bounding box) and Rectangle (its corners)
  std::vector<PixelArc> arcs;      // Arcs
  PixelPoint reference;            // the outline's reference point
  std::int64_t capOffset = 0;      // Cap: the offset the pick sets
  bool usable = true;              // the pick enables the move controls
};

// The reference point: ToPixels(centre + P2 - P1) across, ToPixels(centre + P1 - P2 - capOffset)
// down.
PixelPoint HoopReferencePoint(const HoopViewScale& view, UnitPoint p1, UnitPoint p2, std::int64_t capOffset = 0);

HoopOutline TableOutline(const HoopViewScale& view, const HoopOutlineRequest& request);
HoopOutline CapOutline(const HoopViewScale& view, const HoopOutlineRequest& request);
HoopOutline UserOutline(const HoopViewScale& view, const HoopOutlineRequest& request);
// The outline of the request's family.
HoopOutline DrawHoopOutline(const HoopViewScale& view, const HoopOutlineRequest& request);
