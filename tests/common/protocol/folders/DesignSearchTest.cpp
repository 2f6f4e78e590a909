/*
 * Tests findDesignByName, which counts the designs matching a base name or a whole name and
 * reports the path found. It walks an access folder tree, or, when a search list is given, checks
 * only the list's paths, and each path must still lead to a design of a listed kind inside that
 * folder. The helpers walkFiles, findByBaseName and scanDesignFolder are tested too, along with
 * writeSearchList and readSearchList, which save a scan to a file and load it back. The SearchTree
 * fixture builds a shared tree containing links that lead out, loops, a FIFO, non-design files and
 * a folder with a design extension.
 */
#include "common/protocol/folders/DesignSearch.h"

#include <gtest/gtest.h>

#include "common/protocol/folders/SearchListFile.h"
#include "tests/common/protocol/folders/FolderFixtures.h"

using namespace folders;
namespace fs = std::filesystem;

namespace {

// A shared tree with a few traps in it.
struct SearchTree {
  TempFolder outside;
  fs::path root;

  SearchTree() {
    root = outside / "shared";
    makeFile(root / "ABC.TAP");
    makeFile(root / "sub" / "abc.dst");
    makeFile(root / "sub" / "deeper" / "Other.DSB");
    makeFile(root / "id_rsa", "key");
    makeFile(root / "id_rsa.pub", "key");
    makeFile(root / "abc.txt");
    fs::create_directories(root / "FOLDER.TAP");
    makeFile(outside / "SECRET.TAP");
    fs::create_symlink(outside / "SECRET.TAP", root / "secret.tap");
    fs::create_directory_symlink(outside.path(), root / "out");
    fs::create_directory_symlink("..", root / "sub" / "loop");
    fs::create_directory_symlink(root / "sub", root / "sub" / "deeper" / "back");
    makeFifo(root / "sub" / "FIFO.TAP");
    // The root is made canonical only after the tree is built, so that expected paths compare
    // equal to the canonical paths the search returns.
    root = fs::canonical(root);
  }
};

}  // namespace

// "ABC" matches ABC.TAP and sub/abc.dst, giving 2. abc.txt is not a design, FOLDER.TAP is a folder
// and secret.tap leads outside, so none of them count.
TEST(DesignSearch, BaseNameFindsEveryDesignKindInAnyCase) {
  SearchTree tree;
  SearchResult result = findDesignByName(tree.root, std::nullopt, "ABC");
  EXPECT_EQ(result.count, 2);
  result = findDesignByName(tree.root, std::nullopt, "other");
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(result.found, tree.root / "sub" / "deeper" / "Other.DSB");
}

// A whole name matches exactly one file, and its extension is compared without regard to case.
TEST(DesignSearch, ExactNameFindsOneFile) {
  SearchTree tree;
  SearchResult result = findDesignByName(tree.root, std::nullopt, "ABC.TAP");
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(result.found, tree.root / "ABC.TAP");
  EXPECT_EQ(findDesignByName(tree.root, std::nullopt, "abc.DST").count, 1);
}

TEST(DesignSearch, HostileNamesFindNothing) {
  SearchTree tree;
  // Path parts, wildcards, the empty name, non-designs, folders, links that lead out and FIFOs all
  // give a count of 0.
  for (const char* name : {"id_rsa", "id_rsa.pub", "abc.txt", "FOLDER.TAP", "SECRET.TAP", "secret", "FIFO.TAP",
                           "FIFO", "../SECRET.TAP", "out/SECRET.TAP", "", "/etc/passwd", "*", "*.TAP"}) {
    EXPECT_EQ(findDesignByName(tree.root, std::nullopt, name).count, 0) << name;
  }
}

// One kind rule with the listing: a whole name finds ".dat" and ".u**" files as well, in the
// tree and in the search list; a name without extension finds designs only; a link under a
// listed name must lead to a listed kind.
TEST(DesignSearch, WholeNameFindsTheKindsTheListingLists) {
  SearchTree tree;
  makeFile(tree.root / "sub" / "Order1.dat");
  makeFile(tree.root / "PANEL.U01");
  makeFile(tree.root / "notes.txt");
  fs::create_symlink(tree.root / "notes.txt", tree.root / "notes.dat");
  const std::vector<std::string> list{(tree.root / "sub" / "Order1.dat").string(), (tree.root / "PANEL.U01").string(),
                                      (tree.root / "notes.dat").string()};
  const struct {
    const char* name;
    int count;
  } cases[] = {{"ORDER1.DAT", 1}, {"panel.u01", 1}, {"Order1", 0}, {"PANEL", 0}, {"notes.dat", 0}, {"notes.txt", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(findDesignByName(tree.root, std::nullopt, c.name).count, c.count) << "tree " << c.name;
    EXPECT_EQ(findDesignByName(tree.root, list, c.name).count, c.count) << "list " << c.name;
  }
  EXPECT_EQ(findDesignByName(tree.root, std::nullopt, "order1.DAT").found, tree.root / "sub" / "Order1.dat");
}

TEST(DesignSearch, NoAccessFolderFindsNothing) {
  SearchTree tree;
  // Without an access folder nothing is found, even when the list names an existing design.
  EXPECT_EQ(findDesignByName(std::nullopt, std::nullopt, "ABC").count, 0);
  EXPECT_EQ(findDesignByName(std::nullopt, std::vector<std::string>{(tree.root / "ABC.TAP").string()}, "ABC").count,
            0);
}

TEST(DesignSearch, LinksBackUpTheTreeAreNotWalked) {
  SearchTree tree;
  int visits = 0;
  // The visitor is called for every regular file, designs or not.
  walkFiles(tree.root, [&](const fs::path&, std::string_view, const fs::path*) { ++visits; });
  // ABC.TAP, id_rsa, id_rsa.pub, abc.txt, abc.dst, Other.DSB; the link out and the FIFO do not count.
  EXPECT_EQ(visits, 6);
}

TEST(DesignSearch, ACancelledWalkStops) {
  SearchTree tree;
  std::atomic<bool> cancel{true};
  // The cancel flag is already set before the call, so the walk returns no matches.
  EXPECT_EQ(findDesignByName(tree.root, std::nullopt, "ABC", &cancel).count, 0);
}

TEST(DesignSearch, WalkStopsAtItsDepthLimit) {
  TempFolder root;
  fs::path deep = root.path();
  // The design sits MaxWalkDepth + 5 levels down, which is past the limit, while SHALLOW.TAP is
  // one level down.
  for (int i = 0; i < MaxWalkDepth + 5; ++i) deep /= "d";
  makeFile(deep / "DEEP.TAP");
  makeFile(root / "d" / "SHALLOW.TAP");
  EXPECT_EQ(findByBaseName(fs::canonical(root.path()), "SHALLOW").count, 1);
  EXPECT_EQ(findByBaseName(fs::canonical(root.path()), "DEEP").count, 0);
}

TEST(DesignSearch, SearchListIsUsedInsteadOfTheTree) {
  SearchTree tree;
  const std::vector<std::string> list{
      (tree.root / "sub" / "abc.dst").string(),
      (tree.root / "gone" / "abc.tap").string(),     // stale: no longer there
      (tree.outside / "SECRET.TAP").string(),        // outside the access folder
      (tree.root / "secret.tap").string(),           // a link leading outside
      (tree.root / "abc.txt").string(),              // not a design
      (tree.root / "FOLDER.TAP").string(),           // a folder
      (tree.root / "sub" / "FIFO.TAP").string(),     // a FIFO
      (tree.root / "sub" / ".." / ".." / "SECRET.TAP").string(),
      "relative/abc.tap",
  };
  // Of all the list entries, only sub/abc.dst survives the checks, so the count is 1.
  SearchResult result = findDesignByName(tree.root, list, "ABC");
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(result.found, tree.root / "sub" / "abc.dst");
  EXPECT_EQ(findDesignByName(tree.root, list, "abc.DST").count, 1);
  EXPECT_EQ(findDesignByName(tree.root, list, "SECRET").count, 0);
  EXPECT_EQ(findDesignByName(tree.root, list, "FIFO").count, 0);
  // The list answers alone: a design that is only in the tree is not found.
  EXPECT_EQ(findDesignByName(tree.root, list, "Other").count, 0);
  // An empty list is not the same as having no list: it finds nothing rather than falling back to
  // the tree.
  EXPECT_EQ(findDesignByName(tree.root, std::vector<std::string>{}, "ABC").count, 0);
}

TEST(DesignSearch, ScanListsDesignsFolderByFolderInNameOrder) {
  TempFolder root;
  makeFile(root / "B.TAP");
  makeFile(root / "A.dst");
  makeFile(root / "a" / "C.DSZ");
  makeFile(root / "a" / "notes.txt");
  makeFile(root / "b" / "D.dsb");
  makeFile(root / "Z.DAT");
  fs::create_directory_symlink(root.path(), root / "a" / "up");
  const fs::path canonical = fs::canonical(root.path());
  // Files in each folder come first, sorted by name, and subfolders follow in name order.
  // notes.txt and Z.DAT are left out, and the link back up the tree is not followed.
  EXPECT_EQ(scanDesignFolder(canonical),
            (std::vector<std::string>{(canonical / "A.dst").string(), (canonical / "B.TAP").string(),
                                      (canonical / "a" / "C.DSZ").string(), (canonical / "b" / "D.dsb").string()}));
}

TEST(DesignSearch, ScannedListFindsWhatTheTreeFinds) {
  SearchTree tree;
  const fs::path file = tree.outside / "Design_DB.txt";
  // The scan is written outside the root and read back, and reading yields an optional list of
  // lines.
  ASSERT_TRUE(writeSearchList(file, scanDesignFolder(tree.root)));
  auto lines = readSearchList(file);
  ASSERT_TRUE(lines);
  // For each name, the search through the saved list must give the same count as the tree walk.
  for (const char* name : {"ABC", "ABC.TAP", "other", "SECRET", "id_rsa", "FIFO.TAP"})
    EXPECT_EQ(findDesignByName(tree.root, lines, name).count, findDesignByName(tree.root, std::nullopt, name).count)
        << name;
}
