/*
 * Drives the frame-out dialog through clicks and typing over a design and sidecar that
 * DesignOnDisk writes to a temporary folder, then reads back the sidecar bytes and the viewer
 * record. Each test builds the dialog data from the fixture, shows the dialog and acts through
 * QTest. Checks placed after the OK click, or after the dialog's scope ends, see what the save
 * left behind. Distances are held in tenths and shown with one decimal. They are saved as
 * little-endian signed 16-bit values at offsets 152 (X) and 154 (Y), and each block's mark lives
 * in the second byte of its two-byte colour entry from 1024 on.
 */
#include "common/widgets/params/TfrmFrmout.h"
#include "lan/designs/params/LanParameterPolicy.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/widgets/FormSupport.h"
#include "common/widgets/NeedleBlockModel.h"
#include "tests/lan/designs/params/NeedleDialogFixture.h"
#include "tests/support/RecordingBoxes.h"

namespace {

// Offset of a block's two-byte colour entry in the sidecar: block 1 is at 1024, block 3 at 1028
// (second byte 1029) and block 250 at 1522.
constexpr std::size_t EntryAt(int block) { return 1024 + 2 * static_cast<std::size_t>(block - 1); }

// Reads two sidecar bytes as a little-endian value, low byte first; the cast to std::int16_t makes
// the bytes 0x18 0xFC come out as -1000, not 64536.
int fileS16(const DesignOnDisk& d, std::size_t at) {
  return static_cast<std::int16_t>(d.FileByte(at) | (d.FileByte(at + 1) << 8));
}

// Row n of the list is block n+1, so row 2 is the entry at EntryAt(3).
void selectRow(TfrmFrmout& dialog, int row) { dialog.lbFrmout->setCurrentIndex(dialog.blockModel->index(row)); }

}  // namespace

TEST(FrameOut, PresetsAndReset) {
  // One preset button or Reset: the texts expected in both edits, the same distances in tenths
  // (text "100" is 1000), and the one picture that should then be opaque.
  struct Case {
    const char* name;
    QRadioButton* TfrmFrmout::*radio;  // null: "Reset"
    const char* x;
    const char* y;
    int tenthsX, tenthsY;
    QLabel* TfrmFrmout::*opaque;
  };
  const std::vector<Case> cases = {
      {"left", &TfrmFrmout::rbLeft, "100", "100", 1000, 1000, &TfrmFrmout::imgLeft},
      {"front", &TfrmFrmout::rbFront, "0", "100", 0, 1000, &TfrmFrmout::imgFront},
      {"right", &TfrmFrmout::rbRight, "-100", "100", -1000, 1000, &TfrmFrmout::imgRight},
      {"reset", nullptr, "0", "0", 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record starts at 12.3 and -4.5, so each preset and Reset visibly replaces non-zero
    // distances.
    DesignOnDisk d(2, [](SidecarHeader& h) {
      h.SetFrameOutX(123);
      h.SetFrameOutY(-45);
    });
    FrameOutDialogData data = d.frameOutData();
    TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("FRMOUT"));
    EXPECT_EQ(dialog.edFrmoutX->text(), QStringLiteral("12.3"));
    EXPECT_EQ(dialog.edFrmoutY->text(), QStringLiteral("-4.5"));
    QTest::mouseClick(dialog.rbLeft, Qt::LeftButton);  // something to clear first
    // The member pointer is cast to QAbstractButton* so both arms of the conditional share one
    // type; a null radio means btnSendFrmout, the Reset button.
    QTest::mouseClick(c.radio ? static_cast<QAbstractButton*>(dialog.*c.radio) : dialog.btnSendFrmout, Qt::LeftButton);
    EXPECT_EQ(dialog.edFrmoutX->text(), QString::fromLatin1(c.x));
    EXPECT_EQ(dialog.edFrmoutY->text(), QString::fromLatin1(c.y));
    EXPECT_EQ(dialog.FrameOutX(), c.tenthsX);
    EXPECT_EQ(dialog.FrameOutY(), c.tenthsY);
    // Only the clicked preset stays checked; for Reset c.radio is null, so every radio must be
    // unchecked and, by the same comparison, no picture opaque.
    for (auto radio : {&TfrmFrmout::rbLeft, &TfrmFrmout::rbFront, &TfrmFrmout::rbRight})
      EXPECT_EQ((dialog.*radio)->isChecked(), radio == c.radio);
    for (auto picture : {&TfrmFrmout::imgLeft, &TfrmFrmout::imgFront, &TfrmFrmout::imgRight})
      EXPECT_EQ(dialog.PictureOpaque(dialog.*picture), picture == c.opaque);

    // Typing clears the presets and takes the typed length.
    dialog.edFrmoutX->selectAll();
    QTest::keyClicks(dialog.edFrmoutX, QStringLiteral("12.55"));
    // The expected 125 shows that the second decimal digit never reaches the value: "12.55" counts
    // as 12.5, that is 125 tenths.
    EXPECT_EQ(dialog.FrameOutX(), 125);
    for (auto radio : {&TfrmFrmout::rbLeft, &TfrmFrmout::rbFront, &TfrmFrmout::rbRight})
      EXPECT_FALSE((dialog.*radio)->isChecked());
    for (auto picture : {&TfrmFrmout::imgLeft, &TfrmFrmout::imgFront, &TfrmFrmout::imgRight})
      EXPECT_FALSE(dialog.PictureOpaque(dialog.*picture));
  }
}

TEST(FrameOut, MarkOnBlock3IsSavedAndShown) {
  // Block 3's entry starts as {0x83, 0x08}; setting the mark should change only its second byte.
  DesignOnDisk d(4, [](SidecarHeader& h) { h.SetEntry(3, {0x83, 0x08}); });
  {
    FrameOutDialogData data = d.frameOutData();
    TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
    dialog.show();
    // The mark box stays disabled until a row is selected.
    EXPECT_FALSE(dialog.cbFrmoutSet->isEnabled());
    selectRow(dialog, 2);
    ASSERT_TRUE(dialog.cbFrmoutSet->isEnabled());
    EXPECT_FALSE(dialog.cbFrmoutSet->isChecked());
    clickIndicator(dialog.cbFrmoutSet);
    QTest::mouseClick(dialog.rbRight, Qt::LeftButton);
    QTest::mouseClick(dialog.btnFrmoutOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), mrOk);
  }
  EXPECT_EQ(d.FileByte(1029), 0x09);  // byte 1 of block 3's entry: the mark, the speed kept
  EXPECT_EQ(d.FileByte(1028), 0x83);
  // The right preset gives X -1000 and Y 1000 tenths; byte 20 holds the block count, here 4.
  EXPECT_EQ(fileS16(d, 152), -1000);
  EXPECT_EQ(fileS16(d, 154), 1000);
  EXPECT_EQ(d.FileByte(20), 4);
  // The in-memory record matches the file, and frameOutUse is raised because a block now carries a
  // mark.
  EXPECT_EQ(d.view.header.Entry(3), (ColorChangeEntry{0x83, 0x09}));
  EXPECT_TRUE(d.view.cells.frameOutUse);
  EXPECT_TRUE(d.view.cells.settingsChanged);

  {  // Cleared again: the indicator goes.
    // A second dialog reads the saved mark back from the record, so clearing it tests the round
    // trip: 0x09 goes back to 0x08 and frameOutUse drops.
    FrameOutDialogData data = d.frameOutData();
    TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
    dialog.show();
    selectRow(dialog, 2);
    EXPECT_TRUE(dialog.cbFrmoutSet->isChecked());
    clickIndicator(dialog.cbFrmoutSet);
    QTest::mouseClick(dialog.btnFrmoutOk, Qt::LeftButton);
  }
  EXPECT_EQ(d.FileByte(1029), 0x08);
  EXPECT_FALSE(d.view.cells.frameOutUse);
}

TEST(FrameOut, TheBoxFollowsRowsAndOnlyClicksChangeMarks) {
  // Only block 2 carries a mark ({0x01, 0x01}); moving through rows 1, 0, 1, 2 must show the box
  // checked on row 1 alone, and showing it must never toggle a mark.
  DesignOnDisk d(3, [](SidecarHeader& h) { h.SetEntry(2, {0x01, 0x01}); });
  FrameOutDialogData data = d.frameOutData();
  TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
  dialog.show();
  for (int row : {1, 0, 1, 2}) {
    selectRow(dialog, row);
    EXPECT_EQ(dialog.cbFrmoutSet->isChecked(), row == 1) << row;
  }
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(dialog.Marks().TableEntry(k).FrameOut(), k == 2);
}

TEST(FrameOut, CancelLeavesFileAndRecord) {
  DesignOnDisk d(3, [](SidecarHeader& h) { h.SetEntry(2, {0x01, 0x01}); });
  const std::string before = d.SidecarBytes();
  const SidecarHeader headerBefore = d.view.header;
  FrameOutDialogData data = d.frameOutData();
  TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
  dialog.show();
  // Marks are toggled on two rows and a preset is chosen before Cancel, so both kinds of change
  // are seen to be dropped from the file and from the in-memory header.
  selectRow(dialog, 1);
  clickIndicator(dialog.cbFrmoutSet);
  selectRow(dialog, 0);
  clickIndicator(dialog.cbFrmoutSet);
  QTest::mouseClick(dialog.rbLeft, Qt::LeftButton);
  QTest::mouseClick(dialog.btnFrmoutCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), mrCancel);
  EXPECT_EQ(d.SidecarBytes(), before);
  EXPECT_TRUE(d.view.header == headerBefore);
  EXPECT_FALSE(d.view.cells.settingsChanged);
}

TEST(FrameOut, EmptyEditAsksForTheSize) {
  DesignOnDisk d(2);
  const std::string before = d.SidecarBytes();
  FrameOutDialogData data = d.frameOutData();
  TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
  dialog.show();
  // An empty Y edit makes OK show one information box and keep the dialog open with no result,
  // before anything is written.
  dialog.edFrmoutY->clear();
  formtest::RecordingBoxes boxes;
  QTest::mouseClick(dialog.btnFrmoutOk, Qt::LeftButton);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], (formtest::RecordedBox{MessageBoxKind::Icon::Information, QStringLiteral("INFORMATION"),
                                                    QStringLiteral("Please input size of frame.")}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrNone);
  EXPECT_EQ(d.SidecarBytes(), before);
  EXPECT_FALSE(d.view.cells.settingsChanged);
}

// The distances reach the record before the save; the marks too once the save got as far as
// the write, except on removable volumes.
TEST(FrameOut, FailedSaveKeepsWhatTheRecordWasGiven) {
  struct Case {
    DriveKind kind;
    bool marksInRecord;
  };
  for (const Case& c : {Case{DriveKind::Fixed, true}, Case{DriveKind::Removable, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    DesignOnDisk d(3, [](SidecarHeader&) {}, c.kind);
    // A read-only sidecar, together with clickAsOrdinaryUser, makes opening it for writing fail
    // even when the tests run as root.
    d.MakeSidecarReadOnly();
    const std::string before = d.SidecarBytes();
    const auto blocksBefore = d.view.colorBlocks;
    FrameOutDialogData data = d.frameOutData();
    TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
    dialog.show();
    selectRow(dialog, 2);
    clickIndicator(dialog.cbFrmoutSet);
    QTest::mouseClick(dialog.rbFront, Qt::LeftButton);
    const auto boxes = clickAsOrdinaryUser(dialog.btnFrmoutOk);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], WriteProtectedBox);
    // The failed write still closes the dialog with mrOk and the box is its only sign; the front
    // preset's 0 and 1000 tenths are in the record all the same.
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(d.SidecarBytes(), before);
    EXPECT_EQ(d.view.header.FrameOutX(), 0);
    EXPECT_EQ(d.view.header.FrameOutY(), 1000);
    EXPECT_EQ(d.view.header.Entry(3).FrameOut(), c.marksInRecord);
    EXPECT_EQ(d.view.cells.frameOutUse, c.marksInRecord);
    EXPECT_TRUE(d.view.cells.settingsChanged);
    if (!c.marksInRecord) {
      EXPECT_EQ(d.view.colorBlocks, blocksBefore);
    }
  }
}

TEST(FrameOut, NothingPastTheTwoHundredFiftiethEntry) {
  // 300 blocks exceed the 250 entries; the bytes after the entries are filled with 0x5A so the
  // save can be seen to leave them as they were.
  DesignOnDisk d(300, [](SidecarHeader& h) {
    for (std::size_t at = SidecarOffset::EntriesEnd; at < SidecarOffset::Size; ++at) h.MutableData()[at] = 0x5A;
  });
  const std::string before = d.SidecarBytes();
  FrameOutDialogData data = d.frameOutData();
  TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
  dialog.show();
  // Row 270 is block 271, past the last entry, so its box is disabled; row 249 is block 250, the
  // last one that can be marked.
  selectRow(dialog, 270);
  EXPECT_FALSE(dialog.cbFrmoutSet->isEnabled());
  selectRow(dialog, 249);
  ASSERT_TRUE(dialog.cbFrmoutSet->isEnabled());
  clickIndicator(dialog.cbFrmoutSet);
  QTest::mouseClick(dialog.btnFrmoutOk, Qt::LeftButton);
  const std::string file = d.SidecarBytes();
  ASSERT_EQ(file.size(), 3072u);
  // Block 250's second byte, at offset 1523, takes the mark, and the count in bytes 20 and 21 is
  // clamped to 250 rather than 300.
  EXPECT_EQ(d.FileByte(EntryAt(250) + 1), 0x01);
  EXPECT_EQ(d.FileByte(20), 250);
  EXPECT_EQ(d.FileByte(21), 0);
  EXPECT_EQ(file.substr(SidecarOffset::EntriesEnd), before.substr(SidecarOffset::EntriesEnd));
}

TEST(FrameOut, DamagedDistancesAreShownAndSavedClamped) {
  // 12000 and -32768 lie beyond what three integer digits and one decimal can show; the dialog
  // clamps them to 999.9 and -999.9, and OK saves 9999 and -9999 tenths.
  DesignOnDisk d(1, [](SidecarHeader& h) {
    h.SetFrameOutX(12000);
    h.SetFrameOutY(-32768);
  });
  FrameOutDialogData data = d.frameOutData();
  TfrmFrmout dialog(nullptr, data, lanParameterPolicy(data));
  dialog.show();
  EXPECT_EQ(dialog.edFrmoutX->text(), QStringLiteral("999.9"));
  EXPECT_EQ(dialog.edFrmoutY->text(), QStringLiteral("-999.9"));
  QTest::mouseClick(dialog.btnFrmoutOk, Qt::LeftButton);
  EXPECT_EQ(fileS16(d, 152), 9999);
  EXPECT_EQ(fileS16(d, 154), -9999);
}
