#include "lan/wiring/ListedDetailParts.h"

ProductionDetailReceiver* openListedDetail(TMDIChild*) { return nullptr; }
