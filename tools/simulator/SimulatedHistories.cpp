/*
 * Answers the PC's history requests for a simulated machine from tables held at fixed sizes. Each
 * setter cuts or pads its table with sized() when storing it. frameFromPc filters the PC's frames
 * and logs each history request, and answer() builds the values that reply() wraps into a machine
 * 'I' frame with the letters '%' and a reply letter. The detailed history is handed out one record
 * per request through the detailedSent_ cursor, which the setters, the delete frame and the final
 * "END" reset to the first record.
 */
#include "tools/simulator/SimulatedHistories.h"

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

// Reinterprets the QByteArray's chars as unsigned bytes for the protocol helpers; the view is only
// usable while the array is alive and unchanged.
ByteView viewOf(const QByteArray& bytes) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

// Always returns exactly size bytes: longer input is cut, and shorter input is padded with zeros,
// so a 10-byte record sized to 64 gets 54 NUL bytes appended.
QByteArray sized(const QByteArray& bytes, int size) {
  QByteArray out = bytes.left(size);
  out.append(QByteArray(size - out.size(), '\0'));
  return out;
}

// Stores value as a little-endian 16-bit number, so 1000 gives 0xE8 then 0x03; the caller must
// keep at + 1 inside bytes.
void put16(QByteArray& bytes, int at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A time stamp of 14 Dec 2026 (a Monday) at the given minute of the day.
QByteArray timeAt(int minuteOfDay) {
  // Minutes past a day's length wrap only the hour: 1530 gives hour 25 % 24 = 1 and minute 30.
  const int hour = (minuteOfDay / 60) % 24;
  const char stamp[] = {20, 12, 14, 26, 1, static_cast<char>(hour), static_cast<char>(minuteOfDay % 60), 0};
  return QByteArray(stamp, 8);
}

QByteArray madeUpRecord(int number) {
  QByteArray record(SimulatedHistories::RecordSize, '\0');
  put16(record, 0, number);
  put16(record, 2, 1);                          // user ID
  record.replace(4, 8, QByteArray("OPERATOR"));  // user name (16 bytes, NUL-padded)
  put16(record, 20, 3);                         // design ID
  put16(record, 22, 1);                         // output
  record.replace(24, 8, QByteArray("DESIGN01"));
  record[32] = static_cast<char>(1000 & 0xFF);  // stitches
  record[33] = static_cast<char>(1000 >> 8);
  // Record n starts ten minutes after record n - 1, from minute 480, and ends nine minutes later:
  // record 3 starts at minute 500 (08:20) and ends at 08:29.
  const int start = 8 * 60 + 10 * (number - 1);
  record.replace(36, 8, timeAt(start));
  record.replace(44, 8, timeAt(start + 9));
  return record;
}

// Reply values start at byte 9; the histories' data at byte 10 or 11.
constexpr char Pad = '\0';

}  // namespace

// The machine is the QObject parent, so this object is deleted with it. frameReceived delivers
// every frame from the PC, including those meant for other handlers, so frameFromPc filters them.
SimulatedHistories::SimulatedHistories(SimulatedMachine* machine) : QObject(machine), machine_(machine) {
  connect(machine, &SimulatedMachine::frameReceived, this, &SimulatedHistories::frameFromPc);
}

// Each record is cut or padded to RecordSize, and the request cursor goes back to the first
// record.
void SimulatedHistories::setDetailedRecords(const QList<QByteArray>& records) {
  records_.clear();
  for (const QByteArray& record : records) records_.append(sized(record, RecordSize));
  detailedSent_ = 0;
}

void SimulatedHistories::setGeneratedRecords(int count) {
  records_.clear();
  for (int i = 1; i <= count; ++i) records_.append(madeUpRecord(i));
  detailedSent_ = 0;
}

void SimulatedHistories::setSampleHistories(int records) {
  setGeneratedRecords(records);
  QByteArray power;
  for (int period = 0; period < 3; ++period) {
    // Each power entry is 20 bytes: a start stamp, an end stamp and a little-endian 32-bit stitch
    // count. Period 1 runs from minute 600 (10:00) to minute 750 (12:30) with 21000 stitches, and
    // setPowerHistory pads the 60 bytes to PowerSize.
    QByteArray entry = timeAt(7 * 60 + period * 180) + timeAt(7 * 60 + period * 180 + 150);
    const int stitches = 20000 + 1000 * period;
    for (int i = 0; i < 4; ++i) entry.append(static_cast<char>((stitches >> (8 * i)) & 0xFF));
    power.append(entry);
  }
  setPowerHistory(power);
  QByteArray breaks(BreakTableSize, '\0');
  // The table has 16 needle slots per head, so head h, needle n sits at byte 2 * (h * 16 + n);
  // head 1, needle 3 gets (2 * 3) % 5 = 1 break.
  for (int head = 0; head < 4; ++head)
    for (int needle = 0; needle < 9; ++needle) put16(breaks, 2 * (head * 16 + needle), (head + 1) * needle % 5);
  setThreadBreaks(4, 9, breaks);
  QByteArray counts(ErrorCountsSize, '\0');
  QByteArray codes(ErrorCodesSize, '\0');
  QByteArray times(ErrorTimesSize, '\0');
  // The log holds codes 12, 60 and 12 at 09:00, 09:17 and 09:34, and the counts table, indexed by
  // code, agrees with it: two for code 12 and one for code 60.
  const int errors[] = {12, 60, 12};
  for (int i = 0; i < 3; ++i) {
    codes[i] = static_cast<char>(errors[i]);
    times.replace(8 * i, 8, timeAt(9 * 60 + 17 * i));
  }
  put16(counts, 2 * 12, 2);
  put16(counts, 2 * 60, 1);
  setErrorHistory(counts, codes, times);
}

void SimulatedHistories::setPowerHistory(const QByteArray& entries) { power_ = sized(entries, PowerSize); }

void SimulatedHistories::setThreadBreaks(std::uint8_t heads, std::uint8_t needles, const QByteArray& table) {
  heads_ = heads;
  needles_ = needles;
  breaks_ = sized(table, BreakTableSize);
}

void SimulatedHistories::setErrorHistory(const QByteArray& counts, const QByteArray& codes, const QByteArray& times) {
  errorCounts_ = sized(counts, ErrorCountsSize);
  errorCodes_ = sized(codes, ErrorCodesSize);
  errorTimes_ = sized(times, ErrorTimesSize);
}

void SimulatedHistories::frameFromPc(const QByteArray& frame) {
  const FrameView view(viewOf(frame));
  // Frames the machine itself sent are ignored.
  if (view.isFromMachine()) return;
  if (view.type() == 'R' && view.letter(0) == 'R') {
    const std::uint8_t letter = view.letter(1);
    if (letter != 'U' && letter != 'X' && letter != 'Y' && letter != 'Z') return;
    // The request letter and its sub-letter are logged and signalled even when answering is
    // switched off.
    const QByteArray letters = frame.mid(7, 2);
    requests_.append(letters);
    emit historyRequested(letters);
    if (answer_) answer(static_cast<char>(letter), view.letter(2));
    return;
  }
  // Deleting the detailed history leaves it empty, so the next "RU" is answered with "END" at
  // once.
  if (view.type() == 'I' && view.letter(0) == '%' && view.letter(1) == 'R' && view.letter(2) == 'D') {
    records_.clear();
    detailedSent_ = 0;
  }
}

// machine_ is a QPointer, so nothing is sent once the machine is gone. The values are copied so
// that the short-reply option can drop the last byte without touching the caller's data; an empty
// reply is sent unchanged.
void SimulatedHistories::reply(char letter, const QByteArray& values) {
  if (!machine_) return;
  QByteArray out = values;
  if (shortReplies_ && !out.isEmpty()) out.chop(1);
  const char letters[] = {'%', letter};
  machine_->sendFrame(buildMachineFrame('I', std::string_view(letters, 2), viewOf(out)));
}

void SimulatedHistories::answer(char letter, std::uint8_t sub) {
  switch (letter) {
    case 'U':
      // Records are served in order, one per "RU": with two records the replies are record 1,
      // record 2, "END", then record 1 again.
      if (detailedSent_ < records_.size()) {
        reply('D', QByteArray(1, Pad) + records_[detailedSent_++]);
      } else {
        detailedSent_ = 0;  // the next request starts from the first record again
        reply('D', QByteArray(1, Pad) + QByteArray("END"));
      }
      return;
    case 'X': reply('H', QByteArray(1, Pad) + sized(power_, PowerSize)); return;
    case 'Y': {
      QByteArray values;
      values.append(static_cast<char>(heads_));
      values.append(static_cast<char>(needles_));
      values.append(sized(breaks_, BreakTableSize));
      reply('I', values);
      return;
    }
    case 'Z': {
      // "RZA" maps to part 2 and "RZB" to part 3; any other sub-letter, 0xFF included, maps to
      // part 1.
      const int part = sub == 'A' ? 2 : sub == 'B' ? 3 : 1;
      // The left-out part gets no reply at all, not an empty one.
      if (part == leftOutPart_) return;
      const QByteArray& data = part == 1   ? sized(errorCounts_, ErrorCountsSize)
                               : part == 2 ? sized(errorCodes_, ErrorCodesSize)
                                           : sized(errorTimes_, ErrorTimesSize);
      // A part reply carries the pad byte, then the part number, then that part's fixed-size
      // table.
      QByteArray values(1, Pad);
      values.append(static_cast<char>(part));
      values.append(data);
      reply('J', values);
      return;
    }
    default: return;
  }
}
