#include "lan/wiring/ProductionMainParts.h"

void installProductionMainParts() {}
