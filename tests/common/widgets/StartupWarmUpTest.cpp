#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "common/widgets/StartupWarmUp.h"

namespace {

// A handle when the file is loaded in this process now; loads nothing itself.
void* loadedHandle(const QString& file) {
  return ::dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD);
}

}  // namespace

// The menu bar's first standard icon is read through every image-format plug-in Qt has: after
// the warm-up each of them is loaded already, and the thread is done when the object goes.
TEST(StartupWarmUp, LeavesEveryImageFormatPlugInLoaded) {
  const QStringList plugins = StartupWarmUp::imageFormatPlugins();
  if (plugins.isEmpty()) GTEST_SKIP() << "Qt has no image-format plug-ins here";
  for (const QString& file : plugins) {
    if (void* handle = loadedHandle(file)) {
      ::dlclose(handle);
      GTEST_SKIP() << "loaded before the warm-up, by an earlier test of this process: " << file.toStdString();
    }
  }
  { const StartupWarmUp warmUp; }
  for (const QString& file : plugins) {
    void* handle = loadedHandle(file);
    EXPECT_NE(handle, nullptr) << file.toStdString();
    if (handle) ::dlclose(handle);
  }
}
