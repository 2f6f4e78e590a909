// The colour-change lists of the remote needle and frame-out dialogs: what a reply gives, what
// the operator's edits do to an entry, and the frames Set sends. Expected frames are written
// out from the frame layouts, not taken from the builders.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/protocol/remote/RemoteColourChanges.h"

using remote::parseFrameOutReply;
using remote::parseNeedleReply;

namespace {

// A machine reply from its first 'U': header, letters, values (machine replies carry no
// closing bytes).
Bytes machineFrame(std::string_view letters, const Bytes& values) {
  Bytes frame{0x55, 0x3E, 0x55, 'M'};
  le::append16(frame, static_cast<std::uint16_t>(letters.size() + values.size()));
  for (char c : letters) frame.push_back(static_cast<std::uint8_t>(c));
  frame.insert(frame.end(), values.begin(), values.end());
  return frame;
}

// The 518-byte needle set frame: six zeros, 'U' '<' 'U' 'M', length 506, "PN" 0xFF, count,
// the entries, zero pairs up to 250, 0x0D 0x00.
Bytes needleSetFrame(std::uint8_t count, const Bytes& entries) {
  Bytes frame(6, 0x00);
  frame.insert(frame.end(), {0x55, 0x3C, 0x55, 0x4D, 0xFA, 0x01, 0x50, 0x4E, 0xFF, count});
  frame.insert(frame.end(), entries.begin(), entries.end());
  frame.resize(6 + 10 + 500, 0x00);
  frame.insert(frame.end(), {0x0D, 0x00});
  return frame;
}

// The 525-byte frame-out set frame.
Bytes frameOutSetFrame(Bytes xy, std::uint8_t count, const Bytes& entries) {
  Bytes frame(6, 0x00);
  frame.insert(frame.end(), {0x55, 0x3C, 0x55, 0x4D, 0x01, 0x02, 0x50, 0x46, 0xFF, '/', xy[0], xy[1], '/', xy[2], xy[3],
                             '/', count});
  frame.insert(frame.end(), entries.begin(), entries.end());
  frame.resize(6 + 17 + 500, 0x00);
  frame.insert(frame.end(), {0x0D, 0x00});
  return frame;
}

Bytes numbered(int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) out.insert(out.end(), {static_cast<std::uint8_t>(i % 15 + 1), 0x00});
  return out;
}

std::optional<RemoteNeedleList> needleListFrom(const Bytes& frame) {
  const auto reply = parseNeedleReply(frame.data(), frame.size());
  if (!reply) return std::nullopt;
  RemoteNeedleList list;
  list.TakeReply(*reply);
  return list;
}

RemoteNeedleList needleListOf(const Bytes& entries) {
  Bytes values{static_cast<std::uint8_t>(entries.size() / 2)};
  values.insert(values.end(), entries.begin(), entries.end());
  return *needleListFrom(machineFrame("PN\xFF", values));
}

}  // namespace

TEST(RemoteNeedleList, RepliesGiveTheirRowsAndSetSendsOnlyThose) {
  struct Case {
    const char* name;
    Bytes values;  // from byte 9: count, entries
    std::optional<int> rows;
    Bytes sent;  // entries of the set frame
  };
  const auto withCount = [](std::uint8_t count, const Bytes& entries) {
    Bytes values{count};
    values.insert(values.end(), entries.begin(), entries.end());
    return values;
  };
  const Bytes full = numbered(250);
  const Bytes first12(full.begin(), full.begin() + 24);
  const Bytes first5(full.begin(), full.begin() + 10);
  const std::vector<Case> cases{
      {"count 0", withCount(0, full), 0, {}},
      {"count 12 of 250 held", withCount(12, full), 12, first12},
      {"count 12, 5 held (shorter than 510 bytes)", withCount(12, first5), 5, first5},
      {"count 255, 250 held", withCount(255, full), 250, full},
      {"an odd byte after 5 entries", [&] { Bytes v = withCount(9, first5); v.push_back(7); return v; }(), 5, first5},
  };
  for (const Case& c : cases) {
    const auto list = needleListFrom(machineFrame("PN\xFF", c.values));
    ASSERT_EQ(list.has_value(), c.rows.has_value()) << c.name;
    EXPECT_EQ(list->Count(), *c.rows) << c.name;
    EXPECT_EQ(list->Current(), -1) << c.name << ": no row is current after a reply";
    RemoteNeedleList sending = *list;
    EXPECT_EQ(sending.CommitForSet(), needleSetFrame(static_cast<std::uint8_t>(*c.rows), c.sent)) << c.name;
  }
  // Shorter than 10 bytes: no count, nothing taken.
  const Bytes cut = machineFrame("PN\xFF", {});
  EXPECT_FALSE(needleListFrom(cut)) << "9 bytes";
}

TEST(RemoteNeedleList, NeedlesStopsAndSpeedsFollowTheDialogsRules) {
  struct Case {
    const char* name;
    int row;  // -1: none selected
    int needle;
    Bytes expected;  // the entry of row 0 afterwards (or of the untouched list)
  };
  // Row 0: needle 3, stop, borer, sp1, frame out. Row 1: needle 2, speed 0x04 (no name).
  const Bytes entries{0xC3, 0x09, 0x02, 0x04};
  const std::vector<Case> cases{
      {"before any row is selected", -1, 5, {0xC3, 0x09, 0x02, 0x04}},
      {"the entry's own needle", 0, 3, {0xC3, 0x09, 0x02, 0x04}},
      {"another needle: stop and borer cleared, speed normal, frame out kept", 0, 5, {0x05, 0x01, 0x02, 0x04}},
      {"needle 16 is only selected", 0, 16, {0xC3, 0x09, 0x02, 0x04}},
      {"an unnamed speed with normal shown stays", 1, 7, {0xC3, 0x09, 0x07, 0x04}},
  };
  for (const Case& c : cases) {
    RemoteNeedleList list = needleListOf(entries);
    list.SelectRow(c.row);
    list.PressNeedle(c.needle);
    Bytes work;
    for (ColorChangeEntry e : list.Work()) work.insert(work.end(), {e.b0, e.b1});
    EXPECT_EQ(work, c.expected) << c.name;
    EXPECT_EQ(list.SelectedNeedle(), c.needle) << c.name;
    EXPECT_EQ(list.Received()[0], (ColorChangeEntry{0xC3, 0x09})) << c.name << ": the received list stays";
  }

  RemoteNeedleList list = needleListOf({0x01, 0x01, 0x02, 0x00});
  list.SetStop(true);
  list.ChooseSpeed(SpeedChange::Sph);
  EXPECT_EQ(list.Work()[0], (ColorChangeEntry{0x01, 0x01})) << "nothing selected: nothing changes";
  list.SelectRow(0);
  list.ChooseSpeed(SpeedChange::Sph);
  EXPECT_EQ(list.Work()[0], (ColorChangeEntry{0x01, 0x0B})) << "the frame-out bit stays";
  list.SetStop(true);
  EXPECT_EQ(list.Work()[0], (ColorChangeEntry{0x81, 0x0B}));
  list.SelectRow(5);
  EXPECT_EQ(list.Current(), 0) << "a row outside the list changes nothing";
  list.ZeroAll();
  EXPECT_EQ(list.Work(), (std::vector<ColorChangeEntry>{{}, {}}));
  EXPECT_EQ(list.Current(), 0);
  EXPECT_EQ(list.CommitForSet(), needleSetFrame(2, {}));
  EXPECT_EQ(list.Received(), list.Work()) << "Set keeps what it sent";
}

TEST(RemoteNeedleList, RowsShowTheNeedleColourAndTheMarks) {
  NeedleColours colours;
  colours.Set(4, 300);  // out of range: colour 0
  const std::vector<ColorChangeEntry> entries{{0xC3, 0x09}, {0x04, 0x00}, {0x14, 0x00}, {0x00, 0x00}};
  const std::vector<NeedleBlockRow> rows = colourChangeRows(entries, colours);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].number, 1);
  EXPECT_EQ(rows[0].colour, 16 * 3 + 5) << "needle 3's default colour";
  EXPECT_EQ(speedChangeLabel(rows[0].entry.b1), "sp1");
  const NeedleRowMarks marks = needleRowMarks(rows[0].entry);
  EXPECT_EQ(marks.needle, "  3");
  EXPECT_EQ(marks.mark, "@");
  EXPECT_FALSE(marks.borer);
  EXPECT_EQ(rows[1].colour, 0);
  EXPECT_EQ(rows[2].colour, 0) << "needle 20";
  EXPECT_EQ(rows[3].colour, 0) << "no needle";
}

TEST(RemoteFrameOutList, RepliesMarksAndTheSetFrame) {
  // X 18 FC, Y E8 03; entries 1-3 with needles, entry 4 frame out without needle, entry 5 again.
  Bytes values{'/', 0x18, 0xFC, '/', 0xE8, 0x03, '/', 5, 0x01, 0x00, 0x02, 0x08, 0x83, 0x01, 0x00, 0x01, 0x05, 0x00};
  const Bytes frame = machineFrame("PF\xFF", values);
  const auto reply = parseFrameOutReply(frame.data(), frame.size());
  ASSERT_TRUE(reply);
  RemoteFrameOutList list;
  list.TakeReply(*reply);
  EXPECT_EQ(list.ReplyX(), -1000);
  EXPECT_EQ(list.ReplyY(), 1000);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.BuildSet(-1000, 1000), frameOutSetFrame({0x18, 0xFC, 0xE8, 0x03}, 3, {0x01, 0x00, 0x02, 0x08, 0x83, 0x01}))
      << "copied up to the entry without needle byte";
  list.SetMark(1, true);
  EXPECT_EQ(list.Entries()[1], (ColorChangeEntry{0x02, 0x09}));
  EXPECT_TRUE(list.Marked(1));
  list.SetMark(1, false);
  EXPECT_EQ(list.Entries()[1], (ColorChangeEntry{0x02, 0x08}));
  list.SetMark(9, true);
  EXPECT_EQ(list.Count(), 5) << "a row outside the list changes nothing";

  // 200 colour changes: all of them go back, 126 to 200 included.
  Bytes many{'/', 0, 0, '/', 0, 0, '/', 200};
  const Bytes entries = numbered(200);
  many.insert(many.end(), entries.begin(), entries.end());
  const Bytes big = machineFrame("PF\xFF", many);
  RemoteFrameOutList all;
  all.TakeReply(*parseFrameOutReply(big.data(), big.size()));
  EXPECT_EQ(all.Count(), 200);
  EXPECT_EQ(all.BuildSet(0, 0), frameOutSetFrame({0, 0, 0, 0}, 200, entries));
}
