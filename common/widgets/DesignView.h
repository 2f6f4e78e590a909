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
// on the cross. The serial program's pattern window asks for its own forms (DesignViewBehaviour):
// each notch shows a stretched copy of the picture at once and the real drawing follows once the
// wheel has rested for a while; no re-centring click; needle-down points only inside the view;
// a pointer mark over the cross.

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignViewState.h"
#include "common/formats/ThreadPalette.h"

class SidecarHeader;
class StitchList;

// Where the two programs' views differ.
struct DesignViewBehaviour {
  enum class Wheel {
    Gate,      // a notch zooms and draws at once; one notch per gate period
    Debounce,  // a notch shows a stretched preview; one drawing after the wheel has rested
  };
  Wheel wheel = Wheel::Gate;
  int wheelMilliseconds = 10;  // the gate period, or the rest before the drawing
  double previewInFactor = 1.1;
  double previewOutFactor = 0.91;
  bool recentreClick = true;               // a right or middle click re-centres on the cross
  bool needlePointsInsideViewOnly = false;  // needle-down points only where the view shows them
  bool pointerMark = false;                 // the 33 x 33 mark with its tip above the cross

  // The serial program's pattern window.
  static DesignViewBehaviour Pattern() {
    DesignViewBehaviour b;
    b.wheel = Wheel::Debounce;
    b.wheelMilliseconds = 1000;
    b.recentreClick = false;
    b.needlePointsInsideViewOnly = true;
    b.pointerMark = true;
    return b;
  }
};

class DesignView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int MaxBackMargin = 1024;
  static constexpr int WheelGateMilliseconds = 10;
  static constexpr ColorRef DefaultClothColour = 0x00FFFFFF;

  static constexpr int PointerMarkSize = 33;
  static constexpr int PointerMarkTipX = 16;

  explicit DesignView(QWidget* parent = nullptr, ZoomPolicy policy = {}, DesignViewBehaviour behaviour = {});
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

  // Takes zoom and step and brings the point under the cross to the centre (what the wheel's
  // rest ends with, unless a zoom applier is set).
  void ApplyZoom(double zoom, int step);
  // The window that owns the view applies the zoom at the end of the wheel's rest itself.
  using ZoomApplier = std::function<void(double zoom, int step)>;
  void SetZoomApplier(ZoomApplier applier) { zoomApplier_ = std::move(applier); }
  // Shows the view filled with one colour until the next drawing.
  void FillImage(ColorRef colour);
  // The zoom and step the wheel is heading for (the state's own when it rests).
  double PendingZoom() const { return wheelPending_ ? pendingZoom_ : state_.Zoom(); }
  int PendingZoomStep() const { return wheelPending_ ? pendingStep_ : state_.ZoomStep(); }
  bool PreviewShown() const { return !preview_.isNull(); }
  bool PointerMarkShown() const { return behaviour_.pointerMark && !pointerMarkHidden_; }
  // Brings the pointer mark to the front again (the zoom buttons at their limit).
  void ShowPointerMark();
  const DesignViewBehaviour& Behaviour() const { return behaviour_; }

  // The pointer mark: transparent but for a dark arrow whose tip is pixel (16, 32).
  static QImage PointerMarkImage();

  // Test hooks: how many drawing passes ran; the wheel's timer (by default a single shot of the
  // behaviour's milliseconds) replaced by a function that receives the callback to run when it
  // expires. A later notch makes the callbacks of the earlier ones do nothing.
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
  void restingNotch(bool up);
  void wheelRested();
  QImage currentPicture() const;
  void paintCross(QPainter& painter, QPoint shift) const;
  void changed();

  DesignViewBehaviour behaviour_;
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

  // The resting wheel: the zoom it heads for, the preview shown meanwhile, and which notch's
  // timer ends the rest.
  bool wheelPending_ = false;
  double pendingZoom_ = 1.0;
  int pendingStep_ = 1;
  std::uint64_t wheelGeneration_ = 0;
  QImage preview_;
  bool pointerMarkHidden_ = false;
  ZoomApplier zoomApplier_;
};
