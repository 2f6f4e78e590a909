#include "TransferTexts.h"

#include <QCoreApplication>
#include <QDir>

namespace TransferTexts {

QString namedText(const char* id, const char* builtIn) {
  const QString translated = qtTrId(id);
  return translated.isEmpty() || translated == QLatin1String(id) ? QString::fromUtf8(builtIn) : translated;
}

//% "No connection!"
QString noConnection() { return namedText(QT_TRID_NOOP("SNonConnect"), "No connection!"); }
//% "Please select Machine."
QString pleaseSelectMachine() { return namedText(QT_TRID_NOOP("SPleaseSelectMachine"), "Please select Machine."); }
//% "Machine is busy"
QString machineBusy() { return namedText(QT_TRID_NOOP("SMachineBusy"), "Machine is busy"); }
//% "Pattern is not open!"
QString patternNotOpen() { return namedText(QT_TRID_NOOP("SNotOpen"), "Pattern is not open!"); }

QString refused(const QString& machine, const QString& design) {
  //% "The machine %1 refused the design %2."
  return namedText(QT_TRID_NOOP("STransferRefused"), "The machine %1 refused the design %2.")
      .arg(machine, QDir::toNativeSeparators(design));
}

QString disconnected(const QString& machine, const QString& design) {
  //% "The machine %1 was disconnected while the design %2 was being sent."
  return namedText(QT_TRID_NOOP("STransferDisconnected"),
                   "The machine %1 was disconnected while the design %2 was being sent.")
      .arg(machine, QDir::toNativeSeparators(design));
}

QString readFailed(const QString& machine, const QString& design, const QString& reason) {
  //% "%1 %2, machine %3: %4"
  return namedText(QT_TRID_NOOP("STransferReadError"), "%1 %2, machine %3: %4")
      .arg(patternNotOpen(), QDir::toNativeSeparators(design), machine, reason);
}

QString tooLarge(const QString& design) {
  //% "The design %1 is too large to send."
  return namedText(QT_TRID_NOOP("STransferTooLarge"), "The design %1 is too large to send.")
      .arg(QDir::toNativeSeparators(design));
}

QString notRegularFile(const QString& design) {
  //% "%1 is not a regular file."
  return namedText(QT_TRID_NOOP("STransferNotRegularFile"), "%1 is not a regular file.")
      .arg(QDir::toNativeSeparators(design));
}

QString cannotOpen(const QString& design, const QString& reason) {
  return QDir::toNativeSeparators(design) + QStringLiteral(": ") + reason;
}

}  // namespace TransferTexts
