#pragma once
// One lettering character out of a character bank: its stitches, its metrics (top above the base
// line, bottom below it, width, spacing, variant 0..2) and its thread colour. Lines of lettering
// place characters one after another on a base line, across or down, and switch a character
// between the bank's three variants. Every Load and Reload reads the bank afresh.

#include <cstdint>
#include <string>

#include "common/formats/PatternBank.h"
#include "lan/lettering/model/TEmbroidery.h"

class TCharacter : public TEmbroidery {
 public:
  // Top, bottom and width 0; no colour chosen.
  TCharacter(std::string fileName, LayoutPoint position, SourceKind sourceKind, std::int32_t characterIndex,
             std::int32_t fontIndex, std::int32_t variant);

  // Any colour whose top byte is not 0 means that none has been chosen yet.
  static constexpr ColorRef NoColourChosen = 0xFF000000u;

  // Centre = (x, y); the anchor lies (t + b) / 2 lower in mode 1, at (x, y) otherwise.
  void SetPosition(std::int32_t x, std::int32_t y, int mode) override;
  // uint16 length of the file name with its zero byte, the name with its zero byte, int32
  // character index, int32 source kind, int32 variant, int32 colour.
  bool SaveTo(TDataWrite& out) const override;
  // 1 unless the source kind is 0 or 1 and the extension "bin": then LoadBankCharacter.
  int Load(const PluginBinder& plugins, int mode) override;
  LayoutPoint Place(std::int32_t x, std::int32_t y, int mode) override;
  void UpdateBox(int mode) override;
  std::int32_t GetWidth() const override { return metrics_.width; }
  std::int32_t GetHeight() const override;
  std::int32_t GetTop() const override { return metrics_.top; }
  std::int32_t GetBottom() const override { return metrics_.bottom; }
  int GetKind() const override { return BankCharacterKind; }
  // A variant of 0, 1 or 2 replaces the character's variant, any other keeps it; then the
  // character is read again.
  int Reload(const PluginBinder& plugins, int variant) override;
  ColorRef GetColor() const override { return colour_; }
  // Keeps the colour and writes it into the first colour change of the stitches.
  bool SetColor(ColorRef colour) override;
  std::int32_t GetFontIndex() const override { return fontIndex_; }
  std::int32_t GetVariant() const override { return metrics_.variant; }
  // The anchor; in mode 1 (t + b) / 2 higher.
  LayoutPoint GetAnchor(int mode) const override;
  std::int32_t GetMaxX() const override { return 0; }
  std::int32_t GetMinX() const override { return 0; }
  std::int32_t GetMaxY() const override { return 0; }
  std::int32_t GetMinY() const override { return 0; }
  std::int32_t GetEndX() const override { return 0; }
  std::int32_t GetEndY() const override { return 0; }

  const CharacterMetrics& GetMetrics() const { return metrics_; }

  // Reads the character's variant through ptncodec onto a new list; 0 when read. On a failure
  // the list stays empty and the metrics and colour keep their values.
  int LoadBankCharacter(const PluginBinder& plugins);

 private:
  // The first colour change of the stitches gives the colour (top byte 0); none changes nothing.
  void TakeColorFromStitches();
  // (t + b) / 2, the shift between the anchor and the centre of a character across a line.
  std::int32_t halfDepth() const;

  CharacterMetrics metrics_;
  ColorRef colour_ = NoColourChosen;
  std::int32_t fontIndex_ = 0;
};
