// zvdesign: prints what the design readers make of each file named on the command line
// (kind, dialect, records, colours, extents, sidecar), for checking designs by hand.
//
// "--serial" reads as zorvolink does, with its settings (RDSET/Zv1Rd, NDLCOL), its data folder
// ("--data-dir DIR" as for the program) and the volume kinds of the mount table.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <string>

#include "common/core/SerialSettings.h"
#include "common/formats/DesignReport.h"
#include "common/services/DataFolder.h"
#include "common/services/MountTableVolumes.h"
#include "common/services/QtSettingsStore.h"

namespace {
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }
}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const bool serial = arguments.removeAll(QStringLiteral("--serial")) > 0;
  if (arguments.isEmpty()) {
    std::fprintf(stderr, "usage: zvdesign [--serial [--data-dir DIR]] FILE...\n");
    return 2;
  }

  DesignReportOptions options;
  std::unique_ptr<QCoreApplication> application;
  std::unique_ptr<QtSettingsStore> settings;
  const MountTableVolumes volumes;
  if (serial) {
    int appArgc = 1;
    application = std::make_unique<QCoreApplication>(appArgc, argv);
    QCoreApplication::setOrganizationName(text(SerialSettings::Organisation));
    QCoreApplication::setApplicationName(text(SerialSettings::Application));
    const DataFolder::Choice folder = DataFolder::initialise(arguments);
    if (!folder) {
      std::fprintf(stderr, "zvdesign: no data folder: %s\n", qPrintable(folder.reason));
      return 2;
    }
    settings = openSerialSettings();
    options.context = DesignReadContext::serialProgram(settings.get(), &volumes,
                                                       QFile::encodeName(DataFolder::path()).toStdString());
    options.placement = SidecarPlacement::ByDriveKind;
    options.rulesName = "serial";
  }
  for (const QString& file : arguments) {
    // Written whole: a name field of a sidecar may hold zero bytes.
    const std::string report = describeDesign(QFile::encodeName(file).toStdString(), options);
    std::fwrite(report.data(), 1, report.size(), stdout);
  }
  return 0;
}
