#include "serial/SerialProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <csignal>
#include <exception>
#include <memory>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "common/services/SingleInstance.h"
#include "common/widgets/ProgramStart.h"
#include "common/widgets/StartupWarmUp.h"
#include "common/widgets/TerminationSignal.h"
#include "serial/app/FrameCheckWindow.h"
#include "serial/app/LinkDialogs.h"
#include "serial/app/PatternHandOver.h"
#include "serial/app/ProductionWindowHost.h"
#include "serial/app/RemotePanelHost.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "serial/patterns/PatternWindows.h"

namespace {

QString text(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// A fault met at start: shown in a box, and on the terminal where there is one.
const ProgramStart::FaultTeller tellStartupFault{QStringLiteral("zorvolink"), QStringLiteral("ZORVO-Link")};

}  // namespace

int runSerialProgram(int argc, char** argv, const std::function<void(TMainForm&)>& whenRunning,
                     const VolumeInfo* volumes) {
  TerminationSignal::catchSignals();
  // A write to the machine's USB pipe after the machine has gone fails with EPIPE, which the
  // link handles; the signal would end the program.
  std::signal(SIGPIPE, SIG_IGN);
  QCoreApplication::setOrganizationName(text(SerialSettings::Organisation));
  QCoreApplication::setApplicationName(text(SerialSettings::Application));

  // 1. One instance. A second start needs no display: with an existing pattern file it writes
  // the file's absolute path and the waiting flag in one settings write, in turn with other
  // second starts (sendHandOver); it ends with 1 in every case. A pattern it could not hand
  // over is told on the standard error, and in a box where the operator has a screen: started
  // from a file manager, the box is all the operator sees.
  SingleInstance instance(QStringLiteral("zorvolink.lock"));
  const SingleInstance::Result locked = instance.tryLock();
  if (locked == SingleInstance::Result::AnotherRuns) {
    const QString argument = ProgramStart::fileArgument(argc, argv);
    if (CheckCommandLinePattern(argument) == CommandLinePattern::Found) {
      const QString path = QFileInfo(argument).absoluteFilePath();
      const HandOverSend sent = sendHandOver(handOverLockPath(), [] { return openSerialSettings(); }, path.toStdString());
      if (sent != HandOverSend::Written)
        ProgramStart::tellSecondStart(tellStartupFault, handOverFailureText(path, sent), argc, argv);
    }
    return 1;
  }
  if (locked == SingleInstance::Result::CannotLock) {
    QApplication application(argc, argv);
    TerminationSignal termination([] {});
    tellStartupFault(instance.problem());
    return 1;
  }

  // 2. The application; its title "ZORVO-Link" is not Qt's display name, which would be
  // appended to every caption. There is no help file on this platform. What the main window's
  // first layout needs is begun while the application connects, and is done before any window.
  StartupWarmUp warmUp;
  QApplication application(argc, argv);
  warmUp.finish();
  useSerialTexts();
  TMainForm* running = nullptr;
  TerminationSignal termination([&running] {
    if (!running) return;
    running->EndSessionCleanup();
    // Every loop ends, a modal window's too: no window can hold the end back.
    QCoreApplication::exit(0);
  });
  termination.setBound(TerminationSignal::DefaultBound, [&running, &instance] {
    if (running) running->KeepDataAtEnd();
    instance.unlock();
  });

  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  {
    // Settings that cannot be read leave every value at its default.
    const auto settings = openSerialSettings();
    if (const auto exitCode = ProgramStart::prepareDataFolderAndSettings(
            arguments, QStringLiteral("zorvolink [--data-dir FOLDER] [PATTERN FILE]"), *settings, tellStartupFault))
      return *exitCode;
  }
  if (termination.requested()) return 0;

  int result = 0;
  try {
    // 3. The main window with the first argument kept for its first hand-over tick.
    TMainForm::Options options;
    options.makeConnection = makeMachineConnection;
    options.volumes = volumes;
    options.makePatterns = [](TMainForm& form) -> std::unique_ptr<PatternFiles> {
      return std::make_unique<zorvolink::PatternWindows>(*form.mdiArea, form,
                                                         [&form] { return form.PatternReadContext(); });
    };
    options.firstStartDialog = ShowCommunicationSelect;
    options.runRemotePanel = RunRemotePanel;
    options.frameCheckWindow = [](TMainForm& main, const FrameCheckSetup& setup) { ShowFrameCheckWindow(main, setup); };
    options.productionWindow = RunProductionWindow;
    options.commandLinePattern = arguments.value(0);
    options.commandLineCheck = CheckCommandLinePattern(options.commandLinePattern);
    options.showAbout = [](TMainForm& form) {
      QMessageBox::about(&form, QStringLiteral("ZORVO-Link"), serialText("TMainForm.Caption"));
    };
    auto mainForm = std::make_unique<TMainForm>(options);
    running = mainForm.get();
    if (!termination.requested()) {
      mainForm->show();
      if (whenRunning) whenRunning(*mainForm);
      result = application.exec();
    }
    running = nullptr;
    mainForm.reset();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("ZORVO-Link"), QString::fromLocal8Bit(error.what()));
    result = 1;
  }

  // 4. The lock goes last.
  instance.unlock();
  return result;
}
