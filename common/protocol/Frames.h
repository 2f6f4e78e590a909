#pragma once
// The two frame shapes of the machine link and the fixed requests the PC sends whole.
//
// PC to machine:  [00 x6] 55 3C 55 | type | u16 length | letters (3, padded FF) | values | 0D 00
// machine to PC:          55 3E 55 | type | u16 length | sub-letters b6..b8     | values from b9
// The length counts the bytes after the length field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/core/Bytes.h"

namespace frames {

inline constexpr std::uint8_t CommandStart[3] = {0x55, 0x3C, 0x55};  // 'U' '<' 'U'
inline constexpr std::uint8_t MachineStart[3] = {0x55, 0x3E, 0x55};  // 'U' '>' 'U'
inline constexpr std::uint8_t NoLetter = 0xFF;
inline constexpr std::size_t LeadingZeroCount = 6;
inline constexpr std::size_t HeaderSize = 6;       // start, type, length
inline constexpr std::size_t LettersOffset = 6;    // of a machine frame
inline constexpr std::size_t ValuesOffset = 9;     // of a machine frame
inline constexpr std::size_t MinimumFrameSize = 9; // a frame always carries its letters
inline constexpr std::size_t MaximumFrameSize = 4096;

}  // namespace frames

// A frame to the machine. Letters shorter than three are padded with 0xFF; longer ones are
// sent as given ("CESPD"). The leading six zero bytes are left out for the frames that
// start directly with 'U' '<' 'U' (design blocks, folder replies, "MDR", "CR").
// Empty when the payload cannot be described by a 16-bit length.
Bytes buildCommandFrame(char type, std::string_view letters, ByteView values, bool leadingZeros = true);

// A frame as a machine sends it: sub-letters padded with 0xFF to three, then the values.
// Used by the machine simulator and by tests. Empty when it cannot be described.
Bytes buildMachineFrame(char type, std::string_view letters, ByteView values);

using CommandTemplateBytes = std::array<std::uint8_t, 17>;

constexpr CommandTemplateBytes makeCommandTemplate(char type, std::uint8_t first, std::uint8_t second,
                                                   std::uint8_t third) {
  return {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x3C, 0x55, static_cast<std::uint8_t>(type),
          0x05, 0x00, first, second, third, 0x0D, 0x00};
}

// The fixed 17-byte requests, sent unchanged.
struct CommandTemplate {
  static constexpr CommandTemplateBytes NeedleRight = makeCommandTemplate('O', 'D', '>', '/');
  static constexpr CommandTemplateBytes NeedleLeft = makeCommandTemplate('O', 'D', '<', '/');
  static constexpr CommandTemplateBytes ProductionSummaryRequest = makeCommandTemplate('R', 'R', 'S', 0xFF);
  static constexpr CommandTemplateBytes StateRequest = makeCommandTemplate('R', 'R', 'J', 0xFF);
  static constexpr CommandTemplateBytes MachineStatusRequest = makeCommandTemplate('R', 'R', 'I', 'R');
  static constexpr CommandTemplateBytes NeedleSettingsRequest = makeCommandTemplate('R', 'R', 'N', 'D');
  static constexpr CommandTemplateBytes AdjustSettingsRequest = makeCommandTemplate('R', 'R', 'A', 'D');
  static constexpr CommandTemplateBytes RepeatSettingsRequest = makeCommandTemplate('R', 'R', 'R', 'P');
  static constexpr CommandTemplateBytes OffsetSettingsRequest = makeCommandTemplate('R', 'R', 'O', 'F');
  static constexpr CommandTemplateBytes FrameOutSettingsRequest = makeCommandTemplate('R', 'R', 'F', 'O');
  static constexpr CommandTemplateBytes OriginSettingRequest = makeCommandTemplate('R', 'R', 'O', 'G');
  static constexpr CommandTemplateBytes DirectPositionRequest = makeCommandTemplate('R', 'R', 'W', 0xFF);
  static constexpr CommandTemplateBytes CreateSettingsRequest = makeCommandTemplate('R', 'R', 'C', 'R');
  static constexpr CommandTemplateBytes PatternListRequest = makeCommandTemplate('R', 'R', 'D', 0xFF);
  static constexpr CommandTemplateBytes HistoryReportRequest = makeCommandTemplate('R', 'R', 'U', 0xFF);
};

// The history request for a kind (an 8-bit set): 1 "RU", 2 "RX", 4 "RY"; with bit 0x08
// "RZ" then 'B' (bit 0x40), 'A' (bit 0x20) or 0xFF; any other kind "RU" 0xFF.
CommandTemplateBytes historyRequestFor(std::uint8_t kind);

// The reset of a machine's production counts, 19 bytes: I "%R" k 0x0F 0xFF, with k 'S' (the
// production summary and still time), 'D', 'H', 'I' or 'J' (one of the four histories).
Bytes productionResetFrame(std::uint8_t kind);

inline Bytes toBytes(const CommandTemplateBytes& request) { return Bytes(request.begin(), request.end()); }
