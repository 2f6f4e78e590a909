#include "lan/wiring/ProductionDetailParts.h"

void installProductionDetailParts() {}
