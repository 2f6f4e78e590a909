#include <gtest/gtest.h>

#include "common/protocol/FrameView.h"
#include "tools/simulator/MachineFrames.h"

TEST(MachineFrames, StatusFrameCarriesTheProfile) {
  MachineProfile profile;
  profile.typeCode = 13;
  profile.designNumber = 0x0102;
  profile.designName = "TULIP";
  profile.stitches = 70000;
  const Bytes frame = MachineFrames::status(profile);
  const FrameView view(frame);
  EXPECT_TRUE(view.is('M', "PI\xFF"));
  EXPECT_EQ(view.size(), 48u);
  EXPECT_EQ(*view.lengthField() + 6u, view.size());
  EXPECT_EQ(view.u8(9), 1);
  EXPECT_EQ(view.u16(10), 0x0102);
  EXPECT_EQ(view.zeroTerminatedText(12, 8), "TULIP");
  EXPECT_EQ(view.u32(22), 70000u);
  EXPECT_EQ(view.u8(32), 13);
}

TEST(MachineFrames, NamedKinds) {
  const MachineProfile profile;
  struct Case {
    const char* kind;
    bool understood;
    char type;
    const char* letters;
  };
  const Case cases[] = {
      {"status", true, 'M', "PI"},       {"state:DSN", true, 'M', "DSN"},   {"ack:Y", true, 'M', "PPR"},
      {"progress:2048", true, 'I', "%G"}, {"frame:N:CDR:0a0b", true, 'N', "CDR"}, {"hex:55 3e 55 4d", true, 0, ""},
      {"state:D", false, 0, ""},         {"frame:MM:PI", false, 0, ""},     {"hex:5", false, 0, ""},
      {"hex:zz", false, 0, ""},          {"progress:x", false, 0, ""},      {"bogus", false, 0, ""},
      {"state:DSE:60", true, 'M', "DSE"}, {"state:DSE:x", false, 0, ""},    {"state:DSE:65536", false, 0, ""},
      {"state:DSE:1:2", false, 0, ""},   {"progress:1500:5:2", true, 'I', "%G"},
      {"progress:1500:5", false, 0, ""}, {"progress:1:70000:0", false, 0, ""},
  };
  for (const Case& c : cases) {
    const auto frame = MachineFrames::named(QString::fromLatin1(c.kind), profile);
    EXPECT_EQ(frame.has_value(), c.understood) << c.kind;
    if (!frame || c.type == 0) continue;
    const FrameView view(*frame);
    EXPECT_TRUE(view.is(c.type, c.letters)) << c.kind;
  }
  const auto progress = MachineFrames::named("progress:2048", profile);
  ASSERT_TRUE(progress);
  EXPECT_EQ(FrameView(*progress).lengthField(), progress->size()) << "the progress report counts from its start";
  EXPECT_EQ(FrameView(*progress).u32(15), 2048u);
}

TEST(MachineFrames, AnErrorStopCarriesItsCodeAndProgressItsRepeatCounter) {
  const MachineProfile profile;
  const auto error = MachineFrames::named("state:DSE:300", profile);
  ASSERT_TRUE(error);
  EXPECT_EQ(FrameView(*error).u16(9), 300u);  // the number shown
  EXPECT_EQ(FrameView(*error).u8(9), 44u);    // byte 9 chooses the text
  EXPECT_EQ(*FrameView(*error).lengthField() + 6u, error->size());
  const auto plain = MachineFrames::named("state:DSN", profile);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->size(), error->size() - 2) << "no code without one";

  const auto progress = MachineFrames::named("progress:3072:5:2", profile);
  ASSERT_TRUE(progress);
  const FrameView view(*progress);
  EXPECT_EQ(view.size(), 19u);
  EXPECT_EQ(view.u16(10), 5u);
  EXPECT_EQ(view.u16(12), 2u);
  EXPECT_EQ(view.u32(15), 3072u);

  const auto reply = MachineFrames::parseStateReply("DSE:60");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->letters, QByteArray("DSE"));
  EXPECT_EQ(reply->errorCode, std::optional<std::uint16_t>(60));
  EXPECT_FALSE(MachineFrames::parseStateReply("DS"));
  EXPECT_FALSE(MachineFrames::parseStateReply("DSN")->errorCode);
}
