/*
 * Checks the byte layout of commands sent to the machine and of frames the machine sends: every
 * fixed request template, the history request chosen by a kind byte, both frame builders, and the
 * state number read from a state frame. Command frames start 55 3C 55 and close with 0D 00, most
 * of them after six zero bytes; machine frames start 55 3E 55 and have neither. Every comparison
 * goes through a spaced hex string, so a failure shows both sequences.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "common/protocol/MachineStates.h"

namespace {

std::string hex(ByteView bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// The six zero bytes that open each command template.
const std::string Zeros = "00 00 00 00 00 00 ";

}  // namespace

TEST(CommandTemplate, EveryRequestByteExact) {
  struct Case {
    const char* name;
    CommandTemplateBytes bytes;
    const char* tail;  // after the six zero bytes
  };
  const Case cases[] = {
      {"needle right", CommandTemplate::NeedleRight, "55 3C 55 4F 05 00 44 3E 2F 0D 00"},
      {"needle left", CommandTemplate::NeedleLeft, "55 3C 55 4F 05 00 44 3C 2F 0D 00"},
      {"RS", CommandTemplate::ProductionSummaryRequest, "55 3C 55 52 05 00 52 53 FF 0D 00"},
      {"RJ", CommandTemplate::StateRequest, "55 3C 55 52 05 00 52 4A FF 0D 00"},
      {"RIR", CommandTemplate::MachineStatusRequest, "55 3C 55 52 05 00 52 49 52 0D 00"},
      {"RND", CommandTemplate::NeedleSettingsRequest, "55 3C 55 52 05 00 52 4E 44 0D 00"},
      {"RAD", CommandTemplate::AdjustSettingsRequest, "55 3C 55 52 05 00 52 41 44 0D 00"},
      {"RRP", CommandTemplate::RepeatSettingsRequest, "55 3C 55 52 05 00 52 52 50 0D 00"},
      {"ROF", CommandTemplate::OffsetSettingsRequest, "55 3C 55 52 05 00 52 4F 46 0D 00"},
      {"RFO", CommandTemplate::FrameOutSettingsRequest, "55 3C 55 52 05 00 52 46 4F 0D 00"},
      {"ROG", CommandTemplate::OriginSettingRequest, "55 3C 55 52 05 00 52 4F 47 0D 00"},
      {"RW", CommandTemplate::DirectPositionRequest, "55 3C 55 52 05 00 52 57 FF 0D 00"},
      {"RCR", CommandTemplate::CreateSettingsRequest, "55 3C 55 52 05 00 52 43 52 0D 00"},
      {"RD", CommandTemplate::PatternListRequest, "55 3C 55 52 05 00 52 44 FF 0D 00"},
      {"RU", CommandTemplate::HistoryReportRequest, "55 3C 55 52 05 00 52 55 FF 0D 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(c.bytes), Zeros + c.tail) << c.name;
}

TEST(CommandTemplate, HistoryKinds) {
  struct Case {
    std::uint8_t kind;
    const char* letters;  // bytes 12..14
  };
  // Bit 0x08 beats 0x04, and with 0x08 set, 0x40 or 0x20 picks the third letter, 0x40 first (0x68
  // gives 42). 0x20 or 0x40 alone, 0x00 and 0x03 all fall back to 52 55 FF.
  const Case cases[] = {
      {0x01, "52 55 FF"}, {0x02, "52 58 FF"}, {0x04, "52 59 FF"}, {0x08, "52 5A FF"},
      {0x28, "52 5A 41"}, {0x48, "52 5A 42"}, {0x68, "52 5A 42"}, {0x0C, "52 5A FF"},
      {0x00, "52 55 FF"}, {0x03, "52 55 FF"}, {0x20, "52 55 FF"}, {0x40, "52 55 FF"},
      {0xFF, "52 5A 42"},
  };
  for (const Case& c : cases) {
    const CommandTemplateBytes request = historyRequestFor(c.kind);
    // Only bytes 12 to 14 vary; the zeros, start, type, length and closing bytes stay those of the
    // template.
    EXPECT_EQ(hex(ByteView(request).subspan(12, 3)), c.letters) << int(c.kind);
    EXPECT_EQ(hex(ByteView(request).first(12)), Zeros + "55 3C 55 52 05 00") << int(c.kind);
    EXPECT_EQ(hex(ByteView(request).last(2)), "0D 00") << int(c.kind);
  }
}

TEST(CommandFrame, LettersPaddedValuesThenClosingBytes) {
  const Bytes values = {0x01, 0x02};
  EXPECT_EQ(hex(buildCommandFrame('R', "RJ", {})), hex(CommandTemplate::StateRequest));
  // Letters are padded with 0xFF to three; the length field 7 counts three letters, two values and
  // the two closing bytes.
  EXPECT_EQ(hex(buildCommandFrame('M', "PO", values)), Zeros + "55 3C 55 4D 07 00 50 4F FF 01 02 0D 00");
  // A production-text request carries five letters.
  EXPECT_EQ(hex(buildCommandFrame('p', "CESPD", {})), Zeros + "55 3C 55 70 07 00 43 45 53 50 44 0D 00");
  // The error-clear request: no leading zeros, and its third letter is a zero byte.
  EXPECT_EQ(hex(buildCommandFrame('E', std::string_view("CR\0", 3), {}, false)),
            "55 3C 55 45 05 00 43 52 00 0D 00");
  // 70000 values cannot fit the 16-bit length field, so the builder returns no bytes.
  const Bytes tooLong(70000, 0);
  EXPECT_TRUE(buildCommandFrame('M', "PPR", tooLong).empty());
}

TEST(MachineFrame, BuiltAsAMachineSendsIt) {
  const Bytes values = {0x09};
  // No zero bytes before it and no closing bytes after; the length 4 counts the three letters and
  // one value.
  EXPECT_EQ(hex(buildMachineFrame('M', "DS", values)), "55 3E 55 4D 04 00 44 53 FF 09");
}

TEST(MachineStateFrames, EveryStateLetter) {
  struct Case {
    const char* letters;
    std::optional<int> state;
  };
  const Case cases[] = {
      {"DDD", 68}, {"DDF", 4}, {"DSE", 3}, {"DSM", 4}, {"DSN", 0}, {"DST", 0}, {"DSS", 1},
      {"DSX", std::nullopt}, {"DDX", std::nullopt}, {"PI", std::nullopt},
  };
  for (const Case& c : cases) {
    // Only type 'M' frames with a listed letter set give a state; unknown letters give none.
    const Bytes frame = buildMachineFrame('M', c.letters, {});
    EXPECT_EQ(machineStateFromFrame(FrameView(frame)), c.state) << c.letters;
  }
  const Bytes otherType = buildMachineFrame('O', "DSM", {});
  EXPECT_EQ(machineStateFromFrame(FrameView(otherType)), std::nullopt);
  // An echoed PC frame sets nothing.
  const Bytes echoed = buildCommandFrame('M', "DSM", {}, false);
  // Built with false, this frame starts with the command start 55 3C 55, and it yields no state.
  EXPECT_EQ(machineStateFromFrame(FrameView(echoed)), std::nullopt);
}
