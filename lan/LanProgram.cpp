#include "lan/LanProgram.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <exception>
#include <memory>
#include <utility>

#include "common/core/LanSettings.h"
#include "common/services/QtSettingsStore.h"
#include "common/services/SingleInstance.h"
#include "common/widgets/ProgramStart.h"
#include "common/widgets/StartupWarmUp.h"
#include "common/widgets/TerminationSignal.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/link/DescriptorLimit.h"
#include "lan/link/forms/TAboutBox.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/link/transfer/TfrmSelectEmb.h"
#include "lan/ui/LanMessageBoxes.h"
#include "lan/wiring/DesignBrowserParts.h"
#include "lan/wiring/DesignFolderParts.h"
#include "lan/wiring/DesignListParts.h"
#include "lan/wiring/DesignPictureParts.h"
#include "lan/wiring/DesignRegistrationParts.h"
#include "lan/wiring/DesignTransferParts.h"
#include "lan/wiring/DesignViewerParts.h"
#include "lan/wiring/ProductionControlParts.h"
#include "lan/wiring/ProductionDetailParts.h"
#include "lan/wiring/ProductionMainParts.h"
#include "lan/wiring/ProductionServiceParts.h"
#include "lan/wiring/RemotePanelParts.h"

namespace {

QString text(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// A fault met at start: shown in a box, and on the terminal where there is one.
const ProgramStart::FaultTeller tellStartupFault{QStringLiteral("ZORVOLAN"), QStringLiteral("ZORVOLink LAN")};

}  // namespace

int runLanProgram(int argc, char** argv, const std::function<void(TMainForm&)>& whenRunning,
                  std::optional<int> port, WriteFaultHook writeFault) {
  // Ending signals are held from the start and acted on once the event loop runs.
  TerminationSignal::catchSignals();
  // Every machine of a hall holds a connection: the program may open as many files as the
  // system lets it, not only a desktop's usual 1,024.
  DescriptorLimit::raiseToHardLimit();
  QCoreApplication::setOrganizationName(text(LanSettings::Organisation));
  QCoreApplication::setApplicationName(text(LanSettings::LanApplication));

  // 1. One instance: a second start ends at once with 1. The running instance takes no design
  // from it, so a design it was started with (a file manager's Open With) is said not to be
  // opened, on the standard error and in a box where the operator has a screen; a second start
  // without a design shows and says nothing. A lock left by an instance that died is recognised
  // by its process and taken over. A lock that cannot be made at all (a folder the program may
  // not write) is told.
  SingleInstance instanceLock(QStringLiteral("zorvolan.lock"));
  if (const auto locked = instanceLock.tryLock(); locked != SingleInstance::Result::First) {
    if (locked == SingleInstance::Result::AnotherRuns) {
      const QString design = ProgramStart::fileArgument(argc, argv);
      if (!design.isEmpty())
        ProgramStart::tellSecondStart(tellStartupFault,
                                      QStringLiteral("ZORVO LAN is already running: %1 was not opened")
                                          .arg(QDir::toNativeSeparators(QFileInfo(design).absoluteFilePath())),
                                      argc, argv);
      return 1;
    }
    QApplication application(argc, argv);
    TerminationSignal termination([] {});
    tellStartupFault(instanceLock.problem());
    return 1;
  }

  // 2. The application. Its title, "ZORVOLink LAN", is not set as Qt's display name: that
  // would be appended to every window's caption. There is no help file on this platform.
  // What the main window's first layout needs is begun while the application connects, and
  // is done before any window.
  StartupWarmUp warmUp;
  QApplication application(argc, argv);
  warmUp.finish();
  QApplication::setWindowIcon(programIcon());
  useLanMessageBoxes();
  // SIGTERM, SIGINT and SIGHUP are taken from here on: a box open at start is closed, and
  // once the main window runs it shuts down as at the end of a session.
  TMainForm* running = nullptr;
  TerminationSignal termination([&running] {
    if (!running) return;
    running->ShutDownForSessionEnd();
    // Every loop ends, a modal window's too: no window can hold the end back.
    QCoreApplication::exit(0);
  });
  termination.setBound(TerminationSignal::DefaultBound, [&running, &instanceLock] {
    if (running) running->KeepDataAtEnd();
    instanceLock.unlock();
  });

  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  {
    // Settings that cannot be read leave every value at its default.
    const auto settings = openLanSettings();
    if (const auto exitCode = ProgramStart::prepareDataFolderAndSettings(
            arguments, QStringLiteral("ZORVOLAN [--data-dir FOLDER] [DESIGN FILE]"), *settings, tellStartupFault))
      return *exitCode;
  }
  if (termination.requested()) return 0;

  int result = 0;
  try {
    // 3. The main window (its language is chosen in it). The About box (its texts from the
    // chosen language) and the design layout window (with its folder tree and file list) are
    // built when first opened, so that the program is up as soon as its main window.
    installDesignFolderParts();
    installDesignTransferParts();
    installDesignPictures();
    installDesignViewerParts();
    installDesignBrowserParts();
    installRemotePanel();
    installProductionControlParts();
    installProductionServiceParts();
    installProductionDetailParts();
    installDesignRegistrationParts();
    installDesignListParts();
    installProductionMainParts();
    TMainForm::Options options;
    options.arguments = arguments;
    options.port = port;
    options.writeFault = std::move(writeFault);
    auto mainForm = std::make_unique<TMainForm>(options);
    mainForm->SetDesignLayoutWindowMaker([form = QPointer<TMainForm>(mainForm.get())]() -> QDialog* {
      frmArranger = new TfrmArranger();
      // The layout window's Send goes through the Select window of the program's server.
      frmArranger->Dialogs().sendDesign = [form](QWidget* owner, const QString& path) {
        ShowSelectEmb(owner, form ? form->server() : nullptr, path);
      };
      return frmArranger;
    });
    running = mainForm.get();

    // 4. Until the main window closes, unless the program was told to end while it started.
    if (!termination.requested()) {
      mainForm->show();
      if (whenRunning) whenRunning(*mainForm);
      result = application.exec();
    }
    running = nullptr;

    delete frmArranger;
    frmArranger = nullptr;
    delete AboutBox;
    AboutBox = nullptr;
    mainForm.reset();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("ZORVOLink LAN"), QString::fromLocal8Bit(error.what()));
    result = 1;
  }

  // 5. The lock goes last.
  instanceLock.unlock();
  return result;
}
