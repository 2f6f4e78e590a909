#pragma once
// How the picture dialogs word numbers, times and failures.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

#include "common/widgets/MillimetresText.h"

// Local date in the system's short date format and time in its long time format; the time is
// left out when it is exactly midnight.
QString fileTimeText(const QDateTime& time, const QLocale& locale = QLocale::system());

// Whether something exists at the path (a dangling link counts), and when not, the system's
// words for why not. Nothing is opened.
bool pathExists(const QString& path, QString* errorText);
