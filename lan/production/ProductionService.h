#pragma once
// The production-control service of one machine window: what the window does with its
// machine's production frames of type 'p' while production control is on.
//   "CS" k  the machine asks for page k (0 to 9) of the user thread list: it gets the page
//           (records 100k to 100k + 99; a list that cannot be read goes out as zeros);
//   "CC"    the production block, 128 bytes from byte 9, kept (its u16 at +62 is the
//           machine's order-busy word);
//   "CW"    nothing;
//   "CM"    the two production texts, 128 bytes from byte 11 and from byte 139, handed to the
//           window (they end its "CESPD" requests);
//   "P"     order progress: the 512-byte order record from byte 9 is kept, stored in the
//           order's file and the window's order feed is started.
// A frame too short for what it carries is dropped with a trace line, never read past its end.
// "CC" and "P" tell the production main window to show the news.

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/core/BoundedRetry.h"
#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"

class ProductionService : public QObject {
  Q_OBJECT
 public:
  static constexpr std::size_t BlockSize = 128;
  static constexpr std::size_t TextSize = 128;
  static constexpr std::size_t OrderRecordSize = 512;
  static constexpr std::size_t OrderBusyOffset = 62;
  using ProductionBlock = std::array<std::uint8_t, BlockSize>;
  using OrderRecord = std::array<std::uint8_t, OrderRecordSize>;

  // What the service needs of its window and of the program.
  struct Host {
    // The window's caption (the machine's name), for trace lines and the order's file.
    std::function<QString()> caption;
    // Sends a frame to the window's machine.
    std::function<void(ByteView frame)> send;
    // The window keeps the texts (a text counts as empty while its first byte is 0).
    std::function<void(ByteView text1, ByteView text2)> setProductionTexts;
    // Stores the progress of the order record in the order's file (the window's caption
    // names the file; a record of another machine is refused there).
    std::function<void(const QString& caption, ByteView orderRecord)> storeOrderProgress;
    // The machine's production block goes to the window's order feed (its order-busy word).
    std::function<void(const QString& caption, ByteView block)> setProductionBlock;
    // Starts the window's order feed (5 s).
    std::function<void(const QString& caption)> startOrderTimer;
    // The production main window shows the machines' news again (nothing while none is open).
    std::function<void()> refreshProductionMain;
    // The user thread list file; none without a production folder.
    std::function<std::optional<std::filesystem::path>()> threadListFile;
    // The wait between tries of the thread-list read, and its clock.
    RetryWait wait;
    RetryClock clock;
  };

  explicit ProductionService(Host host, QObject* parent = nullptr);

  // A frame of type 'p' from the window's machine.
  void onProductionFrame(const FrameView& frame);

  const ProductionBlock& productionBlock() const { return block_; }
  std::uint16_t orderBusyWord() const;
  // The last order record the machine reported ("P").
  const OrderRecord& orderRecord() const { return order_; }

  // Sends page k of the user thread list; nothing for a page above 9.
  void SendThreadListPage(std::size_t page);

 private:
  void drop(const FrameView& frame, const char* why) const;

  Host host_;
  ProductionBlock block_{};
  OrderRecord order_{};
};
