/*
 * Exercises the needle selection dialog over a DesignOnDisk design: its needle panels, the stop
 * and speed controls of each colour-change row, palette mode, and what OK, Cancel and failed saves
 * leave in the sidecar, the record and the design's blocks and stitches. Edits go first to the
 * rows of the dialog's block model. Only OK copies them into the header, writes the sidecar and
 * updates colorBlocks and stitches. Palette colours instead reach the settings when the palette is
 * left, whether the dialog then ends with OK or Cancel. The needle policy reads the panel count
 * and needle colours from the fixture's in-memory settings store.
 */
#include "common/widgets/params/TneedleForm.h"
#include "lan/designs/params/LanParameterPolicy.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "common/core/LanSettings.h"
#include "common/formats/NeedleColours.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/PaletteGrid.h"
#include "tests/common/widgets/PaletteGridClicks.h"
#include "tests/lan/designs/params/NeedleDialogFixture.h"
#include "tests/support/RecordingBoxes.h"

namespace {

// Offset of a block's two-byte entry: block 1 is at 1024, block 2 at 1026 and block 250 at 1522.
constexpr std::size_t EntryAt(int block) { return 1024 + 2 * static_cast<std::size_t>(block - 1); }

// Row n of the list is block n+1.
void selectRow(TneedleForm& dialog, int row) {
  dialog.lbColorChange->setCurrentIndex(dialog.blockModel->index(row));
}

// Presses and releases panel `needle`, which is 1-based, so needle 3 is pnlThread[2]; the panel
// must look sunken while held and raised again after the release.
void pressPanel(TneedleForm& dialog, int needle) {
  QFrame* panel = dialog.pnlThread[static_cast<std::size_t>(needle - 1)];
  QTest::mousePress(panel, Qt::LeftButton);
  EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
  QTest::mouseRelease(panel, Qt::LeftButton);
  EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
}

}  // namespace

TEST(NeedleSelection, OpensWithCaptionAndTheRecordsEntries) {
  DesignOnDisk d(3, [](SidecarHeader& h) { h.SetEntry(2, {0x85, 0x01}); });
  NeedleDialogData data = d.needleData();
  // The dialog is built but never shown; its constructor already fills the model and the lent
  // colour record.
  TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Needle selection"));
  EXPECT_EQ(dialog.blockModel->rowCount(), 3);
  EXPECT_EQ(dialog.blockModel->Row(1)->entry, (ColorChangeEntry{0x85, 0x01}));
  // Row 1 is block 2, whose entry the fixture set, and the first row starts as the current one.
  EXPECT_EQ(dialog.Assignment().CurrentRow(), 0);
  // Needle colours as stored (defaults here) reach the lent colour record too.
  EXPECT_EQ(data.needleColors.values[NeedleColorRecord::IndexOfNeedle(1)], 21);
  EXPECT_EQ(data.needleColors.values[NeedleColorRecord::IndexOfNeedle(15)], 245);
}

TEST(NeedleSelection, PanelsFollowTheNeedleCount) {
  struct Case {
    int machineCount;
    bool fromMachine;
    int setting;  // 0: none stored
    int shown;
  };
  // From the cases: a machine count of 6, 8 or 16 is used when it comes from the machine, even
  // over a stored setting of 12; 3 and 40 fall back to 15 and ignore a stored 9; without the
  // machine a stored setting such as 10 is used, otherwise 15.
  const std::vector<Case> cases = {
      {8, true, 0, 8},  {0, false, 0, 15}, {8, false, 10, 10}, {16, true, 0, 16},
      {3, true, 0, 15}, {40, true, 9, 15}, {6, true, 12, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machineCount);
    DesignOnDisk d(1);
    if (c.setting != 0) writeInt(d.settings, LanSettings::NdlNumber, c.setting);
    NeedleDialogData data = d.needleData(c.machineCount, c.fromMachine);
    TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
    EXPECT_EQ(dialog.ShownNeedles(), c.shown);
    // All 16 panels exist, and those past the shown count are hidden.
    for (int m = 1; m <= 16; ++m)
      EXPECT_EQ(dialog.pnlThread[static_cast<std::size_t>(m - 1)]->isHidden(), m > c.shown) << m;
  }
}

TEST(NeedleSelection, PressedNeedleIsSavedAtItsOffsets) {
  DesignOnDisk d(3, [](SidecarHeader& h) { h.SetEntry(2, {0x85, 0x01}); });
  NeedleDialogData data = d.needleData();
  TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
  dialog.show();
  selectRow(dialog, 1);
  // Pressing needle 3 replaces the whole first byte, 0x85 becoming 0x03, which drops its high bit
  // so the stop box reads unchecked, and keeps the second byte; a second press changes nothing, so
  // presses never toggle.
  pressPanel(dialog, 3);
  EXPECT_EQ(dialog.blockModel->Row(1)->entry, (ColorChangeEntry{0x03, 0x01}));
  EXPECT_FALSE(dialog.cbStopSet->isChecked());
  pressPanel(dialog, 3);
  EXPECT_EQ(dialog.blockModel->Row(1)->entry, (ColorChangeEntry{0x03, 0x01}));
  // The design is not changed before OK.
  EXPECT_EQ(d.view.colorBlocks[1].needle, 0x85);

  QTest::mouseClick(dialog.btnNeedleOk, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_TRUE(dialog.SidecarWritten());
  const std::string file = d.SidecarBytes();
  ASSERT_EQ(file.size(), 3072u);
  // Block 2's entry sits at 1026 and 1027; byte 20 holds the block count 3 and byte 21 is zero.
  EXPECT_EQ(static_cast<unsigned char>(file[EntryAt(2)]), 0x03);
  EXPECT_EQ(static_cast<unsigned char>(file[EntryAt(2) + 1]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(file[20]), 3);
  EXPECT_EQ(static_cast<unsigned char>(file[21]), 0);
  // The record's bytes equal the whole file, so the save wrote exactly the header it keeps.
  EXPECT_EQ(std::string(d.view.header.Data().begin(), d.view.header.Data().end()), file);
  // The design takes the work copies: needle 3 and its colour (16 * 3 + 5).
  EXPECT_EQ(d.view.colorBlocks[1].needle, 0x03);
  EXPECT_EQ(d.view.colorBlocks[1].color, 53);
  // Only block 2's stitch colour changes; blocks 1 and 3 keep colours 1 and 3.
  EXPECT_EQ(changeColours(d.view.stitches), (std::vector<int>{1, 53, 3}));
  EXPECT_TRUE(d.view.cells.settingsChanged);
  EXPECT_TRUE(d.view.cells.needleUse);
  EXPECT_EQ(d.view.cells.needleUseWord, 1);
}

TEST(NeedleSelection, StopAndSpeedAreUserChoices) {
  DesignOnDisk d(2, [](SidecarHeader& h) { h.SetEntry(1, {0x02, 0x01}); });
  NeedleDialogData data = d.needleData();
  TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
  dialog.show();
  selectRow(dialog, 0);
  // Button 2 of the speed group and the stop box turn block 1's entry from {0x02, 0x01} into
  // {0x82, 0x09}: stop adds 0x80 to the first byte and this speed sets the second byte to 0x09.
  clickIndicator(dialog.rgpSpeedChangeItems->button(2));  // "sp1"
  clickIndicator(dialog.cbStopSet);
  EXPECT_EQ(dialog.blockModel->Row(0)->entry, (ColorChangeEntry{0x82, 0x09}));
  // Selecting another row shows its entry without changing any.
  selectRow(dialog, 1);
  EXPECT_FALSE(dialog.cbStopSet->isChecked());
  EXPECT_TRUE(dialog.rgpSpeedChangeItems->button(0)->isChecked());
  EXPECT_EQ(dialog.blockModel->Row(0)->entry, (ColorChangeEntry{0x82, 0x09}));
  QTest::mouseClick(dialog.btnNeedleOk, Qt::LeftButton);
  EXPECT_EQ(d.FileByte(EntryAt(1)), 0x82);
  EXPECT_EQ(d.FileByte(EntryAt(1) + 1), 0x09);
  // Block 2 was only viewed, so its first byte stays 0 in the file.
  EXPECT_EQ(d.FileByte(EntryAt(2)), 0x00);
}

TEST(NeedleSelection, ResetThenOkOrCancel) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    DesignOnDisk d(3, [](SidecarHeader& h) {
      h.SetEntry(1, {0x85, 0x03});
      h.SetEntry(3, {0x07, 0x08});
    });
    // Block 1's colour is set apart from its needle, to show that Reset with OK brings every
    // colour back to its block number.
    d.view.colorBlocks[0].color = 90;
    const std::string before = d.SidecarBytes();
    const auto blocksBefore = d.view.colorBlocks;
    const StitchList stitchesBefore = d.view.stitches;
    NeedleDialogData data = d.needleData();
    TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
    dialog.show();
    // Reset clears every entry in the dialog; OK then writes zeros for each block, with colour k
    // and needle 0, while Cancel leaves file, blocks, stitches and record as they were.
    QTest::mouseClick(dialog.btnNeedleReset, Qt::LeftButton);
    QTest::mouseClick(ok ? dialog.btnNeedleOk : dialog.btnNeedleCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), ok ? mrOk : mrCancel);
    if (ok) {
      for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(d.FileByte(EntryAt(k)), 0);
        EXPECT_EQ(d.FileByte(EntryAt(k) + 1), 0);
        EXPECT_EQ(d.view.colorBlocks[static_cast<std::size_t>(k - 1)].color, k);
        EXPECT_EQ(d.view.colorBlocks[static_cast<std::size_t>(k - 1)].needle, 0);
      }
      EXPECT_EQ(changeColours(d.view.stitches), (std::vector<int>{1, 2, 3}));
      EXPECT_FALSE(d.view.cells.needleUse);
      EXPECT_EQ(d.view.cells.needleUseWord, 0);
    } else {
      EXPECT_EQ(d.SidecarBytes(), before);
      EXPECT_EQ(d.view.colorBlocks, blocksBefore);
      EXPECT_TRUE(d.view.stitches == stitchesBefore);
      EXPECT_EQ(d.view.header.Entry(1), (ColorChangeEntry{0x85, 0x03}));
    }
  }
}

TEST(NeedleSelection, PaletteColourStaysAfterCancel) {
  DesignOnDisk d(3, [](SidecarHeader& h) {
    // Blocks 1 and 2 both name needle 4 (0x04 and 0x84), so one palette click for needle 4
    // recolours both; block 3 has no needle.
    h.SetEntry(1, {0x04, 0x00});
    h.SetEntry(2, {0x84, 0x00});
  });
  const std::string before = d.SidecarBytes();
  NeedleDialogData data = d.needleData();
  TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
  dialog.show();
  QTest::mouseClick(dialog.spdbtnColorSetting, Qt::LeftButton);
  ASSERT_TRUE(dialog.PaletteMode());
  EXPECT_TRUE(dialog.lbColorChange->isHidden());
  EXPECT_TRUE(dialog.btnNeedleOk->isHidden());
  EXPECT_FALSE(dialog.pbxColorPalette->isHidden());
  pressPanel(dialog, 4);  // in palette mode it only selects the needle
  EXPECT_EQ(dialog.blockModel->Row(2)->entry, ColorChangeEntry{});
  // Cell 37 reaches the blocks and the panel at once, while the settings still hold the earlier
  // 69.
  clickPaletteCell(dialog.pbxColorPalette, 37);
  EXPECT_EQ(d.view.colorBlocks[0].color, 37);
  EXPECT_EQ(d.view.colorBlocks[1].color, 37);
  EXPECT_EQ(dialog.pnlThread[3]->palette().color(QPalette::Window), toQColor(ThreadPalette[37]));
  // Nothing is stored before the palette is left.
  EXPECT_EQ(NeedleColours::load(d.settings).Stored(4), 69);

  QTest::keyClick(&dialog, Qt::Key_Escape);  // "Return"
  EXPECT_FALSE(dialog.PaletteMode());
  EXPECT_TRUE(dialog.isVisible());
  // Leaving the palette stores 37 for needle 4 and keeps the dialog open; block 3, having no
  // needle, gets colour 0 in both the blocks and the stitches.
  EXPECT_EQ(NeedleColours::load(d.settings).Stored(4), 37);
  EXPECT_EQ(d.view.colorBlocks[2].color, 0);  // no needle: colour 0
  EXPECT_EQ(changeColours(d.view.stitches), (std::vector<int>{37, 37, 0}));

  // Cancel keeps the stored palette colour and the block colours, but the sidecar stays unwritten.
  QTest::mouseClick(dialog.btnNeedleCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), mrCancel);
  EXPECT_EQ(NeedleColours::load(d.settings).Stored(4), 37);
  EXPECT_EQ(d.view.colorBlocks[0].color, 37);
  EXPECT_EQ(d.SidecarBytes(), before);
}

TEST(NeedleSelection, Needle16HasNoColourOfItsOwn) {
  DesignOnDisk d(2);
  NeedleDialogData data = d.needleData(16, true);
  TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
  dialog.show();
  // Needle 16's panel shows lime, and a block set to needle 16 gets colour 0.
  const QColor lime(0, 0xFF, 0);
  EXPECT_EQ(dialog.pnlThread[15]->palette().color(QPalette::Window), lime);
  selectRow(dialog, 1);
  pressPanel(dialog, 16);
  EXPECT_EQ(dialog.blockModel->Row(1)->entry.b0, 16);
  EXPECT_EQ(dialog.blockModel->Row(1)->colour, 0);
  // Even after a palette click the panel stays lime and NeedleColour(16) stays 0; btnColorOk
  // leaves the palette before the needle OK writes 16 into block 2's entry.
  QTest::mouseClick(dialog.spdbtnColorSetting, Qt::LeftButton);
  clickPaletteCell(dialog.pbxColorPalette, 37);
  EXPECT_EQ(dialog.pnlThread[15]->palette().color(QPalette::Window), lime);
  EXPECT_EQ(dialog.Assignment().NeedleColour(16), 0);
  QTest::mouseClick(dialog.btnColorOk, Qt::LeftButton);
  QTest::mouseClick(dialog.btnNeedleOk, Qt::LeftButton);
  EXPECT_EQ(d.FileByte(EntryAt(2)), 16);
}

TEST(NeedleSelection, FailedSaveChangesNothingAndSaysSo) {
  DesignOnDisk d(3, [](SidecarHeader& h) { h.SetEntry(1, {0x02, 0x00}); });
  // Unlike the frame-out dialog, which keeps its distances in the record, a failed needle save
  // leaves the record, blocks and stitches as they were.
  d.MakeSidecarReadOnly();
  const std::string before = d.SidecarBytes();
  const SidecarHeader headerBefore = d.view.header;
  const auto blocksBefore = d.view.colorBlocks;
  const StitchList stitchesBefore = d.view.stitches;
  d.view.cells.needleUseWord = 1;  // as shown before the dialog
  NeedleDialogData data = d.needleData();
  TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
  dialog.show();
  selectRow(dialog, 1);
  pressPanel(dialog, 5);
  const auto boxes = clickAsOrdinaryUser(dialog.btnNeedleOk);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], WriteProtectedBox);
  // The box is the only report: the result is still mrOk, SidecarWritten is false and
  // settingsChanged stays false.
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_FALSE(dialog.SidecarWritten());
  EXPECT_EQ(d.SidecarBytes(), before);
  EXPECT_TRUE(d.view.header == headerBefore);
  EXPECT_EQ(d.view.colorBlocks, blocksBefore);
  EXPECT_TRUE(d.view.stitches == stitchesBefore);
  EXPECT_FALSE(d.view.cells.settingsChanged);
  EXPECT_EQ(d.view.cells.needleUseWord, 1);  // from the unchanged record: block 1 has needle 2
}

TEST(NeedleSelection, VolumesThatTakeNoSave) {
  struct Case {
    DriveKind kind;
    std::size_t boxes;
  };
  // A CD-ROM shows one information box, while Unknown and NoRootDirectory volumes refuse the save
  // without one; in every case OK still yields mrOk and nothing is written.
  for (const Case& c : {Case{DriveKind::CdRom, 1}, Case{DriveKind::Unknown, 0}, Case{DriveKind::NoRootDirectory, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    DesignOnDisk d(2, [](SidecarHeader&) {}, c.kind);
    const std::string before = d.SidecarBytes();
    NeedleDialogData data = d.needleData();
    TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
    dialog.show();
    // No row was selected, so the press goes to row 0, the current row on opening; the record's
    // block 1 entry must still be empty afterwards.
    pressPanel(dialog, 4);
    formtest::RecordingBoxes boxes;
    QTest::mouseClick(dialog.btnNeedleOk, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(boxes.boxes[0], (formtest::RecordedBox{MessageBoxKind::Icon::Information,
                                                        QStringLiteral("INFORMATION"),
                                                        QStringLiteral("Read only or Cannot create file")}));
    }
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_FALSE(dialog.SidecarWritten());
    EXPECT_EQ(d.SidecarBytes(), before);
    EXPECT_EQ(d.view.header.Entry(1), ColorChangeEntry{});
  }
}

TEST(NeedleSelection, NothingPastTheTwoHundredFiftiethEntry) {
  DesignOnDisk d(300, [](SidecarHeader& h) {
    // 300 blocks exceed the 250 entries; the bytes after the entries are filled with 0xEE so the
    // save can be seen to leave them.
    for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) h.MutableData()[at] = 0xEE;
  });
  const std::string before = d.SidecarBytes();
  NeedleDialogData data = d.needleData();
  TneedleForm dialog(nullptr, data, lanNeedlePolicy(data, d.settings));
  dialog.show();
  ASSERT_EQ(dialog.blockModel->rowCount(), 300);
  // Row 259 is block 260, which has no entry, so stop and speed are disabled and a panel press
  // leaves its entry empty.
  selectRow(dialog, 259);
  EXPECT_FALSE(dialog.cbStopSet->isEnabled());
  EXPECT_FALSE(dialog.rgpSpeedChange->isEnabled());
  pressPanel(dialog, 5);
  EXPECT_EQ(dialog.blockModel->Row(259)->entry, ColorChangeEntry{});
  // Row 249 is block 250, the last entry, at 1522; needle 6 lands there, the count byte is clamped
  // to 250, and the design keeps all 300 blocks.
  selectRow(dialog, 249);
  EXPECT_TRUE(dialog.cbStopSet->isEnabled());
  pressPanel(dialog, 6);
  QTest::mouseClick(dialog.btnNeedleOk, Qt::LeftButton);
  const std::string file = d.SidecarBytes();
  ASSERT_EQ(file.size(), 3072u);
  EXPECT_EQ(static_cast<unsigned char>(file[20]), 250);
  EXPECT_EQ(static_cast<unsigned char>(file[21]), 0);
  EXPECT_EQ(static_cast<unsigned char>(file[1522]), 6);
  EXPECT_EQ(file.substr(SidecarOffset::EntriesEnd), before.substr(SidecarOffset::EntriesEnd));
  EXPECT_EQ(d.view.colorBlocks.size(), 300u);
}
