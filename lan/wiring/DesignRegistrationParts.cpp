#include "lan/wiring/DesignRegistrationParts.h"

void installDesignRegistrationParts() {}
