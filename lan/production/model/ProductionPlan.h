#pragma once
// The production plan behind the production main window (TPRD_Form), without a window: the
// master list of orders "Orders/PRD_Master.db", the schedule of each listed machine, the orders
// not yet allocated, the order and machine details, the merge of the machines' progress from
// the order files (finished orders taken out, with a finish notice and log lines), the
// production logs "Log/<name>.log", and the planner's commands (register, move to a machine,
// delete). The window binds the plain structs answered here to its grids and labels.
//
// Rules this core keeps beyond the first drawing of the window:
//   - The master list is read as whole 512-byte records; a tail that is not a whole record is
//     ignored and reported. It is saved atomically: a failed save leaves the old file whole.
//   - Schedule entries with a place (sequenceNo) above 255 are ignored: the labels stop at 255,
//     and one corrupt number would otherwise ask for billions of rows.
//   - The merge takes out the finished entry it matched (never another order that happens to
//     stand at place 1), moves up only that machine's entries behind it, and saves at once. An
//     entry the list holds as finished and handed over, whose order file a machine window's
//     feed has already deleted, is taken out the same way (it would stay on the schedule).
//   - Names from records become file names only when they are plain file names; log names are
//     made plain. Nothing is written outside the production folder, nor without it.
//   - The master list belongs to the folder it was read from: when the production folder is set
//     to another folder (or the folder has appeared since), the list is read again from there
//     before the next refresh or command, so that one folder's orders never overwrite another's.
//   - A move places the order right behind the machine's last order, its order file numbered
//     above every order file of that machine (files that stay after a finish keep their numbers,
//     so the file's number may run ahead of the place), and never moves an order a machine is
//     already sewing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/BoundedRetry.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/ProductionFolder.h"
#include "lan/production/model/UserThreadList.h"

namespace prdplan {
// The highest schedule place shown (rows 2 to 256 of the schedule grid are places 1 to 255).
inline constexpr std::uint32_t MaxPlace = 255;
// The six machine types that get a schedule column.
inline constexpr std::array<std::string_view, 6> ListedTypes = {"VXM", "VXK2", "VXB2", "VXA2", "VXA3", "VYA"};
inline constexpr std::size_t NeedlePanels = 15;
inline constexpr std::string_view FinishLogAll = "ALL";
inline constexpr std::string_view FinishLogCsv = "CSV";
}  // namespace prdplan

// True for exactly "VXM", "VXK2", "VXB2", "VXA2", "VXA3" and "VYA".
bool isListedMachineType(std::string_view typeLabel);

// A machine window as the plan sees it (the window collects these from the first N windows of
// the main window, in that order).
struct PlanMachine {
  std::string caption;    // the window's caption: the machine's host name (UTF-8)
  std::string typeLabel;  // the window's type label (lblMacType)
  // The machine record of the machine's last 'p' "CC" block; none while none came.
  std::optional<MachineInfoRecord> record;
};

// Job minutes of one order on a machine: jobMinutes; for "VXA2", "VXA3" and "VYA" times the
// rounds (quantity / heads rounded up), for the other listed types times the quantity (when
// the minutes are not 0 and the quantity is above 1). 0 when the machine is not given, not of a
// listed type, has no record or reports 0 heads. Wide enough for any record.
std::int64_t scheduleJobMinutes(const OrderInformation& order, const PlanMachine* machine);
// "hh:nn": above 59 minutes the hours (taken modulo 24) and the minutes; else 00 and the minutes.
std::string jobTimeText(std::int64_t minutes);
// The schedule cell: dispatched "<orderNo>\n<doneCount> / <quantity>\n<time>", otherwise
// "<orderNo>\n( <quantity> )\n<time>". Record text is shown as Latin-1 (UTF-8 here).
std::string scheduleCellText(const OrderInformation& order, std::string_view timeText);

// One cell of the schedule grid.
struct ScheduleCell {
  std::string text;                 // empty: no order there
  std::optional<std::size_t> entry;  // index of the order in the master list
  bool dispatched = false;
};

// The schedule grid: column 0 the row labels, columns 1..n the machines; row 0 the names, row 1
// "END Time", row k + 1 place k.
struct ScheduleGrid {
  // False when no listed machine window is there: the window hides the grid.
  bool visible = false;
  std::vector<std::string> machines;   // column c (1..n) is machines[c - 1]: the window caption
  std::vector<std::string> rowLabels;  // rows 0..256: "Machine list", "END Time", "1".."255"
  int rowCount = 1;                    // largest place shown + 3 (at most 258), at least 3
  int columnCount = 1;                 // n + 1
  // cells[c - 1][k] is the cell of machine c at place k (k 1..255; [0] stays empty).
  std::vector<std::vector<ScheduleCell>> cells;
  // The text of cell (row, column) as the grid shows it (labels, names and orders).
  std::string text(int row, int column) const;
};

// One row of the order list (orders not allocated, in master-list order).
struct OrderRow {
  int number = 0;       // 1, 2, ...
  std::string orderNo;  // UTF-8
  int quantity = 0;
  std::size_t entry = 0;  // index in the master list
};

struct CivilDate {
  int year = 1899;
  int month = 12;
  int day = 30;
  bool operator==(const CivilDate&) const = default;
};
// The day number of the date type (days since 30 December 1899) as a date.
CivilDate civilDateFromDayNumber(std::int32_t days);
// And back: the day number of a date (for the order registration's date picker).
std::int32_t dayNumberFromCivilDate(const CivilDate& date);

// The order detail panel.
struct OrderDetails {
  bool found = false;  // false: the panel stays empty
  std::string orderNo, designNo, quantity, product, embPosition;  // UTF-8
  CivilDate delivery;     // the window shows it in the short date format
  std::string jobTime;    // jobMinutes x quantity + " min."
  // DesignBMP/<designNo>.bmp in any letter case; none when there is none.
  std::optional<std::filesystem::path> picture;
};

// One needle panel: blank (white, no text) or a thread number on its thread's colour.
struct NeedlePanel {
  std::string text;             // "0012"; empty for a blank panel
  std::uint32_t rgb = 0xFFFFFF;  // 0xRRGGBB
  std::uint32_t textRgb = 0x000000;
};

// The machine detail panel.
struct MachineDetails {
  bool shown = false;  // false: cleared labels and 15 white panels
  std::string name, status, needles, maxSpeed, heads, capSpeed, frameType;
  std::array<NeedlePanel, prdplan::NeedlePanels> panels{};
};
// Status texts: 0 "Waiting", 1 "Running", 2 "Operations", anything else "Unknown".
std::string machineStatusText(std::int16_t status);
// Panel of needle thread number `threadNo` with the thread table (entry threadNo - 1): its
// colour, digits black from colour value 0x7FFFFF up, white below. A number outside 1..1000
// gets a white panel with black digits.
NeedlePanel needlePanel(std::uint16_t threadNo, const UserThreadTable& threads);
// The panel from a machine (null or not listed: not shown) and the thread table.
MachineDetails machineDetails(const PlanMachine* machine, const UserThreadTable& threads);

// A finished order, announced by the window (tray balloon titled with the machine name).
struct FinishNotice {
  std::string machineName;  // UTF-8, the balloon's title
  std::string text;         // "yyyy/mm/dd hh:nn  <orderNo> <designNo> <n>piece  END"
};

// The local time of the finish text.
struct PlanTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
// "%04d/%02d/%02d %02d:%02d  <orderNo> <designNo> <count>piece  END"
std::string finishText(const PlanTime& time, const OrderInformation& order, std::uint16_t count);

// What a load of the master list found.
struct MasterLoad {
  bool found = false;           // the file was there and read
  std::size_t records = 0;      // whole records taken
  std::size_t ignoredTail = 0;  // bytes after the last whole record, ignored
  std::string error;            // why the file could not be read (empty when missing or read)
};

// The outcome of ScanOrderFiles and of the commands.
enum class PlanError {
  None,
  NoFolder,          // the production folder is not there
  EmptyOrderNo,      // a new order needs an order number
  OrderNoTooLong,    // more than 16 bytes
  DesignNoTooLong,   // more than 15 bytes
  DuplicateOrderNo,  // the master list holds that order number already
  NoSuchOrder,       // the entry is gone or is another order now (refresh and try again)
  BadMachineName,    // no plain file name of at most 16 bytes
  ScheduleFull,      // the machine's schedule has no place left (255)
  InProduction,      // the order has been handed to its machine: it stays where it is
  SaveFailed,        // the master list could not be written (the old file is kept)
  MasterUnreadable,  // the master list is there but could not be read: it is never written over
  OrderFileFailed,   // an order file could not be written or deleted
};

struct PlanResult {
  PlanError error = PlanError::None;
  std::string detail;  // the system's text of a file failure, for the trace
  // Order files that could not be written by ScanOrderFiles(4): one "Order file ERROR !" each.
  std::vector<std::string> failedOrderFiles;
  // Orders the merge took out of production (announce each when the notice is on).
  std::vector<FinishNotice> finished;
  explicit operator bool() const { return error == PlanError::None; }
};

class ProductionPlan {
 public:
  struct Host {
    // The production folder, read at every use.
    std::function<ProductionFolder()> folder{};
    // Local time for finish texts; default: the system's local time.
    std::function<PlanTime()> localTime{};
    // Retry of the thread list load (2 s); default: a single try.
    RetryWait wait{};
    RetryClock clock{};
  };

  explicit ProductionPlan(Host host);

  // --- the master list
  const std::vector<OrderInformation>& master() const { return master_; }
  // Replaces the list with Orders/PRD_Master.db (whole records only); a missing file: empty.
  MasterLoad LoadMasterList();
  // Writes the list atomically (Orders made when missing). False: the old file is kept.
  PlanResult SaveMasterList();

  // --- the refresh (the window's RefreshProduction: FillSchedule, FillOrderList, details)
  // Columns of the listed machines, in window order; answers n (0: none).
  static std::vector<std::string> FillMachineColumns(const std::vector<PlanMachine>& machines);
  // The schedule; first merges the order files while the scan is pending (the merge's finished
  // orders in `merged`, when given). Clears the pending flag, and sets it again when some
  // machine has an order at place 1.
  ScheduleGrid FillSchedule(const std::vector<PlanMachine>& machines, PlanResult* merged = nullptr);
  // Orders with sequenceNo 0, in master-list order.
  std::vector<OrderRow> FillOrderList() const;
  // The first master entry whose order number equals `orderNo` (record bytes, as in the row).
  OrderDetails ShowOrderDetails(std::string_view orderNo) const;
  OrderDetails ShowOrderDetails(std::size_t entry) const;
  // The machine window with that caption (any letter case), thread list loaded from the folder.
  MachineDetails ShowMachineDetails(std::string_view caption, const std::vector<PlanMachine>& machines) const;

  // --- order files
  // 2: delete every Orders/*.dat; 3: merge them into the master list (finished orders taken out,
  // logged and answered in `finished`); 4: write every allocated entry's order file and delete
  // the other *.dat files.
  PlanResult ScanOrderFiles(int mode);
  bool scanPending() const { return scanPending_; }
  void setScanPending(bool pending) { scanPending_ = pending; }

  // Finish notices and log lines (on by default).
  bool finishNotification() const { return finishNotification_; }
  void setFinishNotification(bool on) { finishNotification_ = on; }

  // Appends `text` + "\n" (UTF-8) to Log/<name>.log; the name made a plain file name.
  bool AppendLog(std::string_view name, std::string_view text) const;
  // Log/<name>.log for the log window (none without the folder).
  std::optional<std::filesystem::path> logFile(std::string_view name) const;

  // --- a machine's progress (StoreOrderProgress): the entry with the same orderNo takes the
  // stored record's quantity, doneCount and dispatched. False when no entry has that number.
  bool TakeOrderProgress(const OrderInformation& stored);

  // --- the planner's commands; each saves the master list at once.
  // Text fields of records and the names below are record bytes: the window passes what was
  // typed through toAsciiField, and machine names as the column shows them.
  // "Order registration": a new unallocated order (machineName empty, sequenceNo 0).
  PlanResult RegisterOrder(OrderInformation order);
  // "move(&M)": the master entry `entry` (still holding `orderNo`) goes last into the schedule
  // of `machineName` (a column's name); its order file is written (and its old one, when it
  // stood on another schedule, deleted, that schedule closing the gap).
  PlanResult MoveOrder(std::size_t entry, std::string_view orderNo, std::string_view machineName);
  // "Delete(&D)": the master entry and its order file; the machine's orders behind it move up.
  PlanResult DeleteOrder(std::size_t entry, std::string_view orderNo);

 private:
  struct Impl;
  // Reads the master list again when the production folder is no longer the one it was read
  // from, or has appeared since.
  void followFolder();

  Host host_;
  std::vector<OrderInformation> master_;
  bool loaded_ = false;
  std::filesystem::path loadedRoot_;
  bool loadedExisting_ = false;
  // The last load found the master list but could not read it: nothing is saved over it, and
  // every refresh tries to read it again.
  bool masterUnreadable_ = false;
  bool scanPending_ = true;
  bool finishNotification_ = true;
};

// Log/<name>.log's name: a plain file name made of `name` (separators, control characters and
// ".." become '_'; empty: "_").
std::string plainLogName(std::string_view name);

// Appends `text` + "\n" to the folder's Log/<name>.log (the name made plain as above); false
// without the folder or when the line could not be written. ProductionPlan::AppendLog writes
// through here.
bool appendProductionLog(const ProductionFolder& folder, std::string_view name, std::string_view text);
// The time stamp of log lines, "yyyy/mm/dd hh:mm", of the local time now.
std::string productionLogTimeNow();
