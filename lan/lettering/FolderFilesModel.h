#pragma once
// The files of one folder of a file-system model as a flat list of their names: the rows under
// one parent of the source are this model's top rows, its first column their only one. A list view shown through it is a plain list of the
// folder's files, so that the accessibility layer (which counts a view's top rows, not the rows
// under its root index) hands a screen reader every file rather than one row.

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>

class FolderFilesModel final : public QAbstractProxyModel {
  Q_OBJECT

 public:
  explicit FolderFilesModel(QObject* parent = nullptr);

  void setSourceModel(QAbstractItemModel* source) override;
  // The source parent whose rows are listed; an invalid index lists nothing.
  void setRoot(const QModelIndex& sourceRoot);
  QModelIndex root() const { return root_; }

  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
  QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  bool underRoot(const QModelIndex& sourceParent) const { return root_.isValid() && sourceParent == root_; }
  bool rootAmong(const QModelIndex& sourceParent, int first, int last) const;

  QPersistentModelIndex root_;
  bool resetting_ = false;
  QModelIndexList layoutProxy_;  // the persistent indexes of the list while the source sorts
  QList<QPersistentModelIndex> layoutSource_;
};
