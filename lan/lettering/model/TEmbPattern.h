#pragma once
// A whole design placed in the layout: a pattern out of a pattern bank, or a design file (TAP,
// DST, EXP, EPL) read through its plug-in. It measures its stitches (PatternInfo, extents in
// stitch orientation relative to the first stitch) and places itself on its line by its box,
// centred on the line or chained start to end. A design keeps its own colours: SetColor is the
// base one that does nothing.
//
// Everything a plug-in hands back is checked as a layout list before the object keeps it; a
// list that is not one fails the load and is dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/formats/PatternInfo.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEmbroidery.h"

// True when `fileName` has the extension of a design file the layout reads (tap, dst, exp,
// epl): what a file of any other kind is placed as says nothing.
bool IsLayoutDesignFile(std::string_view fileName);
// The plug-in export that reads a design file of that kind; nothing for any other kind.
std::optional<PluginExport> LayoutDesignReader(std::string_view fileName);

class TEmbPattern : public TEmbroidery {
 public:
  TEmbPattern(std::string fileName, LayoutPoint position, SourceKind sourceKind, std::int32_t bankIndex);

  // uint16 length of the file name with its zero byte, the name with its zero byte, int32 bank
  // index, int32 source kind.
  bool SaveTo(TDataWrite& out) const override;
  // A bank pattern ("bin", source kind 0 or 1) through ptncodec, else by the file's extension:
  // dst, exp, epl through the outside plug-ins, tap through zvTap. 0 when read; 1 for a source
  // kind above 2, an extension none of these, or a list that is no layout list; the bank
  // reader's own result when it fails. The extents are
  // measured afresh after every reader, also after a failure. `mode` is not used.
  int Load(const PluginBinder& plugins, int mode) override;
  LayoutPoint Place(std::int32_t x, std::int32_t y, int mode) override;
  void UpdateBox(int mode) override;
  std::int32_t GetWidth() const override { return info_.width; }
  std::int32_t GetHeight() const override { return info_.height; }
  std::int32_t GetTop() const override { return info_.height / 2; }
  std::int32_t GetBottom() const override { return -(info_.height / 2); }
  int GetKind() const override { return DesignKind; }
  // The colour of the first colour change of the stitches; NoColour without one.
  ColorRef GetColor() const override;
  std::int32_t GetMaxX() const override { return info_.maxX; }
  std::int32_t GetMinX() const override { return info_.minX; }
  std::int32_t GetMaxY() const override { return info_.maxY; }
  std::int32_t GetMinY() const override { return info_.minY; }
  std::int32_t GetEndX() const override { return info_.endX; }
  std::int32_t GetEndY() const override { return info_.endY; }

  const PatternInfo& GetPatternInfo() const { return info_; }

  static constexpr ColorRef NoColour = 0x80000000u;

  // The loaders: each starts the object on a new, empty list; the result is 0 when read (the
  // bank reader answers 0, the others non-zero for success).
  int LoadBankPattern(const PluginBinder& plugins);
  int LoadTajimaDst(const PluginBinder& plugins);
  int LoadMelcoExp(const PluginBinder& plugins);
  int LoadZorvoEpl(const PluginBinder& plugins);
  int LoadZorvoTap(const PluginBinder& plugins);

 private:
  // Checks what the reader left (`result` 0: read), drops it when it is no layout list, and
  // measures the rest; the load's result.
  int finishLoad(int result, bool fromOutsidePlugin);
  // The eight pattern values of the stitches plus the end point.
  void ComputePatternExtents();

  PatternInfo info_;
};
