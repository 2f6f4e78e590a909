/*
 * Handles a machine window's 'p' frames by their first one or two letters. It hands the carried
 * bytes to the host's callbacks and keeps the last production block and order record in fixed
 * arrays. Reads go through slice and u8, which give nothing when the frame is too short; such
 * frames go to drop, which writes a debug line. Empty host callbacks are skipped. The order store
 * and the thread-list load may wait, so both are followed by a QPointer check before the service
 * is used again.
 */
#include "lan/production/ProductionService.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <memory>

#include "lan/production/model/UserThreadList.h"

namespace {

Q_LOGGING_CATEGORY(lcProduction, "zorvo.production", QtWarningMsg)

constexpr std::size_t PageNumberOffset = 8;
constexpr std::size_t BlockOffset = 9;
constexpr std::size_t Text1Offset = 11;
// The second text starts where the first one's 128 bytes end: 11 + 128 = 139. An "M" frame
// therefore needs at least 267 bytes.
constexpr std::size_t Text2Offset = 139;
constexpr std::size_t OrderOffset = 9;

}  // namespace

ProductionService::ProductionService(Host host, QObject* parent) : QObject(parent), host_(std::move(host)) {}

// Little-endian at byte 62 of the kept block; 0 if it cannot be read.
std::uint16_t ProductionService::orderBusyWord() const { return le::u16(block_, OrderBusyOffset).value_or(0); }

void ProductionService::drop(const FrameView& frame, const char* why) const {
  qCDebug(lcProduction).noquote() << (host_.caption ? host_.caption() : QString()) << "production frame of"
                                  << frame.size() << "bytes dropped:" << why;
}

void ProductionService::onProductionFrame(const FrameView& received) {
  // Letters and offsets are read from the frame's data part as given by replyData.
  const FrameView frame = replyData(received);
  if (frame.letter(0) == 'P') {
    // A "P" frame needs at least 9 + 512 = 521 bytes.
    const auto record = frame.slice(OrderOffset, OrderRecordSize);
    if (!record) return drop(frame, "too short for an order record");
    // Kept before the store, so orderRecord() shows the latest report even when the store refuses
    // it.
    std::copy(record->begin(), record->end(), order_.begin());
    // The store tries again for a while with the event loop running: the window may go meanwhile.
    QPointer<ProductionService> self(this);
    // Read once, so the store and the timer get the same name.
    const QString caption = host_.caption ? host_.caption() : QString();
    if (host_.storeOrderProgress) host_.storeOrderProgress(caption, order_);
    if (!self) return;
    // The timer and the refresh are skipped if the service was destroyed during the store.
    if (host_.startOrderTimer) host_.startOrderTimer(caption);
    if (host_.refreshProductionMain) host_.refreshProductionMain();
    return;
  }
  if (frame.letter(0) != 'C') return drop(frame, "unknown letters");
  switch (frame.letter(1)) {
    case 'S': {
      // The page number is one byte; SendThreadListPage rejects pages of 10 or more.
      const auto page = frame.u8(PageNumberOffset);
      if (!page) return drop(frame, "no page number");
      SendThreadListPage(*page);
      return;
    }
    case 'C': {
      const auto block = frame.slice(BlockOffset, BlockSize);
      if (!block) return drop(frame, "too short for the production block");
      // The whole kept block, not the frame slice, goes to the host.
      std::copy(block->begin(), block->end(), block_.begin());
      if (host_.setProductionBlock) host_.setProductionBlock(host_.caption ? host_.caption() : QString(), block_);
      if (host_.refreshProductionMain) host_.refreshProductionMain();
      return;
    }
    // Accepted without a trace line.
    case 'W':
      return;
    case 'M': {
      const auto text1 = frame.slice(Text1Offset, TextSize);
      const auto text2 = frame.slice(Text2Offset, TextSize);
      if (!text1 || !text2) return drop(frame, "too short for the production texts");
      if (host_.setProductionTexts) host_.setProductionTexts(*text1, *text2);
      return;
    }
    default:
      return drop(frame, "unknown letters");
  }
}

void ProductionService::SendThreadListPage(std::size_t page) {
  // Such a page gets no reply and no trace line.
  if (page >= userthreads::PageCount) return;
  // A list that cannot be read goes out as free slots.
  auto table = std::make_unique<UserThreadTable>();
  // Zero-filled first, so a missing or unreadable list file sends records of zeros.
  table->fill(0);
  QPointer<ProductionService> self(this);
  if (const auto file = host_.threadListFile ? host_.threadListFile() : std::nullopt)
    LoadUserThreadList(*file, *table, host_.wait, host_.clock);
  // The page is sent only if the service survived the load and a send callback is set.
  if (self && host_.send) host_.send(ByteView(threadListPageFrame(*table, page)));
}
