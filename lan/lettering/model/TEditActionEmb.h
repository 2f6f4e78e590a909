#pragma once
// One change of the layout, recorded right before it is made so that it can be undone and
// redone: moving, bending and turning a line, attributes, adding and removing objects, font
// file, colour, direction, arch style, pitch and the base-line operations.
//
// An action refers to its line and base line only by their 1-based positions in the window's
// lists and finds them again each time it is undone or redone; between calls it holds no
// pointer into the layout. When nothing stands at the position it does nothing and reports no
// line. The setters read what they keep from the line handed to them.

#include <cstdint>
#include <memory>
#include <string>

#include "common/core/TSglList.h"
#include "common/formats/ThreadPalette.h"
#include "lan/lettering/model/FontCharacterSpec.h"
#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TBaseLine.h"
#include "lan/lettering/model/TDrawParameter.h"
#include "lan/lettering/model/TEmbLines.h"
#include "lan/lettering/model/TEmbroidery.h"

enum EditActionKind : std::int32_t {
  eaMoveLine = 0,
  eaBendLine = 1,
  eaRotateLine = 2,
  eaChangeDrawParameter = 3,
  eaAddObject = 4,
  eaRemoveObject = 5,
  eaChangeFontFile = 6,
  eaChangeColor = 7,
  eaChangeDirection = 8,
  eaChangeArchStyle = 9,
  eaChangePitch = 10,
  eaAttachBaseLine = 11,
  eaDetachBaseLine = 12,
  eaRemoveBaseLine = 13,
};

class TEditActionEmb {
 public:
  // With a line: its position in `lines` (the list's length + 1 when it is not in it yet,
  // where it will be appended) and the 1-based position of its selected object.
  TEditActionEmb(const TEmbLines* line, const LayoutLines& lines);
  virtual ~TEditActionEmb();
  TEditActionEmb(const TEditActionEmb&) = delete;
  TEditActionEmb& operator=(const TEditActionEmb&) = delete;

  // ---- setters, one per kind, called right before the change
  void SetMove(std::int32_t dx, std::int32_t dy);
  void SetBend(const TEmbLines& line, LayoutPoint newArchPoint);
  // The arch point a bend recorded before its end was known finally goes to; the old one stays.
  void SetBendTarget(LayoutPoint newArchPoint) { firstPoint_ = newArchPoint; }
  void SetRotate(LayoutPoint dragStart, LayoutPoint dragEnd);
  void SetDrawParameter(const TEmbLines& line, const FontCharacterSpec& newSpec, LayoutPoint newArchPoint,
                        std::int32_t pitch);
  void SetAdd(const TEmbLines& line, const std::string& fileName, LayoutPoint at, SourceKind sourceKind,
              std::int32_t bankIndex, int objectType, std::int32_t variant);
  void SetAddFont(const TEmbLines& line, const std::string& fileName, LayoutPoint at, SourceKind sourceKind,
                  const FontCharacterSpec& characterSpec);
  void SetRemove(const TEmbLines& line);
  void SetFontFile(const TEmbLines& line, const std::string& fileName);
  void SetColor(const TEmbLines& line, ColorRef colour);
  void SetDirection(int directionBefore);
  void SetArchStyle(int archStyleAfter);
  void SetPitch(const TEmbLines& line, std::int32_t newPitch);
  void SetAttachBaseLine(const TBaseLine& baseLine, const BaseLines& baseLines);
  void SetDetachBaseLine(const TBaseLine& baseLine, const BaseLines& baseLines);
  void SetRemoveBaseLine(const TBaseLine& baseLine, const BaseLines& baseLines);

  // Revert or repeat the change; the line that becomes current afterwards (valid until the
  // layout changes again), null when it is gone or nothing stood at the action's position.
  TEmbLines* Undo(const PluginBinder& plugins, LayoutLines& lines, BaseLines& baseLines);
  TEmbLines* Redo(const PluginBinder& plugins, LayoutLines& lines, BaseLines& baseLines);

  EditActionKind GetKind() const { return kind_; }
  int GetLinePosition() const { return linePosition_; }
  int GetSelectedIndex() const { return selectedIndex_; }

  // ---- helpers
  // The line at the recorded position, or null.
  TEmbLines* FindLine(LayoutLines& lines) const;
  // 1-based position of `baseLine` in `baseLines`; the list's length when it is not in it.
  static int RecordBaseLinePosition(const TBaseLine& baseLine, const BaseLines& baseLines);
  // The base line at the recorded position, or null.
  std::shared_ptr<TBaseLine> FindBaseLine(const BaseLines& baseLines) const;
  // Same type, same attached flag, a copy of every point.
  static std::unique_ptr<TBaseLine> CopyBaseLine(const TBaseLine& baseLine);
  TEmbLines* TakeObject(LayoutLines& lines);
  TEmbLines* PutObject(const PluginBinder& plugins, LayoutLines& lines);
  void RestoreBaseLine(BaseLines& baseLines);
  void TakeBaseLine(BaseLines& baseLines);

 private:
  // A line for the object again, at the recorded position (before the line standing there,
  // appended when none does), with what the setter kept of the line that went.
  TEmbLines* MakeLineAgain(const PluginBinder& plugins, LayoutLines& lines);
  // What an add or a removal keeps of its line, so that the line can be made again as it was.
  void KeepLine(const TEmbLines& line);
  // Takes `line` out of `lines` and destroys it.
  static void RemoveLine(LayoutLines& lines, const TEmbLines* line);
  // Selects the line's object at the recorded position.
  void Select(TEmbLines& line) const { line.SelectByIndex(selectedIndex_); }

  EditActionKind kind_ = eaMoveLine;
  int objectType_ = 0;
  SourceKind sourceKind_ = 0;
  std::string fileName_;
  std::string oldFileName_;
  TSglList<std::string> savedFileNames_;
  int direction_ = 0;
  int archStyle_ = 0;
  std::unique_ptr<TBaseLine> keptBaseLine_;
  FontCharacterSpec newSpec_;
  FontCharacterSpec oldSpec_;
  TSglList<TDrawParameter> savedAttributes_;
  // The attributes, arch point and turn of the line an object was added to or removed from, for
  // a line made again.
  TDrawParameter lineAttributes_;
  LayoutPoint lineArchPoint_{};
  double lineAngle_ = 0.0;
  LayoutPoint firstPoint_{};
  LayoutPoint secondPoint_{};
  ColorRef colour_ = 0;
  ColorRef oldColour_ = 0;
  TSglList<ColorRef> savedColours_;
  std::int32_t pitch_ = 0;
  std::int32_t oldPitch_ = 0;
  int selectedIndex_ = 0;
  int linePosition_ = 0;
  int baseLinePosition_ = 0;
  std::int32_t variant_ = 0;
  std::int32_t bankIndex_ = 0;
  int newDirection_ = 0;
  // Set while the object's line is out of the list (its last object went); an undo of the
  // removal or a redo of the add then makes the line again at the recorded position.
  bool lineGone_ = false;
  // Set while the object of an add or removal is out of a line that stays because its file did
  // not load when it was put back: taking it again then takes nothing, rather than another object.
  bool objectMissing_ = false;
};
