#pragma once
// The colour number of each needle 1..15, as the operator set them (settings section NDLCOL,
// values NdlCol1..NdlCol15, default 16 n + 5). A design read takes one snapshot at its start:
// the settings do not change during a read, so this gives what reading them for every colour
// block would, and a snapshot can be handed to a worker thread.

#include <array>
#include <cstdint>

class SettingsStore;

class NeedleColours {
 public:
  static constexpr int Count = 15;

  // The defaults 21, 37, ..., 245.
  NeedleColours();
  // Missing or non-numeric values give the default; other values are kept as stored.
  static NeedleColours load(const SettingsStore& store);

  // The stored value of needle 1..15, unchecked; 0 for any other needle.
  int Stored(int needle) const;
  // The colour number the design readers give a block of this needle: the stored value's low
  // eight bits for needles 1..15; 0 for needles 16..63, which have no stored colour.
  std::uint8_t ReaderColour(int needle) const;
  // The colour number the dialogs show: a stored value outside 0..255 is 0 there.
  std::uint8_t DialogColour(int needle) const;

  void Set(int needle, int colour);
  // NDLCOL NdlCol1..NdlCol15 from the stored values.
  void save(SettingsStore& store) const;

 private:
  std::array<int, Count> stored_{};
};
