// The "Pattern" window over real folders: what it lists, its view styles and settings, the
// folder it starts in, its thumbnails, and Send.
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItem>
#include <QTest>
#include <QTreeView>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "lan/designs/browser/FolderOpening.h"
#include "lan/designs/browser/FolderTreeView.h"
#include "tests/lan/designs/browser/PatternTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TreeNameInView.h"

using namespace pattern_test;

namespace {

// The folder: designs of each kind in mixed case, a text file, a folder named like a
// design, a FIFO named like a design and a sparse design of 4 GiB.
void makeFixture(const TempFolder& dir) {
  writeTap(dir / "A.TAP");
  writeDst(dir / "b.dst");
  writeBytes(dir / "c.Dsz", std::string("\x01\x02", 2));
  writeBytes(dir / "x.txt", "text");
  std::filesystem::create_directory(dir / "sub.tap");
  ASSERT_EQ(::mkfifo((dir / "p.tap").c_str(), 0600), 0);
  {
    std::ofstream big(dir / "big.dst", std::ios::binary);
    big.seekp(4294967296LL - 1);
    big.put('\0');
  }
}

QString columnText(TfrmPattern& window, int row, int column) {
  return window.ReportView->model()->index(row, column).data().toString();
}

}  // namespace

// The designs and the folder named like one are listed, folders first and each by name
// without regard to case; nothing else, the FIFO without a hang, the big file at its full size.
TEST(PatternWindow, ListsTheDesignsOfAFolder) {
  TempFolder scratch;
  TempFolder dir;
  makeFixture(dir);
  Browser browser(scratch);
  ASSERT_TRUE(browser.open(folderOf(dir)));
  TfrmPattern& window = *browser.window;

  EXPECT_EQ(window.CurrentFolder(), folderOf(dir));
  EXPECT_EQ(window.ItemNames(), (QStringList{"sub.tap", "A.TAP", "b.dst", "big.dst", "c.Dsz"}));
  const QStringList headers{"Name", "Size", "Date", "Attribute"};
  for (int column = 0; column < headers.size(); ++column) {
    EXPECT_EQ(window.ReportView->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
  }
  EXPECT_EQ(columnText(window, 3, 1), "4294967296");
  EXPECT_EQ(columnText(window, 0, 3).trimmed(), "Folder");
  EXPECT_EQ(window.StatusFolder->text(), folderOf(dir));
  // The designs show their thumbnails; the folder, the design above the size cap of design
  // files and "c.Dsz", whose two bytes hold no record at all (not a design), keep their icons.
  EXPECT_FALSE(window.ItemShowsThumbnail(0));
  EXPECT_TRUE(window.ItemShowsThumbnail(1));
  EXPECT_TRUE(window.ItemShowsThumbnail(2));
  EXPECT_FALSE(window.ItemShowsThumbnail(3));
  EXPECT_FALSE(window.ItemShowsThumbnail(4));
  // The tree shows the folder as its selected node.
  EXPECT_EQ(FolderTreeView::NodePath(window.tvFolder->currentItem()), folderOf(dir));
}

// Each view style is shown by its menu item and comes back in the next browser, as does
// "Thumbnail display". Screenshots of the four styles go to /tmp/browser-shots.
TEST(PatternWindow, ViewStylesAndThumbnailsPersist) {
  TempFolder scratch;
  TempFolder dir;
  makeFixture(dir);
  struct Case {
    int style;
    const char* action;
    bool report;
    QListView::ViewMode mode;
    int iconSize;
    const char* shot;
  };
  const Case cases[] = {
      {TfrmPattern::Icon, "IconI1", false, QListView::IconMode, 64, "icon"},
      {TfrmPattern::SmallIcon, "SmallIconS1", false, QListView::ListMode, 32, "small-icon"},
      {TfrmPattern::List, "ListL1", false, QListView::ListMode, 32, "list"},
      {TfrmPattern::Report, "ReportR1", true, QListView::ListMode, 32, "report"},
  };
  QDir().mkpath(QStringLiteral("/tmp/browser-shots"));
  // Start from the other end, so every case is a change.
  {
    Browser browser(scratch);
    browser.window->SetViewStyle(TfrmPattern::Report);
    browser.window->reject();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    {
      Browser browser(scratch);
      TfrmPattern& window = *browser.window;
      window.show();
      ASSERT_TRUE(browser.open(folderOf(dir)));
      window.findChild<QAction*>(QString::fromLatin1(c.action))->trigger();
      EXPECT_EQ(window.viewStyle(), c.style);
      if (c.report) {
        EXPECT_EQ(window.Views->currentWidget(), window.ReportView);
      } else {
        EXPECT_EQ(window.Views->currentWidget(), window.ListView1);
        EXPECT_EQ(window.ListView1->viewMode(), c.mode);
        EXPECT_EQ(window.ListView1->iconSize(), QSize(c.iconSize, c.iconSize));
      }
      window.grab().save(QStringLiteral("/tmp/browser-shots/%1.png").arg(QString::fromLatin1(c.shot)));
      window.reject();
    }
    Browser next(scratch);
    EXPECT_EQ(next.window->viewStyle(), c.style);
    EXPECT_EQ(readInt(*next.settings, LanSettings::ViewStile, -1), c.style);
  }
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    {
      Browser browser(scratch);
      ASSERT_NE(browser.window->ThumbnailsOn(), on);
      browser.window->ThumbCheck->trigger();
      browser.window->reject();
    }
    Browser next(scratch);
    EXPECT_EQ(next.window->ThumbnailsOn(), on);
    EXPECT_EQ(next.window->ThumbCheck->isChecked(), on);
    EXPECT_EQ(readInt(*next.settings, LanSettings::Pict, -1), on ? 1 : 0);
  }
}

// With thumbnails off every design shows its kind icon.
TEST(PatternWindow, ThumbnailsOffShowKindIcons) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "a.tap");
  Browser browser(scratch);
  writeInt(*browser.settings, LanSettings::Pict, 0);
  Browser off(scratch);
  ASSERT_FALSE(off.window->ThumbnailsOn());
  ASSERT_TRUE(off.open(folderOf(dir)));
  ASSERT_EQ(off.window->ItemNames(), QStringList{"a.tap"});
  EXPECT_FALSE(off.window->ItemShowsThumbnail(0));
  EXPECT_FALSE(off.window->Item(0)->icon().isNull());
}

// The stored design folder opens once the window is shown, written with or without the
// trailing '/'; one that is missing, "0" or gone lists nothing.
TEST(PatternWindow, StartsInTheStoredDesignFolder) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "a.tap");
  const QString folder = folderOf(dir);
  struct Case {
    std::optional<QString> stored;
    QString expected;
  };
  const Case cases[] = {
      {qpath(dir.path()), folder},
      {folder, folder},
      {std::nullopt, QString()},
      {QStringLiteral("0"), QString()},
      {folder + QStringLiteral("gone/"), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(none)").toStdString());
    Browser browser(scratch);
    if (c.stored) {
      writeString(*browser.settings, LanSettings::DesignFolder, c.stored->toStdString());
    } else {
      browser.settings->remove(LanSettings::DesignFolder.section, LanSettings::DesignFolder.name);
    }
    TfrmPattern& window = *browser.window;
    window.SetupBrowser();
    window.show();
    if (c.expected.isEmpty()) {
      // The open after show would be queued at once: one pass of the loop runs it.
      QCoreApplication::processEvents();
      EXPECT_TRUE(window.ItemNames().isEmpty());
      EXPECT_TRUE(window.CurrentFolder().isEmpty());
    } else {
      ASSERT_TRUE(formtest::waitFor([&] { return window.CurrentFolder() == c.expected && window.ListingComplete(); }));
      EXPECT_EQ(window.ItemNames(), QStringList{"a.tap"});
    }
    window.reject();
  }
}

// The folder the operator opens is where the next browser starts; a path without a trailing
// '/' opens its folder, and opening the same path again lists nothing new until a reload.
TEST(PatternWindow, RemembersTheOpenedFolder) {
  TempFolder scratch;
  TempFolder dir;
  std::filesystem::create_directory(dir / "inner.tap");
  writeTap(dir / "inner.tap" / "a.tap");
  {
    Browser browser(scratch);
    browser.window->SetupBrowser();
    browser.window->show();
    ASSERT_TRUE(browser.open(folderOf(dir)));
    ASSERT_EQ(browser.window->ItemNames(), QStringList{"inner.tap"});
    // The operator opens the folder item.
    browser.window->ListView1->doubleClicked(browser.window->ListView1->model()->index(0, 0));
    ASSERT_TRUE(browser.settle());
    EXPECT_EQ(browser.window->CurrentFolder(), folderOf(dir) + "inner.tap/");
    EXPECT_EQ(QString::fromStdString(readString(*browser.settings, LanSettings::DesignFolder, "")),
              folderOf(dir) + "inner.tap/");

    writeTap(dir / "inner.tap" / "b.tap");
    browser.window->OpenFolder(folderOf(dir) + "inner.tap/");
    ASSERT_TRUE(browser.settle());
    EXPECT_EQ(browser.window->ItemNames(), QStringList{"a.tap"});
    browser.window->ReloadFolder();
    ASSERT_TRUE(browser.settle());
    EXPECT_EQ(browser.window->ItemNames(), (QStringList{"a.tap", "b.tap"}));
    // A design's path opens the folder it lies in.
    ASSERT_TRUE(browser.open(folderOf(dir) + "inner.tap/a.tap"));
    EXPECT_EQ(browser.window->CurrentFolder(), folderOf(dir) + "inner.tap/");
    browser.window->reject();
  }
  Browser next(scratch);
  next.window->SetupBrowser();
  next.window->show();
  ASSERT_TRUE(formtest::waitFor([&] { return next.window->CurrentFolder() == folderOf(dir) + "inner.tap/"; }));
  ASSERT_TRUE(next.settle());
  EXPECT_EQ(next.window->ItemNames(), (QStringList{"a.tap", "b.tap"}));
}

// A listing replaced while its thumbnails still wait: no picture made for the old listing
// lands on the new one. Both folders hold "a.tap" at the top; only the first one's is readable,
// so the second keeps its kind icon.
TEST(PatternWindow, NoStalePicturesAfterARelisting) {
  TempFolder scratch;
  TempFolder first;
  TempFolder second;
  writeTap(first / "a.tap");
  writeUnreadable(second / "a.tap");
  writeTap(second / "z.tap");
  Browser browser(scratch);
  TfrmPattern& window = *browser.window;
  {
    HeldPicturePool held;
    window.OpenFolder(folderOf(first));
    ASSERT_TRUE(formtest::waitFor([&] { return window.ListingComplete(); }));
    ASSERT_TRUE(window.ThumbnailsPending());
    window.OpenFolder(folderOf(second));
    ASSERT_TRUE(formtest::waitFor([&] { return window.ListingComplete() && window.ItemNames().size() == 2; }));
    held.release();
    ASSERT_TRUE(browser.settle());
  }
  EXPECT_EQ(window.ItemNames(), (QStringList{"a.tap", "z.tap"}));
  EXPECT_FALSE(window.ItemShowsThumbnail(0));
  EXPECT_TRUE(window.ItemShowsThumbnail(1));
}

// Send: nothing selected, a folder item, or a name not ending in a dot and three characters
// gives "Please select file."; a design goes to the machine selection.
TEST(PatternWindow, SendNeedsASelectedDesign) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "A.TAP");
  std::filesystem::create_directory(dir / "sub.tap");
  QStringList sent;
  PatternBrowserHost host;
  host.sendDesign = [&sent](QWidget*, const QString& path) { sent.push_back(path); };
  Browser browser(scratch, host);
  TfrmPattern& window = *browser.window;
  ASSERT_TRUE(browser.open(folderOf(dir)));
  AnsweringBoxes boxes;

  struct Case {
    QString select;  // empty: nothing selected
    QString holdPath;
    bool sends;
  };
  const Case cases[] = {
      {QString(), QString(), false},
      {QStringLiteral("sub.tap"), QString(), false},
      {QStringLiteral("A.TAP"), QString(), true},
      {QStringLiteral("rose.tp"), folderOf(dir) + "rose.tp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select.toStdString());
    boxes.shown.clear();
    sent.clear();
    if (!c.holdPath.isEmpty()) window.HoldDesign(c.holdPath);
    window.ListView1->clearSelection();
    if (!c.select.isEmpty()) {
      ASSERT_TRUE(window.SelectItem(c.select));
    }
    // The viewer's Send calls this whatever the menu shows.
    window.SendS1Click();
    if (c.sends) {
      EXPECT_EQ(sent, QStringList{folderOf(dir) + c.select});
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      EXPECT_TRUE(sent.isEmpty());
      EXPECT_EQ(boxes.shown, std::vector<QString>{QStringLiteral("Please select file.")});
    }
  }
}

// Pattern setting and Property act on the selected design and do nothing without one; the
// viewer's re-list request lists the folder again.
TEST(PatternWindow, PatternSettingAndPropertyTakeTheSelection) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "a.tap");
  QStringList viewed;
  QStringList informed;
  std::function<void()> rescan;
  PatternBrowserHost host;
  host.viewDesign = [&](QWidget*, const QString& path, std::function<void()> again) {
    viewed.push_back(path);
    rescan = std::move(again);
  };
  host.fileInformation = [&](QWidget*, const QString& path) { informed.push_back(path); };
  Browser browser(scratch, host);
  TfrmPattern& window = *browser.window;
  ASSERT_TRUE(browser.open(folderOf(dir)));

  window.PatternP1Click();
  window.Property1Click();
  EXPECT_TRUE(viewed.isEmpty());
  EXPECT_TRUE(informed.isEmpty());

  ASSERT_TRUE(window.SelectItem("a.tap"));
  EXPECT_TRUE(window.PatternP1->isEnabled());
  window.PatternP1->trigger();
  emit window.ViewPopup->aboutToShow();
  ASSERT_TRUE(window.Property1->isEnabled());
  window.Property1->trigger();
  EXPECT_EQ(viewed, QStringList{folderOf(dir) + "a.tap"});
  EXPECT_EQ(informed, QStringList{folderOf(dir) + "a.tap"});

  writeTap(dir / "b.tap");
  ASSERT_TRUE(rescan);
  rescan();
  ASSERT_TRUE(browser.settle());
  EXPECT_EQ(window.ItemNames(), (QStringList{"a.tap", "b.tap"}));
}

// The window as its form gives it: caption, client size and place (also when it has an owner,
// over which a dialog would otherwise be centred), font, the tree and list sizes, the status
// bar and the menus in their order.
TEST(PatternWindow, TheFormsLayoutAndMenus) {
  TempFolder scratch;
  QWidget owner;
  owner.setGeometry(400, 300, 800, 600);
  owner.show();
  PatternBrowserHost host;
  std::unique_ptr<QtSettingsStore> settings = QtSettingsStore::forFile(qpath(scratch.path() / "browser.ini"));
  host.settings = settings.get();
  TfrmPattern window(&owner, host);
  window.show();
  ASSERT_TRUE(formtest::waitFor([&] { return window.isVisible(); }));

  EXPECT_EQ(window.windowTitle(), "Pattern");
  EXPECT_EQ(window.pos(), QPoint(137, 77));
  EXPECT_EQ(window.size(), QSize(980, 550));
  EXPECT_EQ(window.font().family(), "Arial");
  EXPECT_EQ(window.font().pixelSize(), 13);
  EXPECT_EQ(window.tvFolder->width(), 189);
  EXPECT_EQ(window.tvFolder->minimumWidth(), 150);
  EXPECT_EQ(window.tvFolder->indentation(), 20);
  EXPECT_EQ(window.Views->minimumSize(), QSize(360, 360));
  EXPECT_EQ(window.Splitter1->handleWidth(), 4);
  EXPECT_EQ(window.StatusFile->width(), 200);
  EXPECT_EQ(window.StatusFile->parentWidget()->height(), 26);

  const auto texts = [](const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* action : actions) list.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
  };
  const QStringList bar{"File(&F)", "Edit(&E)", "View(&V)", "Send(&S)", "Pattern setting(&P)"};
  ASSERT_NE(window.findChild<QMenuBar*>(), nullptr);
  EXPECT_EQ(texts(window.findChild<QMenuBar*>()->actions()), bar);
  EXPECT_EQ(texts(window.FileF1->actions()), (QStringList{"-", "Exit(&X)"}));
  EXPECT_EQ(texts(window.EditE1->actions()), (QStringList{"Copy(&C)", "Cut(&T)", "Paste(&P)", "Delete(&D)"}));
  EXPECT_EQ(texts(window.ViewV1->actions()), (QStringList{"Icon(&I)", "Small icon(&S)", "List(&L)", "Report(&R)", "-",
                                                           "Data format(&F)", "Thumbnail display"}));
  EXPECT_EQ(texts(window.DataFormatF1->actions()), (QStringList{"Auto(&A)", "Zorvo(&O)", "Brd(&B)", "Zsk(&Z)"}));
  EXPECT_EQ(texts(window.ViewPopup->actions()),
            (QStringList{"Copy(&C)", "Paste(&P)", "Delete(&D)", "Rename(&N)", "-", "Pattern setting(&T)", "-",
                         "Send(&S)", "-", "Property(R)"}));
  EXPECT_EQ(texts(window.TreePopup->actions()), (QStringList{"Paste(&P)"}));
  EXPECT_FALSE(window.CutT1->isEnabled());
  window.reject();
}

// A design clicked with the mouse, in each view style, is the selection the commands act on:
// Edit, Send and Pattern setting become available and the selected path is that design's.
// In the icon view every name is shown whole, whatever the first item's name is.
TEST(PatternWindow, AClickedItemIsTheSelectionInEveryStyle) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "a.tap");
  writeTap(dir / "ABCDEFGH.tap");
  writeTap(dir / "b.tap");
  const int styles[] = {TfrmPattern::Icon, TfrmPattern::SmallIcon, TfrmPattern::List, TfrmPattern::Report};
  for (const int style : styles) {
    SCOPED_TRACE(style);
    Browser browser(scratch);
    TfrmPattern& window = *browser.window;
    window.SetViewStyle(style);
    window.show();
    ASSERT_TRUE(browser.open(folderOf(dir)));
    ASSERT_EQ(window.ItemNames(), (QStringList{"a.tap", "ABCDEFGH.tap", "b.tap"}));
    auto* view = qobject_cast<QAbstractItemView*>(window.Views->currentWidget());
    ASSERT_NE(view, nullptr);
    const QModelIndex item = view->model()->index(1, 0);
    const QRect place = view->visualRect(item);
    ASSERT_TRUE(place.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    EXPECT_EQ(window.SelectedName(), "ABCDEFGH.tap");
    EXPECT_EQ(window.SelectedFilePath(), folderOf(dir) + "ABCDEFGH.tap");
    EXPECT_TRUE(window.EditE1->menuAction()->isEnabled());
    EXPECT_TRUE(window.CopyC1->isEnabled());
    EXPECT_TRUE(window.SendS1->isEnabled());
    EXPECT_TRUE(window.PatternP1->isEnabled());
    if (style == TfrmPattern::Icon) {
      // The name's own width fits the item's place (no "ABCDE..." cut after the short "a.tap").
      EXPECT_GE(place.width(), QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("ABCDEFGH.tap")));
    }
    window.reject();
  }
}

// A file that holds no design (nothing but an end record, or bytes no record is made of)
// keeps its kind icon; a single stitch is a design and shows its picture. Records in the
// tape form: 00 00 F3 ends the design, 01 00 03 is a stitch of x +1.
TEST(PatternWindow, AFileThatHoldsNoDesignKeepsItsKindIcon) {
  TempFolder scratch;
  TempFolder dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool thumbnail;
  };
  const Case cases[] = {
      {"a-end.tap", std::string("\x00\x00\xF3", 3), false},
      {"b-junk.tap", std::string(10, '\xFF'), false},
      {"c-empty.tap", std::string(), false},
      {"d-stitch.tap", std::string("\x01\x00\x03\x00\x00\xF3", 6), true},
  };
  for (const Case& c : cases) writeBytes(dir / c.name, c.bytes);
  Browser browser(scratch);
  ASSERT_TRUE(browser.open(folderOf(dir)));
  ASSERT_EQ(browser.window->ItemNames().size(), std::size(cases));
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    SCOPED_TRACE(cases[row].name);
    EXPECT_EQ(browser.window->ItemNames()[row], cases[row].name);
    EXPECT_EQ(browser.window->ItemShowsThumbnail(row), cases[row].thumbnail);
  }
}

// Changing the view style while the list has the focus keeps the selected design the one the
// commands act on: Send and Pattern setting stay available in the new style.
TEST(PatternWindow, AStyleChangeKeepsTheSelectionsCommands) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "a.tap");
  Browser browser(scratch);
  TfrmPattern& window = *browser.window;
  window.SetViewStyle(TfrmPattern::Icon);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(browser.open(folderOf(dir)));
  const char* styles[] = {"ReportR1", "ListL1", "SmallIconS1", "IconI1"};
  for (const char* action : styles) {
    SCOPED_TRACE(action);
    auto* view = qobject_cast<QAbstractItemView*>(window.Views->currentWidget());
    view->setFocus();
    ASSERT_TRUE(formtest::waitFor([&] { return view->hasFocus(); }));
    ASSERT_TRUE(window.SelectItem(QStringLiteral("a.tap")));
    ASSERT_TRUE(window.SendS1->isEnabled());
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
    EXPECT_EQ(window.SelectedName(), "a.tap");
    EXPECT_TRUE(window.SendS1->isEnabled());
    EXPECT_TRUE(window.PatternP1->isEnabled());
  }
  window.reject();
}

// A long folder name deep in the tree is shown whole: the column is as wide as the name and
// the tree scrolls sideways rather than cutting it; the node's hint holds its whole path.
TEST(PatternWindow, FolderNamesInTheTreeAreShownWhole) {
  TempFolder scratch;
  TempFolder dir;
  const std::string name = "Customer orders of the spring collection 2026";
  const auto deep = dir / "designs" / "embroidery" / name;
  std::filesystem::create_directories(deep);
  writeTap(deep / "rose.tap");
  Browser browser(scratch);
  browser.window->show();
  const QString folder = qpath(deep) + QLatin1Char('/');
  ASSERT_TRUE(browser.open(folder));
  FolderTreeView& tree = *browser.window->tvFolder;
  QTreeWidgetItem* node = tree.currentItem();
  ASSERT_TRUE(node);
  ASSERT_EQ(node->text(0), QString::fromStdString(name));
  QApplication::processEvents();
  const QModelIndex index = tree.currentIndex();
  const QRect cell = tree.visualRect(index);
  const int needed = tree.fontMetrics().horizontalAdvance(node->text(0)) + tree.iconSize().width();
  EXPECT_GE(cell.width(), needed);
  // Wider than the pane: the tree scrolls to it.
  EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(node->toolTip(0), folder);
  formtest::saveScreenshot(*browser.window, QStringLiteral("lan.TfrmPattern.long_folder"));
}

// The tree keeps the chosen folder's name in view as folders are read in around it: here a
// folder beside it is opened and read, with so many folders that the tree needs its vertical
// scroll bar, which takes its width from the view. Looked at after that read, not only when the
// folder was chosen.
TEST(PatternWindow, TheChosenFoldersNameStaysInViewAsAFolderBesideItIsRead) {
  TempFolder dir;
  const auto orders = dir / "Designs of the customers" / "embroidery orders";
  const auto chosen = orders / "spring orders";
  const auto archive = orders / "archive";
  std::filesystem::create_directories(chosen);
  std::filesystem::create_directories(archive);
  FolderTreeView tree;
  tree.show();
  tree.FillDriveNodes();
  std::vector<std::filesystem::path> roots;
  for (const QString& volume : tree.VolumePaths()) roots.emplace_back(volume.toStdString());
  const browser::FolderOpenPlan plan = browser::planOpenFolder(chosen.string() + "/", "", roots);
  QStringList nodes;
  for (const std::string& node : plan.nodes) nodes << QString::fromStdString(node);
  QTreeWidgetItem* node = tree.NodeFor(nodes);
  ASSERT_EQ(FolderTreeView::NodePath(node), nodes.back());
  // Narrower than the path, and tall enough for every row shown so far (however many folders
  // the system's temporary folder holds): no vertical scroll bar yet.
  int rows = 0;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    if (!(*it)->isHidden() && tree.visualItemRect(*it).isValid()) ++rows;
  const int rowHeight = tree.visualItemRect(tree.topLevelItem(0)).height();
  ASSERT_GT(rowHeight, 0);
  tree.resize(180, (rows + 4) * rowHeight + 2 * tree.frameWidth() + tree.horizontalScrollBar()->sizeHint().height());
  tree.setCurrentItem(node);
  QApplication::processEvents();
  ASSERT_EQ(tree.verticalScrollBar()->maximum(), 0);
  ASSERT_GT(tree.horizontalScrollBar()->value(), 0) << "the path is wider than the tree: scrolled to the name";
  ASSERT_EQ(treetest::nameOutOfView(tree).toStdString(), "");

  // The folder beside it, read as it is opened.
  for (int i = 0; i < rows + 8; ++i) std::filesystem::create_directory(archive / ("order " + std::to_string(i)));
  QTreeWidgetItem* archiveNode = nullptr;
  for (int i = 0; i < node->parent()->childCount(); ++i)
    if (FolderTreeView::NodePath(node->parent()->child(i)).endsWith(QStringLiteral("/archive/")))
      archiveNode = node->parent()->child(i);
  ASSERT_TRUE(archiveNode);
  archiveNode->setExpanded(true);
  QApplication::processEvents();
  ASSERT_EQ(archiveNode->childCount(), rows + 8);
  ASSERT_GT(tree.verticalScrollBar()->maximum(), 0);
  // Its row has moved down, maybe out of view; its name stays in view across.
  EXPECT_EQ(treetest::nameOutOfView(tree, true).toStdString(), "");
}

// The tree opens on the stored folder deep down with that folder's name in view, though the path
// is wider than the pane, and brings into view the name of each folder the selection moves to:
// one nearer the top, one whose name is wider than the pane.
TEST(PatternWindow, TheChosenFoldersNameIsInViewWhenTheTreeOpensAndWhenTheSelectionMoves) {
  TempFolder scratch;
  TempFolder dir;
  const auto customers = dir / "designs" / "embroidery" / "customers";
  const std::string wide = "Customer orders of the spring collection 2026";
  std::filesystem::create_directories(customers / "spring");
  std::filesystem::create_directories(customers / wide);
  writeTap(customers / "spring" / "rose.tap");
  Browser browser(scratch);
  writeString(*browser.settings, LanSettings::DesignFolder, (customers / "spring").string());
  browser.window->SetupBrowser();
  browser.window->show();
  FolderTreeView& tree = *browser.window->tvFolder;
  ASSERT_TRUE(formtest::waitFor(
      [&] { return FolderTreeView::NodePath(tree.currentItem()) == qpath(customers / "spring") + QLatin1Char('/'); }));
  ASSERT_TRUE(browser.settle());
  QApplication::processEvents();
  formtest::saveScreenshot(*browser.window, QStringLiteral("lan.TfrmPattern.deep_folder"));
  EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0) << "the path is wider than the pane";
  EXPECT_EQ(treetest::nameOutOfView(tree).toStdString(), "");

  QTreeWidgetItem* parent = tree.currentItem()->parent();
  ASSERT_TRUE(parent);
  QTreeWidgetItem* wideNode = nullptr;
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == QString::fromStdString(wide)) wideNode = parent->child(i);
  ASSERT_TRUE(wideNode);
  for (QTreeWidgetItem* node : {parent->parent(), wideNode}) {
    SCOPED_TRACE(node->text(0).toStdString());
    tree.setCurrentItem(node);
    ASSERT_TRUE(browser.settle());
    QApplication::processEvents();
    EXPECT_EQ(treetest::nameOutOfView(tree).toStdString(), "");
  }
  // Once the operator scrolls sideways, the tree stays where they put it when it is laid out again.
  ASSERT_GT(tree.horizontalScrollBar()->value(), 0);
  tree.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  new QTreeWidgetItem(parent, {QStringLiteral("new folder")});
  QApplication::processEvents();
  EXPECT_EQ(tree.horizontalScrollBar()->value(), 0);
}
