#include "common/core/SerialSettings.h"

#include <array>

namespace SerialSettings {

SettingKey NdlColKey(int needle) {
  static constexpr std::array<std::string_view, NeedleColourCount> names{
      "NdlCol1", "NdlCol2",  "NdlCol3",  "NdlCol4",  "NdlCol5",  "NdlCol6",  "NdlCol7",  "NdlCol8",
      "NdlCol9", "NdlCol10", "NdlCol11", "NdlCol12", "NdlCol13", "NdlCol14", "NdlCol15", "NdlCol16"};
  if (needle < 1 || needle > NeedleColourCount) needle = 1;
  return {"NDLCOL", names[static_cast<std::size_t>(needle - 1)]};
}

int defaultNeedleColour(int needle) { return needle == 16 ? 26 : 16 * needle + 5; }

int readNeedleColour(const SettingsStore& store, int needle) {
  const int colour = readInt(store, NdlColKey(needle), defaultNeedleColour(needle));
  return (colour < 0 || colour > 255) ? defaultNeedleColour(needle) : colour;
}

int readUsbComNumber(SettingsStore& store) {
  const auto text = store.readText(UsbComNumber.section, UsbComNumber.name);
  const int number = readInt(store, UsbComNumber, DefaultUsbComNumber);
  if (number >= 0 && number <= HighestUsbComNumber) {
    if (text && !parseDecimal(*text)) writeInt(store, UsbComNumber, DefaultUsbComNumber);
    return number;
  }
  writeInt(store, UsbComNumber, DefaultUsbComNumber);
  return DefaultUsbComNumber;
}

int readCommMethod(const SettingsStore& store) {
  const int method = readInt(store, CommMethod, DefaultCommMethod);
  return (method >= cmRs232c && method <= cmUsbCom) ? method : DefaultCommMethod;
}

bool readRemoteStart(const SettingsStore& store) {
  return readString(store, StartMode, DefaultStartMode) == RemoteStart;
}

bool readOneWayMachine(const SettingsStore& store) {
  return readString(store, MachineType, DefaultMachineType) == OneWayMachine;
}

void writeMachineType(SettingsStore& store, bool oneWay) {
  writeString(store, MachineType, oneWay ? OneWayMachine : TwoWayMachine);
}

HandOver readHandOver(const SettingsStore& store) {
  return {readString(store, ExportPtn, ""), readBool(store, IsExportPtn, false)};
}

void writeHandOver(SettingsStore& store, const std::string& path) {
  writeString(store, ExportPtn, path);
  writeBool(store, IsExportPtn, true);
}

void removeHandOver(SettingsStore& store) {
  store.remove(ExportPtn.section, ExportPtn.name);
  store.remove(IsExportPtn.section, IsExportPtn.name);
}

}  // namespace SerialSettings
