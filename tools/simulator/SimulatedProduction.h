#pragma once
// The machine's side of production control, for a SimulatedMachine: it sends the production
// frames of type 'p' (thread-list page requests "CS", the production block "CC", the two
// production texts "CM", "CW", and order progress 'P' with a 512-byte order record), keeps the
// thread-list pages and the "CESPD" requests the PC sends, and can report an order finished
// once the design of a production send has arrived.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstdint>

class SimulatedDesignReceiver;
class SimulatedMachine;

class SimulatedProduction : public QObject {
  Q_OBJECT
 public:
  // Listens to the machine's frames; lives as long as the machine.
  explicit SimulatedProduction(SimulatedMachine* machine);

  static constexpr int OrderRecordSize = 512;
  static constexpr int BlockSize = 128;
  static constexpr int TextSize = 128;
  static constexpr int PageRecords = 3200;

  // 'p' "CS" with the page number in byte 8.
  void requestThreadListPage(std::uint8_t page);
  // 'p' "CC": 128 bytes from byte 9 (shorter blocks are padded with 0). The order-busy word is
  // the u16 at offset 62 of the block.
  void sendProductionBlock(const QByteArray& block);
  void sendOrderBusy(std::uint16_t busy);
  // 'p' "CM": two bytes, then text 1 from byte 11 and text 2 from byte 139 (128 bytes each).
  void sendProductionTexts(const QByteArray& text1, const QByteArray& text2);
  // Answer each "CESPD" request with these texts ("CM"); none until set.
  void setAnswerTexts(const QByteArray& text1, const QByteArray& text2);
  // 'p' "CW".
  void sendWorkEnd();
  // 'p' 'P': the order record (512 bytes, padded or cut) from byte 9.
  void sendOrderProgress(const QByteArray& orderRecord);
  // A 'p' frame with the values as given (a machine that sends too little, or too much).
  void sendProductionFrame(const QByteArray& letters, const QByteArray& values);

  // Thread-list pages received from the PC, in order: page number and its 3200 record bytes.
  struct Page {
    int number = 0;
    QByteArray records;
  };
  const QList<Page>& pagesReceived() const { return pages_; }
  int productionInfoRequests() const { return infoRequests_; }

  // Once the design of a production send (its sidecar marked "@PRODUCT") has arrived, report
  // the order finished: a 'P' frame with the order's first 128 bytes as the sidecar carried
  // them and pieces done (+54) set to the quantity (+52). Off by default.
  void reportOrdersDone(SimulatedDesignReceiver* receiver, int delayMilliseconds = 0);
  // Once page k (below 9) of the thread list arrives, ask for page k + 1, as a machine does after
  // the PC has sent it page 0. Off by default.
  void setRequestFollowingPages(bool request) { followPages_ = request; }

  // The order records taken from the production sends received, in order (128 bytes each).
  const QList<QByteArray>& ordersReceived() const { return orders_; }

 signals:
  void pageReceived(int number);
  void productionInfoRequested();
  void orderReceived(const QByteArray& order);

 private:
  void frameFromPc(const QByteArray& frame);
  void designArrived();

  QPointer<SimulatedMachine> machine_;
  QPointer<SimulatedDesignReceiver> receiver_;
  int reportDelay_ = 0;
  bool reportDone_ = false;
  bool followPages_ = false;
  bool answerTexts_ = false;
  QByteArray text1_;
  QByteArray text2_;
  QList<Page> pages_;
  QList<QByteArray> orders_;
  int infoRequests_ = 0;
};
