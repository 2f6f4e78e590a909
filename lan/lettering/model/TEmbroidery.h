#pragma once
// The layout object base: what a design, a bank character and an outline-font character share.
// An object is a stitch list (the layout's conventions, LayoutStitchList.h) with a place in the
// layout, an unrotated box, a rotation about its centre and a colour. It draws itself, tests a
// point against itself and re-encodes its stitches, rotated and split into machine-sized moves,
// into the output list of an export or send.
//
// The layout plane counts 0.1 mm with y downwards; stitch records count y upwards, so walking a
// list adds (dx, -dy). Positions that add up along a walk are kept in 64 bits; a position stored
// back into a field is held to the 32-bit range.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/core/DataFile.h"
#include "common/formats/StitchList.h"
#include "common/formats/ThreadPalette.h"
#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/LayoutCanvas.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TDrawParameter.h"

// The box corners (Left, Top), (Left, Bottom), (Right, Top), (Right, Bottom), each turned about
// the centre, then (0, 0).
struct TCornertPoints {
  std::array<LayoutPoint, 5> points{};

  friend bool operator==(const TCornertPoints&, const TCornertPoints&) = default;
};

// Carried from object to object of one export: where the last output move ended and the colour
// of the last colour change written.
struct PenState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  ColorRef colour = 0;
};

// Where an object's stitches come from: 0 or 1 a bank file ("bin"), 2 a design or font file
// chosen by its extension; anything larger loads nothing.
using SourceKind = std::uint32_t;

// Line modes an object is placed in.
enum LayoutMode : int {
  HorizontalMode = 0,
  VerticalMode = 1,
  ChainedMode = 2,  // designs only: chained start to end
};

// Kinds answered by GetKind.
enum LayoutObjectKind : int {
  BankCharacterKind = 1,
  DesignKind = 2,
  FontCharacterKind = 3,
};

// True when the text after the last '.' of the file name, lower-cased, equals `extension`
// (my.logo.tap has the extension "tap"; a name without '.' has none). Only the last component
// of a path counts: a dot in a folder name says nothing about the file.
bool HasExtension(std::string_view fileName, std::string_view extension);

class TEmbroidery {
 public:
  // Copies the file name; centre and anchor at `position`; no stitches.
  TEmbroidery(std::string fileName, LayoutPoint position, SourceKind sourceKind, std::int32_t bankIndex);
  virtual ~TEmbroidery() = default;
  TEmbroidery(const TEmbroidery&) = delete;
  TEmbroidery& operator=(const TEmbroidery&) = delete;

  // Centre = anchor = (x, y).
  virtual void SetPosition(std::int32_t x, std::int32_t y, int mode);
  virtual TCornertPoints GetCorners() const;
  // Writes the object's record; false when the file refused a byte or the record cannot hold
  // the name. Nothing in the program reads these records back.
  virtual bool SaveTo(TDataWrite& out) const = 0;
  // 0 when the stitches were read.
  virtual int Load(const PluginBinder& plugins, int mode) = 0;
  // Takes its place with the pen at (x, y); answers the pen position after it.
  virtual LayoutPoint Place(std::int32_t x, std::int32_t y, int mode) = 0;
  virtual void UpdateBox(int mode) = 0;
  virtual std::int32_t GetWidth() const = 0;
  virtual std::int32_t GetHeight() const = 0;
  virtual std::int32_t GetTop() const = 0;
  virtual std::int32_t GetBottom() const = 0;
  virtual int GetKind() const = 0;
  virtual std::int32_t AdjustAdvance(std::int32_t advance) const { return advance; }
  // 1 when (x, y) lies in the box, edges included, after turning it back by the rotation.
  virtual int HitTest(std::int32_t x, std::int32_t y) const;
  virtual int Reload(const PluginBinder& /*plugins*/, int /*value*/) { return 0; }
  virtual ColorRef GetColor() const = 0;
  virtual bool SetColor(ColorRef /*colour*/) { return false; }
  virtual bool SetWidthRatio(double /*value*/) { return false; }
  virtual bool SetRotation(double /*value*/) { return false; }
  virtual bool SetSlant(double /*value*/) { return false; }
  virtual bool SetSatinSpacing(double /*value*/) { return false; }
  virtual bool SetShortSpacing(double /*value*/) { return false; }
  virtual bool SetDrawParameter(const TDrawParameter& /*parameter*/) { return false; }
  virtual TDrawParameter* GetDrawParameter() { return nullptr; }
  virtual std::int32_t GetFontIndex() const { return 0; }
  virtual std::int32_t GetVariant() const { return 0; }
  virtual int GetFontKind() const { return 0; }
  virtual LayoutPoint GetAnchor(int /*mode*/) const { return anchor_; }
  virtual std::int32_t GetMaxX() const = 0;
  virtual std::int32_t GetMinX() const = 0;
  virtual std::int32_t GetMaxY() const = 0;
  virtual std::int32_t GetMinY() const = 0;
  virtual std::int32_t GetEndX() const = 0;
  virtual std::int32_t GetEndY() const = 0;

  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
  void SetCentre(std::int32_t x, std::int32_t y) { centre_ = LayoutPoint{x, y}; }
  const std::string& GetFileName() const { return fileName_; }
  std::int32_t GetBankIndex() const { return bankIndex_; }
  SourceKind GetSourceKind() const { return sourceKind_; }
  const LayoutRect& GetBox() const { return box_; }
  double GetAngle() const { return angle_; }
  void SetAngle(double angle) { angle_ = angle; }
  LayoutPoint GetStart() const { return start_; }
  LayoutPoint GetCentre() const { return centre_; }
  const StitchList& Stitches() const { return stitches_; }

  // Moves the box, the start point, the anchor and the centre by (dx, dy).
  void Offset(std::int32_t dx, std::int32_t dy);
  // The start point turned about the centre by the rotation.
  LayoutPoint GetRotatedStart() const;

  // Draws the stitches on `canvas`: pixel = trunc((layout point - view origin) / zoom), zoom in
  // layout units per pixel. Nothing is drawn without stitches or with a zoom that is not a
  // positive finite number.
  void DrawStitches(LayoutCanvas& canvas, double zoom, std::int32_t viewLeft, std::int32_t viewTop) const;
  // Appends the stitches, rotated and split, to `output`: a jump from the pen (from the object's
  // own start when not `continuing`), the moves as differences of truncated absolute positions
  // (so rotation errors do not add up), the object's colour changes as they are, and a closing
  // [0x81, 0] [0xFF, 0] after a last stitch that no colour change follows. `pen` moves along.
  void ReencodeStitches(StitchList& output, PenState& pen, bool continuing);
  // One move appended to the output list that ReencodeStitches is writing to (LayoutStitchList.h).
  void AppendJumpSplit(std::int64_t dx, std::int64_t dy);
  void AppendStitchSplit(std::int64_t dx, std::int64_t dy);
  void AppendRecord(StitchRecord item);

 protected:
  // The stitches of a new load: the object owns its list and replaces it whole.
  StitchList& stitches() { return stitches_; }
  void setBox(LayoutRect box) { box_ = box; }
  void setStart(LayoutPoint start) { start_ = start; }
  void setAnchor(LayoutPoint anchor) { anchor_ = anchor; }
  void setCentre(LayoutPoint centre) { centre_ = centre; }
  LayoutPoint anchor() const { return anchor_; }

  // The file name, then the given 32-bit fields, little-endian: uint16 length of the name with
  // its zero byte, the name with its zero byte, each field.
  bool saveRecord(TDataWrite& out, std::initializer_list<std::int32_t> fields) const;

  // The colour of the stitches' first colour change (top byte 0); nothing without one.
  std::optional<ColorRef> FirstStitchColour() const;
  // Writes `colour` into the stitches' first colour change, when there is one.
  void WriteFirstStitchColour(ColorRef colour);

 private:
  LayoutPoint rotated(std::int64_t x, std::int64_t y) const;

  StitchList* output_ = nullptr;  // not owned; set while ReencodeStitches writes
  std::string fileName_;
  StitchList stitches_;
  double angle_ = 0.0;
  LayoutRect box_;
  LayoutPoint start_{};
  LayoutPoint anchor_{};
  LayoutPoint centre_{};
  std::int32_t bankIndex_ = 0;
  SourceKind sourceKind_ = 0;
};

// A 64-bit layout value stored into a 32-bit field: held to the nearest value that fits.
std::int32_t clampToLayout(std::int64_t value);

// The objects of one line, in order; the line owns them.
using LayoutObjects = std::vector<std::unique_ptr<TEmbroidery>>;
