// The layout window's pitch button: the pitch dialog, then the new pitch on the current line.

#include "lan/lettering/TfrmArranger.h"

void TfrmArranger::tbtnPitch0Click() {}
