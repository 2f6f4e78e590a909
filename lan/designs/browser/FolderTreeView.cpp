/*
 * Keeps a "Drives" root whose children are the volumes from browser::volumeRoots, with each folder
 * below them read only when its node is first expanded. Every node stores its full path, ending in
 * '/', in PathRole, and FilledRole marks a node whose listing succeeded. NodeExpanding and NodeFor
 * both go through FillSubfolders. Only expansion reports a read error, through folderUnreadable. A
 * drag is accepted only when it carries the browser's design-paths type and points at a node with
 * a path; the drop is then handed on as designsDropped with that folder.
 */
#include "lan/designs/browser/FolderTreeView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>

#include "common/widgets/Messages.h"
#include "lan/designs/browser/DesignFileOperations.h"
#include "lan/designs/browser/FolderTree.h"

namespace {

// Set to true only after a successful listing, so a node whose listing failed is read again the
// next time NodeFor passes it. It sits one above PathRole (UserRole + 1) so the two roles never
// share a slot.
constexpr int FilledRole = Qt::UserRole + 2;

// Child paths are built as parent path + name + '/', so every stored path must end in '/'; "/"
// stays "/" and "/media/usb" becomes "/media/usb/".
QString withSeparator(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// Every kind without an icon of its own, Fixed among them, gets the hard-disk icon.
QIcon volumeIcon(DriveKind kind) {
  QStyle* style = QApplication::style();
  switch (kind) {
    case DriveKind::Removable:
      return style->standardIcon(QStyle::SP_DriveFDIcon);
    case DriveKind::CdRom:
      return style->standardIcon(QStyle::SP_DriveCDIcon);
    case DriveKind::Remote:
      return style->standardIcon(QStyle::SP_DriveNetIcon);
    default:
      return style->standardIcon(QStyle::SP_DriveHDIcon);
  }
}

}  // namespace

// The constructor does not call FillDriveNodes, so the root has no volumes until the owner calls
// it. Drops are enabled on the viewport as well as the widget because Qt delivers drag events to
// the viewport.
FolderTreeView::FolderTreeView(QWidget* parent) : WholeNameTree<QTreeWidget>(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(20);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(true);
  //% "Drives"
  root_ = new QTreeWidgetItem(this, {translatedText(QT_TRID_NOOP("TfrmPattern.Drives"), "Drives")});
  // The empty path marks the root: Accepts refuses drops on it, and NodePath gives an empty
  // destination for it.
  root_->setData(0, PathRole, QString());
  root_->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
  folderIcon_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  connect(this, &QTreeWidget::itemExpanded, this, &FolderTreeView::NodeExpanding);
}

// takeChildren detaches the old volume nodes and qDeleteAll frees them with their whole subtrees,
// so any pointer kept to an old node is invalid after a refill.
void FolderTreeView::FillDriveNodes() {
  qDeleteAll(root_->takeChildren());
  for (const browser::VolumeRoot& volume : browser::volumeRoots()) {
    auto* node = new QTreeWidgetItem(root_, {QString::fromStdString(volume.text)});
    node->setData(0, PathRole, withSeparator(QString::fromStdString(volume.mountPoint.string())));
    node->setIcon(0, volumeIcon(volume.kind));
    // The indicator is shown before anything is read; an empty volume loses it when expansion
    // finds no folders.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  root_->setExpanded(true);
}

QTreeWidgetItem* FolderTreeView::AddFolderNode(QTreeWidgetItem* parent, const QString& name, const QString& path) {
  auto* node = new QTreeWidgetItem(parent, {name});
  node->setData(0, PathRole, path);
  node->setToolTip(0, path);
  node->setIcon(0, folderIcon_);
  // Whether the folder has folders of its own is found out when it is expanded: looking into
  // every folder of a large parent first would hold the window up.
  node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return node;
}

// Returns an empty string both on success and for the root or a null node, so an empty result
// means "nothing to report". Old children are deleted first, so a refill never duplicates nodes.
// On a read error the node stays childless with its indicator hidden and FilledRole unset. For
// example, "/home/" holding "a" and "b" gets the children "/home/a/" and "/home/b/".
QString FolderTreeView::FillSubfolders(QTreeWidgetItem* node) {
  if (!node || node == root_) return {};
  qDeleteAll(node->takeChildren());
  const QString path = node->data(0, PathRole).toString();
  const browser::SubfolderList listing = browser::subfoldersOf(fsPath(path));
  if (!listing.ok()) {
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return QString::fromStdString(listing.errorText);
  }
  for (const std::string& entry : listing.names) {
    const QString name = QString::fromStdString(entry);
    AddFolderNode(node, name, path + name + QLatin1Char('/'));
  }
  node->setData(0, FilledRole, true);
  // A successfully read empty folder drops its indicator, so it no longer looks expandable.
  if (listing.names.empty()) node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return {};
}

void FolderTreeView::NodeExpanding(QTreeWidgetItem* node) {
  // Only the first expansion of an unfilled node touches the disk; collapsing and reopening keeps
  // the children already read.
  if (!node || node == root_ || node->data(0, FilledRole).toBool()) return;
  const QString error = FillSubfolders(node);
  if (!error.isEmpty()) emit folderUnreadable(error);
}

QString FolderTreeView::NodePath(const QTreeWidgetItem* node) {
  return node ? node->data(0, PathRole).toString() : QString();
}

// Each entry must equal a child's PathRole exactly, trailing '/' included, for example {"/",
// "/home/", "/home/me/"}. Each node is filled before its children are searched; the root is the
// exception, since its children come from FillDriveNodes. The walk stops at the first entry not
// found and returns the last match. Every matched node except the last is expanded. That expansion
// may already fill the node through NodeExpanding, and the FilledRole check then keeps the next
// step from reading it again.
QTreeWidgetItem* FolderTreeView::NodeFor(const QStringList& nodes) {
  QTreeWidgetItem* node = root_;
  for (qsizetype step = 0; step < nodes.size(); ++step) {
    if (node != root_ && !node->data(0, FilledRole).toBool()) FillSubfolders(node);
    QTreeWidgetItem* match = nullptr;
    for (int i = 0; i < node->childCount() && !match; ++i) {
      if (NodePath(node->child(i)) == nodes[step]) match = node->child(i);
    }
    if (!match) break;
    node = match;
    if (step + 1 < nodes.size()) node->setExpanded(true);
  }
  return node;
}

// Gives one path per volume node, each ending in '/', in tree order; the list is empty before
// FillDriveNodes.
QStringList FolderTreeView::VolumePaths() const {
  QStringList paths;
  for (int i = 0; i < root_->childCount(); ++i) paths.push_back(NodePath(root_->child(i)));
  return paths;
}

// Refuses a drag over empty space (itemAt gives null) and one over the root (empty path).
bool FolderTreeView::Accepts(const QMimeData* mime, const QPoint& at) const {
  if (!mime || !browser::hasDesignPaths(mime)) return false;
  const QTreeWidgetItem* target = itemAt(at);
  return target && !NodePath(target).isEmpty();
}

QStringList FolderTreeView::mimeTypes() const { return {QString::fromLatin1(browser::DesignPathsMimeType)}; }

// The enter event checks only the data type; dragMoveEvent then decides node by node as the cursor
// moves.
void FolderTreeView::dragEnterEvent(QDragEnterEvent* event) {
  if (browser::hasDesignPaths(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void FolderTreeView::dragMoveEvent(QDragMoveEvent* event) {
  if (Accepts(event->mimeData(), event->position().toPoint())) {
    // A drop on the tree is always a copy, never a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void FolderTreeView::dropEvent(QDropEvent* event) {
  // The position is checked again here because the drop can land on a node other than the one last
  // accepted during the move.
  const QPoint at = event->position().toPoint();
  if (!Accepts(event->mimeData(), at)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit designsDropped(NodePath(itemAt(at)), event->mimeData());
}
