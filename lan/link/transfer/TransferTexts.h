#pragma once
// The texts a design transfer shows, from the program's named texts (Messages.h): the
// system's own where one fits, and the few the transfer adds.

#include <QString>

namespace TransferTexts {

// The loaded translation of id, else builtIn (translatedText).
QString namedText(const char* id, const char* builtIn);

QString noConnection();          // SNonConnect
QString pleaseSelectMachine();   // SPleaseSelectMachine
QString machineBusy();           // SMachineBusy
QString patternNotOpen();        // SNotOpen

QString refused(const QString& machine, const QString& design);
QString disconnected(const QString& machine, const QString& design);
QString readFailed(const QString& machine, const QString& design, const QString& reason);
QString tooLarge(const QString& design);
QString notRegularFile(const QString& design);
// A file that cannot be opened: the path and the system's words.
QString cannotOpen(const QString& design, const QString& reason);

}  // namespace TransferTexts
