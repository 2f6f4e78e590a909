#pragma once
// The LAN program's own boxes (TfrmMessage, TfrmMessage2, TfrmMessage3) as the boxes of the
// shared box functions. They are made the program's boxes as soon as the boxes are linked
// in; the program's start says so once more, explicitly.

void useLanMessageBoxes();
