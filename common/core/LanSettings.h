#pragma once
// Every value the LAN program keeps in its settings ("Zorvo"/"ZorvoEth"), with its section,
// name and default in one place. The serial program ("Zorvo"/"ZorvoLink") keeps its needle
// colours under the same section and names, so NdlColKey serves both.

#include <array>
#include <string>
#include <string_view>

#include "common/core/Settings.h"

namespace LanSettings {

inline constexpr std::string_view Organisation = "Zorvo";
inline constexpr std::string_view LanApplication = "ZorvoEth";
inline constexpr std::string_view SerialApplication = "ZorvoLink";

inline constexpr SettingKey EthPortNumber{"ETHPORT", "ethPortNumber"};
inline constexpr SettingKey EthAdrs0{"ETHPORT", "ethAdrs0"};  // last octet
inline constexpr SettingKey EthAdrs1{"ETHPORT", "ethAdrs1"};
inline constexpr SettingKey EthAdrs2{"ETHPORT", "ethAdrs2"};
inline constexpr SettingKey EthAdrs3{"ETHPORT", "ethAdrs3"};  // first octet
inline constexpr SettingKey ChildMode{"ETHPORT", "childMode"};
inline constexpr SettingKey SendNumber{"DSENDNUM", "psendnum"};
inline constexpr SettingKey AccessFolder{"ACCESSPATH", "AccessFolder"};
inline constexpr SettingKey ProductControlFolder{"PRODUCTCONTROLPATH", "ProductControlFolder"};
// Production control on (1) or off (0, the default); the environment options switch it.
inline constexpr SettingKey ProductControlEnabled{"PRODUCTCONTROL", "Enabled"};
inline constexpr SettingKey FormSkin{"FORMSKIN", "FormSkin"};
inline constexpr SettingKey FirstStart{"FSTON", "bfston"};
inline constexpr SettingKey LanguageLocale{"LOCALELANG", "langlocale"};
inline constexpr SettingKey MainHeight{"MNLH", "mnmainh"};
inline constexpr SettingKey MainWidth{"MNLW", "mnmainw"};
inline constexpr SettingKey MainState{"WSTATE", "mstate"};
inline constexpr SettingKey StartPatternPath{"STARTPATH", "StartPatternPath"};
inline constexpr SettingKey ExportPtn{"TOOLSETTING", "ExportPtn"};
inline constexpr SettingKey IsExportPtn{"TOOLSETTING", "IsExportPtn"};
inline constexpr SettingKey DesignFolder{"DESIGNPATH", "DesignFolder"};
inline constexpr SettingKey LetterFolder{"LETTERPATH", "LetterFolder"};
inline constexpr SettingKey Pict{"PU1F", "Pict"};
inline constexpr SettingKey ViewStile{"PU1F", "ViewStile"};
inline constexpr SettingKey NdlNumber{"NDLSPEC", "NdlNumber"};
inline constexpr SettingKey BackColor{"CLOTHCOLOR", "backColor"};
inline constexpr SettingKey ViewerHeight{"PTLH", "mainh"};
inline constexpr SettingKey ViewerWidth{"PTLW", "mainw"};
inline constexpr SettingKey BorerType{"BORER", "BorerType"};

inline constexpr int DefaultPort = 7891;
inline constexpr int LowestPort = 7891;
inline constexpr int HighestPort = 7900;
inline constexpr bool DefaultProductControlEnabled = false;
inline constexpr int DefaultChildMode = 0;  // 0 "Normal", 1 "LAN monitor"
inline constexpr int DefaultSendNumber = 1;
inline constexpr bool DefaultFirstStart = true;
inline constexpr int DefaultLanguage = 1033;
inline constexpr int DefaultMainState = 0;  // 0 normal, 2 maximised
inline constexpr std::string_view NoStartPattern = "NoData";
inline constexpr std::string_view NoFolder = "0";
inline constexpr int DefaultPict = 1;
inline constexpr int DefaultViewStile = 0;
inline constexpr int DefaultNeedleCount = 15;
inline constexpr int LowestNeedleCount = 6;
inline constexpr int HighestNeedleCount = 15;
inline constexpr int NeedleColourCount = 15;
inline constexpr int DefaultBackColor = 0xFFFFFF;  // white; a palette colour, 0x00BBGGRR
inline constexpr int DefaultViewerHeight = 589;
inline constexpr int DefaultViewerWidth = 761;
inline constexpr bool DefaultBorerType = false;
inline constexpr std::string_view ProductionSubfolder = "Production";

// Needle n (1..15): NDLCOL NdlColn, default 16 n + 5.
SettingKey NdlColKey(int needle);
inline constexpr int defaultNeedleColour(int needle) { return 16 * needle + 5; }

// Values with a range: anything outside it reads as the default. A port is any of 1..65535;
// LowestPort..HighestPort is only what the environment options accept when one is typed.
int readPort(const SettingsStore& store);
int readChildMode(const SettingsStore& store);
int readNeedleColour(const SettingsStore& store, int needle);
// The needle count of a machine that has not told its own: NdlNumber held to 6..15 (a number
// outside reads as the nearer end, however many digits it has); missing or not a number, 15.
// Only reads.
int readNeedleCount(const SettingsStore& store);
// Default: <data folder>/Production.
std::string readProductControlFolder(const SettingsStore& store, const std::string& dataFolder);
// On only for the value 1; a missing or any other value is off.
bool readProductControlEnabled(const SettingsStore& store);

// The start-up design handed over by another program: read once, then removed.
// Empty when there is none.
std::string takeStartPatternPath(SettingsStore& store);

}  // namespace LanSettings
