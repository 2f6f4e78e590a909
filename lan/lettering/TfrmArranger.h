#pragma once
// The "Design Layout" window, where lettering and designs are laid out in lines. The program
// makes it once at start; the main window shows it modally on request, and every closing
// empties it, so each showing starts with an empty layout.
//
// The window's code is split by concern: TfrmArranger.cpp the form, its commands, undo and
// redo; TfrmArrangerView.cpp the drawing of the view and the rulers, zoom and the read-outs;
// TfrmArrangerMouse.cpp the mouse editing in the view.
//
// The layout is drawn only into images: the view's screen image (shown by pbxView, which only
// copies it), backBitmap (the last full drawing, without marks) and savedBackBitmap (its copy,
// which RestoreView puts back). Short-lived figures (outlines, band, marks, cross pointer) are
// drawn on the screen image with XOR or not-XOR pens, so drawing them twice removes them.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/core/TuFileName.h"
#include "lan/lettering/model/FontCharacterSpec.h"
#include "lan/lettering/model/LayoutViewState.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TBaseLine.h"
#include "lan/lettering/model/TDrawParameter.h"
#include "lan/lettering/model/TEditActionEmb.h"
#include "lan/lettering/model/TEmbLines.h"
#include "lan/lettering/model/TUdoRdo.h"

class ImageLayoutCanvas;
class LayoutImageBox;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QFileSystemModel;
class FolderFilesModel;
class QListView;
class QModelIndex;
class QTreeView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSpinBox;
class QToolBar;
class QToolButton;
class QWidget;

// How a Save ended: New and closing go on only after Saved.
enum class LayoutSaveResult { Saved, Cancelled, Failed };

// How one design writer ended: the file written whole, the operator refused to replace an
// existing file, or the writer (or its library) failed and the file is not there.
enum class ExportResult { Written, Refused, Failed };

// The window's file dialogs and the Select window, behind hooks a test may replace. An empty
// hook shows the real dialog; sendDesign has no default (the program wires it to the Select
// window of its LAN server) and Send then only cleans up.
struct ArrangerDialogs {
  // A save or open dialog: the proposed file (a path or "*.tap"), the filters (one "Caption(*.ext)"
  // each) and, in and out, the 1-based index of the chosen filter. The chosen file, or empty
  // when the operator cancelled.
  using FileChooser =
      std::function<QString(QWidget* owner, const QString& proposed, const QStringList& filters, int& filterIndex)>;
  FileChooser saveFile;
  FileChooser openFile;
  // Runs a modal dialog (the pitch dialog); its result code.
  std::function<int(QDialog& dialog)> execDialog;
  // Shows the Select window modally for the design at `designPath` and returns when it closed.
  std::function<void(QWidget* owner, const QString& designPath)> sendDesign;
};

class TfrmArranger : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmArranger(QWidget* owner = nullptr);
  ~TfrmArranger() override;

  // The folder the codec plug-ins are loaded from: the program's own, taken when the window is
  // made and handed to every line.
  const std::string& PluginFolder() const { return plugins_.Folder(); }
  const PluginBinder& Plugins() const { return plugins_; }

  // ---- commands of the toolbar, the menu and the bottom panel
  void tbtnNewFileClick();   // New (also the menu's "New")
  void tbtnExportClick();    // Save
  void tbtnSendClick();      // Send
  void tbtnUndoClick();
  void tbtnRedoClick();
  void tbtnPitch0Click();    // the pitch dialog
  void mnFileImportClick();  // Import
  void Exit1Click();         // closes the window (with the question of closing)
  void rgpDirectionClick(int itemIndex);
  void rgpInclinationClick(int itemIndex);
  void rgpRulerUnitClick(int itemIndex);
  void chbxSetStartEndToCenterClick();
  void spBtnViewLeftClick();
  void spBtnViewRightClick();
  void spBtnViewTopClick();
  void spBtnViewBottomClick();
  void edViewMoveValueChange();
  void udBtnViewMoveValueClick(int position);
  void tbtnZoomInClick();
  void tbtnZoomOutClick();
  void tbtnZoomAllClick();
  void tbtnCrossPointaClick();

  // Saves the layout as one design; what New and closing wait for.
  LayoutSaveResult SaveLayout();

  // ---- the file dialogs and the Select window
  ArrangerDialogs& Dialogs() { return dialogs_; }
  void SetDialogs(ArrangerDialogs dialogs) { dialogs_ = std::move(dialogs); }

  // ---- export and send (TfrmArrangerExport.cpp)
  // Save: the save dialog, the writer of the chosen type, the squeeze of a TAP; the menu's
  // "Save" and the tool bar's button.
  LayoutSaveResult mnFileExportClick();
  // Send: the layout as a temporary TAP handed to the Select window.
  void mnSendClick();
  // The whole layout as one output list (centred start and end when centreStartEnd is set).
  StitchList BuildOutputList();
  // The writers: the overwrite question when the file exists, then the plug-in's export.
  ExportResult ExportTap(const StitchList& list, const std::string& path);
  ExportResult ExportDst(const StitchList& list, const std::string& path);
  ExportResult ExportEpl(const StitchList& list, const std::string& path);

  // ---- the pitch (TfrmArrangerPitch.cpp): tbtnPitch0Click above

  // ---- placing designs and letters (TfrmArrangerPlace.cpp)
  // Places one design file at the place point; the file list, typed letters, Import and drops.
  void PlaceDesignFile(const std::string& path);
  // Points the file pane at the registered folder of the kind selected in "Folder Selection".
  void OpenSelectedFolder();
  // A typed character: Backspace (8) removes an object, Esc (27) does nothing, any other
  // character places its letter file when there is one. Nothing while the step edit, the
  // filter box or the folder tree has the focus.
  void FormKeyPress(char32_t key);
  void HandleBackspace();
  void DeleteObjectBeforeSelected();
  void DeleteSelectedOrLastObject();
  // The last of the dropped local files is placed.
  void DropFiles(const QStringList& paths);

  // ---- edit actions and the history
  // Records the change about to be made: CreateEditAction, then PushEditAction.
  void RecordEditAction(int kind);
  // A new action on the current line filled for `kind` from the window's state; `attributes`
  // for eaChangeDrawParameter, `fileName` for eaAddObject and eaChangeFontFile, `colour` for
  // eaChangeColor.
  std::unique_ptr<TEditActionEmb> CreateEditAction(int kind, const FontCharacterSpec* attributes = nullptr,
                                                   const std::string& fileName = {}, ColorRef colour = 0);
  void PushEditAction(std::unique_ptr<TEditActionEmb> action);

  // Discards the layout and its history and restores the defaults.
  void ClearLayout();

  // ---- the view (TfrmArrangerView.cpp)
  void RefreshView();
  // redrawOnScreen set, then RefreshView.
  void Redraw();
  void DrawLayout();
  void DrawSelectionMarks();
  void RestoreView();
  void RestoreViewAndMarks();
  void RecentreViewWindow();
  void UpdateRulers();
  LayoutPoint LayoutTopLeftOnScreen() const;
  void DrawXRuler();
  void DrawYRuler();
  void ShowRulerMarks(int x, int y);
  void ShowMousePosition(int x, int y);
  void MoveCrossPointer(int x, int y);
  void DrawCrossPointer();
  void FormResize();
  void ShowPitchMm();
  void ShowPitchInch();
  void ShowMeasureSize();

  // ---- panels kept in line with the current line (TfrmArranger.cpp)
  void ShowLineDirection();
  void ShowArchStyle();
  void ShowLinePitch();
  void SetUnitMm();
  void SetUnitInch();
  void ShowMoveStepMm();
  void ShowMoveStepInch();

  // ---- the mouse in the view (TfrmArrangerMouse.cpp); view pixels
  void pbxViewMouseDown(int x, int y);
  void pbxViewMouseMove(int x, int y, bool buttonDown);
  void pbxViewMouseUp(int x, int y);
  void UpdateHoverCursor(int x, int y);
  void DragArchPoint(int x, int y);
  void SelectByBand();
  void ShowLineSize();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend struct ArrangerProbe;  // tests read and arrange the window's state

  // ---- form (TfrmArranger.cpp)
  void buildForm();
  void retranslate();
  // The closing question; true when the window may close (it was cleared then).
  bool FormCloseQuery();
  void moveView(std::int32_t dx, std::int32_t dy);
  // The rulers, unit labels and read-outs in millimetres (0) or inches (1).
  void switchUnit(int unit);
  // lbRulerUnit and the two size units in the unit of rulerUnit.
  void showUnitLabels();
  // The step edit shows "10" (mm) again and the up-down its first position.
  void resetMoveStep();
  // Undo (true) or Redo of the history's next action, when there is one the layout can take.
  void undoOrRedo(bool undo);

  // ---- drawing helpers (TfrmArrangerView.cpp)
  void drawLayoutOn(ImageLayoutCanvas& canvas, QImage& image);
  void DrawDot(std::int32_t x, std::int32_t y);
  void DrawMarkDot(std::int32_t x, std::int32_t y);
  void DrawCaret();
  void DrawRotationHandles();
  QImage RotateMarkBitmap(double angle) const;
  // The mouse-position marks that stand on the rulers, drawn once more (yellow XOR).
  void drawRulerMarks();
  // Both back bitmaps made anew at the view's size, the first filled white; viewClientRect.
  void makeBackBitmaps();
  // The rotation handle's picture (64 x 64, black on white) from the program's resources; a
  // null image when it cannot be read, and the handles are then left out.
  static QImage LoadRotationMarker();
  // The cross pointer's two lines at crossPointerPos, yellow XOR; the view pen is kept.
  void drawCrossLines();
  // Whether the layout has a line: zoom does nothing without one.
  bool hasLayoutLines() const;
  // The view at a new zoom factor about its centre, drawn again.
  void zoomTo(double factor);
  // Each ruler image follows its own widget's size: a layout may size the rulers after the view.
  void followRulerSizes();
  void remakeXRuler();
  void remakeYRuler();

  // ---- export helpers (TfrmArrangerExport.cpp)
  // The file chosen in the save dialog written by the writer of `filterIndex` (1 TAP, 2 DST,
  // 3 EPL) under its folder and base name with that type's extension; the settings on success.
  LayoutSaveResult saveLayoutAs(const QString& chosen, int filterIndex);
  // The save dialog's file, or empty when cancelled; the chosen filter in `filterIndex`.
  QString chooseExportFile(const QString& proposed, int& filterIndex);
  // The save dialog's filter, kept from one Save to the next as the dialog itself keeps it.
  int exportFilterIndex = 1;

  // ---- placing helpers (TfrmArrangerPlace.cpp)
  // The file pane's controls in pnlFileSelect (called by buildForm) and their texts (by
  // retranslate).
  void buildFilePane();
  void retranslateFilePane();
  // The pane's handlers: a folder chosen in the tree (its files listed, the folder stored for
  // the selected kind), a click and a double click in the file list, a new filter, a new
  // "Folder Selection".
  void DirectoryListBox1Change(const QModelIndex& index);
  void FileListBox1Click(const QModelIndex& index);
  void FileListBox1DblClick(const QModelIndex& index);
  void FilterComboBox1Change(int index);
  void rgbSelectFolderClick(int itemIndex);
  // The tree and the file list at `folder` (an existing folder, with a trailing '/').
  void showPaneFolder(const QString& folder);
  // The pane's folder, with a trailing '/', stored as the folder of the selected kind.
  void storePaneFolder();
  // After a pane action the focus goes to the direction group, while the window is visible and
  // enabled and the group enabled, so typed letters reach the layout.
  void focusDirection();
  // Whether a key typed now belongs to the control holding the focus alone: the step edit,
  // the filter box or the folder tree.
  bool keysGoToFocusedControl() const;
  // PlaceDesignFile's steps. From the file list and typed letters (`fromPane`) the placed name
  // takes the path as a ".tap" and the selection moves on; Import and drops keep the name as
  // chosen and leave the selection.
  void placeDesign(const std::string& path, bool fromPane);
  // The folder the pane shows, with a trailing '/'; empty before the first.
  QString paneFolder_;
  // The tree keeps the folder shown in view while its parents are read and sorted, until the
  // operator takes the tree in hand.
  bool followPaneFolder_ = false;
  // The Import dialog's filter (1-based), kept from one Import to the next.
  int importFilterIndex_ = 1;

  // ---- mouse helpers (TfrmArrangerMouse.cpp)
  // The current line's drag outline from `dragStart` to `current` (view pixels), XOR.
  void drawOutline(LayoutPoint current, LayoutPoint dragStart);
  void DrawBand();
  void DrawFrame(const LayoutRect& frame);
  // The bend of a "Horizontal by start-end base" line is recorded at its first move, before the
  // line reshapes; the release gives that action the arch point where the drag ended.
  TEditActionEmb* liveBendAction = nullptr;

  ArrangerDialogs dialogs_;

  // ---- the layout
  PluginBinder plugins_;
  std::unique_ptr<LayoutLines> lineList;         // null until the first placement
  TEmbLines* currentLine = nullptr;              // one of lineList
  TEmbroidery* selectedObject = nullptr;         // the current line's selected object
  std::unique_ptr<BaseLines> baseLineList;       // free base lines; no command fills it
  std::shared_ptr<TBaseLine> currentBaseLine;
  std::unique_ptr<TUdoRdo> undoHistory;          // null until the first recorded action
  int undoCapacity = 20;
  std::unique_ptr<TuFileName> exportName;        // the last saved file
  std::unique_ptr<TuFileName> placedName;        // the last placed file
  TDrawParameter drawParameterTemplate;          // every new line gets a copy
  int direction = 0;
  int archStyle = 0;
  bool centreStartEnd = true;
  // The layout changed since it was cleared or saved: each edit, and each Undo and Redo.
  bool modified = false;
  bool exported = false;

  // ---- view and mouse
  LayoutViewState view;
  LayoutMouseState mouse;
  QImage backBitmap;
  QImage savedBackBitmap;
  QImage xRulerBitmap;
  QImage yRulerBitmap;
  std::unique_ptr<ImageLayoutCanvas> viewCanvas;  // on pbxView's image: the screen
  std::unique_ptr<ImageLayoutCanvas> backCanvas;  // on backBitmap
  QImage rotationMarker = LoadRotationMarker();   // 64 x 64, loaded once; null when missing

  // ---- controls
  QMenuBar* MainMenu1 = nullptr;
  QMenu* mnFile = nullptr;
  QAction* mnNewFile = nullptr;
  QAction* mnOpen = nullptr;
  QAction* mnSave = nullptr;
  QAction* mnSaveAs = nullptr;
  QAction* mnFileImport = nullptr;
  QAction* mnFileExport = nullptr;
  QAction* mnSend = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* mnEdit = nullptr;
  QAction* mnUndo = nullptr;
  QAction* mnRedo = nullptr;

  QToolBar* tbMenu = nullptr;
  QToolButton* tbtnNewFile = nullptr;
  QToolButton* tbtnExport = nullptr;
  QToolButton* tbtnSend = nullptr;
  QToolButton* tbtnUndo = nullptr;
  QToolButton* tbtnRedo = nullptr;
  QToolButton* tbtnZoomIn = nullptr;
  QToolButton* tbtnZoomOut = nullptr;
  QToolButton* tbtnZoomAll = nullptr;
  QToolButton* tbtnCrossPointa = nullptr;
  QToolButton* tbtnPitch = nullptr;
  QToolButton* spBtnViewLeft = nullptr;
  QToolButton* spBtnViewTop = nullptr;
  QToolButton* spBtnViewBottom = nullptr;
  QToolButton* spBtnViewRight = nullptr;
  QLineEdit* edViewMoveValue = nullptr;
  QSpinBox* udBtnViewMoveValue = nullptr;
  QLabel* lbViewChangeValueUnit = nullptr;

  QGroupBox* rgpDirection = nullptr;
  QButtonGroup* rgpDirectionItems = nullptr;
  QGroupBox* rgpInclination = nullptr;
  QButtonGroup* rgpInclinationItems = nullptr;
  QGroupBox* rgpRulerUnit = nullptr;
  QButtonGroup* rgpRulerUnitItems = nullptr;
  QGroupBox* gbxFont = nullptr;
  QLabel* lbFontWidth = nullptr;
  QLabel* lbFontHeight = nullptr;
  QLabel* lbFontUnitWidth = nullptr;
  QLabel* lbFontUnitHeight = nullptr;
  QGroupBox* gbPitch = nullptr;
  QLabel* lbPitch = nullptr;
  QGroupBox* gbxSetStartEndCenter = nullptr;
  QCheckBox* chbxSetStartEndToCenter = nullptr;

  LayoutImageBox* pbxView = nullptr;
  LayoutImageBox* imgXaxisRuler = nullptr;
  LayoutImageBox* imgYaxisRuler = nullptr;
  QLabel* lbRulerX = nullptr;
  QLabel* lbRulerY = nullptr;
  QLabel* lbRulerUnit = nullptr;
  QWidget* pnlFileSelect = nullptr;  // the file pane
  // The file pane (TfrmArrangerPlace.cpp): folder tree, file list, filter, "Select by Single
  // Click", "Folder Selection".
  QFileSystemModel* folderModel = nullptr;
  QFileSystemModel* fileModel = nullptr;
  FolderFilesModel* fileList = nullptr;  // the listed folder's rows of fileModel, as the list shows them
  QTreeView* DirectoryListBox1 = nullptr;
  QListView* FileListBox1 = nullptr;
  QComboBox* FilterComboBox1 = nullptr;
  QCheckBox* cbBySingleClick = nullptr;
  QGroupBox* rgbSelectFolder = nullptr;
  QButtonGroup* rgbSelectFolderItems = nullptr;
  // Captions beside the read-outs.
  QLabel* mousePositionCaption = nullptr;  // "Mouse Position"
  QLabel* mousePositionOpen = nullptr;     // "( x , y ) = ("
  QLabel* mousePositionComma = nullptr;    // ","
  QLabel* fontWidthCaption = nullptr;      // "Width:"
  QLabel* fontHeightCaption = nullptr;     // "Height:"
};

// The window made at start; empty before that and after the program has freed it.
extern TfrmArranger* frmArranger;
