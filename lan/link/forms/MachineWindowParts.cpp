/*
 * Holds one program-wide MachineWindowParts, made on first call, then shared.
 */
#include "lan/link/forms/MachineWindowParts.h"

MachineWindowParts& machineWindowParts() {
  static MachineWindowParts parts;
  return parts;
}
