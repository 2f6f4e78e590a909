#pragma once
// The serial program's own texts: its built-in English for names of the shared table whose
// English differs from the LAN program's, and the texts only this program shows. Every text
// is looked up by its name, so a language module (zorvolink.<ext>) can replace it.

#include <QString>

// The program's title: the caption of its plain message boxes (what the machine reports in
// passing, "Color Change" say).
inline constexpr const char* SerialProgramTitle = "ZORVO-Link";

// Makes the program's own built-in texts those of the shared table; once, at start.
void useSerialTexts();

// A text of the main window (its captions, hints, menus and messages) by name,
// "TMainForm.tbtnOpen" say; the name itself when there is none.
QString serialText(const char* name);
// The hint (tool tip) of a tool button, "TMainForm.tbtnOpen.Hint"; empty when none.
QString serialHint(const char* button);

// The name the program shows for a language in its menu.
QString serialLanguageName(int code);
