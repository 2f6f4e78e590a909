/*
 * Checks that decodeTape and TapeStreamDecoder turn tape bytes into the expected StitchList text
 * for each read policy: the three TAP dialects, the DST, DSB and DSZ forms with a header, and the
 * tape plugin. Every file is decoded whole and again in small pieces, so a record, lead or header
 * cut at any offset must give the same list. BlockColourRule turns sidecar entries, NeedleColours
 * and a needle-zero counter into the colour numbers of the C records, checked in the BlockColours
 * tests. plainRecord builds moves from each record layout so that other records can be placed at
 * every position in a run of plain moves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/formats/BlockColourRule.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeDecoder.h"
#include "tests/common/formats/FormatsTestSupport.h"

namespace {

// Files of the DST family get this header; their policies have nonzero headerBytes.
Bytes dstHeader() { return tajimaHeader(); }

Bytes withHeader(const std::string& hex) {
  Bytes file = dstHeader();
  const Bytes body = hexBytes(hex);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A fresh counter starting at 1 and a fresh list for each call; the ColourRuleTable case shows the
// counter numbering needle-0 blocks 1, 2 apart from the others.
std::string decode(ByteView file, const TapeReadPolicy& policy, ByteView sidecar = {},
                   const NeedleColours& needles = NeedleColours()) {
  std::uint32_t needleZero = 1;
  BlockColourRule colours(sidecar, needles, needleZero);
  StitchList list;
  decodeTape(file, policy, colours, list);
  return listText(list);
}

// The same file fed to the decoder in pieces of `piece` bytes, as a reader gives it while the
// file is read: records, headers and leads cut anywhere.
std::string decodeInPieces(ByteView file, const TapeReadPolicy& policy, std::size_t piece) {
  std::uint32_t needleZero = 1;
  const NeedleColours needles;
  BlockColourRule colours({}, needles, needleZero);
  StitchList list;
  TapeStreamDecoder decoder(policy, colours, list, file.size());
  for (std::size_t at = 0; at < file.size(); at += piece) decoder.Feed(file.subspan(at, std::min(piece, file.size() - at)));
  decoder.Finish();
  return listText(list);
}

std::string decodeHex(const std::string& hex, const TapeReadPolicy& policy) { return decode(hexBytes(hex), policy); }

struct Case {
  const char* what;
  const char* bytes;
  const char* records;
};

// Pieces of 1, 2, 4 and 5 bytes cut three-byte records and five-byte leads at every offset; header
// prepends the DST header to each body.
void runCases(const TapeReadPolicy& policy, std::initializer_list<Case> cases, bool header = false) {
  for (const Case& c : cases) {
    const Bytes file = header ? withHeader(c.bytes) : hexBytes(c.bytes);
    EXPECT_EQ(decode(file, policy), c.records) << c.what << ": " << c.bytes;
    for (const std::size_t piece : {1, 2, 4, 5, 511})
      EXPECT_EQ(decodeInPieces(file, policy, piece), c.records) << c.what << " in pieces of " << piece << ": " << c.bytes;
  }
}

}  // namespace

// Every list starts with C1, even for an empty file. Moves follow plainRecord's layout: "01 00 03"
// is (1,0) and "80 00 03" is (0,1).
TEST(TapeDecoder, ZorvoRecords) {
  runCases(TapeReadPolicy::Tap(TapeDialect::Zorvo),
           {
               {"empty file", "", "C1"},
               {"written example", "50 55 83 04 01 03 00 00 C3 00 00 F3", "C1 J (30,-40) (12,0) C2 E"},
               {"zero-length jump stays", "00 00 83 01 00 03", "C1 J (0,0) (1,0)"},
               {"three zero bytes: null stitch", "00 00 00", "C1 (0,0)"},
               {"null stitch", "00 00 03", "C1 (0,0)"},
               {"colour change with a move", "01 00 C3", "C1 C2 (1,0)"},
               {"end with a move, then nothing", "01 00 F3 01 00 03", "C1 E (1,0)"},
               {"end stops the read", "00 00 F3 01 00 03", "C1 E"},
               {"no end record", "01 00 03 80 00 03", "C1 (1,0) (0,1)"},
               {"trailing byte ignored", "01 00 03 01", "C1 (1,0)"},
               {"trailing two bytes ignored", "01 00 03 01 00", "C1 (1,0)"},
               {"colour change before end stays", "00 00 C3 00 00 F3", "C1 C2 E"},
               {"lone jump at the end", "01 00 03 00 00 83", "C1 (1,0) J (0,0)"},
           });
}

// Reading starts at the first byte with bit 7 set, so a file without one gives C1 alone.
// Magnitudes too long for one record are split into near-equal pieces, each after the first a
// jump: 0x7D = 125 gives 62 then 63, and 0xFF = 255 gives 85 three times.
TEST(TapeDecoder, BrdRecords) {
  runCases(TapeReadPolicy::Tap(TapeDialect::Brd),
           {
               {"empty file", "", "C1"},
               {"lead only", "E1 00 00", "C1"},
               {"lead cut short", "E1 00", "C1"},
               {"no byte with bit 7", "01 02 03 04 05 06", "C1"},
               {"written example", "E1 00 00 C1 28 1E 80 00 0C E8 00 00 F8 00 00", "C1 J (30,-40) (12,0) E"},
               {"stray bytes before the lead", "05 06 E1 00 00 80 00 0C", "C1 (12,0)"},
               {"signs", "E1 00 00 A0 03 0C C0 03 0C", "C1 (-12,3) (12,-3)"},
               {"zero jump stays", "E1 00 00 E1 00 00", "C1 J (0,0)"},
               {"zero stitch", "E1 00 00 E0 00 00", "C1 (0,0)"},
               {"long x with short y", "E1 00 00 80 0A 7D", "C1 (62,5) J (63,5)"},
               {"long negative", "E1 00 00 A0 00 7F", "C1 (-63,0) J (-64,0)"},
               {"122 halves evenly", "E1 00 00 80 7A 00", "C1 (0,61) J (0,61)"},
               {"long jump", "E1 00 00 81 00 7D", "C1 J (62,0) J (63,0)"},
               {"long colour change", "E1 00 00 88 00 7D", "C1 C2 (62,0) J (63,0)"},
               {"byte 0x80 is a magnitude", "E1 00 00 80 00 80", "C1 (64,0) J (64,0)"},
               {"byte 0xFF: three pieces", "E1 00 00 80 00 FF", "C1 (85,0) J (85,0) J (85,0)"},
               {"colour change then end", "E1 00 00 E8 00 00 F8 00 00", "C1 E"},
               {"colour change, a stitch, then end", "E1 00 00 E8 00 00 80 00 01 F8 00 00", "C1 C2 (1,0) E"},
               {"colour change with a move then end", "E1 00 00 88 00 05 F8 00 00", "C1 C2 (5,0) E"},
               {"split colour change then end", "E1 00 00 88 00 7D F8 00 00", "C1 C2 (62,0) J (63,0) E"},
               {"end as first record", "E1 00 00 F8 00 00 80 00 01", "C1 E"},
               {"end with a move", "E1 00 00 98 00 05 80 00 01", "C1 E (5,0)"},
               {"trailing partial record", "E1 00 00 80 00 0C 80", "C1 (12,0)"},
           });
}

// A five-byte lead comes before the records; whether 0xE5 ends the design depends on the flag byte
// and on what came before.
TEST(TapeDecoder, ZskRecords) {
  runCases(TapeReadPolicy::Tap(TapeDialect::Zsk),
           {
               {"empty file", "", "C1"},
               {"lead only", "00 00 00 00 81", "C1"},
               {"written example", "00 00 00 00 81 28 1E A1 00 0C 80 00 00 82 00 00 90", "C1 J (30,-40) (12,0) E"},
               {"signs", "00 00 00 00 81 0A 0C E0", "C1 (-12,-10)"},
               {"0xE5 in a flagged record ends", "00 00 00 00 81 05 00 80 E5 00 82 01 00 80", "C1 (0,5) E"},
               {"0xE5 after a colour change", "00 00 00 00 81 00 00 82 00 E5 81 01 00 80", "C1 E"},
               {"0xE5 unflagged is a long move", "00 00 00 00 81 E5 00 80", "C1 (0,114) J (0,115)"},
               {"long x", "00 00 00 00 81 0A 7D 80", "C1 (62,5) J (63,5)"},
               {"colour change then end", "00 00 00 00 81 00 00 82 00 00 90", "C1 E"},
               {"colour change, a stitch, then end", "00 00 00 00 81 00 00 82 01 00 80 00 00 90", "C1 C2 (0,1) E"},
               {"zero jump stays", "00 00 00 00 81 00 00 81", "C1 J (0,0)"},
               {"flagged without a kind: plain move", "00 00 00 00 81 02 03 91", "C1 (3,2)"},
               {"trailing partial record", "00 00 00 00 81 02 03 80 01 02", "C1 (3,2)"},
           });
}

// Bodies get the header here; a zero jump is dropped except as the first record, which is always
// kept.
TEST(TapeDecoder, DstRecords) {
  runCases(TapeReadPolicy::Dst(),
           {
               {"first record is the end", "00 00 F3 01 00 03", "C1 E (0,0)"},
               {"stray bytes before the first record", "20 20 1A 01 00 03 02 00 03", "C1 (1,0) (-1,0)"},
               {"marker as the first byte", "03 01 00 03", "C1 (0,0) (1,0)"},
               {"zero jump dropped", "01 00 03 00 00 83 01 00 03", "C1 (1,0) (1,0)"},
               {"first record keeps a zero jump", "00 00 83 01 00 03", "C1 J (0,0) (1,0)"},
               {"first colour change keeps its counter", "00 00 C3 00 00 C3", "C1 C2 (0,0) C3"},
               {"no record marker at all", "20 20 20 1A", "C1"},
               {"header only", "", "C1"},
               {"three zero bytes: null stitch", "01 00 03 00 00 00", "C1 (1,0) (0,0)"},
           },
           true);
  const Bytes header = tajimaHeader();
  // 300 bytes taken from the header: a file that ends inside it gives C1 for each DST-family
  // policy.
  const Bytes shortFile(header.begin(), header.begin() + 300);
  EXPECT_EQ(decode(shortFile, TapeReadPolicy::Dst()), "C1");  // shorter than the header
  EXPECT_EQ(decode(shortFile, TapeReadPolicy::Dsb()), "C1");
  EXPECT_EQ(decode(shortFile, TapeReadPolicy::Dsz()), "C1");
}

// Unlike the other readers, an empty file still yields a (0,0) first record.
TEST(TapeDecoder, TapePluginTakesItsFirstRecordFromTheWindow) {
  runCases(TapeReadPolicy::TapePlugin(),
           {
               {"empty file: a zero first record", "", "C1 (0,0)"},
               {"no byte syncs: the last three bytes", "01 02 04 08", "C1 (-55,0)"},
               {"stray bytes before the first record", "20 21 22 43 01 00 03", "C1 (-2,36) (1,0)"},
               {"zero jump dropped", "01 00 03 00 00 83 01 00 03", "C1 (1,0) (1,0)"},
           });
}

TEST(TapeDecoder, DsbAndDszRecords) {
  runCases(TapeReadPolicy::Dsb(),
           {
               {"colour change then end", "E1 00 00 E8 00 00 F8 00 00", "C1 E"},
               {"zero jump dropped", "E1 00 00 E1 00 00 80 00 01", "C1 (1,0)"},
               {"long move split", "E1 00 00 80 00 C8", "C1 (100,0) J (100,0)"},
               {"written example", "E1 00 00 C1 28 1E 80 00 0C E8 00 00 F8 00 00", "C1 J (30,-40) (12,0) E"},
           },
           true);
  // For DSZ the same 0xE5 bytes that end a ZSK tape are read as a long move.
  runCases(TapeReadPolicy::Dsz(),
           {
               {"0xE5 is no end", "00 00 00 00 81 05 00 80 E5 00 82 01 00 80",
                "C1 (0,5) C2 (0,114) J (0,115) (0,1)"},
               {"colour change then end", "00 00 00 00 81 00 00 82 00 00 90", "C1 E"},
               {"zero jump dropped", "00 00 00 00 81 00 00 81 01 00 80", "C1 (0,1)"},
           },
           true);
}

TEST(TapeDecoder, StripsTheDstHeaderToGiveTheSameDesignAsTap) {
  const std::string body = "01 00 03 50 55 83 04 01 03 00 00 C3 05 00 03 00 00 F3";
  const std::string tap = decodeHex(body, TapeReadPolicy::Tap(TapeDialect::Zorvo));
  EXPECT_EQ(decode(withHeader(body), TapeReadPolicy::Dst()), tap);
}

TEST(TapeDecoder, StripsTheDsbAndDszHeadersToGiveTheSameDesignAsBrdAndZskTaps) {
  const struct {
    const char* kind;
    TapeReadPolicy file;
    TapeDialect tape;
    const char* body;
  } cases[] = {
      {"dsb", TapeReadPolicy::Dsb(), TapeDialect::Brd, "E1 00 00 C1 28 1E 80 00 0C E8 00 00 F8 00 00"},
      {"dsz", TapeReadPolicy::Dsz(), TapeDialect::Zsk, "00 00 00 00 81 28 1E A1 00 0C 80 00 00 82 00 00 90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string tap = decodeHex(c.body, TapeReadPolicy::Tap(c.tape));
    EXPECT_EQ(tap.substr(0, 2), "C1");
    // Guards the comparison: a body that decoded to C1 alone would match trivially.
    EXPECT_NE(tap, "C1") << "the body holds records";
    EXPECT_EQ(decode(withHeader(c.body), c.file), tap);
  }
}

namespace {

// Plain moves in each form, written from the record layouts: Zorvo by balanced-ternary digits,
// Brd as F Y X and Zsk as Y X F with magnitudes and sign bits.
Bytes plainRecord(TapeDialect form, int dx, int dy) {
  // Flag byte with 0x40 for negative y and 0x20 for negative x, then |dy| and |dx|: (-12,3) gives
  // "A0 03 0C", as in the Brd signs case.
  if (form == TapeDialect::Brd)
    return {static_cast<std::uint8_t>(0x80 | (dy < 0 ? 0x40 : 0) | (dx < 0 ? 0x20 : 0)),
            static_cast<std::uint8_t>(std::abs(dy)), static_cast<std::uint8_t>(std::abs(dx))};
  // |dy|, |dx|, then a flag with 0x40 for negative x and 0x20 for negative y: (-12,-10) gives "0A
  // 0C E0", as in the Zsk signs case.
  if (form == TapeDialect::Zsk)
    return {static_cast<std::uint8_t>(std::abs(dy)), static_cast<std::uint8_t>(std::abs(dx)),
            static_cast<std::uint8_t>(0x80 | (dx < 0 ? 0x40 : 0) | (dy < 0 ? 0x20 : 0))};
  // Digit weights 1, 3, 9, 27, 81: the byte and the +1 bit of each (the -1 bit is the next one
  // up for x, the next one down for y).
  const int xByte[5] = {0, 1, 0, 1, 2}, yByte[5] = {0, 1, 0, 1, 2};
  const std::uint8_t xPlus[5] = {0x01, 0x01, 0x04, 0x04, 0x04}, yPlus[5] = {0x80, 0x80, 0x20, 0x20, 0x20};
  // 0x03 in the third byte marks the plain move, as in every Zorvo move above; five digits of
  // weights 1 to 81 reach up to ±121.
  Bytes record{0, 0, 0x03};
  int x = dx, y = dy;
  for (int i = 0; i < 5; ++i) {
    // Maps the remainder to a digit -1, 0 or 1: x = 1 gives 1, x = -1 gives -1, and x = 2 gives -1
    // with a carry, since 2 = 3 - 1 and x becomes (2 + 1) / 3 = 1.
    const int xd = ((x % 3) + 4) % 3 - 1, yd = ((y % 3) + 4) % 3 - 1;  // -1, 0 or 1
    x = (x - xd) / 3;
    y = (y - yd) / 3;
    // dx = 1 sets 0x01 in byte 0 ("01 00 03"); dx = -1 sets 0x02 ("02 00 03", the (-1,0) in the
    // DST stray-bytes case).
    if (xd) record[xByte[i]] |= xd > 0 ? xPlus[i] : static_cast<std::uint8_t>(xPlus[i] << 1);
    if (yd) record[yByte[i]] |= yd > 0 ? yPlus[i] : static_cast<std::uint8_t>(yPlus[i] >> 1);
  }
  return record;
}

struct Special {
  const char* hex;
  // ends means the moves written after this record must not appear in the list.
  const char* records;  // what the record gives in the list ("" for nothing)
  bool ends;
};

}  // namespace

// Records that are more than a plain move, each at every position of a run of plain moves
// (the decoder takes plain moves a block at a time, and must fall back to one at a time
// exactly where such a record lies), the file fed whole and in pieces.
TEST(TapeDecoder, RecordsThatAreNotPlainMovesAtEveryPositionOfARun) {
  const std::initializer_list<Special> zorvo = {
      {"50 55 83", "J (30,-40)", false}, {"00 00 C3", "C2", false},    {"01 00 C3", "C2 (1,0)", false},
      {"00 00 F3", "E", true},           {"01 00 F3", "E (1,0)", true}, {"00 00 C3 00 00 F3", "C2 E", true},
  };
  const std::initializer_list<Special> brd = {
      {"C1 28 1E", "J (30,-40)", false},          {"88 00 05", "C2 (5,0)", false},
      {"E8 00 00", "C2", false},                  {"81 00 7D", "J (62,0) J (63,0)", false},
      {"80 0A 7D", "(62,5) J (63,5)", false},     {"80 7A 00", "(0,61) J (0,61)", false},
      {"E0 00 00", "(0,0)", false},
      {"F8 00 00", "E", true},                    {"98 00 05", "E (5,0)", true},
      {"E8 00 00 F8 00 00", "E", true},           {"88 00 05 F8 00 00", "C2 (5,0) E", true},
  };
  const std::initializer_list<Special> zsk = {
      {"28 1E A1", "J (30,-40)", false},   {"00 00 82", "C2", false}, {"0A 7D 80", "(62,5) J (63,5)", false},
      {"7D 0A 80", "(5,62) J (5,63)", false}, {"02 03 91", "(3,2)", false},
      {"00 00 90", "E", true},                {"00 00 82 00 00 90", "E", true},
  };
  const struct {
    const char* name;
    TapeReadPolicy policy;
    std::string lead;
    std::initializer_list<Special> specials;
    Special zeroJump;  // a jump without a move: kept by TAP readers, dropped by the others
  } readers[] = {
      {"tap zorvo", TapeReadPolicy::Tap(TapeDialect::Zorvo), "", zorvo, {"00 00 83", "J (0,0)", false}},
      {"tap brd", TapeReadPolicy::Tap(TapeDialect::Brd), "E1 00 00", brd, {"E1 00 00", "J (0,0)", false}},
      {"tap zsk", TapeReadPolicy::Tap(TapeDialect::Zsk), "00 00 00 00 81", zsk, {"00 00 81", "J (0,0)", false}},
      {"dst", TapeReadPolicy::Dst(), "", zorvo, {"00 00 83", "", false}},
      {"dsb", TapeReadPolicy::Dsb(), "E1 00 00", brd, {"E1 00 00", "", false}},
      {"dsz", TapeReadPolicy::Dsz(), "00 00 00 00 81", zsk, {"00 00 81", "", false}},
  };
  // Added only for policies with zskE5EndsDesign, since DSZ reads 0xE5 as a long move.
  const std::initializer_list<Special> zskEnds = {{"E5 00 82", "E", true}, {"00 E5 91", "E", true}};
  constexpr int Run = 29;
  for (const auto& reader : readers) {
    // DST-family policies are told apart by their nonzero headerBytes.
    const bool dstFamily = reader.policy.headerBytes != 0;
    // Moves over the whole range, zero and both extremes among them.
    Bytes moves[Run];
    std::string moveText[Run];
    for (int i = 0; i < Run; ++i) {
      // Index 0 is the zero move and 1 and 2 the extremes; the rest fall in -121..121 because (i *
      // 37) % 243 lies in 0..242.
      const int dx = i == 0 ? 0 : i == 1 ? 121 : i == 2 ? -121 : (i * 37) % 243 - 121;
      const int dy = i == 0 ? 0 : i == 1 ? -121 : i == 2 ? 121 : (i * 71 + 5) % 243 - 121;
      moves[i] = plainRecord(reader.policy.form, dx, dy);
      moveText[i] = "(" + std::to_string(dx) + "," + std::to_string(dy) + ")";
    }
    std::vector<Special> specials(reader.specials);
    specials.push_back(reader.zeroJump);
    if (reader.policy.zskE5EndsDesign) specials.insert(specials.end(), zskEnds);
    for (const Special& special : specials)
      for (int at = 0; at <= Run; ++at) {
        // The first record of a .dst is kept whatever it is; the cases say what follows.
        if (dstFamily && at == 0 && reader.policy.form == TapeDialect::Zorvo) continue;
        Bytes file = dstFamily ? dstHeader() : Bytes();
        const Bytes lead = hexBytes(reader.lead);
        file.insert(file.end(), lead.begin(), lead.end());
        std::string expected = "C1";
        for (int i = 0; i < at; ++i) {
          file.insert(file.end(), moves[i].begin(), moves[i].end());
          expected += " " + moveText[i];
        }
        const Bytes bytes = hexBytes(special.hex);
        file.insert(file.end(), bytes.begin(), bytes.end());
        // An empty records string, the dropped zero jump, adds nothing to the expected list.
        if (*special.records) expected += std::string(" ") + special.records;
        for (int i = at; i < Run; ++i) {
          file.insert(file.end(), moves[i].begin(), moves[i].end());
          // Moves after an ending record are still written to the file, only not expected in the
          // list.
          if (!special.ends) expected += " " + moveText[i];
        }
        SCOPED_TRACE(std::string(reader.name) + ": " + special.hex + " after " + std::to_string(at) + " moves");
        EXPECT_EQ(decode(file, reader.policy), expected);
        for (const std::size_t piece : {1, 5, 64})
          EXPECT_EQ(decodeInPieces(file, reader.policy, piece), expected) << "in pieces of " << piece;
      }
  }
}

TEST(BlockColours, ColourRuleTable) {
  const TapeReadPolicy zorvo = TapeReadPolicy::Tap(TapeDialect::Zorvo);
  const Bytes three = hexBytes("00 00 C3 00 00 C3");
  // With no sidecar the colours come from the block counter: 1, 2, 3.
  EXPECT_EQ(decode(three, zorvo), "C1 C2 C3");  // no sidecar: counter colours
  const Bytes needles0_3_0 = sidecarWithNeedles({0, 3, 0});
  // Needle 0 takes the needle-zero counter, 1 then 2, while needle 3 takes its colour 53 under
  // default NeedleColours.
  EXPECT_EQ(decode(three, zorvo, needles0_3_0), "C1 C53 C2");  // needle 0 numbers run apart
  // Only the needle bits count: stop and borer marks are ignored.
  EXPECT_EQ(decode(three, zorvo, sidecarWithNeedles({0x80 | 1, 0x40 | 15, 0})), "C21 C245 C1");
  // A colour change with a move takes the counter even with a sidecar.
  EXPECT_EQ(decode(hexBytes("01 00 C3"), zorvo, sidecarWithNeedles({3, 3})), "C53 C2 (1,0)");
  // Needles 16..63 have no colour of their own.
  EXPECT_EQ(decode(three, zorvo, sidecarWithNeedles({16, 63, 1})), "C0 C0 C21");
  // A short sidecar has no entries for these blocks.
  EXPECT_EQ(decode(three, zorvo, sidecarWithNeedles({3, 3, 3}, 100)), "C1 C2 C3");
  // Entries start at byte 1024, so 1026 bytes hold block 1's entry only and blocks 2 and 3 fall
  // back to the counter.
  EXPECT_EQ(decode(three, zorvo, sidecarWithNeedles({3, 3, 3}, 1026)), "C53 C2 C3");  // ends before block 2
}

TEST(BlockColours, StoredNeedleColoursAreTakenAsTheirLowByte) {
  NeedleColours needles;
  needles.Set(3, 300);
  needles.Set(4, -1);
  const Bytes file = hexBytes("00 00 C3 00 00 C3");
  // Low bytes: 300 - 256 = 44 and -1 gives 255; needle 5 keeps its default 85.
  EXPECT_EQ(decode(file, TapeReadPolicy::Tap(TapeDialect::Zorvo), sidecarWithNeedles({3, 4, 5}), needles),
            "C44 C255 C85");
}

TEST(BlockColours, CounterWrapsAndBlocksAfter250HaveNoEntry) {
  std::string hex;
  // 255 colour changes plus the first block make 256 blocks.
  for (int i = 0; i < 255; ++i) hex += "00 00 C3 ";
  const Bytes file = hexBytes(hex);  // 256 blocks
  const TapeReadPolicy zorvo = TapeReadPolicy::Tap(TapeDialect::Zorvo);

  StitchList list;
  std::uint32_t needleZero = 1;
  NeedleColours needles;
  BlockColourRule plain({}, needles, needleZero);
  decodeTape(file, zorvo, plain, list);
  ASSERT_EQ(list.Count(), 256u);
  EXPECT_EQ(list[254].Colour(), 255);
  // The counter is kept as a byte: block 256 gives 256 & 0xFF = 0.
  EXPECT_EQ(list[255].Colour(), 0);  // block 256

  // Every entry names needle 7 (colour 117); the bytes after the entries name needle 5. Blocks
  // 251 and on must neither read past the entries nor wrap onto block 1's entry.
  Bytes sidecar(SidecarOffset::Size, 0x05);
  // Only the first byte of each two-byte entry is set, the byte the needle is read from; the other
  // bytes stay 0x05.
  for (std::size_t at = SidecarOffset::Entries; at < SidecarOffset::EntriesEnd; at += 2) sidecar[at] = 7;
  StitchList withSidecar;
  BlockColourRule rule(sidecar, needles, needleZero);
  decodeTape(file, zorvo, rule, withSidecar);
  EXPECT_EQ(withSidecar[0].Colour(), 117);
  EXPECT_EQ(withSidecar[126].Colour(), 117);  // block 127 reads its own entry at 1276
  EXPECT_EQ(withSidecar[249].Colour(), 117);  // block 250
  // Reading past the 250 entries would give needle 5's colour and wrapping would give 117; the
  // expected 251 is neither.
  EXPECT_EQ(withSidecar[250].Colour(), 251);  // block 251: its counter value
  EXPECT_EQ(withSidecar[255].Colour(), 0);
}

TEST(BlockColours, EmptyDesignTakesTheSidecarColourOfBlock1) {
  // A file with no records still gives one C record, coloured from block 1's sidecar entry, needle
  // 2 here.
  EXPECT_EQ(decode({}, TapeReadPolicy::Tap(TapeDialect::Zorvo), sidecarWithNeedles({2})), "C37");
  EXPECT_EQ(decode({}, TapeReadPolicy::Dst(), sidecarWithNeedles({2})), "C37");
}
