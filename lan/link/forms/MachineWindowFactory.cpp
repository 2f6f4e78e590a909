/*
 * Makes each machine window as a TMDIChild bound to its link.
 */
#include "lan/link/forms/MachineWindow.h"
#include "lan/link/forms/TMDIChild.h"

MachineWindow* CreateMachineWindow(MachineLink* link, TMainForm* /*mainForm*/) { return new TMDIChild(link); }
