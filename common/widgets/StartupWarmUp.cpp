#include "common/widgets/StartupWarmUp.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

QStringList StartupWarmUp::imageFormatPlugins() {
  const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
  QStringList files;
  for (const QString& name : folder.entryList({QStringLiteral("*.so")}, QDir::Files)) files << folder.filePath(name);
  return files;
}

StartupWarmUp::StartupWarmUp() {
  QStringList plugins = imageFormatPlugins();
  worker_ = std::jthread([plugins = std::move(plugins)] {
    FcInit();
    // Qt opens the same files later and finds them loaded. The handles stay open, as Qt keeps
    // its plug-ins loaded; a file that does not load is Qt's to report, when it tries it.
    for (const QString& file : plugins) ::dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_LOCAL);
  });
}

void StartupWarmUp::finish() {
  if (worker_.joinable()) worker_.join();
}
