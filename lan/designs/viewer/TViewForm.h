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

#include <functional>
#include <memory>

#include "common/formats/DesignOpen.h"
#include "common/formats/DesignViewData.h"

class DesignView;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QWidget;
class SettingsStore;
class TBarImage;
class VolumeInfo;

// What the viewer needs of the program. Empty values take the running program's own.
struct ViewerHost {
  SettingsStore* settings = nullptr;    // the LAN program's settings
  const VolumeInfo* volumes = nullptr;  // the mount table
  QString startFolder;                  // the data folder
  // "Send pattern": hands the design to the machine selection. Without one the button does nothing.
  std::function<void(QWidget* viewer, const QString& designPath)> sendDesign;
  // The main window's production-control setting: "Entry Color List" shows only with it.
  bool productionControl = false;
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

  DesignViewData& Data() { return data_; }
  const DesignViewData& Data() const { return data_; }
  DesignView* PaintBox() const { return PaintBox1; }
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
  QWidget* editMainPanel = nullptr;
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
  void tbtnSendClick();
  void tbtnZoominClick();
  void tbtnZoomoutClick();

  ViewerHost host_;
  std::unique_ptr<SettingsStore> ownSettings_;
  DesignViewData data_;
  int needleCount_ = 15;
  bool needleCountFromMachine_ = false;
  DesignOpenResult lastOpen_;
  bool closed_ = false;
  bool sizeStored_ = false;
  QString currentDesignPath_;
  int FBarcodeType = 2;
  bool FBarcodeWithExtension = true;
  QString barcodeShownFor_;  // name, type and extension choice of the last build
};

// How an opener shows a design (the start-up design, the browser's "view"): makes the viewer,
// opens the design and shows the viewer modally until it closes. A missing file is told in the
// program's error box and the viewer is not shown; false then.
bool ShowDesignViewer(QWidget* owner, const QString& designPath, int needleCount, bool needleCountFromMachine,
                      ViewerHost host = {});
