// A machine's replies are read before their end mark 0x0D 0x00: the status, state and
// design-top frames, the pattern names and the pattern-list pages. Each table holds the whole
// reply, the reply whose last field the mark would stand in for, and the reply one byte short,
// all closed by the mark as the machine sends them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "common/protocol/MachineLog.h"
#include "common/protocol/MachineStatus.h"
#include "common/protocol/PatternList.h"

namespace {

// A machine frame with the given data after its letters, closed by the end mark (counted in
// the length field).
Bytes closedFrame(char type, std::string_view letters, const Bytes& data) {
  Bytes values = data;
  values.push_back(0x0D);
  values.push_back(0x00);
  return buildMachineFrame(type, letters, values);
}

void put16At(Bytes& data, std::size_t at, std::uint16_t value) {
  data[at] = static_cast<std::uint8_t>(value);
  data[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Data of a frame from byte 9 on: index i of the vector is byte 9 + i.
constexpr std::size_t D = 9;

}  // namespace

TEST(ReplyEndMark, HelperCutsOnlyTheMark) {
  const Bytes closed = closedFrame('M', "PI", {0x01, 0x02});
  EXPECT_EQ(replyData(closed).size(), 11u);
  EXPECT_EQ(replyData(closed).u8(10), 0x02);
  EXPECT_FALSE(replyData(closed).u8(11));
  // A frame without the mark is read as it came.
  const Bytes bare = buildMachineFrame('M', "PI", Bytes{0x01, 0x0D});
  EXPECT_EQ(replyData(bare).size(), bare.size());
  EXPECT_EQ(replyData(FrameView(bare)).u8(10), 0x0D);
}

// M "PI" 0xFF: design flag 9, number 10-11, name 12-19, stitches 22-25, design top 27, type 32,
// 'R' 35 with repeats 36-37 and current 38-39, progress 41-44.
TEST(ReplyEndMark, StatusFrame) {
  Bytes design(45 - D, 0);
  design[9 - D] = 1;
  put16At(design, 10 - D, 7);
  for (std::size_t i = 0; i < 4; ++i) design[12 - D + i] = static_cast<std::uint8_t>("LOGO"[i]);
  design[22 - D] = 0xE8;
  design[23 - D] = 0x03;  // 1000 stitches
  design[32 - D] = 4;     // VXA
  design[41 - D] = 0x00;
  design[42 - D] = 0x05;  // progress 1280
  Bytes noDesign(33 - D, 0);
  noDesign[32 - D] = 2;

  struct Case {
    const char* name;
    Bytes data;
    bool taken;
  };
  const Case cases[] = {
      {"with a design", design, true},
      {"progress one byte short", Bytes(design.begin(), design.end() - 1), false},
      {"progress's top bytes missing", Bytes(design.begin(), design.end() - 2), false},
      {"no design", noDesign, true},
      // The mark's 0x0D would be type code 13, a VXA3.
      {"no design, type code missing", Bytes(noDesign.begin(), noDesign.end() - 1), false},
  };
  for (const Case& c : cases) {
    const Bytes frame = closedFrame('M', "PI", c.data);
    const auto status = decodeMachineStatus(FrameView(frame));
    ASSERT_EQ(status.has_value(), c.taken) << c.name;
    if (!c.taken) continue;
    if (status->hasDesign) {
      EXPECT_EQ(status->typeCode, 4) << c.name;
      EXPECT_EQ(status->designNumber, 7) << c.name;
      EXPECT_EQ(status->designName, "LOGO") << c.name;
      EXPECT_EQ(status->stitches, 1000u) << c.name;
      EXPECT_EQ(status->progressValue, 1280u) << c.name;
    } else {
      EXPECT_EQ(status->typeCode, 2) << c.name;
    }
  }
}

// M "DSE": error code bytes 9-10; M "DDF": repeats 9-10, current 11-12; O "DT": byte 8.
TEST(ReplyEndMark, StateAndDesignTopFrames) {
  const auto dse = decodeStateFrame(FrameView(closedFrame('M', "DSE", {0x21, 0x00})));
  ASSERT_TRUE(dse.has_value());
  EXPECT_EQ(dse->errorNumber, 0x21);
  EXPECT_EQ(dse->errorTextCode, 0x21);
  // The mark would be error 13.
  EXPECT_FALSE(decodeStateFrame(FrameView(closedFrame('M', "DSE", {}))).has_value());

  const auto ddf = decodeStateFrame(FrameView(closedFrame('M', "DDF", {0x05, 0x00, 0x02, 0x00})));
  ASSERT_TRUE(ddf.has_value());
  EXPECT_EQ(ddf->repeat, (RepeatCount{5, 2}));
  EXPECT_FALSE(decodeStateFrame(FrameView(closedFrame('M', "DDF", {0x05, 0x00, 0x02}))).has_value());
  EXPECT_FALSE(decodeStateFrame(FrameView(closedFrame('M', "DDF", {0x05, 0x00}))).has_value());
  // Frames that carry nothing after their letters are whole with the mark alone.
  EXPECT_TRUE(decodeStateFrame(FrameView(closedFrame('M', "DSN", {}))).has_value());

  // O "DT": the letters are two, byte 8 the answer.
  const Bytes on = {'U', '>', 'U', 'O', 0x05, 0x00, 'D', 'T', 'Y', 0x0D, 0x00};
  EXPECT_EQ(decodeDesignTop(FrameView(on)), DesignTopReply::On);
  const Bytes none = {'U', '>', 'U', 'O', 0x04, 0x00, 'D', 'T', 0x0D, 0x00};
  EXPECT_EQ(decodeDesignTop(FrameView(none)), std::nullopt);
}

namespace {

// A 16-byte entry of M "PPN": number in one byte at +0, name at +2, stitches (24 bits) at +12.
Bytes namesEntry(std::uint8_t number, const char* name, std::uint32_t stitches) {
  Bytes entry(16, 0);
  entry[0] = number;
  for (std::size_t i = 0; i < 8 && name[i]; ++i) entry[2 + i] = static_cast<std::uint8_t>(name[i]);
  entry[12] = static_cast<std::uint8_t>(stitches);
  entry[13] = static_cast<std::uint8_t>(stitches >> 8);
  entry[14] = static_cast<std::uint8_t>(stitches >> 16);
  return entry;
}

// A 16-byte entry of M "PPM": number u16 at +0, name at +2, stitches (24 bits) at +10, +14 and
// +15 zero.
Bytes pageEntry(std::uint16_t number, const char* name, std::uint32_t stitches) {
  Bytes entry(16, 0);
  put16At(entry, 0, number);
  for (std::size_t i = 0; i < 8 && name[i]; ++i) entry[2 + i] = static_cast<std::uint8_t>(name[i]);
  entry[10] = static_cast<std::uint8_t>(stitches);
  entry[11] = static_cast<std::uint8_t>(stitches >> 8);
  entry[12] = static_cast<std::uint8_t>(stitches >> 16);
  return entry;
}

void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

std::vector<int> numbersOf(const std::vector<PatternListEntry>& entries) {
  std::vector<int> numbers;
  for (const auto& entry : entries) numbers.push_back(entry.number);
  return numbers;
}

}  // namespace

// M "PPN": current byte 9, entries of 16 bytes from byte 10 (number 0 ends them), 'R' at 1594
// with repeats 1595-1596 and current 1597-1598.
TEST(ReplyEndMark, PatternNames) {
  Bytes two = {3};
  append(two, namesEntry(3, "ROSE", 0x010203));
  append(two, namesEntry(5, "STAR", 300));
  Bytes terminated = two;
  append(terminated, Bytes(16, 0));
  Bytes cut = two;
  cut.resize(cut.size() - 2);  // the second entry's stitches' top byte and +15 missing

  struct Case {
    const char* name;
    Bytes data;
    std::optional<int> current;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"two entries and the end entry", terminated, 3, {3, 5}},
      {"two entries up to the mark", two, 3, {3, 5}},
      {"second entry cut by the mark", cut, 3, {3}},
      {"no entries", {3}, 3, {}},
      // The mark's 0x0D would be the current pattern 13.
      {"current pattern missing", {}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    const Bytes frame = closedFrame('M', "PPN", c.data);
    const auto names = decodePatternNames(FrameView(frame));
    ASSERT_EQ(names.has_value(), c.current.has_value()) << c.name;
    if (!names) continue;
    EXPECT_EQ(names->current, *c.current) << c.name;
    EXPECT_EQ(numbersOf(names->entries), c.numbers) << c.name;
    if (!names->entries.empty()) {
      EXPECT_EQ(names->entries[0].stitches, 0x010203u) << c.name;
    }
    EXPECT_FALSE(names->repeat.has_value()) << c.name;
  }

  // The repeat counter at the end of the names frame.
  Bytes repeat(1599 - D, 0);
  repeat[0] = 1;
  repeat[1594 - D] = 'R';
  put16At(repeat, 1595 - D, 4);
  put16At(repeat, 1597 - D, 1);
  const auto withRepeat = decodePatternNames(FrameView(closedFrame('M', "PPN", repeat)));
  ASSERT_TRUE(withRepeat.has_value());
  EXPECT_EQ(withRepeat->repeat, (RepeatCount{4, 1}));
  // The current repeat missing: the mark would make it 13.
  const auto noCurrent =
      decodePatternNames(FrameView(closedFrame('M', "PPN", Bytes(repeat.begin(), repeat.end() - 2))));
  ASSERT_TRUE(noCurrent.has_value());
  EXPECT_FALSE(noCurrent->repeat.has_value());
}

// M "PPM": current u16 at 9-10, last page 11, this page 12, entries of 16 bytes from 13.
TEST(ReplyEndMark, PatternListPages) {
  using Result = PatternListCollector::PageResult;
  using Bound = PatternListCollector::PageBound;
  Bytes two = {0x2C, 0x01, 0, 0};  // current 300, last page 0, page 0
  append(two, pageEntry(300, "ROSE", 1500));
  append(two, pageEntry(301, "STAR", 2500));
  Bytes terminated = two;
  append(terminated, Bytes(16, 0));
  Bytes cut = two;
  cut.resize(cut.size() - 2);  // the second entry's +14 and +15 missing

  struct Case {
    const char* name;
    Bytes data;
    Bound bound;
    Result result;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"ended by an end entry", terminated, Bound::ReceivedBytes, Result::Complete, {300, 301}},
      {"ended by an end entry, payload", terminated, Bound::Payload, Result::Complete, {300, 301}},
      {"entries up to the mark", two, Bound::ReceivedBytes, Result::Complete, {300, 301}},
      {"entries up to the mark, payload", two, Bound::Payload, Result::Complete, {300, 301}},
      // The mark is no entry's +14 and +15: the cut entry ends the page, or makes it bad.
      {"second entry cut by the mark", cut, Bound::ReceivedBytes, Result::Complete, {300}},
      {"second entry cut by the mark, payload", cut, Bound::Payload, Result::Bad, {300}},
      // The mark's 0x0D would be the page index 13.
      {"page index missing", {0x2C, 0x01, 0}, Bound::ReceivedBytes, Result::Dropped, {}},
      {"page index missing, payload", {0x2C, 0x01, 0}, Bound::Payload, Result::Dropped, {}},
  };
  for (const Case& c : cases) {
    PatternListCollector collector(c.bound);
    const Bytes frame = closedFrame('M', "PPM", c.data);
    EXPECT_EQ(collector.ParsePatternListPage(FrameView(frame)), c.result) << c.name;
    EXPECT_EQ(numbersOf(collector.entries()), c.numbers) << c.name;
    if (!collector.entries().empty()) {
      EXPECT_EQ(collector.entries()[0].stitches, 1500u) << c.name;
    }
  }

  EXPECT_EQ(currentPatternOfPage(FrameView(closedFrame('M', "PPM", terminated))), 300);
  // The current pattern's high byte missing: the mark would make it 0x0D2C.
  EXPECT_EQ(currentPatternOfPage(FrameView(closedFrame('M', "PPM", {0x2C}))), std::nullopt);
}

// I "G" 0xFF 0xFF: 0 at 9, a blank at 10, the text from 11 to its NUL, day 37, month 38, hour 39,
// minute 40.
TEST(ReplyEndMark, MachineMessage) {
  Bytes data(41 - D, 0);
  data[10 - D] = ' ';
  for (std::size_t i = 0; i < 4; ++i) data[11 - D + i] = static_cast<std::uint8_t>("OVER"[i]);
  data[37 - D] = 24;
  data[38 - D] = 12;
  data[39 - D] = 9;
  data[40 - D] = 5;
  const auto whole = decodeMachineMessage(FrameView(closedFrame('I', "G\xFF\xFF", data)));
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->text, "OVER");
  EXPECT_EQ(whole->stamp, "12/24/09:05");
  // The minute missing: the mark would make it 0, the hour 13.
  EXPECT_FALSE(decodeMachineMessage(FrameView(closedFrame('I', "G\xFF\xFF", Bytes(data.begin(), data.end() - 1)))));
  EXPECT_FALSE(decodeMachineMessage(FrameView(closedFrame('I', "G\xFF\xFF", Bytes(data.begin(), data.end() - 2)))));

  // The error frame E: its code at byte 10.
  EXPECT_EQ(machineErrorCodeOf(FrameView(closedFrame('E', "", {0, 0x21}))), 0x21);
  EXPECT_EQ(machineErrorCodeOf(FrameView(closedFrame('E', "", {0}))), std::nullopt);
}
