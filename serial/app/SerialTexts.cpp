#include "serial/app/SerialTexts.h"

#include <QCoreApplication>

#include <cstring>

#include "common/services/LanguageChoice.h"
#include "common/widgets/Messages.h"

namespace {

// This program's English where the shared table's differs. The comment above each row carries
// the English into this program's translation source.
const ProgramText kOwnTexts[] = {
    //% "Width"
    {QT_TRID_NOOP("SWidh"), "Width"},
    //% "Pattern name:"
    {QT_TRID_NOOP("SGaramei"), "Pattern name:"},
};

struct Text {
  const char* id;
  const char* english;
};

const Text kTexts[] = {
    //% "ZORVO LINK"
    {QT_TRID_NOOP("TMainForm.Caption"), "ZORVO LINK"},
    //% "ZORVO Link"
    {QT_TRID_NOOP("TMainForm.RemoteCaption"), "ZORVO Link"},
    //% "Remote Mode"
    {QT_TRID_NOOP("TMainForm.tbtnRemoteMode"), "Remote Mode"},
    //% "Machine remote mode"
    {QT_TRID_NOOP("TMainForm.tbtnRemoteMode.Hint"), "Machine remote mode"},
    //% "Pattern Mode"
    {QT_TRID_NOOP("TMainForm.tbtnSendMode"), "Pattern Mode"},
    //% "Pattern send mode"
    {QT_TRID_NOOP("TMainForm.tbtnSendMode.Hint"), "Pattern send mode"},
    //% "Pattern Open"
    {QT_TRID_NOOP("TMainForm.tbtnOpen"), "Pattern Open"},
    //% "Open pattern"
    {QT_TRID_NOOP("TMainForm.tbtnOpen.Hint"), "Open pattern"},
    //% "Print"
    {QT_TRID_NOOP("TMainForm.tbtnPrint"), "Print"},
    //% "Print"
    {QT_TRID_NOOP("TMainForm.tbtnPrint.Hint"), "Print"},
    //% "SaveAs"
    {QT_TRID_NOOP("TMainForm.tbtnSaveAs"), "SaveAs"},
    //% "Save pattern"
    {QT_TRID_NOOP("TMainForm.tbtnSaveAs.Hint"), "Save pattern"},
    //% "Send"
    {QT_TRID_NOOP("TMainForm.tbtnPatternSend"), "Send"},
    //% "Send pattern"
    {QT_TRID_NOOP("TMainForm.tbtnPatternSend.Hint"), "Send pattern"},
    //% "FrameCheck"
    {QT_TRID_NOOP("TMainForm.tbtnFrameCheck"), "FrameCheck"},
    //% "Frame check"
    {QT_TRID_NOOP("TMainForm.tbtnFrameCheck.Hint"), "Frame check"},
    //% "Needle"
    {QT_TRID_NOOP("TMainForm.tbtnNeedle"), "Needle"},
    //% "Needle select"
    {QT_TRID_NOOP("TMainForm.tbtnNeedle.Hint"), "Needle select"},
    //% "Adjust"
    {QT_TRID_NOOP("TMainForm.tbtnScale"), "Adjust"},
    //% "Design adjust"
    {QT_TRID_NOOP("TMainForm.tbtnScale.Hint"), "Design adjust"},
    //% "Repeat"
    {QT_TRID_NOOP("TMainForm.tbtnRepeat"), "Repeat"},
    //% "Repeat"
    {QT_TRID_NOOP("TMainForm.tbtnRepeat.Hint"), "Repeat"},
    //% "Frmout"
    {QT_TRID_NOOP("TMainForm.tbtnFrmout"), "Frmout"},
    //% "Frame out"
    {QT_TRID_NOOP("TMainForm.tbtnFrmout.Hint"), "Frame out"},
    //% "Offset"
    {QT_TRID_NOOP("TMainForm.tbtnOffset"), "Offset"},
    //% "Offset"
    {QT_TRID_NOOP("TMainForm.tbtnOffset.Hint"), "Offset"},
    //% "BackColor"
    {QT_TRID_NOOP("TMainForm.tbtnBackColor"), "BackColor"},
    //% "change Cloth Color"
    {QT_TRID_NOOP("TMainForm.tbtnBackColor.Hint"), "change Cloth Color"},
    //% "JumpLine"
    {QT_TRID_NOOP("TMainForm.tbtnJumpLine"), "JumpLine"},
    //% "Show jump line"
    {QT_TRID_NOOP("TMainForm.tbtnJumpLine.Hint"), "Show jump line"},
    //% "NeedleDown"
    {QT_TRID_NOOP("TMainForm.tbtnNdlDown"), "NeedleDown"},
    //% "Show needle down point"
    {QT_TRID_NOOP("TMainForm.tbtnNdlDown.Hint"), "Show needle down point"},
    //% "DotSize"
    {QT_TRID_NOOP("TMainForm.tbtnDotSize"), "DotSize"},
    //% "Dot size"
    {QT_TRID_NOOP("TMainForm.tbtnDotSize.Hint"), "Dot size"},
    //% "ZoomIn"
    {QT_TRID_NOOP("TMainForm.tbtnZoomin"), "ZoomIn"},
    //% "Zoom in"
    {QT_TRID_NOOP("TMainForm.tbtnZoomin.Hint"), "Zoom in"},
    //% "ZoomOut"
    {QT_TRID_NOOP("TMainForm.tbtnZoomout"), "ZoomOut"},
    //% "Zoom out"
    {QT_TRID_NOOP("TMainForm.tbtnZoomout.Hint"), "Zoom out"},
    //% "Each"
    {QT_TRID_NOOP("TMainForm.tbtnEach"), "Each"},
    //% "Show color change block"
    {QT_TRID_NOOP("TMainForm.tbtnEach.Hint"), "Show color change block"},
    //% "Edit"
    {QT_TRID_NOOP("TMainForm.tbtnEdit"), "Edit"},
    //% "Simple Edit"
    {QT_TRID_NOOP("TMainForm.tbtnEdit.Hint"), "Simple Edit"},
    //% "File"
    {QT_TRID_NOOP("TMainForm.File1"), "File"},
    //% "Pattern &open"
    {QT_TRID_NOOP("TMainForm.PatternOpen1"), "Pattern &open"},
    //% "Pattern &close"
    {QT_TRID_NOOP("TMainForm.Close1"), "Pattern &close"},
    //% "Edit &revert"
    {QT_TRID_NOOP("TMainForm.Revert1"), "Edit &revert"},
    //% "&Save as"
    {QT_TRID_NOOP("TMainForm.Saveas1"), "&Save as"},
    //% "&Port setting"
    {QT_TRID_NOOP("TMainForm.N232setting1"), "&Port setting"},
    //% "&Options"
    {QT_TRID_NOOP("TMainForm.Setting3"), "&Options"},
    //% "&Print"
    {QT_TRID_NOOP("TMainForm.Print2"), "&Print"},
    //% "Printer set&up"
    {QT_TRID_NOOP("TMainForm.Printersetup2"), "Printer set&up"},
    //% "Language"
    {QT_TRID_NOOP("TMainForm.Language1"), "Language"},
    //% "English"
    {QT_TRID_NOOP("TMainForm.English2"), "English"},
    //% "Other"
    {QT_TRID_NOOP("TMainForm.Japanese2"), "Other"},
    //% "&Tool option"
    {QT_TRID_NOOP("TMainForm.Tooloption1"), "&Tool option"},
    //% "E&xit"
    {QT_TRID_NOOP("TMainForm.Exit3"), "E&xit"},
    //% "View"
    {QT_TRID_NOOP("TMainForm.View1"), "View"},
    //% "Zoom &in"
    {QT_TRID_NOOP("TMainForm.ZoomIn1"), "Zoom &in"},
    //% "Zoom &out"
    {QT_TRID_NOOP("TMainForm.ZoomOut1"), "Zoom &out"},
    //% "&Edit panel"
    {QT_TRID_NOOP("TMainForm.Easyedit2"), "&Edit panel"},
    //% "Para&meter"
    {QT_TRID_NOOP("TMainForm.mPattern"), "Para&meter"},
    //% "&Needle selection"
    {QT_TRID_NOOP("TMainForm.sNeedle"), "&Needle selection"},
    //% "&Design adjust"
    {QT_TRID_NOOP("TMainForm.sScale"), "&Design adjust"},
    //% "&Repeat"
    {QT_TRID_NOOP("TMainForm.sRepeat"), "&Repeat"},
    //% "&Frame out"
    {QT_TRID_NOOP("TMainForm.sFrameout"), "&Frame out"},
    //% "&Offset"
    {QT_TRID_NOOP("TMainForm.sOffset"), "&Offset"},
    //% "&Send"
    {QT_TRID_NOOP("TMainForm.PatternSend"), "&Send"},
    //% "&Send"
    {QT_TRID_NOOP("TMainForm.Send"), "&Send"},
    //% "&Frame check(Send)"
    {QT_TRID_NOOP("TMainForm.FrameCheckSend"), "&Frame check(Send)"},
    //% "Simple&Edit"
    {QT_TRID_NOOP("TMainForm.EasyEdit1"), "Simple&Edit"},
    //% "P&roduction"
    {QT_TRID_NOOP("TMainForm.PRoduct1"), "P&roduction"},
    //% "&Window"
    {QT_TRID_NOOP("TMainForm.Window1"), "&Window"},
    //% "Tile &vertical"
    {QT_TRID_NOOP("TMainForm.TileVertical1"), "Tile &vertical"},
    //% "Tile &horizontal"
    {QT_TRID_NOOP("TMainForm.TileHrizontal1"), "Tile &horizontal"},
    //% "&Cascade"
    {QT_TRID_NOOP("TMainForm.Cascade1"), "&Cascade"},
    //% "Arrange &icons"
    {QT_TRID_NOOP("TMainForm.ArrangeIcons1"), "Arrange &icons"},
    //% "&Help"
    {QT_TRID_NOOP("TMainForm.Help1"), "&Help"},
    //% "&Help"
    {QT_TRID_NOOP("TMainForm.Help2"), "&Help"},
    //% "&About"
    {QT_TRID_NOOP("TMainForm.Version1"), "&About"},
    //% "Design information"
    {QT_TRID_NOOP("TMainForm.DesignInformation"), "Design information"},
    //% "Setting indicator"
    {QT_TRID_NOOP("TMainForm.pnlIndicator.Hint"), "Setting indicator"},
    //% "USB"
    {QT_TRID_NOOP("TMainForm.pnlReceive"), "USB"},
    //% "Cancel"
    {QT_TRID_NOOP("TMainForm.btnCancel"), "Cancel"},
    //% "Pattern is not found!"
    {QT_TRID_NOOP("TMainForm.PatternNotFound"), "Pattern is not found!"},
    //% "USB is not ready. Re-turn on ZorvoLink after connect the USB cable."
    {QT_TRID_NOOP("SUSBnotReady"), "USB is not ready. Re-turn on ZorvoLink after connect the USB cable."},
    //% "Complete"
    {QT_TRID_NOOP("SComplete"), "Complete"},
    //% "It was unable to send a setting."
    {QT_TRID_NOOP("SNotSendSetting"), "It was unable to send a setting."},
    //% "A connection is cut off!"
    {QT_TRID_NOOP("SConnectCutOff"), "A connection is cut off!"},
    //% "Communication has been interrupted!"
    {QT_TRID_NOOP("STimeOut"), "Communication has been interrupted!"},
    //% "Break off"
    {QT_TRID_NOOP("SBreakOff"), "Break off"},
    //% "COM port has already been used with others."
    {QT_TRID_NOOP("SUsedCommPort"), "COM port has already been used with others."},
    //% "Now is editing pattern! Please save pattern."
    {QT_TRID_NOOP("SNowEditing"), "Now is editing pattern! Please save pattern."},
    //% "Progress"
    {QT_TRID_NOOP("TprogForm.Caption"), "Progress"},
    //% "Cancel"
    {QT_TRID_NOOP("TprogForm.btnCansel"), "Cancel"},
    //% "Information"
    {QT_TRID_NOOP("TexportMessageForm.Caption"), "Information"},
    //% "Open pattern of monogram"
    {QT_TRID_NOOP("TexportMessageForm.Label1"), "Open pattern of monogram"},
    //% "Options"
    {QT_TRID_NOOP("TfrmModeSetting.Caption"), "Options"},
    //% "Machine type"
    {QT_TRID_NOOP("TfrmModeSetting.rgType"), "Machine type"},
    //% "Compatible with ZORVO Link"
    {QT_TRID_NOOP("TfrmModeSetting.TwoWay"), "Compatible with ZORVO Link"},
    //% "Incompatible with ZORVO Link"
    {QT_TRID_NOOP("TfrmModeSetting.Past"), "Incompatible with ZORVO Link"},
    //% "Number of Needle"
    {QT_TRID_NOOP("TfrmModeSetting.gbNeedleType"), "Number of Needle"},
    //% "Communication"
    {QT_TRID_NOOP("TfrmModeSetting.rgCommunication"), "Communication"},
    //% "Borer"
    {QT_TRID_NOOP("TfrmModeSetting.rgBorer"), "Borer"},
    //% "Borer"
    {QT_TRID_NOOP("TfrmModeSetting.Borer"), "Borer"},
    //% "No Borer"
    {QT_TRID_NOOP("TfrmModeSetting.NoBorer"), "No Borer"},
    //% "Connection mode"
    {QT_TRID_NOOP("TfrmModeSetting.rgConnectMode"), "Connection mode"},
    //% "Single"
    {QT_TRID_NOOP("TfrmModeSetting.Single"), "Single"},
    //% "Multi"
    {QT_TRID_NOOP("TfrmModeSetting.Multi"), "Multi"},
    //% "Entry"
    {QT_TRID_NOOP("TfrmModeSetting.EntryMachineList"), "Entry"},
    //% "Ok"
    {QT_TRID_NOOP("TfrmModeSetting.btnModSetOk"), "Ok"},
    //% "Cancel"
    {QT_TRID_NOOP("TfrmModeSetting.btnModeSetCancel"), "Cancel"},
    //% "Remove a cable after you finished this software."
    {QT_TRID_NOOP("SUSBcablePull"), "Remove a cable after you finished this software."},
    //% "The machine names could not be saved in %1: %2"
    {QT_TRID_NOOP("ComPortName.WriteFailed"), "The machine names could not be saved in %1: %2"},
    //% "Select send port"
    {QT_TRID_NOOP("TCom_Setting.Caption"), "Select send port"},
    //% "Port(COM)"
    {QT_TRID_NOOP("TCom_Setting.PortLabel"), "Port(COM)"},
    //% "Baudrate"
    {QT_TRID_NOOP("TCom_Setting.BaudLabel"), "Baudrate"},
    //% "Send"
    {QT_TRID_NOOP("TCom_Setting.OK"), "Send"},
    //% "Cancel"
    {QT_TRID_NOOP("TCom_Setting.Cancel"), "Cancel"},
    //% "Entry"
    {QT_TRID_NOOP("TCom_Setting.ListEdit"), "Entry"},
    //% "Machine Name"
    {QT_TRID_NOOP("TCom_Setting.machine_name"), "Machine Name"},
    //% "Port Setting"
    {QT_TRID_NOOP("TcommSettingForm.Caption"), "Port Setting"},
    //% "Port No."
    {QT_TRID_NOOP("TcommSettingForm.portRadioGroup"), "Port No."},
    //% "Port 1"
    {QT_TRID_NOOP("TcommSettingForm.Port1"), "Port 1"},
    //% "Port 2"
    {QT_TRID_NOOP("TcommSettingForm.Port2"), "Port 2"},
    //% "Baud rate"
    {QT_TRID_NOOP("TcommSettingForm.baudRadioGroup"), "Baud rate"},
    //% "Serial port"
    {QT_TRID_NOOP("TcommSettingForm.SerialPort"), "Serial port"},
    //% "Communicate Speed"
    {QT_TRID_NOOP("TcommSettingForm.Speed"), "Communicate Speed"},
    //% "Ok"
    {QT_TRID_NOOP("TcommSettingForm.btnCommSetOk"), "Ok"},
    //% "Cancel"
    {QT_TRID_NOOP("TcommSettingForm.btnCommSetCancel"), "Cancel"},
    //% "Communication select"
    {QT_TRID_NOOP("TfrmFromNowOn.Caption"), "Communication select"},
    //% "Communication select"
    {QT_TRID_NOOP("TfrmFromNowOn.rgCommuniSel"), "Communication select"},
    //% "OK"
    {QT_TRID_NOOP("TfrmFromNowOn.btnOk"), "OK"},
    //% "From now on, this Tip won't be done"
    {QT_TRID_NOOP("TfrmFromNowOn.cbFronOnNow"), "From now on, this Tip won't be done"},
    //% "It can be set up with Options Menu later."
    {QT_TRID_NOOP("TfrmFromNowOn.Label1"), "It can be set up with Options Menu later."},
    //% "Open design"
    {QT_TRID_NOOP("TfrmFileOpen.Caption"), "Open design"},
    //% "Preview"
    {QT_TRID_NOOP("TfrmFileOpen.ckbxPreview"), "Preview"},
    //% "Preview area"
    {QT_TRID_NOOP("TfrmFileOpen.pbxPreview.Hint"), "Preview area"},
    //% "Change disk drive"
    {QT_TRID_NOOP("TfrmFileOpen.dcbxDrive.Hint"), "Change disk drive"},
    //% "Cange folder"
    {QT_TRID_NOOP("TfrmFileOpen.dlbxFolder.Hint"), "Cange folder"},
    //% "Pattern"
    {QT_TRID_NOOP("TfrmFileOpen.flbxFileList.Hint"), "Pattern"},
    //% "Splitter"
    {QT_TRID_NOOP("TfrmFileOpen.Splitter1.Hint"), "Splitter"},
    //% "Pattern name"
    {QT_TRID_NOOP("TfrmFileOpen.edOpenFileName.Hint"), "Pattern name"},
    //% "Colors"
    {QT_TRID_NOOP("TfrmFileOpen.Colors"), "Colors"},
    //% "etc.func"
    {QT_TRID_NOOP("TfrmFileOpen.gbEtcFunc"), "etc.func"},
    //% "read / write"
    {QT_TRID_NOOP("TfrmFileOpen.cbEtcFunc"), "read / write"},
    //% "Ok"
    {QT_TRID_NOOP("TfrmFileOpen.btnOpenOk"), "Ok"},
    //% "Cancel"
    {QT_TRID_NOOP("TfrmFileOpen.btnOpenCancel"), "Cancel"},
    //% "Without load"
    {QT_TRID_NOOP("TfrmFileOpen.btnOpenCancel.Hint"), "Without load"},
    //% "Data format"
    {QT_TRID_NOOP("TfrmFileOpen.rgDataFormat"), "Data format"},
    //% "Data format select"
    {QT_TRID_NOOP("TfrmFileOpen.rgDataFormat.Hint"), "Data format select"},
    //% "Auto"
    {QT_TRID_NOOP("TfrmFileOpen.Auto"), "Auto"},
    //% "Zorvo"
    {QT_TRID_NOOP("TfrmFileOpen.Zorvo"), "Zorvo"},
    //% "Brd"
    {QT_TRID_NOOP("TfrmFileOpen.Brd"), "Brd"},
    //% "Zsk"
    {QT_TRID_NOOP("TfrmFileOpen.Zsk"), "Zsk"},
    //% "Disk format select"
    {QT_TRID_NOOP("TfrmFileOpen.fcbxFileFilter.Hint"), "Disk format select"},
    //% "Disk format"
    {QT_TRID_NOOP("TfrmFileOpen.Label4"), "Disk format"},
    //% "is not accessible."
    {QT_TRID_NOOP("SNotAccessible"), "is not accessible."},
};

const char* englishOf(const char* id) {
  for (const Text& text : kTexts)
    if (std::strcmp(text.id, id) == 0) return text.english;
  return nullptr;
}

}  // namespace

void useSerialTexts() { useProgramTexts(kOwnTexts); }

QString serialText(const char* name) {
  const char* english = englishOf(name);
  return translatedText(name, english ? english : name);
}

QString serialHint(const char* button) {
  const QByteArray id = QByteArray(button) + ".Hint";
  const char* english = englishOf(id.constData());
  return english ? translatedText(id.constData(), english) : QString();
}

QString serialLanguageName(int code) {
  // The other program calls Korean "Korea".
  if (code == 1042) return QStringLiteral("Korean");
  return LanguageModules::LanguageName(code);
}
