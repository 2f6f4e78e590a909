/*
 * Checks the pure protocol functions: the type-code table, repeat-counter text, progress
 * arithmetic, design-line and field text, and the decoders for status, state, progress-report and
 * design-top frames. Frames come from the builder helpers, and fields are sometimes patched by
 * byte index. Each decoder gets both whole frames and copies cut to exact sizes. A cut frame must
 * decode to an empty result, and the sanitizer sees any read past the copy.
 */
#include "common/protocol/MachineStatus.h"

#include <gtest/gtest.h>

#include "tests/lan/link/forms/MachineFrameBuilder.h"

namespace {

FrameView view(const Bytes& bytes) { return FrameView(ByteView(bytes)); }

// One row of expected results for a type code. The icon and the detail group are derived from the
// label, not from the code.
struct TypeCase {
  int code;
  std::string_view label;
  int needles;
  ModelIcon icon;
  bool detailGroup;
};

TEST(MachineTypeTable, EveryCodeGivesItsModel) {
  // Codes 1 to 9 and 13 have models; every other code gives "V**" with 15 needles and the Unknown
  // icon. Code 9, "VYA", still maps to the VXA icon.
  const TypeCase cases[] = {
      {1, "VXK-0901", 12, ModelIcon::VXK, false}, {2, "VXK-A", 12, ModelIcon::VXK, false},
      {3, "VXB", 15, ModelIcon::VXB, false},      {4, "VXA", 15, ModelIcon::VXA, false},
      {5, "VXM", 7, ModelIcon::VXM, true},        {6, "VXK2", 12, ModelIcon::VXK, true},
      {7, "VXB2", 15, ModelIcon::VXB, true},      {8, "VXA2", 15, ModelIcon::VXA, true},
      {9, "VYA", 15, ModelIcon::VXA, true},       {13, "VXA3", 15, ModelIcon::VXA, true},
      {0, "V**", 15, ModelIcon::Unknown, false},  {10, "V**", 15, ModelIcon::Unknown, false},
      {11, "V**", 15, ModelIcon::Unknown, false}, {12, "V**", 15, ModelIcon::Unknown, false},
      {14, "V**", 15, ModelIcon::Unknown, false}, {255, "V**", 15, ModelIcon::Unknown, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const MachineTypeInfo type = machineTypeFor(c.code);
    EXPECT_EQ(type.label, c.label);
    EXPECT_EQ(type.needleCount, c.needles);
    EXPECT_EQ(modelIconForLabel(type.label), c.icon);
    EXPECT_EQ(isDetailGroup(type.label), c.detailGroup);
  }
  EXPECT_EQ(modelIconForLabel(UnknownModelLabel), ModelIcon::Unknown);
}

TEST(RepeatCounter, EmptyBelowTwoRepeats) {
  // The fields are {total, current}, and current counts from zero. {2, 0} shows "1 / 2" and {12,
  // 11} shows "12 / 12"; a total below two shows nothing.
  EXPECT_EQ(repeatCounterText({0, 0}), "");
  EXPECT_EQ(repeatCounterText({1, 0}), "");
  EXPECT_EQ(repeatCounterText({2, 0}), "1 / 2");
  EXPECT_EQ(repeatCounterText({12, 11}), "12 / 12");
}

TEST(Progress, CountsFromTheMachinesStitchOffset) {
  // The offset of 1024 is subtracted and floored at zero: 1025 gives 1 and 100 gives 0.
  // progressMaximumFor does the same, then clamps to INT_MAX, so 5024 gives 4000.
  EXPECT_EQ(keptProgressFor(0), 0);
  EXPECT_EQ(keptProgressFor(1024), 0);
  EXPECT_EQ(keptProgressFor(1025), 1);
  EXPECT_EQ(progressMaximumFor(5024), 4000);
  EXPECT_EQ(progressMaximumFor(1024), 0);
  EXPECT_EQ(progressMaximumFor(100), 0) << "never a negative maximum";
  EXPECT_EQ(progressMaximumFor(0xFFFFFFFFu), INT_MAX);
  // reportedProgressFor applies the offset only for offset type codes: for 3024, codes 1 and 13
  // give 2000 while 10 and 14 keep 3024. With code 4, a value of 10 floors to 0.
  EXPECT_EQ(reportedProgressFor(3024, 1), 2000);
  EXPECT_EQ(reportedProgressFor(3024, 13), 2000);
  EXPECT_EQ(reportedProgressFor(3024, 10), 3024);
  EXPECT_EQ(reportedProgressFor(3024, 14), 3024);
  EXPECT_EQ(reportedProgressFor(10, 4), 0);
}

TEST(Progress, TheOffsetBelongsToTypeCodesOneToNineAndThirteen) {
  // Every type code a status frame can carry: 1 to 9 and 13 count from the offset of 1024.
  for (int typeCode = 0; typeCode <= 255; ++typeCode) {
    SCOPED_TRACE(typeCode);
    const bool offset = (typeCode >= 1 && typeCode <= 9) || typeCode == 13;
    EXPECT_EQ(reportedProgressFor(3024, typeCode), offset ? 2000 : 3024);
  }
}

TEST(DesignLine, FormatsNumberNameAndStitches) {
  // The number is padded to three digits but can grow to four. The name is padded to eight
  // characters, followed by two spaces on either side: "ROSE" plus six blanks makes ten columns,
  // and an empty name leaves twelve spaces.
  EXPECT_EQ(designLine(7, "ROSE", 5024), "007  ROSE      5024\n");
  EXPECT_EQ(designLine(123, "ABCDEFGH", 1), "123  ABCDEFGH  1\n");
  EXPECT_EQ(designLine(1234, "", 0), "1234            0\n");
  EXPECT_EQ(designLine(1, "\xC3\xA9t\xC3\xA9", 9), "001  \xC3\xA9t\xC3\xA9       9\n") << "padded by characters";
}

TEST(MachineFieldText, ExactlyTheFieldWithBlanksForControls) {
  const std::uint8_t name[] = {'A', 'B', 0x0A, 0xE9, 0, 'X', 'Y', 'Z'};
  // With true, the field ends at the zero byte; with false, the zero becomes a blank and XYZ
  // follows. 0x0A becomes a blank, and 0xE9 comes out as UTF-8 é.
  EXPECT_EQ(machineFieldText(name, true), "AB \xC3\xA9");
  EXPECT_EQ(machineFieldText(name, false), "AB \xC3\xA9 XYZ");
}

TEST(StatusFrame, DecodesEveryField) {
  StatusFields f;
  f.typeCode = 6;
  f.number = 12;
  f.name = "ABCDEFGH";
  // 70000 does not fit in sixteen bits, so this checks that the stitch field is wider.
  f.stitches = 70000;
  f.designTop = true;
  f.repeatTotal = 3;
  f.repeatCurrent = 1;
  f.progress = 1500;
  const Bytes frame = statusFrame(f);
  const auto status = decodeMachineStatus(view(frame));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->typeCode, 6);
  EXPECT_TRUE(status->hasDesign);
  EXPECT_EQ(status->designNumber, 12);
  EXPECT_EQ(status->designName, "ABCDEFGH");
  EXPECT_EQ(status->stitches, 70000u);
  EXPECT_TRUE(status->designTop);
  ASSERT_TRUE(status->repeat);
  EXPECT_EQ(*status->repeat, (RepeatCount{3, 1}));
  EXPECT_EQ(status->progressValue, 1500u);
}

TEST(StatusFrame, NameIsExactlyEightBytesWithoutTerminator) {
  StatusFields f;
  f.name = "ABCDEFGH";
  Bytes frame = statusFrame(f);
  frame[20] = 'Z';  // not part of the name; no NUL follows the eight bytes
  frame[21] = 'Z';
  // Bytes 20 and 21 are set right after the name, so a decoder that searched for a terminator
  // would pick them up.
  EXPECT_EQ(decodeMachineStatus(view(frame))->designName, "ABCDEFGH");
}

TEST(StatusFrame, WithoutRepeatMarkHasNoRepeat) {
  const auto status = decodeMachineStatus(view(statusFrame({})));
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->repeat);
}

TEST(StatusFrame, WithoutDesignNeedsOnlyTheTypeCode) {
  StatusFields f;
  f.design = false;
  f.typeCode = 5;
  const Bytes whole = statusFrame(f);
  // Without a design, 33 bytes are enough, though the same length fails when a design is present.
  const Bytes shortFrame(whole.begin(), whole.begin() + 33);
  const auto status = decodeMachineStatus(view(shortFrame));
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->hasDesign);
  EXPECT_EQ(status->typeCode, 5);
}

TEST(StatusFrame, TruncatedFramesDecodeToNothing) {
  const Bytes whole = statusFrame({});
  // With a design, even 44 bytes decode to nothing; 45 is the shortest frame accepted.
  for (std::size_t size : {0u, 9u, 10u, 32u, 33u, 44u}) {
    SCOPED_TRACE(size);
    // A copy of exactly `size` bytes, so the sanitizer sees any read past it.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(decodeMachineStatus(view(cut)));
  }
  const Bytes exact(whole.begin(), whole.begin() + 45);
  EXPECT_TRUE(decodeMachineStatus(view(exact)));
}

struct StateCase {
  std::string_view letters;
  StateIcon icon;
  WindowShade shade;
  int state;
  bool zeroProgress;
  bool error;
};

// The third letter selects the state. Only DDF carries a repeat counter, and only DSE is an error.
TEST(StateFrame, TheSevenStates) {
  const StateCase cases[] = {
      {"DDD", StateIcon::Drive, WindowShade::Face, 68, false, false},
      {"DDF", StateIcon::EndStop, WindowShade::Shadow, 4, true, false},
      {"DSE", StateIcon::None, WindowShade::Unchanged, 3, false, true},
      {"DSM", StateIcon::Unchanged, WindowShade::Unchanged, 4, false, false},
      {"DSN", StateIcon::Stop, WindowShade::Shadow, 0, false, false},
      {"DSS", StateIcon::Change, WindowShade::Unchanged, 1, false, false},
      {"DST", StateIcon::EndStop, WindowShade::Shadow, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.letters));
    const Bytes frame = stateFrame(c.letters);
    const auto change = decodeStateFrame(view(frame));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->letter, c.letters[2]);
    EXPECT_EQ(change->icon, c.icon);
    EXPECT_EQ(change->shade, c.shade);
    EXPECT_EQ(change->machineState, c.state);
    EXPECT_EQ(change->zeroProgress, c.zeroProgress);
    EXPECT_EQ(change->error, c.error);
    EXPECT_EQ(change->repeat.has_value(), c.letters == "DDF");
  }
}

TEST(StateFrame, EndStopCarriesTheRepeatCounter) {
  Bytes frame = stateFrame("DDF");
  // The repeat counter read from offsets 9 and 11 comes out as RepeatCount{4, 2}.
  le::put16(frame, 9, 4);
  le::put16(frame, 11, 2);
  EXPECT_EQ(*decodeStateFrame(view(frame))->repeat, (RepeatCount{4, 2}));
}

TEST(StateFrame, ErrorStopNumberIsSixteenBitsTextIsTheLowByte) {
  Bytes frame = stateFrame("DSE");
  // Bytes 0x2C, 0x01 are read low byte first as 0x012C, which is 300; the text code is the low
  // byte alone, 0x2C, which is 44.
  frame[9] = 0x2C;
  frame[10] = 0x01;
  const auto change = decodeStateFrame(view(frame));
  EXPECT_EQ(change->errorNumber, 300);
  EXPECT_EQ(change->errorTextCode, 44);
}

TEST(StateFrame, OtherLettersAndShortFramesGiveNothing) {
  EXPECT_FALSE(decodeStateFrame(view(stateFrame("DDX"))));
  EXPECT_FALSE(decodeStateFrame(view(stateFrame("DSX"))));
  EXPECT_FALSE(decodeStateFrame(view(stateFrame("PI"))));
  // A DSE frame of 11 bytes reaches its error number at bytes 9 and 10, but 10 bytes do not. DDF's
  // counter at offsets 9 and 11 needs more than 12 bytes, while DSN decodes from 9.
  EXPECT_FALSE(decodeStateFrame(view(stateFrame("DDF", 12))));
  EXPECT_FALSE(decodeStateFrame(view(stateFrame("DSE", 10))));
  EXPECT_TRUE(decodeStateFrame(view(stateFrame("DSE", 11))));
  EXPECT_TRUE(decodeStateFrame(view(stateFrame("DSN", 9))));
}

TEST(ProgressReportFrame, DecodesRepeatAndValue) {
  const auto report = decodeProgressReport(view(progressFrame(5, 2, 4096)));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->repeat, (RepeatCount{5, 2}));
  EXPECT_EQ(report->value, 4096u);
  const Bytes whole = progressFrame(5, 2, 4096);
  // Eighteen bytes are too short for the repeat counter and value.
  const Bytes cut(whole.begin(), whole.begin() + 18);
  EXPECT_FALSE(decodeProgressReport(view(cut)));
}

TEST(DesignTopFrame, YesNoAndOther) {
  Bytes frame = machineFrame('O', "DTY", 11);
  EXPECT_EQ(decodeDesignTop(view(frame)), DesignTopReply::On);
  // Byte 8 gives the reply: 'Y' is On, 'N' is Off, any other byte is Neither, and an 8-byte frame
  // lacks it.
  frame[8] = 'N';
  EXPECT_EQ(decodeDesignTop(view(frame)), DesignTopReply::Off);
  frame[8] = 'x';
  EXPECT_EQ(decodeDesignTop(view(frame)), DesignTopReply::Neither);
  const Bytes cut(frame.begin(), frame.begin() + 8);
  EXPECT_FALSE(decodeDesignTop(view(cut)));
}

}  // namespace
