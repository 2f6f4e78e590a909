#pragma once
// Makes the production detail window of the models of the detail group (their four histories)
// for a machine window.

class ProductionDetailReceiver;
class TMDIChild;

// A new window owned by the machine window; null while it cannot be made.
ProductionDetailReceiver* openListedDetail(TMDIChild* owner);
