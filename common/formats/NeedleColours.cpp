/*
 * Keeps the stored colour of needles 1..15 in an array at index needle − 1, loads and saves them
 * through the settings store, and gives two views of one stored value: readers keep its low byte,
 * dialogs show 0 for anything outside 0..255.
 */
#include "common/formats/NeedleColours.h"

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"

NeedleColours::NeedleColours() {
  for (int n = 1; n <= Count; ++n) stored_[static_cast<std::size_t>(n - 1)] = LanSettings::defaultNeedleColour(n);
}

NeedleColours NeedleColours::load(const SettingsStore& store) {
  NeedleColours colours;
  for (int n = 1; n <= Count; ++n)
    colours.Set(n, readInt(store, LanSettings::NdlColKey(n), LanSettings::defaultNeedleColour(n)));
  return colours;
}

void NeedleColours::save(SettingsStore& store) const {
  for (int n = 1; n <= Count; ++n) writeInt(store, LanSettings::NdlColKey(n), Stored(n));
}

int NeedleColours::Stored(int needle) const {
  if (needle < 1 || needle > Count) return 0;
  return stored_[static_cast<std::size_t>(needle - 1)];
}

// A stored 300 gives 44 here but 0 from DialogColour.
std::uint8_t NeedleColours::ReaderColour(int needle) const {
  return static_cast<std::uint8_t>(Stored(needle) & 0xFF);
}

std::uint8_t NeedleColours::DialogColour(int needle) const {
  const int stored = Stored(needle);
  return (stored < 0 || stored > 255) ? 0 : static_cast<std::uint8_t>(stored);
}

// Needle numbers outside 1..15 are ignored without notice.
void NeedleColours::Set(int needle, int colour) {
  if (needle < 1 || needle > Count) return;
  stored_[static_cast<std::size_t>(needle - 1)] = colour;
}
