#include "common/core/LanSettings.h"

namespace LanSettings {

SettingKey NdlColKey(int needle) {
  static constexpr std::array<std::string_view, NeedleColourCount> names{
      "NdlCol1", "NdlCol2",  "NdlCol3",  "NdlCol4",  "NdlCol5",  "NdlCol6",  "NdlCol7", "NdlCol8",
      "NdlCol9", "NdlCol10", "NdlCol11", "NdlCol12", "NdlCol13", "NdlCol14", "NdlCol15"};
  if (needle < 1 || needle > NeedleColourCount) needle = 1;
  return {"NDLCOL", names[static_cast<std::size_t>(needle - 1)]};
}

int readPort(const SettingsStore& store) {
  // The stored port is the port: only the environment options hold typed ports to their range.
  int port = readInt(store, EthPortNumber, DefaultPort);
  return (port < 1 || port > 65535) ? DefaultPort : port;
}

int readChildMode(const SettingsStore& store) {
  int mode = readInt(store, ChildMode, DefaultChildMode);
  return (mode == 0 || mode == 1) ? mode : DefaultChildMode;
}

int readNeedleColour(const SettingsStore& store, int needle) {
  int colour = readInt(store, NdlColKey(needle), defaultNeedleColour(needle));
  return (colour < 0 || colour > 255) ? 0 : colour;
}

std::string readProductControlFolder(const SettingsStore& store, const std::string& dataFolder) {
  std::string fallback = dataFolder;
  if (!fallback.empty() && fallback.back() != '/') fallback += '/';
  fallback += ProductionSubfolder;
  return readString(store, ProductControlFolder, fallback);
}

std::string takeStartPatternPath(SettingsStore& store) {
  std::string path = readString(store, StartPatternPath, NoStartPattern);
  if (store.readText(StartPatternPath.section, StartPatternPath.name))
    store.remove(StartPatternPath.section, StartPatternPath.name);
  return path == NoStartPattern ? std::string() : path;
}

}  // namespace LanSettings
