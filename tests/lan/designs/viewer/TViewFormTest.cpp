/*
 * Tests the design viewer form offscreen, using ViewerFixture, which supplies the settings, a
 * temporary folder and a host whose callbacks and dialogs each test may replace. Designs are
 * written as Zorvo tape records, sometimes with a sidecar header beside them, and then loaded
 * through OpenDesignFile or the modal ShowDesignViewer entry point. The checks cover window size
 * persistence, the toolbar and menu layout, status text and indicators after a read, the needle
 * dialog, damaged and missing files, and leftover temporary files. They also cover the zoom and
 * send buttons.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/DesignView.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/lan/designs/viewer/ViewerTestSupport.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// Turns a record string such as "C1 (10,5) E" into Zorvo tape bytes and writes them to path, so
// tests can describe designs as text.
void putDesign(const std::filesystem::path& path, const char* records) {
  writeBytes(path, asString(encodeTape(listFrom(records), TapeDialect::Zorvo)));
}

// Writes the header's raw bytes to the sidecar file that the viewer reads beside the design.
void putSidecar(const std::filesystem::path& path, const SidecarHeader& header) {
  writeBytes(path, std::string(header.Data().begin(), header.Data().end()));
}

// Uses the fixture's base host as it is; tests that need callbacks copy it and override members.
struct Viewer : ViewerFixture {
  ViewerHost host() { return baseHost(); }
};

}  // namespace

TEST(TViewForm, WindowSizeDefaultsAndIsStoredAsShown) {
  Viewer v;
  {
    TViewForm viewer(nullptr, QString(), v.host());
    // 761 x 589 by default, held at the window's least size.
    EXPECT_EQ(viewer.size(), QSize(800, 640));
    viewer.show();
    ASSERT_TRUE(formtest::waitFor([&] { return viewer.isVisible(); }));
  }
  // The size is stored when the form is destroyed, both in LanSettings and under the PTLW/PTLH
  // text keys.
  EXPECT_EQ(readInt(v.settings, LanSettings::ViewerWidth, 0), 800);
  EXPECT_EQ(readInt(v.settings, LanSettings::ViewerHeight, 0), 640);
  EXPECT_EQ(v.settings.readText("PTLW", "mainw"), "800");
  EXPECT_EQ(v.settings.readText("PTLH", "mainh"), "640");

  writeInt(v.settings, LanSettings::ViewerWidth, 1000);
  writeInt(v.settings, LanSettings::ViewerHeight, 700);
  {
    // A stored size of 1000 x 700 is restored in place of the default.
    TViewForm viewer(nullptr, QString(), v.host());
    EXPECT_EQ(viewer.size(), QSize(1000, 700));
    viewer.resize(900, 650);
  }
  EXPECT_EQ(readInt(v.settings, LanSettings::ViewerWidth, 0), 900);
  EXPECT_EQ(readInt(v.settings, LanSettings::ViewerHeight, 0), 650);

  // An unreadable width makes the viewer ignore the stored height as well (300) and use 800 x 640,
  // which is then written back on destruction.
  v.settings.writeText("PTLW", "mainw", "wide");
  writeInt(v.settings, LanSettings::ViewerHeight, 300);
  {
    TViewForm viewer(nullptr, QString(), v.host());
    EXPECT_EQ(viewer.size(), QSize(800, 640));
  }
  EXPECT_EQ(readInt(v.settings, LanSettings::ViewerWidth, 0), 800);
  EXPECT_EQ(readInt(v.settings, LanSettings::ViewerHeight, 0), 640);
}

TEST(TViewForm, PartsAtCreation) {
  Viewer v;
  TViewForm viewer(nullptr, QString(), v.host());
  // Separators and unnamed actions are skipped, so only the named buttons are compared, in toolbar
  // order.
  QStringList tools;
  for (QAction* action : viewer.ToolBar1->actions())
    if (!action->isSeparator() && !action->objectName().isEmpty()) tools << action->objectName();
  EXPECT_EQ(tools, (QStringList{"tbtnNeedle", "tbtnScale", "tbtnRepeat", "tbtnOffset", "tbtnFrmout", "tbtnEdit",
                                "tbtnSend", "tbtnEach", "tbtnBackColor", "tbtnZoomin", "tbtnZoomout", "tbtnSaveAs",
                                "tbtnPrint", "tbtnJumpLine", "tbtnNdlDown", "tbtnDotSize", "ThreadColor"}));
  EXPECT_EQ(viewer.tbtnNeedle->toolTip(), "Needle select");
  EXPECT_FALSE(viewer.tbtnEach->isEnabled());
  EXPECT_FALSE(viewer.tbtnSaveAs->isEnabled());
  EXPECT_FALSE(viewer.tbtnDotSize->isEnabled());
  EXPECT_TRUE(viewer.tbtnJumpLine->isChecked());
  EXPECT_FALSE(viewer.tbtnNdlDown->isChecked());
  EXPECT_FALSE(viewer.ThreadColor->isVisible());
  QStringList menus;
  for (QAction* menu : viewer.patternMenu1->actions()) menus << menu->text();
  EXPECT_EQ(menus, (QStringList{"File(&F)", "Parameter(&M)", "Simple edit(&E)"}));
  EXPECT_EQ(viewer.pnlIndicator->width(), 32);
  for (QLabel* indicator : {viewer.ImageNeedleIndi, viewer.ImageScaleIndi, viewer.ImageRepeatIndi,
                            viewer.ImageFrmoutIndi, viewer.ImageOffsetIndi, viewer.ImageDirtyIndi}) {
    EXPECT_EQ(indicator->size(), QSize(16, 16));
    EXPECT_TRUE(indicator->isHidden()) << indicator->objectName().toStdString();
  }
  EXPECT_TRUE(viewer.editMainPanel->isHidden());
  EXPECT_TRUE(viewer.rgpDataFormat->isHidden());
  EXPECT_TRUE(viewer.BarCodePanel->isHidden());
  EXPECT_TRUE(viewer.OptionsO1->isEnabled());
  // With 15 needles and the flag set, OptionsO1 becomes disabled and NeedleCount reports the new
  // count.
  viewer.SetNeedleCount(15, true);
  EXPECT_FALSE(viewer.OptionsO1->isEnabled());
  EXPECT_EQ(viewer.NeedleCount(), 15);
}

TEST(TViewForm, CaptionIsThePathOpened) {
  Viewer v;
  putDesign(v.dir / "rose.tap", "C1 (10,5) E");
  // The opener made the viewer while the previous design's path was still current.
  TViewForm viewer(nullptr, QStringLiteral("/designs/previous.tap"), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  EXPECT_EQ(viewer.windowTitle(), qPath(v.dir / "rose.tap"));
}

TEST(TViewForm, StatusIndicatorsAndSaveAfterARead) {
  Viewer v;
  // Extents: x 0..58, y -13..7; 5 moves plus one counted colour change.
  putDesign(v.dir / "rose.tap", "C1 (10,5) (-3,2) C1 (0,-20) J (50,0) (1,1) E");
  SidecarHeader sidecar = SidecarHeader::Default("rose.tap");
  // A changed scale and offset in the sidecar are expected to show the scale and offset
  // indicators, and needle entry 2 the needle indicator.
  sidecar.SetScaleX(150);
  sidecar.SetOffsetY(-4);
  sidecar.SetEntry(2, {0x03, 0x00});
  putSidecar(v.dir / "rose.zv1", sidecar);
  writeInt(v.settings, LanSettings::BackColor, 0x00C0FFEE);
  std::filesystem::create_directories(v.dir / "start");
  // A leftover zv1ptn.tmp in the start folder is expected to be removed by the open.
  writeBytes(v.dir / "start" / "zv1ptn.tmp", "old");

  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  EXPECT_TRUE(viewer.Data().designOpen);
  EXPECT_TRUE(viewer.tbtnSaveAs->isEnabled());
  EXPECT_EQ(viewer.StatusText(), "  Stitches:6  Changes:2  Widh:5.8  Height:2  +X:5.8  -X:0  +Y:0.7  -Y:-1.3");
  EXPECT_FALSE(viewer.ImageNeedleIndi->isHidden());
  EXPECT_FALSE(viewer.ImageScaleIndi->isHidden());
  EXPECT_FALSE(viewer.ImageOffsetIndi->isHidden());
  EXPECT_TRUE(viewer.ImageRepeatIndi->isHidden());
  EXPECT_TRUE(viewer.ImageFrmoutIndi->isHidden());
  EXPECT_EQ(viewer.Data().cells.adjustUseWord, 1);
  EXPECT_TRUE(viewer.Data().cells.offsetUse);
  // The background colour stored in settings reaches the paint box unchanged.
  EXPECT_EQ(viewer.PaintBox()->ClothColour(), 0x00C0FFEEu);
  EXPECT_FALSE(std::filesystem::exists(v.dir / "start" / "zv1ptn.tmp"));

  // A second design without a sidecar: the needle indicator stays, the others follow the record.
  putDesign(v.dir / "plain.tap", "C1 (10,5) E");
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "plain.tap")));
  EXPECT_FALSE(viewer.ImageNeedleIndi->isHidden());
  EXPECT_TRUE(viewer.ImageScaleIndi->isHidden());
  EXPECT_TRUE(viewer.ImageOffsetIndi->isHidden());
  EXPECT_EQ(viewer.Data().cells.adjustUseWord, 0);
  // A single stitch at (10,5) gives extents x 0..10 and y 0..5, so width 1 and height 0.5.
  EXPECT_EQ(viewer.StatusText(), "  Stitches:1  Changes:1  Widh:1  Height:0.5  +X:1  -X:0  +Y:0.5  -Y:0");
}

// The needle dialog decides the needle indicator when it is confirmed (a cancelled one leaves
// it as shown), and the opener hears when the dialog wrote the sidecar.
TEST(TViewForm, NeedleDialogSetsItsIndicatorAndTellsTheOpener) {
  struct Case {
    const char* name;
    bool confirm;
    int inUse;  // what a confirmed dialog found in the record
    bool written;
    bool shown;
    int told;
  };
  // Each row traces the dialog stub: cancelled leaves the fields alone and returns false; saved
  // clears the table and returns true, so the indicator hides and the opener is told once; a
  // failed save keeps the table and tells no one.
  const std::vector<Case> cases = {
      {"cancelled", false, 0, false, true, 0},
      {"saved without a needle table", true, 0, true, false, 1},
      {"save failed, the table stays", true, 1, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer v;
    putDesign(v.dir / "rose.tap", "C1 (10,5) C2 (1,1) E");
    SidecarHeader sidecar = SidecarHeader::Default("rose.tap");
    sidecar.SetEntry(2, {0x03, 0x00});
    putSidecar(v.dir / "rose.zv1", sidecar);
    ViewerHost host = v.host();
    int told = 0;
    host.needleDataChanged = [&told] { ++told; };
    // The stub changes the dialog data only when confirming, and its return value is whether the
    // sidecar was written.
    host.dialogs.needle = [&c](QWidget*, NeedleDialogData& d) {
      if (c.confirm) {
        d.needleUse = c.inUse != 0;
        d.needleUseWord = c.inUse;
      }
      return c.written;
    };
    TViewForm viewer(nullptr, QString(), host);
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
    ASSERT_FALSE(viewer.ImageNeedleIndi->isHidden());
    viewer.NeedleselectionN1Click();
    EXPECT_EQ(!viewer.ImageNeedleIndi->isHidden(), c.shown);
    EXPECT_EQ(told, c.told);
  }
}

TEST(TViewForm, DamagedFilesLeaveTheViewEmptyWithSaveDisabled) {
  Viewer v;
  putDesign(v.dir / "good.tap", "C1 (10,5) E");
  writeBytes(v.dir / "empty.tap", "");
  // The three inputs are a zero-length tape, a Tajima file cut off after 200 header bytes, and a
  // folder carrying a design extension.
  writeBytes(v.dir / "cut.dst", asString(tajimaHeader()).substr(0, 200));
  std::filesystem::create_directory(v.dir / "folder.dsb");
  for (const char* name : {"empty.tap", "cut.dst", "folder.dsb"}) {
    TViewForm viewer(nullptr, QString(), v.host());
    // A good design is opened first, so the test shows that a failed open clears the earlier state
    // rather than merely never setting it.
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "good.tap")));
    const DesignOpenResult result = viewer.OpenDesignFile(qPath(v.dir / name));
    EXPECT_FALSE(result) << name;
    // These failures must be reported as something other than NotFound, which is kept for
    // unreachable paths.
    EXPECT_NE(result.status, DesignOpenStatus::NotFound) << name;
    EXPECT_FALSE(viewer.Data().designOpen) << name;
    EXPECT_FALSE(viewer.tbtnSaveAs->isEnabled()) << name;
    EXPECT_TRUE(viewer.Data().stitches.IsEmpty()) << name;
    EXPECT_TRUE(viewer.StatusText().isEmpty()) << name;
    // Even after a failed open the empty form must still be able to show.
    viewer.show();
    EXPECT_TRUE(formtest::waitFor([&] { return viewer.isVisible(); })) << name;
  }
}

// A design that cannot be reached is named with the system's reason, and no viewer opens.
TEST(TViewForm, MissingFileIsToldAndTheViewerNotShown) {
  Viewer v;
  putDesign(v.dir / "notes.tap", "C1 (10,5) E");
  const struct {
    std::filesystem::path path;
    const char* reason;
  } cases[] = {
      {v.dir / "gone.tap", "No such file or directory"},
      // A file standing where a folder of the path should be.
      {v.dir / "notes.tap" / "inner.tap", "Not a directory"},
  };
  for (const auto& c : cases) {
    QString boxText;
    bool viewerShown = false;
    // The hook runs for whichever modal window appears, gathers its label texts and closes it, so
    // the test never blocks on the box.
    auto ran = formtest::whenModalShows([&](QWidget* modal) {
      if (qobject_cast<TViewForm*>(modal)) viewerShown = true;
      for (QLabel* label : modal->findChildren<QLabel*>()) boxText += label->text();
      modal->close();
    });
    const QString missing = qPath(c.path);
    EXPECT_FALSE(ShowDesignViewer(nullptr, missing, 15, true, v.host()));
    EXPECT_TRUE(*ran);
    EXPECT_FALSE(viewerShown);
    EXPECT_TRUE(boxText.contains(missing)) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains(QLatin1String(c.reason))) << boxText.toStdString();
    // After a failed show, the static ViewForm pointer must be left null.
    EXPECT_EQ(TViewForm::ViewForm, nullptr);
  }
}

TEST(TViewForm, ShowsADesignModallyUntilClosed) {
  Viewer v;
  putDesign(v.dir / "rose.tap", "C1 (10,5) (20,-5) C1 (0,-20) E");
  bool sawViewer = false;
  QString caption;
  auto ran = formtest::whenModalShows([&](QWidget* modal) {
    auto* viewer = qobject_cast<TViewForm*>(modal);
    // While the modal viewer is up, the static ViewForm points to that instance; after it closes,
    // it goes back to null.
    sawViewer = viewer != nullptr && TViewForm::ViewForm == viewer;
    if (viewer) {
      caption = viewer->windowTitle();
      // Passing 15 and true here is expected to disable OptionsO1, as SetNeedleCount(15, true)
      // does.
      EXPECT_FALSE(viewer->OptionsO1->isEnabled());
      // Waits for the paint box to have walked the design at least once before closing, which
      // shows that drawing started.
      EXPECT_TRUE(formtest::waitFor([viewer] { return viewer->PaintBox()->WalkCount() > 0; }));
    }
    modal->close();
  });
  EXPECT_TRUE(ShowDesignViewer(nullptr, qPath(v.dir / "rose.tap"), 15, true, v.host()));
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(sawViewer);
  EXPECT_EQ(caption, qPath(v.dir / "rose.tap"));
  EXPECT_EQ(TViewForm::ViewForm, nullptr);
}

TEST(TViewForm, ClosingDiscardsTheTemporarySidecarOfReadOnlyMedia) {
  Viewer v;
  // The fake volumes report the design's drive as a CD-ROM, so the sidecar copy is expected to
  // live under start/zvoctemp.
  v.volumes = FakeVolumes(DriveKind::CdRom);
  putDesign(v.dir / "rose.tap", "C1 (10,5) E");
  std::filesystem::create_directories(v.dir / "start" / "zvoctemp");
  writeBytes(v.dir / "start" / "zvoctemp" / "rose.zv1", "copy");
  {
    TViewForm viewer(nullptr, QString(), v.host());
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
    EXPECT_TRUE(std::filesystem::exists(v.dir / "start" / "zvoctemp" / "rose.zv1"));
    viewer.show();
    // The copy must survive the open and be deleted only when the window closes.
    viewer.close();
    EXPECT_FALSE(std::filesystem::exists(v.dir / "start" / "zvoctemp" / "rose.zv1"));
  }
}

TEST(TViewForm, ZoomButtonsStepTheViewAndSendHandsTheDesignOn) {
  Viewer v;
  putDesign(v.dir / "rose.tap", "C1 (100,50) E");
  QStringList sent;
  ViewerHost host = v.host();
  host.sendDesign = [&sent](QWidget*, const QString& path) { sent << path; };
  TViewForm viewer(nullptr, QString(), host);
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  // The zoom starts at step 1, so two zoom-ins give 3 and one zoom-out gives 2.
  EXPECT_EQ(viewer.PaintBox()->State().ZoomStep(), 1);
  viewer.tbtnZoomin->trigger();
  viewer.tbtnZoomin->trigger();
  EXPECT_EQ(viewer.PaintBox()->State().ZoomStep(), 3);
  viewer.tbtnZoomout->trigger();
  EXPECT_EQ(viewer.PaintBox()->State().ZoomStep(), 2);
  // Send passes the open design's path to the host callback exactly once.
  viewer.tbtnSend->trigger();
  EXPECT_EQ(sent, QStringList{qPath(v.dir / "rose.tap")});
}
