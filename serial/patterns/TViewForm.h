#pragma once
// The pattern window of zorvolink: one MDI child per open pattern, showing its document in a
// design view with the serial program's zoom steps, wheel rest, drag and pointer mark. It has
// no tool bar of its own: the main window's buttons act on the active pattern window, and the
// window brings them up to date when it becomes active.
//
// The LAN program has a viewer of the same name; this one lives in the namespace zorvolink so
// that both can be linked into one test program.

#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignViewState.h"
#include "common/formats/PatternDocument.h"
#include "common/formats/ThreadPalette.h"
#include "serial/patterns/PatternCloseQuery.h"
#include "serial/patterns/PatternHost.h"

class DesignView;

namespace zorvolink {

// The serial pattern window's zoom: x 1.1 per step, steps -11..31.
ZoomPolicy PatternZoomPolicy();

class TViewForm : public QMdiSubWindow, private PatternCloseHost {
  Q_OBJECT

 public:
  TViewForm(PatternHost& host, std::unique_ptr<PatternDocument> document, QWidget* parent = nullptr);
  ~TViewForm() override;

  PatternDocument& Document() { return *document_; }
  DesignViewData& Data() { return document_->Data(); }
  const DesignViewData& Data() const { return document_->Data(); }
  DesignView* View() const { return view_; }

  // The display options (the main window's JumpLine, Each, NeedleDown and DotSize buttons).
  bool IsJumpLineShown() const { return Data().cells.jumpLine; }
  void SetJumpLineShown(bool on);
  bool IsColorBlockShown() const { return Data().cells.each; }
  void SetColorBlockShown(bool on);
  bool IsNeedleDownShown() const { return Data().cells.needleDown; }
  void SetNeedleDownShown(bool on);
  bool IsDotSizeShown() const { return Data().cells.dotSize; }
  void SetDotSizeShown(bool on);
  void SetClothColor(ColorRef colour);

  // Simple edit mode of the main window: the edit view (the records as stored, the cross on
  // the cursor record, the Each display). Entering it takes the undo copy; leaving it returns
  // the view to the pattern as the machine stitches it and the stitch cursor to its start.
  void SetSimpleEditView(bool on);
  bool SimpleEditView() const { return simpleEdit_; }
  // The stitch list's cursor record (index), or the list's no-cursor value.
  std::size_t CurrentRecord() const;

  // The simple edit panel's commands and the keys N and B (TViewFormEdits.cpp). The searches
  // step by the search method the window keeps; the edits ask through the record editor and
  // the confirmation boxes, and a refused edit is told.
  void SetSearchMethod(std::uint8_t method);
  bool SearchStitchNext();
  bool SearchStitchBack();
  bool CanEdit() const;
  void ChangeStitch();
  void InsertStitch();
  void DeleteStitch();
  void InsertNullStitch();
  // The close query's save: the host's save on closing of this window unless another is given.
  void SetSaver(PatternSaver* saver) { saver_ = saver ? saver : &hostSaver_; }

  // After a save (PatternSaveCommands of the main window). SavedAs: the window shows the tape
  // file `path` written in `dialect` (its path, caption, kind and form). MarkSaved: the undo copy
  // and needle-table backup become what is there now (the stitch cursor stays), the edited and
  // changed marks are cleared, scale 100/100 and adjust 0.
  void SavedAs(const std::filesystem::path& path, TapeDialect dialect);
  void MarkSaved();
  // Back to the undo copy and needle-table backup (the main window's revert): marks cleared,
  // scale 100/100, adjust 0, cursor on record number 1. False without a copy.
  bool RevertEdits();
  // The simple edit panel's popup menu over the pattern (none: no popup menu).
  void SetEditMenu(QMenu* menu);
  QMenu* EditMenu() const { return editMenu_; }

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
  void afterEdit(EditResult result);
  void cursorMoved();

  // The close query's questions.
  bool InSimpleEdit() const override;
  bool Edited() const override;
  void ShowEditingFinished() override;
  void CloseSimpleEdit() override;
  CloseAnswer AskSave(const QString& question) override;

  PatternHost& host_;
  std::unique_ptr<PatternDocument> document_;
  DesignView* view_ = nullptr;
  bool simpleEdit_ = false;
  // Saves through the host (the main window's save on closing of this window).
  class HostSaver final : public PatternSaver {
   public:
    explicit HostSaver(TViewForm& window) : window_(window) {}
    SaveOutcome SavePatternAs() override { return window_.host_.SavePatternAs(window_); }

   private:
    TViewForm& window_;
  };
  HostSaver hostSaver_{*this};
  PatternSaver* saver_ = &hostSaver_;
  QPointer<QMenu> editMenu_;
};

}  // namespace zorvolink
