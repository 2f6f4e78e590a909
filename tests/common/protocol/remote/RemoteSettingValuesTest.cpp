// The setting values of the remote dialogs: replies taken into the value models and the
// setting frames built from them, with the bytes the machine expects.
#include <gtest/gtest.h>

#include <tuple>

#include "common/protocol/remote/RemoteSettingValues.h"
#include "tests/common/protocol/remote/FrameBytes.h"

using namespace remote;
using namespace framebytes;

TEST(RemoteSettingValues, TheSettingFramesCarryTheValuesAtTheirOffsets) {
  OffsetValues offset;
  offset.SetOffset(Axis::X, 123);
  offset.SetOffset(Axis::Y, -5);
  AdjustValues adjust;
  adjust.TakeMachineValues(120, 80, -45, -5, 6);
  RepeatValues repeat;
  repeat.TakeMachineValues(3, 2, 120, -50, 1);
  struct Case {
    const char* name;
    Bytes built;
    const char* expected;
  };
  const Case cases[] = {
      {"offset 12.3 / -0.5 mm", buildOffsetSet(offset),
       "00x6 55 3C 55 4D 0B 00 50 4F 46 2F 7B 00 2F FB FF 0D 00"},
      {"adjust 120 % 80 % -45 deg -0.5 mm conversion 6", buildAdjustSet(adjust),
       "00x6 55 3C 55 4D 0D 00 50 41 41 78 00 50 00 D3 FF FB 06 0D 00"},
      {"repeat 3 x 2, 12 / -5 mm, Y first", buildRepeatSet(repeat),
       "00x6 55 3C 55 4D 0C 00 50 4B 41 03 02 78 00 CE FF 79 0D 00"},
      {"auto origin on", buildOriginSet(true), "00x6 55 3C 55 4D 07 00 50 4F FF 2F 73 0D 00"},
      {"auto origin off", buildOriginSet(false), "00x6 55 3C 55 4D 07 00 50 4F FF 2F 72 0D 00"},
  };
  const std::size_t sizes[] = {23, 25, 24, 19, 19};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(dump(cases[i].built), dump(hex(cases[i].expected))) << cases[i].name;
    EXPECT_EQ(cases[i].built.size(), sizes[i]) << cases[i].name;
  }
}

TEST(RemoteSettingValues, MachineValuesOutOfRangeFollowTheClamps) {
  struct AdjustCase {
    AdjustData reply;
    const char* sent;  // bytes 9 to 16 of the set frame
  };
  const AdjustCase adjusts[] = {
      {{0, 1000, 720, 20, 0}, "32 00 C8 00 67 01 0A 00"},        // scales 50/200, angle 359, width 1.0 mm
      {{100, 100, -720, -128, 0}, "64 00 64 00 99 FE F6 00"},    // angle -359, width -1.0 mm
      {{100, 100, 0, -5, 5}, "64 00 64 00 00 00 FB 05"},         // width 0xFB goes back as it came
      {{100, 100, 0, 0, 9}, "64 00 64 00 00 00 00 09"},          // an unknown conversion goes back unchanged
  };
  for (const AdjustCase& c : adjusts) {
    const Bytes frame = buildAdjustSet(adjustValuesOf(c.reply));
    EXPECT_EQ(dump(Bytes(frame.begin() + 15, frame.begin() + 23)), dump(hex(c.sent))) << c.sent;
  }
  EXPECT_EQ(adjustValuesOf({100, 100, 0, -5, 0}).WidthText(), "-0.5");

  struct RepeatCase {
    RepeatData reply;
    const char* sent;  // bytes 9 to 15 of the set frame
  };
  const RepeatCase repeats[] = {
      {{0, 200, 0, 0, 0}, "01 1E 00 00 00 00 78"},              // pieces 1 and 30, X first
      {{1, 1, 300, -300, 0}, "01 01 2C 01 D4 FE 78"},           // one piece keeps the machine's spacing
      {{2, 2, 20000, -20000, 1}, "02 02 0F 27 F1 D8 79"},       // spacing ±999.9 mm, Y first
      {{2, 2, 0, 0, 5}, "02 02 00 00 00 00 05"},                // another priority goes back raw
  };
  for (const RepeatCase& c : repeats) {
    const Bytes frame = buildRepeatSet(repeatValuesOf(c.reply));
    EXPECT_EQ(dump(Bytes(frame.begin() + 15, frame.begin() + 22)), dump(hex(c.sent))) << c.sent;
  }

  for (const auto& [reply, x, y] : {std::tuple{OffsetData{20000, -20000}, 9999, -9999},
                                    std::tuple{OffsetData{100, -5}, 100, -5}}) {
    const OffsetValues values = offsetValuesOf(reply);
    EXPECT_EQ(values.Offset(Axis::X), x);
    EXPECT_EQ(values.Offset(Axis::Y), y);
  }
  EXPECT_EQ(offsetValuesOf({100, -5}).OffsetText(Axis::X), "10");
}
