#pragma once
// Building and removing the search list ("Design_DB.txt" in the data folder), which lets
// machines find a design by name without a walk of the shared folder.

#include <QFuture>
#include <QString>

struct SearchListResult {
  bool written = false;
  int designs = 0;
  QString error;  // the system's words when the file could not be written
};

// Scans the access folder on a worker thread (folders in name order, symbolic links to folders
// not followed) and replaces the list as a whole. With no access folder the list is written
// empty, so that name searches find nothing until a folder is shared.
QFuture<SearchListResult> createSearchList(const QString& accessFolder, const QString& listPath);
// Removes the list; name searches walk the shared folder again.
void deleteSearchList(const QString& listPath);
