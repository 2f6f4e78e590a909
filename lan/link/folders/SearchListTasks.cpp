/*
 * Builds the search list on Qt's global thread pool. The access folder is resolved, scanned for
 * design paths, and the list file is replaced with what was found; deleting the list is a plain
 * file removal.
 */
#include "lan/link/folders/SearchListTasks.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include "common/protocol/folders/DesignSearch.h"
#include "common/protocol/folders/FolderEntries.h"
#include "common/protocol/folders/SearchListFile.h"

QFuture<SearchListResult> createSearchList(const QString& accessFolder, const QString& listPath) {
  // Both paths are converted on the caller's thread, before the task starts.
  const std::string folder = accessFolder.toStdString();
  const std::string list = listPath.toStdString();
  return QtConcurrent::run([folder, list] {
    SearchListResult result;
    std::vector<std::string> paths;
    if (auto root = folders::canonicalFolder(folder)) paths = folders::scanDesignFolder(*root);
    const WriteResult written = folders::writeSearchList(list, paths);
    result.written = written.ok;
    // The count is of the paths found, and it is set even when writing failed.
    result.designs = static_cast<int>(paths.size());
    result.error = QString::fromStdString(written.error);
    return result;
  });
}

void deleteSearchList(const QString& listPath) { QFile::remove(listPath); }
