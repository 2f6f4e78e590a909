/*
 * Checks that the simulator's MachineFrames builders lay out frames the way FrameView reads them
 * back: the status frame, frames made from short text specs such as "state:DSE:300", error-stop
 * and progress frames, and the replies to remote requests that the remote parsers take whole. Each
 * test fills a MachineProfile, builds bytes and reads fields at fixed byte offsets. The recurring
 * size check is that the length field is six less than the frame's size. The progress report is
 * the exception: its length field counts the whole frame.
 */
#include <gtest/gtest.h>

#include "common/protocol/FrameView.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "tools/simulator/MachineFrames.h"

// With these values the frame is 48 bytes, so its length field is 42. The offsets read below are
// byte 9 = 1 for the default profile, design number as u16 at 10, the name zero-terminated within
// 8 bytes at 12, stitches as u32 at 22 and the type code at 32.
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

// Each kind either yields a frame or std::nullopt. The rejections cover a state shorter than three
// letters, a two-letter frame type, an odd or non-hex hex string, a non-numeric count, an error
// code past 65535 or with an extra field, and a progress spec with two numbers.
// "progress:1:70000:0" fails because its middle number goes into the 16-bit field at byte 10.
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
    // A type of 0 marks cases with no header worth checking, such as the raw hex frame.
    if (!frame || c.type == 0) continue;
    const FrameView view(*frame);
    EXPECT_TRUE(view.is(c.type, c.letters)) << c.kind;
  }
  // Unlike the other frames, the progress report's length field equals its full size, and its
  // count sits as u32 at byte 15.
  const auto progress = MachineFrames::named("progress:2048", profile);
  ASSERT_TRUE(progress);
  EXPECT_EQ(FrameView(*progress).lengthField(), progress->size()) << "the progress report counts from its start";
  EXPECT_EQ(FrameView(*progress).u32(15), 2048u);
}

TEST(MachineFrames, AnErrorStopCarriesItsCodeAndProgressItsRepeatCounter) {
  const MachineProfile profile;
  // 300 is 0x012C: u16(9) reads 300 and the low byte alone, 0x2C = 44, sits at byte 9, so the code
  // is stored low byte first.
  const auto error = MachineFrames::named("state:DSE:300", profile);
  ASSERT_TRUE(error);
  EXPECT_EQ(FrameView(*error).u16(9), 300u);  // the number shown
  EXPECT_EQ(FrameView(*error).u8(9), 44u);    // byte 9 chooses the text
  EXPECT_EQ(*FrameView(*error).lengthField() + 6u, error->size());
  const auto plain = MachineFrames::named("state:DSN", profile);
  ASSERT_TRUE(plain);
  // The plain "DSN" state carries no code, so it is exactly the two code bytes shorter.
  EXPECT_EQ(plain->size(), error->size() - 2) << "no code without one";

  // The three-number form is 19 bytes: the second and third numbers are u16 at bytes 10 and 12,
  // and the count is u32 at byte 15.
  const auto progress = MachineFrames::named("progress:3072:5:2", profile);
  ASSERT_TRUE(progress);
  const FrameView view(*progress);
  EXPECT_EQ(view.size(), 19u);
  EXPECT_EQ(view.u16(10), 5u);
  EXPECT_EQ(view.u16(12), 2u);
  EXPECT_EQ(view.u32(15), 3072u);

  // Letters and an optional numeric code after a colon; fewer than three letters gives no reply at
  // all.
  const auto reply = MachineFrames::parseStateReply("DSE:60");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->letters, QByteArray("DSE"));
  EXPECT_EQ(reply->errorCode, std::optional<std::uint16_t>(60));
  EXPECT_FALSE(MachineFrames::parseStateReply("DS"));
  EXPECT_FALSE(MachineFrames::parseStateReply("DSN")->errorCode);
}

// Every remote operation request gets a reply that the remote parsers take whole.
TEST(MachineFrames, RemoteRequestsAreAnsweredWithWellFormedReplies) {
  using namespace remote;
  // Values are set away from their defaults, so each reply must really carry the profile's value.
  MachineProfile profile;
  profile.capFrame = true;
  profile.wideCap = true;
  profile.convertCap = true;
  profile.frameOutX = -1000;
  profile.offsetY = -5;
  profile.directStitch = 12345;
  profile.autoOrigin = false;
  // Skips the first six bytes of the built request and passes the next 11, the only form
  // remoteReply is given here.
  auto reply = [&profile](Request request) {
    const Bytes sent = buildRequest(request);
    return MachineFrames::remoteReply(QByteArray(reinterpret_cast<const char*>(sent.data()) + 6, 11), profile);
  };
  // A missing frame fails the expectation but still returns empty bytes, so the parser calls after
  // it run instead of dereferencing nothing.
  auto check = [](const std::optional<Bytes>& frame) {
    EXPECT_TRUE(frame);
    if (frame) {
      EXPECT_EQ(*FrameView(*frame).lengthField() + 6u, frame->size());
    }
    return frame.value_or(Bytes{});
  };

  const Bytes create = check(reply(Request::CreateSettings));
  const auto options = parseCreateSettings(create.data(), create.size());
  ASSERT_TRUE(options);
  EXPECT_TRUE(capModesOf(*options).capFrame);
  EXPECT_TRUE(capModesOf(*options).wideCap);
  EXPECT_TRUE(capModesOf(*options).convertCap);

  const Bytes needle = check(reply(Request::NeedleSettings));
  const auto needles = parseNeedleReply(needle.data(), needle.size());
  ASSERT_TRUE(needles);
  EXPECT_EQ(needles->changeCount, 3);
  EXPECT_EQ(needles->entries.size(), 250u);
  EXPECT_EQ(needles->entries[2], (ColorChangeEntry{0x43, 0x01}));

  const Bytes frameOut = check(reply(Request::FrameOutSettings));
  const auto out = parseFrameOutReply(frameOut.data(), frameOut.size());
  ASSERT_TRUE(out);
  EXPECT_EQ(out->x, -1000);
  EXPECT_EQ(out->entries.size(), 3u);

  const Bytes direct = check(reply(Request::DirectPosition));
  EXPECT_EQ(parseDirectReply(direct.data(), direct.size())->stitch, 12345);
  const Bytes offset = check(reply(Request::OffsetSettings));
  EXPECT_EQ(parseOffsetReply(offset.data(), offset.size())->y, -5);
  const Bytes adjust = check(reply(Request::AdjustSettings));
  // The adjust and repeat replies come out as these fixed values because the profile sets neither.
  EXPECT_EQ(parseAdjustReply(adjust.data(), adjust.size()), (AdjustData{100, 100, 0, 0, 0}));
  const Bytes origin = check(reply(Request::OriginSetting));
  // Follows autoOrigin, which was set to false above.
  EXPECT_EQ(parseOriginReply(origin.data(), origin.size()), false);
  const Bytes repeat = check(reply(Request::RepeatSettings));
  EXPECT_EQ(parseRepeatReply(repeat.data(), repeat.size()), (RepeatData{1, 1, 0, 0, 0}));

  // "RD" is answered with the names and the paged list.
  const Bytes names = MachineFrames::patternNames(profile);
  const auto parsedNames = parsePatternNamesReply(names.data(), names.size());
  ASSERT_TRUE(parsedNames);
  EXPECT_EQ(parsedNames->current, 1);
  EXPECT_EQ(currentPatternLine(parsedNames->current, parsedNames->entries), "001  DESIGN01  12345\n");
  const Bytes page = MachineFrames::patternListPage(profile);
  const auto parsedPage = parsePatternListPage(page.data(), page.size());
  ASSERT_TRUE(parsedPage);
  EXPECT_FALSE(parsedPage->bad);
  EXPECT_EQ(parsedPage->entries.size(), 2u);
  // Names are space-padded to eight characters.
  EXPECT_EQ(parsedPage->entries[1].name, "TULIP   ");

  const Bytes top = MachineFrames::designTopReply(true);
  EXPECT_EQ(parseDesignTopReply(top.data(), top.size()), DesignTopState::On);
  // The status carries the cap indicators the panel shows.
  const Bytes status = MachineFrames::status(profile);
  const auto panel = parsePanelStatus(status.data(), status.size());
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->capFrame);
  // With wideCap set and no capKind given, the panel's cap mode reads 1.
  EXPECT_EQ(panel->capMode, 1);
  EXPECT_TRUE(panel->convertCap);

  // Well-formed apart from the unknown letters "ZZZ", so no reply is built.
  EXPECT_FALSE(MachineFrames::remoteReply(QByteArray("\x55\x3C\x55R\x05\x00ZZZ\r", 11), profile));
  // The same framing with type 'O' ("DTY") counts as a setting, while type 'R' ("RIR") does not.
  EXPECT_TRUE(MachineFrames::isSettingFrame(QByteArray::fromHex("553c554f05004454590d00")));
  EXPECT_FALSE(MachineFrames::isSettingFrame(QByteArray::fromHex("553c555205005249520d00")));
}
