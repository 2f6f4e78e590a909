// ZORVOLAN, the LAN program: one instance at a time; the main window, the About box and
// the design layout window are made at start; the program ends when the main window closes.
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>

#include <exception>
#include <memory>

#include "common/core/LanSettings.h"
#include "common/services/DataFolder.h"
#include "lan/TerminationSignal.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/link/forms/TAboutBox.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/wiring/DesignFolderParts.h"
#include "lan/wiring/DesignPictureParts.h"
#include "lan/wiring/DesignTransferParts.h"

namespace {

QString lockFilePath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(QStringLiteral("zorvolan.lock"));
}

QString text(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setOrganizationName(text(LanSettings::Organisation));
  QCoreApplication::setApplicationName(text(LanSettings::LanApplication));

  // 1. One instance: a second start ends at once, showing nothing. A lock left by an
  // instance that died is recognised by its process and taken over.
  QLockFile instanceLock(lockFilePath());
  instanceLock.setStaleLockTime(0);
  if (!instanceLock.tryLock(0)) return 1;

  // 2. The application. Its title, "ZORVOLink LAN", is not set as Qt's display name: that
  // would be appended to every window's caption. There is no help file on this platform.
  QApplication application(argc, argv);
  QApplication::setWindowIcon(programIcon());
  // SIGTERM is taken from here on; it is acted on once the event loop runs.
  TMainForm* running = nullptr;
  TerminationSignal termination([&running] {
    if (running) running->ShutDownForSessionEnd();
  });
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  if (!DataFolder::initialise(arguments)) {
    QMessageBox::critical(nullptr, QStringLiteral("ZORVOLink LAN"),
                          QStringLiteral("The data folder %1 cannot be made.").arg(DataFolder::path()));
    return 1;
  }

  int result = 0;
  try {
    // 3. The main window (its language is chosen in it), then the About box and the
    // design layout window, which load their texts from the chosen language.
    installDesignFolderParts();
    installDesignTransferParts();
    installDesignPictures();
    TMainForm::Options options;
    options.arguments = arguments;
    auto mainForm = std::make_unique<TMainForm>(options);
    AboutBox = new TAboutBox();
    frmArranger = new TfrmArranger();
    mainForm->SetDesignLayoutWindow(frmArranger);
    running = mainForm.get();
    mainForm->show();

    // 4. Until the main window closes.
    result = application.exec();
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
