#pragma once
// The serial program's main window: the frame of the pattern windows, the driver of the
// machine link's timers and the keeper of the program's settings. It works in pattern mode
// or remote mode; which command may be used follows from ControlStates.

#include <QList>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/formats/DesignReader.h"
#include "common/formats/SidecarPath.h"
#include "serial/app/ControlStates.h"
#include "serial/app/MachineReady.h"
#include "serial/app/PatternHandOver.h"
#include "serial/app/PatternSendResult.h"
#include "serial/app/PatternStatusText.h"
#include "serial/app/SendPortChoice.h"
#include "serial/app/TfrmFileOpen.h"
#include "serial/link/MachineConnection.h"
#include "serial/link/SendResult.h"
#include "serial/link/UsbJob.h"
#include "serial/patterns/PatternHost.h"
#include "serial/patterns/PatternSaveRules.h"

class PatternFiles;
class PrinterDialogs;
class QPrinter;
class QEventLoop;
class QAction;
class QDockWidget;
class QMenu;
class SimpleEditPanel;
class SerialFrameDispatcher;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMimeData;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolBar;
class QTranslator;
class QtSettingsStore;
class SerialPatternSend;
class SettingsStore;
class QWidget;
class VolumeInfo;
class WaitTimer;
struct FrameCheckSetup;
namespace zorvolink {
class TViewForm;
}

class TMainForm : public QMainWindow, public PatternHost {
  Q_OBJECT

 public:
  static constexpr int MinimumWidth = 960;
  static constexpr int MinimumHeight = 600;

  struct Options {
    // The link to the machine; none: the one makeConnection builds from the settings, or
    // no link at all.
    MachineConnection* connection = nullptr;
    std::function<std::unique_ptr<MachineConnection>(SettingsStore&)> makeConnection;
    // The pattern files; none: the ones makePatterns builds for this window, else nothing
    // opens.
    PatternFiles* patterns = nullptr;
    std::function<std::unique_ptr<PatternFiles>(TMainForm&)> makePatterns;
    // The first argument of the command line and its check.
    QString commandLinePattern;
    CommandLinePattern commandLineCheck = CommandLinePattern::None;
    // The language choice: the system's locale and the folder of the language modules
    // (empty: the program's folder).
    QLocale systemLocale = QLocale::system();
    QString moduleFolder;
    // The communication select dialog of the first start; none: it is not shown.
    std::function<void(TMainForm&)> firstStartDialog;
    // Remote mode: shows the remote panel modally over the hidden main window and returns
    // once it has closed; none: no panel (the main window comes back at once).
    std::function<void(TMainForm&)> runRemotePanel;
    // The About box.
    std::function<void(TMainForm&)> showAbout;
    // The settings file; empty: the program's own (ZorvoLink.ini).
    QString settingsFile;
    // The hand-over timer runs from the start (tests drive the tick themselves), at this
    // interval.
    bool runHandOverTimer = true;
    std::chrono::milliseconds handOverInterval{1000};
    // What kind of volume a pattern lies on; none: the mount table.
    const VolumeInfo* volumes = nullptr;
    // The USB pattern send's wait for the machine's state after "RJ", the event loop
    // running; none: the full 0.8 s.
    std::function<void(int milliseconds)> usbStateWait;
    // A new USB pattern send's wait for a cancelled job that is still finishing its piece,
    // the event loop running; none: until that job has ended, at most the given time.
    std::function<void(int milliseconds)> usbJobEndWait;
    // The clock, timers and dialog of the Multi mode's port choice and of the port freeing
    // before the settings dialogs; none: the real ones.
    PortChoiceSetup portChoice;
    // The serial pattern send's waits (1 s for the machine's state, 1 s at the end); none:
    // real timers.
    std::function<std::unique_ptr<WaitTimer>()> serialSendTimers;
    // The Options, "Port Setting" and "Select send port" dialogs and the USB link they may
    // start find the port names file (ComPortName.bin) here; empty: the data folder.
    QString portNamesFolder;
    // The Open command's dialog: how it is run (none: modally) and the volumes it lists (none:
    // the mounted ones); the standard beep (none: the system's).
    std::function<int(TfrmFileOpen&)> runOpenDialog;
    std::function<QList<OpenVolume>()> openVolumes;
    std::function<void()> beep;
    // The five parameter dialogs of the active pattern, each shown modally over the main
    // window; true when OK closed it. None: the program's own.
    using ParameterDialog = std::function<bool(TMainForm&, zorvolink::TViewForm&)>;
    struct ParameterDialogs {
      ParameterDialog needle, adjust, repeat, frameOut, offset;
    };
    ParameterDialogs parameterDialogs;
    // The frame check's wait for the machine's options after "RCR", the event loop running;
    // none: the full 0.8 s.
    std::function<void(int milliseconds)> optionsWait;
    // Where the frame check and production windows plug in; none: the commands end after
    // their checks.
    std::function<void(TMainForm&, const FrameCheckSetup&)> frameCheckWindow;
    std::function<void(TMainForm&)> productionWindow;
    // The pattern saves' dialog ("Save As..."): the chosen path, empty when cancelled; given
    // the proposed path. None: the program's own dialog.
    std::function<QString(TMainForm&, const QString& proposedPath)> saveDialog;
    // The free bytes of the volume that holds a folder, -1 when they cannot be told. None: the
    // file system's answer (QStorageInfo).
    std::function<qint64(const QString& folder)> freeSpace;
    // The printer and its dialogs for "&Print", "Printer set&up" and the production window;
    // none: the program's printer and the standard dialogs.
    QPrinter* printer = nullptr;
    PrinterDialogs* printerDialogs = nullptr;
  };

  // The pattern job side of the USB link, as the USB pattern send uses it.
  struct UsbPatternJobs {
    std::function<bool(std::vector<Bytes> pieces)> start;  // false: nothing queued
    std::function<void()> breakOff;                        // the machine reported an error
    std::function<void()> cancel;                          // the operator cancelled
  };

  explicit TMainForm(Options options, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The controls by their names.
  QAction* control(MainControl name) const { return controls_[static_cast<std::size_t>(name)]; }
  QToolBar* tbMode = nullptr;
  QMdiArea* mdiArea = nullptr;
  QWidget* pnlIndicator = nullptr;
  QLabel* pnlReceive = nullptr;
  std::array<QLabel*, 6> indicators{};  // needle, adjust, repeat, frame out, offset, edited
  QLabel* designInformation = nullptr;  // status panel 0
  QLabel* patternInformation = nullptr;  // status panel 1
  QWidget* pnlProg = nullptr;
  QProgressBar* ProgBar2 = nullptr;
  QPushButton* btnCancel = nullptr;
  QAction* English2 = nullptr;
  QAction* Japanese2 = nullptr;
  QAction* Help2 = nullptr;
  QAction* TileVertical1 = nullptr;
  QAction* TileHrizontal1 = nullptr;
  QAction* Cascade1 = nullptr;
  QAction* ArrangeIcons1 = nullptr;
  QTimer* StartingOpenPattern = nullptr;
  QTimer* tmComWatch = nullptr;
  QTimer* tmCommReceive = nullptr;
  QTimer* tmUSBwatch = nullptr;
  QTimer* tmSync = nullptr;

  // The state the controls follow, and the controls' states for it.
  const MainWindowState& windowState() const { return state_; }
  ControlStates controlStates() const { return controlStatesFor(state_); }
  int language() const { return language_; }

  // Pattern controls, machine type and modes.
  void UpdatePatternControls(bool on);
  void UpdateMenusAfterViewClose(bool keep);
  void SetMachineType(bool past);
  void tbtnSendModeClick();
  void tbtnRemoteModeClick();
  void EnterRemoteModeControls();
  void ReturnToPatternMode();
  void EnableEachAndDotSize(bool on);
  // A pattern send holds the menus and the tool bar while it runs.
  void SetSending(bool sending);
  // A machine error frees the Send button again while a pattern window is open.
  void EnableSendAfterMachineError();
  // A machine error arrived while a pattern was being sent; the pattern send clears it.
  bool errorDuringSend() const;
  void clearErrorDuringSend();
  // While the remote panel is shown, replies may go to it and its dialogs.
  void SetRemoteMode(bool on);
  // The production window of the main window is shown: production replies go to it.
  void SetProductionShown(bool shown);
  // Where the link hands every frame from the machine (and where it gets the machine state).
  SerialFrameDispatcher* dispatcher() const { return dispatcher_; }
  // Simple edit (entered and left by its panel).
  void SetSimpleEdit(bool on);

  // The status text of the active pattern window; null: none.
  void ShowPatternInfo(const PatternFigures* figures);
  QString PatternInfoText() const;

  // The key flags of the serial pattern send.
  bool keyPressed = false;
  bool escPressed = false;

  // Every block to the machine goes through these and they answer at once; the first holds
  // off the operator's input while it hands the block over. A method other than 0..2 sends
  // nothing and answers srTimeOut.
  TSendResult SendToMachine(int method, ByteView bytes);
  TSendResult SendToMachineQuiet(int method, ByteView bytes);
  // R "RJ" and the wait for the machine's state (MachineConnection::CheckMachineReady).
  TSendResult CheckMachineReady();
  // The same check with its meaning, as the remote panel and its dialogs run it before a
  // command (MachineReady.h: MachineReadyForCommand shows the refusal).
  MachineReadyCheck& machineReadyCheck();
  void SetMachineState(int state);
  int GetMachineState() const;
  MachineConnection& connection() const { return *connection_; }
  // The port choice's setup (Options::portChoice).
  const PortChoiceSetup& portChoiceSetup() const { return options_.portChoice; }
  // The Multi connection mode: the port is chosen before each pattern send and remote mode.
  bool IsMultiConnection() const { return multiConnection_; }
  void SetMultiConnection(bool multi) { multiConnection_ = multi; }
  // The connection method in use (0 RS-232C, 1 USB, 2 USB-COM).
  int CommMethod() const { return commMethod_; }
  bool IsPortOpen() const;
  // The port watch and the receive poll run again (for the serial methods) after a dialog
  // that freed the port.
  void RestartPortWatch();
  // The settings file the link dialogs read and write (the window's own).
  QtSettingsStore& linkSettings() { return settings(); }
  // Where the port names of the Multi mode are kept (ComPortName.bin in the data folder).
  QString portNamesFile() const;
  // Makes the running link follow the stored link settings: a serial link takes the new port
  // and rate (its port closes, the watch opens the new one); another method replaces the
  // link. True when a USB link that was up has been taken down (its pipes closed): the
  // operator is then told to remove the cable.
  bool ApplyLinkSettings();
  // Starts the link over the machine's USB pipes when the running link is not that one.
  // False when the device is not there; the running link is then left as it was.
  bool StartUsbLink();
  // The Options and "Port Setting" commands (File menu).
  void Setting3Click();
  void N232setting1Click();
  // The line-ready test before a pattern send and remote mode. The DSR check is never
  // switched on, and the modem lines are not read (pseudo-terminals and many adapters refuse
  // it): always true.
  bool IsDsrReady() const { return true; }
  bool CheckDsr() const { return IsDsrReady(); }
  void SetDsrCheck(bool on) { dsrCheck_ = on; }

  // The USB pattern send. SendPatternUsb answers psComplete once the pattern job runs (its end
  // reports through ReportUsbSendResult, once), else the result, which the Send command shows
  // (PatternSendClickUsb does, for the USB method).
  void setUsbPatternJobs(UsbPatternJobs jobs);
  TPatternSendResult SendPatternUsb(const QString& path);
  TPatternSendResult PatternSendClickUsb(const QString& path);
  void UsbPatternProgress(qint64 bytesWritten);
  void ReportUsbSendResult(UsbJobResult result);
  void btnCancelClick();
  bool usbPatternSendRunning() const { return usbSend_.jobRunning; }

  // The Send command (PatternSendCommand.cpp): the active pattern to the machine by the
  // connection method, after the port choice of the Multi mode. The serial send runs on; its
  // result box follows its end, then patternSendFinished.
  void PatternSendClick();
  // The serial send of the pattern at `path`; `done` gets the result from the event loop.
  void SendPatternCom(const QString& path, std::function<void(TPatternSendResult)> done);
  // The serial send in progress, or null.
  SerialPatternSend* serialPatternSend() const { return serialSend_; }
  // The path of the active pattern window's pattern; empty: none.
  QString ActivePatternPath() const;
  // Where the sends find a pattern's sidecar.
  SidecarSearch PatternSidecarSearch() const;
  // The parameter dialogs' store (ActiveSidecar.cpp): the sidecar switch RDSET/Zv1Rd as
  // stored now (0: sidecars in use), and the record stored as the active pattern's sidecar by
  // its volume (SaveActiveSidecar of serial/patterns: a failure has shown its box; false).
  int GetZv1Rd();
  bool SaveActiveSidecar(const SidecarHeader& header);

  // One tick of the hand-over timer. It waits for no answer of the operator: a pattern handed
  // over again while its window is open is brought to the front, one that cannot be read is
  // told in the status line.
  void StartingOpenPatternTimer();
  // The serial link's timers.
  void tmComWatchTimer();
  void tmCommReceiveTimer();
  void tmUSBwatchTimer();
  // The USB link's 10 ms tick: the "USB" indicator lime when frames arrived since the last
  // tick, silver otherwise.
  void tmSyncTimer();
  // The "USB" indicator is lime (frames arrived at the last tick).
  bool receiveIndicatorLime() const { return receiveLime_; }

  // The end of the session (SIGTERM, SIGHUP, the session manager): the link, the watches
  // and the closing steps, once; then the window closes.
  void EndSessionCleanup();
  // The steps of the end that keep data (the closing steps, the window's size and state):
  // also where the program's end is cut short.
  void KeepDataAtEnd();
  void StoreWindowState();
  // Suspend and resume of the computer.
  enum PowerEvent { PBT_APMSUSPEND = 4, PBT_APMRESUMESUSPEND = 7 };
  void HandlePowerBroadcast(int event);

  // "Pattern open": the Open dialog, then the chosen pattern (PatternOpenCommand.cpp).
  void PatternOpen1Click();
  // "Pattern close": closes the active pattern window.
  void Close1Click();

  // The Window menu.
  void TileVertical1Click();
  void TileHrizontal1Click();
  void Cascade1Click();
  void ArrangeIcons1Click();
  // The Window menu lists the pattern windows after its commands; choosing one activates it.
  void RebuildWindowMenu();
  // The language menu.
  void English2Click();
  void Japanese2Click();

  // Dropped files: the local ones go to the pattern files; nothing in simple edit. True when
  // the drop was taken.
  bool DropFiles(const QMimeData* data);

  // The pattern windows' side of the main window (PatternWindowHost.cpp).
  bool SimpleEditShown() const override { return state_.simpleEdit; }
  int PatternWindowCount() const override;
  void PatternWindowActivated(const PatternActivation& activation) override;
  void CloseSimpleEditPanel() override;
  void PatternWindowClosed(bool othersRemain) override;
  std::optional<std::uint32_t> StoredClothColour() const override;
  // "Pattern is not found!" with the path, in the status line for a while.
  void PatternNotOpened(const QString& path) override;
  // Every pattern window shows its edit view while simple edit is on.
  void ShowSimpleEditInPatternWindows(bool on);
  // What a pattern read needs: the settings, the volumes and the start folder.
  DesignReadContext PatternReadContext();
  PatternFiles& patternFiles() const { return *patterns_; }

  // The view commands of the active pattern window (ViewCommands.cpp).
  void tbtnJumpLineClick();
  void tbtnNdlDownClick();
  void tbtnDotSizeClick();
  void tbtnEachClick();
  void tbtnZoominClick();
  void tbtnZoomoutClick();
  void tbtnBackColorClick();
  // The parameter dialogs' launchers (ParameterLaunchers.cpp): nothing without a pattern
  // window; the indicators follow every OK.
  void sNeedleClick();
  void sScaleClick();
  void sRepeatClick();
  void sFrameoutClick();
  void sOffsetClick();
  // After every open: the new window's pattern settings and its indicators.
  void SetUpPatternSettings() override;
  // The indicator column from the active pattern window's record.
  void UpdatePatternIndicators();
  zorvolink::TViewForm* ActivePatternWindow() const;
  // Printing the active pattern on one page and the printer setup (PrintCommands.cpp).
  void Print2Click();
  void tbtnPrintClick();
  void Printersetup2Click();
  QPrinter& printer();
  PrinterDialogs& printerDialogs();
  // Frame check and production (FrameCheckCommand.cpp).
  void mFramecheckClick();
  void PRoduct1Click();

  // Saving patterns (PatternSaveCommands.cpp). Every save writes a TAP (a DST-family pattern
  // in its own record form) with its sidecar while sidecars are in use, and changes nothing
  // when it fails ("Read only or Cannot create file", "distination drive is full.").
  // Save As of the active window (the tool button and "&Save as"); the outcome for callers.
  SaveOutcome tbtnSaveAsClick();
  SaveOutcome SaveWindowAs(zorvolink::TViewForm& window);
  // The save of an edited window that closes (its close query's Yes).
  SaveOutcome SavePatternAs(zorvolink::TViewForm& window) override;
  // The window written back to its own file when simple edit ends: 0 written, 1 nothing
  // could be written (no tape file, or the write failed), 2 the drive is full.
  int SaveEditedPattern(zorvolink::TViewForm& window);

  // The simple edit panel (SimpleEditCommands.cpp).
  void EasyEdit1Click();
  void tbtnEditClick();
  // Leaves simple edit, asking about each edited window; false when the mode goes on.
  bool btnEditReturnClick();
  void rgpSearchDataClick(int item);
  void tbtnSearchLeftClick();
  void tbtnSearchNextClick();
  void spbChangeClick();
  void spbInsertClick();
  void spbDeleteClick();
  void spbNullClick();
  void Revert1Click();
  void RevertActivePattern();
  void ShowSearchMethod();
  // A window became the active one in simple edit: its popup menu, the function buttons (none
  // for a pattern of the DST family), its search method and its cursor record.
  void SimpleEditWindowActivated(zorvolink::TViewForm* window, bool readOnly);
  void ShowEditedState();
  void Easyedit2Click();
  QDockWidget* cberEasyEdit = nullptr;
  QScrollArea* EasyEditScroller = nullptr;
  SimpleEditPanel* editMainPanel = nullptr;
  QMenu* popEdit = nullptr;

  // The closing steps have run (once per window).
  bool closeStepsRun() const { return closeStepsRun_; }

 signals:
  // A serial pattern send has ended and its result has been shown.
  void patternSendFinished(int result);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  void buildToolBar();
  void buildIndicatorColumn();
  void applyTexts();
  QAction* makeAction(MainControl name, bool checkable = false);

  void FormCreate();
  void ChooseLanguage();
  void StartLink();
  // The USB link's states (UsbLinkStates.cpp).
  void buildUsbTimers();
  void UsbLinkStarted();
  void UsbLinkEvent(MachineConnection::LinkEvent event);
  void colourReceiveIndicator(bool lime);
  void FormCloseSteps();
  void refreshControls();
  void watchSubWindow(QMdiSubWindow* window);
  QtSettingsStore& settings();
  std::unique_ptr<QtSettingsStore> openSettings() const;
  // The hand-over of a second start: cleared in the settings, then opened.
  void TakeHandOver(const SerialSettings::HandOver& values);
  QString moduleFolder() const;
  void StopUsbPatternSend();
  TPatternSendResult EndUsbSendEarly(TPatternSendResult result);
  // Waits for a cancelled pattern job to end; false when it is still writing.
  bool awaitCancelledUsbJob();
  // The link of the USB method gives the pattern send its jobs (UsbPatternSend.cpp).
  void connectUsbPatternJobs();
  // Puts another link in place of the running one (LinkSettingsHost.cpp).
  void adoptConnection(std::unique_ptr<MachineConnection> next, int method);
  void wireConnection();
  // The link the first start's choice names, before the link starts.
  void FollowFirstStartChoice();
  // "USB is not ready..." is said once for a link lost during a pattern send, by whichever
  // notices first: the send's result or the link's failed command.
  bool tellUsbLossOnce();
  // The common part of the five launchers.
  void launchParameterDialog(const Options::ParameterDialog& dialog, bool clearNeedleColours, bool repaint);
  // The simple edit panel and its popup menu (SimpleEditCommands.cpp).
  void buildSimpleEditPanel();
  void applySimpleEditTexts();
  void showCurrentStitch(zorvolink::TViewForm* window);
  void enterSimpleEditWindows();
  void finishLeavingSimpleEdit();
  // What the pattern saves share (PatternSaveCommands.cpp).
  SaveOutcome saveWindowUnderChosenName(zorvolink::TViewForm& window, PatternSave save);
  QString chooseSavePath(const QString& proposedPath);
  qint64 freeBytesOf(const std::filesystem::path& folder) const;
  void storeSavedSidecar(zorvolink::TViewForm& window, const std::filesystem::path& target,
                         const std::filesystem::path& sourceSidecar = {});
  void storeSidecarOnClosing(zorvolink::TViewForm& window, const std::filesystem::path& source,
                             const std::filesystem::path& target);
  void finishSave(zorvolink::TViewForm& window);
  // The frame check's and production's first checks; false: refused (and told).
  bool MachineReadyForWindow();

  Options options_;
  SerialFrameDispatcher* dispatcher_ = nullptr;
  std::unique_ptr<MachineConnection> ownConnection_;
  std::unique_ptr<PatternFiles> ownPatterns_;
  MachineConnection* connection_ = nullptr;
  PatternFiles* patterns_ = nullptr;
  std::unique_ptr<QtSettingsStore> settings_;
  std::unique_ptr<MachineReadyCheck> readyCheck_;
  std::unique_ptr<QTranslator> translator_;
  std::array<QAction*, MainControlCount> controls_{};
  QActionGroup* modeGroup_ = nullptr;
  MainWindowState state_;
  int language_ = 1033;
  QString otherCaption_;
  std::uint32_t clothColour_ = 0xFFFFFF;  // the cloth colour dialog's cell
  bool firstTick_ = true;
  // A hand-over opened whose clearing in the settings file could not be written.
  std::optional<SerialSettings::HandOver> unclearedHandOver_;
  bool closeStepsRun_ = false;
  bool endingSession_ = false;
  bool dsrCheck_ = false;  // stored by the port dialogs; nothing reads it
  int commMethod_ = 0;     // the connection method in use
  bool multiConnection_ = false;

  // The USB pattern send in progress.
  struct UsbSendState {
    bool jobRunning = false;     // a pattern job was started and has not reported
    bool cancelled = false;      // the operator cancelled it: no report
    bool sidecarMissed = false;  // a sidecar was there but could not be read
    bool lossTold = false;       // "USB is not ready..." has been said for this send
    qint64 total = 0;
    qint64 step = 3;
    qint64 shown = 0;  // bytes the bar shows
  };
  SerialPatternSend* serialSend_ = nullptr;
  UsbPatternJobs usbJobs_;
  UsbSendState usbSend_;
  QEventLoop* usbJobEndLoop_ = nullptr;  // the wait for a cancelled job's end, while it runs
  bool framesArrived_ = false;  // since the last tick of tmSync
  bool receiveLime_ = false;
};
