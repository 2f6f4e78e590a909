/*
 * Reads LAN settings from a SettingsStore, holding each value to its range or falling back to its
 * default. readNeedleCount parses the stored text itself, and takeStartPatternPath is the one
 * function that changes the store, removing its key after reading it.
 */
#include "common/core/LanSettings.h"

#include <algorithm>
#include <optional>

namespace LanSettings {

SettingKey NdlColKey(int needle) {
  static constexpr std::array<std::string_view, NeedleColourCount> names{
      "NdlCol1", "NdlCol2",  "NdlCol3",  "NdlCol4",  "NdlCol5",  "NdlCol6",  "NdlCol7", "NdlCol8",
      "NdlCol9", "NdlCol10", "NdlCol11", "NdlCol12", "NdlCol13", "NdlCol14", "NdlCol15"};
  // An out-of-range needle falls back to needle 1's key, so the array index stays within 0..14.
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
  // A colour outside 0..255 reads as 0, not as the needle's default colour.
  return (colour < 0 || colour > 255) ? 0 : colour;
}

int readNeedleCount(const SettingsStore& store) {
  const std::optional<std::string> stored = store.readText(NdlNumber.section, NdlNumber.name);
  if (!stored) return DefaultNeedleCount;
  std::string_view text = *stored;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return DefaultNeedleCount;
  // Digits only; the value saturates above the range, so no length can overflow.
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return DefaultNeedleCount;
    // Once the value passes 15 it stops growing, so it never exceeds 159: "99999" stops at 99 and
    // is clamped to 15 below.
    if (value <= HighestNeedleCount) value = value * 10 + (c - '0');
  }
  // Any negative count, even "-0", gives the lowest count, 6.
  if (negative) return LowestNeedleCount;
  return std::clamp(value, LowestNeedleCount, HighestNeedleCount);
}

std::string readProductControlFolder(const SettingsStore& store, const std::string& dataFolder) {
  std::string fallback = dataFolder;
  // The slash is added only when missing: "/data" and "/data/" both give "/data/Production"; an
  // empty data folder gives "Production".
  if (!fallback.empty() && fallback.back() != '/') fallback += '/';
  fallback += ProductionSubfolder;
  return readString(store, ProductControlFolder, fallback);
}

bool readProductControlEnabled(const SettingsStore& store) {
  return readInt(store, ProductControlEnabled, DefaultProductControlEnabled ? 1 : 0) == 1;
}

std::string takeStartPatternPath(SettingsStore& store) {
  std::string path = readString(store, StartPatternPath, NoStartPattern);
  // remove is called only when the key holds text, so reading a store without the key makes no
  // remove call.
  if (store.readText(StartPatternPath.section, StartPatternPath.name))
    store.remove(StartPatternPath.section, StartPatternPath.name);
  // A stored "NoData" reads as no start pattern, the same as a missing key.
  return path == NoStartPattern ? std::string() : path;
}

}  // namespace LanSettings
