#pragma once
// The one folder where a program keeps its own files (machine logs, design-list cache,
// temporary folders, production files, reports): "--data-dir DIR" on the command line,
// else the standard application-data location.

#include <QString>
#include <QStringList>

namespace DataFolder {

// Reads "--data-dir DIR" or "--data-dir=DIR" from the arguments and removes it from them,
// so the rest (a design path, say) can be read as before. Creates the folder.
// Returns false when the folder cannot be created.
bool initialise(QStringList& arguments);
// Sets the folder directly (tests).
bool set(const QString& folder);
// The folder, without a trailing '/'.
QString path();
// A file or folder name inside it.
QString filePath(const QString& name);

}  // namespace DataFolder
