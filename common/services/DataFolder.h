#pragma once
// The one folder where a program keeps its own files (machine logs, design-list cache,
// temporary folders, production files, reports): "--data-dir DIR" on the command line,
// else the standard application-data location.

#include <QString>
#include <QStringList>

namespace DataFolder {

// What choosing the folder at start came to.
struct Choice {
  enum Status { Ready, MissingValue, CannotMake };
  Status status = Ready;
  QString folder;  // as given on the command line, or the default
  QString reason;  // why it cannot be made, in the system's words
  explicit operator bool() const { return status == Ready; }
};

// Reads "--data-dir DIR" or "--data-dir=DIR" from the arguments and removes it from them,
// so the rest (a design path, say) can be read as before. Creates the folder. An option
// without a folder is MissingValue; a folder that cannot be made is CannotMake, and then
// nothing is created and no folder is set.
Choice initialise(QStringList& arguments);
// Sets the folder directly (tests); false when it cannot be made (`reason` says why).
bool set(const QString& folder, QString* reason = nullptr);
// The folder, without a trailing '/'.
QString path();
// A file or folder name inside it.
QString filePath(const QString& name);

}  // namespace DataFolder
