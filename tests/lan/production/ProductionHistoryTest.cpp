// The history records read from machine bytes written out by hand, the window's history data
// with its bounds, and the time arithmetic (day numbers, differences, time texts).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lan/production/model/ProductionHistory.h"

namespace {

// Builds a timestamp without the weekday byte, which keeps its default; century and yearInCentury
// combine as year() shows in the next test (20 and 16 give 2016).
HistoryTimestamp stamp(std::uint8_t century, std::uint8_t month, std::uint8_t day, std::uint8_t year,
                       std::uint8_t hour, std::uint8_t minute, std::uint8_t second) {
  HistoryTimestamp t;
  t.century = century;
  t.month = month;
  t.day = day;
  t.yearInCentury = year;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// Each int is narrowed to one byte, so literals such as 0xFF can be written as plain numbers;
// anything above 255 would wrap.
Bytes bytesOf(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Appends the whole of b after a so a record can be assembled field by field in reading order.
Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Copies only the characters and adds no terminator, so a name can fill its fixed-width field to
// the last byte.
void appendText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// A power-off record whose names fill their fields without a NUL, every number chosen so that a
// field read at the wrong offset, width or signedness shows.
Bytes powerOffRecordBytes() {
  // Multi-byte numbers are little-endian: 0x02, 0x01 reads as 0x0102 = 258. The fields sit at
  // offsets 0, 2, 4 (user name, 16), 20, 22, 24 (design name, 8), 32, 36 (start), 44 (end), 52,
  // 54, 56 and 60, for 64 bytes in all.
  Bytes b = bytesOf({0x02, 0x01, 0xFF, 0x00});            // No. 258, user ID 255
  appendText(b, "OPERATOR-SIXTEEN");                      // 16 bytes, no NUL
  // Output is 0xFFFE, which gives -2 only if the field is read as signed 16-bit.
  b += bytesOf({0x07, 0x00, 0xFE, 0xFF});                 // design ID 7, output -2
  appendText(b, "ABCDEFGH");                              // 8 bytes, no NUL
  b += bytesOf({0x78, 0x56, 0x34, 0x12});                 // stitches 0x12345678
  // Start and end differ by 1 h 15 min 30 s, so a swapped or shifted timestamp changes the
  // formatted text.
  b += bytesOf({20, 3, 15, 16, 2, 9, 30, 0});             // start
  b += bytesOf({20, 3, 15, 16, 2, 10, 45, 30});           // end
  // Read big-endian, these would give 768 breaks and 1 error instead of 3 and 256.
  b += bytesOf({0x03, 0x00, 0x00, 0x01});                 // breaks 3, errors 256
  b += bytesOf({0x2C, 0x01, 0x00, 0x00});                 // pause 300 s
  // The top bit is set, so a signed read would turn the counter negative.
  b += bytesOf({0x01, 0x00, 0x00, 0x80});                 // counter 0x80000001
  return b;
}

}  // namespace

TEST(ProductionHistory, TimestampReadFromItsEightBytes) {
  // The byte order is century, month, day, yearInCentury, weekday, hour, minute, second.
  const Bytes bytes = bytesOf({20, 3, 15, 16, 2, 9, 30, 0});
  const auto t = readHistoryTimestamp(bytes);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year(), 2016);
  EXPECT_EQ(t->month, 3);
  EXPECT_EQ(t->day, 15);
  EXPECT_EQ(t->weekday, 2);
  EXPECT_EQ(FormatTimestamp(*t), "2016/03/15 09:30:00");
  EXPECT_TRUE(t->hasTime());
  // From offset 1 only seven bytes remain, so the read fails instead of running past the end.
  EXPECT_FALSE(readHistoryTimestamp(bytes, 1));
}

TEST(ProductionHistory, TimestampTexts) {
  struct Case {
    HistoryTimestamp time;
    const char* text;
  } cases[] = {
      {stamp(20, 1, 2, 3, 4, 5, 6), "2003/01/02 04:05:06"},
      {stamp(0, 0, 0, 0, 0, 0, 0), "0000/00/00 00:00:00"},
      {stamp(19, 12, 31, 99, 23, 59, 59), "1999/12/31 23:59:59"},
      // Bytes beyond two digits are written whole.
      {stamp(255, 1, 1, 100, 0, 0, 0), "255100/01/01 00:00:00"},
  };
  // Each field is zero-padded to two digits. A century of 255 and a yearInCentury of 100 are
  // printed in full and run together as "255100".
  for (const auto& c : cases) EXPECT_EQ(FormatTimestamp(c.time), c.text);
}

TEST(ProductionHistory, DayNumbers) {
  struct Case {
    int y, m, d;
    std::uint32_t day;
  } cases[] = {
      {2000, 1, 1, 730119},   {1999, 12, 31, 730119}, {2016, 0, 15, 730119}, {2016, 3, 0, 730119},
      {2000, 3, 1, 730179},   // 31 days of January, 29 of February in 2000
      {2001, 1, 1, 730485},   // 2000 has 366 days
      {2100, 3, 1, 766703},   // 25 leap years from 2000 to 2099: 36525 days, then 31 + 28
  };
  // The first four cases show that a date before 2000, month 0 and day 0 all give 730119, the same
  // as 1 January 2000. 2100-03-01 is 730119 + 36525 + 59 = 766703.
  for (const auto& c : cases) EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
  // 2100 is not a leap year, so 28 February to 1 March is one day. In 2024 the same span crosses
  // 29 February and gives two.
  EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1u);
  EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2u);
}

TEST(ProductionHistory, SecondsBetweenTimes) {
  struct Case {
    const char* name;
    HistoryTimestamp from, to;
    std::uint32_t seconds;
  } cases[] = {
      {"same minute", stamp(20, 3, 15, 16, 9, 30, 0), stamp(20, 3, 15, 16, 9, 30, 42), 42},
      {"over an hour", stamp(20, 3, 15, 16, 9, 30, 0), stamp(20, 3, 15, 16, 10, 45, 30), 4530},
      {"over midnight", stamp(20, 12, 31, 16, 23, 59, 50), stamp(20, 1, 1, 17, 0, 0, 5), 15},
      {"over a leap day", stamp(20, 2, 28, 16, 12, 0, 0), stamp(20, 3, 1, 16, 12, 0, 0), 2 * 86400},
      {"end before start", stamp(20, 3, 15, 16, 10, 0, 0), stamp(20, 3, 15, 16, 9, 0, 0), 0},
      {"end a few seconds before start", stamp(20, 3, 15, 16, 9, 30, 40), stamp(20, 3, 15, 16, 9, 30, 10), 0},
      {"month 0 is midnight of 1 January 2000", stamp(20, 0, 9, 16, 0, 0, 0), stamp(20, 1, 2, 0, 0, 0, 10),
       86410},
      {"empty start", HistoryTimestamp{}, stamp(20, 1, 1, 0, 1, 0, 0), 3600},
      {"beyond 32 bits", HistoryTimestamp{}, stamp(99, 12, 31, 99, 0, 0, 0), 0xFFFFFFFFu},
  };
  // An end before its start gives 0, not a wrapped value. The all-zero start counts as midnight of
  // 1 January 2000, so one hour later gives 3600. From 2000 to 9999 the difference passes 2^32
  // seconds and is held at 0xFFFFFFFF. "over midnight" crosses into the next year and still gives
  // 15.
  for (const auto& c : cases) EXPECT_EQ(SecondsBetween(c.from, c.to), c.seconds) << c.name;
}

TEST(ProductionHistory, ElapsedTimeUnits) {
  // 400 days, 3 hours, 4 minutes and 5 seconds.
  const HistoryTimestamp from = stamp(20, 1, 1, 16, 0, 0, 0);
  const HistoryTimestamp to = stamp(20, 2, 4, 17, 3, 4, 5);
  // 2016 is a leap year, so 2016-01-01 to 2017-01-01 is 366 days, plus 34 days to 4 February,
  // making 400.
  const std::uint32_t seconds = 400u * 86400 + 3 * 3600 + 4 * 60 + 5;
  struct Case {
    int unit;
    std::uint32_t value;
  } cases[] = {{0, seconds},        {1, seconds / 60},       {2, 400 * 24 + 3},
               {3, 400},            {4, 13},                 {5, 1},
               {6, seconds},        {-1, seconds}};
  // The cases show units 0 to 5 as seconds, minutes, hours, days, 30-day months and 360-day years:
  // 400 / 30 = 13 and 400 / 360 = 1, both truncated. Units 6 and -1 fall back to seconds.
  for (const auto& c : cases) EXPECT_EQ(ElapsedTime(c.unit, from, to), c.value) << c.unit;

  // Each unit's whole length from the start of 2016, and a second less: 30 days (Jan 31) and
  // 360 days (Dec 26, 2016 being a leap year).
  const struct {
    HistoryTimestamp to;
    int unit;
    std::uint32_t value;
  } bounds[] = {
      {stamp(20, 1, 1, 16, 0, 1, 0), 1, 1},    {stamp(20, 1, 1, 16, 0, 0, 59), 1, 0},
      {stamp(20, 1, 1, 16, 1, 0, 0), 2, 1},    {stamp(20, 1, 1, 16, 0, 59, 59), 2, 0},
      {stamp(20, 1, 2, 16, 0, 0, 0), 3, 1},    {stamp(20, 1, 1, 16, 23, 59, 59), 3, 0},
      {stamp(20, 1, 31, 16, 0, 0, 0), 4, 1},   {stamp(20, 1, 30, 16, 23, 59, 59), 4, 0},
      {stamp(20, 12, 26, 16, 0, 0, 0), 5, 1},  {stamp(20, 12, 25, 16, 23, 59, 59), 5, 0},
  };
  // An exact unit gives 1 and one second less gives 0, so each unit count is truncated, never
  // rounded.
  for (const auto& b : bounds) EXPECT_EQ(ElapsedTime(b.unit, from, b.to), b.value) << FormatTimestamp(b.to);
}

TEST(ProductionHistory, PowerOffRecordReadFieldByField) {
  const Bytes bytes = powerOffRecordBytes();
  // 64 bytes is the whole record; the read checks its length against this size.
  ASSERT_EQ(bytes.size(), 64u);
  const auto r = readProductionHistoryRecord(bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->number, 258);
  EXPECT_EQ(r->userId, 255);
  // User ID 255 makes this record read as power-off; the next test changes the ID to 268 and it no
  // longer does.
  EXPECT_TRUE(r->isPowerOff());
  EXPECT_FALSE(r->isEmpty());
  EXPECT_EQ(r->userNameBytes(), "OPERATOR-SIXTEEN");
  EXPECT_EQ(r->designId, 7);
  EXPECT_EQ(r->output, -2);
  EXPECT_EQ(r->designNameBytes(), "ABCDEFGH");
  EXPECT_EQ(r->stitches, 0x12345678u);
  EXPECT_EQ(FormatTimestamp(r->start), "2016/03/15 09:30:00");
  EXPECT_EQ(FormatTimestamp(r->end), "2016/03/15 10:45:30");
  EXPECT_EQ(r->threadBreaks, 3);
  EXPECT_EQ(r->errors, 256);
  EXPECT_EQ(r->pauseSeconds, 300u);
  EXPECT_EQ(r->counter, 0x80000001u);

  // One byte short, or starting at offset 1 so that only 63 bytes remain, and no record is read.
  EXPECT_FALSE(readProductionHistoryRecord(Bytes(bytes.begin(), bytes.end() - 1)));
  EXPECT_FALSE(readProductionHistoryRecord(bytes, 1));
}

TEST(ProductionHistory, NamesEndAtNulOrTheirFieldAndShowAsLatin1) {
  Bytes bytes = powerOffRecordBytes();
  // 0x0C, 0x01 is 0x010C = 268, replacing the user ID 255 of the power-off record.
  bytes[2] = 0x0C;                    // a job record of user 268
  bytes[3] = 0x01;
  bytes[4 + 3] = 0xE9;                // "OPE\xE9A", then a NUL
  bytes[4 + 5] = 0;                   // the name ends at its sixth byte
  bytes[24 + 7] = 0xC4;               // the design name's last byte, no NUL after it
  const auto r = readProductionHistoryRecord(bytes);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->isPowerOff());
  EXPECT_EQ(r->userId, 268);
  // The bytes form keeps the raw Latin-1 byte; the text form is UTF-8, where 0xE9 becomes 0xC3
  // 0xA9.
  EXPECT_EQ(r->userNameBytes(), "OPE\xE9" "A");
  EXPECT_EQ(r->userNameText(), "OPE\xC3\xA9" "A");
  // With no NUL in its eight bytes, the design name ends at its field, so the name at 24 cannot
  // run into the stitch count at 32.
  EXPECT_EQ(r->designNameBytes(), "ABCDEFG\xC4");
  EXPECT_EQ(r->designNameText(), "ABCDEFG\xC3\x84");
}

TEST(ProductionHistory, PowerEntriesAndTheirUse) {
  // The entry is the power-on timestamp, the power-off timestamp and a little-endian stitch count:
  // 0x0001E240 = 123456, 20 bytes in all.
  Bytes bytes = bytesOf({20, 3, 15, 16, 2, 9, 30, 0, 20, 3, 15, 16, 2, 17, 0, 5, 0x40, 0xE2, 0x01, 0x00});
  const auto entry = readPowerHistoryEntry(bytes);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->inUse());
  EXPECT_EQ(FormatTimestamp(entry->powerOff), "2016/03/15 17:00:05");
  EXPECT_EQ(entry->stitches, 123456);
  bytes[1] = 0;  // power-on month 0: not in use, whatever else the entry holds
  EXPECT_FALSE(readPowerHistoryEntry(bytes)->inUse());
  // This is the top byte of the stitch count, so a value below zero shows the count is read as
  // signed 32-bit.
  bytes[19] = 0xFF;
  EXPECT_LT(readPowerHistoryEntry(bytes)->stitches, 0);
}

TEST(ProductionHistory, WindowDataStaysWithinItsTables) {
  ProductionHistoryData data;
  // The record table has a fixed 4096 slots even when nothing is stored, and the machine name
  // starts empty.
  EXPECT_EQ(data.records().size(), 4096u);
  EXPECT_EQ(data.reportedMachineNameBytes(), "");

  const Bytes record = powerOffRecordBytes();
  for (int i = 0; i < 4096; ++i) ASSERT_TRUE(data.appendRecord(record)) << i;
  // When the table is full, a further append is refused, and setRecordCount is capped at 4096 as
  // well.
  EXPECT_FALSE(data.appendRecord(record));
  EXPECT_EQ(data.recordCount(), 4096u);
  data.setRecordCount(5000);
  EXPECT_EQ(data.recordCount(), 4096u);
  data.clearRecords();
  EXPECT_EQ(data.recordCount(), 0u);
  // Clearing empties the slots as well as the count, so a stale record cannot show through.
  EXPECT_TRUE(data.record(4095).isEmpty());
  // A 63-byte record is refused without using up a slot.
  EXPECT_FALSE(data.appendRecord(Bytes(63, 1)));
  EXPECT_EQ(data.recordCount(), 0u);

  // The shape is capped at 64 heads and 16 needles. An index at or beyond either cap reads 0
  // instead of reaching past the table.
  data.setBreakShape(200, 40);
  EXPECT_EQ(data.headCount(), 64u);
  EXPECT_EQ(data.needleCount(), 16u);
  EXPECT_EQ(data.breakCount(64, 0), 0);
  EXPECT_EQ(data.breakCount(0, 16), 0);

  // The 16 bytes of the name without a NUL: all 16 kept, nothing after them.
  const Bytes name = bytesOf({'E', 'M', 'B', '-', '1', '6', 'C', 'H', 'A', 'R', 'S', '-', 'N', 'A', 'M', 0xC9, 'X'});
  data.setReportedMachineName(name);
  // Only the first 16 bytes are kept, so the trailing 'X' is dropped. 0xC9 is Latin-1 and becomes
  // 0xC3 0x89 in the text form.
  EXPECT_EQ(data.reportedMachineNameBytes(), "EMB-16CHARS-NAM\xC9");
  EXPECT_EQ(data.reportedMachineNameText(), "EMB-16CHARS-NAM\xC3\x89");
}

TEST(ProductionHistory, WindowDataTablesFromReplyBytes) {
  ProductionHistoryData data;
  // Thread breaks: head 0 needle 1 = 0x0102, head 1 needle 0 (index 16) = 0xFFFF.
  Bytes counts(2048, 0);
  // The counts are 64 × 16 little-endian 16-bit values at byte 2 × (head × 16 + needle), which
  // puts head 0 needle 1 at bytes 2–3.
  counts[2] = 0x02;
  counts[3] = 0x01;
  counts[32] = 0xFF;
  counts[33] = 0xFF;
  ASSERT_TRUE(data.storeBreakCounts(counts));
  EXPECT_EQ(data.breakCount(0, 1), 0x0102);
  EXPECT_EQ(data.breakCount(1, 0), 0xFFFF);
  // A reply one byte short of the full table is refused as a whole.
  EXPECT_FALSE(data.storeBreakCounts(Bytes(2047, 0)));

  // Power history: entry 10 at bytes 200..219.
  Bytes power(220, 0);
  // Entries are 20 bytes each, so 220 bytes hold entries 0 to 10. A non-zero month at 201 marks
  // entry 10 in use, and 216 is its stitch count (200 + 16).
  power[200] = 20;
  power[201] = 7;
  power[216] = 9;
  ASSERT_TRUE(data.storePowerHistory(power));
  EXPECT_TRUE(data.power[10].inUse());
  EXPECT_EQ(data.power[10].stitches, 9);
  EXPECT_FALSE(data.power[9].inUse());
  EXPECT_FALSE(data.storePowerHistory(Bytes(219, 0)));

  // Errors: counts by code, codes and times of the log.
  Bytes errorCounts(512, 0);
  // The error counts are 256 16-bit values, so code 255 is at bytes 510–511.
  errorCounts[510] = 5;
  ASSERT_TRUE(data.storeErrorCounts(errorCounts));
  EXPECT_EQ(data.errorCounts[255], 5);
  Bytes codes(256, 0);
  codes[99] = 42;
  ASSERT_TRUE(data.storeErrorCodes(codes));
  EXPECT_EQ(data.errorCodes[99], 42);
  Bytes times(800, 0);
  // Error times are 100 eight-byte timestamps; entry 99 starts at 792, and 793 is its month.
  times[792] = 20;
  times[793] = 12;
  ASSERT_TRUE(data.storeErrorTimes(times));
  EXPECT_EQ(data.errorTimes[99].month, 12);
  EXPECT_FALSE(data.storeErrorTimes(Bytes(799, 0)));
  // Clearing resets all three error tables together.
  data.clearErrors();
  EXPECT_EQ(data.errorCounts[255], 0);
  EXPECT_EQ(data.errorCodes[99], 0);
  EXPECT_FALSE(data.errorTimes[99].hasTime());
}

TEST(ProductionHistory, HistoryOfAKind) {
  struct Case {
    ReportKind kind, history;
  } cases[] = {
      {ReportKind::None, ReportKind::None},
      {ReportKind::Detailed | ReportKind::ArrangedCsv, ReportKind::Detailed},
      {ReportKind::Errors | ReportKind::ErrorLogView, ReportKind::Errors},
      {ReportKind::Simple | ReportKind::Errors, ReportKind::Simple},
      {ReportKind::ThreadBreaks, ReportKind::ThreadBreaks},
      {ReportKind::ErrorLogView, ReportKind::None},
  };
  // The cases show that Simple wins over Errors, Detailed over ArrangedCsv and Errors over
  // ErrorLogView, while ErrorLogView alone needs no history.
  for (const auto& c : cases) EXPECT_EQ(historyOf(c.kind), c.history) << int(c.kind);
}
