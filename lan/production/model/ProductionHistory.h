#pragma once
// The four histories a machine of the listed types sends (detailed production, power-on periods,
// thread breaks, errors): their records as the machine lays them out, the data the production
// detail window keeps of them, and the time arithmetic the report files and printed reports share.
//
// Records are read field by field from little-endian bytes; fixed texts keep their raw 8-bit
// bytes (Latin-1 when shown) and end at their field when they carry no NUL.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/core/Bytes.h"

// The history a detail window shows, as a set of bits. Exactly one of the four history bits is
// set once a history has arrived; the two others qualify it.
enum class ReportKind : std::uint8_t {
  None = 0x00,
  Detailed = 0x01,      // detailed history ('U', reply "%D", section "[$DPI]")
  Simple = 0x02,        // power-on periods ('X', reply "%H", section "[$PRD]")
  ThreadBreaks = 0x04,  // thread breaks ('Y', reply "%I", section "[$TBR]")
  Errors = 0x08,        // errors ('Z', reply "%J", sections "[$ELR1]" and "[$ELR2]")
  ErrorLogView = 0x10,  // with Errors: the grid shows the "[$ELR1]" view instead of "[$ELR2]"
  ArrangedCsv = 0x20,   // with Detailed, while a CSV file is written: the arranged CSV
};

constexpr ReportKind operator|(ReportKind a, ReportKind b) {
  return static_cast<ReportKind>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr ReportKind operator&(ReportKind a, ReportKind b) {
  return static_cast<ReportKind>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr ReportKind withoutBits(ReportKind a, ReportKind b) {
  return static_cast<ReportKind>(static_cast<std::uint8_t>(a) & ~static_cast<std::uint8_t>(b));
}
constexpr bool hasBits(ReportKind kind, ReportKind bits) { return (kind & bits) == bits && bits != ReportKind::None; }
// The history a kind names: the first of Detailed, Simple, ThreadBreaks, Errors that is set, or
// None.
ReportKind historyOf(ReportKind kind);

// A machine's time stamp, 8 bytes: century, month (0: no time), day, year within the century,
// day of the week (not read), hour, minute, second.
struct HistoryTimestamp {
  static constexpr std::size_t Size = 8;

  std::uint8_t century = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t yearInCentury = 0;
  std::uint8_t weekday = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;

  int year() const { return century * 100 + yearInCentury; }
  // Month 0 marks a time the machine has not set.
  bool hasTime() const { return month != 0; }
  bool operator==(const HistoryTimestamp&) const = default;
};

// The 8 bytes at `offset`, nothing when they are not all there.
std::optional<HistoryTimestamp> readHistoryTimestamp(ByteView bytes, std::size_t offset = 0);

// One entry of the detailed history, 64 bytes. User ID 255 marks a power-off record: the machine
// was switched off at `start` and on again at `end`; only No., user name and the two times count.
struct ProductionHistoryRecord {
  static constexpr std::size_t Size = 64;
  static constexpr std::int16_t PowerOffUserId = 255;
  static constexpr std::size_t UserNameSize = 16;
  static constexpr std::size_t DesignNameSize = 8;

  std::int16_t number = 0;  // the machine's No. of the record; 0 marks an empty table entry
  std::int16_t userId = 0;
  std::array<std::uint8_t, UserNameSize> userName{};  // NUL-padded when shorter
  std::int16_t designId = 0;
  std::int16_t output = 0;  // the job's production count
  std::array<std::uint8_t, DesignNameSize> designName{};
  std::uint32_t stitches = 0;
  HistoryTimestamp start;  // power-off record: time of power off
  HistoryTimestamp end;    // power-off record: time of power on
  std::int16_t threadBreaks = 0;
  std::int16_t errors = 0;
  std::uint32_t pauseSeconds = 0;
  std::uint32_t counter = 0;  // summed when records are merged, shown nowhere

  bool isPowerOff() const { return userId == PowerOffUserId; }
  bool isEmpty() const { return number == 0; }
  // The names' bytes up to their first NUL, or the whole field when it has none.
  std::string userNameBytes() const;
  std::string designNameBytes() const;
  // The same decoded for the screen (Latin-1).
  std::string userNameText() const;
  std::string designNameText() const;

  bool operator==(const ProductionHistoryRecord&) const = default;
};

std::optional<ProductionHistoryRecord> readProductionHistoryRecord(ByteView bytes, std::size_t offset = 0);

// One power-on period of the simple history, 20 bytes.
struct PowerHistoryEntry {
  static constexpr std::size_t Size = 20;

  HistoryTimestamp powerOn;
  HistoryTimestamp powerOff;
  std::int32_t stitches = 0;

  bool inUse() const { return powerOn.hasTime(); }
  bool operator==(const PowerHistoryEntry&) const = default;
};

std::optional<PowerHistoryEntry> readPowerHistoryEntry(ByteView bytes, std::size_t offset = 0);

// What the production detail window keeps of a machine's histories. The counts that index the
// tables never leave the tables: at most 4096 records, 64 heads and 16 needles.
class ProductionHistoryData {
 public:
  static constexpr std::size_t MaxRecords = 4096;
  static constexpr std::size_t PowerEntries = 11;
  static constexpr std::size_t PowerTotalEntry = 10;
  static constexpr std::size_t MaxHeads = 64;
  static constexpr std::size_t MaxNeedles = 16;
  static constexpr std::size_t ErrorSlots = 256;
  static constexpr std::size_t ErrorLogEntries = 100;
  static constexpr std::size_t MachineNameSize = 16;

  ProductionHistoryData();

  std::string hostName;  // the machine window's caption; names the report files
  std::uint32_t stillMinutes = 0;
  std::uint32_t totalMinutes = 0;
  std::uint8_t operatingHeadCount = 0;  // from the operating times, kept and not read
  ReportKind kind = ReportKind::None;
  bool replyReceived = false;

  // The reported machine name: the 16 bytes of the operating times, kept with a NUL after them.
  void setReportedMachineName(ByteView sixteenBytes);
  std::string reportedMachineNameBytes() const;  // up to the first NUL
  std::string reportedMachineNameText() const;   // decoded (Latin-1)

  // Detailed history.
  const std::vector<ProductionHistoryRecord>& records() const { return records_; }
  ProductionHistoryRecord& record(std::size_t index) { return records_.at(index); }
  const ProductionHistoryRecord& record(std::size_t index) const { return records_.at(index); }
  std::size_t recordCount() const { return recordCount_; }
  void setRecordCount(std::size_t count);  // kept within 0..4096
  // Copies a 64-byte record to the position given by the count and counts it; false (nothing
  // stored) when the bytes are short or the table is full.
  bool appendRecord(ByteView bytes, std::size_t offset = 0);
  void clearRecords();

  // Simple history: entries 0 to 9 are the periods, entry 10 holds the Total line's values.
  std::array<PowerHistoryEntry, PowerEntries> power{};
  // Copies the 220 bytes of the 11 entries; false (nothing stored) when they are short.
  bool storePowerHistory(ByteView bytes, std::size_t offset = 0);

  // Thread breaks: counts of head h, needle n at index h × 16 + n.
  std::array<std::uint16_t, MaxHeads * MaxNeedles> breakCounts{};
  std::size_t headCount() const { return headCount_; }
  std::size_t needleCount() const { return needleCount_; }
  void setBreakShape(std::size_t heads, std::size_t needles);  // kept within 64 and 16
  std::uint16_t breakCount(std::size_t head, std::size_t needle) const {
    return head < MaxHeads && needle < MaxNeedles ? breakCounts[head * MaxNeedles + needle] : 0;
  }
  // Copies the 64 × 16 counts (2048 bytes); false (nothing stored) when they are short.
  bool storeBreakCounts(ByteView bytes, std::size_t offset = 0);
  void clearBreaks();

  // Errors: entries 0 to 99 of the codes and times are the error log (code 0: no entry); the
  // counts are indexed by error code.
  std::array<std::uint8_t, ErrorSlots> errorCodes{};
  std::array<HistoryTimestamp, ErrorSlots> errorTimes{};
  std::array<std::uint16_t, ErrorSlots> errorCounts{};
  bool storeErrorCounts(ByteView bytes, std::size_t offset = 0);  // 256 × uint16
  bool storeErrorCodes(ByteView bytes, std::size_t offset = 0);   // 256 bytes
  bool storeErrorTimes(ByteView bytes, std::size_t offset = 0);   // 100 time stamps
  void clearErrors();

 private:
  std::array<std::uint8_t, MachineNameSize + 1> machineName_{};
  std::vector<ProductionHistoryRecord> records_;
  std::size_t recordCount_ = 0;
  std::size_t headCount_ = 0;
  std::size_t needleCount_ = 0;
};

// Day number of a date in the Gregorian calendar (only differences are used); 730119, the number
// of 1 January 2000, for a year before 2000, month 0 or day 0.
std::uint32_t DayNumber(int year, int month, int day);

// Seconds from one time to the other; 0 when `to` lies before `from`. A time with month 0 counts
// as midnight of 1 January 2000. Differences beyond the 32-bit range read as 0xFFFFFFFF.
std::uint32_t SecondsBetween(const HistoryTimestamp& from, const HistoryTimestamp& to);

// SecondsBetween in a unit: 1 minutes, 2 hours, 3 days, 4 months of 30 days, 5 years of 360 days;
// any other unit gives seconds.
std::uint32_t ElapsedTime(int unit, const HistoryTimestamp& from, const HistoryTimestamp& to);

// "yyyy/mm/dd hh:mm:ss", 19 characters (each byte as two digits at least).
std::string FormatTimestamp(const HistoryTimestamp& time);

// A duration in minutes as the reports compute it: the seconds in single precision times 1/60.
float minutesFromSeconds(std::uint32_t seconds);
