/*
 * Shows the rows under one source parent, root_, as a flat single-column list in which proxy row r
 * is source row r under root_. setSourceModel connects to the source's row, data, layout and reset
 * signals and passes on only the changes whose parent is root_, as top-level changes with the same
 * row numbers. When root_ or any of its ancestors is removed, the list is reset to empty, and
 * resetting_ carries that reset from the about-to-be-removed signal to the removed one. Layout
 * changes are followed by remembering the source index behind each persistent proxy index and
 * mapping it again afterwards. Lazy loading is forwarded to the source for root_.
 */
#include "lan/lettering/FolderFilesModel.h"

FolderFilesModel::FolderFilesModel(QObject* parent) : QAbstractProxyModel(parent) {}

void FolderFilesModel::setSourceModel(QAbstractItemModel* source) {
  // The whole model resets, since both the row count and the mapping depend on the source and on
  // root_.
  beginResetModel();
  // Every connection from the old source to this model is dropped before the new one is wired up.
  if (sourceModel()) sourceModel()->disconnect(this);
  QAbstractProxyModel::setSourceModel(source);
  // A root from the old source means nothing in the new one, so the list stays empty until
  // setRoot.
  root_ = QPersistentModelIndex();
  if (source) {
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
              // Row numbers pass through unchanged, since proxy rows equal source rows under
              // root_.
              if (underRoot(parent)) beginInsertRows(QModelIndex(), first, last);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int, int) {
      if (underRoot(parent)) endInsertRows();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
              if (underRoot(parent)) {
                beginRemoveRows(QModelIndex(), first, last);
              } else if (rootAmong(parent, first, last)) {
                // The listed folder itself goes: the list empties.
                resetting_ = true;
                // resetting_ tells the coming rowsRemoved to end this reset; without it
                // endResetModel would never be called.
                beginResetModel();
              }
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int, int) {
      if (underRoot(parent)) {
        endRemoveRows();
      } else if (resetting_) {
        resetting_ = false;
        // root_ is cleared so the list stays empty once its folder is gone.
        root_ = QPersistentModelIndex();
        endResetModel();
      }
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
              // Only column 0 is shown: a change over rows 2 to 5 and columns 0 to 3 under root_
              // becomes proxy (2, 0) to (5, 0), and a change starting at column 1 sends nothing.
              if (underRoot(topLeft.parent()) && topLeft.column() == 0)
                emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight.siblingAtColumn(0)), roles);
            });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
      emit layoutAboutToBeChanged();
      // Before the source reorders, each persistent proxy index is stored with the source index
      // behind it.
      layoutProxy_ = persistentIndexList();
      layoutSource_.clear();
      for (const QModelIndex& proxy : layoutProxy_) layoutSource_ << QPersistentModelIndex(mapToSource(proxy));
    });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
      // After the reorder each stored source index is mapped again: a file at proxy row 3 that the
      // sort moves to source row 0 gets proxy row 0.
      for (qsizetype i = 0; i < layoutProxy_.size(); ++i)
        changePersistentIndex(layoutProxy_[i], mapFromSource(layoutSource_[i]));
      layoutProxy_.clear();
      layoutSource_.clear();
      emit layoutChanged();
    });
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
      // A source reset invalidates root_, so the list is left empty.
      root_ = QPersistentModelIndex();
      endResetModel();
    });
  }
  endResetModel();
}

void FolderFilesModel::setRoot(const QModelIndex& sourceRoot) {
  beginResetModel();
  root_ = QPersistentModelIndex(sourceRoot);
  endResetModel();
}

bool FolderFilesModel::rootAmong(const QModelIndex& sourceParent, int first, int last) const {
  // Walks from root_ up through its ancestors: removing any of them among rows first to last under
  // sourceParent also removes root_.
  for (QModelIndex at = root_; at.isValid(); at = at.parent())
    if (at.parent() == sourceParent && at.row() >= first && at.row() <= last) return true;
  return false;
}

QModelIndex FolderFilesModel::mapToSource(const QModelIndex& proxyIndex) const {
  if (!proxyIndex.isValid() || !root_.isValid() || !sourceModel()) return {};
  return sourceModel()->index(proxyIndex.row(), proxyIndex.column(), root_);
}

QModelIndex FolderFilesModel::mapFromSource(const QModelIndex& sourceIndex) const {
  // Only column-0 children of root_ have a proxy index; anything else maps to an invalid one.
  if (!sourceIndex.isValid() || sourceIndex.column() != 0 || !underRoot(sourceIndex.parent())) return {};
  return createIndex(sourceIndex.row(), sourceIndex.column());
}

QModelIndex FolderFilesModel::index(int row, int column, const QModelIndex& parent) const {
  // Only top-level indexes exist, bounded by the current row and column counts.
  if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
  return createIndex(row, column);
}

QModelIndex FolderFilesModel::parent(const QModelIndex&) const { return {}; }

int FolderFilesModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !root_.isValid() || !sourceModel()) return 0;
  // The count is the source's count under root_, which can grow after fetchMore.
  return sourceModel()->rowCount(root_);
}

int FolderFilesModel::columnCount(const QModelIndex& parent) const {
  // The names only: a list shows one column, and a screen reader should hear no other.
  return parent.isValid() || !root_.isValid() || !sourceModel() ? 0 : 1;
}

// Only the invisible top has children; every row is a leaf.
bool FolderFilesModel::hasChildren(const QModelIndex& parent) const { return !parent.isValid() && rowCount() > 0; }

bool FolderFilesModel::canFetchMore(const QModelIndex& parent) const {
  // Lazy loading exists only for the top level and only while a root and a source are set.
  return !parent.isValid() && root_.isValid() && sourceModel() && sourceModel()->canFetchMore(root_);
}

void FolderFilesModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) sourceModel()->fetchMore(root_);
}
