#pragma once
// The LAN program's main window: an MDI frame whose server the machines connect to, one
// machine window per connected machine, the connection indicator and the program's menus.

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QHash>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "common/core/FileWriteQueue.h"
#include "common/widgets/MdiTiling.h"
#include "lan/ui/ProgramValues.h"

class LanServer;
class MachineLink;
class MachineList;
class MachineWindow;
class ProgramFileWriter;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QTranslator;
class QtSettingsStore;
class SettingsStore;

// What the program entry hands over to the main window; tests give their own.
struct MainFormOptions {
  // The command line after the program's own options: a design path first, if any.
  QStringList arguments;
  // Where the language modules lie (default: the program's folder).
  QString moduleFolder;
  QLocale systemLocale = QLocale::system();
  // The settings (default: the LAN program's settings file). Must outlive the window.
  SettingsStore* settings = nullptr;
  // How addresses become names (default: the data folder's machine list, /etc/hosts).
  MachineList* machineList = nullptr;
  // The port to listen on instead of the settings' one; 0 lets the system choose (tests).
  std::optional<int> port;
  // Tests: faults injected into the writes of the program's own files.
  WriteFaultHook writeFault;
  // Machine windows are built, and the windows of machines that left are closed, a few per
  // turn of the event loop, until this much time has gone in the turn (at least one per turn):
  // a hall connecting or leaving at once never holds the program still. Tests give a clock of
  // their own.
  std::chrono::milliseconds windowBudget{8};
  std::function<std::chrono::steady_clock::time_point()> windowClock;
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  using Options = MainFormOptions;

  // Windows of other parts of the program that the main window opens. Each is empty until
  // the part that supplies it sets it; an empty one does nothing.
  struct Windows {
    std::function<void(QWidget* owner)> environmentOptions;
    std::function<void(QWidget* owner)> patternBrowser;
    // Shows the design handed over at start (CurrentDesignPath is set) and returns when
    // the viewer has closed.
    std::function<void(QWidget* owner, const QString& path)> startupDesignViewer;
    std::function<void(QWidget* owner)> threadColorList;
    std::function<void(QWidget* owner)> designDataList;
    // Makes the production main window (TPRD_Form) owned by `owner`; the main window shows it
    // and keeps it while it lives.
    std::function<QWidget*(TMainForm* owner)> productionMain;
    std::function<void()> dispatchProductionOrders;
  };
  static Windows& windows();

  explicit TMainForm(Options options = Options{}, QWidget* parent = nullptr);
  ~TMainForm() override;

  static constexpr const char* Caption = ProgramCaption;

  // The OK boxes most windows use (TfrmMessage, captions "INFORMATION" and "ERROR").
  static void ShowInformation(QWidget* owner, const QString& text);
  static void ShowError(QWidget* owner, const QString& text);

  // The design layout window; "Design Layout(&L)" shows it modally. A window that is heavy to
  // build is given as its maker instead, run the first time the window is wanted.
  void SetDesignLayoutWindow(QDialog* window) { designLayoutWindow_ = window; }
  void SetDesignLayoutWindowMaker(std::function<QDialog*()> make) { makeDesignLayoutWindow_ = std::move(make); }

  // --- the server and the machines
  LanServer* server() const { return server_; }
  bool IsServerActive() const;
  // The port the server opens on next ("Open(&O)").
  void SetServerPort(int port) { serverPort_ = port; }
  int ServerPort() const { return serverPort_; }
  void OpenServer();   // "Open(&O)"; a port that cannot be opened is reported in the error box
  // The error box's text for a port the server cannot open: "Port 7891: <the system's reason>".
  static QString PortErrorText(int port, const QString& reason);
  void StopServer();   // "Break(&B)"
  int ConnectionCount() const;

  // The link of the active machine window; null when none.
  MachineLink* ActiveMachineLink() const;
  MachineWindow* ActiveMachineWindow() const;
  MachineWindow* MachineWindowOf(MachineLink* link) const;
  QMdiSubWindow* SubWindowOf(MachineLink* link) const;
  // The window of the live machine of that name (the window's caption); null when none.
  MachineWindow* MachineWindowNamed(const QString& name) const;
  // In the order the windows were made.
  QList<MachineWindow*> MachineWindows() const;

  // Builds the machine's window at once (the server's machines wait for their slice instead).
  // activate: the window becomes the active one; activating walks every window, so a slice
  // activates only the last window it builds once no more are waiting.
  void OpenMachineWindow(MachineLink* link, bool activate = true);
  // Machines taken whose windows are not built yet, windows of machines that left and are not
  // closed yet, and the turns that built or closed windows so far.
  int MachineWindowsWaiting() const { return static_cast<int>(windowsToOpen_.size()); }
  int MachineWindowsClosing() const { return static_cast<int>(windowsToClose_.size()); }
  int WindowSlices() const { return windowSlices_; }
  // Where a new machine window stands until the windows are tiled: the next free cell of a
  // grid of windows of its size over the area, row by row, as an empty area is filled; once
  // every cell is taken the grid starts again a little lower and to the right. count: the
  // machine windows already shown.
  static QPoint NewWindowPlace(int count, const QSize& window, const QRect& area);
  // Tiles the machine windows vertically once the current turn of the event loop is over:
  // a hundred machines connecting at once cost one tiling, not a hundred. A hall's windows
  // are moved to their places a few per turn, within the window budget.
  void ScheduleTile();
  // How many tilings have run to their end (the menu's and the scheduled ones).
  int TilePasses() const { return tilePasses_; }
  // The machine left: its log gets "Log-out", its window no longer speaks for it and closes
  // within a few turns.
  void CloseMachineConnection(MachineLink* link);
  // Closes every machine window at once (the program ends or the system sleeps).
  void CloseAllMachineWindows();
  void DisconnectActiveMachine();
  void DisconnectSocket(MachineLink* link);
  void RepaintMachineWindows();
  // The data-creation dialog of `link`'s machine opened or closed: that machine's window
  // hands its M "RCR" replies to the dialog while it is open. Nothing for a machine that
  // has no window (any more).
  void SetCreateDialogOpen(MachineLink* link, bool open);
  void ClearActiveMachineLog();
  QStringList ActiveMachineLogLines() const;

  // --- start-up design, session end, sleep
  void OpenStartupDesign(int mode);
  void ShutDownForSessionEnd();
  // The steps of the end that keep data (every machine log's "Log-out", the window state),
  // once: also where the program's end is cut short.
  void KeepDataAtEnd() { FormClose(); }
  void SuspendForSleep();
  void ResumeFromSleep();

  // The program's settings, for the windows of other parts that keep values of their own there.
  SettingsStore& ProgramSettings() { return settings(); }

  // The writer of the machine logs and the design-list cache; it lives as long as the window.
  ProgramFileWriter* fileWriter() const { return fileWriter_.get(); }

  // --- production control (off until a production part switches it on)
  void SetProductionControl(bool on);
  bool ProductionControl() const { return productionControl_; }
  // The production main window while it exists (made hidden when production control goes on,
  // gone when it goes off); every caller tests it before use.
  QWidget* ProductionMainWindow() const { return productionMain_; }

  // --- the connection indicator
  QColor IndicatorColour() const;
  QString IndicatorText() const;
  bool IndicatorBlinking() const;

  static const QColor Lime;
  static const QColor Silver;
  static const QColor Red;

  // Controls, by their given names.
  QMdiArea* mdiArea;
  QToolBar* ToolBar1;
  QLabel* pnlClientConnection;
  // In the status bar, shown once machines have been refused at the connection cap.
  QLabel* lblRefused;
  QMenu* File1;
  QAction* Environment1;
  QAction* ChangeForm1;
  QMenu* Language1;
  QAction* English2;
  QAction* Japanese2;
  QAction* Exit1;
  QMenu* Connection1;
  QAction* Open1;
  QAction* Break1;
  QAction* Pattern1;
  QAction* DesignLayout1;
  QMenu* Window1;
  QAction* TileVertical1;
  QAction* TileHorizontal1;
  QAction* Cascade1;
  QMenu* Help1;
  QAction* About1;
  QAction* tbPatternSelect;
  QAction* ThreadColor;
  QAction* PRD_DesignList;
  QAction* PRD_Management;
  QTimer* tmBreakSignal;
  QTimer* StartupTimer;
  QTimer* OrderTimer;

 public slots:
  void Environment1Click();
  void ChangeForm1Click();
  void English2Click();
  void Japanese2Click();
  void Open1Click() { OpenServer(); }
  void Break1Click() { StopServer(); }
  void Pattern1Click();
  void DesignLayout1Click();
  void TileVertical1Click();
  void TileHorizontal1Click();
  void Cascade1Click();
  void About1Click();
  void ThreadColorClick();
  void PRD_DesignListClick();
  void PRD_ManagementClick();
  void tmBreakSignalTimer();
  void StartupTimerTimer();
  void OrderTimerTimer();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct MachineEntry {
    QPointer<QMdiSubWindow> subWindow;
    MachineWindow* window = nullptr;  // valid while subWindow lives
  };

  void CreateControls();
  void retranslateUi();
  void FormCreate();
  void ChooseLanguage();
  void FormClose();
  void StoreWindowState();
  void KeepMachineRecords();
  SettingsStore& settings();

  void ServerSocket1ClientConnect(MachineLink* link);
  void ServerSocket1ClientDisconnect(MachineLink* link);
  void ScheduleWindowSlice();
  void RunWindowSlice();
  void MoveTiledWindows(bool& spent, const std::function<std::chrono::steady_clock::time_point()>& now,
                        std::chrono::steady_clock::time_point start);
  void CloseWindowNow(const MachineEntry& entry);
  // Tiling, cascading and placing move windows: QMdiArea's own search for a free place, run
  // for every window added, weighs each moved window against every other. Windows placed by
  // the program are left out of that search (they are placed again at once anyway).
  void ForgetWindowMoves();
  void ConnectionRefused(int total);
  void MachineAborted(MachineLink* link);
  void ReceiveTimedOut(MachineLink* link);
  void SubWindowActivated(QMdiSubWindow* window);
  void RebuildWindowMenu();
  // Indicator, enabling of the menus, as a repaint of the original window does.
  void FormPaint();
  void SetIndicatorColour(const QColor& colour);
  void SetMachineControlsEnabled(bool anyConnected);

  Options options_;
  std::unique_ptr<QtSettingsStore> ownSettings_;
  std::unique_ptr<MachineList> ownMachineList_;
  std::unique_ptr<ProgramFileWriter> fileWriter_;
  LanServer* server_ = nullptr;
  int serverPort_ = 0;
  QHash<MachineLink*, MachineEntry> machines_;
  QHash<QMdiSubWindow*, MachineLink*> linkOfSubWindow_;
  QList<QPointer<MachineLink>> windowsToOpen_;
  QList<MachineEntry> windowsToClose_;
  // Starts the next slice. A timer, not a posted call: calls posted while posted calls are
  // handled run in the same turn, and a slice that posted the next one could run twice in it.
  // The timer fires once per turn, after the machines' frames and the operator's input.
  QTimer* sliceTimer_ = nullptr;
  bool windowSliceScheduled_ = false;
  bool activeLeft_ = false;
  int windowSlices_ = 0;
  QPointer<QDialog> designLayoutWindow_;
  std::function<QDialog*()> makeDesignLayoutWindow_;
  QPointer<QWidget> productionMain_;
  QTranslator* languageModule_ = nullptr;
  std::unique_ptr<QByteArray> languageModuleBytes_;  // the installed module's bytes
  QString otherCaption_;
  QColor indicatorColour_;
  bool productionControl_ = false;
  bool shownOnce_ = false;
  bool closed_ = false;
  bool tileWanted_ = false;
  QList<QPair<QPointer<QMdiSubWindow>, QRect>> tileMoves_;
  int tilePasses_ = 0;
};

// The main window of the running program; empty before it is made and after it is gone.
extern TMainForm* MainForm;
