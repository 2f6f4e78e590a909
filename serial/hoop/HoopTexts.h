#pragma once
// The captions and messages of the hoop check and its two dialogs, by name ("TfrmCustom.Caption"
// say); a language module may replace each.

#include <QString>

// The text of a name; the name itself when there is none.
QString hoopText(const char* name);
