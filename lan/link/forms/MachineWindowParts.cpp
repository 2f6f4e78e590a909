#include "MachineWindowParts.h"

MachineWindowParts& machineWindowParts() {
  static MachineWindowParts parts;
  return parts;
}
