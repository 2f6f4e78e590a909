#pragma once
// One character of an outline font laid out as embroidery. The glyph is read through emfcodec,
// converted into stitches by TChangeFont with the character's text attributes, and measured in
// layout units (top above the base line, bottom below it, width with the width ratio) so that a
// line places it like a bank character. Every change of size, width ratio, rotation, slant, satin
// spacings or attributes converts the glyph again into a new stitch list.
//
// The font's own slant (the header value of the font file, degrees) sets the advance and the left
// bearing: the glyph's points are sheared back upright and measured across.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "lan/lettering/model/FontCharacterSpec.h"
#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/TEmbroidery.h"

class TEmbFont : public TEmbroidery {
 public:
  // The bank index is the character code; the FontCharacterSpec is copied whole. No glyph, no
  // colour chosen, font slant 0, top, bottom and width 0 until the first conversion.
  TEmbFont(std::string fileName, LayoutPoint position, SourceKind sourceKind,
           const FontCharacterSpec& characterSpec);

  // Any colour whose top byte is not 0 means that none has been chosen yet.
  static constexpr ColorRef NoColourChosen = 0xFF000000u;

  // Centre = (x, y); the anchor lies (t + b) / 2 lower in mode 1, at (x, y) otherwise.
  void SetPosition(std::int32_t x, std::int32_t y, int mode) override;
  // The box's corners through GlyphToLayout, turned about the centre by the object's angle: a
  // parallelogram once a width ratio, slant or glyph rotation applies. The fifth point is (0, 0).
  TCornertPoints GetCorners() const override;
  // uint16 length of the file name with its zero byte, the name with its zero byte, int32
  // character code (bank index), int32 source kind, int32 colour, uint16 character code, int32
  // origin x and y, the eleven doubles scale, width ratio, rotation, slant, satin spacing, short
  // spacing, run, minimum and fill stitch lengths, fill shift, jump length, int32 fill period, then
  // the bytes fill mode, jump mode, jump to start, lock stitch and the character's flag byte.
  bool SaveTo(TDataWrite& out) const override;
  // Source kind 2 only: "mnf" reads the full form, "mhf" the compact form; anything else is 1.
  int Load(const PluginBinder& plugins, int mode) override;
  LayoutPoint Place(std::int32_t x, std::int32_t y, int mode) override;
  void UpdateBox(int mode) override;
  std::int32_t GetWidth() const override { return width_; }
  std::int32_t GetHeight() const override;
  std::int32_t GetTop() const override { return top_; }
  std::int32_t GetBottom() const override { return bottom_; }
  int GetKind() const override { return FontCharacterKind; }
  // advance + GetAdvance - w - GetLeftBearing.
  std::int32_t AdjustAdvance(std::int32_t advance) const override;
  // Undoes the object's angle, the glyph rotation and the slant, then tests the box (edges in).
  int HitTest(std::int32_t x, std::int32_t y) const override;
  // The character height in mm: scale = height x 10 / 1400; converted again when that differs.
  int Reload(const PluginBinder& plugins, int height) override;
  ColorRef GetColor() const override { return colour_; }
  // Keeps the colour and writes it into the first colour change of the stitches; true.
  bool SetColor(ColorRef colour) override;
  // Each setter converts again only when the value differs from the present one, and answers
  // whether it did.
  bool SetWidthRatio(double value) override;
  bool SetRotation(double value) override;
  bool SetSlant(double value) override;
  bool SetSatinSpacing(double value) override;
  bool SetShortSpacing(double value) override;
  // Takes every member of `parameter` but the origin; converts again when any of them differed.
  bool SetDrawParameter(const TDrawParameter& parameter) override;
  TDrawParameter* GetDrawParameter() override { return &characterSpec_.parameter; }
  // The kind of the glyph read (FontKind); 0 without a glyph.
  int GetFontKind() const override;
  // The anchor; in mode 1 (t + b) / 2 higher.
  LayoutPoint GetAnchor(int mode) const override;
  std::int32_t GetMaxX() const override { return 0; }
  std::int32_t GetMinX() const override { return 0; }
  std::int32_t GetMaxY() const override { return 0; }
  std::int32_t GetMinY() const override { return 0; }
  std::int32_t GetEndX() const override { return 0; }
  std::int32_t GetEndY() const override { return 0; }

  // Reads the character's glyph through emfcodec and converts it: 0 read, 1 no file, library or
  // export, 2 no record of the code (and, down a line, of a vertical kind), 3 a damaged record.
  // Down a line (mode 1) a glyph for horizontal lines is read again as 0xAA56, then 0xAA51, then
  // 0xAA53; across a line (mode 0) a glyph for vertical lines is read again as 0xAA50; the last
  // read counts. On a failure the character has no glyph and no stitches; its metrics, colour
  // and font slant keep their values.
  int LoadFontCharacter(const PluginBinder& plugins, int mode, bool compact);
  // A new stitch list from the glyph, the colour taken from it (none chosen yet) or written into
  // it (chosen), then the metrics. Without a glyph the list is left empty and the metrics stay.
  void Rebuild();

  // A glyph point (glyph units, y up) as a layout point: width ratio about the glyph origin,
  // slant, rotation about the origin, scale, then placed about the box's middle and the anchor.
  LayoutPoint GlyphToLayout(double x, double y) const;
  // The space the character takes along a line: the width with an upright font, else the
  // breadth of its points sheared upright by the font slant; the width when it has no points.
  std::int32_t GetAdvance() const;
  // 0 with an upright font, else how far the leftmost sheared point lies right of the box's left.
  std::int32_t GetLeftBearing() const;

  const std::optional<OutlineGlyph>& Glyph() const { return glyph_; }
  const FontCharacterSpec& CharacterSpec() const { return characterSpec_; }
  std::int32_t GetFontSlant() const { return fontSlant_; }
  std::int32_t GetRecordCount() const { return recordCount_; }

 private:
  // Reads with `kind` into a glyph made afresh; the glyph the reader leaves is kept (also the
  // last header of a search that failed, whose kind decides a second read). `slant` receives the
  // font's header value.
  int readGlyph(const PluginBinder& plugins, std::uint16_t kind, bool compact, std::int16_t& slant);
  void TakeColorFromStitches();
  void UpdateMetrics();
  // Stores `value` in `member` and converts again when it differs.
  bool change(double& member, double value);
  // The smallest and largest x of the glyph's drawing points sheared upright by the font slant;
  // nothing without such a point.
  std::optional<std::pair<double, double>> shearedExtent() const;
  std::int32_t halfDepth() const;

  std::optional<OutlineGlyph> glyph_;
  FontCharacterSpec characterSpec_;
  std::int32_t recordCount_ = 0;
  std::int32_t top_ = 0;
  std::int32_t bottom_ = 0;
  std::int32_t width_ = 0;
  ColorRef colour_ = NoColourChosen;
  std::int32_t fontSlant_ = 0;  // degrees
};
