#pragma once
// The paint box of a design view: draws a design through the drawing core into a back buffer
// larger than the view, shows its middle, and zooms and pans it with the mouse.
//
// The back buffer holds the design up to one view width and height (at most MaxBackMargin
// pixels) around the view, so that a drag shows the neighbouring parts by copying without a new
// drawing pass. The cross is painted over the picture last.
//
// Everything drawn comes in by parameter from the window that owns the view: the stitch
// records and the sidecar header are borrowed (the owner keeps them alive, and calls Redraw
// after changing them), the flags and colours are set here.
//
// Mouse: the wheel zooms one step per notch, at most one notch per gate period (a high-resolution
// wheel's partial deltas add up to a notch); a left drag pans; a right or middle click re-centres
// on the cross.

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>

#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignViewState.h"
#include "common/formats/ThreadPalette.h"

class SidecarHeader;
class StitchList;

class DesignView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int MaxBackMargin = 1024;
  static constexpr int WheelGateMilliseconds = 10;
  static constexpr ColorRef DefaultClothColour = 0x00FFFFFF;

  explicit DesignView(QWidget* parent = nullptr, ZoomPolicy policy = {});
  ~DesignView() override;

  // The design to draw; nullptr for none (only the cloth and the cross are drawn). The header's
  // scale, angle and conversion are applied outside the editor; without a header the design
  // is drawn as stored.
  void SetDesign(const StitchList* records, const SidecarHeader* header);
  // After a read: zoom to fit the view, step 1, design centred.
  void FitToDesign(const DesignExtent& extent);

  // The simple editor: the records are drawn as stored, the cross marks the record at the
  // cursor, and Each mode applies.
  void SetEditMode(bool editing);
  bool EditMode() const { return editMode_; }
  void SetEditCursor(std::size_t recordIndex);
  // Each mode (editor only): only `block` is drawn; nullopt draws the whole design.
  void SetEachBlock(std::optional<EachBlock> block);

  void SetJumpLines(bool on);
  bool JumpLines() const { return jumpLines_; }
  void SetNeedlePoints(bool on);
  bool NeedlePoints() const { return needlePoints_; }
  void SetDotSize(bool on);
  bool DotSize() const { return dotSize_; }
  void SetClothColour(ColorRef colour);
  ColorRef ClothColour() const { return clothColour_; }

  // Zoom steps about the cross (the tool buttons); false when the step limit refuses.
  bool ZoomIn();
  bool ZoomOut();
  // Re-centres on the cross (what a right or middle click does).
  void Recentre();

  const DesignViewState& State() const { return state_; }
  // For an owner that restores a view: replaces the whole state and redraws.
  void SetState(const DesignViewState& state);

  // Draws anew (after the owner changed the records or the header).
  void Redraw();

  // The back buffer's size in pixels (empty before the first pass or when it could not be made).
  QSize BackBufferSize() const { return back_.size(); }
  std::size_t BackBufferBytes() const { return static_cast<std::size_t>(back_.sizeInBytes()); }

  // Test hooks: how many drawing passes ran; the gate timer (by default a 10 ms single shot)
  // replaced by a function that receives the callback reopening the gate.
  int WalkCount() const { return walkCount_; }
  using GateScheduler = std::function<void(std::function<void()> reopen)>;
  void SetWheelGateScheduler(GateScheduler scheduler);

  QSize sizeHint() const override { return {792, 609}; }

 signals:
  // Zoom, step or origin changed (by the mouse or by a call).
  void viewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void invalidatePicture();
  void ensurePicture();
  void drawPicture();
  void wheelNotch(bool up);
  void changed();

  DesignViewState state_;
  const StitchList* records_ = nullptr;
  const SidecarHeader* header_ = nullptr;
  bool editMode_ = false;
  std::size_t editCursor_ = 0;
  std::optional<EachBlock> eachBlock_;
  bool jumpLines_ = true;
  bool needlePoints_ = false;
  bool dotSize_ = false;
  ColorRef clothColour_ = DefaultClothColour;

  QImage back_;
  int marginX_ = 0;
  int marginY_ = 0;
  bool pictureValid_ = false;
  QSize pictureSize_;  // the view size the back buffer was drawn for
  int walkCount_ = 0;

  bool dragging_ = false;
  QPoint dragStart_;
  QPoint dragShift_;

  bool wheelGateOpen_ = true;
  int wheelRemainder_ = 0;
  GateScheduler gateScheduler_;
};
