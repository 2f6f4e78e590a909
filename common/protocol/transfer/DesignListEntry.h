#pragma once
// One entry of the design-list cache: which PC file a design in a machine's memory came
// from. Stored one after another, newest first, no header:
//
//   designNumber i32 | designStitches i32 | sendNumber i32 | driveType i32 |
//   N i32 | name N | A i32 | address A | H i32 | host H | P i32 | path P | 00 | 0D 0A
//
// Texts are stored as bytes (paths as UTF-8, names from the machine as it sent them).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/core/Bytes.h"

struct TEmbThumbnail {
  std::int32_t designNumber = 0;    // 0 until the machine confirms the design
  std::int32_t designStitches = 0;  // 0 until confirmed
  std::int32_t sendNumber = 0;
  std::int32_t driveType = 0;       // 0 unknown, 1 no root, 2 removable, 3 fixed, 4 remote, 5 CD, 6 RAM
  std::string designName;
  std::string machineAddress;
  std::string machineHost;          // the machine window's caption
  std::string designPath;
  bool inMachine = false;           // in memory only: the machine still holds the design
  std::array<std::uint8_t, 2> lineEnd{0x0D, 0x0A};

  bool pending() const { return designNumber == 0 && designStitches == 0; }
  bool operator==(const TEmbThumbnail&) const = default;
};

using DesignList = std::vector<TEmbThumbnail>;

// The longest texts a reader takes; a longer one ends the load at its entry.
namespace DesignListLimits {
inline constexpr std::size_t Name = 254;
inline constexpr std::size_t Address = 19;
inline constexpr std::size_t Host = 254;
inline constexpr std::size_t Path = 259;
}  // namespace DesignListLimits

// Whether the reader would take the entry back.
bool fitsDesignListReader(const TEmbThumbnail& entry);

// Entries up to the first one that is cut short or breaks a limit; the rest is ignored.
DesignList parseDesignList(ByteView bytes);
// Every entry the reader would take back, in order. An entry the reader would refuse is left
// out: written, it would end every later load there and lose the entries behind it.
Bytes serialiseDesignList(const DesignList& list);
