/*
 * Turns raw settings text into the serial program's needle, port, machine and hand-over values;
 * each read falls back to its default when the value is missing, malformed or out of range.
 * readSerialLine builds the line in a fixed order. The method comes first, since it chooses
 * between the port number and the USB-COM number, and it also decides the device name, the baud
 * and the pacing. readUsbComNumber, and so readSerialLine, can write a repaired value back into
 * the store.
 */
#include "common/core/SerialSettings.h"

#include <algorithm>
#include <array>
#include <string>

namespace SerialSettings {

SettingKey NdlColKey(int needle) {
  static constexpr std::array<std::string_view, NeedleColourCount> names{
      "NdlCol1", "NdlCol2",  "NdlCol3",  "NdlCol4",  "NdlCol5",  "NdlCol6",  "NdlCol7",  "NdlCol8",
      "NdlCol9", "NdlCol10", "NdlCol11", "NdlCol12", "NdlCol13", "NdlCol14", "NdlCol15", "NdlCol16"};
  // An out-of-range needle falls back to needle 1's key rather than indexing past the table.
  if (needle < 1 || needle > NeedleColourCount) needle = 1;
  return {"NDLCOL", names[static_cast<std::size_t>(needle - 1)]};
}

// Needle 1 gives 16*1+5 = 21 and needle 15 gives 245; needle 16 would give 261, past 255, so it
// has 26 instead.
int defaultNeedleColour(int needle) { return needle == 16 ? 26 : 16 * needle + 5; }

int readNeedleColour(const SettingsStore& store, int needle) {
  const int colour = readInt(store, NdlColKey(needle), defaultNeedleColour(needle));
  // A stored colour outside 0..255 is treated like a missing one.
  return (colour < 0 || colour > 255) ? defaultNeedleColour(needle) : colour;
}

int readNeedleCount(const SettingsStore& store) { return readInt(store, NdlNumber, DefaultNeedleCount); }

int readNeedleCountForControls(const SettingsStore& store) {
  return std::clamp(readNeedleCount(store), LowestNeedleCount, HighestNeedleCount);
}

std::string readUsbDeviceRoot(const SettingsStore& store) {
  return store.readText(UsbDeviceRoot.section, UsbDeviceRoot.name).value_or(std::string());
}

int readUsbComNumber(SettingsStore& store) {
  // The raw text tells a missing value, left unwritten, from a present but non-numeric one.
  // readInt turns both into 0, but only the second is overwritten with 0.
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

int comNumberFor(int method, int portNumber, int usbComNumber) {
  return method == cmUsbCom ? usbComNumber + 1 : portNumber;
}

std::string portDevice(const SettingsStore& store, int comNumber, int method) {
  const std::string name = "COM" + std::to_string(comNumber);
  // A non-empty PORTMAP entry wins; an empty one falls through to the default device name.
  if (auto mapped = store.readText(PortMapSection, name); mapped && !mapped->empty()) return *mapped;
  const std::string index = std::to_string(comNumber - 1);
  // COM3 over RS-232C becomes /dev/ttyS2; USB-COM number 0 gives COM1 and so /dev/ttyUSB0.
  return (method == cmUsbCom ? "/dev/ttyUSB" : "/dev/ttyS") + index;
}

SerialLine readSerialLine(SettingsStore& store) {
  SerialLine line;
  line.method = readCommMethod(store);
  int port = readInt(store, PortNumber, DefaultPortNumber);
  // Zero or a negative port reads as COM1.
  if (port < 1) port = DefaultPortNumber;
  line.comNumber = comNumberFor(line.method, port, readUsbComNumber(store));
  line.device = portDevice(store, line.comNumber, line.method);
  // USB-COM always runs at UsbComBaud; the stored speed is not read.
  line.baud = line.method == cmUsbCom ? UsbComBaud : readInt(store, SpeedBaud, DefaultSpeedBaud);
  if (line.baud <= 0) line.baud = DefaultSpeedBaud;
  // Only a one-way machine on RS-232C at 19200 baud or more is paced; at 9600 it is not.
  line.pacing = line.method == cmRs232c && readOneWayMachine(store) && line.baud >= PacingBaud;
  return line;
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

void writeHandOverTaken(SettingsStore& store) {
  writeString(store, ExportPtn, "");
  writeBool(store, IsExportPtn, false);
}

}  // namespace SerialSettings
