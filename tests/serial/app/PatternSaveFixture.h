#pragma once
// The main window with real pattern windows for the tests of the pattern saves and the simple
// edit panel: its save dialog answers with a name the test picks, the free space of each folder
// is the test's, and the pattern folder lies on a volume of the kind the test picks (every
// other folder on a fixed disk).
#include <gtest/gtest.h>

#include <QMdiArea>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/formats/DesignReader.h"
#include "common/formats/PatternDocument.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeEncoder.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/serial/app/PatternDialogFixture.h"

namespace savetest {

using R = StitchRecord;
using zorvolink::TViewForm;

class FolderVolumes final : public VolumeInfo {
 public:
  DriveKind DriveKindOf(const std::filesystem::path& path) const override {
    const std::string text = path.string();
    return text.rfind(folder.string(), 0) == 0 ? kind : DriveKind::Fixed;
  }
  std::filesystem::path folder;
  DriveKind kind = DriveKind::Fixed;
};

// Three colour blocks: moves, a jump, colour changes and the end.
inline StitchList threeBlocks() {
  StitchList list;
  list.Append(R::ColourChange(1));
  list.Append(R::Move(10, 0));
  list.Append(R::Move(0, 10));
  list.Append(R::JumpMarker());
  list.Append(R::Move(50, 50));
  list.Append(R::ColourChange(2));
  list.Append(R::Move(1, 1));
  list.Append(R::Move(-20, 5));
  list.Append(R::ColourChange(3));
  list.Append(R::Move(3, -3));
  list.Append(R::End());
  return list;
}

// A list as its file keeps it: colour changes without their colour (colours live in the
// sidecar).
inline std::vector<StitchRecord> shape(const StitchList& list) {
  std::vector<StitchRecord> records(list.Records().begin(), list.Records().end());
  for (StitchRecord& r : records)
    if (r.b0 == StitchRecord::ColourChangeByte) r.b1 = 0;
  return records;
}

// The stitches of a saved file as a reader of our own reads them back (the form told from the
// file).
inline std::vector<StitchRecord> readBack(const std::filesystem::path& path) {
  PatternDocument document;
  EXPECT_TRUE(document.Open(path, DesignReadContext{}));
  return shape(document.Data().stitches);
}

class PatternSaveFixture : public patterndialogtest::PatternDialogFixture {
 protected:
  void SetUp() override {
    PatternDialogFixture::SetUp();
    folderVolumes.folder = designs.path();
    options.volumes = &folderVolumes;
    options.saveDialog = [this](TMainForm&, const QString& proposed) {
      proposals.push_back(proposed.toStdString());
      return QString::fromStdString(chosen.string());
    };
    options.freeSpace = [this](const QString& folder) -> qint64 {
      if (!freeAnswers.empty()) {
        const qint64 answer = freeAnswers.front();
        freeAnswers.pop_front();
        return answer;
      }
      const auto found = freeByFolder.find(folder.toStdString());
      return found != freeByFolder.end() ? found->second : freeBytes;
    };
  }

  // Opens `path` in the running main window (made when there is none); the new window.
  TViewForm* open(const std::filesystem::path& path) {
    if (!form) form = makeForm();
    EXPECT_TRUE(form->patternFiles().OpenPatternFile(QString::fromStdString(path.string())));
    return static_cast<zorvolink::PatternWindows&>(form->patternFiles()).LastOpened();
  }

  // "p.tap" with its sidecar, open.
  TViewForm* openTap(const StitchList& list = threeBlocks()) {
    openWith(list, SidecarHeader::Default("p.tap", SidecarNameRule::Serial));
    return window;
  }

  // A DST of `list` (Zorvo records behind the 512-byte header), open.
  TViewForm* openDst(const std::string& name, const StitchList& list = threeBlocks()) {
    const std::filesystem::path path = designs / name;
    Bytes file = tajimaHeader();
    const Bytes records = encodeTape(list, TapeDialect::Zorvo);
    file.insert(file.end(), records.begin(), records.end());
    writeBytes(path, std::string(file.begin(), file.end()));
    return open(path);
  }

  // Changes the second stitch of the window as simple edit's Change does.
  static void edit(TViewForm& window) {
    window.Document().ResetCursor();
    ASSERT_TRUE(window.Document().SearchNext());
    ASSERT_TRUE(window.Document().Change(R::Move(7, -7), false));
    ASSERT_TRUE(window.Data().cells.edited);
  }

  FolderVolumes folderVolumes;
  std::filesystem::path chosen;  // the save dialog's answer; empty: Cancel
  std::vector<std::string> proposals;
  qint64 freeBytes = qint64(1) << 40;
  std::map<std::string, qint64> freeByFolder;
  std::deque<qint64> freeAnswers;  // answered first, in their order
};

}  // namespace savetest
