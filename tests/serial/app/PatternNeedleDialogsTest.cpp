// zorvolink's Needle selection and FRMOUT in the running main window, offscreen, over a real
// pattern and its sidecar in a temporary folder, the program's own settings file and a volume
// layer of fixed answers: what the dialogs show of the record and the settings, what clicks
// change, and what OK commits and stores (checked as the sidecar's bytes at their offsets).
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "common/formats/NeedleBlockRows.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/formats/ThreadPalette.h"
#include "common/services/DataFolder.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/NeedlePanels.h"
#include "common/widgets/params/TfrmFrmout.h"
#include "common/widgets/params/TneedleForm.h"
#include "serial/app/PatternParameterDialogs.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/patterns/TViewForm.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/PatternDialogFixture.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using zorvolink::TViewForm;

const RecordedBox ProtectedBox{MessageBoxKind::Icon::Warning, "ERROR", "Cancel write protection, and try again."};

// `blocks` colour blocks of two stitches each.
StitchList blocksPattern(int blocks) {
  StitchList list;
  for (int k = 1; k <= blocks; ++k) {
    list.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(k & 0xFF)));
    list.Append(StitchRecord::Move(10, k % 2 ? 5 : -5));
    list.Append(StitchRecord::Move(-10, k % 2 ? -5 : 5));
  }
  list.Append(StitchRecord::End());
  return list;
}

int byteAt(const std::string& file, std::size_t at) { return static_cast<unsigned char>(file.at(at)); }
// Entry bytes of block k (1022 + 2k, 1023 + 2k).
int needleByte(const std::string& file, int k) { return byteAt(file, 1022 + 2 * static_cast<std::size_t>(k)); }
int settingByte(const std::string& file, int k) { return byteAt(file, 1023 + 2 * static_cast<std::size_t>(k)); }

void pressPanel(TneedleForm& d, int needle) {
  QFrame* panel = d.pnlThread[static_cast<std::size_t>(needle - 1)];
  QTest::mousePress(panel, Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton);
}
void selectRow(QListView* list, int row) { list->setCurrentIndex(list->model()->index(row, 0)); }
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

class PatternNeedleDialogsTest : public patterndialogtest::PatternDialogFixture {
 protected:
  // "p.tap" of `blocks` blocks with the sidecar "p.zv1" as `change` leaves the default record.
  void openPattern(int blocks, const std::function<void(SidecarHeader&)>& change = nullptr) {
    SidecarHeader header = SidecarHeader::Default("p.tap", SidecarNameRule::Serial);
    header.SetColorChangeCountClamped(blocks);
    // Bytes after the needle table carry something, so a write past it shows.
    for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at)
      header.MutableData()[at] = static_cast<std::uint8_t>(0x5A ^ at);
    if (change) change(header);
    original = std::string(header.Data().begin(), header.Data().end());
    openWith(blocksPattern(blocks), header);
  }

  bool needles(const std::function<void(TneedleForm&)>& act) { return run<TneedleForm>(ShowPatternNeedleDialog, act); }
  bool frameOut(const std::function<void(TfrmFrmout&)>& act) { return run<TfrmFrmout>(ShowPatternFrameOutDialog, act); }

  std::string original;
};

// --- Needle selection

// NDLSPEC/NdlNumber: 6..16 show needles 1..n, anything else 1..15.
TEST_F(PatternNeedleDialogsTest, NeedlePanelsFollowTheNeedleCount) {
  const std::pair<const char*, int> cases[] = {{"6", 6}, {"16", 16}, {"5", 15}, {"0", 15}, {"20", 15}, {"x", 15}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    store(QStringLiteral("NDLSPEC/NdlNumber"), QString::fromLatin1(stored));
    openPattern(2);
    needles([shown](TneedleForm& d) {
      EXPECT_EQ(d.ShownNeedles(), shown);
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Needle selection"));
      d.btnNeedleCancel->click();
    });
  }
}

// A stored needle colour outside 0..255 is colour 0 in the dialog and the record the window
// lends it; the setting keeps what it holds.
TEST_F(PatternNeedleDialogsTest, NeedleColourOutsideThePaletteShowsColourZero) {
  store(QStringLiteral("NDLCOL/NdlCol3"), QStringLiteral("300"));
  openPattern(2);
  needles([](TneedleForm& d) {
    EXPECT_EQ(d.needlePanels->Colour(3), QColor::fromRgb(ThreadPalette[0] & 0xFF, (ThreadPalette[0] >> 8) & 0xFF,
                                                         (ThreadPalette[0] >> 16) & 0xFF));
    d.btnNeedleCancel->click();
  });
  EXPECT_EQ(window->Data().needleColors.values[NeedleColorRecord::IndexOfNeedle(3)], 0);
  EXPECT_EQ(window->Data().needleColors.values[NeedleColorRecord::IndexOfNeedle(2)], 37);
  EXPECT_EQ(stored(QStringLiteral("NDLCOL/NdlCol3")).toString(), QStringLiteral("300"));
}

// The block's own needle keeps stop and borer; another needle clears them and the speed.
TEST_F(PatternNeedleDialogsTest, PanelsOnTheSelectedBlock) {
  openPattern(3, [](SidecarHeader& h) {
    h.SetEntry(1, {0x84, 0x00});
    h.SetEntry(2, {0xC4, 0x0A});
  });
  EXPECT_TRUE(needles([](TneedleForm& d) {
    pressPanel(d, 4);  // row 0 is selected at set-up: block 1, its own needle
    selectRow(d.lbColorChange, 1);
    EXPECT_TRUE(d.cbStopSet->isChecked());
    pressPanel(d, 5);  // another needle on block 2
    EXPECT_FALSE(d.cbStopSet->isChecked());
    EXPECT_TRUE(d.rgpSpeedChangeItems->button(0)->isChecked());
    d.btnNeedleOk->click();
  }));
  const std::string file = sidecarFile();
  EXPECT_EQ(needleByte(file, 1), 0x84);
  EXPECT_EQ(settingByte(file, 1), 0x00);
  EXPECT_EQ(needleByte(file, 2), 0x05);
  EXPECT_EQ(settingByte(file, 2), 0x00);
  EXPECT_EQ(byteAt(file, 20), 3);
  EXPECT_TRUE(indicatorShown(PatternIndicator::Needle));
  EXPECT_TRUE(window->Data().cells.settingsChanged);
}

// Setting byte 0x07 (frame out, sp2): the row shows "@" and the speed "sp2"; "sph" stores 0x0B.
TEST_F(PatternNeedleDialogsTest, SpeedKeepsTheFrameOutBit) {
  openPattern(2, [](SidecarHeader& h) { h.SetEntry(2, {0x03, 0x07}); });
  EXPECT_TRUE(needles([](TneedleForm& d) {
    selectRow(d.lbColorChange, 1);
    EXPECT_EQ(needleRowMarks(d.blockModel->Rows()[1].entry).mark, "@");
    EXPECT_TRUE(d.rgpSpeedChangeItems->button(3)->isChecked());
    EXPECT_EQ(d.rgpSpeedChangeItems->button(3)->text(), QStringLiteral("sp2"));
    d.rgpSpeedChangeItems->button(1)->click();  // "sph"
    d.btnNeedleOk->click();
  }));
  EXPECT_EQ(settingByte(sidecarFile(), 2), 0x0B);
}

// Stop and borer change the entry on a click only; the borer box follows BORER/BorerType.
TEST_F(PatternNeedleDialogsTest, StopAndBorerChangeOnClicksOnly) {
  store(QStringLiteral("BORER/BorerType"), QStringLiteral("1"));
  openPattern(2, [](SidecarHeader& h) { h.SetEntry(1, {0x02, 0x00}); });
  EXPECT_TRUE(needles([](TneedleForm& d) {
    EXPECT_TRUE(d.cbBorerSet->isVisible());
    EXPECT_TRUE(d.cbBorerSet->isEnabled());
    d.cbStopSet->setChecked(true);  // by the program: no change
    d.cbBorerSet->setChecked(true);
    d.lbColorChange->viewport()->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.Assignment().TableEntry(1), (ColorChangeEntry{0x02, 0x00}));
    d.cbBorerSet->setChecked(false);
    clickBox(d.cbBorerSet);
    EXPECT_EQ(d.Assignment().TableEntry(1), (ColorChangeEntry{0x42, 0x00}));
    d.cbStopSet->setChecked(false);
    clickBox(d.cbStopSet);
    d.btnNeedleOk->click();
  }));
  EXPECT_EQ(needleByte(sidecarFile(), 1), 0xC2);
}

TEST_F(PatternNeedleDialogsTest, BorerBoxIsOffWithoutTheOption) {
  openPattern(1);
  needles([](TneedleForm& d) {
    EXPECT_FALSE(d.cbBorerSet->isEnabled());
    d.btnNeedleCancel->click();
  });
}

// Panel 16 assigns nothing in zorvolink.
TEST_F(PatternNeedleDialogsTest, PanelSixteenAssignsNothing) {
  store(QStringLiteral("NDLSPEC/NdlNumber"), QStringLiteral("16"));
  openPattern(1, [](SidecarHeader& h) { h.SetEntry(1, {0x03, 0x00}); });
  needles([](TneedleForm& d) {
    pressPanel(d, 16);
    EXPECT_EQ(d.Assignment().TableEntry(1), (ColorChangeEntry{0x03, 0x00}));
    EXPECT_EQ(d.Assignment().SelectedNeedle(), 1);
    d.btnNeedleCancel->click();
  });
}

// Reset then OK: every entry 0, offset 20 the block count, the indicator off; the panels act on
// the selected row after Reset.
TEST_F(PatternNeedleDialogsTest, ResetThenOk) {
  openPattern(3, [](SidecarHeader& h) {
    for (int k = 1; k <= 3; ++k) h.SetEntry(k, {static_cast<std::uint8_t>(0x80 | k), 0x07});
  });
  EXPECT_TRUE(indicatorShown(PatternIndicator::Needle));
  EXPECT_TRUE(needles([](TneedleForm& d) {
    selectRow(d.lbColorChange, 2);
    d.btnNeedleReset->click();
    d.btnNeedleOk->click();
  }));
  const std::string file = sidecarFile();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(needleByte(file, k), 0) << k;
    EXPECT_EQ(settingByte(file, k), 0) << k;
  }
  EXPECT_EQ(byteAt(file, 20), 3);
  EXPECT_FALSE(indicatorShown(PatternIndicator::Needle));

  EXPECT_TRUE(needles([](TneedleForm& d) {
    selectRow(d.lbColorChange, 2);
    d.btnNeedleReset->click();
    pressPanel(d, 6);
    d.btnNeedleOk->click();
  }));
  EXPECT_EQ(needleByte(sidecarFile(), 3), 6);
  EXPECT_EQ(needleByte(sidecarFile(), 1), 0);
}

// 300 blocks: entries of blocks 1..250 only, offset 20 = 250, nothing from byte 1524 on.
TEST_F(PatternNeedleDialogsTest, BlocksPastTheTableTouchNothingBeyondIt) {
  openPattern(300);
  // Past the table the file keeps its own bytes (a TAP read takes the record's first 1524 bytes
  // only, and the program sets none there), whatever the dialog did.
  const SidecarHeader before = header();
  const std::string fileBefore = sidecarFile();
  EXPECT_TRUE(needles([](TneedleForm& d) {
    EXPECT_EQ(d.blockModel->rowCount(), 300);
    for (int row : {249, 250, 299}) {
      selectRow(d.lbColorChange, row);
      pressPanel(d, 7);
    }
    EXPECT_FALSE(d.cbStopSet->isEnabled());  // row 300 has no entry
    d.btnNeedleOk->click();
  }));
  const std::string file = sidecarFile();
  ASSERT_EQ(file.size(), 3072u);
  EXPECT_EQ(needleByte(file, 250), 7);
  EXPECT_EQ(byteAt(file, 20), 250);
  EXPECT_EQ(byteAt(file, 21), 0);
  EXPECT_EQ(file.substr(1524), fileBefore.substr(1524));
  EXPECT_TRUE(std::equal(header().Data().begin() + 1524, header().Data().end(), before.Data().begin() + 1524));
}

// Switch off: OK commits and writes nothing, still ends with OK; the indicator follows the header.
TEST_F(PatternNeedleDialogsTest, SwitchOffKeepsNothing) {
  openPattern(2);
  sidecarsInUse(false);
  const SidecarHeader before = header();
  EXPECT_TRUE(needles([](TneedleForm& d) {
    pressPanel(d, 9);
    d.btnNeedleOk->click();
  }));
  EXPECT_TRUE(header() == before);
  EXPECT_EQ(sidecarFile(), original);
  EXPECT_EQ(window->Data().colorBlocks[0].needle, 0);
  EXPECT_FALSE(window->Data().cells.settingsChanged);
  EXPECT_FALSE(indicatorShown(PatternIndicator::Needle));
}

// A volume of unknown kind: the message, and the pattern keeps its needles.
TEST_F(PatternNeedleDialogsTest, UnknownVolumeTellsAndCommitsNothing) {
  openPattern(2, [](SidecarHeader& h) { h.SetEntry(1, {0x02, 0x00}); });
  volumes.kind = DriveKind::Unknown;
  RecordingBoxes boxes;
  EXPECT_TRUE(needles([](TneedleForm& d) {
    pressPanel(d, 9);
    d.btnNeedleOk->click();
  }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], ProtectedBox);
  EXPECT_EQ(header().Entry(1), (ColorChangeEntry{0x02, 0x00}));
  EXPECT_EQ(window->Data().colorBlocks[0].needle, 0x02);
  EXPECT_EQ(sidecarFile(), original);
}

// A pattern on a CD-ROM: the header goes to zvoctemp300 of the data folder.
TEST_F(PatternNeedleDialogsTest, CdRomPatternStoresInTheDataFolder) {
  volumes.kind = DriveKind::CdRom;
  openPattern(2);
  EXPECT_TRUE(needles([](TneedleForm& d) {
    pressPanel(d, 4);
    d.btnNeedleOk->click();
  }));
  const std::string copy = readBytes(data / "zvoctemp300" / "p.zv1");
  ASSERT_EQ(copy.size(), 3072u);
  EXPECT_EQ(needleByte(copy, 1), 4);
  EXPECT_EQ(sidecarFile(), original);
}

// Leaving the palette writes NDLCOL and recolours the pattern at once; Cancel keeps both.
TEST_F(PatternNeedleDialogsTest, PaletteReturnSurvivesCancel) {
  openPattern(2, [](SidecarHeader& h) { h.SetEntry(2, {0x82, 0x00}); });
  EXPECT_FALSE(needles([](TneedleForm& d) {
    d.spdbtnColorSetting->click();
    pressPanel(d, 2);
    d.pbxColorPaletteClick(99);
    QTest::keyClick(&d, Qt::Key_Escape);  // "Return"
    EXPECT_FALSE(d.PaletteMode());
    EXPECT_EQ(d.Assignment().CurrentRow(), 0);  // the selected row stays the current one
    d.btnNeedleCancel->click();
  }));
  EXPECT_EQ(stored(QStringLiteral("NDLCOL/NdlCol2")).toString(), QStringLiteral("99"));
  EXPECT_EQ(window->Data().colorBlocks[1].color, 99);
  EXPECT_EQ(sidecarFile(), original);
}

// --- FRMOUT

// The frame-out bit changes by a click on the box only: 0x06 <-> 0x07.
TEST_F(PatternNeedleDialogsTest, FrameOutBitByClicksOnly) {
  openPattern(2, [](SidecarHeader& h) { h.SetEntry(1, {0x01, 0x06}); });
  EXPECT_TRUE(frameOut([](TfrmFrmout& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("FRMOUT"));
    selectRow(d.lbFrmout, 0);
    d.cbFrmoutSet->setChecked(true);  // by the program
    EXPECT_EQ(d.Marks().TableEntry(1).b1, 0x06);
    d.cbFrmoutSet->setChecked(false);
    clickBox(d.cbFrmoutSet);
    EXPECT_EQ(d.Marks().TableEntry(1).b1, 0x07);
    d.rbLeft->click();
    d.btnFrmoutOk->click();
  }));
  const std::string file = sidecarFile();
  EXPECT_EQ(settingByte(file, 1), 0x07);
  EXPECT_EQ(byteAt(file, 152), 0xE8);  // 1000
  EXPECT_EQ(byteAt(file, 153), 0x03);
  EXPECT_EQ(byteAt(file, 154), 0xE8);
  EXPECT_EQ(byteAt(file, 20), 2);
  EXPECT_TRUE(indicatorShown(PatternIndicator::FrameOut));

  EXPECT_TRUE(frameOut([](TfrmFrmout& d) {
    selectRow(d.lbFrmout, 0);
    EXPECT_TRUE(d.cbFrmoutSet->isChecked());
    clickBox(d.cbFrmoutSet);
    d.btnFrmoutOk->click();
  }));
  EXPECT_EQ(settingByte(sidecarFile(), 1), 0x06);
  EXPECT_FALSE(indicatorShown(PatternIndicator::FrameOut));
}

// Switch off: the marks reach memory, the distances and the file do not.
TEST_F(PatternNeedleDialogsTest, FrameOutSwitchOffChangesMemoryOnly) {
  openPattern(2, [](SidecarHeader& h) {
    h.SetFrameOutX(50);
    h.SetFrameOutY(60);
  });
  sidecarsInUse(false);
  EXPECT_TRUE(frameOut([](TfrmFrmout& d) {
    selectRow(d.lbFrmout, 1);
    clickBox(d.cbFrmoutSet);
    d.rbRight->click();
    d.btnFrmoutOk->click();
  }));
  EXPECT_EQ(header().Entry(2).b1, 0x01);
  EXPECT_EQ(header().FrameOutX(), 50);
  EXPECT_EQ(header().FrameOutY(), 60);
  EXPECT_EQ(sidecarFile(), original);
  EXPECT_TRUE(window->Data().cells.settingsChanged);
  EXPECT_TRUE(indicatorShown(PatternIndicator::FrameOut));
}

}  // namespace
