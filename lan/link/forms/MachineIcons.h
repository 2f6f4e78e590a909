#pragma once
// The machine window's pictures, drawn so the program needs no image files: model pictures,
// state pictures, the repeat mark, the two network pictures and the button glyphs.

#include <QIcon>
#include <QPixmap>

#include "common/protocol/MachineStatus.h"

namespace MachineIcons {

QPixmap model(ModelIcon icon);  // 48 x 32

QPixmap stateRunning();         // 28 x 28
QPixmap stateStopped();
QPixmap stateColourChange();
QPixmap stateEndStop();

QPixmap repeatMark();           // 24 x 26
QPixmap networkMachine();       // 48 x 24
QPixmap networkPc();            // 48 x 24

QIcon detail();                 // 40 x 40 button glyphs
QIcon operateMode();
QIcon log();
QIcon designView();

}  // namespace MachineIcons
