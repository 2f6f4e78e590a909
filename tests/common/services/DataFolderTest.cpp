/*
 * Tests how DataFolder picks the folder where data files go. The folder can be named on the
 * command line with "--data-dir" or "--data-dir=", and the option is removed from the argument
 * list. Otherwise the folder falls back to the application data location. A folder that cannot be
 * made is reported through Choice's status and reason. The chosen folder is held by DataFolder
 * itself, so each initialise call replaces the folder the last one set.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/services/DataFolder.h"

TEST(DataFolder, CommandLineChoosesAndIsRemoved) {
  QTemporaryDir dir;
  const QString wanted = dir.filePath("zv-data");
  // The option and its value are taken out wherever they sit; the program name and the design path
  // keep their order.
  QStringList arguments{"ZORVOLAN", "--data-dir", wanted, "/designs/a.tap"};
  ASSERT_TRUE(DataFolder::initialise(arguments));
  EXPECT_EQ(arguments, (QStringList{"ZORVOLAN", "/designs/a.tap"}));
  EXPECT_EQ(DataFolder::path(), QDir(wanted).absolutePath());
  EXPECT_TRUE(QDir(wanted).exists());
  EXPECT_EQ(DataFolder::filePath("qdesign.thm"), QDir(wanted).absolutePath() + "/qdesign.thm");

  // The "=" form is read as well, and this second initialise replaces the folder chosen above.
  QStringList equalsForm{"ZORVOLAN", "--data-dir=" + dir.filePath("other")};
  ASSERT_TRUE(DataFolder::initialise(equalsForm));
  EXPECT_EQ(DataFolder::path(), QDir(dir.filePath("other")).absolutePath());
}

TEST(DataFolder, DefaultsToApplicationDataLocation) {
  QStringList arguments{"ZORVOLAN"};
  ASSERT_TRUE(DataFolder::initialise(arguments));
  EXPECT_TRUE(DataFolder::path().startsWith(qEnvironmentVariable("XDG_DATA_HOME")))
      << DataFolder::path().toStdString();
}

TEST(DataFolder, UncreatableFolderIsReported) {
  QTemporaryDir dir;
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A file stands where the parent folder should be, so "file/sub" cannot be made and set returns
  // false.
  EXPECT_FALSE(DataFolder::set(dir.filePath("file/sub")));
}

TEST(DataFolder, AFileGivenAsTheFolderIsRefusedWithItsNameAndNothingIsMade) {
  QTemporaryDir dir;
  const QString file = dir.filePath("notes.txt");
  QFile blocker(file);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A default location of this test's own.
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  // With the default location moved into the temporary folder, the test can check that a refused
  // choice creates nothing. The old value is put back at the end.
  qputenv("XDG_DATA_HOME", dir.filePath("share").toLocal8Bit());
  const QString defaultFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  ASSERT_TRUE(defaultFolder.startsWith(dir.path()));

  QStringList arguments{"--data-dir", file};
  const DataFolder::Choice choice = DataFolder::initialise(arguments);
  EXPECT_EQ(choice.status, DataFolder::Choice::CannotMake);
  EXPECT_EQ(choice.folder, file);
  EXPECT_EQ(choice.reason, "it is a file, not a folder");
  EXPECT_FALSE(QDir(defaultFolder).exists());

  // Below a file the refusal comes from the system, and its message is passed on as the reason.
  QStringList inside{"--data-dir", file + "/sub"};
  const DataFolder::Choice below = DataFolder::initialise(inside);
  EXPECT_EQ(below.status, DataFolder::Choice::CannotMake);
  EXPECT_EQ(below.reason, "Not a directory");  // the system's words
  EXPECT_FALSE(QDir(defaultFolder).exists());
  EXPECT_FALSE(QDir(dir.filePath("share")).exists());
  qputenv("XDG_DATA_HOME", dataHome);
}

TEST(DataFolder, TheOptionWithoutAFolderIsAUsageError) {
  // Either the option as the last argument or an empty value after "=" gives MissingValue, and
  // such a Choice tests false.
  for (QStringList arguments : {QStringList{"/designs/a.tap", "--data-dir"}, QStringList{"--data-dir="}}) {
    const DataFolder::Choice choice = DataFolder::initialise(arguments);
    EXPECT_EQ(choice.status, DataFolder::Choice::MissingValue) << arguments.join(' ').toStdString();
    EXPECT_FALSE(choice);
  }
}
