// The layout window loads its plug-ins from the program's own folder, whatever the current
// folder is when it is made.
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

#include "lan/lettering/TfrmArranger.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(plugin_folder, TheLayoutWindowKeepsTheProgramsFolderNotTheCurrentOne) {
  TempFolder current;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(current.path());
  const TfrmArranger window;
  std::filesystem::current_path(previous);

  const std::string programFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  EXPECT_EQ(window.PluginFolder(), programFolder);
  EXPECT_EQ(window.Plugins().Folder(), programFolder);
  EXPECT_NE(window.PluginFolder(), current.path().string());
  EXPECT_EQ(window.Plugins().LibraryPath("zvTap.so"), programFolder + "/zvTap.so");
}

}  // namespace
