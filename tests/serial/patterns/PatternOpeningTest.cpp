// Opening patterns in the running main window, offscreen, over real files in a temporary
// folder: the Open command with its dialog, drops and the hand-over; each pattern opened once,
// failed reads leaving nothing behind, the default sidecar of the Open command only.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>

#include <filesystem>
#include <fstream>

#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/DataFolder.h"
#include "common/widgets/Messages.h"
#include "serial/app/TfrmFileOpen.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/patterns/TViewForm.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

using R = StitchRecord;
using formtest::RecordedBox;
using formtest::RecordingBoxes;
using zorvolink::PatternWindows;
using zorvolink::TViewForm;

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  // Opened in binary so the bytes reach the file unchanged; an existing file is overwritten.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every design on one kind of volume.
class OneKindOfVolume final : public VolumeInfo {
 public:
  // Every path reports the same kind, which a test changes between cases through kind.
  DriveKind DriveKindOf(const std::filesystem::path&) const override { return kind; }
  DriveKind kind = DriveKind::Fixed;
};

// Two blocks of stitches with a jump between them; the colours are the block numbers a read
// without sidecar gives.
StitchList sample() {
  StitchList list;
  // Each block starts with its colour change; the jump marker comes before the 60-tenth move that
  // carries the needle from the first block to the second.
  list.Append(R::ColourChange(1));
  for (int i = 0; i < 6; ++i) list.Append(R::Move(i % 2 ? 30 : -20, 10));
  list.Append(R::ColourChange(2));
  list.Append(R::JumpMarker());
  list.Append(R::Move(60, 0));
  for (int i = 0; i < 6; ++i) list.Append(R::Move(0, i % 2 ? 25 : -15));
  list.Append(R::End());
  return list;
}

class PatternOpeningFixture : public SerialMainFormFixture {
 protected:
  // The fixture builds the real PatternWindows over the form's MDI area, offers one volume named
  // "work" at the temporary folder, and stores that folder as the design folder.
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.patterns = nullptr;
    options.volumes = &volumes;
    options.makePatterns = [](TMainForm& form) -> std::unique_ptr<PatternFiles> {
      // The context lambda asks the form on every call, so each read uses the form's settings at
      // that moment rather than those at construction.
      return std::make_unique<PatternWindows>(*form.mdiArea, form, [&form] { return form.PatternReadContext(); });
    };
    options.openVolumes = [this] { return QList<OpenVolume>{{QStringLiteral("work"), qt(folder_.path())}}; };
    // The Open dialog chooses `chosenName` and presses Ok.
    options.runOpenDialog = [this](TfrmFileOpen& dialog) {
      dialog.edOpenFileName->setText(chosenName);
      dialog.btnOpenOkClick();
      return dialog.result();
    };
    store(QStringLiteral("DESIGNPATH/DesignFolder"), qt(folder_.path()));
  }
  static QString qt(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
  // Writes sample() in the given dialect under the temporary folder and returns its path; the
  // write must succeed.
  QString pattern(const std::string& name, TapeDialect form = TapeDialect::Zorvo) {
    EXPECT_TRUE(writeTapeFile(sample(), form, folder_ / name).ok);
    return qt(folder_ / name);
  }
  // The cast holds because makePatterns in SetUp always builds a PatternWindows.
  PatternWindows& windows(TMainForm& form) { return static_cast<PatternWindows&>(form.patternFiles()); }
  std::vector<std::filesystem::path> openList(TMainForm& form) { return windows(form).OpenPatterns().Paths(); }
  std::vector<std::filesystem::path> only(const QString& path) { return {path.toStdString()}; }
  int windowCount(TMainForm& form) { return static_cast<int>(form.mdiArea->subWindowList().size()); }

  TempFolder folder_;
  OneKindOfVolume volumes;
  QString chosenName;
};

// Three opens of one file: the first makes the window, and the drop through "./a.tap" and the Open
// command each show one information box instead of a second window.
TEST_F(PatternOpeningFixture, ThePathOpenTwiceIsToldAndKeepsOneWindow) {
  RecordingBoxes boxes;
  auto form = makeForm();
  const QString path = pattern("a.tap");
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(path));
  // The same file by another spelling of its path, by a drop and by the Open command.
  form->patternFiles().OpenDroppedFiles({qt(folder_ / "." / "a.tap")});
  chosenName = QStringLiteral("a.tap");
  form->PatternOpen1Click();
  EXPECT_EQ(windowCount(*form), 1);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  for (const RecordedBox& box : boxes.boxes) {
    EXPECT_EQ(box.icon, MessageBoxKind::Icon::Information);
    EXPECT_EQ(box.caption, QStringLiteral("INFORMATION"));
    EXPECT_EQ(box.text, QStringLiteral("Pattern has already been opened."));
  }
  // The open list keeps only the spelling of the first open.
  EXPECT_EQ(openList(*form), only(path));
}

TEST_F(PatternOpeningFixture, APatternClosedOpensAgain) {
  RecordingBoxes boxes;
  auto form = makeForm();
  const QString path = pattern("a.tap");
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(path));
  // Closed, and opened again before the window is even deleted.
  windows(*form).LastOpened()->close();
  // Closing removes the path from the open list at once, before the window is deleted.
  EXPECT_TRUE(openList(*form).empty());
  EXPECT_TRUE(form->patternFiles().OpenPatternFile(path));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(openList(*form).size(), 1u);
}

TEST_F(PatternOpeningFixture, TheCommandReadsInTheChosenFormWhileADropDetects) {
  // DataFmt 2 makes the Open command read in the Brd dialect, while a drop detects the dialect
  // from the file.
  store(QStringLiteral("RDSET/DataFmt"), QStringLiteral("2"));
  auto form = makeForm();
  pattern("command.tap");
  const QString dropped = pattern("dropped.tap");
  chosenName = QStringLiteral("command.tap");
  form->PatternOpen1Click();
  ASSERT_EQ(windowCount(*form), 1);
  TViewForm* byCommand = windows(*form).LastOpened();
  EXPECT_EQ(byCommand->Data().tapeDialect, TapeDialect::Brd);
  form->patternFiles().OpenDroppedFiles({dropped});
  ASSERT_EQ(windowCount(*form), 2);
  TViewForm* byDrop = windows(*form).LastOpened();
  // The Zorvo file read as Brd is not the pattern written; detected, it is.
  const StitchList list = sample();
  const std::vector<R> written(list.Records().begin(), list.Records().end());
  const auto records = [](TViewForm* window) {
    return std::vector<R>(window->Data().stitches.Records().begin(), window->Data().stitches.Records().end());
  };
  EXPECT_EQ(records(byDrop), written);
  // The Zorvo file read as Brd yields records different from those written.
  EXPECT_NE(records(byCommand), written);
}

TEST_F(PatternOpeningFixture, ADropEndsAtTheFirstFileOfNoDesignKind) {
  RecordingBoxes boxes;  // a box shown by mistake is recorded, never left waiting
  auto form = makeForm();
  const QString a = pattern("a.tap");
  writeBytes(folder_ / "notes.txt", Bytes{'h', 'i'});
  // A header of 512 space bytes ahead of the encoded body makes a DST file that a drop can open on
  // its own.
  Bytes dst(512, 0x20);
  const Bytes body = encodeTape(sample(), TapeDialect::Zorvo);
  dst.insert(dst.end(), body.begin(), body.end());
  writeBytes(folder_ / "b.dst", dst);
  // a.tap opens, notes.txt ends the drop, and b.dst after it is never opened even though it is
  // readable.
  form->patternFiles().OpenDroppedFiles({a, qt(folder_ / "notes.txt"), qt(folder_ / "b.dst")});
  EXPECT_EQ(windowCount(*form), 1);
  EXPECT_EQ(openList(*form), only(a));
  // The DST opens by itself, read-only.
  form->patternFiles().OpenDroppedFiles({qt(folder_ / "b.dst")});
  ASSERT_EQ(windowCount(*form), 2);
  // A DST pattern is opened read-only.
  EXPECT_TRUE(windows(*form).LastOpened()->Data().cells.readOnly);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PatternOpeningFixture, OnlyTheCommandWritesADefaultSidecarAndOnlyWhereItCan) {
  const struct {
    const char* name;
    int way;  // 0 the Open command, 1 a drop, 2 the hand-over
    DriveKind kind;
    bool written;
  } cases[] = {
      {"command-fixed", 0, DriveKind::Fixed, true},     {"command-removable", 0, DriveKind::Removable, true},
      {"command-cd", 0, DriveKind::CdRom, false},       {"command-unknown", 0, DriveKind::Unknown, false},
      {"drop-fixed", 1, DriveKind::Fixed, false},       {"handover-fixed", 2, DriveKind::Fixed, false},
  };
  // One form for every case; each case has its own file name, so it opens anew instead of being
  // refused as already open.
  auto form = makeForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    volumes.kind = c.kind;
    const std::string file = std::string(c.name) + ".tap";
    const QString path = pattern(file);
    if (c.way == 0) {
      chosenName = QString::fromStdString(file);
      form->PatternOpen1Click();
    } else if (c.way == 1) {
      form->patternFiles().OpenDroppedFiles({path});
    } else {
      form->patternFiles().OpenPatternFile(path);
    }
    ASSERT_TRUE(windows(*form).OpenPatterns().Contains(path.toStdString()));
    const auto sidecar = folder_ / (std::string(c.name) + ".zv1");
    // A default sidecar is written only by the Open command, and only on fixed or removable
    // volumes; CD-ROM and unknown volumes get none.
    ASSERT_EQ(std::filesystem::exists(sidecar), c.written);
    if (c.written) {
      // The sidecar has the full record size.
      EXPECT_EQ(std::filesystem::file_size(sidecar), SidecarOffset::Size);
      // The default record of the pattern's name.
      std::ifstream in(sidecar, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The first four bytes must match the signature the test sets out.
      EXPECT_EQ(bytes.substr(0, 4), std::string("\x55\xAA\x55\xAA"));
    }
  }
}

TEST_F(PatternOpeningFixture, FilesThatCannotBeReadLeaveNoWindowAndNoEntryWhicheverWay) {
  auto form = makeForm();
  const Bytes whole = encodeTape(sample(), TapeDialect::Zorvo);
  writeBytes(folder_ / "empty.tap", {});
  writeBytes(folder_ / "cut.tap", Bytes(whole.begin(), whole.begin() + 2));
  writeBytes(folder_ / "header.dst", Bytes(300, 0x20));
  // Each file is tried by the hand-over, by a drop and by the Open command; missing.tap is never
  // written at all.
  for (const char* name : {"empty.tap", "cut.tap", "header.dst", "missing.tap"}) {
    SCOPED_TRACE(name);
    form->patternFiles().OpenPatternFile(qt(folder_ / name));
    form->patternFiles().OpenDroppedFiles({qt(folder_ / name)});
    chosenName = QString::fromLatin1(name);
    form->PatternOpen1Click();
    EXPECT_EQ(windowCount(*form), 0);
    EXPECT_TRUE(openList(*form).empty());
    // The sidecar name is cut at the first dot, so "cut.tap" would have given "cut.zv1".
    EXPECT_FALSE(std::filesystem::exists(folder_ / (std::string(name).substr(0, std::string(name).find('.')) + ".zv1")));
  }
}

TEST_F(PatternOpeningFixture, TheCommandStoresTheDialogsFolderAndLeavesTheCurrentDirectory) {
  const QString before = QDir::currentPath();
  // A folder name with a dot in it, stored whole and not cut at the dot.
  std::filesystem::create_directory(folder_ / "sub.folder");
  options.runOpenDialog = [this](TfrmFileOpen& dialog) {
    EXPECT_TRUE(dialog.SetFolder(qt(folder_ / "sub.folder")));
    // The folder is stored even though the dialog is cancelled, and the process's current
    // directory is left as it was.
    return static_cast<int>(QDialog::Rejected);
  };
  auto second = makeForm();
  second->PatternOpen1Click();
  EXPECT_EQ(stored(QStringLiteral("DESIGNPATH/DesignFolder")).toString(),
            QDir::cleanPath(qt(folder_ / "sub.folder")));
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_EQ(windowCount(*second), 0);
}

TEST_F(PatternOpeningFixture, TheOpenCommandIsConnectedToTheMenuAndTheToolButton) {
  int runs = 0;
  options.runOpenDialog = [&runs](TfrmFileOpen&) {
    ++runs;
    return static_cast<int>(QDialog::Rejected);
  };
  auto connected = makeForm();
  connected->control(MainControl::PatternOpen1)->trigger();
  connected->control(MainControl::tbtnOpen)->trigger();
  // The menu item and the tool button each run the dialog once.
  EXPECT_EQ(runs, 2);
}

TEST_F(PatternOpeningFixture, ClosingReleasesTheTemporarySidecarOfReadOnlyMediaOnly) {
  TempFolder data;
  const QString before = DataFolder::path();
  // Switches the data folder to a temporary one; Restore's destructor puts the previous folder
  // back even when an assertion leaves the test early.
  ASSERT_TRUE(DataFolder::set(qt(data.path())));
  struct Restore {
    QString folder;
    ~Restore() { DataFolder::set(folder); }
  } restore{before};
  const auto copies = data.path() / "zvoctemp300";
  std::filesystem::create_directories(copies);
  auto form = makeForm();
  const struct {
    const char* name;
    DriveKind kind;
    bool removed;
  } cases[] = {{"cd", DriveKind::CdRom, true}, {"fixed", DriveKind::Fixed, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    volumes.kind = c.kind;
    const auto copy = copies / (std::string(c.name) + ".zv1");
    // A copy exists before each open, so the close can show whether it removes it.
    writeBytes(copy, Bytes(SidecarOffset::Size, 0));
    // A finished read also removes the pattern assembled for a send.
    writeBytes(data.path() / "zv1ptn.tmp", Bytes{1, 2, 3});
    ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern(std::string(c.name) + ".tap")));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "zv1ptn.tmp"));
    windows(*form).LastOpened()->close();
    // Closing removes the copy for the CD-ROM volume and leaves it for the fixed one.
    EXPECT_EQ(std::filesystem::exists(copy), !c.removed);
  }
}

}  // namespace
