#pragma once
// The hoop check window's captions, hints and messages by name ("TFrameCheck.btnSendMovingData",
// "SPatDataSend" say); a language module may replace each.

#include <QString>

// The text of the name; the name itself when there is none.
QString frameCheckText(const char* name);
