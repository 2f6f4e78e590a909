// Bank characters read through the real ptncodec.so and the real binder, from character banks
// written byte for byte in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TCharacter.h"
#include "tests/lan/lettering/model/LayoutObjectTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/samplefiles/BankFileBuilder.h"

namespace {

// Each record that itemsOf reads from the text adds its two bytes in order. For example, "81 10 20
// 30" becomes the records [81 10] and [20 30], which give the bytes 81 10 20 30 as a bank stores
// them.
Bytes bankRun(const std::string& hex) {
  Bytes run;
  for (const StitchRecord item : itemsOf(hex)) run.insert(run.end(), {item.b0, item.b1});
  return run;
}

// One font of three characters. Character 0: variant 0 50 wide, colour R 0x30 G 0x20 B 0x10;
// variant 1 t 150, b -30, w 80, another colour; variant 2 no colour change at all. Character 1
// has a run that begins with a stitch (the colour comes second); character 2 a move of 122.
class CharacterBank {
 public:
  // The bank is built in memory and written to letters.bin. If the builder returns nothing, the
  // expectation fails and no file is written, so every later Load in that test fails as well.
  CharacterBank() {
    BankCharacterEntry first;
    // The numbers after the run come back in GetMetrics reordered. Variant 1's 150, -30, 80, 6
    // reads as {6, 150, -30, 80, variant}.
    first.variants[0] = {bankRun("81 10 20 30 05 05 80 00"), 100, -20, 50, 4};
    first.variants[1] = {bankRun("81 01 02 03 0a 0a 82 00 14 00 80 00"), 150, -30, 80, 6};
    first.variants[2] = {bankRun("03 03 80 00"), 90, 0, 40, 2};
    BankCharacterEntry second;
    // Every variant of character 1 gets the same run, so whichever variant is asked for starts
    // with the stitch 01 02.
    for (BankVariant& v : second.variants) v = {bankRun("01 02 81 10 20 30 80 00"), 60, -10, 30, 1};
    BankCharacterEntry third;
    for (BankVariant& v : third.variants) v = {bankRun("81 00 00 ff 7a 00 80 00"), 60, -10, 30, 1};
    const auto bank = BankFileBuilder::characterBank({BankFont{first, second, third}});
    EXPECT_TRUE(bank.has_value());
    if (bank) writeBytes(file(), std::string(bank->begin(), bank->end()));
  }
  std::string file() const { return (folder_ / "letters.bin").string(); }
  // Each call makes a new binder on the folder named by ZV_PLUGIN_DIR, so no binder state is
  // carried between Load and Reload.
  PluginBinder binder() const { return PluginBinder(ZV_PLUGIN_DIR); }

 private:
  TempFolder folder_;
};

TEST(BankCharacter, PlacedAcrossAndDownAsItsMetricsSay) {
  CharacterBank bank;
  // The constructor's last argument is the variant (1 here), and its fourth is the character.
  // Height 180 is t - b = 150 - (-30).
  TCharacter c(bank.file(), {0, 0}, 0, 0, 0, 1);
  ASSERT_EQ(c.Load(bank.binder(), 0), 0);
  EXPECT_EQ(c.GetMetrics(), (CharacterMetrics{6, 150, -30, 80, 1}));
  EXPECT_EQ(c.GetHeight(), 180);
  EXPECT_EQ(c.GetKind(), 1);

  // Across a line, Place returns the pen moved on by the width 80. The box runs from 500 - 150 =
  // 350 up to 500 + 30 = 530, and the anchor sits at mid-width, 1040.
  EXPECT_EQ(c.Place(1000, 500, 0), (LayoutPoint{1080, 500}));
  EXPECT_EQ(c.GetBox(), (LayoutRect{1000, 350, 1080, 530}));
  EXPECT_EQ(c.GetAnchor(0), (LayoutPoint{1040, 500}));
  c.UpdateBox(0);
  EXPECT_EQ(c.GetBox(), (LayoutRect{1000, 350, 1080, 530}));
  EXPECT_EQ(c.GetStart(), (LayoutPoint{1000, 500}));
  EXPECT_EQ(c.GetCentre(), (LayoutPoint{1040, 500}));

  // Down a line, the pen moves on by the height 180. The box is centred on x, from 1000 - 40 to
  // 1000 + 40, and the baseline sits 150 below the top at 650.
  EXPECT_EQ(c.Place(1000, 500, 1), (LayoutPoint{1000, 680}));
  EXPECT_EQ(c.GetBox(), (LayoutRect{960, 500, 1040, 680}));
  EXPECT_EQ(c.GetAnchor(0), (LayoutPoint{1000, 650}));
  // Down a line the anchor and the centre lie (t + b) / 2 = 60 apart.
  EXPECT_EQ(c.GetAnchor(1), (LayoutPoint{1000, 590}));
  c.SetPosition(1000, 590, 1);
  EXPECT_EQ(c.GetAnchor(0), (LayoutPoint{1000, 650}));
  EXPECT_EQ(c.GetCentre(), (LayoutPoint{1000, 590}));
  c.UpdateBox(1);
  EXPECT_EQ(c.GetBox(), (LayoutRect{960, 500, 1040, 680}));
  // After UpdateBox in mode 1, the start is the box's left edge on the baseline: (960, 650).
  EXPECT_EQ(c.GetStart(), (LayoutPoint{960, 650}));
  EXPECT_EQ(c.GetCentre(), (LayoutPoint{1000, 590}));
  EXPECT_EQ(c.GetAnchor(0), (LayoutPoint{1000, 650}));
}

TEST(BankCharacter, ReloadTakesAVariantOfZeroToTwoAndKeepsItOtherwise) {
  CharacterBank bank;
  TCharacter c(bank.file(), {0, 0}, 0, 0, 0, 1);
  ASSERT_EQ(c.Load(bank.binder(), 0), 0);
  ASSERT_EQ(c.GetWidth(), 80);
  struct Step {
    int variant;
    int expectedVariant;
    int expectedWidth;
  };
  // Reload ignores variants outside 0..2 and keeps the one it has. So 5 keeps 1 (width 80), -1 and
  // 3 keep 0 (width 50), and 2 gives width 40.
  const Step steps[] = {{5, 1, 80}, {0, 0, 50}, {-1, 0, 50}, {3, 0, 50}, {2, 2, 40}};
  for (const Step& s : steps) {
    EXPECT_EQ(c.Reload(bank.binder(), s.variant), 0) << s.variant;
    EXPECT_EQ(c.GetVariant(), s.expectedVariant) << s.variant;
    EXPECT_EQ(c.GetWidth(), s.expectedWidth) << s.variant;
  }
}

TEST(BankCharacter, TheFirstColourIsTakenAndKeptOverAReload) {
  CharacterBank bank;
  TCharacter c(bank.file(), {0, 0}, 1, 0, 0, 0);
  EXPECT_EQ(c.GetColor(), TCharacter::NoColourChosen);
  ASSERT_EQ(c.Load(bank.binder(), 0), 0);
  // Per the [0x81, B] [G, R] layout, 81 10 20 30 packs to 0x102030, with B in the high byte.
  EXPECT_EQ(c.GetColor(), 0x102030u);  // R 0x30, G 0x20, B 0x10
  // Variant 1 brings a colour of its own; the character's colour is written into it.
  ASSERT_EQ(c.Reload(bank.binder(), 1), 0);
  EXPECT_EQ(c.GetColor(), 0x102030u);
  EXPECT_EQ(recordsOf(c.Stitches()), itemsOf("81 10 20 30 0a 0a 82 00 14 00 80 00"));
}

TEST(BankCharacter, AColourChosenIsWrittenIntoTheStitches) {
  CharacterBank bank;
  TCharacter c(bank.file(), {0, 0}, 0, 0, 0, 0);
  ASSERT_EQ(c.Load(bank.binder(), 0), 0);
  EXPECT_TRUE(c.SetColor(0x00ABCDEF));
  EXPECT_EQ(c.GetColor(), 0x00ABCDEFu);
  // SetColor rewrites the opening colour change in place. The move 05 05 and the end record stay.
  EXPECT_EQ(recordsOf(c.Stitches()), itemsOf("81 ab cd ef 05 05 80 00"));
  // A variant without a colour change keeps the colour chosen, and its stitches as they are.
  ASSERT_EQ(c.Reload(bank.binder(), 2), 0);
  EXPECT_EQ(c.GetColor(), 0x00ABCDEFu);
  EXPECT_EQ(recordsOf(c.Stitches()), itemsOf("03 03 80 00"));
}

TEST(BankCharacter, NoColourChangeLeavesTheColourUnchosen) {
  CharacterBank bank;
  // Variant 2's run "03 03 80 00" has no 81 record, so loading it chooses no colour.
  TCharacter c(bank.file(), {0, 0}, 0, 0, 0, 2);
  ASSERT_EQ(c.Load(bank.binder(), 0), 0);
  EXPECT_EQ(c.GetColor(), TCharacter::NoColourChosen);
}

TEST(BankCharacter, ARunThatBeginsWithAStitchLoadsAndKeepsItWhenReencoded) {
  CharacterBank bank;
  TCharacter c(bank.file(), {0, 0}, 0, 1, 0, 0);
  ASSERT_EQ(c.Load(bank.binder(), 0), 0);
  EXPECT_EQ(c.GetColor(), 0x102030u);
  c.Place(0, 0, 0);
  c.UpdateBox(0);
  StitchList out;
  PenState pen;
  c.ReencodeStitches(out, pen, false);
  std::vector<StitchRecord> rest = recordsOf(out);
  ASSERT_GE(rest.size(), 6u);
  // The first six records ReencodeStitches writes are skipped. Of the run, only 01 02 81 10 20 30
  // appears: the stitch stays ahead of the colour change, and the 80 00 end is not carried over.
  rest.erase(rest.begin(), rest.begin() + 6);
  EXPECT_EQ(rest, itemsOf("01 02 81 10 20 30"));
}

TEST(BankCharacter, AFailedReadLeavesMetricsAndColourAsTheyWere) {
  CharacterBank bank;
  struct Case {
    const char* name;
    std::int32_t character;
    std::int32_t font;
  };
  // The bank has one font of three characters, so character 3 and font 1 both lie outside it.
  // Character 2's run carries the 7a move.
  const Case cases[] = {{"a character beyond the font", 3, 0},
                        {"a font beyond the bank", 0, 1},
                        {"a move of 122 in the run", 2, 0}};
  for (const Case& k : cases) {
    TCharacter c(bank.file(), {0, 0}, 0, k.character, k.font, 1);
    EXPECT_NE(c.Load(bank.binder(), 0), 0) << k.name;
    EXPECT_TRUE(c.Stitches().IsEmpty()) << k.name;
    // A failed Load keeps the constructor's variant 1 in the metrics. A failed Reload to 0 then
    // sets it to 0 while still keeping the colour chosen by SetColor.
    EXPECT_EQ(c.GetMetrics(), (CharacterMetrics{0, 0, 0, 0, 1})) << k.name;
    EXPECT_EQ(c.GetColor(), TCharacter::NoColourChosen) << k.name;
    EXPECT_TRUE(c.SetColor(0x00112233)) << k.name;
    EXPECT_NE(c.Reload(bank.binder(), 0), 0) << k.name;
    EXPECT_EQ(c.GetMetrics(), (CharacterMetrics{0, 0, 0, 0, 0})) << k.name;
    EXPECT_EQ(c.GetColor(), 0x00112233u) << k.name;
  }
}

TEST(BankCharacter, AFailedReloadOfALoadedCharacterKeepsItsMetrics) {
  CharacterBank bank;
  TCharacter c(bank.file(), {0, 0}, 0, 0, 0, 1);
  ASSERT_EQ(c.Load(bank.binder(), 0), 0);
  // With the file removed, the Reload read fails. The stitches are emptied, but the metrics of
  // variant 1 from the earlier Load remain.
  std::filesystem::remove(bank.file());
  EXPECT_NE(c.Reload(bank.binder(), 1), 0);
  EXPECT_TRUE(c.Stitches().IsEmpty());
  EXPECT_EQ(c.GetMetrics(), (CharacterMetrics{6, 150, -30, 80, 1}));
  EXPECT_EQ(c.GetColor(), 0x010203u);  // from variant 1's colour change: B 1, G 2, R 3
}

TEST(BankCharacter, OnlyABankFileOfABankKindLoads) {
  CharacterBank bank;
  // This swaps the last three letters of letters.bin for "tap", which names a file that is never
  // written.
  const std::string tap = bank.file().substr(0, bank.file().size() - 3) + "tap";
  struct Case {
    std::string file;
    SourceKind kind;
  };
  // Other tests load letters.bin with kinds 0 and 1. Here kinds 2 and 3 on that file, and kind 0
  // on the .tap name, each make Load return 1 and leave no stitches.
  const Case cases[] = {{bank.file(), 2}, {bank.file(), 3}, {tap, 0}};
  for (const Case& k : cases) {
    TCharacter c(k.file, {0, 0}, k.kind, 0, 0, 0);
    EXPECT_EQ(c.Load(bank.binder(), 0), 1) << k.file << " " << k.kind;
    EXPECT_TRUE(c.Stitches().IsEmpty());
  }
}

}  // namespace
