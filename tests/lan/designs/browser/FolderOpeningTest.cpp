#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lan/designs/browser/FolderOpening.h"
#include "tests/support/TempFolder.h"

namespace {

using browser::initialFolderFrom;
using browser::planOpenFolder;

// A volume T holding d/a/b/, d/.hid/x/ and a file e.
class FolderOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    t = std::filesystem::canonical(folder.path()).string() + "/";
    std::filesystem::create_directories(t + "d/a/b");
    std::filesystem::create_directories(t + "d/.hid/x");
    writeBytes(t + "e", "x");
  }

  TempFolder folder;
  std::string t;  // the volume, with its trailing '/'
};

TEST_F(FolderOpening, OnlyTheFolderPartOfAPathCountsAndTheDeepestExistingFolderOpens) {
  struct Row {
    std::string path;
    std::string listed;
    std::vector<std::string> nodes;
  };
  const std::vector<Row> rows = {
      {t + "d/a", t + "d/", {t, t + "d/"}},                                // no trailing '/': the parent
      {t + "d/a/", t + "d/a/", {t, t + "d/", t + "d/a/"}},                 // the folder itself
      {t + "d/a/x.tap", t + "d/a/", {t, t + "d/", t + "d/a/"}},            // a design: its folder
      {t + "d/a/b/c/d/", t + "d/a/b/", {t, t + "d/", t + "d/a/", t + "d/a/b/"}},  // deeper than exists
      {t + "d/.hid/x/", t + "d/", {t, t + "d/"}},                          // the tree shows no hidden folder
      {t + "zzz/", t, {t}},                                                // missing below the volume
      {t + "e/", t, {t}},                                                  // a file is no folder
      {t + "d//a/", t + "d/a/", {t, t + "d/", t + "d/a/"}},                // doubled separators
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const auto plan = planOpenFolder(row.path, "", {folder.path()});
    EXPECT_TRUE(plan.act);
    EXPECT_EQ(plan.currentFolder, row.path);
    EXPECT_EQ(plan.listedFolder, row.listed);
    EXPECT_EQ(plan.nodes, row.nodes);
  }
}

TEST_F(FolderOpening, APathOnNoVolumeSelectsTheTopNodeAndListsNothing) {
  for (const std::string& path : {std::string("/elsewhere/x/"), std::string("relative/x/"), std::string("x.tap")}) {
    const auto plan = planOpenFolder(path, t, {folder.path()});
    EXPECT_TRUE(plan.act) << path;
    EXPECT_TRUE(plan.nodes.empty()) << path;
    EXPECT_EQ(plan.listedFolder, "") << path;
  }
}

TEST_F(FolderOpening, TheSamePathDoesNothingEvenAfterTheFolderChanged) {
  const std::string open = t + "d/a/";
  EXPECT_FALSE(planOpenFolder(open, open, {folder.path()}).act);
  writeBytes(open + "new.tap", "x");
  EXPECT_FALSE(planOpenFolder(open, open, {folder.path()}).act);
  // Reloading forgets the current folder first, so the same path lists again.
  EXPECT_TRUE(planOpenFolder(open, "", {folder.path()}).act);
  // The comparison is exact: another spelling of the same folder opens it.
  EXPECT_TRUE(planOpenFolder(t + "d/a/x.tap", open, {folder.path()}).act);
}

TEST_F(FolderOpening, TheDeepestVolumeHoldingThePathIsItsTop) {
  const auto plan = planOpenFolder(t + "d/a/", "", {"/", folder.path(), t + "d"});
  EXPECT_EQ(plan.nodes, (std::vector<std::string>{t + "d/", t + "d/a/"}));
  // A volume at ".../d/a" does not hold ".../d/ab/".
  const auto sibling = planOpenFolder(t + "d/ab/", "", {"/", t + "d/a"});
  ASSERT_FALSE(sibling.nodes.empty());
  EXPECT_EQ(sibling.nodes.front(), "/");
  EXPECT_EQ(sibling.listedFolder, t + "d/");
}

TEST_F(FolderOpening, TheStoredDesignFolderOpensThatFolderWithOrWithoutItsSeparator) {
  struct Row {
    std::string stored;
    std::optional<std::string> initial;
  };
  const std::vector<Row> rows = {
      {"", std::nullopt},
      {"0", std::nullopt},                  // the default of the setting: no folder
      {t + "missing", std::nullopt},
      {t + "e", std::nullopt},              // a file
      {"d/a", std::nullopt},                // relative
      {t + "d/a", t + "d/a/"},
      {t + "d/a/", t + "d/a/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    const auto initial = initialFolderFrom(row.stored);
    EXPECT_EQ(initial, row.initial);
    if (initial) {
      EXPECT_EQ(planOpenFolder(*initial, "", {folder.path()}).listedFolder, *row.initial);
    }
  }
}

}  // namespace
