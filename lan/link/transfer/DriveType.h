#pragma once
// The drive-type code the design-list cache keeps for the file a design was sent from:
// 0 unknown, 1 no such volume, 2 removable, 3 fixed, 4 remote, 5 CD/DVD, 6 RAM disk.

#include <QString>

int driveTypeOf(const QString& path);
