/*
 * Forwards each picture text to TransferTexts::namedText under its name, with the English wording
 * used when no translation is loaded.
 */
#include "PictureTexts.h"

#include "TransferTexts.h"

namespace PictureTexts {

QString text(const char* id, const char* builtIn) { return TransferTexts::namedText(id, builtIn); }

//% "No picture"
QString noPicture() { return text(QT_TRID_NOOP("SNoPicture"), "No picture"); }
//% "No picture data"
QString noPictureData() { return text(QT_TRID_NOOP("SNoPintureData"), "No picture data"); }

}  // namespace PictureTexts
