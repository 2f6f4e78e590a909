#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/services/DataFolder.h"

TEST(DataFolder, CommandLineChoosesAndIsRemoved) {
  QTemporaryDir dir;
  const QString wanted = dir.filePath("zv-data");
  QStringList arguments{"ZORVOLAN", "--data-dir", wanted, "/designs/a.tap"};
  ASSERT_TRUE(DataFolder::initialise(arguments));
  EXPECT_EQ(arguments, (QStringList{"ZORVOLAN", "/designs/a.tap"}));
  EXPECT_EQ(DataFolder::path(), QDir(wanted).absolutePath());
  EXPECT_TRUE(QDir(wanted).exists());
  EXPECT_EQ(DataFolder::filePath("qdesign.thm"), QDir(wanted).absolutePath() + "/qdesign.thm");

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
  EXPECT_FALSE(DataFolder::set(dir.filePath("file/sub")));
}
