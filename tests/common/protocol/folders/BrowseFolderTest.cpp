/*
 * Tests BrowseFolder, which lists a root folder's subfolders and design files as fixed-width
 * listing entries, moves between folders at or below that root, maps short aliases back to long
 * names and resolves a requested name to a design file. Each test builds a temporary tree with the
 * fixture helpers, constructs BrowseFolder on its root, then checks list(), enter(), designFile(),
 * longNameOf() and atRoot(). Entries are compared through the first 12 bytes of the name field,
 * and byte 15 holds the attribute flags. Symlinks, FIFOs and folders removed or replaced after
 * being entered show that nothing outside the root is listed or served.
 */
#include "common/protocol/folders/BrowseFolder.h"

#include <gtest/gtest.h>


#include "tests/common/protocol/folders/FolderFixtures.h"

using namespace folders;
namespace fs = std::filesystem;

namespace {

// Reads the 12-byte short name: an 8-character base padded with spaces, a dot and a 3-character
// extension, e.g. "T000    .TAP".
std::string nameOf(const FolderListingEntry& entry) { return text(entry.name, 12); }

std::vector<std::string> namesOf(const std::vector<FolderListingEntry>& listing) {
  std::vector<std::string> names;
  for (const auto& entry : listing) names.push_back(nameOf(entry));
  return names;
}

}  // namespace

TEST(BrowseFolder, ThreeHundredTapFilesFillTheListingAfterTheFolders) {
  TempFolder root;
  for (int i = 0; i < 300; ++i) {
    // Dropping the first digit of 1000..1299 gives "000".."299", so the files are T000.TAP to
    // T299.TAP.
    std::string name = std::to_string(1000 + i);
    makeFile(root / ("T" + name.substr(1) + ".TAP"));
  }
  fs::create_directory(root / "ZFOLDER");
  fs::create_directory(root / "AFOLDER");
  makeFile(root / "DESIGN1.DST", dstWithLabel("LABEL"));

  const BrowseFolder browse(root.path());
  const auto listing = browse.list();
  // The listing stops at 256 entries: the two folders come first, then 254 TAP files (T000 to
  // T253), so the rest of the TAP files and the DST file after them are left out.
  ASSERT_EQ(listing.size(), 256u);
  EXPECT_EQ(nameOf(listing[0]), "AFOLDER     ");
  EXPECT_EQ(listing[0].name[15], FolderAttribute);
  EXPECT_EQ(nameOf(listing[1]), "ZFOLDER     ");
  EXPECT_EQ(nameOf(listing[2]), "T000    .TAP");
  EXPECT_EQ(listing[2].name[15], ArchiveAttribute);
  EXPECT_EQ(nameOf(listing[255]), "T253    .TAP");
  for (const auto& entry : listing) {
    EXPECT_NE(nameOf(entry), "..          ");
    EXPECT_NE(nameOf(entry), "DESIGN1 .DST");
    EXPECT_EQ(entry.label, (std::array<std::uint8_t, 16>{}));
  }
  // Checks the reply size for a full 256-entry listing, the largest listing a folder can produce.
  EXPECT_EQ(buildFolderListingReply(listing).size(), 8203u);
}

// The expected order shows kinds grouped as TAP, DST, DSB, DSZ, DAT, then U-kinds. A base name
// keeps its case while the extension is upper-cased, and files of other kinds or with no extension
// are left out.
TEST(BrowseFolder, ListsNamesLabelsAndAliasesAsMachinesExpect) {
  TempFolder root;
  makeFile(root / "DESIGN1.DST", dstWithLabel("DESIGN ONE LABEL"));
  makeFile(root / "My design.dst", dstWithLabel("NOT SHOWN"));
  makeFile(root / "short.dsb", "ABC");  // shorter than a label
  makeFile(root / "abc.Tap", dstWithLabel("TAP HAS NONE"));
  makeFile(root / "X.U01", dstWithLabel("U LABEL"));
  makeFile(root / "Y.uxy", dstWithLabel("UXY LABEL"));
  makeFile(root / "P.DAT", dstWithLabel("DAT LABEL"));
  makeFile(root / "Q.DSZ", dstWithLabel("DSZ LABEL"));
  makeFile(root / "notes.txt");
  makeFile(root / "README");

  const BrowseFolder browse(root.path());
  const auto listing = browse.list();
  EXPECT_EQ(namesOf(listing),
            (std::vector<std::string>{"abc     .TAP", "DESIGN1 .DST", "MYDESI~1.DST", std::string("short   .DSB"),
                                      "Q       .DSZ", "P       .DAT", std::string("X.U01\0\0\0\0\0\0\0", 12),
                                      "Y       .UXY"}));
  ASSERT_EQ(listing.size(), 8u);
  // TAP entries carry no label, and a file too short to hold one gives an all-zero label.
  EXPECT_EQ(listing[0].label, (std::array<std::uint8_t, 16>{}));
  EXPECT_EQ(text(listing[1].label), "DESIGN ONE LABEL");
  EXPECT_EQ(listing[2].label, (std::array<std::uint8_t, 16>{}));  // listed under its alias
  EXPECT_EQ(text(listing[3].label), std::string(16, '\0'));         // nothing after offset 3
  EXPECT_EQ(text(listing[4].label), "DSZ LABEL       ");
  EXPECT_EQ(text(listing[6].label), "U LABEL         ");

  // Aliases are looked up without regard to case, and only a long name that was actually given an
  // alias resolves, so DESIGN1.DST, an unlisted .txt file and an unused ~2 number all give an
  // empty string.
  EXPECT_EQ(browse.longNameOf("MYDESI~1.DST"), "My design.dst");
  EXPECT_EQ(browse.longNameOf("mydesi~1.dst"), "My design.dst");
  EXPECT_EQ(browse.longNameOf("DESIGN1.DST"), "");  // its own name is short
  EXPECT_EQ(browse.longNameOf("NOTES~1.TXT"), "");  // not something a machine is shown
  EXPECT_EQ(browse.longNameOf("MYDESI~2.DST"), "");
}

TEST(BrowseFolder, ReadOnlyFilesCarryTheReadOnlyBit) {
  TempFolder root;
  makeFile(root / "RO.TAP");
  fs::permissions(root / "RO.TAP", fs::perms::owner_read);
  const auto listing = BrowseFolder(root.path()).list();
  ASSERT_EQ(listing.size(), 1u);
  // Removing write permission adds the read-only bit to the archive bit in byte 15.
  EXPECT_EQ(listing[0].name[15], ArchiveAttribute | ReadOnlyAttribute);
}

TEST(BrowseFolder, EntersFoldersAndComesBackUpButNeverAboveTheRoot) {
  TempFolder root;
  fs::create_directories(root / "DESIGNS" / "INNER");
  fs::create_directories(root / "My Designs");
  makeFile(root / "DESIGNS" / "A.TAP");

  BrowseFolder browse(root.path());
  EXPECT_TRUE(browse.atRoot());
  // ".." at the root is accepted but leaves the position unchanged.
  EXPECT_TRUE(browse.enter(".."));
  EXPECT_TRUE(browse.atRoot());

  EXPECT_TRUE(browse.enter("DESIGNS"));
  EXPECT_EQ(browse.current(), fs::canonical(root / "DESIGNS"));
  auto names = namesOf(browse.list());
  // Below the root the listing starts with a ".." entry, and folders come before files.
  EXPECT_EQ(names, (std::vector<std::string>{"..          ", "INNER       ", "A       .TAP"}));

  // Folder names are matched without regard to case.
  EXPECT_TRUE(browse.enter("inner"));
  EXPECT_TRUE(browse.enter(".."));
  EXPECT_TRUE(browse.enter(".."));
  EXPECT_TRUE(browse.atRoot());

  // A folder whose long name has a space is entered through its alias.
  EXPECT_TRUE(browse.enter("MYDESI~1"));
  EXPECT_EQ(browse.current(), fs::canonical(root / "My Designs"));
  browse.goToRoot();
  EXPECT_TRUE(browse.atRoot());

  // An empty name is accepted and does not move, while an unknown name is refused and also leaves
  // the position unchanged.
  EXPECT_TRUE(browse.enter(""));
  EXPECT_TRUE(browse.atRoot());
  EXPECT_FALSE(browse.enter("MISSING"));
  EXPECT_TRUE(browse.atRoot());
}

// The root is outside/shared, and links from it lead to the enclosing folder, to /etc, to files
// outside and to files inside. Names with separators of either kind, absolute paths, "." and "..."
// are all refused even where a matching folder exists.
TEST(BrowseFolder, HostileRequestsStayInsideTheRoot) {
  TempFolder outside;
  makeFile(outside / "SECRET.DST", dstWithLabel("SECRET"));
  makeFile(outside / ".bashrc", "secret");
  fs::create_directories(outside / "shared" / "a" / "b");
  const fs::path rootPath = outside / "shared";
  makeFile(rootPath / "GOOD.DST", dstWithLabel("GOOD"));
  fs::create_directory_symlink(outside.path(), rootPath / "OUT");
  fs::create_directory_symlink("/etc", rootPath / "ETC");
  fs::create_symlink(outside / "SECRET.DST", rootPath / "LEAK.DST");
  fs::create_symlink(outside / ".bashrc", rootPath / "RC.TAP");
  fs::create_symlink(rootPath / "GOOD.DST", rootPath / "ALIAS.DST");
  fs::create_symlink(rootPath / "GOOD.DST", rootPath / "GOODLINK.TXT");
  fs::create_symlink(rootPath / "notes.txt", rootPath / "NOTE.TAP");
  makeFile(rootPath / "notes.txt", "not a design");
  fs::create_directory_symlink(".", rootPath / "LOOP");
  ASSERT_TRUE(makeFifo(rootPath / "PIPE.DST"));
  ASSERT_TRUE(makeFifo(rootPath / "a" / "PIPE.TAP"));

  BrowseFolder browse(rootPath);
  for (const char* name : {"../../..", "a/b", "/etc", "OUT", "ETC", "..\\..", ".", "a\\b", "...", "../a"}) {
    EXPECT_FALSE(browse.enter(name)) << name;
    EXPECT_TRUE(browse.atRoot()) << name;
  }
  // A name containing an embedded NUL byte is refused.
  EXPECT_FALSE(browse.enter(std::string("a\0b", 3)));

  // Nothing that leads outside is listed; the FIFO is skipped without blocking.
  const auto names = namesOf(browse.list());
  // LOOP is listed because it resolves to the root itself, and ALIAS.DST because it leads to a
  // design inside the root; GOODLINK.TXT has an unlisted extension and NOTE.TAP leads to a
  // non-design, so neither appears. Folder names keep their case.
  EXPECT_EQ(names, (std::vector<std::string>{"LOOP        ", "a           ", "ALIAS   .DST", "GOOD    .DST"}));

  for (const char* name : {"../../.bashrc", "../SECRET.DST", "LEAK.DST", "RC.TAP", "PIPE.DST", "notes.txt",
                           "NOTE.TAP", "/etc/passwd", "OUT/SECRET.DST", "a", "LOOP", ""}) {
    EXPECT_FALSE(browse.designFile(name)) << name;
    EXPECT_EQ(browse.longNameOf(name), "") << name;
  }
  EXPECT_EQ(browse.designFile("GOOD.DST"), fs::canonical(rootPath / "GOOD.DST"));
  // designFile returns the canonical target, so a link and its target resolve to the same path.
  EXPECT_EQ(browse.designFile("ALIAS.DST"), fs::canonical(rootPath / "GOOD.DST"));

  // The loop is a folder inside the root: entering it goes nowhere new.
  EXPECT_TRUE(browse.enter("LOOP"));
  EXPECT_TRUE(browse.atRoot());

  // Inside "a", the FIFO PIPE.TAP is neither listed nor served.
  EXPECT_TRUE(browse.enter("a"));
  EXPECT_EQ(namesOf(browse.list()), (std::vector<std::string>{"..          ", "b           "}));
  EXPECT_FALSE(browse.designFile("PIPE.TAP"));
}

// After its folder is deleted the current position lists nothing. Going up succeeds, and the root
// is then empty because GONE was its only content.
TEST(BrowseFolder, AFolderThatVanishesListsNothing) {
  TempFolder root;
  fs::create_directories(root / "GONE");
  makeFile(root / "GONE" / "A.TAP");
  BrowseFolder browse(root.path());
  ASSERT_TRUE(browse.enter("GONE"));
  fs::remove_all(root / "GONE");
  EXPECT_TRUE(browse.list().empty());
  EXPECT_FALSE(browse.designFile("A.TAP"));
  EXPECT_TRUE(browse.enter(".."));
  EXPECT_EQ(browse.list().size(), 0u);
}

// The entered folder is swapped for a link to the enclosing folder. Listing and lookup then return
// nothing, so the containment check is made at the time of use, not only when entering.
TEST(BrowseFolder, AFolderReplacedByALinkOutsideIsNotFollowed) {
  TempFolder outside;
  makeFile(outside / "SECRET.TAP");
  fs::create_directories(outside / "shared" / "SUB");
  makeFile(outside / "shared" / "SUB" / "A.TAP");
  BrowseFolder browse(outside / "shared");
  ASSERT_TRUE(browse.enter("SUB"));
  fs::remove_all(outside / "shared" / "SUB");
  fs::create_directory_symlink(outside.path(), outside / "shared" / "SUB");
  EXPECT_TRUE(browse.list().empty());
  EXPECT_FALSE(browse.designFile("SECRET.TAP"));
}

// A default-constructed browser, a root that is a regular file and a missing root all report no
// root.
TEST(BrowseFolder, WithoutARootNothingIsServed) {
  BrowseFolder none;
  EXPECT_FALSE(none.hasRoot());
  EXPECT_TRUE(none.list().empty());
  EXPECT_FALSE(none.enter("x"));
  EXPECT_FALSE(none.designFile("A.TAP"));

  TempFolder root;
  makeFile(root / "file.txt");
  EXPECT_FALSE(BrowseFolder(root / "file.txt").hasRoot());
  EXPECT_FALSE(BrowseFolder(root / "missing").hasRoot());
}

// fileNameField pads the base to 8 characters, upper-cases the extension and zero-fills bytes 12
// to 14, and byte 15 holds the attribute. For the U-kinds it writes the name unchanged.
// folderNameField cuts a long name to 12 characters and pads short ones with spaces.
TEST(BrowseFolder, NameFieldsFollowTheListingRule) {
  EXPECT_EQ(text(fileNameField("DESIGN1.DST", "DST", 0x20), 12), "DESIGN1 .DST");
  EXPECT_EQ(text(fileNameField("a.dst", "DST", 0x20), 12), "a       .DST");
  EXPECT_EQ(text(fileNameField("ABCDEFGH.DST", "DST", 0x20), 12), "ABCDEFGH.DST");
  EXPECT_EQ(text(fileNameField("A.U01", "UXY", 0x20), 12), std::string("A.U01\0\0\0\0\0\0\0", 12));
  auto field = fileNameField("A.TAP", "TAP", 0x21);
  EXPECT_EQ(field[12], 0);
  EXPECT_EQ(field[13], 0);
  EXPECT_EQ(field[14], 0);
  EXPECT_EQ(field[15], 0x21);
  EXPECT_EQ(text(folderNameField("..", 0x10), 12), "..          ");
  EXPECT_EQ(text(folderNameField("ABCDEFGH.XYZW", 0x10), 12), "ABCDEFGH.XYZ");
}
