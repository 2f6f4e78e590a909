/*
 * Plays a machine that receives designs from the PC as M "PPS" block frames. Each block carries
 * 3072 data bytes at offset 13; the receiver may keep them, folds them into a chained checksum and
 * answers 'Y' or 'N', unless it is told to disconnect or stay silent at a given block. A lone
 * signed block 1 of 1 is held as the sidecar of the design that follows. The receiver also sends
 * machine frames of its own: design confirmations (M "PPE", M "PPF"), the names frame M "PPN" and
 * list pages M "PPM".
 */
#include "tools/simulator/SimulatedDesignReceiver.h"

#include <QFile>
#include <QHashFunctions>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

constexpr int BlockDataOffset = 13;
constexpr int BlockDataSize = 3072;
const QByteArray SidecarMagic("\x55\xAA\x55\xAA", 4);

void appendName(Bytes& out, const QByteArray& name) {
  // Names are cut or zero-padded to exactly 8 bytes.
  for (int i = 0; i < 8; ++i) out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

// Writes the low three bytes, lowest first, and drops the bits above them. For example, 0x012345
// becomes 45 23 01.
void append24(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
}

// Chained through the seed, so that the order of the blocks counts as well as their bytes.
std::size_t nextChecksum(std::size_t checksum, QByteArrayView block) {
  return qHashBits(block.data(), static_cast<std::size_t>(block.size()), checksum);
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves the old file in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

}  // namespace

SimulatedDesignReceiver::SimulatedDesignReceiver(SimulatedMachine* machine) : QObject(machine), machine_(machine) {
  connect(machine, &SimulatedMachine::frameReceived, this, &SimulatedDesignReceiver::frameFromPc);
}

void SimulatedDesignReceiver::frameFromPc(const QByteArray& frame) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  if (view.type() != 'M' || !view.hasLetters("PPS")) return;
  const auto number = view.u16(9);
  const auto count = view.u16(11);
  // Frames that are too short or lack a number or count are dropped without being counted or
  // answered.
  if (!number || !count || frame.size() < BlockDataOffset + BlockDataSize) return;
  ++framesReceived_;
  const QByteArrayView data = QByteArrayView(frame).sliced(BlockDataOffset, BlockDataSize);

  // A machine tells the sidecar by its signature: it travels alone as block 1 of 1.
  const bool sidecar = *number == 1 && *count == 1 && data.startsWith(SidecarMagic);
  // A sidecar resets the design state. lastWasSidecar_ lets the next block 1 keep the sidecar.
  if (sidecar) {
    lastWasSidecar_ = true;
    sidecar_ = data.toByteArray();
    design_.clear();
    checksum_ = 0;
    blocksReceived_ = 0;
    blockCount_ = 0;
    emit blockReceived(1, 1, true);
    answer('Y');
    return;
  }
  if (*number == 1) {
    // A sidecar survives only when it came directly before this block 1.
    if (!lastWasSidecar_) sidecar_.clear();
    design_.clear();
    // Reserves count × 3072 bytes. For example, 4 blocks reserve 12288 bytes.
    if (keepData_) design_.reserve(qsizetype{*count} * BlockDataSize);
    blocksReceived_ = 0;
    checksum_ = 0;
  }
  lastWasSidecar_ = false;
  blockCount_ = *count;
  ++blocksReceived_;
  if (keepData_) design_ += data;
  checksum_ = nextChecksum(checksum_, data);
  emit blockReceived(*number, *count, false);

  // The block is already counted and signalled, but the line is aborted before any answer goes
  // out.
  if (disconnectAt_ == *number) {
    machine_->abort();
    return;
  }
  // The block is recorded but left unanswered.
  if (silentAt_ == *number) return;
  const bool refuse = refuseAt_ == *number;
  const bool last = *number == *count;
  // A refused last block does not complete or save the design. Saving happens before the answer is
  // sent.
  if (last && !refuse) {
    ++designsCompleted_;
    if (!saveTo_.isEmpty()) save(saveTo_);
  }
  answer(refuse ? 'N' : 'Y');
  if (last && !refuse) emit designReceived();
}

std::size_t SimulatedDesignReceiver::checksumOf(QByteArrayView blocks) {
  std::size_t checksum = 0;
  for (qsizetype at = 0; at < blocks.size(); at += BlockDataSize)
    checksum = nextChecksum(checksum, blocks.sliced(at, std::min<qsizetype>(BlockDataSize, blocks.size() - at)));
  return checksum;
}

void SimulatedDesignReceiver::answer(char letter) {
  if (!machine_) return;
  // A delay of zero or less answers at once.
  if (answerDelay_ <= 0) {
    machine_->sendFrame(MachineFrames::acknowledgement(letter));
    return;
  }
  // The timer uses the machine as its context, and the lambda checks the captured pointer again
  // before sending.
  QTimer::singleShot(answerDelay_, machine_, [machine = machine_, letter] {
    if (machine) machine->sendFrame(MachineFrames::acknowledgement(letter));
  });
}

bool SimulatedDesignReceiver::save(const QString& path) const {
  if (!writeWhole(path, design_)) return false;
  // The sidecar goes next to the design with ".zv1" added to the path. The result is false if
  // either write fails, even when the design file was already written.
  return sidecar_.isEmpty() || writeWhole(path + QStringLiteral(".zv1"), sidecar_);
}

void SimulatedDesignReceiver::confirm8(const SimulatedDesign& design) {
  // M "PPE" carries the design number in one byte; M "PPF" below carries it in two.
  Bytes values{static_cast<std::uint8_t>(design.number)};
  appendName(values, design.name);
  append24(values, design.stitches);
  machine_->sendFrame(buildMachineFrame('M', "PPE", values));
}

void SimulatedDesignReceiver::confirm16(const SimulatedDesign& design) {
  Bytes values;
  le::append16(values, design.number);
  appendName(values, design.name);
  append24(values, design.stitches);
  machine_->sendFrame(buildMachineFrame('M', "PPF", values));
}

void SimulatedDesignReceiver::sendPatternNames(std::uint8_t current, const QList<SimulatedDesign>& designs) {
  Bytes values{current};
  // Sends at most 99 entries of 16 bytes each: number, 0, 8 name bytes, two zeros, 3 stitch bytes,
  // 0.
  for (qsizetype i = 0; i < designs.size() && i < 99; ++i) {
    const SimulatedDesign& design = designs[i];
    values.push_back(static_cast<std::uint8_t>(design.number));
    values.push_back(0);
    appendName(values, design.name);
    values.push_back(0);
    values.push_back(0);
    append24(values, design.stitches);
    values.push_back(0);
  }
  // Pads to 1 + 16 × 99 = 1585 bytes, so unused entries are all zero; the repeat counter makes
  // 1586.
  values.resize(1 + 16 * 99, 0);
  values.push_back(0);  // repeat counter
  machine_->sendFrame(buildMachineFrame('M', "PPN", values));
}

void SimulatedDesignReceiver::sendPatternListPage(const QByteArray& values) {
  machine_->sendFrame(buildMachineFrame(
      'M', "PPM", ByteView(reinterpret_cast<const std::uint8_t*>(values.constData()), static_cast<std::size_t>(values.size()))));
}
