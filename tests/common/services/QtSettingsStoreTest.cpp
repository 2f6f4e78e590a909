/*
 * Exercises the settings store that keeps values as decimal text in named sections of a file. The
 * tests cover the round trip through the file and the defaults the LanSettings readers give for
 * text they cannot use. They check that the hand-written file is copied once, to the backup name,
 * before the first rewrite, and that a path that cannot be read or written is reported as text.
 * Each test works inside its own QTemporaryDir, so the files it leaves are removed with that
 * folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "common/core/LanSettings.h"
#include "common/services/QtSettingsStore.h"

TEST(QtSettingsStore, StoresDecimalTextInIniSections) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  {
    // The store lives only in this block, so the file on disk is read after sync has written it
    // and the store is gone.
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
  // FirstStart is stored under the key bfston, and false is written as the digit 0 rather than a
  // word.
  EXPECT_TRUE(text.contains("bfston=0")) << text.constData();

  // A fresh store for the same path must get the values from the file, not from the first store's
  // memory.
  auto again = QtSettingsStore::forFile(path);
  EXPECT_EQ(LanSettings::readPort(*again), 7895);
  EXPECT_FALSE(readBool(*again, LanSettings::FirstStart, true));
}

TEST(QtSettingsStore, HandWrittenFileAndRemoval) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The port is not a number and childMode is 7, so both readers below fall back: 7891 for the
  // port, 0 for the child mode.
  file.write("[ETHPORT]\nethPortNumber=abc\nchildMode=7\n[STARTPATH]\nStartPatternPath=/d/x.tap\n");
  file.close();

  auto store = QtSettingsStore::forFile(path);
  EXPECT_EQ(LanSettings::readPort(*store), 7891);
  EXPECT_EQ(LanSettings::readChildMode(*store), 0);
  // takeStartPatternPath hands back the path and removes the key, so after sync a fresh store
  // finds an empty string.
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

namespace {
// An unreadable file yields a marker text instead of an empty array, so it can never match the
// expected contents by accident.
QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
}  // namespace

// The file is rewritten whole: what the operator wrote by hand is kept once, as it was
// before the first change of the run.
TEST(QtSettingsStore, ThePreviousFileIsKeptOnceBeforeTheFirstWrite) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  // A comment line and a line that is no setting at all; the rewrite below drops both, which is
  // why the backup matters.
  const QByteArray handWritten = "; the PC in hall 2\n[ETHPORT]\nethPortNumber=7893\nnot a setting at all\n";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(handWritten);
  }
  auto store = QtSettingsStore::forFile(path);
  EXPECT_EQ(store->backupFileName(), path + ".bak");
  // Opening the store only fixes the backup's name; no copy is made until something is written.
  EXPECT_FALSE(QFile::exists(path + ".bak"));  // reading keeps nothing
  EXPECT_EQ(LanSettings::readPort(*store), 7893);
  writeInt(*store, LanSettings::ChildMode, 1);
  ASSERT_TRUE(store->sync());
  // The first sync that changes the file copies its earlier bytes to the backup unchanged.
  EXPECT_EQ(contentsOf(path + ".bak"), handWritten);
  EXPECT_FALSE(contentsOf(path).contains("hall 2"));  // the rewrite lost the comment

  // Later writes of the same run, through this store or another, keep the first copy.
  writeInt(*store, LanSettings::ChildMode, 0);
  ASSERT_TRUE(store->sync());
  // A second store on the same path sees that the backup exists and leaves it as it is.
  auto other = QtSettingsStore::forFile(path);
  other->remove("ETHPORT", "ethPortNumber");
  ASSERT_TRUE(other->sync());
  EXPECT_EQ(contentsOf(path + ".bak"), handWritten);
}

TEST(QtSettingsStore, AFirstWriteWithoutAFileKeepsNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  // With no file at the path there is nothing to keep, so the first write makes no backup.
  auto store = QtSettingsStore::forFile(path);
  writeInt(*store, LanSettings::ChildMode, 1);
  ASSERT_TRUE(store->sync());
  EXPECT_FALSE(QFile::exists(path + ".bak"));
}

// A folder in the file's place: it cannot be read or written, whoever runs the test.
TEST(QtSettingsStore, AFileThatCannotBeReadOrWrittenIsTold) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  // mkpath makes a directory at the very path the store expects to be a file.
  ASSERT_TRUE(QDir().mkpath(path));
  auto store = QtSettingsStore::forFile(path);
  EXPECT_EQ(store->readProblem(), "it is a folder");
  // Reading fails, so each reader gives its default.
  EXPECT_EQ(LanSettings::readPort(*store), 7891);  // defaults
  writeInt(*store, LanSettings::ChildMode, 1);
  EXPECT_FALSE(store->sync());
  EXPECT_EQ(store->writeProblem(), "it is a folder");

  // A readable file has no problem; nor has one that does not exist yet.
  EXPECT_TRUE(QtSettingsStore::forFile(dir.filePath("none.ini"))->readProblem().isEmpty());
}

// Permission bits stop only a user other than root.
TEST(QtSettingsStore, AReadOnlyOrUnreadableFileIsTold) {
  if (::geteuid() == 0) GTEST_SKIP() << "runs as root, for whom permission bits do not block reading or writing";
  QTemporaryDir dir;
  const QString path = dir.filePath("ZorvoEth.ini");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ETHPORT]\nethPortNumber=7893\n");
  }
  // The file becomes read-only and the folder loses its write bit, so the store can neither write
  // the file nor put a new one beside it.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  auto store = QtSettingsStore::forFile(path);
  EXPECT_TRUE(store->readProblem().isEmpty());
  writeInt(*store, LanSettings::ChildMode, 1);
  EXPECT_FALSE(store->sync());
  EXPECT_FALSE(store->writeProblem().isEmpty());

  // A write-only file cannot be read, which the store must report at once when opened.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
  EXPECT_FALSE(QtSettingsStore::forFile(path)->readProblem().isEmpty());
  // Write permission on the folder is restored so that QTemporaryDir can remove it and its
  // contents.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
