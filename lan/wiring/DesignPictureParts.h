#pragma once
// Plugs the design pictures into every machine window: its design picture box, the design
// data (M "MDS") and repeat replies (M "RRP") of its machine, and "Design view". Called once at
// start-up, before the first machine window is made.

class TMDIChild;
class MachineDesignPicture;

void installDesignPictures();

// What installDesignPictures does for one window (tests call it on a window of their own).
MachineDesignPicture* attachDesignPicture(TMDIChild& window);
