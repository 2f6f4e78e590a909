// zorvolink's Repeat, Adjust and Offset dialogs in the running main window, offscreen, over a
// real pattern and its sidecar in a temporary folder and the program's own settings file: what
// they show of the pattern's record, what OK writes (checked as the bytes of the sidecar at
// their offsets), the changed mark, the store only while sidecars are in use, and the main
// window's indicators after OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/formats/DriveKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/DataFolder.h"
#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TScaleForm.h"
#include "common/widgets/params/TfrmOffset.h"
#include "serial/app/PatternParameterDialogs.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/patterns/TViewForm.h"
#include "tests/common/widgets/params/ParamsTestSupport.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/PatternDialogFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempFolder.h"

namespace {

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using paramtest::leave;
using paramtest::paste;
using paramtest::type;
using zorvolink::TViewForm;

const RecordedBox NoDataBox{MessageBoxKind::Icon::Information, "INFORMATION", "No data"};
const RecordedBox WriteProtectedBox{MessageBoxKind::Icon::Warning, "ERROR", "Cancel write protection, and try again."};

// Two colour blocks of a few stitches.
StitchList smallPattern() {
  StitchList list;
  list.Append(StitchRecord::ColourChange(3));
  for (int i = 0; i < 6; ++i) list.Append(StitchRecord::Move(20, i % 2 == 0 ? 20 : -20));
  list.Append(StitchRecord::ColourChange(9));
  for (int i = 0; i < 6; ++i) list.Append(StitchRecord::Move(-20, i % 2 == 0 ? 20 : -20));
  list.Append(StitchRecord::End());
  return list;
}

// The sidecar's bytes `offset`..`offset + count - 1`, as "FB 00".
std::string bytesAt(const std::string& file, std::size_t offset, std::size_t count) {
  return hexText(asView(file.substr(offset, count)));
}

class PatternParameterDialogsTest : public patterndialogtest::PatternDialogFixture {
 protected:
  // "p.tap" with the sidecar "p.zv1" holding the default record as `change` leaves it, opened in
  // the main window.
  void openPattern(const std::function<void(SidecarHeader&)>& change = nullptr) {
    SidecarHeader header = SidecarHeader::Default("p.tap", SidecarNameRule::Serial);
    header.SetColorChangeCount(2);
    if (change) change(header);
    openWith(smallPattern(), header);
  }

  bool changedMark() const { return window->Data().cells.settingsChanged; }
};

// --- Repeat

// An axis with one piece shows no spacing whatever the record holds, its controls off, and OK
// stores 0 there (s16 at 166); the other axis keeps its spacing (s16 at 168).
TEST_F(PatternParameterDialogsTest, RepeatOnePieceForcesItsSpacingToZero) {
  openPattern([](SidecarHeader& h) {
    h.SetPiecesX(1);
    h.SetSpaceX(250);
    h.SetPiecesY(2);
    h.SetSpaceY(-120);
  });
  EXPECT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [](TRepeatForm& d) {
    EXPECT_EQ(d.windowTitle(), "Repeat");
    EXPECT_EQ(d.edSpaceX->text(), "0");
    EXPECT_FALSE(d.edSpaceX->isEnabled());
    EXPECT_FALSE(d.tbSpaceX->isEnabled());
    EXPECT_EQ(d.tbSpaceX->value(), 0);
    EXPECT_EQ(d.edSpaceY->text(), "-12");
    EXPECT_TRUE(d.edSpaceY->isEnabled());
    d.btnRepeatOk->click();
  }));
  const std::string file = sidecarFile();
  ASSERT_EQ(file.size(), 3072u);
  EXPECT_EQ(bytesAt(file, 162, 8), "01 02 02 00 00 00 88 FF") << "pieces 1, 2; total 2; spaces 0, -120";
  EXPECT_EQ(header().SpaceX(), 0);
  EXPECT_TRUE(changedMark());
}

// Typing into the edits: pieces limited to 1..30, spacing typed in millimetres (truncated
// toward zero, clamped to ±999.9 mm); what OK then stores at 162/163 and 166/168.
TEST_F(PatternParameterDialogsTest, RepeatTypedValuesAndWhatOkStores) {
  struct Case {
    const char* name;
    int piecesBefore;  // X; Y has 5
    const char* pieceTyped;
    const char* spaceTyped;
    const char* pieceShown;
    int pieceBar;
    const char* spaceShown;
    const char* stored;  // bytes 162..169
  };
  const Case cases[] = {
      {"0 with the bar at 5", 5, "0", "12.35", "1", 1, "12.35", "01 05 05 00 00 00 7B 00"},
      {"0 with the bar at 1", 1, "0", "2", "0", 1, "2", "01 05 05 00 00 00 14 00"},
      {"45", 5, "45", "1000", "30", 30, "999.9", "1E 05 96 00 00 00 0F 27"},
      {"spacing -0.05", 5, "3", "-0.05", "3", 3, "-0.05", "03 05 0F 00 00 00 00 00"},
      {"spacing -1000", 5, "2", "-1000", "2", 2, "-999.9", "02 05 0A 00 00 00 F1 D8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openPattern([&c](SidecarHeader& h) {
      h.SetPiecesX(static_cast<std::uint8_t>(c.piecesBefore));
      h.SetPiecesY(5);
      h.SetPiecesTotal(static_cast<std::uint16_t>(c.piecesBefore * 5));
    });
    EXPECT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [&c](TRepeatForm& d) {
      type(d.edPieceX, c.pieceTyped);
      EXPECT_EQ(d.edPieceX->text(), c.pieceShown);
      EXPECT_EQ(d.tbPieceX->value(), c.pieceBar);
      type(d.edSpaceY, c.spaceTyped);
      EXPECT_EQ(d.edSpaceY->text(), c.spaceShown);
      d.btnRepeatOk->click();
    }));
    EXPECT_EQ(bytesAt(sidecarFile(), 162, 8), c.stored);
  }
}

// Priority 2 in the record: neither axis is chosen, OK writes 2 back (u16 at 160) and the
// repeat indicator shows.
TEST_F(PatternParameterDialogsTest, RepeatKeepsAnUnknownPriority) {
  openPattern([](SidecarHeader& h) { h.SetPriority(2); });
  EXPECT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [](TRepeatForm& d) {
    EXPECT_FALSE(d.rbPriorityX->isChecked());
    EXPECT_FALSE(d.rbPriorityY->isChecked());
    d.btnRepeatOk->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 160, 2), "02 00");
  EXPECT_TRUE(indicatorShown(PatternIndicator::Repeat));
}

// Pieces 3 x 4 store 12 at 164 and show the indicator; back to one piece each, no spacing and
// priority X hide it again.
TEST_F(PatternParameterDialogsTest, RepeatTotalAndIndicator) {
  openPattern();
  EXPECT_FALSE(indicatorShown(PatternIndicator::Repeat));
  EXPECT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [](TRepeatForm& d) {
    type(d.edPieceX, "3");
    type(d.edPieceY, "4");
    d.rbPriorityX->click();
    d.btnRepeatOk->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 160, 6), "00 00 03 04 0C 00");
  EXPECT_TRUE(indicatorShown(PatternIndicator::Repeat));
  EXPECT_EQ(window->Data().cells.repeatUseWord, 1);

  EXPECT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [](TRepeatForm& d) {
    d.btnPieceReset->click();
    d.Button3->click();
    d.Button1->click();
    d.btnRepeatOk->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 160, 10), "00 00 01 01 01 00 00 00 00 00");
  EXPECT_FALSE(indicatorShown(PatternIndicator::Repeat));
}

// --- Adjust

// Width 0xFB (-0.5 mm) shows as "-0.5" with the bar at -5 and goes back as FB 00; scales of 0
// show and store 50 (u16 at 128 and 130).
TEST_F(PatternParameterDialogsTest, AdjustShowsDamagedAndNegativeValuesAndStoresThemBack) {
  openPattern([](SidecarHeader& h) {
    h.MutableData()[134] = 0xFB;
    h.MutableData()[135] = 0x00;
    h.SetScaleX(0);
    h.SetScaleY(0);
  });
  EXPECT_TRUE(run<TScaleForm>(ShowPatternAdjustDialog, [](TScaleForm& d) {
    EXPECT_EQ(d.windowTitle(), "Adjust");
    EXPECT_EQ(d.edWidth->text(), "-0.5");
    EXPECT_EQ(d.tbWidth->value(), -5);
    EXPECT_EQ(d.edXScale->text(), "50");
    EXPECT_EQ(d.edYScale->text(), "50");
    d.btnAdjustOK->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 128, 10), "32 00 32 00 00 00 FB 00 00 00");
  EXPECT_TRUE(changedMark());
  EXPECT_TRUE(indicatorShown(PatternIndicator::Adjust));
}

// Width typed in millimetres within ±1.0 (the bar in tenths, the low byte at 134, high byte 0);
// a scale of 300 pasted while the bar stands at 100 ends at 200 (u16 at 128).
TEST_F(PatternParameterDialogsTest, AdjustTypedValues) {
  struct Case {
    const char* typed;
    const char* shown;
    int bar;
    const char* stored;
  };
  const Case cases[] = {{"1.5", "1", 10, "0A 00"}, {"0.7", "0.7", 7, "07 00"}, {"-1", "-1", -10, "F6 00"},
                        {"-0.5", "-0.5", -5, "FB 00"}};
  openPattern();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(run<TScaleForm>(ShowPatternAdjustDialog, [&c](TScaleForm& d) {
      type(d.edWidth, c.typed);
      EXPECT_EQ(d.edWidth->text(), c.shown);
      EXPECT_EQ(d.tbWidth->value(), c.bar);
      d.btnScaleReset->click();
      paste(d.edXScale, "300");
      EXPECT_EQ(d.edXScale->text(), "200");
      EXPECT_EQ(d.tbXScale->value(), 200);
      d.btnAdjustOK->click();
    }));
    EXPECT_EQ(bytesAt(sidecarFile(), 128, 2), "C8 00");
    EXPECT_EQ(bytesAt(sidecarFile(), 134, 2), c.stored);
  }
}

// The adjust indicator is hidden only for 100 %, 100 %, angle 0, width 0, conversion 0.
TEST_F(PatternParameterDialogsTest, AdjustIndicator) {
  openPattern();
  EXPECT_FALSE(indicatorShown(PatternIndicator::Adjust));
  EXPECT_TRUE(run<TScaleForm>(ShowPatternAdjustDialog, [](TScaleForm& d) {
    d.rbConv[3]->click();
    d.btnAdjustOK->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 136, 2), "03 00");
  EXPECT_TRUE(indicatorShown(PatternIndicator::Adjust));
  EXPECT_TRUE(run<TScaleForm>(ShowPatternAdjustDialog, [](TScaleForm& d) {
    d.btnConvertReset->click();
    d.btnAdjustOK->click();
  }));
  EXPECT_FALSE(indicatorShown(PatternIndicator::Adjust));
}

// --- Offset

// Offsets shown in millimetres from the s16 values at 144 and 146, typed ones truncated
// toward zero and clamped to ±999.9 mm.
TEST_F(PatternParameterDialogsTest, OffsetShownTypedAndStored) {
  openPattern([](SidecarHeader& h) { h.SetOffsetX(-25); });
  EXPECT_TRUE(run<TfrmOffset>(ShowPatternOffsetDialog, [](TfrmOffset& d) {
    EXPECT_EQ(d.windowTitle(), "Offset");
    EXPECT_EQ(d.edOfsX->toolTip(), "Input X distance");
    EXPECT_EQ(d.lbOfsX->text(), "X:");
    EXPECT_EQ(d.lbOfsY->text(), "Y:");
    EXPECT_EQ(d.edOfsX->text(), "-2.5");
    EXPECT_EQ(d.edOfsY->text(), "0");
    d.btnOffsetOk->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 144, 4), "E7 FF 00 00");
  EXPECT_TRUE(indicatorShown(PatternIndicator::Offset));

  EXPECT_TRUE(run<TfrmOffset>(ShowPatternOffsetDialog, [](TfrmOffset& d) {
    type(d.edOfsX, "1000");
    EXPECT_EQ(d.edOfsX->text(), "999.9");
    type(d.edOfsY, "-0.05");
    d.btnOffsetOk->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 144, 4), "0F 27 00 00");

  EXPECT_TRUE(run<TfrmOffset>(ShowPatternOffsetDialog, [](TfrmOffset& d) {
    d.btnOffsetReset->click();
    d.btnOffsetOk->click();
  }));
  EXPECT_EQ(bytesAt(sidecarFile(), 144, 4), "00 00 00 00");
  EXPECT_FALSE(indicatorShown(PatternIndicator::Offset));
}

// --- Edits that hold no value at OK

// An emptied edit, a rejected character (which empties a millimetre edit) and the unfinished
// "." and "-." all answer "No data" at OK, also after the focus has left the edit; the dialog
// stays open and nothing is stored.
TEST_F(PatternParameterDialogsTest, EditsWithoutValueAnswerNoData) {
  openPattern();
  const std::string before = sidecarFile();
  for (const char* typed : {"", "12a", ".", "-."}) {
    SCOPED_TRACE(typed);
    RecordingBoxes boxes;
    EXPECT_FALSE(run<TRepeatForm>(ShowPatternRepeatDialog, [typed, &boxes](TRepeatForm& d) {
      type(d.edPieceX, "2");
      type(d.edSpaceX, typed);
      leave(d.edSpaceX);
      d.btnRepeatOk->click();
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
      d.btnRepeatCancel->click();
    }));
    boxes.boxes.clear();
    EXPECT_FALSE(run<TScaleForm>(ShowPatternAdjustDialog, [typed, &boxes](TScaleForm& d) {
      type(d.edWidth, typed);
      if (std::string(typed) == "12a") d.edWidth->clear();  // the width edit drops the letter
      leave(d.edWidth);
      d.btnAdjustOK->click();
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
      d.btnAdjustCancel->click();
    }));
    boxes.boxes.clear();
    EXPECT_FALSE(run<TfrmOffset>(ShowPatternOffsetDialog, [typed, &boxes](TfrmOffset& d) {
      type(d.edOfsY, typed);
      leave(d.edOfsY);
      d.btnOffsetOk->click();
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{NoDataBox});
      d.btnOffsetCancel->click();
    }));
  }
  EXPECT_EQ(sidecarFile(), before);
  EXPECT_FALSE(changedMark());
}

// --- Sidecars not in use (Zv1Rd 1)

// Repeat and adjust change the record in memory, offset leaves it; none writes a file; every
// OK sets the changed mark and the indicators follow the record.
TEST_F(PatternParameterDialogsTest, SidecarsNotInUse) {
  sidecarsInUse(false);
  openPattern([](SidecarHeader& h) { h.SetOffsetX(40); });
  const std::string before = sidecarFile();
  const SidecarHeader opened = header();

  EXPECT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [](TRepeatForm& d) {
    type(d.edPieceX, "2");
    d.btnRepeatOk->click();
  }));
  EXPECT_EQ(header().PiecesX(), 2);
  EXPECT_TRUE(changedMark());
  EXPECT_TRUE(indicatorShown(PatternIndicator::Repeat));

  EXPECT_TRUE(run<TScaleForm>(ShowPatternAdjustDialog, [](TScaleForm& d) {
    type(d.edAngle, "90");
    d.btnAdjustOK->click();
  }));
  EXPECT_EQ(header().Angle(), 90);
  EXPECT_TRUE(indicatorShown(PatternIndicator::Adjust));

  window->Data().cells.settingsChanged = false;
  EXPECT_TRUE(run<TfrmOffset>(ShowPatternOffsetDialog, [](TfrmOffset& d) {
    type(d.edOfsX, "12.5");
    d.btnOffsetOk->click();
  }));
  EXPECT_EQ(header().OffsetX(), opened.OffsetX()) << "the record's offset stays";
  EXPECT_TRUE(changedMark());
  EXPECT_EQ(indicatorShown(PatternIndicator::Offset), opened.OffsetX() != 0);

  EXPECT_EQ(sidecarFile(), before) << "no file written";
}

// Where OK stores the record, by the pattern's volume: beside the pattern on a fixed disk; on a
// CD-ROM as "p.zv1" in the data folder's "zvoctemp300"; on a volume of unknown kind nowhere, with
// "Cancel write protection, and try again.". The record in memory keeps the new values, the
// changed mark is set and the indicator follows the record in every case.
TEST_F(PatternParameterDialogsTest, StoreFollowsThePatternsVolume) {
  struct Case {
    DriveKind kind;
    bool beside;
    bool copy;
  };
  const Case cases[] = {{DriveKind::Fixed, true, false}, {DriveKind::CdRom, false, true}, {DriveKind::Unknown, false, false}};
  const std::filesystem::path copy = data / "zvoctemp300" / "p.zv1";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    volumes.kind = c.kind;
    std::filesystem::remove_all(data / "zvoctemp300");
    openPattern();
    const std::string before = sidecarFile();
    RecordingBoxes boxes;
    EXPECT_TRUE(run<TRepeatForm>(ShowPatternRepeatDialog, [](TRepeatForm& d) {
      type(d.edPieceY, "7");
      d.btnRepeatOk->click();
    }));
    EXPECT_EQ(header().PiecesY(), 7);
    EXPECT_TRUE(changedMark());
    EXPECT_TRUE(indicatorShown(PatternIndicator::Repeat));
    EXPECT_EQ(bytesAt(sidecarFile(), 163, 1), c.beside ? "07" : bytesAt(before, 163, 1));
    EXPECT_EQ(std::filesystem::exists(copy) && bytesAt(readBytes(copy), 163, 1) == "07", c.copy);
    if (c.copy) {
      EXPECT_EQ(readBytes(copy).size(), 3072u);
    }
    EXPECT_EQ(boxes.boxes, c.beside || c.copy ? std::vector<RecordedBox>{} : std::vector<RecordedBox>{WriteProtectedBox});
  }
}

// Cancel changes nothing: record, file, mark and indicator.
TEST_F(PatternParameterDialogsTest, CancelChangesNothing) {
  openPattern();
  const std::string before = sidecarFile();
  EXPECT_FALSE(run<TScaleForm>(ShowPatternAdjustDialog, [](TScaleForm& d) {
    type(d.edAngle, "45");
    d.btnAdjustCancel->click();
  }));
  EXPECT_EQ(header().Angle(), 0);
  EXPECT_EQ(sidecarFile(), before);
  EXPECT_FALSE(changedMark());
  EXPECT_FALSE(indicatorShown(PatternIndicator::Adjust));
}

}  // namespace

// --- Names

// The main window with a pattern open, and each of the pattern's dialogs, as a screen reader
// meets them: every control has a name.
TEST_F(PatternParameterDialogsTest, EveryControlOfThePatternWindowAndItsDialogsHasAName) {
  openPattern();
  form->resize(1280, 1024);
  QApplication::processEvents();
  formtest::saveScreenshot(*form, QStringLiteral("serial.TMainForm.pattern"));
  EXPECT_EQ(accessibletest::namelessControls(form.get()).join(QLatin1Char('\n')).toStdString(), "");
  using Show = bool (*)(TMainForm&, TViewForm&);
  const std::vector<std::pair<const char*, Show>> dialogs = {
      {"repeat", ShowPatternRepeatDialog}, {"adjust", ShowPatternAdjustDialog}, {"offset", ShowPatternOffsetDialog},
      {"needle", ShowPatternNeedleDialog}, {"frame out", ShowPatternFrameOutDialog}};
  for (const auto& [name, show] : dialogs) {
    SCOPED_TRACE(name);
    QStringList nameless;
    const auto ran = formtest::whenModalShows([&](QWidget* shown) {
      QApplication::processEvents();
      formtest::saveScreenshot(*shown, QStringLiteral("serial.pattern.") + QLatin1String(name));
      nameless = accessibletest::namelessControls(shown);
      shown->close();
    });
    show(*form, *window);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(nameless.join(QLatin1Char('\n')).toStdString(), "");
  }
}
