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
    // The hoop check window.
    //% "Use a Frame check function on the Embroidery machine side in the case of this model."
    {QT_TRID_NOOP("SUseMachineFrameCheck"), "Use a Frame check function on the Embroidery machine side in the case of this model."},
    //% "Current pattern data will be sent."
    {QT_TRID_NOOP("SPatDataSend"), "Current pattern data will be sent."},
    //% "Re-turn on ZORVOLink after having re-turned on machine."
    {QT_TRID_NOOP("SReTurnOnMachineLink"), "Re-turn on ZORVOLink after having re-turned on machine."},
    //% "COM port has already been used with others."
    {QT_TRID_NOOP("SUsedCommPort"), "COM port has already been used with others."},
    //% "is not accessible."
    {QT_TRID_NOOP("SNotAccessible"), "is not accessible."},
    //% "FrameCheck"
    {QT_TRID_NOOP("TFrameCheck.Caption"), "FrameCheck"},
    //% "R-Round"
    {QT_TRID_NOOP("TFrameCheck.tabRround"), "R-Round"},
    //% "R-Square"
    {QT_TRID_NOOP("TFrameCheck.tabRsquare"), "R-Square"},
    //% "T-Round"
    {QT_TRID_NOOP("TFrameCheck.tabTround"), "T-Round"},
    //% "T-Square"
    {QT_TRID_NOOP("TFrameCheck.tabTsquare"), "T-Square"},
    //% "Cap"
    {QT_TRID_NOOP("TFrameCheck.tabCap"), "Cap"},
    //% "User"
    {QT_TRID_NOOP("TFrameCheck.tabUser"), "User"},
    //% "Entry"
    {QT_TRID_NOOP("TFrameCheck.bbtnEntry"), "Entry"},
    //% "View Point to up"
    {QT_TRID_NOOP("TFrameCheck.moveUp.Hint"), "View Point to up"},
    //% "View point to down"
    {QT_TRID_NOOP("TFrameCheck.moveDown.Hint"), "View point to down"},
    //% "View point to left"
    {QT_TRID_NOOP("TFrameCheck.moveLeft.Hint"), "View point to left"},
    //% "View point to right"
    {QT_TRID_NOOP("TFrameCheck.moveRight.Hint"), "View point to right"},
    //% "Centering"
    {QT_TRID_NOOP("TFrameCheck.btnFrameToCeneter"), "Centering"},
    //% "Set"
    {QT_TRID_NOOP("TFrameCheck.btnSendMovingData"), "Set"},
    //% "Close"
    {QT_TRID_NOOP("TFrameCheck.btnFrameCheckClose"), "Close"},
    //% "Move Value(mm)"
    {QT_TRID_NOOP("TFrameCheck.gbMoveValue"), "Move Value(mm)"},
    //% "Xaxis :"
    {QT_TRID_NOOP("TFrameCheck.lbXaxis"), "Xaxis :"},
    //% "Yaxis :"
    {QT_TRID_NOOP("TFrameCheck.lbYaxis"), "Yaxis :"},
};

}  // namespace

QString hoopText(const char* name) {
  for (const Text& text : kTexts)
    if (std::strcmp(text.id, name) == 0) return translatedText(text.id, text.english);
  return QString::fromLatin1(name);
}
