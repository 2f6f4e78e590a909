#pragma once
// The texts a design transfer shows. They are named texts like every other text of the
// program: a language module finds them by their ids (qtTrId); the English text is used when
// none translates them. This library sits below the windows, so it looks them up itself.

#include <QString>

namespace TransferTexts {

// The loaded translation of id, else builtIn.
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
