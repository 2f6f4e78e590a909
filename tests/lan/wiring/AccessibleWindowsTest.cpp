// Every window of the LAN program as a screen reader meets it: each shown offscreen as the
// program makes it, its accessible tree walked, and every control that could only be called by
// its kind reported. The viewer's dialogs are opened through the viewer's own commands.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItem>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/SimpleEditPanel.h"
#include "common/widgets/TdlgChangeBackColor.h"
#include "common/widgets/TdlgFunctionEdit2.h"
#include "common/widgets/remote/TfrmRenameInput.h"
#include "lan/designs/browser/TfrmPattern.h"
#include "lan/designs/dialogs/TfrmOptions.h"
#include "lan/designs/dialogs/TfrmRenameFileInput.h"
#include "lan/designs/pictures/TfrmFileInfo.h"
#include "lan/designs/pictures/TfrmThumbInfo.h"
#include "lan/designs/viewer/TBarcodeSettingForm.h"
#include "lan/designs/viewer/TViewForm.h"
#include "lan/link/folders/TfrmEnvironment.h"
#include "lan/link/forms/TAboutBox.h"
#include "lan/link/forms/TChangeForm.h"
#include "lan/link/forms/TListSelectForm.h"
#include "lan/lettering/TdlgPitch.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/production/TDesignListForm.h"
#include "lan/production/TEntryThreadForm.h"
#include "lan/production/TEntryThreadToPattern.h"
#include "lan/production/TPRD_EditOrderForm.h"
#include "lan/production/TPRD_Form.h"
#include "lan/production/TPRD_LogForm.h"
#include "lan/production/Tdetail2.h"
#include "lan/production/Tdetail3.h"
#include "lan/production/TfrmLogMessage.h"
#include "lan/ui/TfrmMessage.h"
#include "lan/ui/TfrmMessage2.h"
#include "lan/ui/TfrmMessage3.h"
#include "lan/wiring/DesignViewerParts.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/lan/production/DesignRecordBytes.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempFolder.h"

namespace {

using accessibletest::namelessControls;

// Shows `window` at its own size, walks it and closes it again.
QStringList shownAndWalked(QWidget& window, const QString& screenshot) {
  // The window is shown so it is laid out and reachable before the screenshot and the walk.
  window.show();
  // Processes pending layout and paint events first, so the screenshot and the walk see the
  // finished window.
  QApplication::processEvents();
  formtest::saveScreenshot(window, screenshot);
  // Returns one entry per control that has only its kind to go by; an empty list means every
  // control has a name.
  const QStringList nameless = namelessControls(&window);
  // Hidden again so the next window walked is not stacked over this one.
  window.hide();
  return nameless;
}

// Puts each reported control on its own line, so a failed EXPECT against "" lists them all; an
// empty list gives "".
std::string joined(const QStringList& list) { return list.join(QStringLiteral("\n")).toStdString(); }

// A design of two colour blocks with its sidecar beside it.
struct Design {
  TempFolder dir;
  // Uses dir in its initialiser, so dir must stay declared above file.
  std::filesystem::path file = dir / "rose.tap";
  Design() {
    // A tape with two colour blocks, C1 and C2, ending at E.
    writeBytes(file, asString(encodeTape(listFrom("C1 (40,5) (0,40) C2 (-40,3) E"), TapeDialect::Zorvo)));
    const SidecarHeader record = SidecarHeader::Default("rose.tap");
    // The default sidecar written beside the tape under the same base name.
    writeBytes(dir / "rose.zv1", std::string(record.Data().begin(), record.Data().end()));
  }
  QString path() const { return QString::fromStdString(file.string()); }
  // Ends with a slash, the form OpenFolder and the design folder setting are given here.
  QString folder() const { return QString::fromStdString(dir.path().string()) + QLatin1Char('/'); }
};

}  // namespace

// The small dialogs and production windows, each as the program makes it.
TEST(AccessibleWindows, EveryControlOfTheProgramsDialogsHasAName) {
  // A window that asks its machine and hears nothing says so in a box: recorded, not shown.
  formtest::RecordingBoxes boxes;
  // A throwaway settings file, so the windows that read settings never touch the user's own.
  TempFolder scratch;
  auto settings = QtSettingsStore::forFile(QString::fromStdString((scratch / "lan.ini").string()));
  struct Window {
    const char* name;
    // A factory rather than an instance, so each window is built inside the loop under its own
    // SCOPED_TRACE.
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const std::vector<Window> windows = {
      {"TAboutBox", [] { return std::make_unique<TAboutBox>(); }},
      {"TListSelectForm", [] { return std::make_unique<TListSelectForm>(); }},
      {"TChangeForm", [&] { return std::make_unique<TChangeForm>(*settings); }},
      {"TfrmOptions", [&] { return std::make_unique<TfrmOptions>(nullptr, *settings); }},
      {"TfrmRenameFileInput", [] { return std::make_unique<TfrmRenameFileInput>(); }},
      {"TfrmRenameInput", [] { return std::make_unique<TfrmRenameInput>(); }},
      {"TBarcodeSettingForm", [] { return std::make_unique<TBarcodeSettingForm>(); }},
      {"TfrmFileInfo", [] { return std::make_unique<TfrmFileInfo>(); }},
      {"TfrmThumbInfo", [] { return std::make_unique<TfrmThumbInfo>(); }},
      {"TdlgPitch", [] { return std::make_unique<TdlgPitch>(); }},
      {"TfrmMessage", [] { return std::make_unique<TfrmMessage>(); }},
      {"TfrmMessage2", [] { return std::make_unique<TfrmMessage2>(); }},
      {"TfrmMessage3", [] { return std::make_unique<TfrmMessage3>(); }},
      {"TdlgFunctionEdit2", [] { return std::make_unique<TdlgFunctionEdit2>(); }},
      {"TdlgChangeBackColor", [] { return std::make_unique<TdlgChangeBackColor>(); }},
      {"TfrmEnvironment", [&] {
         EnvironmentHost host;
         // The environment window gets only the scratch settings; other host members stay default.
         host.settings = settings.get();
         return std::make_unique<TfrmEnvironment>(host);
       }},
      {"Tdetail2", [] { return std::make_unique<Tdetail2>(Tdetail2::Host{}); }},
      {"Tdetail3", [] { return std::make_unique<Tdetail3>(Tdetail3::Host{}, QStringLiteral("HEAD_A")); }},
      {"TfrmLogMessage", [] { return std::make_unique<TfrmLogMessage>(TfrmLogMessage::Host{}); }},
      {"TPRD_Form", [] { return std::make_unique<TPRD_Form>(TPRD_Form::Host{}); }},
      {"TPRD_LogForm", [] { return std::make_unique<TPRD_LogForm>(TPRD_LogForm::Host{}); }},
      {"TPRD_EditOrderForm", [] { return std::make_unique<TPRD_EditOrderForm>(TPRD_EditOrderForm::Host{}); }},
      {"TEntryThreadToPattern",
       [] { return std::make_unique<TEntryThreadToPattern>(TEntryThreadToPattern::Host{}); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    // Destroyed at the end of each pass, before the next window is made.
    std::unique_ptr<QWidget> window = w.make();
    EXPECT_EQ(joined(shownAndWalked(*window, QStringLiteral("lan.") + QLatin1String(w.name))), "");
  }
}

// The main window with a machine window open in it.
TEST_F(MainFormFixture, EveryControlOfTheMainAndMachineWindowsHasAName) {
  auto form = makeForm();
  // Kept in a variable so the machine window stays open in the main window while it is walked.
  auto machine = connectMachine(*form, "127.0.0.2");
  // A fixed size makes the screenshot and the layout the same on every run.
  form->resize(1280, 1024);
  QApplication::processEvents();
  formtest::saveScreenshot(*form, QStringLiteral("lan.TMainForm"));
  EXPECT_EQ(joined(namelessControls(form.get())), "");
}

// The browser over a folder of designs, the viewer and every dialog the viewer opens, and the
// layout window over the same folder, whose file list names every file.
TEST(AccessibleWindows, TheDesignWindowsAndTheViewersDialogsNameEveryControl) {
  Design design;
  {
    TfrmPattern browser;
    browser.OpenFolder(design.folder());
    // Walks only once the folder listing is done, so the design's item is in the list being
    // checked.
    ASSERT_TRUE(formtest::waitFor([&] { return browser.ListingComplete(); }));
    EXPECT_EQ(joined(shownAndWalked(browser, QStringLiteral("lan.TfrmPattern"))), "");
  }

  TViewForm viewer(nullptr, design.path(), designViewerHost(nullptr));
  viewer.SetNeedleCount(8, true);
  ASSERT_TRUE(viewer.OpenDesign(design.path()));
  viewer.show();
  QApplication::processEvents();
  formtest::saveScreenshot(viewer, QStringLiteral("lan.TViewForm"));
  EXPECT_EQ(joined(namelessControls(&viewer)), "");
  // Each dialog's trace name and the viewer command that opens it.
  const std::vector<std::pair<const char*, void (TViewForm::*)()>> dialogs = {
      {"needle", &TViewForm::NeedleselectionN1Click}, {"adjust", &TViewForm::DesignadjustD1Click},
      {"repeat", &TViewForm::RepeatR1Click},          {"frame out", &TViewForm::FrameoutF1Click},
      {"offset", &TViewForm::OffsetO1Click},
  };
  for (const auto& [name, open] : dialogs) {
    SCOPED_TRACE(name);
    QStringList nameless;
    QString caption;
    // The handler is registered before the command runs; ran reports whether it actually ran.
    auto ran = formtest::whenModalShows(
        [&](QWidget* modal) {
          caption = modal->windowTitle();
          formtest::saveScreenshot(*modal, QStringLiteral("lan.viewer.") + QLatin1String(name));
          nameless = namelessControls(modal);
          // Closing the dialog ends its modal loop, so the command call returns to the loop.
          modal->close();
        },
        10000, &viewer);
    (viewer.*open)();
    // Fails if a command opened no modal dialog, which would otherwise pass with an empty list.
    EXPECT_TRUE(*ran);
    EXPECT_EQ(joined(nameless), "") << caption.toStdString();
  }
}

// The viewer's simple editor: its value read-outs are read by their values, described by their
// captions.
TEST(AccessibleWindows, TheSimpleEditorsValuesAreReadAsValues) {
  Design design;
  TViewForm viewer(nullptr, design.path(), designViewerHost(nullptr));
  ASSERT_TRUE(viewer.OpenDesign(design.path()));
  viewer.show();
  // Opens the simple editor inside the viewer before it is walked.
  viewer.SimpleEditClick();
  QApplication::processEvents();
  formtest::saveScreenshot(viewer, QStringLiteral("lan.TViewForm.simple_edit"));
  EXPECT_EQ(joined(namelessControls(&viewer)), "");
  const auto* x = viewer.findChild<QLabel*>(QStringLiteral("lbThreadX"));
  ASSERT_TRUE(x);
  // queryAccessibleInterface takes a non-const QObject, hence the cast.
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(x));
  ASSERT_TRUE(read);
  // The read-out's accessible name is its current value; its caption goes to the description.
  EXPECT_EQ(read->text(QAccessible::Name), x->text());
  EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("X point :"));
}

// The layout window over a folder of designs: every file of its list is there for a screen
// reader, not only the first row.
TEST(AccessibleWindows, TheLayoutWindowsFileListExposesEveryFile) {
  Design design;
  // A name with two dots, to check the list shows such names whole.
  writeBytes(design.dir / "my.logo.tap", asString(encodeTape(listFrom("C1 (10,0) E"), TapeDialect::Zorvo)));
  writeBytes(design.dir / "zebra.tap", asString(encodeTape(listFrom("C1 (10,0) E"), TapeDialect::Zorvo)));
  {
    // The store is released before the layout window is built, which reads the design folder from
    // settings.
    const auto store = openLanSettings();
    writeString(*store, LanSettings::DesignFolder, design.folder().toStdString());
  }
  TfrmArranger arranger;
  arranger.show();
  auto* list = arranger.findChild<QListView*>(QStringLiteral("FileListBox1"));
  ASSERT_TRUE(list);
  // Waits until the list holds all three designs: rose, my.logo and zebra.
  ASSERT_TRUE(formtest::waitFor([&] { return list->model() && list->model()->rowCount(list->rootIndex()) == 3; }));
  QApplication::processEvents();
  formtest::saveScreenshot(arranger, QStringLiteral("lan.TfrmArranger"));
  EXPECT_EQ(joined(namelessControls(&arranger)), "");
  QAccessibleInterface* files = QAccessible::queryAccessibleInterface(list);
  ASSERT_TRUE(files);
  QStringList read;
  for (int i = 0; i < files->childCount(); ++i)
    if (QAccessibleInterface* item = files->child(i); item && item->role() != QAccessible::ColumnHeader)
      read << item->text(QAccessible::Name);
  // Sorted so the check does not depend on the order the list's items are exposed in.
  read.sort();
  EXPECT_EQ(read, (QStringList{"my.logo.tap", "rose.tap", "zebra.tap"}));
}

// The production folder's two editors over a real thread list and a registered design: the
// thread list with its entries, and the design list before and after a design number is chosen
// (its data and colour grids shown).
TEST(AccessibleWindows, TheProductionListsNameEveryControl) {
  TempFolder root;
  std::filesystem::create_directories(root / "CommonList");
  std::filesystem::create_directories(root / "DesignData");
  const std::filesystem::path threads = root / "CommonList" / "UserThreadList.dat";
  // Two threads, numbered 5 and 1000, each with its colour.
  writeBytes(threads, designrecord::threadList({{5, 0x0000FF}, {1000, 0x00FF00}}));
  // Design A100 uses both threads, so its colour grid has entries to show.
  writeBytes(root / "DesignData" / "A100.dat", designrecord::bytes("A100", "Rose", "/designs/rose.tap", {5, 1000}));

  TEntryThreadForm::Host host;
  // Points the thread editor at the list written above.
  host.threadListFile = [&] { return std::optional<std::filesystem::path>(threads); };
  TEntryThreadForm entries(host);
  EXPECT_EQ(joined(shownAndWalked(entries, QStringLiteral("lan.TEntryThreadForm"))), "");

  TDesignListForm designs{ProductionFolder(root.path())};
  designs.show();
  QApplication::processEvents();
  EXPECT_EQ(joined(namelessControls(&designs)), "");
  // One top-level item; its first child is the design number chosen below.
  ASSERT_EQ(designs.DL_TreeView->topLevelItemCount(), 1);
  QTreeWidgetItem* number = designs.DL_TreeView->topLevelItem(0)->child(0);
  ASSERT_TRUE(number);
  designs.DL_TreeView->setCurrentItem(number);
  // If choosing the number started the draw timer, its slot runs now, so the grids are filled
  // before the second walk.
  if (designs.DrawTimer->isActive()) designs.DrawTimerTimer();
  EXPECT_EQ(joined(shownAndWalked(designs, QStringLiteral("lan.TDesignListForm"))), "");
}

// The layout window's pitch dialog and its save dialog, each as the window opens it.
TEST(AccessibleWindows, TheLayoutWindowsPitchAndSaveDialogsNameEveryControl) {
  TfrmArranger arranger;
  arranger.show();
  QApplication::processEvents();
  // Registers a handler for the next modal over the arranger. The handler shows it, walks it and
  // closes it; the flag and the shared list are handed back to be read after the opening call.
  const auto walkModal = [&](const QString& screenshot) {
    auto nameless = std::make_shared<QStringList>();
    auto ran = formtest::whenModalShows(
        [nameless, screenshot](QWidget* modal) {
          // Lets the dialog finish laying out before the screenshot and the walk.
          QApplication::processEvents();
          formtest::saveScreenshot(*modal, screenshot);
          *nameless = namelessControls(modal);
          modal->close();
        },
        10000, &arranger);
    return std::make_pair(ran, nameless);
  };
  {
    SCOPED_TRACE("pitch");
    const auto [ran, nameless] = walkModal(QStringLiteral("lan.TfrmArranger.pitch"));
    // Opens the pitch dialog as the arranger's toolbar button does.
    arranger.tbtnPitch0Click();
    EXPECT_TRUE(*ran);
    EXPECT_EQ(joined(*nameless), "");
  }
  {
    SCOPED_TRACE("save");
    const auto [ran, nameless] = walkModal(QStringLiteral("lan.TfrmArranger.save"));
    int filterIndex = 1;
    // The save dialog is closed without a choice, so no file name comes back.
    EXPECT_EQ(ArrangerProbe::chooseExportFile(arranger, QStringLiteral("*.tap"), filterIndex), QString());
    EXPECT_TRUE(*ran);
    EXPECT_EQ(joined(*nameless), "");
  }
}
