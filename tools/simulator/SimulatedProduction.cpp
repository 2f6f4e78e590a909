/*
 * Plays the production side of a simulated machine: it sends production frames of type 'p',
 * listens to the PC's 'p' frames, and reports orders as done after a design transfer. A frame from
 * the PC either asks for the production texts ("CESPD") or delivers a thread list page ("CS").
 * Each page is stored, and when following is on it leads to a request for the next page, up to
 * page 9. When a SimulatedDesignReceiver is linked, each finished design whose sidecar carries the
 * production mark yields its order record, which is sent back with its pieces done set to its
 * quantity.
 */
#include "tools/simulator/SimulatedProduction.h"

#include <QTimer>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "tools/simulator/SimulatedDesignReceiver.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

// Where a production send marks the sidecar block, and what of the order travels in it.
constexpr int MarkFlag = 191;
constexpr int MarkName = 240;
const QByteArray MarkNameText("@PRODUCT");
constexpr int MarkOrder = 640;
constexpr int OrderBytesSent = 128;
constexpr int Quantity = 52;
constexpr int PiecesDone = 54;
// The page frame as the machine takes it (from its first 'U'): 'U' '<' 'U' 'p', length,
// 'C' 'S' k, records, 0D 00.
constexpr int PageRecordsOffset = 9;
constexpr int LastPage = 9;

ByteView viewOf(const QByteArray& bytes) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

QByteArray sized(const QByteArray& bytes, int size) {
  QByteArray out = bytes.left(size);
  out.append(QByteArray(size - out.size(), '\0'));
  return out;
}

}  // namespace

// The machine is the QObject parent, so this object is deleted with it.
SimulatedProduction::SimulatedProduction(SimulatedMachine* machine) : QObject(machine), machine_(machine) {
  connect(machine, &SimulatedMachine::frameReceived, this, &SimulatedProduction::frameFromPc);
}

void SimulatedProduction::requestThreadListPage(std::uint8_t page) {
  const char letters[] = {'C', 'S', static_cast<char>(page)};
  // A page request carries only its three letters and no values.
  machine_->sendFrame(buildMachineFrame('p', std::string_view(letters, 3), {}));
}

void SimulatedProduction::sendProductionBlock(const QByteArray& block) {
  machine_->sendFrame(buildMachineFrame('p', "CC", viewOf(sized(block, BlockSize))));
}

void SimulatedProduction::sendOrderBusy(std::uint16_t busy) {
  QByteArray block(BlockSize, '\0');
  // busy is stored little-endian at bytes 62 and 63: 0x0102 puts 0x02 at 62 and 0x01 at 63.
  block[62] = static_cast<char>(busy & 0xFF);
  block[63] = static_cast<char>(busy >> 8);
  sendProductionBlock(block);
}

void SimulatedProduction::sendProductionTexts(const QByteArray& text1, const QByteArray& text2) {
  // Two zero bytes come before the texts, and each text is cut or padded to TextSize.
  const QByteArray values = QByteArray(2, '\0') + sized(text1, TextSize) + sized(text2, TextSize);
  machine_->sendFrame(buildMachineFrame('p', "CM", viewOf(values)));
}

// From now on, each "CESPD" request is answered with these texts.
void SimulatedProduction::setAnswerTexts(const QByteArray& text1, const QByteArray& text2) {
  answerTexts_ = true;
  text1_ = text1;
  text2_ = text2;
}

void SimulatedProduction::sendWorkEnd() { machine_->sendFrame(buildMachineFrame('p', "CW", {})); }

void SimulatedProduction::sendOrderProgress(const QByteArray& orderRecord) {
  machine_->sendFrame(buildMachineFrame('p', "P", viewOf(sized(orderRecord, OrderRecordSize))));
}

void SimulatedProduction::sendProductionFrame(const QByteArray& letters, const QByteArray& values) {
  machine_->sendFrame(buildMachineFrame(
      'p', std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())), viewOf(values)));
}

void SimulatedProduction::reportOrdersDone(SimulatedDesignReceiver* receiver, int delayMilliseconds) {
  // Only one receiver is followed. The previous receiver's connections to this object are dropped
  // first, and a null receiver turns reporting off.
  if (receiver_) receiver_->disconnect(this);
  receiver_ = receiver;
  reportDelay_ = delayMilliseconds;
  reportDone_ = receiver != nullptr;
  if (receiver) connect(receiver, &SimulatedDesignReceiver::designReceived, this, &SimulatedProduction::designArrived);
}

void SimulatedProduction::frameFromPc(const QByteArray& frame) {
  const FrameView view(viewOf(frame));
  if (view.isFromMachine() || view.type() != 'p') return;
  // The request is matched on the five bytes from offset 6, where the letters start, rather than
  // through the view.
  if (frame.mid(6, 5) == "CESPD") {
    ++infoRequests_;
    emit productionInfoRequested();
    if (answerTexts_) sendProductionTexts(text1_, text2_);
    return;
  }
  // A page frame shorter than the records offset is ignored; one that ends early keeps only the
  // records present, because mid() clips.
  if (view.hasLetters("CS") && frame.size() >= PageRecordsOffset) {
    Page page;
    page.number = view.letter(2);
    page.records = frame.mid(PageRecordsOffset, PageRecords);
    pages_.append(page);
    emit pageReceived(page.number);
    // Following stops after page 9, so a chain of requests started by the machine never asks past
    // LastPage.
    if (followPages_ && page.number < LastPage) requestThreadListPage(static_cast<std::uint8_t>(page.number + 1));
  }
}

void SimulatedProduction::designArrived() {
  if (!reportDone_ || !receiver_) return;
  const QByteArray sidecar = receiver_->sidecar();
  // The sidecar must have at least 768 bytes (640 + 128), byte 191 equal to 1, and "@PRODUCT" at
  // byte 240; any other design is not a production order and is ignored.
  if (sidecar.size() < MarkOrder + OrderBytesSent || sidecar[MarkFlag] != 1 ||
      sidecar.mid(MarkName, MarkNameText.size()) != MarkNameText)
    return;
  QByteArray order = sidecar.mid(MarkOrder, OrderBytesSent);
  orders_.append(order);
  emit orderReceived(order);
  // The 128 bytes sent are padded to a full order record, and then the quantity's two bytes at 52
  // are copied to the pieces done at 54, so the order reads as finished.
  order = sized(order, OrderRecordSize);
  order[PiecesDone] = order[Quantity];
  order[PiecesDone + 1] = order[Quantity + 1];
  if (reportDelay_ <= 0) {
    sendOrderProgress(order);
    return;
  }
  // The order is captured by value, so the delayed report sends this order even if another design
  // arrives before the timer fires.
  QTimer::singleShot(reportDelay_, this, [this, order] { sendOrderProgress(order); });
}
