/*
 * Turns a pattern file into a PatternSendPlan, an ordered list of steps. It reads the file, drops
 * the DST-family header and locates the sidecar. It then lays out an optional state check, a
 * sidecar part shaped by the transport, zero blocks and the pattern in pieces. The helpers append
 * steps to the plan in place. patternPieces and wireBytes read the finished steps back, and
 * progressStepFor sizes the progress bar's moves.
 */
#include "common/formats/PatternSendPlan.h"

#include <algorithm>

#include "common/protocol/Frames.h"

namespace {

bool isDstFamily(DesignFileKind kind) {
  return kind == DesignFileKind::Dst || kind == DesignFileKind::Dsb || kind == DesignFileKind::Dsz;
}

// Cuts the bytes into pieceSize-long steps, the last one shorter; 1300 bytes at 512 give 512, 512
// and 276. An empty view adds no step, and pieceSize must be above 0 for the loop to advance.
void addPieces(std::vector<SendStep>& steps, SendStepKind kind, ByteView bytes, std::size_t pieceSize) {
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    const std::size_t length = std::min(pieceSize, bytes.size() - at);
    steps.push_back(SendStep{kind, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + length))});
  }
}

SendStep zeroBlock() { return SendStep{SendStepKind::ZeroBlock, Bytes(ZeroBlockSize, 0)}; }

// The serial line takes the sidecar's first 3072 bytes as one block. A sidecar that cannot be
// read is not sent, but the zero block after it still is.
void addSerialSidecar(PatternSendPlan& plan) {
  // Only a prefix is read, so a 5000-byte sidecar goes out as one 3072-byte step rather than in
  // pieces; an empty sidecar adds no step but still gets its zero block.
  const DesignFileBytes sidecar = readDesignPrefix(*plan.sidecar, SerialSidecarLimit);
  if (sidecar && !sidecar.bytes.empty()) {
    plan.steps.push_back(SendStep{SendStepKind::Sidecar, sidecar.bytes});
    plan.sidecarSent = true;
  }
  plan.steps.push_back(zeroBlock());
}

// The USB pipes take the whole sidecar after a zero block; one that cannot be read sends
// nothing.
void addUsbSidecar(PatternSendPlan& plan) {
  // A read failure returns before the zero block, so the plan has no sidecar part at all and
  // sidecarSent stays false.
  const DesignFileBytes sidecar = readDesignFile(*plan.sidecar);
  if (!sidecar) return;
  plan.steps.push_back(zeroBlock());
  addPieces(plan.steps, SendStepKind::Sidecar, sidecar.bytes, UsbPieceSize);
  plan.sidecarSent = true;
}

}  // namespace

std::vector<Bytes> PatternSendPlan::patternPieces() const {
  std::vector<Bytes> pieces;
  for (const SendStep& step : steps)
    if (step.kind == SendStepKind::Pattern) pieces.push_back(step.bytes);
  return pieces;
}

Bytes PatternSendPlan::wireBytes() const {
  Bytes wire;
  // Steps are joined without separators; the zero blocks are ordinary steps, so they appear in the
  // wire bytes.
  for (const SendStep& step : steps) wire.insert(wire.end(), step.bytes.begin(), step.bytes.end());
  return wire;
}

PatternPlanOutcome planPatternSend(const std::filesystem::path& pattern, const PatternSendSettings& settings) {
  PatternPlanOutcome outcome;
  const DesignFileBytes file = readDesignFile(pattern);
  // The status is copied and the plan is left default, with no steps.
  if (!file) {
    outcome.status = file.status;
    return outcome;
  }
  PatternSendPlan& plan = outcome.plan;
  plan.transport = settings.transport;
  plan.pattern = pattern;
  plan.kind = designFileKindOf(pattern);
  // A DST-family file no longer than its header sends nothing of itself.
  const std::size_t skipped = isDstFamily(plan.kind) ? std::min(DstFamilyHeaderSize, file.bytes.size()) : 0;
  const ByteView body = ByteView(file.bytes).subspan(skipped);
  plan.patternSize = body.size();
  // The sidecar is located even when it will not be sent, so plan.sidecar can be set while
  // sidecarSent is false.
  plan.sidecar = locateSidecar(pattern, settings.sidecarSearch);

  const bool usb = settings.transport == PatternTransport::Usb;
  // The state check always comes first, ahead of any sidecar.
  if (settings.twoWayMachine) plan.steps.push_back(SendStep{SendStepKind::StateCheck, toBytes(CommandTemplate::StateRequest)});
  if (plan.sidecar) {
    if (usb)
      addUsbSidecar(plan);
    else if (settings.sidecarsOnSerial)
      addSerialSidecar(plan);
  }
  plan.steps.push_back(zeroBlock());
  // Taken after the opening zero block, so it indexes the first pattern piece. With an empty body
  // it equals steps.size() at that moment, which is the serial closing zero block or one past the
  // end.
  plan.patternStart = plan.steps.size();
  addPieces(plan.steps, SendStepKind::Pattern, body, usb ? UsbPieceSize : SerialPieceSize);
  // Only the serial line closes the pattern with a zero block.
  if (!usb) plan.steps.push_back(zeroBlock());
  return outcome;
}

// 50 bytes give 3, 1000 give 200, and 100000 give 10000; a total of 0 or below also gives 3.
std::int64_t progressStepFor(std::int64_t total) {
  if (total <= 60) return 3;
  if (total <= 30000) return total / 5;
  return total / 10;
}
