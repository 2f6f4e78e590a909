/*
 * Checks listDesignFolder, which reads one folder and returns only its design files and
 * subfolders, each with its kind, size, attributes and last access, sorted folders first and then
 * by name without regard to case. namesOf and entryNamed pull the names or one entry out of a
 * FolderListing. The cases include a FIFO that must not be opened, a sparse file whose size needs
 * more than 32 bits, links, and folders that cannot be read, reported through error and errorText.
 * The text forms come from sizeText, attributeText and dateText.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QLocale>

#include <cerrno>
#include <string>
#include <vector>

#include "lan/designs/browser/DesignListing.h"
#include "tests/lan/designs/browser/BrowserTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using browser::ListedEntry;
using browser::listDesignFolder;

std::vector<std::string> namesOf(const browser::FolderListing& listing) {
  std::vector<std::string> names;
  for (const auto& entry : listing.entries) names.push_back(entry.name);
  return names;
}

// The pointer leads into listing and is valid only while it lives; a missing name gives nullptr.
const ListedEntry* entryNamed(const browser::FolderListing& listing, const std::string& name) {
  for (const auto& entry : listing.entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

// The folder of the issue: three designs in odd letter cases, a text file, a folder with a
// design's name, a FIFO with a design's name and a sparse design of just over 4 GiB.
class ListingFixture : public ::testing::Test {
 protected:
  // x.txt is no design and p.tap is a FIFO, so neither may be listed, while sub.tap is listed as a
  // folder despite its extension.
  void SetUp() override {
    writeBytes(folder / "A.TAP", std::string(10, 'a'));
    writeBytes(folder / "b.dst", std::string(512, 'b'));
    writeBytes(folder / "c.Dsz", std::string(3, 'c'));
    writeBytes(folder / "x.txt", "not a design");
    std::filesystem::create_directory(folder / "sub.tap");
    ASSERT_EQ(::mkfifo((folder / "p.tap").c_str(), 0644), 0);
    writeBytes(folder / "big.dst", "");
    // Resizing an empty file makes it sparse, so the 4 GiB take hardly any disk.
    std::filesystem::resize_file(folder / "big.dst", BigSize);
  }

  // (4 << 30) + 1 = 4294967297, one past what 32 bits can hold; a size cut to 32 bits would read
  // as 1.
  static constexpr std::uint64_t BigSize = (std::uint64_t{4} << 30) + 1;
  TempFolder folder;
};

TEST_F(ListingFixture, ListsExactlyTheDesignsAndTheFolderSortedByName) {
  // Were the FIFO opened, this would wait for a writer for ever.
  const auto listing = listDesignFolder(folder.path());
  ASSERT_TRUE(listing.ok());
  // Folders first, then the files, each by name.
  EXPECT_EQ(namesOf(listing), (std::vector<std::string>{"sub.tap", "A.TAP", "b.dst", "big.dst", "c.Dsz"}));
}

TEST_F(ListingFixture, EachEntryCarriesItsKindSizeAndAttributes) {
  const auto listing = listDesignFolder(folder.path());
  struct Row {
    const char* name;
    bool isFolder;
    DesignFileKind kind;
    std::uint64_t size;
    const char* size_text;
    const char* attributes;
  };
  // Attribute texts are padded to ten characters; the folder is listed with kind Tap, taken from
  // its name, and size 0.
  const Row rows[] = {
      {"A.TAP", false, DesignFileKind::Tap, 10, "10", "Normal    "},
      {"b.dst", false, DesignFileKind::Dst, 512, "512", "Normal    "},
      {"big.dst", false, DesignFileKind::Dst, BigSize, "4294967297", "Normal    "},
      {"c.Dsz", false, DesignFileKind::Dsz, 3, "3", "Normal    "},
      {"sub.tap", true, DesignFileKind::Tap, 0, "0", "Folder    "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ListedEntry* entry = entryNamed(listing, row.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->isFolder, row.isFolder);
    EXPECT_EQ(entry->kind, row.kind);
    EXPECT_EQ(entry->size, row.size);
    EXPECT_EQ(browser::sizeText(*entry), row.size_text);
    EXPECT_EQ(browser::attributeText(*entry), row.attributes);
  }
}

TEST_F(ListingFixture, TheDateIsTheLastAccessNotTheLastWrite) {
  // Access on 2001-09-09 01:46:40 UTC, write a day later.
  const timespec times[2] = {{1000000000, 0}, {1000086400, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "b.dst").c_str(), times, 0), 0);
  const auto listing = listDesignFolder(folder.path());
  const ListedEntry* entry = entryNamed(listing, "b.dst");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->lastAccess.has_value());
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(entry->lastAccess->time_since_epoch()).count(),
            1000000000);
  // The expected date is formatted from the same instant in local time with the system locale's
  // short date, and only the start of the text is compared, so the test holds in any time zone and
  // locale.
  const QDateTime local = QDateTime::fromSecsSinceEpoch(1000000000);
  const QString text = browser::dateText(*entry);
  EXPECT_TRUE(text.startsWith(QLocale::system().toString(local.date(), QLocale::ShortFormat))) << text.toStdString();
}

TEST(DesignListing, AttributeTextsOfTheLinuxCounterparts) {
  struct Row {
    bool isFolder, hidden, readOnly;
    const char* text;
  };
  // Each set attribute adds its ten-character word in the order folder, hidden, read only;
  // "Normal" appears only when none is set.
  const Row rows[] = {
      {false, false, false, "Normal    "},
      {true, false, false, "Folder    "},
      {false, true, false, "Hidden    "},
      {false, false, true, "Read only "},
      {false, true, true, "Hidden    Read only "},
      {true, true, true, "Folder    Hidden    Read only "},
  };
  for (const Row& row : rows) {
    ListedEntry entry;
    entry.isFolder = row.isFolder;
    entry.hidden = row.hidden;
    entry.readOnly = row.readOnly;
    EXPECT_EQ(browser::attributeText(entry), row.text);
  }
}

TEST(DesignListing, HiddenAndReadOnlyDesignsAreMarked) {
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  writeBytes(folder / ".h.tap", "x");
  writeBytes(folder / "r.tap", "x");
  ::chmod((folder / "r.tap").c_str(), 0444);
  // Root may write anything: the user's view is that of an ordinary user.
  const int marks = asOrdinaryUser([&] {
    const auto listing = listDesignFolder(folder.path());
    const ListedEntry* hidden = entryNamed(listing, ".h.tap");
    const ListedEntry* readOnly = entryNamed(listing, "r.tap");
    if (!hidden || !readOnly) return 99;
    // Bit 1: a leading dot marks a design hidden; bit 2: a file the user cannot write is read
    // only; bit 4 would show r.tap wrongly marked hidden.
    return (hidden->hidden ? 1 : 0) | (readOnly->readOnly ? 2 : 0) | (readOnly->hidden ? 4 : 0);
  });
  EXPECT_EQ(marks, 1 | 2);
}

TEST(DesignListing, FoldersComeFirstAndNamesSortWithoutRegardToCase) {
  TempFolder folder;
  for (const char* name : {"b.tap", "B2.tap", "a.DST", "C.dsb", "A.tap", "_z.tap"}) writeBytes(folder / name, "x");
  std::filesystem::create_directory(folder / "z.tap");
  // The folder first, then the files in ASCII order of their names with capitals read as small
  // letters ('_' comes before 'a').
  EXPECT_EQ(namesOf(listDesignFolder(folder.path())),
            (std::vector<std::string>{"z.tap", "_z.tap", "a.DST", "A.tap", "b.tap", "B2.tap", "C.dsb"}));
  EXPECT_TRUE(browser::browserNameLess("A.tap", "a.tap"));  // only case differs: by bytes
  EXPECT_FALSE(browser::browserNameLess("a.tap", "A.tap"));
}

TEST(DesignListing, AFolderThatCannotBeReadGivesItsErrorAndNoEntries) {
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  writeBytes(folder / "not-a-folder.tap", "x");
  std::filesystem::create_directory(folder / "closed");
  writeBytes(folder / "closed" / "in.tap", "x");
  ::chmod((folder / "closed").c_str(), 0);
  struct Row {
    std::filesystem::path path;
    int error;
  };
  ASSERT_EQ(::mkfifo((folder / "fifo.tap").c_str(), 0644), 0);
  // A FIFO is refused as no folder, without waiting for a writer.
  const Row rows[] = {{folder / "missing", ENOENT}, {folder / "not-a-folder.tap", ENOTDIR}, {folder / "fifo.tap", ENOTDIR}};
  for (const Row& row : rows) {
    const auto listing = listDesignFolder(row.path);
    EXPECT_EQ(listing.error, row.error) << row.path;
    EXPECT_FALSE(listing.errorText.empty());
    EXPECT_TRUE(listing.entries.empty());
  }
  // Root could read the closed folder, so it is listed as an ordinary user; its mode is restored
  // after the call.
  const int closed = asOrdinaryUser([&] { return listDesignFolder(folder / "closed").error; });
  ::chmod((folder / "closed").c_str(), 0755);
  EXPECT_EQ(closed, EACCES);
}

TEST(DesignListing, LinksCountAsWhatTheyLeadToAndDanglingOnesAreLeftOut) {
  TempFolder folder;
  writeBytes(folder / "real.dst", "12345");
  std::filesystem::create_symlink(folder / "real.dst", folder / "link.tap");
  std::filesystem::create_symlink(folder / "nowhere.dst", folder / "dangling.tap");
  const auto listing = listDesignFolder(folder.path());
  // link.tap leads to a design, so it is listed under its own name and sorts before real.dst;
  // dangling.tap leads nowhere and is left out.
  EXPECT_EQ(namesOf(listing), (std::vector<std::string>{"link.tap", "real.dst"}));
  // The link's size is that of real.dst, the file it leads to.
  EXPECT_EQ(listing.entries.front().size, 5u);
}

}  // namespace
