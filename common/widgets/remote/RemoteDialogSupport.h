#pragma once
// Small pieces the setting dialogs of the remote panel share.

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// The read-only message line under a dialog's list, in red.
QLineEdit* makeMessageLine(QWidget* parent, const char* name);
// A push button that Return does not press.
QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text);
