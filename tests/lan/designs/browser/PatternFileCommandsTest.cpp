// The browser's file commands through the window: the questions asked, the refusals told, and
// what ends up on disk and in the list.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidgetItem>
#include <QUrl>

#include <gtest/gtest.h>

#include "common/formats/SidecarHeader.h"
#include "lan/designs/browser/DesignFileOperations.h"
#include "lan/designs/browser/FolderTreeView.h"
#include "tests/lan/designs/browser/PatternTestSupport.h"

using namespace pattern_test;
namespace fs = std::filesystem;

namespace {

const QString CopySure = QStringLiteral("Copy. Sure?");
const QString DeleteSure = QStringLiteral("Sure? Delete");
const QString NameExists = QStringLiteral("Pattern Name already exists.");

void writeSidecar(const fs::path& path, const std::string& name) {
  const SidecarHeader sidecar = SidecarHeader::Default(name);
  writeBytes(path, std::string(sidecar.Data().begin(), sidecar.Data().end()));
}

// Drops `mime` on the tree node of `folder` (which the tree shows) and tells whether the drop
// was taken.
bool dropOn(TfrmPattern& window, QTreeWidgetItem* node, QMimeData* mime) {
  window.tvFolder->scrollToItem(node);
  const QPoint at = window.tvFolder->visualItemRect(node).center();
  QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.tvFolder->viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.tvFolder->viewport(), &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.tvFolder->viewport(), &drop);
  return drop.isAccepted();
}

}  // namespace

// Copy, then Paste on a tree folder: "Copy. Sure?" and, on Yes, the design and its sidecar are
// copied there and the list shows that folder again; on No nothing is copied.
TEST(PatternFileCommands, CopyAndPasteIntoATreeFolder) {
  for (const int answer : {mrYes, mrNo}) {
    SCOPED_TRACE(answer);
    TempFolder scratch;
    TempFolder source;
    TempFolder target;
    writeTap(source / "a.tap");
    writeSidecar(source / "a.zv1", "a");
    Browser browser(scratch);
    TfrmPattern& window = *browser.window;
    window.show();
    ASSERT_TRUE(browser.open(folderOf(source)));
    ASSERT_TRUE(window.SelectItem("a.tap"));
    ASSERT_TRUE(window.CopyC1->isEnabled());
    window.CopyC1->trigger();
    ASSERT_TRUE(browser.open(folderOf(target)));
    EXPECT_TRUE(window.PasteP1->isEnabled());

    AnsweringBoxes boxes(answer);
    window.Paste1Click();
    ASSERT_TRUE(browser.settle());
    EXPECT_EQ(boxes.asked, std::vector<QString>{CopySure});
    EXPECT_TRUE(boxes.shown.empty());
    const bool copied = answer == mrYes;
    EXPECT_EQ(fs::exists(target / "a.tap"), copied);
    EXPECT_EQ(fs::exists(target / "a.zv1"), copied);
    EXPECT_EQ(window.ItemNames(), copied ? QStringList{"a.tap"} : QStringList{});
    // A paste that happened ends paste available.
    EXPECT_EQ(window.PasteP1->isEnabled(), !copied);
  }
}

// What may not be pasted is refused with a message before anything is asked: text naming the
// root, a folder or a missing file, and a paste with the tree's top node chosen.
TEST(PatternFileCommands, PasteRefusals) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "a.tap");
  fs::create_directory(dir / "folder.tap");
  struct Case {
    const char* what;
    QString text;
    bool topNode;
  };
  const Case cases[] = {
      {"root", QStringLiteral("/"), false},
      {"folder", qpath(dir / "folder.tap"), false},
      {"missing", qpath(dir / "gone.tap"), false},
      {"no destination", qpath(dir / "a.tap"), true},
  };
  Browser browser(scratch);
  TfrmPattern& window = *browser.window;
  window.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(browser.open(folderOf(dir)));
    if (c.topNode) window.tvFolder->setCurrentItem(window.tvFolder->root());
    QApplication::clipboard()->setText(c.text);
    AnsweringBoxes boxes(mrYes);
    window.Paste1Click();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  }
}

// Delete asks "Sure? Delete" and removes the design and its sidecar for good; a folder item is
// never deleted.
TEST(PatternFileCommands, DeleteTakesTheSidecarAlong) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "a.tap");
  writeSidecar(dir / "a.zv1", "a");
  writeTap(dir / "b.tap");
  fs::create_directory(dir / "sub.tap");
  writeTap(dir / "sub.tap" / "inside.tap");
  Browser browser(scratch);
  TfrmPattern& window = *browser.window;
  ASSERT_TRUE(browser.open(folderOf(dir)));

  {
    AnsweringBoxes boxes(mrNo);
    ASSERT_TRUE(window.SelectItem("a.tap"));
    window.DeleteD1->trigger();
    EXPECT_EQ(boxes.asked, std::vector<QString>{DeleteSure});
    EXPECT_TRUE(fs::exists(dir / "a.tap"));
  }
  {
    AnsweringBoxes boxes(mrYes);
    ASSERT_TRUE(window.SelectItem("a.tap"));
    window.DeleteD1->trigger();
    ASSERT_TRUE(browser.settle());
    EXPECT_EQ(boxes.asked, std::vector<QString>{DeleteSure});
    EXPECT_FALSE(fs::exists(dir / "a.tap"));
    EXPECT_FALSE(fs::exists(dir / "a.zv1"));
    EXPECT_EQ(window.ItemNames(), (QStringList{"sub.tap", "b.tap"}));
  }
  {
    AnsweringBoxes boxes(mrYes);
    ASSERT_TRUE(window.SelectItem("sub.tap"));
    window.Delete1Click();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "sub.tap" / "inside.tap"));
  }
}

// Rename onto a name in use says "Pattern Name already exists." and changes nothing; a free
// name renames the design and its sidecar and the list shows the new name.
TEST(PatternFileCommands, RenameNeverReplaces) {
  TempFolder scratch;
  TempFolder dir;
  writeTap(dir / "AB.tap");
  writeSidecar(dir / "AB.zv1", "AB");
  writeDst(dir / "C.tap");
  QString answer;
  PatternBrowserHost host;
  host.askNewName = [&answer](QWidget*, const QString&) -> std::optional<QString> { return answer; };
  Browser browser(scratch, host);
  TfrmPattern& window = *browser.window;
  ASSERT_TRUE(browser.open(folderOf(dir)));
  const std::string before = readBytes(dir / "C.tap");

  struct Case {
    QString newName;
    std::vector<QString> shown;
    QStringList listed;
  };
  const Case cases[] = {
      {QStringLiteral("C"), {NameExists}, {"AB.tap", "C.tap"}},
      {QStringLiteral("AB"), {NameExists}, {"AB.tap", "C.tap"}},
      {QStringLiteral("D"), {}, {"C.tap", "D.tap"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName.toStdString());
    AnsweringBoxes boxes;
    answer = c.newName;
    ASSERT_TRUE(window.SelectItem("AB.tap"));
    emit window.ViewPopup->aboutToShow();
    ASSERT_TRUE(window.RenameN1->isEnabled());
    window.RenameN1->trigger();
    ASSERT_TRUE(browser.settle());
    EXPECT_EQ(boxes.shown, c.shown);
    EXPECT_EQ(window.ItemNames(), c.listed);
  }
  EXPECT_EQ(readBytes(dir / "C.tap"), before);
  EXPECT_TRUE(fs::exists(dir / "D.zv1"));
  EXPECT_FALSE(fs::exists(dir / "AB.zv1"));
}

// The tree takes only the browser's own drag: another program's files are ignored; our own list
// is copied into the folder dropped on, with a question, and the list stays as it was.
TEST(PatternFileCommands, DropsOnTheTree) {
  TempFolder scratch;
  TempFolder source;
  TempFolder target;
  writeTap(source / "a.tap");
  Browser browser(scratch);
  TfrmPattern& window = *browser.window;
  window.resize(TfrmPattern::ClientWidth, TfrmPattern::ClientHeight);
  window.show();
  ASSERT_TRUE(browser.open(folderOf(target)));
  QTreeWidgetItem* targetNode = window.tvFolder->currentItem();
  ASSERT_EQ(FolderTreeView::NodePath(targetNode), folderOf(target));
  ASSERT_TRUE(browser.open(folderOf(source)));

  {
    AnsweringBoxes boxes(mrYes);
    QMimeData foreign;
    foreign.setUrls({QUrl::fromLocalFile(qpath(source / "a.tap"))});
    foreign.setText(qpath(source / "a.tap"));
    EXPECT_FALSE(dropOn(window, targetNode, &foreign));
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_FALSE(fs::exists(target / "a.tap"));
  }
  {
    AnsweringBoxes boxes(mrYes);
    std::unique_ptr<QMimeData> own(browser::designPathsMimeData({source / "a.tap"}));
    EXPECT_TRUE(dropOn(window, targetNode, own.get()));
    EXPECT_EQ(boxes.asked, std::vector<QString>{CopySure});
    EXPECT_TRUE(fs::exists(target / "a.tap"));
    EXPECT_EQ(window.CurrentFolder(), folderOf(source));
    EXPECT_EQ(window.ItemNames(), QStringList{"a.tap"});
  }
}
