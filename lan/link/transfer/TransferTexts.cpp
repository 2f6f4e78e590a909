/*
 * Builds the texts a design transfer shows. Four come straight from the program's named messages.
 * The rest are translated templates whose % markers are filled with the machine name, the design
 * path in the platform's native separators, and, for a read failure, the system's reason.
 * cannotOpen alone uses no translation; it only joins the path and the reason.
 */
#include "lan/link/transfer/TransferTexts.h"

#include <QDir>

#include "common/widgets/Messages.h"

namespace TransferTexts {

QString namedText(const char* id, const char* builtIn) { return translatedText(id, builtIn); }

QString noConnection() { return message(MessageId::SNonConnect); }
QString pleaseSelectMachine() { return message(MessageId::SPleaseSelectMachine); }
QString machineBusy() { return message(MessageId::SMachineBusy); }
QString patternNotOpen() { return message(MessageId::SNotOpen); }

// The two-string arg fills %1 and %2 in one pass, so a machine name that itself contains "%2" is
// not filled in a second time.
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

// The not-open message is nested as %1, so the result reads as that message, then the design path,
// then ", machine", the name, and the system's reason after a colon.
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
