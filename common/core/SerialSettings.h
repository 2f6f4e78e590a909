#pragma once
// Every value the serial program keeps in its settings ("Zorvo"/"ZorvoLink"), with its section,
// name and default in one place. Missing or malformed values read as their defaults.

#include <string>
#include <string_view>

#include "common/core/Settings.h"

namespace SerialSettings {

inline constexpr std::string_view Organisation = "Zorvo";
inline constexpr std::string_view Application = "ZorvoLink";

inline constexpr SettingKey StartMode{"STARTSETTING", "StartMode"};
inline constexpr SettingKey MachineType{"MACHINESETTING", "MachineType"};
inline constexpr SettingKey PortNumber{"PORTSETTING", "PortNumber"};
inline constexpr SettingKey SpeedBaud{"RATESETTING", "SpeedBaud"};
inline constexpr SettingKey UsbComNumber{"USBCOMPORT", "UsbComNumber"};
inline constexpr SettingKey ComType{"COMTYPE", "ComType"};
// The folder whose sub-folders are the machine's USB devices (each holding its pipes); empty:
// no device.
inline constexpr SettingKey UsbDeviceRoot{"USBDEVICE", "DeviceRoot"};
inline constexpr SettingKey ExportPtn{"TOOLSETTING", "ExportPtn"};
inline constexpr SettingKey IsExportPtn{"TOOLSETTING", "IsExportPtn"};
inline constexpr SettingKey BorerType{"BORER", "BorerType"};
inline constexpr SettingKey CommMethod{"METHODCOMM", "CommMethod"};
inline constexpr SettingKey FirstStart{"FSTON", "bfston"};
inline constexpr SettingKey LanguageLocale{"LOCALELANG", "langlocale"};
inline constexpr SettingKey MainState{"WSTATE", "mstate"};
inline constexpr SettingKey FromNowOn{"FROMNOWON", "cbFromNowOn"};
inline constexpr SettingKey Zv1Rd{"RDSET", "Zv1Rd"};
inline constexpr SettingKey Zv1Wr{"RDSET", "Zv1Wr"};
inline constexpr SettingKey DataFmt{"RDSET", "DataFmt"};
inline constexpr SettingKey BackColor{"CLOTHCOLOR", "backColor"};
inline constexpr SettingKey MainHeight{"LH", "mainh"};
inline constexpr SettingKey MainWidth{"LW", "mainw"};
inline constexpr SettingKey NdlNumber{"NDLSPEC", "NdlNumber"};
inline constexpr SettingKey DesignFolder{"DESIGNPATH", "DesignFolder"};

inline constexpr std::string_view RemoteStart = "REMOTE";  // exactly; anything else is "SEND"
inline constexpr std::string_view DefaultStartMode = "SEND";
inline constexpr std::string_view OneWayMachine = "PAST";
inline constexpr std::string_view TwoWayMachine = "TWOWAY";
inline constexpr std::string_view DefaultMachineType = TwoWayMachine;
inline constexpr int DefaultPortNumber = 1;
inline constexpr int DefaultSpeedBaud = 38400;
inline constexpr int DefaultUsbComNumber = 0;
inline constexpr int HighestUsbComNumber = 29;  // the adapter is COM (n + 1), COM1 to COM30
inline constexpr bool DefaultComType = false;   // false single, true multi connection
inline constexpr bool DefaultBorerType = false;
inline constexpr bool DefaultFirstStart = true;
inline constexpr int DefaultLanguage = 1033;
inline constexpr int DefaultMainState = 0;  // 0 normal, 2 maximised
inline constexpr bool DefaultFromNowOn = false;
inline constexpr int DefaultZv1Rd = 1;  // 1: the sidecar is not read with a pattern
inline constexpr int DefaultZv1Wr = 1;  // 1: the sidecar is not sent before a pattern
inline constexpr int DefaultDataFmt = 0;
inline constexpr int DefaultBackColor = 0xFFFFFF;  // white; a palette colour, 0x00BBGGRR
inline constexpr int DefaultMainHeight = 600;
inline constexpr int DefaultMainWidth = 800;
inline constexpr int DefaultNeedleCount = 15;
inline constexpr int LowestNeedleCount = 6;
inline constexpr int HighestNeedleCount = 15;
inline constexpr std::string_view NoFolder = "0";
inline constexpr int NeedleColourCount = 16;

// The connection methods.
enum CommMethods : int { cmRs232c = 0, cmUsb = 1, cmUsbCom = 2 };
inline constexpr int DefaultCommMethod = cmRs232c;

// The serial line. The settings keep the machine's COM numbers; [PORTMAP] names the device of
// each ("COM3=/dev/ttyS2"). Without an entry COMn is /dev/ttyS(n-1) for RS-232C and
// /dev/ttyUSB(n-1) for the USB serial adapter.
inline constexpr std::string_view PortMapSection = "PORTMAP";
inline constexpr int UsbComBaud = 240000;
inline constexpr int PacingBaud = 19200;  // a one-way machine on RS-232C at this rate or more
// The COM number a method opens: PortNumber for RS-232C, UsbComNumber + 1 for USB-COM.
int comNumberFor(int method, int portNumber, int usbComNumber);
std::string portDevice(const SettingsStore& store, int comNumber, int method);
struct SerialLine {
  int method = cmRs232c;
  int comNumber = DefaultPortNumber;
  std::string device;
  int baud = DefaultSpeedBaud;
  bool pacing = false;  // each block waits 0.2 s before it goes out
};
// A port number below 1 reads as COM1.
SerialLine readSerialLine(SettingsStore& store);

// Needle n (1..16): NDLCOL NdlColn; default 16 n + 5 for needles 1 to 15, 26 for needle 16.
SettingKey NdlColKey(int needle);
int defaultNeedleColour(int needle);
int readNeedleColour(const SettingsStore& store, int needle);

// NdlNumber as it is stored (20 stays 20): what windows that only need the count read;
// missing or not a number, 15.
int readNeedleCount(const SettingsStore& store);
// The same held to 6..15, for controls that can show only those.
int readNeedleCountForControls(const SettingsStore& store);

// A USB-COM number outside 0..29 reads as 0 and 0 is written back.
int readUsbComNumber(SettingsStore& store);
// The USB device folder; empty when it is not set.
std::string readUsbDeviceRoot(const SettingsStore& store);
// A method outside 0..2 reads as RS-232C: a send by an unknown method would report success
// for nothing sent.
int readCommMethod(const SettingsStore& store);
// "REMOTE" exactly starts in remote mode.
bool readRemoteStart(const SettingsStore& store);
// "PAST" exactly is a one-way machine; anything else is two-way.
bool readOneWayMachine(const SettingsStore& store);
void writeMachineType(SettingsStore& store, bool oneWay);

// The hand-over of a pattern from a second start: both values, the path first.
struct HandOver {
  std::string path;
  bool waiting = false;
  bool operator==(const HandOver&) const = default;
};
HandOver readHandOver(const SettingsStore& store);
void writeHandOver(SettingsStore& store, const std::string& path);
// The hand-over taken: an empty path and a false flag, written as values. Removing the values
// instead would write nothing when the store has not seen them yet.
void writeHandOverTaken(SettingsStore& store);

}  // namespace SerialSettings
