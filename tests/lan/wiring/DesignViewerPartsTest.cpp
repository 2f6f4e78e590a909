#include "lan/wiring/DesignViewerParts.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/core/LanSettings.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/PaletteGrid.h"
#include "common/widgets/TdlgChangeBackColor.h"
#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TScaleForm.h"
#include "common/widgets/params/TfrmFrmout.h"
#include "common/widgets/params/TfrmOffset.h"
#include "common/widgets/params/TneedleForm.h"
#include "lan/designs/dialogs/TfrmOptions.h"
#include "lan/designs/pictures/PictureLoader.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/common/widgets/PaletteGridClicks.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

// A design named on the command line opens in the viewer once the main window is up, with the
// needle count a machine would give; the viewer shows its figures.
TEST_F(MainFormFixture, ACommandLineDesignOpensInTheViewer) {
  installDesignViewerParts();
  TempFolder dir;
  const auto design = dir / "rose.dst";
  Bytes file = tajimaHeader();
  const Bytes body = encodeTape(listFrom("C1 (10,5) (-3,2) E"), TapeDialect::Zorvo);
  file.insert(file.end(), body.begin(), body.end());
  writeBytes(design, asString(file));
  options.arguments = QStringList{QString::fromStdString(design.string())};

  QString caption;
  QString status;
  bool optionsEnabled = true;
  auto ran = formtest::whenModalShows([&](QWidget* modal) {
    if (auto* viewer = qobject_cast<TViewForm*>(modal)) {
      caption = viewer->windowTitle();
      status = viewer->StatusText();
      optionsEnabled = viewer->OptionsO1->isEnabled();
      EXPECT_EQ(viewer->NeedleCount(), 15);
      EXPECT_TRUE(viewer->Data().cells.readOnly);
    }
    modal->close();
  });
  auto form = makeForm();
  ASSERT_TRUE(formtest::waitFor([&] { return *ran; }));
  EXPECT_EQ(caption, QString::fromStdString(design.string()));
  EXPECT_EQ(status, "  Stitches:2  Changes:1  Widh:1  Height:0.7  +X:1  -X:0  +Y:0.7  -Y:0");
  EXPECT_FALSE(optionsEnabled);
}

// "Entry Color List" of the start-up design's viewer shows exactly while the main window's
// production control is on.
TEST_F(MainFormFixture, TheStartupViewerFollowsProductionControl) {
  installDesignViewerParts();
  TempFolder dir;
  const auto design = dir / "rose.tap";
  writeBytes(design, asString(encodeTape(listFrom("C1 (10,5) E"), TapeDialect::Zorvo)));
  options.arguments = QStringList{QString::fromStdString(design.string())};

  for (const bool production : {true, false}) {
    SCOPED_TRACE(production);
    bool viewerSeen = false;
    bool threadColourShown = !production;
    auto ran = formtest::whenModalShows([&](QWidget* modal) {
      if (auto* viewer = qobject_cast<TViewForm*>(modal)) {
        viewerSeen = true;
        threadColourShown = viewer->ThreadColor->isVisible();
      }
      modal->close();
    });
    auto form = std::make_unique<TMainForm>(options);
    form->SetProductionControl(production);
    form->show();
    ASSERT_TRUE(formtest::waitFor([&] { return *ran; }));
    EXPECT_TRUE(viewerSeen);
    EXPECT_EQ(threadColourShown, production);
  }
}

namespace {

std::optional<std::string> storedLanSetting(SettingKey key) {
  return openLanSettings()->readText(key.section, key.name);
}

}  // namespace

// The program's viewer with no design: "Change cloth color" opens the palette; Cancel changes
// nothing, OK stores the palette value as decimal text in the program's settings and draws it.
TEST(DesignViewerHost, ClothColourIsChosenAndStored) {
  openLanSettings()->remove(LanSettings::BackColor.section, LanSettings::BackColor.name);
  TViewForm viewer(nullptr, QString(), designViewerHost(nullptr));
  viewer.show();
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    auto ran = formtest::whenModalShows<TdlgChangeBackColor>(
        [&](TdlgChangeBackColor* dialog) {
          clickPaletteCell(dialog->pbxColorPalette, 16);  // 0x00007F
          (ok ? dialog->btnOk : dialog->btnCancel)->click();
        },
        10000, &viewer);
    viewer.tbtnBackColorClick();
    ASSERT_TRUE(*ran);
    if (ok) {
      EXPECT_EQ(storedLanSetting(LanSettings::BackColor), "127");
      EXPECT_EQ(viewer.Data().cells.backColor, 0x00007Fu);
      EXPECT_EQ(viewer.PaintBox()->ClothColour(), 0x00007Fu);
    } else {
      EXPECT_FALSE(storedLanSetting(LanSettings::BackColor).has_value());
      EXPECT_EQ(viewer.Data().cells.backColor, 0xFFFFFFu);
      EXPECT_EQ(viewer.PaintBox()->ClothColour(), 0xFFFFFFu);
    }
  }
  openLanSettings()->remove(LanSettings::BackColor.section, LanSettings::BackColor.name);
}

// The program's viewer with no design: "Options" opens the needle count at the stored value;
// OK stores the new count in the program's settings, Cancel nothing.
TEST(DesignViewerHost, NeedleCountOptionIsStored) {
  openLanSettings()->writeText(LanSettings::NdlNumber.section, LanSettings::NdlNumber.name, "3");
  TViewForm viewer(nullptr, QString(), designViewerHost(nullptr));
  viewer.show();
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    int shown = 0;
    auto ran = formtest::whenModalShows<TfrmOptions>(
        [&](TfrmOptions* dialog) {
          shown = dialog->tbNeedleType->value();
          dialog->tbNeedleType->setValue(8);
          (ok ? dialog->Button1 : dialog->Button2)->click();
        },
        10000, &viewer);
    viewer.OptionsO1Click();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(shown, 6);
    EXPECT_EQ(storedLanSetting(LanSettings::NdlNumber), ok ? "8" : "3");
  }
  openLanSettings()->remove(LanSettings::NdlNumber.section, LanSettings::NdlNumber.name);
}

namespace {

// A design of two colour blocks with its sidecar beside it.
struct TwoBlockDesign {
  TempFolder dir;
  std::filesystem::path design = dir / "rose.tap";
  std::filesystem::path sidecar = dir / "rose.zv1";
  TwoBlockDesign() {
    writeBytes(design, asString(encodeTape(listFrom("C1 (10,5) C2 (3,3) E"), TapeDialect::Zorvo)));
    const SidecarHeader record = SidecarHeader::Default("rose.tap");
    writeBytes(sidecar, std::string(record.Data().begin(), record.Data().end()));
  }
  int FileByte(std::size_t at) const { return static_cast<unsigned char>(readBytes(sidecar).at(at)); }
  QString Path() const { return QString::fromStdString(design.string()); }
};

}  // namespace

// The program's viewer opens its needle selection: a needle given to block 1 reaches the
// sidecar (entry 1 at offset 1024), the indicator shows and the opener hears of the write.
TEST(DesignViewerHost, NeedleSelectionSavesTheSidecar) {
  TwoBlockDesign d;
  ViewerHost host = designViewerHost(nullptr);
  int told = 0;
  host.needleDataChanged = [&told] { ++told; };
  TViewForm viewer(nullptr, d.Path(), std::move(host));
  viewer.SetNeedleCount(8, true);
  ASSERT_TRUE(viewer.OpenDesign(d.Path()));
  viewer.show();
  EXPECT_TRUE(viewer.ImageNeedleIndi->isHidden());
  int panels = 0;
  auto ran = formtest::whenModalShows<TneedleForm>(
      [&](TneedleForm* dialog) {
        panels = dialog->ShownNeedles();
        QTest::mousePress(dialog->pnlThread[2], Qt::LeftButton);
        QTest::mouseRelease(dialog->pnlThread[2], Qt::LeftButton);
        dialog->btnNeedleOk->click();
      },
      10000, &viewer);
  viewer.NeedleselectionN1Click();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(panels, 8);
  EXPECT_EQ(d.FileByte(1024), 3);
  EXPECT_EQ(d.FileByte(20), 2);
  EXPECT_FALSE(viewer.ImageNeedleIndi->isHidden());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(viewer.Data().colorBlocks[0].needle, 3);
}

// A needle colour changed in the palette of the program's needle selection is what every
// picture read afterwards takes (the program's read setup), even though the dialog is cancelled.
TEST(DesignViewerHost, PaletteNeedleColourReachesThePictures) {
  openLanSettings()->remove(LanSettings::NdlColKey(4).section, LanSettings::NdlColKey(4).name);
  TwoBlockDesign d;
  TViewForm viewer(nullptr, d.Path(), designViewerHost(nullptr));
  ASSERT_TRUE(viewer.OpenDesign(d.Path()));
  viewer.show();
  auto ran = formtest::whenModalShows<TneedleForm>(
      [&](TneedleForm* dialog) {
        dialog->spdbtnColorSetting->click();
        QTest::mousePress(dialog->pnlThread[3], Qt::LeftButton);
        QTest::mouseRelease(dialog->pnlThread[3], Qt::LeftButton);
        clickPaletteCell(dialog->pbxColorPalette, 37);
        dialog->btnColorOk->click();
        dialog->btnNeedleCancel->click();
      },
      10000, &viewer);
  viewer.NeedleselectionN1Click();
  ASSERT_TRUE(*ran);
  const PictureReadSetup setup = PictureLoader::ProgramReadSetup();
  ASSERT_NE(setup.settings, nullptr);
  EXPECT_EQ(NeedleColours::load(*setup.settings).Stored(4), 37);
  EXPECT_EQ(d.FileByte(1024), 0);
  openLanSettings()->remove(LanSettings::NdlColKey(4).section, LanSettings::NdlColKey(4).name);
}

// The program's viewer opens its frame-out dialog: a mark on block 2 reaches byte 1 of its
// entry (offset 1027) and the indicator shows.
TEST(DesignViewerHost, FrameOutSavesTheSidecar) {
  TwoBlockDesign d;
  TViewForm viewer(nullptr, d.Path(), designViewerHost(nullptr));
  ASSERT_TRUE(viewer.OpenDesign(d.Path()));
  viewer.show();
  EXPECT_TRUE(viewer.ImageFrmoutIndi->isHidden());
  auto ran = formtest::whenModalShows<TfrmFrmout>(
      [&](TfrmFrmout* dialog) {
        dialog->lbFrmout->setCurrentIndex(dialog->blockModel->index(1));
        dialog->cbFrmoutSet->click();
        dialog->rbLeft->click();
        dialog->btnFrmoutOk->click();
      },
      10000, &viewer);
  viewer.FrameoutF1Click();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(d.FileByte(1027), 0x01);
  EXPECT_EQ(d.FileByte(152), 0xE8);  // 1000 = 0x03E8
  EXPECT_EQ(d.FileByte(153), 0x03);
  EXPECT_FALSE(viewer.ImageFrmoutIndi->isHidden());
}

// The program's viewer opens its repeat, adjust and offset dialogs: OK writes the design's
// sidecar beside it and the viewer's indicator shows what the record then holds.
TEST(DesignViewerHost, ParameterDialogsSaveAndShowTheirIndicators) {
  struct Case {
    const char* name;
    void (TViewForm::*command)();
    std::function<bool(QWidget*)> confirm;  // false: not the dialog expected
    QLabel* TViewForm::*indicator;
    std::size_t offset;
    const char* bytes;
  };
  const Case cases[] = {
      {"repeat", &TViewForm::RepeatR1Click,
       [](QWidget* modal) {
         auto* dialog = qobject_cast<TRepeatForm*>(modal);
         if (!dialog) return false;
         dialog->rbPriorityY->click();
         dialog->btnRepeatOk->click();
         return true;
       },
       &TViewForm::ImageRepeatIndi, 160, "01 00"},
      {"adjust", &TViewForm::DesignadjustD1Click,
       [](QWidget* modal) {
         auto* dialog = qobject_cast<TScaleForm*>(modal);
         if (!dialog) return false;
         dialog->tbYScale->setValue(120);
         dialog->btnAdjustOK->click();
         return true;
       },
       &TViewForm::ImageScaleIndi, 130, "78 00"},
      {"offset", &TViewForm::OffsetO1Click,
       [](QWidget* modal) {
         auto* dialog = qobject_cast<TfrmOffset*>(modal);
         if (!dialog) return false;
         dialog->edOfsY->setText(QStringLiteral("-2.5"));
         dialog->btnOffsetOk->click();
         return true;
       },
       &TViewForm::ImageOffsetIndi, 146, "E7 FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    formtest::RecordingBoxes boxes;
    TempFolder dir;
    const auto design = dir / "rose.tap";
    writeBytes(design, asString(encodeTape(listFrom("C1 (10,5) C2 (-3,2) E"), TapeDialect::Zorvo)));
    const QString path = QString::fromStdString(design.string());
    TViewForm viewer(nullptr, path, designViewerHost(nullptr));
    ASSERT_TRUE(viewer.OpenDesignFile(path));
    viewer.show();
    ASSERT_TRUE((viewer.*c.indicator)->isHidden());
    bool confirmed = false;
    auto ran = formtest::whenModalShows(
        [&](QWidget* modal) {
          confirmed = c.confirm(modal);
          if (!confirmed) modal->close();
        },
        10000, &viewer);
    (viewer.*c.command)();
    ASSERT_TRUE(*ran);
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE((viewer.*c.indicator)->isHidden());
    const std::string sidecar = readBytes(dir / "rose.zv1");
    ASSERT_EQ(sidecar.size(), SidecarOffset::Size);
    EXPECT_EQ(hexText(asView(sidecar.substr(c.offset, 2))), c.bytes);
  }
}
