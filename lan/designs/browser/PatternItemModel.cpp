/*
 * Backs the browser's views: while a grid cell is set, every name cell reports that cell as its
 * size hint. A drag becomes the browser's design-path mime data, holding only file rows.
 */
#include "lan/designs/browser/PatternItemModel.h"

#include <QMimeData>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "lan/designs/browser/DesignFileOperations.h"

PatternItemModel::PatternItemModel(QObject* parent) : QStandardItemModel(parent) {}

QVariant PatternItemModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::SizeHintRole && index.column() == 0 && itemCell_.isValid()) return itemCell_;
  return QStandardItemModel::data(index, role);
}

QStringList PatternItemModel::mimeTypes() const { return {QString::fromLatin1(browser::DesignPathsMimeType)}; }

QMimeData* PatternItemModel::mimeData(const QModelIndexList& indexes) const {
  std::vector<std::filesystem::path> paths;
  for (const QModelIndex& index : indexes) {
    // Only column 0 counts, so a row dragged with all four cells gives one path, and std::find
    // drops a path met twice.
    if (index.column() != 0 || index.data(FolderRole).toBool()) continue;
    const std::filesystem::path path(index.data(PathRole).toString().toStdString());
    if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  // Folder items are for browsing only: nothing of them is dragged.
  if (paths.empty()) return nullptr;
  return browser::designPathsMimeData(paths);
}
