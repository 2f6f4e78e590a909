/*
 * Builds the hoop lists the hoop check offers and the outlines it draws for the picked hoop. A
 * list item's family base plus its index selects a row of HoopOutlineTable, which holds ten values
 * per hoop at 10-degree steps from 0 to 90. DrawHoopOutline turns a request into a polyline,
 * rectangle, ellipse or arc pair in view pixels. Each shape is placed around a reference point
 * derived from the two frame positions. Cap items carry their height inside their text, and
 * HoopItem packs an item into one 32-bit value.
 */
#include "common/formats/HoopOutlines.h"

#include <cmath>
#include <numbers>

namespace {

constexpr HoopOutlineRow same(std::int32_t value) {
  // Ten equal values give a circle of that size.
  return {value, value, value, value, value, value, value, value, value, value};
}

constexpr std::array<HoopOutlineRow, HoopOutlineRows> makeTable() {
  std::array<HoopOutlineRow, HoopOutlineRows> table{};
  // R-Round: round hoops of 90 .. 250 mm.
  const std::int32_t rRound[] = {245, 410, 560, 700, 840, 1035};
  // Rows not filled below stay all zero.
  for (int i = 0; i < 6; ++i) table[static_cast<std::size_t>(i)] = same(rRound[i]);
  // R-Square.
  table[20] = {775, 785, 825, 890, 1000, 1160, 1380, 1510, 1535, 1515};
  table[21] = {840, 850, 890, 970, 1080, 1250, 1450, 1550, 1530, 1510};
  table[22] = {975, 995, 1035, 1120, 1245, 1425, 1560, 1580, 1535, 1520};
  table[23] = {1070, 1090, 1130, 1210, 1340, 1510, 1600, 1580, 1530, 1510};
  table[24] = {1335, 1355, 1405, 1505, 1650, 1725, 1675, 1580, 1525, 1510};
  table[25] = {835, 850, 890, 970, 1095, 1295, 1605, 2020, 2170, 2160};
  table[26] = {965, 975, 1020, 1105, 1235, 1440, 1745, 2120, 2190, 2170};
  table[27] = {1200, 1220, 1270, 1365, 1515, 1745, 2080, 2235, 2185, 2170};
  table[28] = {1295, 1310, 1370, 1470, 1625, 1860, 2180, 2250, 2190, 2170};
  table[29] = {1180, 1200, 1260, 1365, 1540, 1815, 2250, 2765, 2830, 2815};
  // T-Round: 120 .. 210 mm.
  const std::int32_t tRound[] = {400, 550, 700, 850};
  for (int i = 0; i < 4; ++i) table[static_cast<std::size_t>(60 + i)] = same(tRound[i]);
  // T-Square 320 * 320.
  table[89] = {1430, 1450, 1515, 1605, 1730, 1730, 1605, 1515, 1450, 1430};
  // Caps: the full width only.
  table[110][0] = 1800;
  // Cap rows fill only the first value, the only one CapOutline reads.
  table[111][0] = 2900;
  return table;
}

// User hoops have no table row; rowOf answers -1 with the zero row.
constexpr int UserRowBase = -1;

const HoopOutlineRow& rowOf(int row) {
  static const HoopOutlineRow zeros{};
  // Any row outside the table gives zeros instead of indexing past it.
  if (row < 0 || row >= HoopOutlineRows) return zeros;
  return HoopOutlineTable[static_cast<std::size_t>(row)];
}

// Step k is 10k degrees: k = 3 is 30 degrees, and k = 9 is 90 degrees.
double radiansOfStep(int k) { return (10.0 * k) * std::numbers::pi / 180.0; }

// Truncation toward zero of a value that stands for an exact product: sin 30 degrees times 20
// pixels is 10, not the 9.999... that the binary sine gives. The outline values are whole
// units times decimal factors, so a true fraction is never this close to a whole number.
std::int64_t truncateExact(double value) {
  constexpr double Noise = 1e-9;
  return truncateToInt64(value + (value < 0.0 ? -Noise : Noise));
}

std::vector<HoopListItem> itemsOf(HoopFamily family, bool wideCap, std::initializer_list<const char*> texts) {
  std::vector<HoopListItem> items;
  const int base = HoopRowBase(family, wideCap);
  int index = 0;
  for (const char* text : texts) {
    // The row is the family base plus the item's place in the list: the third R-Square item, index
    // 2, gets row 22.
    HoopListItem item{text, {family, index, base + index, 0}};
    if (family == HoopFamily::Cap) item.item.capHeight = CapHeightOfText(item.text);
    items.push_back(std::move(item));
    ++index;
  }
  return items;
}

// Characters 10 and 11 of a Cap item (counted from 1).
constexpr std::size_t CapHeightAt = 9;

}  // namespace

const std::array<HoopOutlineRow, HoopOutlineRows> HoopOutlineTable = makeTable();

int HoopRowBase(HoopFamily family, bool wideCap) {
  switch (family) {
    // These bases are the first rows each family's list items map to in the table.
    case HoopFamily::TSquare: return 89;
    case HoopFamily::TRound: return 60;
    case HoopFamily::RRound: return 0;
    case HoopFamily::RSquare: return 20;
    case HoopFamily::Cap: return wideCap ? 111 : 110;
    case HoopFamily::User: break;
  }
  return UserRowBase;
}

std::uint32_t HoopItem::Pack() const {
  const auto field = [](int value) { return static_cast<std::uint32_t>(value) & 0xFFu; };
  // Each field keeps its low 8 bits. The row is stored plus one, so User's row -1 packs as 0, and
  // row 22 packs as 23 in bits 16..23.
  return field(static_cast<int>(family)) | field(index) << 8 | field(row + 1) << 16 | field(capHeight) << 24;
}

HoopItem HoopItem::Unpack(std::uint32_t packed) {
  HoopItem item;
  const auto field = [packed](int shift) { return static_cast<int>((packed >> shift) & 0xFFu); };
  const int family = field(0);
  // A family byte beyond Cap comes back as TSquare.
  item.family = family <= static_cast<int>(HoopFamily::Cap) ? static_cast<HoopFamily>(family) : HoopFamily::TSquare;
  item.index = field(8);
  // The plus one from Pack is undone, so a stored 0 returns row -1.
  item.row = field(16) - 1;
  item.capHeight = field(24);
  return item;
}

std::vector<HoopListItem> HoopListItems(HoopFamily family, bool setUp, bool wideCap, const UserFrames& userFrames) {
  switch (family) {
    case HoopFamily::TSquare:
      // Set-up offers only 320 * 320, as index 0 and therefore row 89.
      if (setUp) return itemsOf(family, wideCap, {" 320 * 320"});
      return itemsOf(family, wideCap,
                     {"  320 * 290", "  320 * 380", "  440 * 420", "  480 * 360", "  420 * 440", "  480 * 390",
                      "  480 * 410", "  270 * 290", "  270 * 310", "  320 * 320"});
    case HoopFamily::TRound:
      return itemsOf(family, wideCap, {"  120", "  150", "  180", "  210"});
    case HoopFamily::RRound:
      return itemsOf(family, wideCap, {"  90", "  120", "  150", "  180", "  210", "  250"});
    case HoopFamily::RSquare:
      return itemsOf(family, wideCap,
                     {"  330 * 185", "  330 * 200", "  330 * 225", "  330 * 245", "  330 * 295", "  460 * 200",
                      "  460 * 225", "  460 * 270", "  460 * 290", "  590 * 270"});
    case HoopFamily::Cap:
      // A cap height is read from characters 10 and 11: "  S-Cap  70 * 180" gives 70, and "  S-Cap
      // 0 * 180" gives 0.
      if (setUp) return itemsOf(family, wideCap, {wideCap ? "  W-Cap  70 * 290" : "  S-Cap  70 * 180"});
      return itemsOf(family, wideCap, {"  S-Cap  0 * 180", "  W-Cap  0 * 360"});
    case HoopFamily::User:
      break;
  }
  std::vector<HoopListItem> items;
  for (int i = 0; i < UserFrameCount; ++i)
    items.push_back({UserFrameText(UserFrameAt(userFrames, i)), {HoopFamily::User, i, UserRowBase, 0}});
  return items;
}

int CapHeightOfText(std::string_view text) {
  int height = 0;
  for (std::size_t i = CapHeightAt; i < CapHeightAt + 2 && i < text.size(); ++i) {
    const char c = text[i];
    // Non-digits are passed over, so "7 " gives 7 and "7x" gives 7 as well.
    if (c >= '0' && c <= '9') height = height * 10 + (c - '0');
  }
  return height;
}

std::string CapTextWithHeight(std::string_view text, int height) {
  std::string result(text);
  // Short text is padded with blanks to reach both height characters.
  if (result.size() < CapHeightAt + 2) result.resize(CapHeightAt + 2, ' ');
  // Negative heights show as 0 and heights past 99 keep their last two digits (123 shows 23). One
  // digit is written with a blank after it, so 5 becomes "5 ".
  const int shown = height < 0 ? 0 : height % 100;
  if (shown >= 10) {
    result[CapHeightAt] = static_cast<char>('0' + shown / 10);
    result[CapHeightAt + 1] = static_cast<char>('0' + shown % 10);
  } else {
    result[CapHeightAt] = static_cast<char>('0' + shown);
    result[CapHeightAt + 1] = ' ';
  }
  return result;
}

// The first cap item takes heights 1..70; the other takes 1..80.
bool CapHeightInRange(int itemIndex, int height) { return height >= 1 && height <= (itemIndex == 0 ? 70 : 80); }

// Height 70 gives inset 70/2 - 3 = 32.
CapSize CapSizeOf(int height) { return {height, height / 2 - 3}; }

// Height 70 gives an offset of 350 - 350 = 0, and height 20 gives 250.
std::int64_t CapOffsetOf(int height) { return 350 - (static_cast<std::int64_t>(height) * 10) / 2; }

bool UserHoopUsable(const UserFrameEntry& entry) {
  // A round hoop needs only its first size; any other shape needs both sizes.
  return entry.size1 != 0 && (entry.size2 != 0 || entry.type == UserFrameEntry::Round);
}

PixelPoint HoopReferencePoint(const HoopViewScale& view, UnitPoint p1, UnitPoint p2, std::int64_t capOffset) {
  // The y difference is taken the other way round because view y grows downward. With centre
  // (3200, 3200) at -20 and equal positions, the point is (160, 160) minus the cap offset's
  // pixels.
  return {view.ToPixels(view.centre.x + p2.x - p1.x), view.ToPixels(view.centre.y + p1.y - p2.y - capOffset)};
}

HoopOutline TableOutline(const HoopViewScale& view, const HoopOutlineRequest& request) {
  const HoopOutlineRow& t = rowOf(request.row);
  HoopOutline outline;
  outline.shape = HoopOutline::Shape::Polyline;
  const PixelPoint ref = HoopReferencePoint(view, request.p1, request.p2);
  outline.reference = ref;
  // Machines of type 1 sit the upper half of the hoop closer to the reference point.
  const std::int64_t upperShift = request.machineType == FixedCapMachineType ? view.ToPixels(60) : 0;
  // The R-Square hoops have their lower-left quarter higher.
  const std::int64_t lowerLeftShift = request.family == HoopFamily::RSquare ? 6 : 0;
  std::array<std::int64_t, 10> rx{};
  std::array<std::int64_t, 10> upper{};
  std::array<std::int64_t, 10> lowerLeft{};
  std::array<std::int64_t, 10> lowerRight{};
  for (int k = 0; k < 10; ++k) {
    const auto at = static_cast<std::size_t>(k);
    // Each value is twentied into pixels: 1430 gives 71.5.
    const double radius = t[at] * 0.05;
    const double rise = std::sin(radiansOfStep(k)) * radius;
    rx[at] = truncateExact(std::cos(radiansOfStep(k)) * radius);
    // `upperShift` is 3 pixels at -20 scale; subtracting it from the rise brings the upper half
    // that much nearer the reference.
    upper[at] = truncateExact(rise - static_cast<double>(upperShift));
    lowerLeft[at] = truncateExact(rise - static_cast<double>(lowerLeftShift));
    lowerRight[at] = truncateExact(rise);
  }
  auto& points = outline.points;
  // The outline starts at 0 degrees on the right. It runs 10..90 degrees through the upper right,
  // then 90..0 on the upper left, 10..90 on the lower left and 90..0 on the lower right, closing
  // on its start after 39 points. The first point's whole division matches the truncated product
  // for non-negative values.
  points.push_back({ref.x + t[0] / 20, ref.y});
  for (std::size_t k = 1; k <= 9; ++k) points.push_back({ref.x + rx[k], ref.y - upper[k]});
  for (std::size_t k = 10; k-- > 0;) points.push_back({ref.x - rx[k], ref.y - upper[k]});
  for (std::size_t k = 1; k <= 9; ++k) points.push_back({ref.x - rx[k], ref.y + lowerLeft[k]});
  for (std::size_t k = 10; k-- > 0;) points.push_back({ref.x + rx[k], ref.y + lowerRight[k]});
  return outline;
}

HoopOutline CapOutline(const HoopViewScale& view, const HoopOutlineRequest& request) {
  HoopOutline outline;
  outline.shape = HoopOutline::Shape::Polyline;
  // The cap offset is kept in the outline and also moves the reference point up before the box is
  // placed.
  outline.capOffset = CapOffsetOf(request.cap.height);
  const PixelPoint ref = HoopReferencePoint(view, request.p1, request.p2, outline.capOffset);
  outline.reference = ref;
  const double width = rowOf(request.row)[0];
  // Width 1800 puts the right edge 45 pixels right of the reference and the left edge 90 pixels
  // left of that.
  const std::int64_t right = truncateExact(width * 0.025 + static_cast<double>(ref.x));
  // Height 70 gives a bottom 17 pixels below the reference (17.5 truncated) and, with inset 32, a
  // top 15 pixels above it.
  const std::int64_t bottom = truncateExact(static_cast<double>(ref.y) + request.cap.height * 0.25);
  const std::int64_t top = bottom - request.cap.inset;
  const std::int64_t left = truncateExact(static_cast<double>(right) - width * 0.05);
  outline.points = {{right, bottom}, {right, top}, {left, top}, {left, bottom}, {right, bottom}};
  return outline;
}

HoopOutline UserOutline(const HoopViewScale& view, const HoopOutlineRequest& request) {
  HoopOutline outline;
  const UserFrameEntry& entry = request.user;
  outline.usable = UserHoopUsable(entry);
  const PixelPoint ref = HoopReferencePoint(view, request.p1, request.p2);
  outline.reference = ref;
  // The size is divided before multiplying, so the remainder is dropped: size1 1000 gives 250, and
  // 1019 gives 250 too.
  const std::int64_t r1 = (entry.size1 / 20) * 5;
  const std::int64_t r2 = (entry.size2 / 20) * 5;
  const bool typeOne = request.machineType == FixedCapMachineType;
  const std::int64_t upperShift = typeOne ? 3 : 0;
  const std::int64_t p = ref.x;
  const std::int64_t q = ref.y;
  if (entry.type == UserFrameEntry::Round && !typeOne) {
    outline.shape = HoopOutline::Shape::Ellipse;
    // r1 serves as both half-axes here, so the round hoop is drawn as a circle.
    outline.box = {p - r1, q - r1, p + r1, q + r1};
  } else if (entry.type == UserFrameEntry::Round) {
    // The upper half three pixels lower, then the lower half.
    outline.shape = HoopOutline::Shape::Arcs;
    outline.arcs.push_back({{p - r1, q - r1 + 3, p + r1, q + r1 + 3}, {p + r1, q + 3}, {p - r1, q + 3}});
    outline.arcs.push_back({{p - r1, q - r1, p + r1, q + r1}, {p - r1, q + 3}, {p + r1, q + 3}});
  } else if (entry.type == UserFrameEntry::Rectangle) {
    outline.shape = HoopOutline::Shape::Rectangle;
    // Across uses r2 and down uses r1; on type-1 machines the top edge sits 3 pixels lower.
    outline.box = {p - r2, q - r1 + upperShift, p + r2, q + r1};
  }
  return outline;
}

HoopOutline DrawHoopOutline(const HoopViewScale& view, const HoopOutlineRequest& request) {
  // Every family other than Cap and User is drawn from the table.
  switch (request.family) {
    case HoopFamily::Cap: return CapOutline(view, request);
    case HoopFamily::User: return UserOutline(view, request);
    default: return TableOutline(view, request);
  }
}
