#pragma once
// The reset of the production data ("Product data Initialize"): the factory copies go back in
// place and every scheduled order goes.
//   1. With the production folder there, InitializeData and MachineInfo are made when missing;
//      without it nothing at all happens and the machine table stays empty.
//   2. Every InitializeData/MacInfo_*.dat is copied into MachineInfo (over what is there).
//   3. The machine table is read from MachineInfo/MacInfo_*.dat, in name order: each file
//      gives the name in its first 16 bytes (a short file what it has, an empty one an empty
//      name); an unreadable one gives nothing.
//   4. UserThreadList.dat and ZorvoFrameList.dat go from InitializeData to CommonList, the four
//      XML files from DB_INIT to DB; a copy whose source or target folder is missing is skipped.
//   5. Every Orders/*.dat goes; PRD_Master.db stays.
// Every copy replaces its target as a whole (a failed one leaves the old file). A failure does
// not stop the steps after it; each is told in `failures` for the trace.

#include <string>
#include <vector>

#include "lan/production/model/ProductionFolder.h"

struct ProductionResetResult {
  std::vector<std::string> machineTable;
  std::vector<std::string> failures;
};

ProductionResetResult ResetProductionData(const ProductionFolder& folder);
