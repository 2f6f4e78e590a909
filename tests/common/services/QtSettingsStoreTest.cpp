#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/core/LanSettings.h"
#include "common/services/QtSettingsStore.h"

TEST(QtSettingsStore, StoresDecimalTextInIniSections) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  {
    auto store = QtSettingsStore::forFile(path);
    writeInt(*store, LanSettings::EthPortNumber, 7895);
    writeBool(*store, LanSettings::FirstStart, false);
    store->sync();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("[ETHPORT]")) << text.constData();
  EXPECT_TRUE(text.contains("ethPortNumber=7895")) << text.constData();
  EXPECT_TRUE(text.contains("bfston=0")) << text.constData();

  auto again = QtSettingsStore::forFile(path);
  EXPECT_EQ(LanSettings::readPort(*again), 7895);
  EXPECT_FALSE(readBool(*again, LanSettings::FirstStart, true));
}

TEST(QtSettingsStore, HandWrittenFileAndRemoval) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[ETHPORT]\nethPortNumber=abc\nchildMode=7\n[STARTPATH]\nStartPatternPath=/d/x.tap\n");
  file.close();

  auto store = QtSettingsStore::forFile(path);
  EXPECT_EQ(LanSettings::readPort(*store), 7891);
  EXPECT_EQ(LanSettings::readChildMode(*store), 0);
  EXPECT_EQ(LanSettings::takeStartPatternPath(*store), "/d/x.tap");
  store->sync();
  auto reread = QtSettingsStore::forFile(path);
  EXPECT_EQ(LanSettings::takeStartPatternPath(*reread), "");
}

TEST(QtSettingsStore, ProgramFilesFollowTheConfigFolder) {
  // The test main points XDG_CONFIG_HOME at a temporary folder.
  auto lan = openLanSettings();
  EXPECT_TRUE(lan->fileName().endsWith("Zorvo/ZorvoEth.ini")) << lan->fileName().toStdString();
  EXPECT_TRUE(lan->fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
  EXPECT_TRUE(openSerialSettings()->fileName().endsWith("Zorvo/ZorvoLink.ini"));
}
