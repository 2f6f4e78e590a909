#include "MachineWindow.h"
#include "SimpleMachineWindow.h"

MachineWindow* CreateMachineWindow(MachineLink* link, TMainForm* /*mainForm*/) {
  return new SimpleMachineWindow(link);
}
