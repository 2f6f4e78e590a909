/*
 * Tests the wiring that connects the design browser, the viewer and the main window. It covers a
 * design handed over at start, the main window's Pattern commands that open the browser, and a
 * needle choice in the viewer that redraws the browser's thumbnail. Each test registers
 * formtest::whenModalShows handlers before the call that opens a window. The handlers read the
 * window while it is shown, act on it, and close it so the call returns. The needle test nests one
 * handler inside another, so the needle dialog is answered from within the viewer's modal loop.
 */
#include "lan/wiring/DesignBrowserParts.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>

#include <gtest/gtest.h>

#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/params/TneedleForm.h"
#include "lan/designs/browser/TfrmPattern.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/lan/designs/browser/PatternTestSupport.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// Returns the first top-level browser that is not visible, or null if there is none.
TfrmPattern* hiddenBrowser() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* browser = qobject_cast<TfrmPattern*>(widget); browser && !browser->isVisible()) return browser;
  }
  return nullptr;
}

}  // namespace

// A design handed over at start: a browser that is never shown holds it (its folder, the design
// selected) while the viewer shows it, and the viewer's Send offers that design.
TEST(DesignBrowserParts, TheHandedOverDesignIsHeldAndSent) {
  TempFolder dir;
  const auto design = dir / "rose.tap";
  writeBytes(design, asString(encodeTape(listFrom("C1 (10,5) E"), TapeDialect::Zorvo)));
  const QString path = QString::fromStdString(design.string());

  QStringList sent;
  QString caption;
  QString heldFolder;
  QString heldSelection;
  ViewerHost host;
  // Records each path the viewer's Send passes on, instead of sending it anywhere.
  host.sendDesign = [&sent](QWidget*, const QString& designPath) { sent.push_back(designPath); };
  auto ran = formtest::whenModalShows([&](QWidget* modal) {
    // Any modal that is not the viewer is simply closed below.
    if (auto* viewer = qobject_cast<TViewForm*>(modal)) {
      caption = viewer->windowTitle();
      // The browser holding the handed-over design is read while the viewer is still up.
      if (TfrmPattern* holder = hiddenBrowser()) {
        heldFolder = holder->CurrentFolder();
        heldSelection = holder->SelectedFilePath();
      }
      // Triggers Send while the viewer is shown, so the recorded path is the one the viewer
      // offers.
      viewer->tbtnSend->trigger();
    }
    modal->close();
  });
  viewHandedOverDesign(nullptr, path, host);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(caption, path);
  // The held folder ends with a slash.
  EXPECT_EQ(heldFolder, QString::fromStdString(dir.path().string()) + "/");
  EXPECT_EQ(heldSelection, path);
  EXPECT_EQ(sent, QStringList{path});
  // After the viewer closes, no hidden browser is left behind.
  EXPECT_EQ(hiddenBrowser(), nullptr);
}

// "Pattern(&P)" and the "Pattern select" button of the running main window open the browser.
TEST_F(MainFormFixture, PatternOpensTheBrowser) {
  // Installs the browser wiring first, so the main window's commands have a browser to open.
  installDesignBrowserParts();
  auto form = makeForm();
  for (QAction* action : {form->Pattern1, form->tbPatternSelect}) {
    SCOPED_TRACE(action->objectName().toStdString());
    QString title;
    QSize size;
    auto ran = formtest::whenModalShows([&](QWidget* modal) {
      if (qobject_cast<TfrmPattern*>(modal)) {
        title = modal->windowTitle();
        size = modal->size();
      }
      modal->close();
    }, 10000, form.get());
    action->trigger();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(title, "Pattern");
    // The browser opens at its client size constants.
    EXPECT_EQ(size, QSize(TfrmPattern::ClientWidth, TfrmPattern::ClientHeight));
  }
}

// A needle given in the viewer opened from the running browser is written to the design's
// sidecar; once the viewer closes, the browser shows the design's thumbnail in its new colour
// without being reopened.
TEST(DesignBrowserParts, ANeedleSaveRedrawsTheThumbnail) {
  using namespace pattern_test;
  TempFolder scratch;
  TempFolder dir;
  const auto design = dir / "rose.tap";
  writeBytes(design, asString(encodeTape(listFrom("C1 (40,0) (0,40) (-40,0) E"), TapeDialect::Zorvo)));
  const SidecarHeader record = SidecarHeader::Default("rose.tap");
  writeBytes(dir / "rose.zv1", std::string(record.Data().begin(), record.Data().end()));

  Browser browser(scratch, designBrowserHost(nullptr));
  ASSERT_TRUE(browser.open(folderOf(dir)));
  TfrmPattern& window = *browser.window;
  ASSERT_TRUE(window.ItemShowsThumbnail(0));
  // The thumbnail before any needle is chosen, for comparison after the save.
  const QImage before = window.Item(0)->icon().pixmap(TfrmPattern::LargeIconSize).toImage();

  bool needleSaved = false;
  auto ran = formtest::whenModalShows<TViewForm>(
      [&](TViewForm* viewer) {
        viewer->SetNeedleCount(8, true);
        // Registered inside the viewer's handler, so it is in place before the needle command
        // opens the dialog.
        auto chosen = formtest::whenModalShows<TneedleForm>(
            [&](TneedleForm* dialog) {
              // A press and release on the third thread panel chooses that needle before OK.
              QTest::mousePress(dialog->pnlThread[2], Qt::LeftButton);
              QTest::mouseRelease(dialog->pnlThread[2], Qt::LeftButton);
              dialog->btnNeedleOk->click();
            },
            10000, viewer);
        viewer->NeedleselectionN1Click();
        // Counts as saved only if the needle dialog ran and the viewer now shows its needle
        // indicator.
        needleSaved = *chosen && !viewer->ImageNeedleIndi->isHidden();
        viewer->close();
      },
      10000, &window);
  ASSERT_TRUE(window.SelectItem("rose.tap"));
  // Opens the selected design in the viewer; the handler above runs while it is shown.
  window.PatternP1Click();
  ASSERT_TRUE(*ran);
  ASSERT_TRUE(needleSaved);
  // Waits for the browser to catch up after the viewer closed, before the thumbnail is read again.
  ASSERT_TRUE(browser.settle());
  ASSERT_TRUE(window.ItemShowsThumbnail(0));
  const QImage after = window.Item(0)->icon().pixmap(TfrmPattern::LargeIconSize).toImage();
  EXPECT_NE(after, before);
}
