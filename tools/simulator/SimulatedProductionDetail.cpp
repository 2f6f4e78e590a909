/*
 * Takes the PC's frames from the SimulatedMachine, reads each through a FrameView and keeps three
 * paths apart: a summary request is counted, signalled and answered from data_ unless answering is
 * off, while type 'I' frames are matched by exact length against the reset and log-clear layouts,
 * then recorded and signalled.
 */
#include "tools/simulator/SimulatedProductionDetail.h"

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

ByteView viewOf(const QByteArray& bytes) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size()));
}

// The reset frame from its first 'U': 'U' '<' 'U' 'I' 07 00 '%' 'R' k 0F FF 0D 00.
constexpr int ResetKind = 8;
constexpr int ResetSize = 13;
// The log clear from its first 'U': 'U' '<' 'U' 'I' 26 00 'G' FF FF FF 20, 31 zeros, 0D 00.
constexpr int LogClearSize = 44;

}  // namespace

// These defaults let the "%C" reply carry non-zero counts before setProductionData is called.
SimulatedProductionDetail::SimulatedProductionDetail(SimulatedMachine* machine)
    : QObject(machine), machine_(machine) {
  data_.headCount = 2;
  data_.production = {120, 45};
  data_.threadBreaks = {3, 0};
  data_.stillMinutes = 30;
  data_.totalMinutes = 120;
  connect(machine, &SimulatedMachine::frameReceived, this, &SimulatedProductionDetail::frameFromPc);
}

QByteArray SimulatedProductionDetail::productionReplyBytes() const {
  const Bytes reply = MachineFrames::productionReply(data_);
  QByteArray bytes(reinterpret_cast<const char*>(reply.data()), static_cast<qsizetype>(reply.size()));
  // A size above the reply's length leaves it whole; 100 keeps its first 100 of 166 bytes.
  if (replySize_ > 0) bytes.truncate(replySize_);
  return bytes;
}

void SimulatedProductionDetail::sendProductionReply() {
  if (!machine_) return;
  // A cut reply goes out as raw bytes; only the whole reply goes through sendFrame.
  if (replySize_ > 0) {
    machine_->sendRaw(productionReplyBytes());
    return;
  }
  machine_->sendFrame(MachineFrames::productionReply(data_));
}

void SimulatedProductionDetail::frameFromPc(const QByteArray& frame) {
  const FrameView view(viewOf(frame));
  if (view.isFromMachine()) return;
  if (view.type() == 'R' && view.hasLetters("RS\xFF")) {
    ++summaryRequests_;
    emit summaryRequested();
    if (answer_) sendProductionReply();
    return;
  }
  if (view.type() != 'I') return;
  // A reset needs exactly 13 bytes and 0F FF after its kind byte.
  if (frame.size() == ResetSize && view.letter(0) == '%' && view.letter(1) == 'R' && view.u8(9) == 0x0F &&
      view.u8(10) == 0xFF) {
    const char kind = frame[ResetKind];
    resets_.append(kind);
    emit resetReceived(kind);
    return;
  }
  if (frame.size() == LogClearSize && view.letter(0) == 'G') {
    logClears_.append(frame);
    emit logClearReceived();
  }
}
