// The pattern saves of the main window against real files: Save As, the save of an edited
// window that closes, and their failures, in temporary folders with a faked free space.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "common/formats/TapeDialect.h"
#include "common/widgets/FormSupport.h"
#include "tests/serial/app/PatternSaveFixture.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using savetest::R;
using savetest::readBack;
using savetest::shape;
using savetest::threeBlocks;
using savetest::TViewForm;
using Icon = MessageBoxKind::Icon;

// Recorded when the save target cannot be created, as in a folder that is really a file.
const RecordedBox CannotWrite{Icon::Information, "INFORMATION", "Read only or Cannot create file"};
// The text is compared with the main window's box exactly, so it must match it character for
// character.
const RecordedBox DriveFull{Icon::Error, "ERROR", "distination drive is full."};

// The name field is the sidecar's bytes at SidecarOffset::Name, padded with spaces to NameLength;
// "ab.tap" gives "ab" followed by six spaces.
std::string nameField(const std::filesystem::path& sidecar) {
  return readBytes(sidecar).substr(SidecarOffset::Name, SidecarOffset::NameLength);
}

// Answers the window's "Do you save ..." box with `button` once it shows.
std::shared_ptr<bool> answerSaveQuestion(QMessageBox::StandardButton button) {
  // The returned flag turns true once the modal box has shown. It has to be armed before the call
  // that opens the box, because that call blocks until the box is answered.
  return formtest::whenModalShows<QMessageBox>([button](QMessageBox* box) {
    box->button(button)->click();
  });
}

class PatternSaveTest : public savetest::PatternSaveFixture {
 protected:
  // The Revert1 control reads as enabled while the active window holds edits that a revert could
  // undo.
  bool revertEnabled() const { return form->control(MainControl::Revert1)->isEnabled(); }
  bool dirtyShown() const { return indicatorShown(PatternIndicator::Edited); }
};

// Save As from a DST: the dialog proposes the DST's own path, and the file is written as Zorvo
// tape records with no header.
TEST_F(PatternSaveTest, SaveAsOfADstWritesZorvoTapeRecordsWithoutTheHeader) {
  RecordingBoxes boxes;
  TViewForm* dst = openDst("rose.dst");
  ASSERT_NE(dst, nullptr);
  chosen = designs / "rose.tap";
  form->control(MainControl::tbtnSaveAs)->trigger();

  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0], (designs / "rose.dst").string());
  // Ten records after the leading colour change, the jump marker and its move one record:
  // nine records of three bytes, no 512-byte header.
  const std::string bytes = readBytes(chosen);
  ASSERT_EQ(bytes.size(), 9u * 3u);
  // A Tajima header would begin with its "LA:" label. This check and the size both rule out a
  // header.
  EXPECT_NE(bytes.substr(0, 3), "LA:");
  EXPECT_EQ(DetectTapeDialect(chosen), TapeDialect::Zorvo);
  EXPECT_EQ(readBack(chosen), shape(threeBlocks()));
  // The window now shows the TAP; the DST is as it was.
  EXPECT_EQ(dst->windowTitle(), "rose.tap");
  EXPECT_EQ(dst->Data().designPath, chosen);
  EXPECT_EQ(dst->Data().kind, DesignFileKind::Tap);
  EXPECT_EQ(dst->Data().tapeDialect, TapeDialect::Zorvo);
  // The DST still holds its 512-byte header plus the same 27 bytes of records, so Save As left it
  // untouched.
  EXPECT_EQ(readBytes(designs / "rose.dst").size(), 512u + 9u * 3u);
  // A new path: the sidecar goes with it.
  EXPECT_EQ(nameField(designs / "rose.zv1"), "rose    ");
}

TEST_F(PatternSaveTest, SaveAsClearsTheMarksAndTakesTheSavedStateAsUndoCopy) {
  RecordingBoxes boxes;
  TViewForm* tap = openTap();
  edit(*tap);
  const auto edited = shape(tap->Data().stitches);
  ASSERT_NE(edited, shape(threeBlocks()));
  // The scale and adjust cells are set directly, so the test can show that a successful Save As
  // resets them to 100, 100 and 0.
  tap->Data().cells.scalePercentX = 120;
  tap->Data().cells.adjust = 3;
  // FormActivate is called so that the main window's Revert control and edited indicator match the
  // edited window before the save.
  tap->FormActivate();
  ASSERT_TRUE(revertEnabled());
  ASSERT_TRUE(dirtyShown());
  chosen = designs / "copy.tap";
  // The menu's Save As goes through the same save as the toolbar button used elsewhere in this
  // file.
  form->control(MainControl::Saveas1)->trigger();

  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(readBack(chosen), edited);
  EXPECT_FALSE(tap->Data().cells.edited);
  EXPECT_EQ(tap->Data().cells.scalePercentX, 100);
  EXPECT_EQ(tap->Data().cells.scalePercentY, 100);
  EXPECT_EQ(tap->Data().cells.adjust, 0);
  EXPECT_FALSE(revertEnabled());
  EXPECT_FALSE(dirtyShown());
  EXPECT_EQ(tap->windowTitle(), "copy.tap");
  // The undo copy is the saved pattern: a revert keeps the edit.
  ASSERT_TRUE(tap->RevertEdits());
  EXPECT_EQ(shape(tap->Data().stitches), edited);
  // The old file is untouched.
  EXPECT_EQ(readBack(pattern), shape(threeBlocks()));
}

TEST_F(PatternSaveTest, ANewPathTakesTheOldOnesPlaceInTheOpenList) {
  // The pattern folder counts as a CD-ROM, so its record lives in the data folder's "zvoctemp300".
  folderVolumes.kind = DriveKind::CdRom;
  TViewForm* tap = openTap();
  // The record the pattern on the CD-ROM keeps in the data folder.
  const std::filesystem::path copy = data / "zvoctemp300" / "p.zv1";
  std::filesystem::create_directories(copy.parent_path());
  // Only the file's existence matters here. The check after the save shows that saving under a new
  // path removed it.
  writeBytes(copy, std::string(SidecarOffset::Size, '\0'));
  std::filesystem::create_directories(data / "out");
  chosen = data / "out" / "p2.tap";
  ASSERT_EQ(form->tbtnSaveAsClick(), SaveOutcome::Saved);
  const auto& list = static_cast<zorvolink::PatternWindows&>(form->patternFiles()).OpenPatterns();
  // The open list now holds the new path in place of the old one, not beside it.
  EXPECT_EQ(list.Paths(), std::vector<std::filesystem::path>{chosen});
  EXPECT_FALSE(std::filesystem::exists(copy));
  // The pattern that was open under the old name opens again in a window of its own.
  EXPECT_NE(open(pattern), nullptr);
  // Two subwindows are open: the saved one under its new name, and the original pattern opened
  // again.
  EXPECT_EQ(form->mdiArea->subWindowList().size(), 2);
  // The saved one closes under its new name.
  ASSERT_TRUE(tap->close());
  QApplication::processEvents();
  EXPECT_EQ(list.Paths(), std::vector<std::filesystem::path>{pattern});
}

// The field takes the target's stem, cut to eight characters and padded with spaces: "longername"
// becomes "longerna" and "design1" becomes "design1 ".
TEST_F(PatternSaveTest, SidecarNameFieldFromTheTargetsName) {
  const struct {
    const char* file;
    const char* field;
  } cases[] = {{"design1.tap", "design1 "}, {"longername.tap", "longerna"}, {"ab.tap", "ab      "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TViewForm* tap = openTap();
    chosen = designs / c.file;
    EXPECT_EQ(form->tbtnSaveAsClick(), SaveOutcome::Saved);
    EXPECT_EQ(nameField(std::filesystem::path(chosen).replace_extension(".zv1")), c.field);
    EXPECT_EQ(tap->Data().header.Name(), c.field);
  }
}

// With sidecars in use, a new path always gets a sidecar, while the same path gets one only if one
// was already beside it. With sidecars not in use, nothing is written.
TEST_F(PatternSaveTest, WhenSaveAsWritesASidecar) {
  const struct {
    const char* name;
    bool sameFile;
    bool sidecarThere;  // beside the target before the save
    bool sidecarsInUse;
    bool written;
  } cases[] = {
      {"same file with a sidecar", true, true, true, true},
      {"same file without one", true, false, true, false},
      {"new file", false, false, true, true},
      {"new file, sidecars not in use", false, false, false, false},
      {"same file with a sidecar, sidecars not in use", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sidecarsInUse(c.sidecarsInUse);
    openTap();
    chosen = c.sameFile ? pattern : designs / "other.tap";
    const std::filesystem::path target = std::filesystem::path(chosen).replace_extension(".zv1");
    // Leftovers from an earlier round are removed, so each "new file" case starts without a
    // pattern or a sidecar.
    std::filesystem::remove(designs / "other.zv1");
    std::filesystem::remove(designs / "other.tap");
    if (!c.sidecarThere) std::filesystem::remove(target);
    // The prior bytes, or an empty string when absent, let the unwritten cases show the target
    // stayed exactly as it was.
    const std::string before = std::filesystem::exists(target) ? readBytes(target) : std::string();
    ASSERT_EQ(form->tbtnSaveAsClick(), SaveOutcome::Saved);
    if (c.written) {
      ASSERT_TRUE(std::filesystem::exists(target));
      EXPECT_EQ(readBytes(target).size(), SidecarOffset::Size);
      EXPECT_EQ(nameField(target), c.sameFile ? "p       " : "other   ");
    } else {
      EXPECT_EQ(std::filesystem::exists(target) ? readBytes(target) : std::string(), before);
    }
  }
}

TEST_F(PatternSaveTest, AFailedWriteChangesNothing) {
  RecordingBoxes boxes;
  TViewForm* tap = openTap();
  edit(*tap);
  tap->FormActivate();
  const auto edited = shape(tap->Data().stitches);
  // A target whose folder is a file: no user can create it.
  writeBytes(designs / "plain", "x");
  chosen = designs / "plain" / "x.tap";
  // A failed write keeps the window's path, title, edited mark, Revert control and indicator as
  // they were.
  EXPECT_EQ(form->tbtnSaveAsClick(), SaveOutcome::Failed);
  EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{CannotWrite});
  EXPECT_EQ(tap->Data().designPath, pattern);
  EXPECT_EQ(tap->windowTitle(), "p.tap");
  EXPECT_TRUE(tap->Data().cells.edited);
  EXPECT_TRUE(revertEnabled());
  EXPECT_TRUE(dirtyShown());
  EXPECT_EQ(readBack(pattern), shape(threeBlocks()));
  // The undo copy is still the pattern as opened.
  ASSERT_TRUE(tap->RevertEdits());
  EXPECT_EQ(shape(tap->Data().stitches), shape(threeBlocks()));
  ASSERT_NE(edited, shape(threeBlocks()));
}

TEST_F(PatternSaveTest, AFailedSaveOnClosingRefusesTheClose) {
  RecordingBoxes boxes;
  TViewForm* tap = openTap();
  edit(*tap);
  writeBytes(designs / "plain", "x");
  chosen = designs / "plain" / "p.tap";
  // The save question is answered Yes, so the close tries to save and fails on the unwritable
  // target.
  const auto asked = answerSaveQuestion(QMessageBox::Yes);
  // A false return means the close was refused, and the window stays open with its edits.
  EXPECT_FALSE(tap->close());
  EXPECT_TRUE(*asked);
  QApplication::processEvents();
  ASSERT_EQ(form->mdiArea->subWindowList().size(), 1);
  EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{CannotWrite});
  EXPECT_TRUE(tap->Data().cells.edited);
  EXPECT_EQ(tap->Data().designPath, pattern);
  EXPECT_EQ(readBack(pattern), shape(threeBlocks()));
}

TEST_F(PatternSaveTest, CancelOnClosingKeepsTheWindowAndItsEdits) {
  RecordingBoxes boxes;
  TViewForm* tap = openTap();
  edit(*tap);
  const auto edited = shape(tap->Data().stitches);
  // An empty answer makes the save dialog act as Cancel. The close is then refused without any
  // box, and the file stays as opened.
  chosen.clear();
  const auto asked = answerSaveQuestion(QMessageBox::Yes);
  EXPECT_FALSE(tap->close());
  EXPECT_TRUE(*asked);
  QApplication::processEvents();
  ASSERT_EQ(form->mdiArea->subWindowList().size(), 1);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(tap->Data().cells.edited);
  EXPECT_EQ(shape(tap->Data().stitches), edited);
  EXPECT_EQ(readBack(pattern), shape(threeBlocks()));
}

TEST_F(PatternSaveTest, ClosingAnEditedPatternProposesItsNameAsATap) {
  RecordingBoxes boxes;
  openDst("rose.dst");
  // A pattern of the DST family is not edited in place; its marks are what closing asks about.
  form->ActivePatternWindow()->Data().cells.edited = true;
  chosen = designs / "rose.tap";
  const auto asked = answerSaveQuestion(QMessageBox::Yes);
  EXPECT_TRUE(form->ActivePatternWindow()->close());
  EXPECT_TRUE(*asked);
  QApplication::processEvents();
  ASSERT_EQ(proposals.size(), 1u);
  // The proposal swaps the DST's extension for ".tap" in the same folder.
  EXPECT_EQ(proposals[0], (designs / "rose.tap").string());
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(form->mdiArea->subWindowList().size(), 0);
  EXPECT_EQ(readBytes(chosen).size(), 9u * 3u);
  EXPECT_EQ(nameField(designs / "rose.zv1"), "rose    ");
}

// Save As passes from 1025 bytes free, while the save on closing needs 4097, so the two saves test
// the room by different amounts.
TEST_F(PatternSaveTest, DriveFullStopsEachSave) {
  const struct {
    const char* name;
    qint64 free;
    bool replace;  // a 10000-byte file is there to be replaced
    bool saveAsFits, closingFits;
  } cases[] = {
      // The pattern needs 3072 + 3 x 9 < 4096 bytes: its estimate is 4096.
      {"new file, 1024 free", 1024, false, false, false},
      {"new file, 1025 free", 1025, false, true, false},
      {"new file, 4097 free", 4097, false, true, true},
      // Save As counts a replaced file in its favour.
      {"replacing 10000 bytes, 0 free", 0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs twice: once through Save As, and once through closing with Yes.
    for (const bool closing : {false, true}) {
      RecordingBoxes boxes;
      TViewForm* tap = openTap();
      edit(*tap);
      chosen = designs / "full.tap";
      std::filesystem::remove(chosen);
      // A 10000-byte file of 0x80 bytes gives the replace case something to free, and gives the
      // failed cases bytes to show were kept.
      if (c.replace) writeBytes(chosen, std::string(10000, '\x80'));
      const std::string before = std::filesystem::exists(chosen) ? readBytes(chosen) : std::string();
      freeBytes = c.free;
      const bool fits = closing ? c.closingFits : c.saveAsFits;
      if (closing) {
        const auto asked = answerSaveQuestion(QMessageBox::Yes);
        // The close succeeds exactly when the save fits. A refused close keeps the window and its
        // edited mark.
        EXPECT_EQ(tap->close(), fits);
        EXPECT_TRUE(*asked);
        QApplication::processEvents();
      } else {
        EXPECT_EQ(form->tbtnSaveAsClick(), fits ? SaveOutcome::Saved : SaveOutcome::Failed);
      }
      if (fits) {
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(readBytes(chosen).size(), 9u * 3u);
      } else {
        EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{DriveFull});
        EXPECT_EQ(std::filesystem::exists(chosen) ? readBytes(chosen) : std::string(), before);
        EXPECT_TRUE(tap->Data().cells.edited);
      }
      // The value is restored so that the next round starts with ample room, since every
      // free-space query without a queued answer reads freeBytes.
      freeBytes = qint64(1) << 40;
    }
  }
}

// Closing an edited pattern from a CD-ROM or removable volume also asks whether to save the
// information file. The answer comes from the recording boxes, and the room test passes from 2064
// bytes free unless a sidecar already stands at the target.
TEST_F(PatternSaveTest, SidecarOnClosingFromRemovableAndCdRomVolumes) {
  const RecordedBox DiskFull{Icon::Warning, "INFORMATION", "The disk in the destination drive is full !"};
  const struct {
    const char* name;
    DriveKind source;
    bool tempCopy;  // the pattern's record kept in the data folder's temporary folder
    int answer;
    qint64 freeAfterPattern;  // what the sidecar's room test finds
    bool sidecarBefore;       // the target has a sidecar already
    bool written;
    bool copied;  // the temporary copy, not the window's record
  } cases[] = {
      {"CD-ROM without its temporary copy: the window's record", DriveKind::CdRom, false, mrYes, 1 << 20, false, true,
       false},
      {"CD-ROM with its temporary copy", DriveKind::CdRom, true, mrYes, 1 << 20, false, true, true},
      {"removable with its temporary copy", DriveKind::Removable, true, mrYes, 1 << 20, false, true, true},
      {"answered No", DriveKind::CdRom, true, mrNo, 1 << 20, false, false, false},
      {"2064 bytes free", DriveKind::CdRom, true, mrYes, 2064, false, true, true},
      {"2063 bytes free", DriveKind::Removable, true, mrYes, 2063, false, false, false},
      {"2063 bytes free, a sidecar there", DriveKind::Removable, true, mrYes, 2063, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingBoxes boxes;
    boxes.yesNoAnswer = c.answer;
    folderVolumes.kind = c.source;
    TViewForm* tap = openTap();
    edit(*tap);
    const std::filesystem::path out = data / "out";
    std::filesystem::create_directories(out);
    chosen = out / "p.tap";
    const std::filesystem::path target = out / "p.zv1";
    std::filesystem::remove(chosen);
    std::filesystem::remove(target);
    // An existing sidecar filled with 0x11 bytes would show up in the comparison if it were left
    // in place instead of rewritten.
    const std::string oldSidecar(SidecarOffset::Size, '\x11');
    if (c.sidecarBefore) writeBytes(target, oldSidecar);
    // The temporary folder depends on the source volume: "zvoctemp300" for a CD-ROM and
    // "zvoftemp300" for a removable one.
    const std::filesystem::path tempFolder = data / (c.source == DriveKind::CdRom ? "zvoctemp300" : "zvoftemp300");
    std::filesystem::remove_all(tempFolder);
    SidecarHeader copy = SidecarHeader::Default("copy.tap", SidecarNameRule::Serial);
    // A scale of 150 makes the temporary copy differ from the window's record, so the written
    // bytes show which of the two was used.
    copy.SetScaleX(150);
    if (c.tempCopy) {
      std::filesystem::create_directories(tempFolder);
      writeBytes(tempFolder / "p.zv1", std::string(copy.Data().begin(), copy.Data().end()));
    }
    SidecarHeader own = tap->Data().header;
    // The window's record with its name field set from the target "p.tap" is what gets written
    // when there is no temporary copy.
    own.SetName("p       ");
    // The pattern's own test first (it needs 4096 bytes), then the sidecar's.
    freeAnswers = {qint64(1) << 20, c.freeAfterPattern};
    const auto asked = answerSaveQuestion(QMessageBox::Yes);
    ASSERT_TRUE(tap->close());
    EXPECT_TRUE(*asked);
    QApplication::processEvents();
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(boxes.questions[0].caption, "Save information file");
    EXPECT_EQ(boxes.questions[0].text, "You save information file?");
    EXPECT_EQ(readBytes(chosen).size(), 9u * 3u);
    // The full-disk box appears only when the answer was Yes and nothing was written. A No answer
    // writes nothing and shows no box.
    const bool full = c.answer == mrYes && !c.written;
    EXPECT_EQ(boxes.boxes, full ? std::vector<RecordedBox>{DiskFull} : std::vector<RecordedBox>{});
    if (!c.written) {
      EXPECT_FALSE(std::filesystem::exists(target));
      // There are no contents to compare when nothing was written, so the round ends here.
      continue;
    }
    // The written sidecar must match byte for byte either the temporary copy or the window's
    // renamed record.
    const SidecarHeader& expected = c.copied ? copy : own;
    EXPECT_EQ(readBytes(target), std::string(expected.Data().begin(), expected.Data().end()));
  }
}

}  // namespace
