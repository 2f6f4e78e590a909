#pragma once
// The save dialog both programs show for writing a design as a TAP: its title and filter are
// the program's, TAP files only, the suffix "tap" added to a name without one, an existing
// folder required and overwriting asked first.

#include <QFileDialog>
#include <QString>

#include <memory>

std::unique_ptr<QFileDialog> MakeTapeSaveDialog(QWidget* owner, const QString& title, const QString& filter,
                                                const QString& folder, const QString& proposedName);
