#pragma once
// What goes to the machine when a pattern is sent, and in which order, for both transports of
// the serial program. The plan is data: the senders walk its steps (the serial send on the
// main thread, the USB send as commands and one pattern job).
//
// Serial line (RS-232C, USB serial adapter):
//   "RJ" state check (two-way machines)
//   [the sidecar's first 3072 bytes, a zero block]   only when sidecars are sent (Zv1Wr 0)
//   a zero block, the pattern in pieces of at most 512 bytes, a zero block
// USB pipes:
//   "RJ" state check (two-way machines)
//   [a zero block, the sidecar in pieces of at most 1024 bytes]   whenever a sidecar exists
//   a zero block, the pattern in pieces of at most 1024 bytes (no closing zero block)
//
// The pattern's bytes are those of the file, without the 512-byte header of the DST family
// (.dst .dsb .dsz, any case). The sidecar is found with the serial program's search
// (SidecarSearch::serialProgram): beside the pattern, or in "zvoctemp300" below the data
// folder for read-only media, none on a volume of unknown kind. Where drive letters gave
// removable media a copy of their own (a pattern on a floppy while the current drive is A: or
// B:), there is nothing to copy: Linux has no current drive, so that case cannot arise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/core/Bytes.h"
#include "common/formats/DesignFile.h"
#include "common/formats/DesignFileKind.h"
#include "common/formats/SidecarPath.h"

enum class PatternTransport { Serial, Usb };

enum class SendStepKind {
  StateCheck,  // "RJ", then the wait for the machine's state (68 or 255: busy, nothing more)
  ZeroBlock,   // 12 bytes of 0 between the parts of a send
  Sidecar,     // the sidecar, or a piece of it
  Pattern,     // a piece of the pattern
};

struct SendStep {
  SendStepKind kind = SendStepKind::ZeroBlock;
  Bytes bytes;
  bool operator==(const SendStep&) const = default;
};

inline constexpr std::size_t ZeroBlockSize = 12;
inline constexpr std::size_t DstFamilyHeaderSize = 512;
inline constexpr std::size_t SerialPieceSize = 512;
inline constexpr std::size_t UsbPieceSize = 1024;
inline constexpr std::size_t SerialSidecarLimit = 3072;

struct PatternSendSettings {
  PatternTransport transport = PatternTransport::Serial;
  bool twoWayMachine = true;      // a one-way machine ("PAST") has no state to ask for
  bool sidecarsOnSerial = false;  // Zv1Wr is 0; the USB send sends an existing sidecar always
  SidecarSearch sidecarSearch;
};

struct PatternSendPlan {
  PatternTransport transport = PatternTransport::Serial;
  DesignFileKind kind = DesignFileKind::None;
  std::filesystem::path pattern;
  std::optional<std::filesystem::path> sidecar;  // the pattern's sidecar, sent or not
  bool sidecarSent = false;                      // the steps carry it
  std::uint64_t patternSize = 0;                 // the pattern's bytes that are sent
  std::vector<SendStep> steps;
  // Where the pattern's pieces begin (or would, for a pattern of no bytes): every step
  // before it goes out ahead of the pattern.
  std::size_t patternStart = 0;

  std::size_t firstPatternStep() const { return patternStart; }
  // The pattern's pieces in order.
  std::vector<Bytes> patternPieces() const;
  // Every byte of the plan in order, as it reaches the machine.
  Bytes wireBytes() const;
};

struct PatternPlanOutcome {
  // Ok, or why the pattern could not be read (nothing is planned then).
  DesignReadStatus status = DesignReadStatus::Ok;
  PatternSendPlan plan;
  explicit operator bool() const { return status == DesignReadStatus::Ok; }
};

// Reads the pattern (and its sidecar) and lays out the send. A pattern that cannot be read,
// or is over the design size cap, gives no plan.
PatternPlanOutcome planPatternSend(const std::filesystem::path& pattern, const PatternSendSettings& settings);

// How many bytes the send's progress bar moves at a time for a pattern of `total` bytes:
// 3 up to 60 bytes, a fifth up to 30000, else a tenth.
std::int64_t progressStepFor(std::int64_t total);
