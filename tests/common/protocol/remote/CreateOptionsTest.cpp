// The data-creation option record, its set frames, the default frames and the rules by
// machine type; the lettering order's edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/protocol/remote/CreateOptions.h"
#include "common/protocol/remote/LetterOrder.h"
#include "tests/common/protocol/remote/FrameBytes.h"

using namespace remote;
using namespace framebytes;
using F = CreateField;

namespace {

// The five default frames as the machines' documentation gives them.
const char* const TemplateHex[5] = {
    "00 00 00 00 00 00 55 3c 55 4d 1e 00 52 43 52 01 00 00 01 01 03 01 00 01 00 00 00 0d 00 00 00 00 04 00 00 00 01 00 01 00 0d 00",
    "00 00 00 00 00 00 55 3c 55 4d 1e 00 52 43 52 01 00 00 01 01 03 01 00 01 00 00 00 0d 00 00 00 00 04 00 00 00 01 00 01 00 0d 00",
    "00 00 00 00 00 00 55 3c 55 4d 1e 00 52 43 52 01 00 00 01 01 03 01 00 01 00 00 01 0d 00 00 00 01 04 00 00 00 01 00 00 00 0d 00",
    "00 00 00 00 00 00 55 3c 55 4d 1e 00 52 43 52 01 00 00 01 01 03 01 00 01 00 00 01 0d 00 00 00 01 04 00 00 00 01 00 00 00 0d 00",
    "00 00 00 00 00 00 55 3c 55 4d 1e 00 52 43 52 01 00 00 01 01 03 01 00 01 00 00 01 0d 00 00 00 00 04 00 00 00 01 00 01 00 0d 00",
};

// In a sent default frame the record starts at index 15.
constexpr std::size_t RecordAt = 15;

// Copies default frame number 1 to 5 and overwrites single record bytes; a field's enum value is
// its offset inside the record, which begins at RecordAt.
Bytes templateWith(int number, std::initializer_list<std::pair<F, std::uint8_t>> changes) {
  Bytes frame = hex(TemplateHex[number - 1]);
  for (const auto& [field, value] : changes) frame[RecordAt + static_cast<std::size_t>(field)] = value;
  return frame;
}

}  // namespace

TEST(CreateOptions, EachOptionGoesOutAsOneSetFrame) {
  struct Case {
    F field;
    int value;
    const char* expected;
  };
  // The byte after FF 2F is the option's letter, 0x41 'A' for ThreadBreakBack, and the next is the
  // value; the length 8 counts the eight bytes from 46 to the closing 00, and -5 goes as its
  // two's-complement byte 0xFB.
  const Case cases[] = {
      {F::ThreadBreakBack, 1, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 41 01 0D 00"},
      {F::AllHeadMending, 0, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 42 00 0D 00"},
      {F::CutAtJump, 8, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 46 08 0D 00"},
      {F::QuickStartMode, 2, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 4C 01 0D 00"},  // a flag goes as 1
      {F::WidthDataLimit, 13, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 4D 0D 0D 00"},
      {F::SweepLength, 5, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 52 05 0D 00"},
      {F::DataFormat, 3, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 53 03 0D 00"},
      {F::TraceType, 0, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 56 00 0D 00"},
      {F::AdjustWidthAllPattern, -5, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 57 FB 0D 00"},
      {F::AdjustWidthAllPattern, 10, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 57 0A 0D 00"},
      {F::ConvertCap, 1, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 58 01 0D 00"},
      {F::WideCapMode, 1, "00x6 55 3C 55 4D 08 00 46 43 FF 2F 4B 01 0D 00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dump(buildCreateOptionSet(c.field, c.value)), dump(hex(c.expected))) << createOptionInfo(c.field).control;
  // Every option but the cap frame has a letter of its own.
  std::string letters;
  // Options are taken in table order and the entry with no letter is skipped, so 24 letters
  // remain, with 'K' last and absent between J and L.
  for (const CreateOptionInfo& info : createOptionTable())
    if (info.letter) letters += info.letter;
  EXPECT_EQ(letters, "ABCDEFGHIJLMNOPQRSTUVWXK");
}

TEST(CreateOptions, TheFiveDefaultFramesAreByteExact) {
  for (int number = 1; number <= 5; ++number) {
    // Each stored template, numbered 1 to 5 as createDefaultsTemplate takes them, must match its
    // hex text byte for byte.
    const CreateDefaultsFrame& frame = createDefaultsTemplate(number);
    EXPECT_EQ(dump(Bytes(frame.begin(), frame.end())), dump(hex(TemplateHex[number - 1]))) << number;
  }
}

TEST(CreateOptions, DefaultSetTakesTheTemplateOfTheTypeWithItsOverrides) {
  CreateOptions cells;
  // AllHeadMending, SlowMendOut and FullLengthCut are all 1 here, so a 0 for them in an expected
  // frame comes from the type, except where slowOff turns SlowMendOut off.
  cells[F::AllHeadMending] = 1;
  cells[F::SlowMendOut] = 1;
  cells[F::FullLengthCut] = 1;
  cells[F::Trace] = 1;
  cells[F::MakeTraceData] = 0;
  cells[F::WideCapMode] = 1;
  CreateOptions slowOff = cells;
  slowOff[F::SlowMendOut] = 0;
  struct Case {
    int typeCode;
    CreateTypePolicy policy;
    // Held by reference; the cases point at cells and slowOff, which live until the loop ends.
    const CreateOptions& cells;
    Bytes expected;
  };
  // These four bytes take the same values for every type, whatever the template holds.
  const std::pair<F, std::uint8_t> fromCells[] = {{F::Trace, 1}, {F::MakeTraceData, 0}, {F::WideCapMode, 1}, {F::CapFrame, 1}};
  // The expected frame is the chosen template, then the three bytes fixed by type, then the four
  // bytes above, written last.
  auto with = [&](int number, std::initializer_list<std::pair<F, std::uint8_t>> byType) {
    Bytes frame = templateWith(number, byType);
    for (const auto& [field, value] : fromCells) frame[RecordAt + static_cast<std::size_t>(field)] = value;
    return frame;
  };
  // Under lanCreateType types 7 and 12 use template 3 and types 8, 9 and 13 template 4, where
  // SlowMendOut is 1 even with slowOff; type 12 alone passes the cells' SlowMendOut through, 0
  // with slowOff and 1 with cells, and ownCreateType sends type 9 to template 3.
  const Case cases[] = {
      {1, lanCreateType, cells, with(1, {{F::AllHeadMending, 1}, {F::SlowMendOut, 1}, {F::FullLengthCut, 0}})},
      {2, lanCreateType, cells, with(2, {{F::AllHeadMending, 0}, {F::SlowMendOut, 0}, {F::FullLengthCut, 0}})},
      {3, lanCreateType, cells, with(3, {{F::AllHeadMending, 0}, {F::SlowMendOut, 0}, {F::FullLengthCut, 1}})},
      {4, lanCreateType, slowOff, with(4, {{F::AllHeadMending, 0}, {F::SlowMendOut, 1}, {F::FullLengthCut, 1}})},
      {5, lanCreateType, cells, with(5, {{F::AllHeadMending, 0}, {F::SlowMendOut, 0}, {F::FullLengthCut, 1}})},
      {7, lanCreateType, cells, with(3, {{F::AllHeadMending, 0}, {F::SlowMendOut, 0}, {F::FullLengthCut, 1}})},
      {8, lanCreateType, slowOff, with(4, {{F::AllHeadMending, 0}, {F::SlowMendOut, 1}, {F::FullLengthCut, 1}})},
      {9, lanCreateType, slowOff, with(4, {{F::AllHeadMending, 0}, {F::SlowMendOut, 1}, {F::FullLengthCut, 1}})},
      {13, lanCreateType, slowOff, with(4, {{F::AllHeadMending, 0}, {F::SlowMendOut, 1}, {F::FullLengthCut, 1}})},
      {12, lanCreateType, slowOff, with(3, {{F::AllHeadMending, 0}, {F::SlowMendOut, 0}, {F::FullLengthCut, 1}})},
      {12, lanCreateType, cells, with(3, {{F::AllHeadMending, 0}, {F::SlowMendOut, 1}, {F::FullLengthCut, 1}})},
      // The serial program's machines of types 9 and 13 follow "any other type".
      {9, ownCreateType, slowOff, with(3, {{F::AllHeadMending, 0}, {F::SlowMendOut, 0}, {F::FullLengthCut, 1}})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dump(buildCreateDefaultsFor(c.policy(c.typeCode), c.cells, 1)), dump(c.expected)) << c.typeCode;
}

TEST(CreateOptions, OptionsByMachineType) {
  // Every option with a nonzero number, in table order; entries numbered 0 are left out, and 24
  // fields remain.
  const std::vector<F> all = [] {
    std::vector<F> fields;
    for (const CreateOptionInfo& info : createOptionTable())
      if (info.number != 0) fields.push_back(info.field);
    return fields;
  }();
  struct Case {
    int typeCode;
    std::vector<F> disabled;
  };
  const std::vector<F> noTrace = {F::Trace, F::MakeTraceData, F::WideCapMode};
  // Types 0 and 12 enable every option; each other listed type disables at least Trace,
  // MakeTraceData and WideCapMode, and types 5 and 13 share the longest list.
  const Case cases[] = {
      {1, {F::AllHeadMending, F::SlowMendOut, F::Trace, F::MakeTraceData, F::WideCapMode}},
      {2, noTrace},
      {3, {F::FullLengthCut, F::Trace, F::MakeTraceData, F::WideCapMode}},
      {4, {F::FullLengthCut, F::Trace, F::MakeTraceData, F::WideCapMode}},
      {5, {F::ThreadBreakBack, F::FullLengthCut, F::LockStitchAtStart, F::ThreadBackLong, F::Trace, F::MakeTraceData,
           F::WideCapMode}},
      {13, {F::ThreadBreakBack, F::FullLengthCut, F::LockStitchAtStart, F::ThreadBackLong, F::Trace, F::MakeTraceData,
            F::WideCapMode}},
      {0, {}},
      {12, {}},
  };
  for (const Case& c : cases) {
    for (F field : all) {
      const bool off = std::find(c.disabled.begin(), c.disabled.end(), field) != c.disabled.end();
      // Each field is tried for each type, so an option missing from the disabled list must come
      // out enabled.
      EXPECT_EQ(createOptionEnabled(field, lanCreateType(c.typeCode)), !off)
          << c.typeCode << " " << createOptionInfo(field).control;
    }
  }
  EXPECT_EQ(all.size(), 24u);
}

TEST(CreateOptions, TheRecordIsReadWithItsLength) {
  // Length 0x1C = 28 counts the three letters and the 25-byte record; this reply has no closing
  // bytes.
  Bytes reply = hex("55 3E 55 4D 1C 00 52 43 52");
  const Bytes record = {2, 0, 0, 1, 1, 9, 1, 0, 1, 0, 7, 1, 0, 0, 0, 0, 1, 4, 7, 0, 0, 2, 0xFB, 0, 1};
  reply.insert(reply.end(), record.begin(), record.end());
  const auto options = CreateOptions::ofFrame(reply.data(), reply.size());
  ASSERT_TRUE(options);
  const CreateOptions stored = options->stored();
  EXPECT_EQ(stored[F::ThreadBreakBack], 1) << "a flag of 2 is kept as 1";
  EXPECT_EQ(stored[F::CapFrame], 1);
  EXPECT_EQ(stored[F::CutAtJump], 9) << "numbers and choices are kept as they came";
  EXPECT_EQ(stored[F::DataFormat], 7);
  EXPECT_EQ(stored[F::TraceType], 2);
  EXPECT_EQ(stored[F::AdjustWidthAllPattern], 0xFB);
  // One byte short of the record: refused.
  EXPECT_FALSE(CreateOptions::ofFrame(reply.data(), reply.size() - 1));
  // read wants the whole 25-byte record, so 24 bytes are refused.
  EXPECT_FALSE(CreateOptions::read(record.data(), 24));
}

TEST(CreateOptions, NumericEditsAndPositions) {
  const CreateOptionInfo& cut = createOptionInfo(F::CutAtJump);
  const CreateOptionInfo& width = createOptionInfo(F::WidthDataLimit);
  const CreateOptionInfo& sweep = createOptionInfo(F::SweepLength);
  const CreateOptionInfo& adjust = createOptionInfo(F::AdjustWidthAllPattern);
  struct Case {
    const CreateOptionInfo& info;
    const char* text;
    int position;
    CreateEditChange expected;
  };
  // Each change holds an optional new position and an optional text for the edit: "0.57" sets 5
  // tenths and cuts the text to "0.5", "abc" clears it, and a partial entry such as "-." or "-"
  // gives an empty change. Values out of range are clamped, -3 to -10 and even an eleven-digit
  // number to 10, while a refused text for cut puts back "3", the current position.
  const Case cases[] = {
      {sweep, "0.57", 4, {5, "0.5"}},
      {sweep, "0.5", 4, {5, std::nullopt}},
      {sweep, "abc", 4, {std::nullopt, ""}},
      {sweep, "0", 4, {1, std::nullopt}},  // limited by the track bar; the edit keeps it while typed
      {sweep, "-.", 4, {}},
      {adjust, "-0.5", 0, {-5, std::nullopt}},
      {adjust, "-", 0, {}},
      {adjust, "-3", 0, {-10, std::nullopt}},
      {adjust, "99999999999", 0, {10, std::nullopt}},
      {cut, "9", 3, {8, std::nullopt}},
      {cut, "5", 3, {5, std::nullopt}},
      {cut, "1.5", 3, {std::nullopt, "3"}},
      {cut, "x", 3, {std::nullopt, "3"}},
      {width, "0", 5, {1, std::nullopt}},
      {width, "", 5, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(createEditChange(c.info, c.text, c.position), c.expected) << c.info.control << " \"" << c.text << "\"";
  // createPositionOf turns a stored byte into a position: 9 is clamped to 8 and 0 raised to 1, and
  // for adjust the byte is signed, 0xFB being -5 and 0x80 (-128) clamped to -10; createEditText
  // writes tenths back as "-0.5" and "0.4".
  EXPECT_EQ(createPositionOf(cut, 9), 8);
  EXPECT_EQ(createPositionOf(width, 0), 1);
  EXPECT_EQ(createPositionOf(adjust, 0xFB), -5);
  EXPECT_EQ(createPositionOf(adjust, 0x80), -10);
  EXPECT_EQ(createEditText(adjust, -5), "-0.5");
  EXPECT_EQ(createEditText(sweep, 4), "0.4");
  EXPECT_EQ(createEditText(cut, 8), "8");
}

// ---- lettering ----------------------------------------------------------------------------------

TEST(LetterOrder, TheEditKeepsOnlyTheLettersItTakes) {
  // Characters are kept up to the first one the edit does not take; blanks, commas and the
  // punctuation shown pass, while '#', a tab or any non-ASCII byte ends the text, so "Café" keeps
  // "Caf".
  const std::pair<const char*, const char*> cases[] = {
      {"AB#CD", "AB"},
      {"Hello, World!", "Hello, World!"},
      {"a-b_c(1)<2>&'/?.", "a-b_c(1)<2>&'/?."},
      {"Caf\xC3\xA9", "Caf"},
      {"\xC3\xA9t\xC3\xA9", ""},
      {"A\tB", "A"},
      {"", ""},
  };
  for (const auto& [typed, kept] : cases) EXPECT_EQ(filteredLetters(typed), kept) << typed;
}

TEST(LetterOrder, AreaEditAndSizeCodes) {
  // Values above 290 are cut to 290 and the text rewritten; a value in range, 0 included, leaves
  // the text; a text that is not a plain number puts back the last value; an empty text changes
  // nothing.
  EXPECT_EQ(areaEditChange("500", 180), (AreaEditChange{290, "290"}));
  EXPECT_EQ(areaEditChange("290", 180), (AreaEditChange{290, std::nullopt}));
  EXPECT_EQ(areaEditChange("0", 180), (AreaEditChange{0, std::nullopt}));
  EXPECT_EQ(areaEditChange("12a", 120), (AreaEditChange{std::nullopt, "120"}));
  EXPECT_EQ(areaEditChange("-5", 120), (AreaEditChange{std::nullopt, "120"}));
  EXPECT_EQ(areaEditChange("", 120), AreaEditChange{});
  // "15mm", "10mm", "7mm", "4mm" send 0, 1, 3, 2.
  EXPECT_EQ(letterSizeCode(0), 0);
  EXPECT_EQ(letterSizeCode(1), 1);
  EXPECT_EQ(letterSizeCode(2), 3);
  EXPECT_EQ(letterSizeCode(3), 2);
}

// zorvolink's area edit keeps a value with tenths: the limit is its whole millimetres.
TEST(LetterOrder, DecimalAreaEdit) {
  struct Case {
    const char* text;
    double last;
    DecimalAreaChange change;
  };
  // Unlike areaEditChange a value always comes back: the last one for an incomplete, refused or
  // empty text.
  const std::vector<Case> cases = {
      {"300", 180, {290, "290"}},      // above 290
      {"05", 0, {5, "5"}},             // up to 50: written as the number
      {"120", 12, {120, std::nullopt}},
      {".", 180, {180, std::nullopt}}, // not yet a number
      {"1.", 1, {1, std::nullopt}},    // the same value
      {"1.5", 1, {1.5, "1.5"}},
      {"2a", 25, {25, "25"}},          // refused: the last value again
      {"-5", 25, {25, "25"}},
      {"", 25, {25, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(decimalAreaEditChange(c.text, c.last), c.change) << c.text;
  // limit() keeps whole millimetres: 1.5 gives 1.
  EXPECT_EQ(decimalAreaEditChange("1.5", 0).limit(), 1);
}

TEST(LetterOrder, TheLetterFrame) {
  const Bytes abc = buildLetters("ABC", 1, letterSizeCode(2), 180);
  // Three letters give length 20, so six zero bytes, six header bytes and 20 more use 32 bytes,
  // and the remaining 12 of the fixed 44 are zero; the area 180 is written B4 00, low byte first.
  ASSERT_EQ(abc.size(), 44u);
  // Bytes from the first 'U': 4-5 length 20, 11-15 01 03 03 B4 00, 20-25 'A' 'B' 'C' 00 0D 00.
  EXPECT_EQ(dump(Bytes(abc.begin(), abc.begin() + 32)),
            dump(hex("00x6 55 3C 55 4D 14 00 4C 53 FF 59 00 01 03 03 B4 00 00 00 00 00 41 42 43 00 0D 00")));
  EXPECT_EQ(dump(Bytes(abc.begin() + 32, abc.end())), dump(Bytes(12, 0)));
  const Bytes fifteen = buildLetters("ABCDEFGHIJKLMNO", 0, 0, 290);
  ASSERT_EQ(fifteen.size(), 44u);
  // Fifteen letters raise the length to 32, twelve more than for three, and fill all 44 bytes, so
  // the closing 00 0D 00 ends the frame; index 19 holds the letter count.
  EXPECT_EQ(fifteen[10], 32);
  EXPECT_EQ(fifteen[19], 15);
  EXPECT_EQ(dump(Bytes(fifteen.end() - 3, fifteen.end())), "00 0d 00 ");
}
