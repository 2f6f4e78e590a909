#pragma once
// The browser's folder tree: the root "Drives", one node per mounted volume and below them the
// folders, filled when a node is expanded. Every node keeps its full path (role PathRole; the
// root's is empty). A folder's name is never cut short (WholeNameTree). Only the browser's own
// drags are taken: a drop of anything else is ignored.

#include <QIcon>
#include <QString>
#include <QTreeWidget>

#include "common/widgets/WholeNameTree.h"

class QMimeData;

class FolderTreeView : public WholeNameTree<QTreeWidget> {
  Q_OBJECT

 public:
  static constexpr int PathRole = Qt::UserRole + 1;

  explicit FolderTreeView(QWidget* parent = nullptr);

  QTreeWidgetItem* root() const { return root_; }
  // Fills the volume nodes below the root (each with an expand indicator).
  void FillDriveNodes();
  // The node's folders, replacing its children; the folder's error text when it cannot be
  // listed (the node then has no children).
  QString FillSubfolders(QTreeWidgetItem* node);
  // The deepest node found along `nodes` (full paths, the volume's first), filling and
  // expanding the nodes passed on the way; the root when not even the volume is found.
  QTreeWidgetItem* NodeFor(const QStringList& nodes);
  QStringList VolumePaths() const;
  static QString NodePath(const QTreeWidgetItem* node);

 signals:
  // A folder node could not be listed when it was expanded.
  void folderUnreadable(const QString& errorText);
  // The browser's own drag was dropped on the folder `folder`.
  void designsDropped(const QString& folder, const QMimeData* mime);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  QStringList mimeTypes() const override;

 private:
  QTreeWidgetItem* AddFolderNode(QTreeWidgetItem* parent, const QString& name, const QString& path);
  void NodeExpanding(QTreeWidgetItem* node);
  bool Accepts(const QMimeData* mime, const QPoint& at) const;
  QTreeWidgetItem* root_ = nullptr;
  QIcon folderIcon_;  // made once: a large folder has many nodes
};
