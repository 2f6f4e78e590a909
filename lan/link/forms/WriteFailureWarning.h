#pragma once
// The warning that one of the program's own files (a machine's log, the design-list cache)
// could not be written. It does not stop the operator: the box is not modal, and the program
// shows it once per file and run, however many writes fail.

#include <QString>

class QMessageBox;
class QWidget;

QString writeFailureText(const QString& path, const QString& reason);
// Shows the box (deleted when closed) and returns it.
QMessageBox* ShowWriteFailure(QWidget* owner, const QString& path, const QString& reason);
