#pragma once
// The machine's side of the four histories of the listed machine types, for a SimulatedMachine:
// it answers the history requests R "RU" (detailed, one "%D" record per request, then "END"),
// "RX" (simple, "%H" with 11 entries), "RY" (thread breaks, "%I") and "RZ" (errors, "%J" in
// three parts: "RZ" 0xFF gives part 1, "RZA" part 2, "RZB" part 3); a delete of the detailed
// history (I '%' 'R' 'D') empties its records. It can leave one error part out and send every
// reply one byte short. (The production summary, the reset and log clear frames the PC sends
// are SimulatedProductionDetail's.)

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstdint>

class SimulatedMachine;

class SimulatedHistories : public QObject {
  Q_OBJECT
 public:
  static constexpr int RecordSize = 64;
  static constexpr int PowerSize = 220;          // 11 entries of 20 bytes
  static constexpr int BreakTableSize = 2048;    // 64 heads × 16 needles, uint16
  static constexpr int ErrorCountsSize = 512;    // 256 × uint16
  static constexpr int ErrorCodesSize = 256;
  static constexpr int ErrorTimesSize = 800;     // 100 time stamps of 8 bytes

  // Listens to the machine's frames; lives as long as the machine.
  explicit SimulatedHistories(SimulatedMachine* machine);

  // The detailed history: these records (64 bytes each, padded or cut), one per request.
  void setDetailedRecords(const QList<QByteArray>& records);
  // n records made up: No. 1 to n, user 1 "OPERATOR", design 3 "DESIGN01", output 1, 1000
  // stitches, each job ten minutes on 14 Dec 2026 from 08:00 on.
  void setGeneratedRecords(int count);
  int detailedRecordsSent() const { return detailedSent_; }
  // A machine that has worked a while: `records` jobs of the detailed history, three power-on
  // periods, 4 heads of 9 needles with a few thread breaks, three errors in its log.
  void setSampleHistories(int records);
  void setPowerHistory(const QByteArray& entries);
  void setThreadBreaks(std::uint8_t heads, std::uint8_t needles, const QByteArray& table);
  void setErrorHistory(const QByteArray& counts, const QByteArray& codes, const QByteArray& times);
  // The error history's part 1, 2 or 3 is never sent (0: all are).
  void setLeftOutErrorPart(int part) { leftOutPart_ = part; }
  // Every history reply goes out one byte short.
  void setShortReplies(bool shortReplies) { shortReplies_ = shortReplies; }
  // Answer the history requests (on by default).
  void setAnswerRequests(bool answer) { answer_ = answer; }

  // The history requests received: letter and sub-letter ("U\xFF", "ZA"), in order.
  const QList<QByteArray>& requests() const { return requests_; }

 signals:
  void historyRequested(const QByteArray& letters);

 private:
  void frameFromPc(const QByteArray& frame);
  void answer(char letter, std::uint8_t sub);
  void reply(char letter, const QByteArray& values);

  QPointer<SimulatedMachine> machine_;
  QList<QByteArray> records_;
  int detailedSent_ = 0;
  QByteArray power_;
  std::uint8_t heads_ = 0;
  std::uint8_t needles_ = 0;
  QByteArray breaks_;
  QByteArray errorCounts_;
  QByteArray errorCodes_;
  QByteArray errorTimes_;
  int leftOutPart_ = 0;
  bool shortReplies_ = false;
  bool answer_ = true;
  QList<QByteArray> requests_;
};
