#pragma once
// Frames a simulated machine sends, and the kinds a script can name.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/core/Bytes.h"

// What the machine reports about itself in its status frame M "PI". The needle count of a
// machine follows from its type code (the status frame has no field of its own for it).
struct MachineProfile {
  std::uint8_t typeCode = 4;  // "VXA"
  bool hasDesign = true;
  std::uint16_t designNumber = 1;
  QByteArray designName = "DESIGN01";  // 8 bytes on the wire, zero-padded
  std::uint32_t stitches = 12345;
  bool designTop = false;
  std::uint16_t repeatCount = 0;  // 0: no repeat counter
  std::uint16_t currentRepeat = 0;
  std::uint32_t progress = 0;
  // What the remote panel shows and the setting dialogs ask for.
  bool capFrame = false;
  bool wideCap = false;
  bool convertCap = false;
  std::uint8_t needle = 1;       // the needle the needle bar stands on (status byte 31)
  std::uint16_t speed = 800;     // r.p.m., the speed display
  // The cap kind byte of the status frame (34): 0 normal, 1 wide; unset, it follows wideCap.
  std::optional<std::uint8_t> capKind;
  // The 25 data-creation option bytes (cap frame at 10, convert cap at 23, wide cap at 24).
  Bytes createOptions = {1, 0, 0, 1, 1, 3, 1, 0, 1, 0, 0, 1, 13, 0, 0, 0, 1, 4, 0, 0, 0, 1, 0, 0, 0};
  Bytes colourChanges = {0x01, 0x00, 0x82, 0x00, 0x43, 0x01};  // two bytes per colour change
  std::int16_t frameOutX = 1000;
  std::int16_t frameOutY = 1000;
  std::int32_t directStitch = 0;
  std::uint16_t directChange = 1;
  std::int16_t offsetX = 0;
  std::int16_t offsetY = 0;
  Bytes adjust = {100, 0, 100, 0, 0, 0, 0, 0};  // scales, angle, width, conversion
  bool autoOrigin = true;
  Bytes repeat = {1, 1, 0, 0, 0, 0, 0};          // pieces, spaces, priority
  // The hoop check's frame position (M "PF" 'P'): two points in 0.1 mm.
  std::int16_t frameP1X = 0;
  std::int16_t frameP1Y = 0;
  std::int16_t frameP2X = 0;
  std::int16_t frameP2Y = 0;
  struct Pattern {
    std::uint16_t number = 0;
    QByteArray name;
    std::uint32_t stitches = 0;
  };
  // The machine's pattern memory; the current design is the one numbered designNumber.
  std::vector<Pattern> patterns = {{1, "DESIGN01", 12345}, {2, "TULIP", 2000}};
};

namespace MachineFrames {

// M "PI" 0xFF, 48 bytes.
Bytes status(const MachineProfile& profile);
// M "DS"/"DD" with a state letter, e.g. "DSM" (menu), "DSN" (ready), "DDD" (busy). An error
// stop "DSE" carries its error code as u16 at bytes 9-10 (its text is chosen by byte 9).
Bytes state(const QByteArray& letters, std::optional<std::uint16_t> errorCode = std::nullopt);
// A state answer as a script or the command line names it: "DSN", or "DSE:60" with a code.
struct StateReply {
  QByteArray letters;
  std::optional<std::uint16_t> errorCode;
};
std::optional<StateReply> parseStateReply(const QString& text);
// The block acknowledgement M "PPR" with its answer byte ('Y' for the next block).
Bytes acknowledgement(char answer);
// I "%G" 0xFF, the progress report, 19 bytes with its short length rule; the repeat counter
// (n repeats at bytes 10-11, the current one c, from 0, at bytes 12-13) is 0 unless given.
Bytes progress(std::uint32_t value, std::uint16_t repeats = 0, std::uint16_t currentRepeat = 0);

// The answer to a remote operation request (R "RCR", "RND", "RFO", "RW", "ROF", "RAD", "ROG",
// "RRP"; "RD" is answered by patternNames() and patternListPage()); empty for any other frame.
std::optional<Bytes> remoteReply(const QByteArray& request, const MachineProfile& profile);
// Takes a remote setting the PC sent (M "POF/" offset, "PAA" adjust, "PO" 0xFF auto origin,
// "PKA" repeat) into the profile, so the next request answers the new values; false for any
// other frame or one too short for its fields.
bool takeRemoteSetting(const QByteArray& frame, MachineProfile& profile);
// M "PPN": the current pattern number and the pattern memory, 16 bytes a pattern.
Bytes patternNames(const MachineProfile& profile);
// M "PPM": the pattern memory as one page (the last).
Bytes patternListPage(const MachineProfile& profile);
// M "PPM": page `page` (from 0) of `pages`, the patterns shared out evenly over the pages.
Bytes patternListPage(const MachineProfile& profile, int page, int pages);
// What a setting from the PC does to the machine: M "PPP" selects (1), deletes (2) or
// renames (3) a pattern of its memory, M "FD" 0xFF moves to a stitch or colour change. False
// for any other frame, or one too short for its fields.
bool applySetting(MachineProfile& profile, const QByteArray& frame);
// M "PF" 'P': the frame position of the profile, 21 bytes ('/' P1.x '/' P1.y '/' P2.x '/' P2.y);
// `size` cuts it shorter (a machine that sends too little).
Bytes framePosition(const MachineProfile& profile, std::size_t size = 21);
// O "DT" with the design-top state.
Bytes designTopReply(bool on);
// The serial panel's displays: M "PX" 0xFF speed, M "PH" 0xFF stitch count, M "PL" 0xFF needle.
Bytes speedReply(std::uint16_t speed);
Bytes stitchCountReply(std::uint32_t stitches);
Bytes needleNumberReply(std::uint8_t needle);
// A frame the PC sent that sets something on the machine (types 'M' and 'O').
bool isSettingFrame(const QByteArray& frame);
// The machine keeps what a needle (M "PN") or frame-out (M "PF") setting carries, so the next
// request answers with it: the colour changes of "PN" (its count of entries), the distances and
// the entries of "PF" (over the colour changes it has). False for any other frame.
bool keepSetting(const QByteArray& frame, MachineProfile& profile);

// The production summary I "%C" 0xFF: the head count at byte 9 as given (it may claim more
// heads than the reply's 32), thread breaks and production of the heads given (at most 32) at
// 10 + 2i and 74 + 2i, still time at 138, total time at 146 (minutes), 16 bytes of machine
// name: 166 bytes.
struct ProductionData {
  int headCount = 0;
  std::vector<std::uint16_t> production;
  std::vector<std::uint16_t> threadBreaks;
  std::uint32_t stillMinutes = 0;
  std::uint32_t totalMinutes = 0;
  // The machine's name at byte 150 (at most 16 bytes, padded with 0).
  std::string name = "ZVSIM";
};
Bytes productionReply(const ProductionData& data);
// "STILL:TOTAL:P1/B1,P2/B2,..." (minutes, then production/thread breaks per head); empty
// optional when it does not parse.
std::optional<ProductionData> parseProductionData(const QString& text);

// A frame named by a script: "status", "state:DSM", "state:DSE:60" (an error stop with its
// code), "ack:Y", "progress:1500", "progress:1500:5:2" (with 5 repeats, the third running),
// "frame:M:PPN:0102ff" (type, letters, values in hex) or "hex:55 3E 55 ..." (raw bytes).
// Empty optional when the name is not understood.
std::optional<Bytes> named(const QString& kind, const MachineProfile& profile);

}  // namespace MachineFrames
