// The history records read from the machine's bytes, the window's history data and the time
// arithmetic of the reports.
#include "lan/production/model/ProductionHistory.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "common/core/TextField.h"

// The bits are checked in a fixed order, so a kind with several history bits resolves to the
// earliest: Simple plus Errors gives Simple.
ReportKind historyOf(ReportKind kind) {
  for (ReportKind bit : {ReportKind::Detailed, ReportKind::Simple, ReportKind::ThreadBreaks, ReportKind::Errors})
    if (hasBits(kind, bit)) return bit;
  return ReportKind::None;
}

// The eight bytes are read in the machine's order with no range check, so any byte value is
// accepted.
std::optional<HistoryTimestamp> readHistoryTimestamp(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, HistoryTimestamp::Size)) return std::nullopt;
  HistoryTimestamp t;
  t.century = *le::u8(bytes, offset + 0);
  t.month = *le::u8(bytes, offset + 1);
  t.day = *le::u8(bytes, offset + 2);
  t.yearInCentury = *le::u8(bytes, offset + 3);
  t.weekday = *le::u8(bytes, offset + 4);
  t.hour = *le::u8(bytes, offset + 5);
  t.minute = *le::u8(bytes, offset + 6);
  t.second = *le::u8(bytes, offset + 7);
  return t;
}

namespace {

// There is no bounds check here; callers must first confirm that the whole record fits.
template <std::size_t N>
void copyField(ByteView bytes, std::size_t offset, std::array<std::uint8_t, N>& field) {
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), N, field.begin());
}

}  // namespace

// The single fits check over Size is what allows every field read below to be dereferenced without
// a test; the fields run up to offset 64.
std::optional<ProductionHistoryRecord> readProductionHistoryRecord(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, ProductionHistoryRecord::Size)) return std::nullopt;
  ProductionHistoryRecord r;
  r.number = *le::s16(bytes, offset + 0);
  r.userId = *le::s16(bytes, offset + 2);
  copyField(bytes, offset + 4, r.userName);
  r.designId = *le::s16(bytes, offset + 20);
  r.output = *le::s16(bytes, offset + 22);
  copyField(bytes, offset + 24, r.designName);
  r.stitches = *le::u32(bytes, offset + 32);
  r.start = *readHistoryTimestamp(bytes, offset + 36);
  r.end = *readHistoryTimestamp(bytes, offset + 44);
  r.threadBreaks = *le::s16(bytes, offset + 52);
  r.errors = *le::s16(bytes, offset + 54);
  r.pauseSeconds = *le::u32(bytes, offset + 56);
  r.counter = *le::u32(bytes, offset + 60);
  return r;
}

std::string ProductionHistoryRecord::userNameBytes() const { return textFieldBytes(userName); }
std::string ProductionHistoryRecord::designNameBytes() const { return textFieldBytes(designName); }
std::string ProductionHistoryRecord::userNameText() const { return textField(userName); }
std::string ProductionHistoryRecord::designNameText() const { return textField(designName); }

std::optional<PowerHistoryEntry> readPowerHistoryEntry(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, PowerHistoryEntry::Size)) return std::nullopt;
  PowerHistoryEntry e;
  e.powerOn = *readHistoryTimestamp(bytes, offset + 0);
  e.powerOff = *readHistoryTimestamp(bytes, offset + 8);
  e.stitches = *le::s32(bytes, offset + 16);
  return e;
}

// All MaxRecords slots exist from the start; recordCount_ marks how many of them hold data.
ProductionHistoryData::ProductionHistoryData() : records_(MaxRecords) {}

// At most MachineNameSize bytes are copied, and the rest are left zero, so a short input ends in
// zeros.
void ProductionHistoryData::setReportedMachineName(ByteView sixteenBytes) {
  machineName_.fill(0);
  const std::size_t count = std::min(sixteenBytes.size(), MachineNameSize);
  std::copy_n(sixteenBytes.begin(), count, machineName_.begin());
}

std::string ProductionHistoryData::reportedMachineNameBytes() const { return textFieldBytes(machineName_); }
std::string ProductionHistoryData::reportedMachineNameText() const { return textField(machineName_); }

// The count is clamped so that a larger count from the machine cannot reach past the slots.
void ProductionHistoryData::setRecordCount(std::size_t count) { recordCount_ = std::min(count, MaxRecords); }

// A full table or bytes too short for a whole record are refused; the count only advances after a
// record has been read.
bool ProductionHistoryData::appendRecord(ByteView bytes, std::size_t offset) {
  if (recordCount_ >= MaxRecords) return false;
  const auto record = readProductionHistoryRecord(bytes, offset);
  if (!record) return false;
  records_[recordCount_++] = *record;
  return true;
}

// Every slot is reset, not only the used ones.
void ProductionHistoryData::clearRecords() {
  std::fill(records_.begin(), records_.end(), ProductionHistoryRecord{});
  recordCount_ = 0;
}

// The whole block is checked first, so partial data stores nothing; each entry is then read at its
// stride.
bool ProductionHistoryData::storePowerHistory(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, PowerEntries * PowerHistoryEntry::Size)) return false;
  for (std::size_t i = 0; i < PowerEntries; ++i) power[i] = *readPowerHistoryEntry(bytes, offset + i * PowerHistoryEntry::Size);
  return true;
}

void ProductionHistoryData::setBreakShape(std::size_t heads, std::size_t needles) {
  headCount_ = std::min(heads, MaxHeads);
  needleCount_ = std::min(needles, MaxNeedles);
}

// Any bytes short of the whole array leave every count unchanged; each count is a 16-bit value at
// offset + 2i.
bool ProductionHistoryData::storeBreakCounts(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, breakCounts.size() * 2)) return false;
  for (std::size_t i = 0; i < breakCounts.size(); ++i) breakCounts[i] = *le::u16(bytes, offset + 2 * i);
  return true;
}

void ProductionHistoryData::clearBreaks() {
  breakCounts.fill(0);
  headCount_ = 0;
  needleCount_ = 0;
}

bool ProductionHistoryData::storeErrorCounts(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, ErrorSlots * 2)) return false;
  for (std::size_t i = 0; i < ErrorSlots; ++i) errorCounts[i] = *le::u16(bytes, offset + 2 * i);
  return true;
}

bool ProductionHistoryData::storeErrorCodes(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, ErrorSlots)) return false;
  for (std::size_t i = 0; i < ErrorSlots; ++i) errorCodes[i] = *le::u8(bytes, offset + i);
  return true;
}

bool ProductionHistoryData::storeErrorTimes(ByteView bytes, std::size_t offset) {
  if (!le::fits(bytes.size(), offset, ErrorLogEntries * HistoryTimestamp::Size)) return false;
  for (std::size_t i = 0; i < ErrorLogEntries; ++i)
    errorTimes[i] = *readHistoryTimestamp(bytes, offset + i * HistoryTimestamp::Size);
  return true;
}

void ProductionHistoryData::clearErrors() {
  errorCodes.fill(0);
  errorTimes.fill(HistoryTimestamp{});
  errorCounts.fill(0);
}

// A year before 2000, or a zero month or day, gives a fixed result. Otherwise January and February
// count as months 13 and 14 of the year before, so that a leap day falls last. Example: 2000-03-01
// gives 730485 + 59 + 1 - 366 = 730179.
std::uint32_t DayNumber(int year, int month, int day) {
  if (year < 2000 || month == 0 || day == 0) return 730119;
  const std::int64_t y = month < 3 ? year - 1 : year;
  const std::int64_t m = month <= 2 ? month + 12 : month;
  const std::int64_t n = y * 365 + y / 4 + y / 400 - y / 100 + (m * 979 - 1033) / 32 + day - 366;
  return static_cast<std::uint32_t>(n);
}

// Whole minutes are compared first, and an earlier end gives 0; seconds are added afterwards, so
// 10:00:50 to 10:01:10 gives 60 + 10 - 50 = 20. Results above UINT32_MAX are clamped.
std::uint32_t SecondsBetween(const HistoryTimestamp& from, const HistoryTimestamp& to) {
  // In 64 bits: the bytes allow years up to 25755, whose minutes do not fit 32 bits.
  const auto minutesOf = [](const HistoryTimestamp& t) {
    return std::uint64_t{DayNumber(t.year(), t.month, t.day)} * 1440 + t.hour * 60u + t.minute;
  };
  const std::uint64_t a = minutesOf(from);
  const std::uint64_t b = minutesOf(to);
  if (b < a) return 0;
  const std::uint64_t s = (b - a) * 60 + to.second;
  if (s < from.second) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(s - from.second, std::numeric_limits<std::uint32_t>::max()));
}

// unit 1 is minutes, 2 hours, 3 days, 4 months of 30 days and 5 years of 360 days; any other unit
// gives seconds. The division truncates, so 7199 seconds in unit 2 gives 1.
std::uint32_t ElapsedTime(int unit, const HistoryTimestamp& from, const HistoryTimestamp& to) {
  const std::uint32_t seconds = SecondsBetween(from, to);
  switch (unit) {
    case 1: return seconds / 60;
    case 2: return seconds / 3600;
    case 3: return seconds / 86400;
    case 4: return seconds / 2592000;
    case 5: return seconds / 31104000;
    default: return seconds;
  }
}

// The year is printed as the century followed by the year within it: century 20 and year 5 give
// "2005". A byte above 99 makes its field wider.
std::string FormatTimestamp(const HistoryTimestamp& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%02u%02u/%02u/%02u %02u:%02u:%02u", unsigned{t.century}, unsigned{t.yearInCentury},
                unsigned{t.month}, unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute}, unsigned{t.second});
  return text;
}

// Multiplies by a single-precision reciprocal, so 90 seconds gives 1.5.
float minutesFromSeconds(std::uint32_t seconds) { return static_cast<float>(seconds) * (1.0f / 60.0f); }
