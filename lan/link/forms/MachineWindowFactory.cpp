#include "MachineWindow.h"
#include "TMDIChild.h"

MachineWindow* CreateMachineWindow(MachineLink* link, TMainForm* /*mainForm*/) { return new TMDIChild(link); }
