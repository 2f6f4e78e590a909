#pragma once
// The pattern window of zorvolink: one MDI child per open pattern, showing its document in a
// design view with the serial program's zoom steps, wheel rest, drag and pointer mark. It has
// no tool bar of its own: the main window's buttons act on the active pattern window, and the
// window brings them up to date when it becomes active.
//
// The LAN program has a viewer of the same name; this one lives in the namespace zorvolink so
// that both can be linked into one test program.

#include <QMdiSubWindow>

#include <cstddef>
#include <memory>
#include <optional>

#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignViewData.h"
#include "common/formats/DesignViewState.h"
#include "common/formats/ThreadPalette.h"
#include "serial/patterns/PatternHost.h"

class DesignView;

namespace zorvolink {

// The serial pattern window's zoom: x 1.1 per step, steps -11..31.
ZoomPolicy PatternZoomPolicy();

class TViewForm : public QMdiSubWindow {
  Q_OBJECT

 public:
  TViewForm(PatternHost& host, std::unique_ptr<DesignViewData> data, QWidget* parent = nullptr);
  ~TViewForm() override;

  DesignViewData& Data() { return *data_; }
  const DesignViewData& Data() const { return *data_; }
  DesignView* View() const { return view_; }

  // The display options (the main window's JumpLine, Each, NeedleDown and DotSize buttons).
  bool IsJumpLineShown() const { return data_->cells.jumpLine; }
  void SetJumpLineShown(bool on);
  bool IsColorBlockShown() const { return data_->cells.each; }
  void SetColorBlockShown(bool on);
  bool IsNeedleDownShown() const { return data_->cells.needleDown; }
  void SetNeedleDownShown(bool on);
  bool IsDotSizeShown() const { return data_->cells.dotSize; }
  void SetDotSizeShown(bool on);
  void SetClothColor(ColorRef colour);

  // Simple edit mode of the main window: the edit view (the records as stored, the cross on
  // the current record, the Each display). Leaving it returns the view to the pattern as the
  // machine stitches it and the stitch cursor to its start.
  void SetSimpleEditView(bool on);
  bool SimpleEditView() const { return simpleEdit_; }
  // The record the stitch cursor stands on (index into the stitch list).
  void SetCurrentRecord(std::size_t index);
  std::size_t CurrentRecord() const { return currentRecord_; }

  // Sizes the window for the pattern inside a main window client area of `client`.
  void FitWindowToPattern(QSize client);
  // Zoom to fit the view, step 1, the pattern centred.
  void FitZoomAndCenter();
  double GetZoom() const;
  int GetZoomStep() const;
  // Takes zoom and step, bringing the point under the stitch pointer to the centre; shows the
  // stored cloth colour until the new drawing is there.
  void ApplyZoom(double zoom, int step);

  // The document's data were changed (an edit, undo, revert, a parameter dialog).
  void DataChanged();

  // What the main window shows for this window, and bringing it up to date.
  PatternActivation Activation() const;
  void FormActivate();

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyDisplayOptions();
  std::optional<EachBlock> eachBlock() const;

  PatternHost& host_;
  std::unique_ptr<DesignViewData> data_;
  DesignView* view_ = nullptr;
  bool simpleEdit_ = false;
  std::size_t currentRecord_ = 0;
};

}  // namespace zorvolink
