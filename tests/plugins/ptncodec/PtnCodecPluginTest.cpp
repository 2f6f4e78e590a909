// The built bank plug-in ptncodec.so, loaded from its build folder by the LAN program's binder:
// patterns and characters read out of bank files into the layout's items with their pattern
// information and measures, the output records left alone on every failure, and the refusals
// of the exports (bad arguments, files that are no regular files, a sink that refuses).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "plugins/include/zv_plugin.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/PluginExports.h"
#include "tests/support/TempFolder.h"
#include "tools/samplefiles/BankFileBuilder.h"

namespace {

using Info10 = std::array<std::int32_t, 10>;

// A sink that keeps what it is given; it refuses the item after `accept` items when set.
struct RecordingSink {
  // Each accepted item is kept as its two bytes in hex inside brackets.
  std::string items;  // "[01 02][80 00]"
  int calls = 0;
  // -1 means no limit. Otherwise every call from index accept onward is refused.
  int accept = -1;

  static int append(void* ctx, std::uint8_t b0, std::uint8_t b1) {
    auto* self = static_cast<RecordingSink*>(ctx);
    // A refused call is still counted but not recorded, so calls can exceed the number of items
    // kept.
    if (self->accept >= 0 && self->calls >= self->accept) {
      ++self->calls;
      return 0;
    }
    ++self->calls;
    self->items += "[" + hexText(Bytes{b0, b1}) + "]";
    return 1;
  }
};

// Set in every output value before a call, so that a value the export should not touch shows.
constexpr std::int32_t Untouched = 0x5A5A5A5A;
// All ten pattern information values start as Untouched.
constexpr Info10 UntouchedInfo{Untouched, Untouched, Untouched, Untouched, Untouched,
                               Untouched, Untouched, Untouched, Untouched, Untouched};

struct PatternOutcome {
  std::optional<std::uint8_t> result;
  std::string items;
  int appendCalls = 0;
  Info10 info = UntouchedInfo;
};

struct CharacterOutcome {
  std::optional<std::uint8_t> result;
  std::string items;
  int appendCalls = 0;
  // metrics also carries the requested variant into the call.
  ZvCharacterMetrics metrics{};
};

// Bank bytes of three patterns and of two fonts (the second with two characters).
Bytes patternBank() {
  // Three patterns: two records, a lone end record, and six records for the third.
  return *BankFileBuilder::patternBank(
      {hexBytes("01 02 80 00"), hexBytes("80 00"), hexBytes("81 00 00 FF 0A 05 82 00 EC FD 80 00")});
}

Bytes characterBank() {
  BankCharacterEntry first;
  // Variant values are given as top, bottom, width and spacing. The character test reads them back
  // in the order spacing, top, bottom, width.
  first.variants[0] = {hexBytes("05 05 80 00"), 100, 0, 50, 10};
  first.variants[1] = {hexBytes("01 02 81 10 20 30 80 00"), 300, -200, 200, 20};
  // -32768 and 65535 are the ends of the 16-bit signed and unsigned ranges, and both are expected
  // back unchanged.
  first.variants[2] = {hexBytes("80 00"), 0, -32768, 65535, 65535};
  BankCharacterEntry second;
  for (BankVariant& v : second.variants) v = {hexBytes("7F 81 80 00"), 1, 256, 2, 3};
  // Font 0 holds one character and font 1 holds two.
  return *BankFileBuilder::characterBank({BankFont{first}, BankFont{first, second}});
}

class PtnCodecPlugin : public ::testing::Test {
 protected:
  PluginBinder binder_{ZV_PLUGIN_DIR};
  TempFolder folder_;

  std::filesystem::path file(const std::string& name, const Bytes& bytes) const {
    const auto path = folder_ / name;
    put(path, bytes);
    return path;
  }

  PatternOutcome pattern(const std::filesystem::path& path, std::int32_t index, int accept = -1) const {
    RecordingSink sink;
    sink.accept = accept;
    // The sink uses this call's RecordingSink as context. The outcome copies its items and count
    // before the sink goes out of scope.
    ZvStitchSink out{&sink, &RecordingSink::append};
    PatternOutcome outcome;
    // info starts all Untouched and is handed over as the ten-value output array.
    outcome.result = binder_.Call<ZvReadPatternFn>(ZV_LIBRARY_PTNCODEC, "readPattern", &out, path.c_str(), index,
                                                   outcome.info.data());
    outcome.items = sink.items;
    outcome.appendCalls = sink.calls;
    return outcome;
  }

  CharacterOutcome character(const std::filesystem::path& path, std::int32_t font, std::int32_t index,
                             std::int32_t variant, int accept = -1) const {
    RecordingSink sink;
    sink.accept = accept;
    ZvStitchSink out{&sink, &RecordingSink::append};
    CharacterOutcome outcome;
    // The variant is an input: it goes in through the metrics record, which the export receives
    // along with the font number.
    outcome.metrics = {Untouched, Untouched, Untouched, Untouched, variant};
    outcome.result = binder_.Call<ZvReadCharacterFn>(ZV_LIBRARY_PTNCODEC, "readCharacter", &out, path.c_str(), index,
                                                     &outcome.metrics, font);
    outcome.items = sink.items;
    outcome.appendCalls = sink.calls;
    return outcome;
  }
};

}  // namespace

TEST_F(PtnCodecPlugin, ReadsPatternsWithTheirEightValues) {
  const auto path = file("patterns.bin", patternBank());
  // Width and height are max minus min. Pattern 0 has max (1, 2) and min (0, 0), giving 1 by 2.
  // Pattern 2 has x from -10 to 10 and y from 0 to 5, giving 20 by 5.
  const struct {
    std::int32_t index;
    std::uint8_t result;
    std::string items;
    Info10 info;  // records, changes, width, height, max x, max y, min x, min y; the end point untouched
  } cases[] = {
      {0, 0, "[01 02][80 00]", {2, 0, 1, 2, 1, 2, 0, 0, Untouched, Untouched}},
      {1, 0, "[80 00]", {1, 0, 0, 0, 0, 0, 0, 0, Untouched, Untouched}},
      {2, 0, "[81 00][00 FF][0A 05][82 00][EC FD][80 00]", {6, 1, 20, 5, 10, 5, -10, 0, Untouched, Untouched}},
      {3, 2, "", UntouchedInfo},
      {-1, 2, "", UntouchedInfo},
  };
  // Indices 3 and -1 fall outside the three patterns, so they answer 2 and append nothing.
  for (const auto& c : cases) {
    const PatternOutcome outcome = pattern(path, c.index);
    EXPECT_EQ(outcome.result, std::optional<std::uint8_t>(c.result)) << c.index;
    EXPECT_EQ(outcome.items, c.items) << c.index;
    EXPECT_EQ(outcome.info, c.info) << c.index;
  }
}

TEST_F(PtnCodecPlugin, ReadsCharactersWithTheMeasuresOfTheirVariant) {
  const auto path = file("characters.bin", characterBank());
  // Font 0 has one character, and there is no font 2 and no variant 3. Those cases and the
  // negative ones answer 2 and leave the measures alone.
  const struct {
    std::int32_t font, index, variant;
    std::uint8_t result;
    std::string items;
    std::array<std::int32_t, 4> metrics;  // spacing, top, bottom, width
  } cases[] = {
      {1, 0, 1, 0, "[01 02][81 10][20 30][80 00]", {20, 300, -200, 200}},
      {0, 0, 0, 0, "[05 05][80 00]", {10, 100, 0, 50}},
      {1, 0, 2, 0, "[80 00]", {65535, 0, -32768, 65535}},
      {1, 1, 2, 0, "[7F 81][80 00]", {3, 1, 256, 2}},
      {0, 1, 0, 2, "", {Untouched, Untouched, Untouched, Untouched}},
      {2, 0, 0, 2, "", {Untouched, Untouched, Untouched, Untouched}},
      {1, 0, 3, 2, "", {Untouched, Untouched, Untouched, Untouched}},
      {1, -1, 0, 2, "", {Untouched, Untouched, Untouched, Untouched}},
      {-1, 0, 0, 2, "", {Untouched, Untouched, Untouched, Untouched}},
  };
  for (const auto& c : cases) {
    const CharacterOutcome outcome = character(path, c.font, c.index, c.variant);
    const std::string what = std::to_string(c.font) + "/" + std::to_string(c.index) + "/" + std::to_string(c.variant);
    EXPECT_EQ(outcome.result, std::optional<std::uint8_t>(c.result)) << what;
    EXPECT_EQ(outcome.items, c.items) << what;
    EXPECT_EQ((std::array<std::int32_t, 4>{outcome.metrics.spacing, outcome.metrics.top, outcome.metrics.bottom,
                                           outcome.metrics.width}),
              c.metrics)
        << what;
    // The requested variant comes back unchanged in every case, found or not.
    EXPECT_EQ(outcome.metrics.variant, c.variant) << what;
  }
}

TEST_F(PtnCodecPlugin, DamagedEmptyAndOtherKindBanksAppendNothingAndTouchNothing) {
  Bytes runWithoutEnd = patternBank();
  runWithoutEnd.back() = 0x00;
  runWithoutEnd[runWithoutEnd.size() - 2] = 0x7F;  // the last pattern's end record gone
  Bytes tableOut = patternBank();
  tableOut[13] = 0x7F;  // pattern 0's header offset far past the data
  const struct {
    const char* what;
    Bytes bank;
    std::int32_t index;
    std::uint8_t result;
  } cases[] = {
      {"run without an end record", runWithoutEnd, 2, 3},
      {"offset past the data", tableOut, 0, 3},
      {"a count with no table", hexBytes("00 00 00 00 00 00 00 00 00 03"), 0, 3},
      {"empty file", Bytes{}, 0, 2},
      {"a character bank", characterBank(), 0, 2},
  };
  // Damaged banks answer 3, while an empty file and a bank of the other kind answer 2. In none of
  // them is the sink reached or the information written.
  for (const auto& c : cases) {
    const auto path = file("bank.bin", c.bank);
    const PatternOutcome outcome = pattern(path, c.index);
    EXPECT_EQ(outcome.result, std::optional<std::uint8_t>(c.result)) << c.what;
    EXPECT_EQ(outcome.appendCalls, 0) << c.what;
    EXPECT_EQ(outcome.info, UntouchedInfo) << c.what;
  }
  // The character reader refuses a pattern bank, an empty file and a short bank. Only that it
  // refuses is checked, not the number it answers.
  for (const Bytes& bank : {patternBank(), Bytes{}, hexBytes("00 00 00 00 00 00 4D 4A 00 01 00 00 00 00 FF FF")}) {
    const auto path = file("bank.bin", bank);
    const CharacterOutcome outcome = character(path, 0, 0, 0);
    EXPECT_NE(outcome.result, std::optional<std::uint8_t>(0));
    EXPECT_EQ(outcome.appendCalls, 0);
    EXPECT_EQ(outcome.metrics.top, Untouched);
  }
}

TEST_F(PtnCodecPlugin, OnlyTheFirst524287BytesOfTheFileAreRead) {
  // One pattern whose records start at 35: 262,126 stitches [00 01] reach byte 524,286, so an
  // end record right after them is byte 524,287, the first one not read.
  const std::size_t stitches = (0x7FFFF - 35) / 2;
  Bytes run;
  for (std::size_t i = 0; i < stitches; ++i) run.insert(run.end(), {0x00, 0x01});
  run.insert(run.end(), {0x80, 0x00});
  Bytes bank = *BankFileBuilder::patternBank({run});
  // Confirms the builder placed the records at 35, so the end record lies exactly on the first
  // byte not read.
  ASSERT_EQ(bank[524'287], 0x80);
  const PatternOutcome cutOff = pattern(file("cut.bin", bank), 0);
  // The part read within the limit has no end record, so it counts as damaged (3) and nothing is
  // appended.
  EXPECT_EQ(cutOff.result, std::optional<std::uint8_t>(3));
  EXPECT_EQ(cutOff.appendCalls, 0);

  // One stitch fewer: the end record is byte 524,285; a longer file is cut, not refused.
  bank.erase(bank.begin() + 524'285, bank.begin() + 524'287);
  // Padding to 700,000 bytes puts data past the limit, and that data is ignored.
  bank.resize(700'000, 0x00);
  const PatternOutcome read = pattern(file("long.bin", bank), 0);
  EXPECT_EQ(read.result, std::optional<std::uint8_t>(0));
  EXPECT_EQ(read.appendCalls, static_cast<int>(stitches));
  EXPECT_EQ(read.info[0], static_cast<std::int32_t>(stitches));
  EXPECT_EQ(read.info[3], static_cast<std::int32_t>(stitches - 1));  // height
}

TEST_F(PtnCodecPlugin, WhatIsNoReadableRegularFileAnswersOne) {
  const auto fifo = folder_ / "pipe.bin";
  // A missing file, a named pipe and the folder itself each answer 1 for both readers, with no
  // sink call.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& path : {folder_ / "missing.bin", fifo, folder_.path()}) {
    const PatternOutcome read = pattern(path, 0);
    EXPECT_EQ(read.result, std::optional<std::uint8_t>(1)) << path;
    EXPECT_EQ(read.appendCalls, 0) << path;
    EXPECT_EQ(read.info, UntouchedInfo) << path;
    const CharacterOutcome readCharacter = character(path, 0, 0, 0);
    EXPECT_EQ(readCharacter.result, std::optional<std::uint8_t>(1)) << path;
    EXPECT_EQ(readCharacter.appendCalls, 0) << path;
  }
}

TEST_F(PtnCodecPlugin, NullArgumentsAnswerOne) {
  const auto patterns = file("patterns.bin", patternBank());
  const auto characters = file("characters.bin", characterBank());
  RecordingSink sink;
  ZvStitchSink out{&sink, &RecordingSink::append};
  // A sink with a null append callback is refused just like a null sink.
  ZvStitchSink noAppend{&sink, nullptr};
  Info10 info = UntouchedInfo;
  const auto readPattern = [&](ZvStitchSink* s, const char* p, std::int32_t* i) {
    return binder_.Call<ZvReadPatternFn>(ZV_LIBRARY_PTNCODEC, "readPattern", s, p, 0, i);
  };
  EXPECT_EQ(readPattern(nullptr, patterns.c_str(), info.data()), std::optional<std::uint8_t>(1));
  EXPECT_EQ(readPattern(&noAppend, patterns.c_str(), info.data()), std::optional<std::uint8_t>(1));
  EXPECT_EQ(readPattern(&out, nullptr, info.data()), std::optional<std::uint8_t>(1));
  EXPECT_EQ(readPattern(&out, patterns.c_str(), nullptr), std::optional<std::uint8_t>(1));
  EXPECT_EQ(info, UntouchedInfo);

  ZvCharacterMetrics metrics{Untouched, Untouched, Untouched, Untouched, 0};
  const auto readCharacter = [&](ZvStitchSink* s, const char* p, ZvCharacterMetrics* m) {
    return binder_.Call<ZvReadCharacterFn>(ZV_LIBRARY_PTNCODEC, "readCharacter", s, p, 0, m, 0);
  };
  EXPECT_EQ(readCharacter(nullptr, characters.c_str(), &metrics), std::optional<std::uint8_t>(1));
  EXPECT_EQ(readCharacter(&noAppend, characters.c_str(), &metrics), std::optional<std::uint8_t>(1));
  EXPECT_EQ(readCharacter(&out, nullptr, &metrics), std::optional<std::uint8_t>(1));
  EXPECT_EQ(readCharacter(&out, characters.c_str(), nullptr), std::optional<std::uint8_t>(1));
  EXPECT_EQ(metrics.top, Untouched);
  // None of the refused calls reached the sink.
  EXPECT_EQ(sink.calls, 0);
}

TEST_F(PtnCodecPlugin, SinkThatRefusesStopsTheReadingAndTouchesNothing) {
  const auto patterns = file("patterns.bin", patternBank());
  const PatternOutcome read = pattern(patterns, 2, 2);
  EXPECT_EQ(read.result, std::optional<std::uint8_t>(1));
  EXPECT_EQ(read.appendCalls, 3);  // two kept, the third refused, nothing after it
  EXPECT_EQ(read.items, "[81 00][00 FF]");
  // Two items were taken, yet the information stays untouched when the read stops part way.
  EXPECT_EQ(read.info, UntouchedInfo);

  const auto characters = file("characters.bin", characterBank());
  // Font 1, character 0, variant 1, with accept 0: the very first item is refused.
  const CharacterOutcome readCharacter = character(characters, 1, 0, 1, 0);
  EXPECT_EQ(readCharacter.result, std::optional<std::uint8_t>(1));
  EXPECT_EQ(readCharacter.appendCalls, 1);
  EXPECT_EQ(readCharacter.metrics.top, Untouched);
}

// The layout editor's own calls: the list rewound to its first item, the end point of the
// pattern information and the variant kept, and a missing library leaving 1.
TEST_F(PtnCodecPlugin, HostCallsFillTheLayoutsRecords) {
  const auto patterns = file("patterns.bin", patternBank());
  StitchList list;
  PatternInfo info;
  // The end point is set beforehand. The export does not write these two values, so they are still
  // 7 and -7 afterwards.
  info.endX = 7;
  info.endY = -7;
  EXPECT_EQ(PluginCalls::ReadPattern(binder_, list, patterns, 2, info), 0);
  // listText gives the host's list for the same pattern 2 that the raw read returned as six items.
  EXPECT_EQ(listText(list), "C0 (0,-1) (10,5) J (-20,-3) E");
  EXPECT_EQ(list.CursorIndex(), 0u);
  EXPECT_EQ(info, (PatternInfo{6, 1, 20, 5, 10, 5, -10, 0, 7, -7}));

  const auto characters = file("characters.bin", characterBank());
  StitchList letter;
  CharacterMetrics metrics;
  metrics.variant = 1;
  // Variant 1 is chosen through metrics and kept in the result.
  EXPECT_EQ(PluginCalls::ReadCharacter(binder_, letter, characters, 0, metrics, 1), 0);
  EXPECT_EQ(listText(letter), "(1,2) C16 (32,48) E");
  EXPECT_EQ(letter.CursorIndex(), 0u);
  EXPECT_EQ(metrics, (CharacterMetrics{20, 300, -200, 200, 1}));

  const CharacterMetrics before = metrics;
  StitchList none;
  // Font 1 has no character 5, so the call answers 2 and leaves the metrics and the list as they
  // were.
  EXPECT_EQ(PluginCalls::ReadCharacter(binder_, none, characters, 5, metrics, 1), 2);
  EXPECT_EQ(metrics, before);
  EXPECT_TRUE(none.IsEmpty());

  const TempFolder empty;
  const PluginBinder nowhere(empty.path().string());
  // With no library, both calls answer 1 and the list stays empty.
  EXPECT_EQ(PluginCalls::ReadPattern(nowhere, none, patterns, 0, info), 1);
  EXPECT_EQ(PluginCalls::ReadCharacter(nowhere, none, characters, 0, metrics, 1), 1);
  EXPECT_TRUE(none.IsEmpty());
}

// The library shows only its three exports.
TEST_F(PtnCodecPlugin, ExportsOnlyItsThreeFunctions) {
  // As for the outline plug-in, the set of defined symbols must match exactly.
  EXPECT_EQ(definedExports(ZV_NM, std::string(ZV_PLUGIN_DIR) + "/" + ZV_LIBRARY_PTNCODEC),
            (std::set<std::string>{"readCharacter", "readPattern", "zvPluginAbi"}));
}
