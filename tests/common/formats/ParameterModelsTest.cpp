/*
 * Checks the parameter edit models against tables of typed text and header bytes. Millimetre and
 * whole-number edits turn text into a clamped value plus an optional replacement text, and tenths
 * of a millimetre are printed back in their shortest form. AdjustValues, RepeatValues and
 * OffsetValues are built from a SidecarHeader, clamped to their ranges, edited, then written with
 * PutInto into a fresh default record whose bytes are compared as hex. Each table row runs under
 * SCOPED_TRACE so that a failure names its input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/formats/MillimetreEdit.h"
#include "common/formats/ParameterModels.h"
#include "tests/common/formats/FormatsTestSupport.h"

namespace {

// Hex text of `count` bytes starting at `offset`; the caller keeps offset + count within the
// record's data, since the view is built from a raw pointer.
std::string bytesAt(const SidecarHeader& record, std::size_t offset, std::size_t count) {
  return hexText(ByteView(record.Data().data() + offset, count));
}

// The expected text when an edit leaves what was typed on screen, that is, when no replacement
// text comes back.
const std::optional<std::string> Stays = std::nullopt;

}  // namespace

// The millimetre edits' rule, one change of the text at a time.
TEST(MillimetreEdit, EachTextGivesItsValueAndText) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
    std::optional<std::string> shown;
  };
  // Fractions are cut, not rounded: "1.55" gives 15 tenths and "-0.05" gives 0. Out-of-range text
  // is clamped and rewritten: "1234" gives 9999 shown as "999.9". Rejected text gives no value and
  // an empty replacement.
  const Case cases[] = {
      {"", std::nullopt, Stays},          {"-", std::nullopt, Stays},
      {".", std::nullopt, Stays},         {"-.", std::nullopt, Stays},  // still typing: no box, no change
      {"1.55", 15, Stays},                {"-0.05", 0, Stays},
      {"12", 120, Stays},                 {"999.9", 9999, Stays},
      {"-999.9", -9999, Stays},           {"1234", 9999, "999.9"},
      {"-1000", -9999, "-999.9"},         {"1000.0", 9999, "999.9"},
      {"99999999999", 9999, "999.9"},     {"-99999999999", -9999, "-999.9"},
      {"12a", std::nullopt, ""},          {"1..2", std::nullopt, ""},
      {"+1", std::nullopt, ""},           {"1,5", std::nullopt, ""},
      {"--1", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MillimetreEditChange change = millimetreEditChange(c.text);
    EXPECT_EQ(change.value, c.value);
    EXPECT_EQ(change.text, c.shown);
  }
}

TEST(MillimetreEdit, TenthsAreShownInTheirShortestForm) {
  // A whole number drops its ".0" (10 gives "1", -120 gives "-12"), while a fraction keeps its
  // leading zero (-5 gives "-0.5").
  const std::pair<std::int32_t, const char*> cases[] = {{15, "1.5"}, {0, "0"},         {-120, "-12"},
                                                        {-5, "-0.5"}, {9999, "999.9"}, {-9999, "-999.9"},
                                                        {10, "1"}};
  for (const auto& [tenths, text] : cases) EXPECT_EQ(tenthsText(tenths), text) << tenths;
}

// Whole-number edits take digits with an optional "-", clamped to their track bar's range;
// any other text shows the value again.
TEST(ParameterModels, WholeNumberEditsClampToTheirRange) {
  struct Case {
    const char* text;
    std::int32_t before, low, high;
    std::int32_t after;
    std::optional<std::string> shown;
  };
  // Each row gives text, start value, range and expected result: "-400" in -359..359 stores -359,
  // while "1.5" is rejected and the start value 4 is shown again as "4".
  const Case cases[] = {
      {"300", 100, 50, 200, 200, Stays},   // scale
      {"20", 100, 50, 200, 50, Stays},
      {"400", 0, -359, 359, 359, Stays},   // angle
      {"-400", 0, -359, 359, -359, Stays},
      {"12", 1, 1, 30, 12, Stays},          // pieces
      {"0", 5, 1, 30, 1, Stays},
      {"1.5", 4, 1, 30, 4, "4"},            // a decimal point keeps the count
      {"1a", 100, 50, 200, 100, "100"},
      {"", 7, 1, 30, 7, Stays},
      {"-", 7, 1, 30, 7, Stays},
      {"99999999999", 1, 1, 30, 30, Stays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The value is passed by reference; rejected or incomplete text must leave c.before in it.
    std::int32_t value = c.before;
    EXPECT_EQ(wholeNumberEdit(c.text, value, c.low, c.high).text, c.shown);
    EXPECT_EQ(value, c.after);
  }
}

// The width in millimetres: clamped to ±1 with the texts "1"/"-1", stored as tenths AND 0xFF
// at offset 134 with a zero high byte.
TEST(ParameterModels, WidthEditAndItsBytes) {
  struct Case {
    const char* text;
    std::int32_t tenths;
    std::optional<std::string> shown;  // at once
    const char* left;                  // once the edit is left
    const char* bytes;
  };
  // "1.5" is 15 tenths, clamped to 10 and shown as "1". -5 is written as low byte FB with a zero
  // high byte. "0.55" stays on screen while typing, but reads back as "0.5" once the edit is left.
  const Case cases[] = {
      {"-0.5", -5, Stays, "-0.5", "FB 00"}, {"1.5", 10, "1", "1", "0A 00"},     {"-0.3", -3, Stays, "-0.3", "FD 00"},
      {"-1.2", -10, "-1", "-1", "F6 00"},   {"0.55", 5, Stays, "0.5", "05 00"}, {"-.5", -5, Stays, "-0.5", "FB 00"},
      {"1", 10, Stays, "1", "0A 00"},       {"0", 0, Stays, "0", "00 00"},      {"-0", 0, Stays, "0", "00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AdjustValues values(SidecarHeader::Default("d.tap"));
    // Setting another width first proves that each accepted edit replaced it.
    values.SetWidth(4);  // typed over another width
    EXPECT_EQ(values.EditWidth(c.text).text, c.shown);
    EXPECT_EQ(values.Width(), c.tenths);
    EXPECT_EQ(values.WidthText(), c.left);
    // A fresh default record, so the bytes at 134 come only from PutInto.
    SidecarHeader record = SidecarHeader::Default("d.tap");
    values.PutInto(record);
    EXPECT_EQ(bytesAt(record, 134, 2), c.bytes);
  }
  AdjustValues values(SidecarHeader::Default("d.tap"));
  values.SetWidth(3);
  // Incomplete texts keep width 3 without touching the text; "x" is rejected and brings back
  // "0.3".
  for (const char* incomplete : {"", "-", ".", "-."}) {
    EXPECT_EQ(values.EditWidth(incomplete).text, Stays) << incomplete;
    EXPECT_EQ(values.Width(), 3) << incomplete;
  }
  EXPECT_EQ(values.EditWidth("x").text, std::optional<std::string>("0.3"));
  EXPECT_EQ(values.Width(), 3);
}

// One piece on an axis has no spacing, whichever way the count became 1.
TEST(ParameterModels, OnePieceForcesSpacingZero) {
  RepeatValues values;
  values.SetPieces(Axis::X, 3);
  values.SetSpace(Axis::X, 250);
  // With one piece on Y, the spacing set here must read back as 0 and be disabled.
  values.SetSpace(Axis::Y, 250);  // Y has one piece: no spacing
  EXPECT_EQ(values.Space(Axis::X), 250);
  EXPECT_EQ(values.Space(Axis::Y), 0);
  EXPECT_FALSE(values.SpaceEnabled(Axis::Y));

  // Dropping X to one piece zeroes its spacing, and later spacing edits are ignored until there
  // are two pieces again; ResetPieces zeroes it once more.
  values.EditPieces(Axis::X, "1");
  EXPECT_EQ(values.Space(Axis::X), 0);
  EXPECT_FALSE(values.SpaceEnabled(Axis::X));
  values.EditSpace(Axis::X, "5");
  EXPECT_EQ(values.Space(Axis::X), 0);

  values.SetPieces(Axis::X, 2);
  values.EditSpace(Axis::X, "5");
  EXPECT_EQ(values.Space(Axis::X), 50);
  values.ResetPieces();
  EXPECT_EQ(values.Space(Axis::X), 0);
}

// The repeat fields at offsets 160..169: priority u16, pieces X and Y one byte each, the total
// u16, spacing X and Y s16.
TEST(ParameterModels, RepeatBytes) {
  RepeatValues values;
  values.SetPieces(Axis::X, 30);
  values.SetPieces(Axis::Y, 30);
  values.EditSpace(Axis::X, "1.55");
  values.EditSpace(Axis::Y, "-1000");
  values.SetPriority(1);
  SidecarHeader record = SidecarHeader::Default("d.tap");
  values.PutInto(record);
  EXPECT_EQ(values.Total(), 900);
  // Priority 1 is "01 00" and the pieces are 30 each ("1E 1E"). The total 30 × 30 = 900 = 0x0384
  // is "84 03". Spacing "1.55" is 15 ("0F 00"), and "-1000" is clamped to -9999 = 0xD8F1 ("F1
  // D8").
  EXPECT_EQ(bytesAt(record, 160, 10), "01 00 1E 1E 84 03 0F 00 F1 D8");
}

// A damaged record is shown and saved within the ranges.
TEST(ParameterModels, DamagedRecordIsClamped) {
  SidecarHeader damaged = SidecarHeader::Default("d.tap");
  damaged.SetScaleX(0);
  damaged.SetScaleY(60000);
  damaged.SetAngle(999);
  // The raw byte 0x7F is 127 tenths, far above the width limit of 10.
  damaged.MutableData()[134] = 0x7F;  // width 12.7 mm
  damaged.SetPiecesX(0);
  damaged.SetPiecesY(200);
  damaged.SetSpaceX(-20000);
  damaged.SetSpaceY(12000);
  damaged.SetOffsetX(32767);
  damaged.SetOffsetY(-32768);

  // Scale 0 is raised to 50 and scale 60000 lowered to 200; angle 999 becomes 359.
  const AdjustValues adjust(damaged);
  EXPECT_EQ(adjust.Scale(Axis::X), 50);
  EXPECT_EQ(adjust.Scale(Axis::Y), 200);
  EXPECT_EQ(adjust.Angle(), 359);
  EXPECT_EQ(adjust.Width(), 10);
  const RepeatValues repeat(damaged);
  EXPECT_EQ(repeat.Pieces(Axis::X), 1);
  EXPECT_EQ(repeat.Space(Axis::X), 0);  // one piece
  EXPECT_EQ(repeat.Pieces(Axis::Y), 30);
  EXPECT_EQ(repeat.Space(Axis::Y), 9999);
  const OffsetValues offset(damaged);
  EXPECT_EQ(offset.Offset(Axis::X), 9999);
  EXPECT_EQ(offset.Offset(Axis::Y), -9999);

  SidecarHeader saved = damaged;
  adjust.PutInto(saved);
  repeat.PutInto(saved);
  offset.PutInto(saved);
  // 50, 200, 359 (0x0167) and width 10, each as a little-endian u16.
  EXPECT_EQ(bytesAt(saved, 128, 8), "32 00 C8 00 67 01 0A 00");
  // The offsets 9999 (0x270F) and -9999, written at 144.
  EXPECT_EQ(bytesAt(saved, 144, 4), "0F 27 F1 D8");
  // Pieces 1 and 30, total 1 × 30 = 30, spacing X 0 because of the single piece, and spacing Y
  // 9999.
  EXPECT_EQ(bytesAt(saved, 162, 8), "01 1E 1E 00 00 00 0F 27");
}

// Which records show each indicator.
TEST(ParameterModels, IndicatorsFollowTheRecord) {
  struct Case {
    const char* name;
    // Capture-less lambdas in the table convert to this plain function pointer.
    void (*change)(SidecarHeader&);
    bool repeat, adjust, offset;
  };
  // Each case changes one field of a default record and expects only its own group's indicator to
  // turn on; the defaults turn none on.
  const Case cases[] = {
      {"defaults", [](SidecarHeader&) {}, false, false, false},
      {"priority Y alone", [](SidecarHeader& r) { r.SetPriority(1); }, true, false, false},
      {"spacing Y", [](SidecarHeader& r) { r.SetSpaceY(-1); }, true, false, false},
      {"two pieces", [](SidecarHeader& r) { r.SetPiecesTotal(2); }, true, false, false},
      {"scale Y", [](SidecarHeader& r) { r.SetScaleY(99); }, false, true, false},
      {"angle", [](SidecarHeader& r) { r.SetAngle(-1); }, false, true, false},
      {"width", [](SidecarHeader& r) { r.SetWidth(-1); }, false, true, false},
      {"conversion", [](SidecarHeader& r) { r.SetConversion(7); }, false, true, false},
      {"offset Y", [](SidecarHeader& r) { r.SetOffsetY(1); }, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SidecarHeader record = SidecarHeader::Default("d.tap");
    c.change(record);
    EXPECT_EQ(RepeatValues::InUse(record), c.repeat);
    EXPECT_EQ(AdjustValues::InUse(record), c.adjust);
    EXPECT_EQ(OffsetValues::InUse(record), c.offset);
  }
}
