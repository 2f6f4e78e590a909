#pragma once
// A design on disk for the needle and frame-out dialogs: a design file and its sidecar in a
// temporary folder, and the design window's data as the viewer holds it after reading them.

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "common/core/Settings.h"
#include "common/formats/DesignDialogData.h"
#include "common/formats/DesignViewData.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/NeedleDesignFixture.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

struct DesignOnDisk {
  TempFolder dir;
  std::filesystem::path design;
  std::filesystem::path sidecar;
  FakeVolumes volumes;
  MemorySettingsStore settings;
  DesignViewData view;

  // `blocks` colour blocks; `prepare` sets the record's entries before it is written.
  template <typename Prepare>
  DesignOnDisk(int blocks, Prepare prepare, DriveKind kind = DriveKind::Fixed) : volumes(kind) {
    ::chmod(dir.path().c_str(), 0755);  // ordinary users may look in (see AsOrdinaryUser)
    design = dir / "rose.tap";
    sidecar = dir / "rose.zv1";
    writeBytes(design, std::string("\x80\x00", 2));
    view.designPath = design;
    view.header = SidecarHeader::Default("rose.tap");
    prepare(view.header);
    view.header.SetColorChangeCountClamped(blocks);
    const auto& bytes = view.header.Data();
    writeBytes(sidecar, std::string(bytes.begin(), bytes.end()));
    BlockDesign d = blockDesign(blocks);
    for (int k = 1; k <= blocks && k <= 250; ++k)
      d.blocks[static_cast<std::size_t>(k - 1)].needle = view.header.Entry(k).b0;
    view.colorBlocks = d.blocks;
    view.stitches = d.stitches;
    view.patternInfo.colorChanges = blocks;
    view.colorChangeCount = blocks;
    view.designOpen = true;
  }
  explicit DesignOnDisk(int blocks) : DesignOnDisk(blocks, [](SidecarHeader&) {}) {}

  NeedleDialogData needleData(int needleCount = 15, bool fromMachine = false) {
    DesignViewData& d = view;
    return NeedleDialogData{d.stitches,         d.colorBlocks,       d.needleColors,          d.header,
                            d.needleEntry,      d.colorChangeCount,  d.colorChangeList,       d.colorChangeWorkList,
                            d.designInfo,       d.patternInfo,       d.cells.needleUse,       d.cells.edited,
                            d.cells.settingsChanged, d.cells.needleUseWord, needleCount,      fromMachine,
                            d.designPath,       volumes};
  }
  FrameOutDialogData frameOutData() {
    DesignViewData& d = view;
    return FrameOutDialogData{d.stitches,        d.colorBlocks,      d.needleColors,   d.header,
                              d.needleEntry,     d.colorChangeCount, d.colorChangeList, d.colorChangeWorkList,
                              d.designInfo,      d.patternInfo,      d.cells.frameOutUse, d.cells.edited,
                              d.cells.settingsChanged, d.designPath, volumes};
  }

  std::string SidecarBytes() const { return readBytes(sidecar); }
  // Byte `at` of the sidecar file.
  int FileByte(std::size_t at) const { return static_cast<unsigned char>(SidecarBytes().at(at)); }
  void MakeSidecarReadOnly() const { ::chmod(sidecar.c_str(), 0444); }
};

// File permissions hold for this thread while it lives, also when the tests run as root: the
// file-system user becomes "nobody" (which drops the permission-override capabilities).
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() : root_(::geteuid() == 0) {
    if (!root_) return;
    ::setfsgid(65534);
    ::setfsuid(65534);
  }
  ~AsOrdinaryUser() {
    if (!root_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  bool root_;
};

// The box OK shows when the sidecar cannot be opened for writing.
inline const formtest::RecordedBox WriteProtectedBox{MessageBoxKind::Icon::Warning, QStringLiteral("ERROR"),
                                                     QStringLiteral("Cancel write protection, and try again.")};

// Clicks `button` where file permissions hold; the boxes it showed.
inline std::vector<formtest::RecordedBox> clickAsOrdinaryUser(QAbstractButton* button) {
  formtest::RecordingBoxes boxes;
  AsOrdinaryUser ordinary;
  QTest::mouseClick(button, Qt::LeftButton);
  return boxes.boxes;
}

// A check box or radio button is clicked on its indicator (the widget may be wider than its text).
inline void clickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}
