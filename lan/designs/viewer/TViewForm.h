#pragma once
// TViewForm, the LAN program's design viewer: one design file with the machine settings of its
// sidecar, drawn in the paint view, with the tool bar and menus of the viewer's commands, the
// indicator column that shows which settings the sidecar holds, and the design's figures in
// the status bar. One viewer is open at a time; its opener shows it modally (ShowDesignViewer).
//
// The design and everything the viewer's dialogs change live in one DesignViewData, which the
// viewer hands to each dialog it opens (Data()).

#include <QDialog>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/formats/DesignDialogData.h"
#include "common/formats/DesignOpen.h"
#include "common/formats/DesignViewData.h"
#include "common/formats/EditSession.h"
#include "common/widgets/SimpleEditPanel.h"

class DesignView;
class PrinterDialogs;
class QAction;
class QButtonGroup;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;
class SettingsStore;
class TBarImage;
class VolumeInfo;

// The dialogs the viewer's commands open. Each is shown modally over the viewer and returns
// true when the operator confirmed; a command whose dialog is not installed does nothing.
struct ViewerDialogs {
  // True when it wrote the design's sidecar. It sets the needle cells when confirmed.
  std::function<bool(QWidget* viewer, NeedleDialogData& data)> needle;
  std::function<bool(QWidget* viewer, AdjustDialogData& data)> adjust;
  std::function<bool(QWidget* viewer, RepeatDialogData& data)> repeat;
  std::function<bool(QWidget* viewer, FrameOutDialogData& data)> frameOut;
  std::function<bool(QWidget* viewer, OffsetDialogData& data)> offset;
  // "Entry Color List": the registration of the design for production.
  std::function<bool(QWidget* viewer, ThreadEntryDialogData& data)> threads;
  // Writes the chosen cloth colour (0x00BBGGRR) into the cell.
  std::function<bool(QWidget* viewer, std::uint32_t& backColor)> clothColour;
  std::function<void(QWidget* viewer)> options;
  // The save dialog: the chosen path, empty on Cancel. Not installed: the viewer's own
  // dialog (TViewForm::MakeSaveDialog).
  std::function<QString(QWidget* viewer, const QString& folder, const QString& proposedName)> saveAs;
  // The record editor of the simple editor: edits the record and the jump flag (1: the move
  // of a jump) in place; true on OK. Not installed: the program's record editor.
  std::function<bool(QWidget* viewer, const QString& caption, StitchRecord& record, int& jumpFlag)> recordEditor;
};

// What the viewer needs of the program. Empty values take the running program's own.
struct ViewerHost {
  SettingsStore* settings = nullptr;    // the LAN program's settings
  const VolumeInfo* volumes = nullptr;  // the mount table
  QString startFolder;                  // the data folder
  // "Send pattern": hands the design to the machine selection. Without one the button does nothing.
  std::function<void(QWidget* viewer, const QString& designPath)> sendDesign;
  // The design the opener has selected (the browser's selection): "Send pattern" offers it
  // until a Save As in this viewer wrote a file of its own. An empty text means nothing is
  // selected; no value at all means the path the viewer opened.
  std::optional<QString> selectedDesign;
  // The main window's production-control setting: "Entry Color List" shows only with it.
  bool productionControl = false;
  // Called when a viewer closes whose editor saved the design: the opener's folder changed.
  std::function<void()> rescanAfterView;
  // Called when the needle dialog wrote the design's sidecar: the opener redraws the design's
  // picture once the viewer has closed.
  std::function<void()> needleDataChanged;
  ViewerDialogs dialogs;
  // Printing: the program's printer and the standard print and printer setup dialogs when empty.
  QPrinter* printer = nullptr;
  PrinterDialogs* printerDialogs = nullptr;
};

class TViewForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MinimumWidth = 800;
  static constexpr int MinimumHeight = 640;
  static constexpr int IndicatorColumnWidth = 32;
  static constexpr int IndicatorSize = 16;
  static constexpr int EditPanelWidth = 138;
  static constexpr int ToolButtonWidth = 39;
  static constexpr int ToolButtonHeight = 38;
  static constexpr int FirstStatusPanelWidth = 120;
  static constexpr int SecondStatusPanelWidth = 50;

  // The caption starts as the design the opener is about to open (`designPath`); opening
  // sets it to the path actually opened.
  explicit TViewForm(QWidget* owner, const QString& designPath = QString(), ViewerHost host = {});
  ~TViewForm() override;

  // The open viewer, for the dialogs that update its indicators; null when none is open.
  static TViewForm* ViewForm;
  static void SetViewForm(TViewForm* view) { ViewForm = view; }

  // The needle count of the machine the design is for; when the opener got it from the
  // machine, "Options(&O)" stays disabled for the life of the window.
  void SetNeedleCount(int count, bool fromMachine);
  int NeedleCount() const { return needleCount_; }
  bool NeedleCountFromMachine() const { return needleCountFromMachine_; }

  // Opens the design at `path`. A missing file comes back as NotFound and changes nothing
  // (the opener tells the operator and does not show the viewer); any other failure leaves the
  // view empty with Save disabled.
  DesignOpenResult OpenDesignFile(const QString& path);
  // The read itself; true when the design was read. Also used to re-read in another tape form.
  bool OpenDesign(const QString& path);

  // Sets the indicator images and the in-use cells from the sidecar record.
  void UpdateIndicators();

  // The colour-block list and stitch copy the registration window rebuilds (empty until then,
  // and again after each read).
  const std::vector<ColorBlock>& RegistrationBlocks() const { return registrationBlocks_; }
  const StitchList& RegistrationStitchCopy() const { return registrationStitchCopy_; }

  DesignViewData& Data() { return data_; }
  const DesignViewData& Data() const { return data_; }
  DesignView* PaintBox() const { return PaintBox1; }
  // The path the viewer shows: the design opened, or the TAP the last Save As wrote.
  QString CurrentDesignPath() const { return currentDesignPath_; }

  // The simple editor's state: while it is on, the parameter commands, Simple edit, Send and
  // the data format are disabled.
  void SetEditing(bool editing);
  bool Editing() const { return editing_; }

  // --- the simple editor (its panel's buttons call these)
  void SimpleEditClick();
  void rgpSearchDataClick(int item);
  void tbtnSearchLeftClick();
  void tbtnSearchNextClick();
  void spbChangeClick();
  void spbInsertClick();
  void spbDeleteClick();
  void spbNullClick();
  void tbtnEachClick();
  void Revert1Click();
  // Ends the editor; false when it stays on (the save that was asked for did not happen).
  bool btnEditReturnClick();
  // Escape: ends the editor first, like closing the window.
  void reject() override;
  void ShowCurrentStitch();
  const EditSession& Session() const { return session_; }
  bool EachMode() const { return eachMode_; }

  // --- the commands (the tool buttons and menu items call these)
  void NeedleselectionN1Click();
  void DesignadjustD1Click();
  void RepeatR1Click();
  void FrameoutF1Click();
  void OffsetO1Click();
  void ThreadColorClick();
  void tbtnBackColorClick();
  void OptionsO1Click();
  void tbtnSendClick();
  void tbtnJumpLineClick();
  void tbtnNdlDownClick();
  void tbtnDotSizeClick();
  void rgpDataFormatClick(int item);
  // Save As: true when the TAP and its sidecar were both written.
  bool Saveas1Click();
  // Print: true when the page was printed.
  bool Print2Click();
  void tbtnPrintClick();
  void Printersetup2Click();

  // The viewer's save dialog: "Save As...", TAP files, overwrite prompt.
  static std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* owner, const QString& folder,
                                                     const QString& proposedName);
  // The name field of a sidecar for a TAP saved as `fileName` (no folder): the first
  // length - 4 characters (8 when that is outside 0..8, never more than the name has), the low
  // byte of each, padded with blanks to 8.
  static std::string SidecarNameField(const QString& fileName);
  // The design's figures as the status bar shows them; empty before a design is read.
  QString StatusText() const;
  static QString DesignStatusText(const PatternInfo& info);

  // The file-name barcode: its type (a barcode type ordinal, 0..11) and whether the name keeps
  // its extension. The barcode setting dialog reads and writes them.
  int BarcodeType() const { return FBarcodeType; }
  void SetBarcodeType(int type);
  bool BarcodeWithExtension() const { return FBarcodeWithExtension; }
  void SetBarcodeWithExtension(bool withExtension) { FBarcodeWithExtension = withExtension; }
  // Rebuilds the barcode panel for the design's file name (only when the name, the type or
  // the extension choice changed since the last build).
  void ShowFileBarcode();
  // The panel's handlers: the image opens the barcode setting dialog, the button copies the
  // barcode.
  void VFBarcodeImageClick();
  void barcodeCopyClick();
  void BarCodeComboBoxChange() { ShowFileBarcode(); }

  // --- the window's parts, by their names
  QMenuBar* patternMenu1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* tbtnNeedle = nullptr;
  QAction* tbtnScale = nullptr;
  QAction* tbtnRepeat = nullptr;
  QAction* tbtnOffset = nullptr;
  QAction* tbtnFrmout = nullptr;
  QAction* tbtnEdit = nullptr;
  QAction* tbtnSend = nullptr;
  QAction* tbtnEach = nullptr;
  QAction* tbtnBackColor = nullptr;
  QAction* tbtnZoomin = nullptr;
  QAction* tbtnZoomout = nullptr;
  QAction* tbtnSaveAs = nullptr;
  QAction* tbtnPrint = nullptr;
  QAction* tbtnJumpLine = nullptr;
  QAction* tbtnNdlDown = nullptr;
  QAction* tbtnDotSize = nullptr;
  QAction* ThreadColor = nullptr;
  QAction* SaveAsA1 = nullptr;
  QAction* EditRevertR1 = nullptr;
  QAction* OptionsO1 = nullptr;
  QAction* PrintP1 = nullptr;
  QAction* PrinterSetupU1 = nullptr;
  QAction* ExitX1 = nullptr;
  QAction* ParameterM1 = nullptr;  // the "Parameter(&M)" menu of the menu bar
  QAction* NeedleSelectionN1 = nullptr;
  QAction* DesignAdjustD1 = nullptr;
  QAction* RepeatR1 = nullptr;
  QAction* FrameOutF1 = nullptr;
  QAction* OffsetO1 = nullptr;
  QAction* SimpleEditE1 = nullptr;
  QWidget* pnlIndicator = nullptr;
  QLabel* ImageNeedleIndi = nullptr;
  QLabel* ImageScaleIndi = nullptr;
  QLabel* ImageRepeatIndi = nullptr;
  QLabel* ImageFrmoutIndi = nullptr;
  QLabel* ImageOffsetIndi = nullptr;
  QLabel* ImageDirtyIndi = nullptr;
  DesignView* PaintBox1 = nullptr;
  SimpleEditPanel* editMainPanel = nullptr;
  QToolButton* tbtnSearchLeft = nullptr;
  QToolButton* tbtnSearchNext = nullptr;
  QLabel* lbCurrentNumber = nullptr;
  QLabel* lb_SthFunction = nullptr;
  QLabel* lbThreadX = nullptr;
  QLabel* lbThreadY = nullptr;
  QGroupBox* rgpSearchData = nullptr;
  QButtonGroup* rgpSearchDataItems = nullptr;
  QToolButton* spbChange = nullptr;
  QToolButton* spbInsert = nullptr;
  QToolButton* spbDelete = nullptr;
  QToolButton* spbNull = nullptr;
  QPushButton* btnEditReturn = nullptr;
  QGroupBox* rgpDataFormat = nullptr;
  QFrame* BarCodePanel = nullptr;
  TBarImage* VFBarcodeImage = nullptr;
  QPushButton* barcodeCopy = nullptr;
  QStatusBar* infoStatusBar = nullptr;
  QLabel* infoStatusPanel0 = nullptr;
  QLabel* infoStatusPanel1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void CreateToolBar();
  QWidget* CreateIndicatorColumn();
  void FormCreate();
  void FormClose();
  void ShowDesignStatus();
  void StoreWindowSize();
  SettingsStore& settings();
  const VolumeInfo& volumes() const;
  DesignReadContext readContext();

  void CreateBarcodePanel();
  void VFBarcodeImagePaintedBar(bool watch);
  void tbtnZoominClick();
  void tbtnZoomoutClick();

  ViewerHost host_;
  std::unique_ptr<SettingsStore> ownSettings_;
  DesignViewData data_;
  std::vector<ColorBlock> registrationBlocks_;
  StitchList registrationStitchCopy_;
  int needleCount_ = 15;
  bool needleCountFromMachine_ = false;
  DesignOpenResult lastOpen_;
  QString currentDesignPath_;
  bool savedHere_ = false;  // a Save As in this viewer wrote currentDesignPath_
  bool editing_ = false;
  EditSession session_{data_.stitches, data_.header, data_.patternInfo, data_.colorBlocks};
  bool eachMode_ = false;      // Each draws the cursor's block (the cell keeps the choice)
  bool rescanOnClose_ = false; // the editor saved the design
  NeedleDialogData needleData();
  FrameOutDialogData frameOutData();
  // The path lent to the parameter dialogs (their sidecar lies beside it).
  const std::filesystem::path& lentDesignPath();
  std::filesystem::path lentDesignPath_;
  void CreateEditPanel();
  void EnableEditPanel(bool on);
  void ShowDirtyState();
  void RevertEdits();
  void EditDone(const EditResult& result);
  void RepaintEditView();
  bool EditRecord(const QString& caption, StitchRecord& record, int& jumpFlag);
  bool QueryClose();
  QPrinter& printer();
  PrinterDialogs& printerDialogs();
  bool closed_ = false;
  bool sizeStored_ = false;
  int FBarcodeType = 2;
  bool FBarcodeWithExtension = true;
  QString barcodeShownFor_;  // name, type and extension choice of the last build
};

// How an opener shows a design (the start-up design, the browser's "view"): makes the viewer,
// opens the design and shows the viewer modally until it closes. A missing file is told in the
// program's error box and the viewer is not shown; false then.
bool ShowDesignViewer(QWidget* owner, const QString& designPath, int needleCount, bool needleCountFromMachine,
                      ViewerHost host = {});
