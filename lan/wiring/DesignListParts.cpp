#include "lan/wiring/DesignListParts.h"

void installDesignListParts() {}
