/*
 * Checks the remote panel's jog layer against fixed expectations: every panel command template
 * byte for byte, the lock-out set of each jog move under its two mode flags, the command and
 * lock-out that go with a running move, needle stepping at the ends of the needle range, and the
 * parsing of the machine's display replies. Expected frames are written as hex text and built with
 * framebytes::hex, and frames are compared through dump so that a mismatch prints both sides as
 * readable bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/protocol/remote/JogCommands.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "tests/common/protocol/remote/FrameBytes.h"

using namespace remote;
using namespace framebytes;

// The 23 commands in their order, every one 00 x6 'U' '<' 'U', type, 05 00, three bytes, 0D 00.
TEST(JogCommands, EveryTemplateIsByteExact) {
  // The table follows the PanelCommand enum order, since the loop below casts each index to
  // PanelCommand; a command added to the enum must be added here at the same position.
  const std::vector<const char*> expected{
      "00x6 55 3C 55 4F 05 00 44 3E 2F 0D 00",  // O "D>/"
      "00x6 55 3C 55 4F 05 00 44 3C 2F 0D 00",  // O "D</"
      "00x6 55 3C 55 4F 05 00 44 3B 2F 0D 00",  // O "D;/"
      "00x6 55 3C 55 52 05 00 52 41 44 0D 00",  // R "RAD"
      "00x6 55 3C 55 52 05 00 52 52 50 0D 00",  // R "RRP"
      "00x6 55 3C 55 52 05 00 52 4E 44 0D 00",  // R "RND"
      "00x6 55 3C 55 52 05 00 52 4F 46 0D 00",  // R "ROF"
      "00x6 55 3C 55 52 05 00 52 46 4F 0D 00",  // R "RFO"
      "00x6 55 3C 55 52 05 00 52 57 FF 0D 00",  // R "RW" 0xFF
      "00x6 55 3C 55 52 05 00 52 43 52 0D 00",  // R "RCR"
      "00x6 55 3C 55 52 05 00 52 4F 47 0D 00",  // R "ROG"
      "00x6 55 3C 55 4F 05 00 44 4F 2F 0D 00",  // O "DO/"
      "00x6 55 3C 55 4F 05 00 44 22 2F 0D 00",  // O 'D' '"' '/'
      "00x6 55 3C 55 4F 05 00 44 54 00 0D 00",  // O "DT" 0
      "00x6 55 3C 55 52 05 00 52 44 FF 0D 00",  // R "RD" 0xFF
      "00x6 55 3C 55 52 05 00 52 49 FF 0D 00",  // R "RI" 0xFF
      "00x6 55 3C 55 52 05 00 52 4A FF 0D 00",  // R "RJ" 0xFF
      "00x6 55 3C 55 52 05 00 52 4B FF 0D 00",  // R "RK" 0xFF
      "00x6 55 3C 55 52 05 00 52 48 FF 0D 00",  // R "RH" 0xFF
      "00x6 55 3C 55 4F 05 00 44 46 01 0D 00",  // O "DF" 1
      "00x6 55 3C 55 4F 05 00 44 46 0A 0D 00",  // O "DF" 10
      "00x6 55 3C 55 4F 05 00 44 42 01 0D 00",  // O "DB" 1
      "00x6 55 3C 55 4F 05 00 44 42 0A 0D 00",  // O "DB" 10
  };
  // Stops the test here when the enum and this table differ in size, so the loop never compares a
  // command with another command's row.
  ASSERT_EQ(expected.size(), PanelCommandCount);
  for (std::size_t i = 0; i < PanelCommandCount; ++i) {
    const Bytes built = buildPanelCommand(static_cast<PanelCommand>(i));
    // The reported number counts from 1, so "command 1" is the first row of the table.
    EXPECT_EQ(dump(built), dump(hex(expected[i]))) << "command " << i + 1;
  }
  // The design-top frame puts 'Y' (0x59) or 'N' (0x4E) in the last letter, where the plain "DT"
  // template in the table has 0.
  EXPECT_EQ(dump(buildDesignTopCommand(true)), dump(hex("00x6 55 3C 55 4F 05 00 44 54 59 0D 00")));
  EXPECT_EQ(dump(buildDesignTopCommand(false)), dump(hex("00x6 55 3C 55 4F 05 00 44 54 4E 0D 00")));
  EXPECT_EQ(buildDesignTopCommand(true), buildDesignTop(true)) << "one design-top frame for both programs";
}

namespace {

// Turns a lock-out set into space-separated names in JogControl enum order, so one expected string
// checks the whole set; Names must follow that enum order and hold JogControlCount names.
std::string names(const JogControls& set) {
  static const char* const Names[JogControlCount] = {"NR", "NL",  "F10",   "F01",     "FS",    "B01",      "B10",
                                                     "POS", "ORG", "TOP", "Close", "Operate", "Speed"};
  std::string text;
  for (std::size_t i = 0; i < JogControlCount; ++i) {
    if (!set.contains(static_cast<JogControl>(i))) continue;
    if (!text.empty()) text += ' ';
    text += Names[i];
  }
  return text;
}

}  // namespace

// The lock-out sets as the move table names them.
TEST(JogCommands, LockOutSets) {
  struct Case {
    JogMove move;
    JogModes modes;
    const char* expected;
  };
  // The cases name the two JogModes fields: flag sets only the first, pressed only the second,
  // none clears both.
  const JogModes none{false, false};
  const JogModes flag{true, false};
  const JogModes pressed{false, true};
  // In the four step moves the pressed control and FS stay usable, and PositionReturn leaves POS
  // and FS usable, while NeedleMove with pressed set locks only Close, Operate and Speed and
  // DesignTop with flag locks only Close.
  const std::vector<Case> cases{
      {JogMove::NeedleMove, flag, "NR NL F10 F01 FS B01 B10 POS ORG TOP Close Operate Speed"},
      {JogMove::NeedleMove, pressed, "Close Operate Speed"},
      {JogMove::Forward10, none, "NR NL F01 B01 B10 POS ORG TOP Close Operate Speed"},
      {JogMove::Forward1, none, "NR NL F10 B01 B10 POS ORG TOP Close Operate Speed"},
      {JogMove::Back10, none, "NR NL F10 F01 B01 POS ORG TOP Close Operate Speed"},
      {JogMove::Back1, none, "NR NL F10 F01 B10 POS ORG TOP Close Operate Speed"},
      {JogMove::PositionReturn, none, "NR NL F10 F01 FS B01 B10 ORG TOP Close Operate Speed"},
      {JogMove::OriginReturn, flag, "NR NL F10 F01 FS B01 B10 POS TOP Close Operate Speed"},
      {JogMove::DesignTop, pressed, "NR NL F10 F01 B01 B10 POS ORG Close Operate Speed"},
      {JogMove::DesignTop, flag, "Close"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names(lockOutSet(c.move, c.modes)), c.expected) << static_cast<int>(c.move);
}

TEST(JogCommands, RunningMovesAndTheirCommands) {
  struct Case {
    RunningMove move;
    PanelCommand command;
    JogMove lockOut;
  };
  const std::vector<Case> cases{
      {RunningMove::Forward1, PanelCommand::Forward1, JogMove::Forward1},
      {RunningMove::Forward10, PanelCommand::Forward10, JogMove::Forward10},
      {RunningMove::Back1, PanelCommand::Back1, JogMove::Back1},
      {RunningMove::Back10, PanelCommand::Back10, JogMove::Back10},
  };
  for (const Case& c : cases) {
    // The result holds the panel command to send and the jog move whose lock-out set applies; each
    // step move maps to the command and jog move of the same name.
    const auto move = frameMoveOf(c.move);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->command, c.command);
    EXPECT_EQ(move->lockOut, c.lockOut);
  }
  EXPECT_FALSE(frameMoveOf(RunningMove::None)) << "a stop with no move running re-enables nothing";
}

TEST(JogCommands, NeedleSteps) {
  struct Case {
    int current;
    int count;
    int direction;
    bool pending;
    int number;
    bool send;
  };
  // Rows read current, count, direction, pending, then the expected number and send flag. From 7
  // of 15 a step up gives 8 and sends; a current of 15 with a count of 12 comes back as 12 with
  // nothing sent; a current of 0 becomes 1, and only the step up sends; a count of 0 is taken as
  // one needle.
  const std::vector<Case> cases{
      {15, 15, +1, false, 15, false},  // the last needle: nothing sent
      {1, 15, -1, false, 1, false},    // the first needle: nothing sent
      {7, 15, +1, false, 8, true},
      {7, 15, -1, false, 6, true},
      {7, 15, +1, true, 7, true},   // a move still pending: sent again, not stepped again
      {15, 12, +1, false, 12, false},
      {0, 15, -1, false, 1, false},
      {0, 15, +1, false, 1, true},
      {3, 0, +1, false, 1, false},  // no needle count: one needle
  };
  for (const Case& c : cases) {
    const NeedleStep step = stepNeedle(c.current, c.count, c.direction, c.pending);
    EXPECT_EQ(step.number, c.number) << c.current << " of " << c.count << " by " << c.direction;
    EXPECT_EQ(step.send, c.send) << c.current << " of " << c.count << " by " << c.direction;
  }
}

TEST(PanelReplies, Displays) {
  // Values follow the '/' byte in little-endian order: B0 04 is 0x04B0 = 1200, and A0 86 01 00 is
  // 0x0186A0 = 100000.
  const Bytes speed = machineFrame('M', "PX\xFF", hex("2F B0 04"));
  EXPECT_EQ(parseSpeedReply(speed.data(), speed.size()), 1200);
  const Bytes stitches = machineFrame('M', "PH\xFF", hex("2F A0 86 01 00"));
  EXPECT_EQ(parseStitchCountReply(stitches.data(), stitches.size()), 100000u);
  // One "PXX" reply carries both displays: the speed 20 03 (0x0320 = 800) after the first '/', and
  // the stitch count 10000 after the second.
  const Bytes both = machineFrame('M', "PXX", hex("2F 20 03 2F 00 10 27 00 00"));
  const auto reply = parseSpeedAndStitchReply(both.data(), both.size());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->speed, 800);
  EXPECT_EQ(reply->stitches, 10000u);
  // 0x0C reads as needle 12; the test below shows 0xFE read as -2.
  const Bytes needle = machineFrame('M', "PL\xFF", hex("2F 0C"));
  EXPECT_EQ(parseNeedleNumberReply(needle.data(), needle.size()), 12);
  const Bytes negative = machineFrame('M', "PL\xFF", hex("2F FE"));
  EXPECT_EQ(parseNeedleNumberReply(negative.data(), negative.size()), -2) << "the needle byte is signed";
  EXPECT_FALSE(parseSpeedReply(both.data(), both.size())) << "\"PXX\" is not \"PX\" 0xFF";
}

TEST(PanelReplies, CurrentPatternOfACompleteList) {
  const std::vector<PatternListEntry> list{{3, "ONE     ", 100}, {258, "BIG     ", 0x012345}};
  // The stitch count 0x012345 prints in decimal as 74565.
  EXPECT_EQ(listPatternLine(258, list), "258  BIG       74565\n");
  // A number not in the list prints as 000 with eight '?' and a stitch count of 0.
  EXPECT_EQ(listPatternLine(9, list), "000  ????????  0\n");
  EXPECT_EQ(listPatternLine(9, {}), "000            0\n") << "an empty list: no name";
}
