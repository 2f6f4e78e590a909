/*
 * Exercises the browser's rename, delete and copy of design files together with their .zv1
 * sidecars, and the reading of paste sources from clipboard data. Each test builds a temporary
 * folder from a Folder map with make, calls one browser operation, then compares the returned
 * notice and a snapshot of the folder with what is expected. Table tests give every row its own
 * fresh TempFolder, so no row sees another's files. Refusals of the file system come from running
 * the call through asOrdinaryUser after changing permissions, which are put back before the
 * snapshot reads the files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QMimeData>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lan/designs/browser/DesignFileOperations.h"
#include "tests/lan/designs/browser/BrowserTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using browser::FileNotice;
namespace fs = std::filesystem;

using Folder = std::map<std::string, std::string>;  // name -> bytes; "name/" for a folder

// A sidecar as the format has it: 3072 bytes beginning 55 AA 55 AA, the 8-character name at
// 240, "TAP" at 248; a few marked bytes show that the rest is carried through.
std::string sidecar(const std::string& name) {
  // Every byte not set below stays zero. The name field is the name plus eight spaces cut to eight
  // characters, so sidecar("AB") holds "AB" followed by six spaces, and a name of nine or more
  // characters would lose its tail.
  std::string bytes(3072, '\0');
  bytes[0] = '\x55';
  bytes[1] = '\xAA';
  bytes[2] = '\x55';
  bytes[3] = '\xAA';
  bytes[20] = '\x07';
  bytes.replace(240, 8, (name + "        ").substr(0, 8));
  bytes.replace(248, 3, "TAP");
  bytes[1024] = '\x21';
  bytes[3071] = '\x5A';
  return bytes;
}

// Overwrites only the eight-byte name field and keeps every other byte, so an expected sidecar
// after a rename is the old one with its new name. The field must come already padded, since the
// array of 9 also holds the terminating zero.
std::string withName(std::string bytes, const char (&field)[9]) {
  bytes.replace(240, 8, field, 8);
  return bytes;
}

// A name ending in '/' becomes a folder, made with its parents; any other name is written as a
// file. In the map, "sub.tap/" sorts before "sub.tap/in.tap" because it is a prefix, so the folder
// exists before the file inside it is written.
void make(const fs::path& folder, const Folder& entries) {
  for (const auto& [name, bytes] : entries) {
    if (name.back() == '/') fs::create_directories(folder / name);
    else writeBytes(folder / name, bytes);
  }
}

// Reads only the top level, not the tree below: a folder appears as its name with '/' and an empty
// string, and a file as its name and full contents. A comparison therefore catches changed bytes
// as well as added or missing names.
Folder snapshot(const fs::path& folder) {
  Folder entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) entries[name + "/"] = "";
    else entries[name] = readBytes(entry.path());
  }
  return entries;
}

// Two different contents, so a design that ends up in another's place shows in the snapshot.
const std::string Design = "design bytes";
const std::string Other = "another design";

// ---- Rename -------------------------------------------------------------------------------

TEST(RenameDesign, TheTableOfCases) {
  struct Row {
    const char* name;
    Folder before;
    std::string design;
    std::string newName;
    FileNotice notice;
    Folder after;  // empty: the folder as before
  };
  // A rename replaces only the stem and keeps the design's extension as written ("AB.DST" becomes
  // "c.DST"), while the new sidecar is always lower-case .zv1 with its name field rewritten. A
  // name collides with an existing design or sidecar of that stem in any case of .zv1, and with
  // its own old stem. Names that are empty, hold a folder, start with a dot or exceed eight
  // characters are invalid.
  const std::vector<Row> rows = {
      {"with its sidecar", {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}, "AB.tap", "C", FileNotice::None,
       {{"C.tap", Design}, {"C.zv1", withName(sidecar("AB"), "C       ")}}},
      {"a full-length name", {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}, "AB.tap", "LONGNAME", FileNotice::None,
       {{"LONGNAME.tap", Design}, {"LONGNAME.zv1", withName(sidecar("AB"), "LONGNAME")}}},
      {"without a sidecar", {{"AB.tap", Design}}, "AB.tap", "C", FileNotice::None, {{"C.tap", Design}}},
      {"a sidecar in capitals; the new one is .zv1", {{"AB.DST", Design}, {"AB.ZV1", sidecar("AB")}}, "AB.DST", "c",
       FileNotice::None, {{"c.DST", Design}, {"c.zv1", withName(sidecar("AB"), "c       ")}}},
      {"onto an existing design", {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}, {"C.tap", Other}}, "AB.tap", "C",
       FileNotice::PatternNameExists, {}},
      {"onto another design's sidecar", {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}, {"C.dst", Other},
                                          {"C.zv1", sidecar("C")}},
       "AB.tap", "C", FileNotice::PatternNameExists, {}},
      {"onto another design's sidecar in capitals", {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}, {"C.dst", Other},
                                                     {"C.ZV1", sidecar("C")}},
       "AB.tap", "C", FileNotice::PatternNameExists, {}},
      {"onto a sidecar of no design, having none", {{"AB.tap", Design}, {"C.zv1", sidecar("C")}}, "AB.tap", "C",
       FileNotice::PatternNameExists, {}},
      {"to the same name", {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}, "AB.tap", "AB",
       FileNotice::PatternNameExists, {}},
      {"an empty name", {{"AB.tap", Design}}, "AB.tap", "", FileNotice::InvalidName, {}},
      {"a name with a folder", {{"AB.tap", Design}, {"sub/", ""}}, "AB.tap", "sub/C", FileNotice::InvalidName, {}},
      {"a hidden name", {{"AB.tap", Design}}, "AB.tap", ".C", FileNotice::InvalidName, {}},
      {"a name of nine characters", {{"AB.tap", Design}}, "AB.tap", "NINECHARS", FileNotice::InvalidName, {}},
      {"a folder item", {{"sub.tap/", ""}}, "sub.tap", "C", FileNotice::NotADesignFile, {}},
      {"a design that is gone", {{"C.tap", Other}}, "AB.tap", "D", FileNotice::SourceMissing, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    make(folder.path(), row.before);
    const auto result = browser::renameDesignFile(folder / row.design, row.newName);
    // The detail is printed only on a mismatch, to show the reason behind an unexpected notice.
    EXPECT_EQ(result.notice, row.notice) << result.detail;
    // An empty after means no change at all: every refused rename must leave both the design and
    // any sidecar as they were.
    EXPECT_EQ(snapshot(folder.path()), row.after.empty() ? row.before : row.after);
  }
}

TEST(RenameDesign, TheResultNamesTheNewPathAndTheSidecar) {
  TempFolder folder;
  make(folder.path(), {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}});
  // The sidecar under its new name is a new file: it keeps the permissions the old one had.
  ASSERT_EQ(::chmod((folder / "AB.zv1").c_str(), 0604), 0);
  const auto result = browser::renameDesignFile(folder / "AB.tap", "C");
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.newPath, folder / "C.tap");
  EXPECT_TRUE(result.companionRenamed);
  // Only the permission bits are compared, through the mask 07777, because st_mode also carries
  // the file type.
  struct stat status {};
  ASSERT_EQ(::stat((folder / "C.zv1").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
}

TEST(RenameDesign, ASidecarThatCannotBeCarriedAlongUndoesTheDesignsRename) {
  // The design may be renamed but its sidecar cannot be read: the design must not end up
  // renamed without it.
  TempFolder folder;
  make(folder.path(), {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}});
  // As root the child would be allowed everything, so the design is given to uid and gid 65534 in
  // a sticky folder, which lets the child move the design but not read the sidecar.
  if (::geteuid() == 0) {
    // A sticky folder where the ordinary user owns the design but not the sidecar.
    ::chmod(folder.path().c_str(), 01777);
    ASSERT_EQ(::chown((folder / "AB.tap").c_str(), 65534, 65534), 0);
  }
  ::chmod((folder / "AB.zv1").c_str(), 0);
  const int notice = asOrdinaryUser([&] {
    return static_cast<int>(browser::renameDesignFile(folder / "AB.tap", "C").notice);
  });
  ::chmod(folder.path().c_str(), 0755);
  ::chmod((folder / "AB.zv1").c_str(), 0644);
  // SystemError together with an unchanged snapshot shows that the design's rename was taken back
  // once the sidecar could not be carried along.
  EXPECT_EQ(notice, static_cast<int>(FileNotice::SystemError));
  // The snapshot reads the sidecar's bytes, which needs the permissions restored just above.
  EXPECT_EQ(snapshot(folder.path()), (Folder{{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}));
}

// ---- Delete -------------------------------------------------------------------------------

TEST(DeleteDesign, TheTableOfCases) {
  struct Row {
    const char* name;
    Folder before;
    std::string design;
    FileNotice notice;
    Folder after;
  };
  // Unlike the rename table, after is always spelled out here: an empty map means the folder must
  // end empty. A deletion removes the design and a sidecar of the same stem in either case of
  // .zv1, never another design's sidecar, and a refusal changes nothing, not even inside a folder
  // item.
  const std::vector<Row> rows = {
      {"with its sidecar", {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}, {"X.tap", Other}}, "AB.tap",
       FileNotice::None, {{"X.tap", Other}}},
      {"a sidecar in capitals", {{"AB.dst", Design}, {"AB.ZV1", sidecar("AB")}}, "AB.dst", FileNotice::None, {}},
      {"without a sidecar", {{"AB.tap", Design}, {"X.zv1", sidecar("X")}}, "AB.tap", FileNotice::None,
       {{"X.zv1", sidecar("X")}}},
      {"a folder item keeps its whole tree", {{"sub.tap/", ""}, {"sub.tap/in.tap", Design}}, "sub.tap",
       FileNotice::NotADesignFile, {{"sub.tap/", ""}}},
      {"a design that is gone", {{"AB.zv1", sidecar("AB")}}, "AB.tap", FileNotice::SourceMissing,
       {{"AB.zv1", sidecar("AB")}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    make(folder.path(), row.before);
    const auto result = browser::deleteDesignFile(folder / row.design);
    EXPECT_EQ(result.notice, row.notice) << result.detail;
    EXPECT_EQ(snapshot(folder.path()), row.after);
  }
}

// A FIFO with a design's name is refused as no design and stays in place; opening it for reading
// would wait for a writer.
TEST(DeleteDesign, AFifoIsRefusedWithoutBeingOpened) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "p.tap").c_str(), 0644), 0);
  EXPECT_EQ(browser::deleteDesignFile(folder / "p.tap").notice, FileNotice::NotADesignFile);
  EXPECT_TRUE(fs::exists(folder / "p.tap"));
}

// Only the link goes; real.tap keeps its bytes. A link left behind would show in the snapshot,
// which follows links when it reads.
TEST(DeleteDesign, ALinkGoesButNotWhatItLeadsTo) {
  TempFolder folder;
  make(folder.path(), {{"real.tap", Design}});
  fs::create_symlink(folder / "real.tap", folder / "link.tap");
  EXPECT_TRUE(browser::deleteDesignFile(folder / "link.tap").ok());
  EXPECT_EQ(snapshot(folder.path()), (Folder{{"real.tap", Design}}));
}

TEST(DeleteDesign, ADesignThatCannotBeDeletedKeepsItsSidecar) {
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  make(folder.path(), {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}});
  if (::geteuid() == 0) {
    // A sticky folder: the ordinary user may remove the sidecar, which is his, but not the
    // design, which is root's. Deleting the sidecar anyway would show.
    ::chmod(folder.path().c_str(), 01777);
    ASSERT_EQ(::chown((folder / "AB.zv1").c_str(), 65534, 65534), 0);
  } else {
    ::chmod(folder.path().c_str(), 0555);
  }
  // The results are packed into bits: 1 for SystemError, 2 if the design was deleted, 4 if the
  // sidecar was. The expected value 1 means an error with neither file gone, so the sidecar is
  // kept whenever its design could not be removed.
  const int outcome = asOrdinaryUser([&] {
    const auto result = browser::deleteDesignFile(folder / "AB.tap");
    return (result.notice == FileNotice::SystemError ? 1 : 0) | (result.designDeleted ? 2 : 0) |
           (result.companionDeleted ? 4 : 0);
  });
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(outcome, 1);
  EXPECT_EQ(snapshot(folder.path()), (Folder{{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}));
}

// ---- Copy ---------------------------------------------------------------------------------

class CopyDesigns : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(source);
    fs::create_directories(target);
  }

  // Answers every overwrite question with `answer` and records the questions.
  browser::OverwriteQuestion answering(bool answer) {
    // The lambda captures this, so the question it returns must not outlive the fixture; every
    // call appends the existing target path to asked.
    return [this, answer](const fs::path& existing) {
      asked.push_back(existing);
      return answer;
    };
  }

  TempFolder folder;
  // These paths are built from folder, which must stay declared before them because members are
  // initialized in declaration order.
  fs::path source = folder / "from";
  fs::path target = folder / "to";
  std::vector<fs::path> asked;
};

// One design brings its sidecar along, the source is left as it was, and no question is asked
// because nothing of that name is in the target yet.
TEST_F(CopyDesigns, OneDesignBringsItsSidecar) {
  make(source, {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}});
  const auto result = browser::copyDesignFiles({source / "AB.tap"}, target, answering(true));
  EXPECT_TRUE(result.ok()) << result.detail;
  EXPECT_TRUE(result.companionCopied);
  EXPECT_EQ(snapshot(target), (Folder{{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}));
  EXPECT_EQ(snapshot(source), (Folder{{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}));
  EXPECT_TRUE(asked.empty());
}

// The design keeps its upper-case extension, while the sidecar arrives in lower case.
TEST_F(CopyDesigns, ASidecarInCapitalsArrivesAsZv1) {
  make(source, {{"AB.DSB", Design}, {"AB.ZV1", sidecar("AB")}});
  EXPECT_TRUE(browser::copyDesignFiles({source / "AB.DSB"}, target, answering(true)).ok());
  EXPECT_EQ(snapshot(target), (Folder{{"AB.DSB", Design}, {"AB.zv1", sidecar("AB")}}));
}

// With more than one design, no sidecar is copied and companionCopied stays false.
TEST_F(CopyDesigns, SeveralDesignsComeWithoutSidecars) {
  make(source, {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}, {"CD.dst", Other}, {"CD.zv1", sidecar("CD")}});
  const auto result = browser::copyDesignFiles({source / "AB.tap", source / "CD.dst"}, target, answering(true));
  EXPECT_TRUE(result.ok());
  EXPECT_FALSE(result.companionCopied);
  EXPECT_EQ(snapshot(target), (Folder{{"AB.tap", Design}, {"CD.dst", Other}}));
}

TEST_F(CopyDesigns, AnExistingFileIsReplacedOnlyWhenTheOperatorSaysSo) {
  make(source, {{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}});
  make(target, {{"AB.tap", Other}});
  // The question names the existing target file, and a "no" puts that path into skipped while ok()
  // still holds.
  const auto kept = browser::copyDesignFiles({source / "AB.tap"}, target, answering(false));
  EXPECT_TRUE(kept.ok());
  EXPECT_EQ(asked, (std::vector<fs::path>{target / "AB.tap"}));
  EXPECT_EQ(kept.skipped, (std::vector<fs::path>{target / "AB.tap"}));
  // The design was not copied, so neither is its sidecar.
  EXPECT_EQ(snapshot(target), (Folder{{"AB.tap", Other}}));

  asked.clear();
  // Answered "yes", the same copy asks once again, then replaces the design and now brings the
  // sidecar too.
  const auto replaced = browser::copyDesignFiles({source / "AB.tap"}, target, answering(true));
  EXPECT_TRUE(replaced.ok());
  EXPECT_EQ(asked, (std::vector<fs::path>{target / "AB.tap"}));
  EXPECT_EQ(snapshot(target), (Folder{{"AB.tap", Design}, {"AB.zv1", sidecar("AB")}}));
}

TEST_F(CopyDesigns, RefusalsCopyNothing) {
  make(source, {{"AB.tap", Design}, {"sub.tap/", ""}, {"sub.tap/in.tap", Design}});
  ASSERT_EQ(::mkfifo((source / "p.tap").c_str(), 0644), 0);
  struct Row {
    const char* name;
    std::vector<fs::path> sources;
    fs::path destination;
    FileNotice notice;
  };
  // Most rows put a good design before one bad source, so an empty target shows that every source
  // is checked before anything is copied. An empty, missing or non-folder destination is
  // NoDestination, the sources' own folder is CopyOntoItself, and a relative source path counts as
  // missing.
  const std::vector<Row> rows = {
      {"onto itself", {source / "AB.tap"}, source, FileNotice::CopyOntoItself},
      {"no destination", {source / "AB.tap"}, "", FileNotice::NoDestination},
      {"a destination that is gone", {source / "AB.tap"}, folder / "gone", FileNotice::NoDestination},
      {"a file as destination", {source / "AB.tap"}, source / "AB.tap", FileNotice::NoDestination},
      {"a folder", {source / "AB.tap", source / "sub.tap"}, target, FileNotice::NotADesignFile},
      {"the root folder", {source / "AB.tap", "/"}, target, FileNotice::NotADesignFile},
      {"a FIFO", {source / "AB.tap", source / "p.tap"}, target, FileNotice::NotADesignFile},
      {"a missing file", {source / "AB.tap", source / "gone.tap"}, target, FileNotice::SourceMissing},
      {"a relative path", {"AB.tap"}, target, FileNotice::SourceMissing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result = browser::copyDesignFiles(row.sources, row.destination, answering(true));
    EXPECT_EQ(result.notice, row.notice);
    EXPECT_TRUE(result.copied.empty());
    EXPECT_TRUE(snapshot(target).empty());
  }
}

TEST_F(CopyDesigns, ACopyThatFailsLeavesNothingBehind) {
  ::chmod(folder.path().c_str(), 0755);
  ::chmod(source.c_str(), 0755);
  make(source, {{"AB.tap", Design}, {"locked.tap", Other}});
  ::chmod((source / "locked.tap").c_str(), 0);
  ::chmod(target.c_str(), 0755);
  fs::create_directory(folder / "closed");
  ::chmod((folder / "closed").c_str(), 0555);
  // An ordinary user can neither read the locked design nor write into the closed folder.
  const int outcome = asOrdinaryUser([&] {
    // Both calls pass an empty question function; neither target holds a file of the same name, so
    // no question arises.
    const auto unreadable = browser::copyDesignFiles({source / "locked.tap"}, target, {});
    const auto unwritable = browser::copyDesignFiles({source / "AB.tap"}, folder / "closed", {});
    // Bits 1 and 2 are the two SystemErrors, 4 that neither call reports anything copied.
    return (unreadable.notice == FileNotice::SystemError ? 1 : 0) |
           (unwritable.notice == FileNotice::SystemError ? 2 : 0) |
           (unreadable.copied.empty() && unwritable.copied.empty() ? 4 : 0);
  });
  ::chmod((folder / "closed").c_str(), 0755);
  EXPECT_EQ(outcome, 1 | 2 | 4);
  // Both targets staying empty shows that a failed copy leaves no partial file behind.
  EXPECT_TRUE(snapshot(target).empty());
  EXPECT_TRUE(snapshot(folder / "closed").empty());
}

// ---- Paste sources ------------------------------------------------------------------------

TEST(PasteSources, OurOwnListKeepsNamesWithSemicolons) {
  TempFolder folder;
  make(folder.path(), {{"a;b.tap", Design}, {"c.dst", Other}});
  // The data also carries plain text of the paths joined by ';', but the browser's own list is
  // read first, so a name holding ';' comes back whole.
  const std::unique_ptr<QMimeData> data(browser::designPathsMimeData({folder / "a;b.tap", folder / "c.dst"}));
  EXPECT_TRUE(browser::hasDesignPaths(data.get()));
  EXPECT_EQ(data->text().toStdString(), (folder / "a;b.tap").string() + ";" + (folder / "c.dst").string());
  const auto sources = browser::pasteSourcesFrom(data.get());
  EXPECT_TRUE(sources.ok());
  EXPECT_EQ(sources.files, (std::vector<fs::path>{folder / "a;b.tap", folder / "c.dst"}));
}

TEST(PasteSources, TextFromElsewhereIsSplitOnSemicolonsAndChecked) {
  TempFolder folder;
  make(folder.path(), {{"a.tap", Design}, {"b.dst", Other}, {"sub/", ""}});
  const std::string a = (folder / "a.tap").string();
  const std::string b = (folder / "b.dst").string();
  struct Row {
    const char* name;
    std::string text;
    FileNotice refusal;
    std::vector<fs::path> files;
  };
  // Foreign text is split on ';' and a trailing line end is dropped. Each piece must be an
  // existing absolute path to a file; one bad piece refuses the whole paste and returns no files,
  // and text with no pieces at all is NothingToPaste.
  const std::vector<Row> rows = {
      {"one path", a, FileNotice::None, {a}},
      {"two paths", a + ";" + b, FileNotice::None, {a, b}},
      {"a line end after the path", a + "\n", FileNotice::None, {a}},
      {"the root folder", "/", FileNotice::NotADesignFile, {}},
      {"a folder", (folder / "sub").string(), FileNotice::NotADesignFile, {}},
      {"a design and a folder", a + ";" + (folder / "sub").string(), FileNotice::NotADesignFile, {}},
      {"a missing path", (folder / "gone.tap").string(), FileNotice::SourceMissing, {}},
      {"a relative path", "a.tap", FileNotice::SourceMissing, {}},
      {"nothing", "", FileNotice::NothingToPaste, {}},
      {"only separators", ";;", FileNotice::NothingToPaste, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QMimeData data;
    data.setText(QString::fromStdString(row.text));
    const auto sources = browser::pasteSourcesFrom(&data);
    EXPECT_EQ(sources.refusal, row.refusal);
    EXPECT_EQ(sources.files, row.files);
  }
  // Null data is treated like empty text.
  EXPECT_EQ(browser::pasteSourcesFrom(nullptr).refusal, FileNotice::NothingToPaste);
}

TEST(PasteSources, OurOwnListWinsOverTheText) {
  TempFolder folder;
  make(folder.path(), {{"a.tap", Design}});
  std::unique_ptr<QMimeData> data(browser::designPathsMimeData({folder / "a.tap"}));
  // Text of "/" alone would be refused as a folder, so getting a.tap back shows the list is read
  // instead of the text.
  data->setText("/");
  EXPECT_EQ(browser::pasteSourcesFrom(data.get()).files, (std::vector<fs::path>{folder / "a.tap"}));
  QMimeData foreign;
  foreign.setText(QString::fromStdString((folder / "a.tap").string()));
  // Plain text that names a design is still not counted as the browser's own list.
  EXPECT_FALSE(browser::hasDesignPaths(&foreign));
}

TEST(FileNotices, TheNameExistsNoticeIsTheProgramsText) {
  EXPECT_EQ(browser::noticeText(FileNotice::PatternNameExists), QStringLiteral("Pattern Name already exists."));
  EXPECT_TRUE(browser::noticeText(FileNotice::None).isEmpty());
  // With a path given, the text ends in a line break followed by that path.
  EXPECT_TRUE(browser::noticeText(FileNotice::SourceMissing, "/x/a.tap").endsWith(QStringLiteral("\n/x/a.tap")));
}

}  // namespace
