#include "serial/hoop/HoopTexts.h"

#include <cstring>

#include "common/widgets/Messages.h"

namespace {

struct Text {
  const char* id;
  const char* english;
};

const Text kTexts[] = {
    //% "User"
    {QT_TRID_NOOP("TfrmCustom.Caption"), "User"},
    //% "Type"
    {QT_TRID_NOOP("TfrmCustom.rgpClassSelect"), "Type"},
    //% "Ok"
    {QT_TRID_NOOP("TfrmCustom.btnEntryOk"), "Ok"},
    //% "Cancel"
    {QT_TRID_NOOP("TfrmCustom.btnEntryCancel"), "Cancel"},
    //% "Input"
    {QT_TRID_NOOP("TdlgCapSizeInput.Caption"), "Input"},
    //% "Size Height:"
    {QT_TRID_NOOP("TdlgCapSizeInput.Label1"), "Size Height:"},
    //% "mm"
    {QT_TRID_NOOP("TdlgCapSizeInput.Label2"), "mm"},
    //% "OK"
    {QT_TRID_NOOP("TdlgCapSizeInput.OKBtn"), "OK"},
    //% "Cancel"
    {QT_TRID_NOOP("TdlgCapSizeInput.CancelBtn"), "Cancel"},
    //% "Out of range!"
    {QT_TRID_NOOP("TFrameCheck.SOutOfRange"), "Out of range!"},
};

}  // namespace

QString hoopText(const char* name) {
  for (const Text& text : kTexts)
    if (std::strcmp(text.id, name) == 0) return translatedText(text.id, text.english);
  return QString::fromLatin1(name);
}
