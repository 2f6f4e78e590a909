#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "common/widgets/FormSupport.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TScaleForm.h"
#include "common/widgets/params/TfrmOffset.h"
#include "lan/designs/params/LanParameterPolicy.h"
#include "lan/designs/params/ParameterSave.h"
#include "tests/common/widgets/params/ParamsTestSupport.h"
#include "tests/support/RecordingBoxes.h"

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using paramtest::Cells;
using paramtest::DesignFiles;
using paramtest::leave;
using paramtest::type;

namespace {

const FakeVolumes FixedDisk{DriveKind::Fixed};
const FakeVolumes CdRom{DriveKind::CdRom};

const RecordedBox NoDataBox{MessageBoxKind::Icon::Information, "INFORMATION", "No data"};
const RecordedBox ReadOnlyMediaBox{MessageBoxKind::Icon::Information, "INFORMATION", "Read only or Cannot create file"};

// One dialog over one design: the lent data and the dialog, shown offscreen.
struct RepeatRun {
  Cells cells;
  RepeatDialogData data;
  TRepeatForm form;
  RepeatRun(DesignFiles& files, const VolumeInfo& volumes = FixedDisk)
      : data{files.header, cells.use, cells.edited, cells.settingsChanged, cells.useWord, files.design, volumes},
        form(nullptr, data, lanParameterPolicy(data)) {
    form.show();
  }
};

struct AdjustRun {
  Cells cells;
  AdjustDialogData data;
  TScaleForm form;
  AdjustRun(DesignFiles& files, const VolumeInfo& volumes = FixedDisk)
      : data{files.header, cells.use, cells.edited, cells.settingsChanged, cells.useWord, files.design, volumes},
        form(nullptr, data, lanParameterPolicy(data)) {
    form.show();
  }
};

struct OffsetRun {
  Cells cells;
  OffsetDialogData data;
  TfrmOffset form;
  OffsetRun(DesignFiles& files, const VolumeInfo& volumes = FixedDisk)
      : data{files.header, cells.use, cells.edited, cells.settingsChanged, files.design, volumes}, form(nullptr, data, lanParameterPolicy(data)) {
    form.show();
  }
};

}  // namespace

// Spacing typed in millimetres, as the edit shows it once left and as the file stores it
// (s16 at offset 166).
TEST(RepeatDialog, SpacingEditsFollowTheMillimetreRule) {
  struct Case {
    const char* typed;
    const char* shownWhileTyping;
    const char* shownAfter;
    const char* bytes;
  };
  const Case cases[] = {
      {"1.55", "1.55", "1.5", "0F 00"},
      {"1234", "999.9", "999.9", "0F 27"},
      {"-1000", "-999.9", "-999.9", "F1 D8"},
      {"-0.05", "-0.05", "0", "00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RecordingBoxes boxes;
    DesignFiles files;
    RepeatRun run(files);
    type(run.form.edPieceX, "2");
    type(run.form.edSpaceX, c.typed);
    EXPECT_EQ(run.form.edSpaceX->text(), c.shownWhileTyping);
    leave(run.form.edSpaceX);
    EXPECT_EQ(run.form.edSpaceX->text(), c.shownAfter);
    EXPECT_EQ(run.form.tbSpaceX->value(), run.form.Values().Space(Axis::X));
    run.form.btnRepeatOk->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(run.form.result(), mrOk);
    EXPECT_EQ(files.fileBytes(166, 2), c.bytes);
    EXPECT_EQ(files.header.SpaceX(), run.form.Values().Space(Axis::X));
  }
}

// One piece on an axis: spacing 0, its edit silver and off, its track bar and arrows off.
TEST(RepeatDialog, OnePieceForcesSpacingZero) {
  RecordingBoxes boxes;
  DesignFiles files([](SidecarHeader& r) {
    r.SetPiecesX(3);
    r.SetPiecesTotal(3);
    r.SetSpaceX(50);
  });
  RepeatRun run(files);
  EXPECT_EQ(run.form.edSpaceX->text(), "5");
  EXPECT_TRUE(run.form.edSpaceX->isEnabled());
  EXPECT_FALSE(run.form.edSpaceY->isEnabled());  // Y has one piece from the start

  type(run.form.edPieceX, "1");
  EXPECT_EQ(run.form.edSpaceX->text(), "0");
  EXPECT_FALSE(run.form.edSpaceX->isEnabled());
  EXPECT_FALSE(run.form.tbSpaceX->isEnabled());
  EXPECT_FALSE(run.form.udSpaceX->isEnabled());
  EXPECT_EQ(run.form.edSpaceX->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
  // The forced "0" can be read on the silver field: drawn, the field holds dark text pixels.
  const QImage drawn = run.form.edSpaceX->grab().toImage();
  int dark = 0;
  for (int y = 3; y < drawn.height() - 3; ++y)
    for (int x = 3; x < drawn.width() - 3; ++x)
      if (qGray(drawn.pixel(x, y)) < 0x80) ++dark;
  EXPECT_GT(dark, 5);

  run.form.btnRepeatOk->click();
  EXPECT_EQ(files.fileBytes(162, 8), "01 01 01 00 00 00 00 00");
}

// 30 by 30 pieces through the edits: the total at offset 164 is 900.
TEST(RepeatDialog, ThirtyByThirtyStoresNineHundred) {
  RecordingBoxes boxes;
  DesignFiles files;
  RepeatRun run(files);
  type(run.form.edPieceX, "30");
  type(run.form.edPieceY, "30");
  EXPECT_EQ(run.form.tbPieceX->value(), 30);
  run.form.btnRepeatOk->click();
  EXPECT_EQ(files.fileBytes(162, 4), "1E 1E 84 03");
  EXPECT_EQ(files.header.PiecesTotal(), 900);
}

// "1.5" in a pieces edit is no count: the count stays and is shown again, without a box.
TEST(RepeatDialog, DecimalPiecesKeepTheCount) {
  RecordingBoxes boxes;
  DesignFiles files;
  RepeatRun run(files);
  type(run.form.edPieceX, "4");
  paramtest::paste(run.form.edPieceX, "1.5");
  EXPECT_EQ(run.form.edPieceX->text(), "4");
  EXPECT_EQ(run.form.tbPieceX->value(), 4);
  EXPECT_TRUE(boxes.boxes.empty());
}

// The repeat indicator: priority Y alone (1 by 1, no spacing) shows it; the defaults hide it.
TEST(RepeatDialog, PriorityAloneShowsTheIndicator) {
  for (const bool priorityY : {true, false}) {
    SCOPED_TRACE(priorityY);
    RecordingBoxes boxes;
    DesignFiles files([](SidecarHeader& r) { r.SetSpaceX(0); });
    RepeatRun run(files);
    (priorityY ? run.form.rbPriorityY : run.form.rbPriorityX)->click();
    run.form.btnRepeatOk->click();
    EXPECT_EQ(files.fileBytes(160, 2), priorityY ? "01 00" : "00 00");
    EXPECT_EQ(run.cells.use, priorityY);
    EXPECT_EQ(run.cells.useWord, priorityY ? 1 : 0);
  }
}

// The Default buttons of the repeat dialog.
TEST(RepeatDialog, DefaultButtons) {
  RecordingBoxes boxes;
  DesignFiles files([](SidecarHeader& r) {
    r.SetPiecesX(4);
    r.SetPiecesY(5);
    r.SetPiecesTotal(20);
    r.SetSpaceX(100);
    r.SetSpaceY(-100);
    r.SetPriority(1);
  });
  RepeatRun run(files);
  EXPECT_TRUE(run.form.rbPriorityY->isChecked());
  run.form.Button3->click();
  EXPECT_EQ(run.form.edSpaceX->text(), "0");
  EXPECT_EQ(run.form.tbSpaceY->value(), 0);
  EXPECT_EQ(run.form.edPieceX->text(), "4");
  run.form.btnPieceReset->click();
  EXPECT_EQ(run.form.tbPieceY->value(), 1);
  EXPECT_EQ(run.form.edPieceY->text(), "1");
  run.form.Button1->click();
  EXPECT_TRUE(run.form.rbPriorityX->isChecked());
  EXPECT_FALSE(run.form.rbPriorityY->isChecked());
  run.form.btnRepeatOk->click();
  EXPECT_EQ(files.fileBytes(160, 10), "00 00 01 01 01 00 00 00 00 00");
  EXPECT_FALSE(run.cells.use);
}

// An empty edit at OK: "No data", the dialog stays open, nothing is written. "12a" empties a
// millimetre edit.
TEST(ParameterDialogs, EmptyEditAtOkGivesNoData) {
  {
    RecordingBoxes boxes;
    DesignFiles files;
    OffsetRun run(files);
    type(run.form.edOfsX, "12a");
    EXPECT_EQ(run.form.edOfsX->text(), "");
    run.form.btnOffsetOk->click();
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
    EXPECT_TRUE(run.form.isVisible());
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
  }
  {
    RecordingBoxes boxes;
    DesignFiles files;
    RepeatRun run(files);
    type(run.form.edPieceY, "");
    run.form.btnRepeatOk->click();
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
    EXPECT_TRUE(run.form.isVisible());
  }
  {
    RecordingBoxes boxes;
    DesignFiles files;
    AdjustRun run(files);
    type(run.form.edWidth, "");
    run.form.btnAdjustOK->click();
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
    EXPECT_TRUE(run.form.isVisible());
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
  }
}

// An edit the operator emptied stays empty when the focus leaves it for OK (a mouse click on
// the button), so OK still answers "No data" and writes nothing; an edit left with a number in
// it is shown tidied.
TEST(ParameterDialogs, EmptiedEditStaysEmptyWhenTheFocusGoesToOk) {
  const auto clickOk = [](QWidget* form, QPushButton* ok) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(ok, Qt::LeftButton);
  };
  {
    RecordingBoxes boxes;
    DesignFiles files;
    OffsetRun run(files);
    type(run.form.edOfsX, "12a");
    clickOk(&run.form, run.form.btnOffsetOk);
    EXPECT_EQ(run.form.edOfsX->text(), "");
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
    EXPECT_TRUE(run.form.isVisible());
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
  }
  {
    RecordingBoxes boxes;
    DesignFiles files;
    RepeatRun run(files);
    type(run.form.edPieceX, "2");
    type(run.form.edSpaceX, "7b");
    type(run.form.edPieceY, "3");  // typing elsewhere leaves the emptied edit empty
    EXPECT_EQ(run.form.edSpaceX->text(), "");
    clickOk(&run.form, run.form.btnRepeatOk);
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
    EXPECT_TRUE(run.form.isVisible());
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
  }
  {
    RecordingBoxes boxes;
    DesignFiles files;
    AdjustRun run(files);
    type(run.form.edAngle, "");
    type(run.form.edXScale, "150");
    EXPECT_EQ(run.form.edAngle->text(), "");
    clickOk(&run.form, run.form.btnAdjustOK);
    EXPECT_EQ(run.form.edXScale->text(), "150");
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
    EXPECT_TRUE(run.form.isVisible());
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
  }
}

// The adjust dialog through its edits: scale and angle clamped by their track bars, the width
// by ±1 mm; the bytes from offset 128 (scale X, scale Y, angle, width, conversion).
TEST(AdjustDialog, EditsAreClampedAndStored) {
  struct Case {
    const char* scaleX;
    const char* angle;
    const char* width;
    const char* widthShown;
    const char* bytes;
  };
  const Case cases[] = {
      {"300", "400", "-0.5", "-0.5", "C8 00 64 00 67 01 FB 00 00 00"},
      {"50", "-400", "1.5", "1", "32 00 64 00 99 FE 0A 00 00 00"},
      {"150", "90", "-0.3", "-0.3", "96 00 64 00 5A 00 FD 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaleX);
    RecordingBoxes boxes;
    DesignFiles files;
    AdjustRun run(files);
    type(run.form.edXScale, c.scaleX);
    type(run.form.edAngle, c.angle);
    type(run.form.edWidth, c.width);
    EXPECT_EQ(run.form.edWidth->text(), c.widthShown);
    leave(run.form.edXScale);
    EXPECT_EQ(run.form.edXScale->text().toInt(), run.form.tbXScale->value());
    run.form.btnAdjustOK->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(files.fileBytes(128, 10), c.bytes);
    EXPECT_TRUE(run.cells.settingsChanged);
    EXPECT_EQ(run.cells.useWord, 1);
  }
}

// A width of -0.5 mm read back is shown "-0.5" and its track bar stands at -5.
TEST(AdjustDialog, NegativeWidthIsShownAgain) {
  DesignFiles files([](SidecarHeader& r) { r.SetWidth(-5); });
  AdjustRun run(files);
  EXPECT_EQ(run.form.edWidth->text(), "-0.5");
  EXPECT_EQ(run.form.tbWidth->value(), -5);
}

// A negative width typed key by key over another width keeps its sign: "-0" on the way to
// "-0.5" is a width of 0 but must not become "0" under the operator's fingers.
TEST(AdjustDialog, NegativeWidthTypedKeyByKeyKeepsItsSign) {
  struct Case {
    int stored;  // tenths in the record
    const char* typed;
    const char* bytes;  // offset 134
  };
  const Case cases[] = {{3, "-0.5", "FB 00"}, {-5, "-0.8", "F8 00"}, {0, "-0.5", "FB 00"}, {7, "-1", "F6 00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RecordingBoxes boxes;
    DesignFiles files([&c](SidecarHeader& r) { r.SetWidth(c.stored); });
    AdjustRun run(files);
    type(run.form.edWidth, c.typed);
    EXPECT_EQ(run.form.edWidth->text(), c.typed);
    leave(run.form.edWidth);
    EXPECT_EQ(run.form.edWidth->text(), c.typed);
    run.form.btnAdjustOK->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(files.fileBytes(134, 2), c.bytes);
  }
}

// Back to the defaults hides the adjust indicator; the conversion buttons choose the code.
TEST(AdjustDialog, DefaultsHideTheIndicator) {
  RecordingBoxes boxes;
  DesignFiles files([](SidecarHeader& r) {
    r.SetScaleX(150);
    r.SetAngle(-30);
    r.SetWidth(3);
    r.SetConversion(5);
  });
  AdjustRun run(files);
  run.cells.useWord = 1;
  EXPECT_TRUE(run.form.rbConv[5]->isChecked());
  run.form.rbConv[2]->click();
  EXPECT_EQ(run.form.Values().Conversion(), 2);
  for (QPushButton* button :
       {run.form.btnScaleReset, run.form.btnAngleReset, run.form.btnWidthReset, run.form.btnConvertReset})
    button->click();
  EXPECT_TRUE(run.form.rbConv[0]->isChecked());
  EXPECT_EQ(run.form.edXScale->text(), "100");
  EXPECT_EQ(run.form.edWidth->text(), "0");
  run.form.btnAdjustOK->click();
  EXPECT_EQ(files.fileBytes(128, 10), "64 00 64 00 00 00 00 00 00 00");
  EXPECT_EQ(run.cells.useWord, 0);
}

// A damaged sidecar (scale 0, angle 999) is shown clamped, and OK saves the clamped values.
TEST(AdjustDialog, DamagedSidecarIsShownAndSavedClamped) {
  RecordingBoxes boxes;
  DesignFiles files([](SidecarHeader& r) {
    r.SetScaleX(0);
    r.SetAngle(999);
  });
  AdjustRun run(files);
  EXPECT_EQ(run.form.edXScale->text(), "50");
  EXPECT_EQ(run.form.tbXScale->value(), 50);
  EXPECT_EQ(run.form.edAngle->text(), "359");
  run.form.btnAdjustOK->click();
  EXPECT_EQ(files.fileBytes(128, 6), "32 00 64 00 67 01");
}

// The offset dialog: typed millimetres at offsets 144 and 146; "Reset" gives 0 0.
TEST(OffsetDialog, OffsetsAreStored) {
  RecordingBoxes boxes;
  DesignFiles files;
  OffsetRun run(files);
  type(run.form.edOfsX, "1.55");
  type(run.form.edOfsY, "-1000");
  EXPECT_EQ(run.form.edOfsY->text(), "-999.9");
  run.form.btnOffsetOk->click();
  EXPECT_EQ(files.fileBytes(144, 4), "0F 00 F1 D8");
  EXPECT_TRUE(run.cells.use);
  EXPECT_TRUE(run.cells.settingsChanged);

  OffsetRun again(files);
  EXPECT_EQ(again.form.edOfsX->text(), "1.5");
  again.form.btnOffsetResetClick();
  EXPECT_EQ(again.form.edOfsX->text(), "0");
  again.form.btnOffsetOk->click();
  EXPECT_EQ(files.fileBytes(144, 4), "00 00 00 00");
  EXPECT_FALSE(again.cells.use);
}

// Cancel leaves the record, the file and the cells as they were.
TEST(ParameterDialogs, CancelTouchesNothing) {
  DesignFiles files;
  const SidecarHeader before = files.header;
  {
    RepeatRun run(files);
    type(run.form.edPieceX, "5");
    run.form.rbPriorityY->click();
    run.form.btnRepeatCancel->click();
    EXPECT_EQ(run.form.result(), mrCancel);
    EXPECT_FALSE(run.cells.use);
  }
  {
    AdjustRun run(files);
    type(run.form.edXScale, "120");
    run.form.btnAdjustCancel->click();
    EXPECT_FALSE(run.cells.settingsChanged);
  }
  {
    OffsetRun run(files);
    type(run.form.edOfsX, "5");
    run.form.btnOffsetCancel->click();
    EXPECT_FALSE(run.cells.use);
  }
  EXPECT_TRUE(files.header == before);
  EXPECT_EQ(files.sidecarBytes(), files.fileImage());
}

// A design on a CD-ROM: one information box, the dialog closes, nothing is written and the
// indicator keeps its state.
TEST(ParameterDialogs, CdRomShowsOneBoxAndWritesNothing) {
  const std::function<void(DesignFiles&, Cells&)> runs[] = {
      [](DesignFiles& files, Cells& cells) {
        RepeatRun run(files, CdRom);
        run.form.rbPriorityY->click();
        run.form.btnRepeatOk->click();
        EXPECT_FALSE(run.form.isVisible());
        cells = run.cells;
      },
      [](DesignFiles& files, Cells& cells) {
        AdjustRun run(files, CdRom);
        type(run.form.edXScale, "120");
        run.form.btnAdjustOK->click();
        EXPECT_FALSE(run.form.isVisible());
        cells = run.cells;
      },
      [](DesignFiles& files, Cells& cells) {
        OffsetRun run(files, CdRom);
        type(run.form.edOfsX, "5");
        run.form.btnOffsetOk->click();
        EXPECT_FALSE(run.form.isVisible());
        cells = run.cells;
      },
  };
  int which = 0;
  for (const auto& run : runs) {
    SCOPED_TRACE(which++);
    RecordingBoxes boxes;
    DesignFiles files;
    const SidecarHeader before = files.header;
    Cells cells;
    run(files, cells);
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{ReadOnlyMediaBox});
    EXPECT_TRUE(files.header == before);
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
    EXPECT_FALSE(cells.use);
    EXPECT_EQ(cells.useWord, 0);
    EXPECT_FALSE(cells.settingsChanged);
  }
}

// A sidecar that cannot be written: the box of the dialog, the record and the file unchanged,
// the settings not marked changed, the indicator from the unchanged record.
TEST(ParameterDialogs, FailedSaveIsNotReportedAsSuccess) {
  const QString protectedText = QStringLiteral("Cancel write protection, and try again.");
  {
    RecordingBoxes boxes;
    DesignFiles files;
    const SidecarHeader before = files.header;
    OffsetRun run(files);
    type(run.form.edOfsX, "5");
    paramtest::withUnwritableSidecar(files.sidecar, [&] { run.form.btnOffsetOk->click(); });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], (RecordedBox{MessageBoxKind::Icon::Warning, "ERROR", protectedText}));
    EXPECT_TRUE(files.header == before);
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
    EXPECT_FALSE(run.cells.settingsChanged);
    EXPECT_FALSE(run.cells.use);
  }
  {
    RecordingBoxes boxes;
    DesignFiles files;
    const SidecarHeader before = files.header;
    AdjustRun run(files);
    type(run.form.edXScale, "120");
    paramtest::withUnwritableSidecar(files.sidecar, [&] { run.form.btnAdjustOK->click(); });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes.boxes[0].text, protectedText);
    EXPECT_TRUE(files.header == before);
    EXPECT_EQ(files.sidecarBytes(), files.fileImage());
    EXPECT_FALSE(run.cells.settingsChanged);
    EXPECT_EQ(run.cells.useWord, 0);
  }
  {  // The shared save itself answers false.
    RecordingBoxes boxes;
    DesignFiles files;
    bool saved = true;
    paramtest::withUnwritableSidecar(files.sidecar, [&] {
      saved = static_cast<bool>(saveDialogParameters(nullptr, SidecarDialog::Repeat, files.design, files.header,
                                   [](SidecarHeader& r) { r.SetPriority(1); }, FixedDisk));
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(files.header.Priority(), 0);
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
}

// The shared save's box for each outcome as each dialog shows it.
TEST(ParameterSave, OutcomeBoxesByDialog) {
  struct Case {
    SidecarSaveOutcome outcome;
    SidecarDialog dialog;
    std::optional<RecordedBox> box;
  };
  using Icon = MessageBoxKind::Icon;
  const QString protectedText = QStringLiteral("Cancel write protection, and try again.");
  const Case cases[] = {
      {SidecarSaveOutcome::Saved, SidecarDialog::Repeat, std::nullopt},
      {SidecarSaveOutcome::ReadOnlyMedia, SidecarDialog::Offset, ReadOnlyMediaBox},
      {SidecarSaveOutcome::WriteProtected, SidecarDialog::Repeat, RecordedBox{Icon::Error, "ERROR", protectedText}},
      {SidecarSaveOutcome::WriteProtected, SidecarDialog::Adjust, RecordedBox{Icon::Error, "ERROR", protectedText}},
      {SidecarSaveOutcome::WriteProtected, SidecarDialog::Offset, RecordedBox{Icon::Warning, "ERROR", protectedText}},
      {SidecarSaveOutcome::ProbeFailed, SidecarDialog::Repeat, RecordedBox{Icon::Warning, "ERROR", protectedText}},
      {SidecarSaveOutcome::DriveFull, SidecarDialog::Adjust,
       RecordedBox{Icon::Error, "ERROR", QStringLiteral("distination drive is full.")}},
  };
  for (const Case& c : cases) {
    RecordingBoxes boxes;
    showSidecarSaveOutcome(nullptr, c.outcome, c.dialog);
    if (c.box)
      EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{*c.box});
    else
      EXPECT_TRUE(boxes.boxes.empty());
  }
}

// The eight pictures of the letter P: each is the first one turned and mirrored as its code
// says (4..7 mirrored left to right first, then 0..3 quarter turns clockwise).
TEST(AdjustDialog, ConversionPicturesTurnAndMirrorTheLetter) {
  constexpr int Size = 32;
  const auto ink = [](const QImage& image) {
    QImage mask(image.size(), QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) mask.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? 1 : 0);
    return mask;
  };
  const auto differing = [](const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixelIndex(x, y) != b.pixelIndex(x, y);
    return n;
  };
  const QImage plain = conversionPicture(0, Size).toImage();
  int inked = 0;
  const QImage plainInk = ink(plain);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) inked += plainInk.pixelIndex(x, y);
  ASSERT_GT(inked, 20);
  for (int code = 0; code < 8; ++code) {
    SCOPED_TRACE(code);
    QTransform expected;
    expected.rotate(90.0 * (code % 4));
    QImage turned = plain;
    if (code >= 4) turned = turned.mirrored(true, false);
    turned = turned.transformed(expected);
    const QImage shown = ink(conversionPicture(code, Size).toImage());
    // The same letter within the edge pixels of the glyph; far from every other orientation.
    EXPECT_LT(differing(shown, ink(turned)), inked / 4);
    for (int other = 0; other < 8; ++other) {
      if (other == code) continue;
      QTransform otherTurn;
      otherTurn.rotate(90.0 * (other % 4));
      QImage otherImage = plain;
      if (other >= 4) otherImage = otherImage.mirrored(true, false);
      otherImage = otherImage.transformed(otherTurn);
      EXPECT_GT(differing(shown, ink(otherImage)), inked / 4) << "like " << other;
    }
  }
}
