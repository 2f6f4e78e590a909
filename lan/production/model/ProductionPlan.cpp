/*
 * Keeps a production plan: a master list of fixed-size order records in the Orders folder, each
 * order either waiting (place 0) or placed on a machine at a numbered place, with each placed
 * order also written as its own "<machine>_<number>.dat" file. Progress flows back by merging
 * those files into the list, which can take finished orders out and log them. The same list feeds
 * the schedule grid, the order list and the detail panels. State shared between calls is the list,
 * the folder it was loaded from, whether it was unreadable, and a flag asking the next
 * FillSchedule to merge. Most public methods call followFolder first, and each change to the list
 * keeps a copy to restore when saving fails.
 */
#include "lan/production/model/ProductionPlan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "common/core/AtomicFile.h"
#include "common/core/Bytes.h"
#include "common/core/FolderListing.h"
#include "common/core/PlainFileName.h"
#include "common/core/RegularFile.h"

namespace fs = std::filesystem;

namespace {

// The master list is read whole; far more orders than any shop keeps.
constexpr std::uint64_t MasterListCap = 64ull * 1024 * 1024;

// Folds only 'A' to 'Z'; bytes above 0x7F pass unchanged, so accented Latin-1 letters compare with
// their case.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lengths must match before any byte is compared; for example "vxa2" equals "VXA2", but "VXA2 "
// does not.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// A record's machine name (8-bit bytes) against a window caption (UTF-8), in any letter case.
bool sameMachine(std::string_view recordName, std::string_view caption) {
  // An empty name matches nothing, not even another empty one.
  if (recordName.empty() || caption.empty()) return false;
  // Tries both directions because the record holds 8-bit bytes and the caption UTF-8: first the
  // record decoded to UTF-8 against the caption, then the raw record against the caption as
  // toAsciiField gives it.
  return equalsIgnoreAsciiCase(latin1ToUtf8(recordName), caption) ||
         equalsIgnoreAsciiCase(recordName, toAsciiField(caption));
}

// The first machine whose caption matches in any ASCII case, or nullptr; the pointer stays valid
// only while the vector is unchanged.
const PlanMachine* findMachineByCaption(const std::vector<PlanMachine>& machines, std::string_view caption) {
  for (const PlanMachine& machine : machines)
    if (equalsIgnoreAsciiCase(machine.caption, caption)) return &machine;
  return nullptr;
}

// Identity of an order across list and files: order no., design no. and machine name must match
// byte for byte, with letter case counting, unlike the machine lookups above.
bool sameOrder(const OrderInformation& a, const OrderInformation& b) {
  return a.orderNo == b.orderNo && a.designNo == b.designNo && a.machineName == b.machineName;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

// Every other field of the result keeps its default, so only `error` and `detail` tell the caller
// what went wrong.
PlanResult failure(PlanError error, std::string detail = {}) {
  PlanResult result;
  result.error = error;
  result.detail = std::move(detail);
  return result;
}

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reverses daysFromCivil step by step: back to a March-based day count, split into 400-year cycle,
// year of cycle and day of year, then month and day; months 1 and 2 belong to the next calendar
// year.
CivilDate civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Day numbers in the order records count from this date, so number 0 is 1899-12-30 and number 2 is
// 1900-01-01.
const std::int64_t DayZero = daysFromCivil(1899, 12, 30);

PlanTime systemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills `local` without sharing a static buffer; tm_year counts from 1900 and tm_mon
  // from 0, hence the two corrections.
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

// "yyyy/mm/dd hh:mm" with each field zero-padded; the 64-byte buffer leaves room for fields wider
// than their padding, and snprintf cuts anything longer.
std::string timeStamp(const PlanTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", time.year, time.month, time.day, time.hour,
                time.minute);
  return text;
}

// The number of an order file "<machine>_<digits>.dat" (none when it is too long to be one).
std::optional<std::uint64_t> orderFileNumber(std::string_view fileName, std::string_view machineName) {
  // Skips the machine name and the '_' after it; the name must be longer than that plus ".dat" to
  // hold any digit.
  const std::size_t first = machineName.size() + 1;
  if (fileName.size() <= first + 4) return std::nullopt;
  // For machine "M1" and file "M1_12.dat": first is 3, the size 9 exceeds 7, digits are "12" and
  // the number is 12.
  const std::string_view digits = fileName.substr(first, fileName.size() - first - 4);
  // Eighteen decimal digits always fit 64 bits; a longer number is reported as the largest value
  // so it still ranks highest.
  if (digits.size() > 18) return std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

}  // namespace

// --- plain functions ---------------------------------------------------------------------------

bool isListedMachineType(std::string_view typeLabel) {
  return std::find(prdplan::ListedTypes.begin(), prdplan::ListedTypes.end(), typeLabel) !=
         prdplan::ListedTypes.end();
}

// Minutes the schedule shows for a whole order; 0 when the machine is unknown, of an unlisted
// type, without its record, or without heads.
std::int64_t scheduleJobMinutes(const OrderInformation& order, const PlanMachine* machine) {
  if (!machine || !isListedMachineType(machine->typeLabel) || !machine->record) return 0;
  const std::uint16_t heads = machine->record->headCount;
  if (heads == 0) return 0;
  std::int64_t minutes = order.jobMinutes;
  const std::string_view type = machine->typeLabel;
  // These types sew every head at once, so a job runs once per round of heads: quantity 10 on 4
  // heads gives 3 rounds, and 20 minutes a job gives 60. Quantity 0 gives 0 minutes here.
  if (type == "VXA2" || type == "VXA3" || type == "VYA") {
    const std::int64_t rounds = (static_cast<std::int64_t>(order.quantity) + heads - 1) / heads;
    minutes *= rounds;
  } else if (minutes != 0 && order.quantity > 1) {
    minutes *= order.quantity;
  }
  return minutes;
}

// "hh:mm" where hours wrap at 24, so whole days drop out: 1500 minutes is 25 hours and shows as
// "01:00"; up to 59 minutes shows as "00:mm".
std::string jobTimeText(std::int64_t minutes) {
  std::int64_t hours = 0;
  std::int64_t rest = minutes;
  if (minutes > 59) {
    hours = (minutes / 60) % 24;
    rest = minutes % 60;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(rest));
  return text;
}

// Three lines for a schedule cell: the order no., then "done / quantity" once the order is handed
// to its machine or "( quantity )" before that, then the time text.
std::string scheduleCellText(const OrderInformation& order, std::string_view timeText) {
  const std::string orderNo = latin1ToUtf8(order.orderNo);
  std::string middle;
  if (order.dispatched != 0)
    middle = decimal(order.doneCount) + " / " + decimal(order.quantity);
  else
    middle = "( " + decimal(order.quantity) + " )";
  return orderNo + "\n" + middle + "\n" + std::string(timeText);
}

// Column 0 holds the row labels and row 0 the machine captions; row 1, the END Time row, stays
// empty; row r from 2 on shows place r − 1, because cells are indexed by place. Out-of-range rows
// or columns give an empty text.
std::string ScheduleGrid::text(int row, int column) const {
  if (row < 0 || column < 0) return {};
  if (column == 0) return static_cast<std::size_t>(row) < rowLabels.size() ? rowLabels[row] : std::string();
  const std::size_t c = static_cast<std::size_t>(column) - 1;
  if (c >= machines.size()) return {};
  if (row == 0) return machines[c];
  if (row == 1) return {};
  const std::size_t place = static_cast<std::size_t>(row) - 1;
  if (c >= cells.size() || place >= cells[c].size()) return {};
  return cells[c][place].text;
}

// Turns a record's day number into a date by adding it to DayZero; dayNumberFromCivilDate below is
// its inverse.
CivilDate civilDateFromDayNumber(std::int32_t days) { return civilFromDays(DayZero + days); }

std::int32_t dayNumberFromCivilDate(const CivilDate& date) {
  return static_cast<std::int32_t>(daysFromCivil(date.year, static_cast<unsigned>(date.month),
                                                 static_cast<unsigned>(date.day)) -
                                   DayZero);
}

// Status codes 0 to 2 have names; any other value reads "Unknown".
std::string machineStatusText(std::int16_t status) {
  switch (status) {
    case 0: return "Waiting";
    case 1: return "Running";
    case 2: return "Operations";
    default: return "Unknown";
  }
}

// The panel shows the thread number as four zero-padded digits, coloured from the user thread
// list.
NeedlePanel needlePanel(std::uint16_t threadNo, const UserThreadTable& threads) {
  NeedlePanel panel;
  char text[16];
  std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(threadNo));
  panel.text = text;
  // Thread numbers start at 1, so 0 and anything past the list's last entry have no colour of
  // their own.
  if (threadNo < 1 || threadNo > userthreads::EntryCount) {
    // No entry of the thread list: a white panel with black digits.
    panel.rgb = 0xFFFFFF;
    panel.textRgb = 0x000000;
    return panel;
  }
  // The list is 0-based, hence threadNo − 1.
  const std::uint32_t color = userThreadRecord(threads, threadNo - 1u).threadColor;  // 0x00BBGGRR
  const std::uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  // Swaps the stored byte order into 0xRRGGBB for the panel.
  panel.rgb = (red << 16) | (green << 8) | blue;
  // The threshold compares the stored value, whose top byte is blue: stored 0x00FF0000 (blue) gets
  // black digits, stored 0x0000FFFF (yellow) white ones.
  panel.textRgb = color >= 0x7FFFFF ? 0x000000 : 0xFFFFFF;
  return panel;
}

MachineDetails machineDetails(const PlanMachine* machine, const UserThreadTable& threads) {
  MachineDetails details;
  // An unknown or unlisted machine gives details with `shown` false.
  if (!machine || !isListedMachineType(machine->typeLabel)) return details;
  details.shown = true;
  if (!machine->record) {
    // No "CC" block yet: the machine is named, nothing else is known.
    details.name = machine->caption;
    return details;
  }
  const MachineInfoRecord& record = *machine->record;
  // The machine's own name when it reported one, otherwise its window caption.
  details.name = record.machineName.empty() ? machine->caption : latin1ToUtf8(record.machineName);
  details.status = machineStatusText(record.status);
  details.needles = decimal(record.needleCount);
  details.maxSpeed = decimal(record.maxSpeed);
  details.heads = decimal(record.headCount);
  details.capSpeed = decimal(record.capSpeed);
  details.frameType = latin1ToUtf8(record.frameType);
  // A machine may report more needles than there are panels; the rest are not shown.
  const std::size_t needles = std::min<std::size_t>(record.needleCount, prdplan::NeedlePanels);
  for (std::size_t k = 0; k < needles; ++k) details.panels[k] = needlePanel(record.needleThreadNo[k], threads);
  return details;
}

// For example "<time>  <order> <design> 5piece  END"; the same text goes to the finish logs and to
// the caller.
std::string finishText(const PlanTime& time, const OrderInformation& order, std::uint16_t count) {
  return timeStamp(time) + "  " + latin1ToUtf8(order.orderNo) + " " + latin1ToUtf8(order.designNo) + " " +
         decimal(count) + "piece" + "  END";
}

// Turns any name into a single file name inside the Log folder: control bytes, DEL and both
// slashes become '_'.
std::string plainLogName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' ? '_' : c);
  }
  // No "..", and neither "." nor an empty name.
  for (std::size_t at = out.find(".."); at != std::string::npos; at = out.find("..")) out[at] = '_';
  if (out.empty() || out == ".") out = "_";
  return out;
}

// --- the plan ----------------------------------------------------------------------------------

struct ProductionPlan::Impl {
  // The raw bytes are kept next to the decoded record so DeleteOrder can write the file back
  // unchanged when the list cannot be saved.
  struct OrderFileOf {
    fs::path path;
    OrderInformation record;
    Bytes bytes;
  };

  static std::optional<Bytes> readOrderFile(const fs::path& path) {
    // At most one record's bytes are read; a longer file is cut to its first record, and a failed
    // read gives nothing.
    RegularFileBytes read = readRegularFile(path, OrderInformation::Size, OverCap::ReadUpToCap);
    if (!read) return std::nullopt;
    return std::move(read.bytes);
  }

  // The names of every order file in Orders (sorted).
  static std::vector<std::string> orderFiles(const ProductionFolder& folder) {
    FolderListing listing = listFolder(folder.folder(ProductionFolder::Orders),
                                       ProductionFolder::OrderFilePattern, ListedKind::Files);
    // A listing that fails gives no names, the same as an empty folder.
    return listing ? std::move(listing.names) : std::vector<std::string>{};
  }

  // The order file that holds this order (matched by order, design and machine), if any.
  static std::optional<OrderFileOf> findOrderFile(const ProductionFolder& folder, const OrderInformation& order) {
    // An order not yet placed on a machine has no order file.
    if (order.machineName.empty()) return std::nullopt;
    for (const std::string& name : orderFiles(folder)) {
      if (!ProductionFolder::isOrderFileOf(name, order.machineName)) continue;
      const fs::path path = folder.folder(ProductionFolder::Orders) / name;
      auto bytes = readOrderFile(path);
      if (!bytes) continue;
      OrderInformation record = OrderInformation::read(*bytes);
      // The first file in listing order that holds the same order wins.
      if (sameOrder(record, order)) return OrderFileOf{path, std::move(record), std::move(*bytes)};
    }
    return std::nullopt;
  }

  // The highest number any order file of the machine carries (0 when none).
  static std::uint64_t highestFileNumber(const ProductionFolder& folder, std::string_view machineName,
                                         const fs::path& except) {
    std::uint64_t highest = 0;
    for (const std::string& name : orderFiles(folder)) {
      if (!ProductionFolder::isOrderFileOf(name, machineName)) continue;
      // `except` leaves out the order's own current file, so its old number does not push up the
      // number it gets next.
      if (!except.empty() && folder.folder(ProductionFolder::Orders) / name == except) continue;
      if (auto number = orderFileNumber(name, machineName)) highest = std::max(highest, *number);
    }
    return highest;
  }

  // The entries of that machine behind place `place` move up one place (`except` stays).
  static void closeGap(std::vector<OrderInformation>& master, const std::string& machineName, std::uint32_t place,
                       std::optional<std::size_t> except = std::nullopt) {
    // Place 0 means not scheduled, so no entry stands behind it. For places 1, 2, 3 with place 2
    // removed, 3 becomes 2.
    if (place == 0) return;
    for (std::size_t i = 0; i < master.size(); ++i) {
      OrderInformation& entry = master[i];
      if (except && *except == i) continue;
      // Machines are matched in any ASCII case here, unlike sameOrder.
      if (equalsIgnoreAsciiCase(entry.machineName, machineName) && entry.sequenceNo > place) --entry.sequenceNo;
    }
  }

  static void announceFinish(ProductionPlan& plan, const OrderInformation& order, std::uint16_t count,
                             PlanResult& result) {
    // Nothing is announced or logged while finish notification is off.
    if (!plan.finishNotification_) return;
    // The host's clock is used when it provides one, otherwise the system's local time.
    const PlanTime time = plan.host_.localTime ? plan.host_.localTime() : systemLocalTime();
    const std::string machine = latin1ToUtf8(order.machineName);
    const std::string text = finishText(time, order, count);
    result.finished.push_back({machine, text});
    const std::string bracket = "[" + machine + "]";
    std::string allLine = bracket;
    // Pads "[machine]" to 18 characters so the texts line up in the combined log: "[M1]" is 4
    // characters and gets 14 spaces before the separating space.
    if (allLine.size() < 18) allLine.append(18 - allLine.size(), ' ');
    allLine += " " + text;
    plan.AppendLog(prdplan::FinishLogAll, allLine);
    plan.AppendLog(machine, text);
    plan.AppendLog(prdplan::FinishLogCsv, machine + "," + timeStamp(time) + "," + latin1ToUtf8(order.orderNo) +
                                               "," + latin1ToUtf8(order.designNo) + "," + decimal(count) + "piece");
  }

  // Finished as the list holds it: every piece done (quantity and doneCount not 0).
  static bool finishedInList(const OrderInformation& entry) {
    // A quantity or done count of 0 never counts as finished.
    return entry.quantity != 0 && entry.doneCount != 0 && entry.quantity <= entry.doneCount;
  }

  // Takes a finished entry out of production: it goes, the entries of its machine behind it move
  // up, and the list is saved at once (false, the list as it was, when the save failed).
  static bool takeOut(ProductionPlan& plan, std::size_t index, PlanResult& result) {
    auto& master = plan.master_;
    // The whole list is copied first so a failed save can put it back exactly as it was.
    const std::vector<OrderInformation> before = master;
    // Copied by value because erase invalidates the reference, and closeGap needs its machine and
    // place.
    const OrderInformation order = master[index];
    master.erase(master.begin() + static_cast<std::ptrdiff_t>(index));
    closeGap(master, order.machineName, order.sequenceNo);
    PlanResult saved = plan.SaveMasterList();
    if (!saved) {
      master = before;
      result.error = saved.error;
      result.detail = saved.detail;
      return false;
    }
    return true;
  }

  // Reads each order file; an unfinished entry takes quantity, done count and hand-over state from
  // its file, and a finished one is taken out, its file removed and its finish announced. The list
  // is saved once at the end only when changes are still unsaved.
  static PlanResult merge(ProductionPlan& plan, const ProductionFolder& folder) {
    PlanResult result;
    bool changed = false;
    const FolderListing listing = listFolder(folder.folder(ProductionFolder::Orders),
                                             ProductionFolder::OrderFilePattern, ListedKind::Files);
    // The orders some order file still holds; whether every order file could be read.
    std::vector<OrderInformation> filed;
    // A failed listing counts as an unread file, so the second pass below does not run.
    bool everyFileRead = static_cast<bool>(listing);
    for (const std::string& name : listing.names) {
      const fs::path path = folder.folder(ProductionFolder::Orders) / name;
      const auto bytes = readOrderFile(path);
      if (!bytes) {
        everyFileRead = false;
        continue;  // in use or gone: the next refresh tries again
      }
      const OrderInformation file = OrderInformation::read(*bytes);
      filed.push_back(file);
      auto& master = plan.master_;
      const auto found =
          std::find_if(master.begin(), master.end(), [&](const OrderInformation& e) { return sameOrder(e, file); });
      // A file with no matching entry in the list is left alone.
      if (found == master.end()) continue;
      if (!finishedInList(*found)) {
        if (found->quantity != file.quantity || found->doneCount != file.doneCount ||
            found->dispatched != file.dispatched) {
          found->quantity = file.quantity;
          found->doneCount = file.doneCount;
          found->dispatched = file.dispatched;
          changed = true;
        }
        continue;
      }
      // Taken out of production: this entry, and only the entries of its machine behind it move
      // up. Saved at once; the order file goes only once the list without it is on disk.
      const OrderInformation order = *found;
      // A failed save stops the merge at once with that error; the files not yet read stay as they
      // are.
      if (!takeOut(plan, static_cast<std::size_t>(found - master.begin()), result)) return result;
      // takeOut saved the whole list, including every earlier change of this loop, so nothing is
      // pending any more.
      changed = false;
      std::error_code error;
      // A failed removal is ignored: on the next merge the file finds no entry and is skipped.
      fs::remove(path, error);
      announceFinish(plan, order, order.doneCount, result);
    }
    // A machine window's own feed deletes the file of an order its machine finished. An entry
    // the list already holds as finished and handed over, whose file has gone that way, is taken
    // out as well: nothing would ever take it off the machine's schedule otherwise. Only when
    // every order file was read, so that an order whose file is merely in use stays.
    if (everyFileRead) {
      auto& master = plan.master_;
      // `i` advances only when nothing was taken out, since erasing moves the next entry into
      // place `i`.
      for (std::size_t i = 0; i < master.size();) {
        const OrderInformation& entry = master[i];
        const bool gone = !entry.machineName.empty() && entry.sequenceNo != 0 && entry.dispatched != 0 &&
                          finishedInList(entry) &&
                          std::none_of(filed.begin(), filed.end(),
                                       [&](const OrderInformation& file) { return sameOrder(file, entry); });
        if (!gone) {
          ++i;
          continue;
        }
        const OrderInformation order = entry;
        if (!takeOut(plan, i, result)) return result;
        changed = false;
        announceFinish(plan, order, order.doneCount, result);
      }
    }
    if (changed) {
      PlanResult saved = plan.SaveMasterList();
      if (!saved) {
        result.error = saved.error;
        result.detail = saved.detail;
      }
    }
    return result;
  }

  // Writes every placed entry to the file named by its machine and place, then removes every other
  // order file. An entry whose file name cannot be formed is reported by its machine name, a
  // failed write by the file name.
  static PlanResult rewriteOrderFiles(ProductionPlan& plan, const ProductionFolder& folder) {
    PlanResult result;
    const fs::path orders = folder.folder(ProductionFolder::Orders);
    std::vector<std::string> written;
    for (const OrderInformation& entry : plan.master_) {
      if (entry.machineName.empty()) continue;
      const auto name = ProductionFolder::orderFileName(entry.machineName, entry.sequenceNo);
      if (!name) {
        result.failedOrderFiles.push_back(latin1ToUtf8(entry.machineName));
        continue;
      }
      const WriteResult write = writeFileAtomically(orders / *name, entry.write());
      if (!write) {
        result.failedOrderFiles.push_back(*name);
        continue;
      }
      written.push_back(*name);
    }
    // Only now the files no entry stands for any more go: a failure above loses no order.
    for (const std::string& name : orderFiles(folder)) {
      if (std::find(written.begin(), written.end(), name) != written.end()) continue;
      std::error_code error;
      fs::remove(orders / name, error);
    }
    // Any entry that could not be written turns the whole result into OrderFileFailed.
    if (!result.failedOrderFiles.empty()) result.error = PlanError::OrderFileFailed;
    return result;
  }
};

ProductionPlan::ProductionPlan(Host host) : host_(std::move(host)) {}

// Records where and whether the folder was found, so followFolder can tell later whether to
// reload. No folder or no master file gives an empty list with no error.
MasterLoad ProductionPlan::LoadMasterList() {
  MasterLoad load;
  master_.clear();
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  loaded_ = true;
  loadedRoot_ = folder.root();
  loadedExisting_ = folder.exists();
  masterUnreadable_ = false;
  if (!loadedExisting_) return load;
  const fs::path path = folder.folder(ProductionFolder::Orders) / std::string(ProductionFolder::MasterList);
  // Files above the cap are refused, not cut short.
  const RegularFileBytes read = readRegularFile(path, MasterListCap, OverCap::Refuse);
  if (!read) {
    // Any failure other than a missing file marks the list unreadable, which blocks every save
    // until a later load succeeds.
    if (read.status != FileReadStatus::NotFound) {
      load.error = std::string(fileReadStatusName(read.status));
      masterUnreadable_ = true;
    }
    return load;
  }
  load.found = true;
  // Only whole records are read; with three records plus 10 bytes, `records` is 3 and
  // `ignoredTail` is 10.
  const std::size_t whole = read.bytes.size() / OrderInformation::Size;
  master_.reserve(whole);
  for (std::size_t i = 0; i < whole; ++i)
    master_.push_back(
        OrderInformation::read(ByteView(read.bytes.data() + i * OrderInformation::Size, OrderInformation::Size)));
  load.records = whole;
  load.ignoredTail = read.bytes.size() - whole * OrderInformation::Size;
  return load;
}

void ProductionPlan::followFolder() {
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // Reloads only when nothing is loaded yet, the last load could not read the list, the folder
  // root changed, or a folder that was missing has appeared.
  if (loaded_ && !masterUnreadable_ && folder.root() == loadedRoot_ && (loadedExisting_ || !folder.exists()))
    return;
  LoadMasterList();
  // A reloaded list has not been merged with the order files yet; the next FillSchedule does that.
  scanPending_ = true;
}

PlanResult ProductionPlan::SaveMasterList() {
  // An empty list in place of one that could not be read would lose every order in it.
  if (masterUnreadable_) return failure(PlanError::MasterUnreadable);
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // Creates the Orders folder when it is missing; writing fails with NoFolder only when that
  // fails.
  const auto orders = folder.ensureFolder(ProductionFolder::Orders);
  if (!orders) return failure(PlanError::NoFolder);
  Bytes bytes;
  bytes.reserve(master_.size() * OrderInformation::Size);
  for (const OrderInformation& entry : master_) {
    const Bytes record = entry.write();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  // The whole list goes into one atomic write, records back to back in list order.
  const WriteResult write = writeFileAtomically(*orders / std::string(ProductionFolder::MasterList), bytes);
  if (!write) return failure(PlanError::SaveFailed, write.error);
  return {};
}

// Keeps the machines' order and leaves out every unlisted type.
std::vector<std::string> ProductionPlan::FillMachineColumns(const std::vector<PlanMachine>& machines) {
  std::vector<std::string> columns;
  for (const PlanMachine& machine : machines)
    if (isListedMachineType(machine.typeLabel)) columns.push_back(machine.caption);
  return columns;
}

ScheduleGrid ProductionPlan::FillSchedule(const std::vector<PlanMachine>& machines, PlanResult* merged) {
  followFolder();
  if (scanPending_) {
    // Mode 3 merges the order files into the list before it is shown; the caller sees that result
    // only when it passed `merged`.
    PlanResult result = ScanOrderFiles(3);
    if (merged) *merged = std::move(result);
  }
  ScheduleGrid grid;
  grid.machines = FillMachineColumns(machines);
  grid.columnCount = static_cast<int>(grid.machines.size()) + 1;
  grid.rowLabels.reserve(prdplan::MaxPlace + 2);
  grid.rowLabels.push_back("Machine list");
  grid.rowLabels.push_back("END Time");
  // Row labels: the header, "END Time", then every place from 1 to MaxPlace.
  for (std::uint32_t place = 1; place <= prdplan::MaxPlace; ++place) grid.rowLabels.push_back(decimal(place));
  if (grid.machines.empty()) return grid;
  grid.visible = true;
  // Each column gets MaxPlace + 1 cells so a place indexes its cell directly; cell 0 stays unused.
  grid.cells.assign(grid.machines.size(), std::vector<ScheduleCell>(prdplan::MaxPlace + 1));

  std::uint32_t largest = 0;
  for (std::size_t i = 0; i < master_.size(); ++i) {
    const OrderInformation& entry = master_[i];
    // Places past the last label are corrupt numbers: such an entry is not shown.
    if (entry.sequenceNo == 0 || entry.sequenceNo > prdplan::MaxPlace) continue;
    // Counts the places of every machine, shown or not, so all columns get the same number of
    // rows.
    largest = std::max(largest, entry.sequenceNo);
    for (std::size_t c = 0; c < grid.machines.size(); ++c) {
      // Every column whose caption names the entry's machine gets the cell; a later entry at the
      // same place overwrites an earlier one.
      if (!sameMachine(entry.machineName, grid.machines[c])) continue;
      const PlanMachine* machine = findMachineByCaption(machines, grid.machines[c]);
      ScheduleCell& cell = grid.cells[c][entry.sequenceNo];
      cell.text = scheduleCellText(entry, jobTimeText(scheduleJobMinutes(entry, machine)));
      cell.entry = i;
      cell.dispatched = entry.dispatched != 0;
    }
  }
  // Rows 0 and 1 plus places 1 to `largest` need largest + 2 rows; the extra one leaves an empty
  // row below the last place.
  grid.rowCount = static_cast<int>(largest) + 3;

  // The flag stays set while any machine has an order at place 1, so each refresh merges again
  // while an order is at a machine's first place.
  if (scanPending_) {
    scanPending_ = false;
    for (const auto& column : grid.cells)
      if (!column[1].text.empty()) scanPending_ = true;
  }
  return grid;
}

// Lists only the orders not placed on a machine (place 0), numbered from 1, each with its index in
// the master list.
std::vector<OrderRow> ProductionPlan::FillOrderList() const {
  std::vector<OrderRow> rows;
  for (std::size_t i = 0; i < master_.size(); ++i) {
    if (master_[i].sequenceNo != 0) continue;
    rows.push_back({static_cast<int>(rows.size()) + 1, latin1ToUtf8(master_[i].orderNo), master_[i].quantity, i});
  }
  return rows;
}

OrderDetails ProductionPlan::ShowOrderDetails(std::string_view orderNo) const {
  // The first entry whose order no. matches byte for byte; no match gives details with `found`
  // false.
  for (std::size_t i = 0; i < master_.size(); ++i)
    if (master_[i].orderNo == orderNo) return ShowOrderDetails(i);
  return {};
}

OrderDetails ProductionPlan::ShowOrderDetails(std::size_t entry) const {
  OrderDetails details;
  if (entry >= master_.size()) return details;
  const OrderInformation& order = master_[entry];
  details.found = true;
  details.orderNo = latin1ToUtf8(order.orderNo);
  details.designNo = latin1ToUtf8(order.designNo);
  details.quantity = decimal(order.quantity);
  details.delivery = civilDateFromDayNumber(order.deliveryDate);
  details.product = latin1ToUtf8(order.product);
  details.embPosition = latin1ToUtf8(order.embPosition);
  // Job minutes times quantity, without the rounds by head count the schedule uses for some
  // machine types.
  details.jobTime = decimal(static_cast<std::int64_t>(order.jobMinutes) * order.quantity) + " min.";

  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // The design no. becomes part of a file name, so it must pass isPlainFileName before any lookup.
  if (folder.exists() && isPlainFileName(order.designNo, DesignDataRecord::DesignNoSize)) {
    // The picture is written as ".bmp"; one copied from elsewhere may be spelled in any case.
    const std::string wanted = order.designNo + ".bmp";
    const fs::path pictures = folder.folder(ProductionFolder::DesignBmp);
    const FolderListing listing =
        listFolder(pictures, literalNamePattern(wanted), ListedKind::Files, NameCase::IgnoreAsciiCase);
    if (listing && !listing.names.empty()) {
      const auto exact = std::find(listing.names.begin(), listing.names.end(), wanted);
      // An exactly spelled ".bmp" wins over one spelled in another case; otherwise the first name
      // listed is taken.
      details.picture = pictures / (exact != listing.names.end() ? *exact : listing.names.front());
    }
  }
  return details;
}

MachineDetails ProductionPlan::ShowMachineDetails(std::string_view caption,
                                                  const std::vector<PlanMachine>& machines) const {
  const PlanMachine* machine = findMachineByCaption(machines, caption);
  // Stays all zero when the machine is unknown or unlisted, or when no thread list file exists.
  UserThreadTable threads{};
  if (machine && isListedMachineType(machine->typeLabel)) {
    const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
    if (const auto file = folder.userThreadListFile()) LoadUserThreadList(*file, threads, host_.wait, host_.clock);
  }
  return machineDetails(machine, threads);
}

// Mode 2 removes every order file, 3 merges them into the list, 4 rewrites them from the list, and
// any other mode does nothing. The Orders folder is created first in each case.
PlanResult ProductionPlan::ScanOrderFiles(int mode) {
  followFolder();
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  if (!folder.ensureFolder(ProductionFolder::Orders)) return failure(PlanError::NoFolder);
  switch (mode) {
    case 2: {
      for (const std::string& name : Impl::orderFiles(folder)) {
        std::error_code error;
        fs::remove(folder.folder(ProductionFolder::Orders) / name, error);
      }
      return {};
    }
    case 3: return Impl::merge(*this, folder);
    case 4: return Impl::rewriteOrderFiles(*this, folder);
    default: return {};
  }
}

std::optional<fs::path> ProductionPlan::logFile(std::string_view name) const {
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  // No path while the production folder is missing; the Log folder itself is not created here.
  if (!folder.exists()) return std::nullopt;
  return folder.folder(ProductionFolder::Log) / (plainLogName(name) + ".log");
}

bool ProductionPlan::AppendLog(std::string_view name, std::string_view text) const {
  return appendProductionLog(host_.folder ? host_.folder() : ProductionFolder(), name, text);
}

std::string productionLogTimeNow() { return timeStamp(systemLocalTime()); }

bool appendProductionLog(const ProductionFolder& folder, std::string_view name, std::string_view text) {
  if (!folder.ensureFolder(ProductionFolder::Log)) return false;
  const fs::path path = folder.folder(ProductionFolder::Log) / (plainLogName(name) + ".log");
  // O_APPEND puts each write at the current end of the file, O_NOFOLLOW refuses a symbolic link as
  // the log, and 0644 applies only when the file is created.
  const int handle = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (handle < 0) return false;
  std::string line(text);
  line.push_back('\n');
  const char* data = line.data();
  std::size_t left = line.size();
  bool ok = true;
  // write may take only part of the line or be interrupted; the loop goes on until every byte is
  // out and retries on EINTR.
  while (left > 0) {
    const ssize_t done = ::write(handle, data, left);
    if (done < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += done;
    left -= static_cast<std::size_t>(done);
  }
  // A failing close also counts as a failed append.
  if (::close(handle) != 0) ok = false;
  return ok;
}

// Copies a machine's progress into the first entry with that order no. The list is not saved here;
// the flag makes the next FillSchedule merge. False when no entry has that number.
bool ProductionPlan::TakeOrderProgress(const OrderInformation& stored) {
  followFolder();
  for (OrderInformation& entry : master_) {
    if (entry.orderNo != stored.orderNo) continue;
    entry.quantity = stored.quantity;
    entry.doneCount = stored.doneCount;
    entry.dispatched = stored.dispatched;
    scanPending_ = true;
    return true;
  }
  return false;
}

PlanResult ProductionPlan::RegisterOrder(OrderInformation order) {
  followFolder();
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  if (!folder.exists()) return failure(PlanError::NoFolder);
  if (order.orderNo.empty()) return failure(PlanError::EmptyOrderNo);
  if (order.orderNo.size() > OrderInformation::OrderNoSize) return failure(PlanError::OrderNoTooLong);
  // Design numbers may use one byte less than the design field holds.
  if (order.designNo.size() > OrderInformation::DesignCodeSize - 1) return failure(PlanError::DesignNoTooLong);
  for (const OrderInformation& entry : master_)
    if (entry.orderNo == order.orderNo) return failure(PlanError::DuplicateOrderNo);
  // A new order always starts unplaced, with nothing done and not handed over, whatever the caller
  // passed.
  order.machineName.clear();
  order.sequenceNo = 0;
  order.doneCount = 0;
  order.dispatched = 0;
  master_.push_back(std::move(order));
  PlanResult saved = SaveMasterList();
  // A failed save takes the new entry back out, so the list in memory matches the disk.
  if (!saved) master_.pop_back();
  return saved;
}

PlanResult ProductionPlan::MoveOrder(std::size_t entry, std::string_view orderNo, std::string_view machineName) {
  followFolder();
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  if (!folder.ensureFolder(ProductionFolder::Orders)) return failure(PlanError::NoFolder);
  // Index and order no. must agree, so a stale index from an older view cannot move another order.
  if (entry >= master_.size() || master_[entry].orderNo != orderNo) return failure(PlanError::NoSuchOrder);
  const std::string target = toAsciiField(machineName);
  // The machine name becomes part of the order file's name, so it must be a plain file name.
  if (!isPlainFileName(target, OrderInformation::MachineNameSize)) return failure(PlanError::BadMachineName);

  OrderInformation& order = master_[entry];
  if (order.dispatched != 0) return failure(PlanError::InProduction);
  // Where it stands now: its order file may know more than the list (the feed marks it).
  const auto oldFile = Impl::findOrderFile(folder, order);
  // The file may already show the order handed over; then the list takes the file's state and the
  // move is refused.
  if (oldFile && oldFile->record.dispatched != 0) {
    order.quantity = oldFile->record.quantity;
    order.doneCount = oldFile->record.doneCount;
    order.dispatched = oldFile->record.dispatched;
    scanPending_ = true;
    return failure(PlanError::InProduction);
  }

  const std::vector<OrderInformation> before = master_;
  const OrderInformation old = order;
  // The moved entry itself is skipped, since it gets a new place below.
  if (!old.machineName.empty()) Impl::closeGap(master_, old.machineName, old.sequenceNo, entry);
  // The place right behind the machine's last order. Its order file takes a number above every
  // order file of that machine: the files that stay after a finish keep the numbers their
  // machine knows them by, so a file's number may run ahead of its order's place. The file's
  // record carries the file's number (the machine reports progress under it).
  std::uint64_t last = 0;
  for (std::size_t i = 0; i < master_.size(); ++i) {
    // Places past MaxPlace are ignored like in the grid, so a corrupt number cannot fill the
    // schedule.
    if (i == entry || master_[i].sequenceNo > prdplan::MaxPlace) continue;
    if (sameMachine(master_[i].machineName, machineName) || master_[i].machineName == target)
      last = std::max<std::uint64_t>(last, master_[i].sequenceNo);
  }
  const std::uint64_t highestFile =
      Impl::highestFileNumber(folder, target, oldFile ? oldFile->path : fs::path());
  // The new place must fit the schedule, and the file number must stay below the 32-bit maximum so
  // highestFile + 1 still fits the record's 32-bit field.
  if (last + 1 > prdplan::MaxPlace || highestFile >= std::numeric_limits<std::uint32_t>::max()) {
    master_ = before;
    return failure(PlanError::ScheduleFull);
  }
  OrderInformation& moved = master_[entry];
  moved.machineName = target;
  moved.sequenceNo = static_cast<std::uint32_t>(last + 1);
  moved.doneCount = 0;
  moved.dispatched = 0;
  OrderInformation filed = moved;
  // For example, a machine with places 1 and 2 and files up to number 5 gives place 3 in the list
  // and number max(3, 6) = 6 in the file.
  filed.sequenceNo = static_cast<std::uint32_t>(std::max(last + 1, highestFile + 1));

  const fs::path newFile = folder.folder(ProductionFolder::Orders) /
                           *ProductionFolder::orderFileName(filed.machineName, filed.sequenceNo);
  // The new file can have the old file's name when the order moves within its machine.
  const bool sameFile = oldFile && oldFile->path == newFile;
  {
    AtomicFileWriter writer(newFile);
    if (!writer.Open() || !writer.Write(filed.write()) || !writer.Commit(sameFile)) {
      master_ = before;
      return failure(PlanError::OrderFileFailed, writer.Error());
    }
  }
  PlanResult saved = SaveMasterList();
  if (!saved) {
    master_ = before;
    std::error_code error;
    // The new file is removed again unless it replaced the old file in place.
    if (!sameFile) fs::remove(newFile, error);
    return saved;
  }
  scanPending_ = true;
  // The old file goes only after the list is saved, so a failure before this point leaves it in
  // place.
  if (oldFile && !sameFile) {
    std::error_code error;
    if (!fs::remove(oldFile->path, error)) return failure(PlanError::OrderFileFailed, error.message());
  }
  return {};
}

// Removes an order: its file first, then the entry, with the places behind it closed up.
PlanResult ProductionPlan::DeleteOrder(std::size_t entry, std::string_view orderNo) {
  followFolder();
  const ProductionFolder folder = host_.folder ? host_.folder() : ProductionFolder();
  if (!folder.ensureFolder(ProductionFolder::Orders)) return failure(PlanError::NoFolder);
  if (entry >= master_.size() || master_[entry].orderNo != orderNo) return failure(PlanError::NoSuchOrder);
  const OrderInformation order = master_[entry];
  const auto file = Impl::findOrderFile(folder, order);
  // The order file goes first: an order whose file stays would still be fed to its machine.
  if (file) {
    std::error_code error;
    fs::remove(file->path, error);
    // When the file cannot be removed, the list is left untouched.
    if (error) return failure(PlanError::OrderFileFailed, error.message());
  }
  const std::vector<OrderInformation> before = master_;
  master_.erase(master_.begin() + static_cast<std::ptrdiff_t>(entry));
  if (!order.machineName.empty()) Impl::closeGap(master_, order.machineName, order.sequenceNo);
  PlanResult saved = SaveMasterList();
  if (!saved) {
    master_ = before;
    // A failed save puts back both the list and the order file's original bytes.
    if (file) writeFileAtomically(file->path, file->bytes);
    return saved;
  }
  return {};
}
