#pragma once
// The order feed: hands each machine its scheduled production orders one at a time with their
// designs, and stores the progress the machines report. One core serves both feeds:
//   - the main feed (DispatchProductionOrders, every 8 s over the machine table): marks an
//     order dispatched before its design goes out, reads the MachineInfo records once per pass
//     and rebuilds the machine table at the end;
//   - a machine window's own feed (PickNextOrder, every 5 s for its own machine): deletes the
//     files of finished orders, asks the order-busy word of the machine's "CC" block, and marks
//     the order dispatched after its send has started.
// The machines are behind OrderMachines (the program's windows and links; a fake in tests);
// file reads and writes that find a file in use are retried within a bound, the caller's wait
// (the event loop on the user-interface thread) running between tries.
//
// Deliberate deviations from the feed as first drawn up, each for a fault it had:
//   - One "dispatch in progress" mark per machine, shared by both feeds: the waits of a send run
//     the event loop, in which the other feed (or the next tick of the same one) would pick the
//     same order and send it a second time.
//   - A missing design record, or a send that did not start, puts the order back to
//     `dispatched` 0 as any failed send does; left dispatched, it would block that machine's
//     queue for good while the failure passed for success.
//   - A missing sidecar is named by replacing the design file name's extension only (".zv1");
//     replacing every ".tap" of the path would also rename a folder such as "old.tap.d", and
//     the sidecar would be written where nobody looks for it. Every design kind gets one, in
//     any letter case, by either feed.
//   - An order whose mark cannot be written is not sent: unmarked, the next pass would send it
//     again.
//   - The listing of order files is sorted by name, so that "the first file listed" is the same
//     on every run.
//   - A machine's order files are "<machine>_<digits>.dat" only: "EMB_*.dat" also matches
//     machine EMB_2's "EMB_2_000001.dat", whose order would otherwise go to EMB (and, finished,
//     be deleted by EMB's window before the production window took it into its master list).
//   - Names from records and frames become file names only when they are plain file names.
//   - An order record that cannot be used (shorter than a record, or a design number with no
//     design record) is passed over and left exactly as it is, and the machine's next order
//     goes out; the record is told once (UnusableOrderReport) until it changes. Picked again
//     and again, it would block every later order of its machine.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/core/BoundedRetry.h"
#include "common/core/Bytes.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/ProductionFolder.h"

enum class OrderFeedKind {
  Main,    // the main window's feed
  Window,  // a machine window's own feed
};

// What the feed asks of the machines.
class OrderMachines {
 public:
  virtual ~OrderMachines() = default;
  // Marks the named machine busy, asks its state ("RJ") and waits within the feed's bound; true
  // only when it reported ready (0). False at once when no such machine is connected.
  virtual bool MakeReady(const std::string& machineName, OrderFeedKind feed) = 0;
  // Starts the production send of the design (the sidecar first, carrying the order and the
  // design record's threads); true when the send has started.
  virtual bool SendProductionDesign(const std::string& machineName, const std::filesystem::path& designPath,
                                    const OrderInformation& order, const DesignDataRecord& design) = 0;
};

// The first pick rule match among records in listing order.
struct OrderPick {
  // Index of the candidate in the list; none when every order is finished (or none is there).
  std::optional<std::size_t> candidate;
  // The candidate has been dispatched already: nothing goes to the machine now.
  bool blocked = false;
};
// The pick rule: finished orders (every piece done, dispatched) are passed over; an order
// becomes the candidate when its sequenceNo is lower (unsigned) than the candidate's, as long as
// the candidate has not been dispatched. So of equal numbers the first listed stays.
OrderPick pickOrder(const std::vector<OrderInformation>& orders);

// Why a pass or a pick sent nothing (for the trace and for tests).
enum class FeedOutcome {
  Sent,            // the design send started
  NoOrders,        // no order file for the machine (or all finished)
  Blocked,         // the next order has been dispatched and is not finished
  MachineBusy,     // machine record missing or its status (order-busy word) not 0
  InProgress,      // the other feed is dispatching to this machine right now
  NoDesignRecord,  // the design record is missing, unreadable or unusable
  NotReady,        // the machine did not report ready
  BadDesign,       // the design is no design file, or its sidecar could not be written
  SendFailed,      // the send did not start
  Off,             // no production folder, or a name that cannot be a file name
  Unusable,        // the machine's only orders left are records that cannot be used
};

// Tells of an order record that the feed passes over: the machine, the order file and why.
using UnusableOrderReport =
    std::function<void(const std::string& machineName, const std::filesystem::path& file, const std::string& reason)>;

struct OrderFeedTiming {
  RetryClock now;  // default: the steady clock
  RetryWait wait;  // between tries; without one every file is tried once
  std::chrono::steady_clock::duration orderFileBound = std::chrono::seconds(5);
  std::chrono::steady_clock::duration retryPause = std::chrono::milliseconds(50);
};

class OrderFeed {
 public:
  OrderFeed(OrderMachines& machines, OrderFeedTiming timing);

  // One pass of the main feed over the machine table, then the table is rebuilt from the
  // MachineInfo records. Returns what happened per machine, in table order.
  std::vector<std::pair<std::string, FeedOutcome>> DispatchProductionOrders(const ProductionFolder& folder);

  // The machine window's feed for its machine (named by the window's caption). `statusWord`:
  // the order-busy word of the machine's last "CC" block (0 when none came). True when nothing
  // more is to be done now (no order files, or a design went out); false to try again later.
  bool PickNextOrder(const ProductionFolder& folder, const std::string& caption, std::int16_t statusWord,
                     FeedOutcome* outcome = nullptr);

  // Merges a machine's progress report into its order file. The report counts only when its
  // machine name is the sending machine's (`senderName`, the window's caption) and a plain file
  // name; the file must exist (a report never creates one). True when the merged record was
  // written; `stored` then holds it.
  bool StoreOrderProgress(const ProductionFolder& folder, const std::string& senderName, ByteView report,
                          OrderInformation* stored = nullptr);

  // Gives a sent order back (`dispatched` 0) when its send ended without the machine taking
  // the design: the order file of that machine with the order's number and order number that
  // is still marked dispatched. True when one was given back.
  bool ReturnOrder(const ProductionFolder& folder, const std::string& machineName, const OrderInformation& order);

  // The machines the main feed feeds: MachineInfo record names, in listing order.
  const std::vector<std::string>& machineTable() const { return machineTable_; }
  void setMachineTable(std::vector<std::string> names) { machineTable_ = std::move(names); }
  // Rebuilds the table from every "*.dat*" file of MachineInfo (names that are no plain file
  // name are left out).
  void RebuildMachineTable(const ProductionFolder& folder);
  // The MachineInfo names the last rebuild left out of the table, for the trace.
  const std::vector<std::string>& skippedMachineNames() const { return skippedMachineNames_; }

  // Where unusable order records are told (once per record as it lies on disk).
  void setUnusableOrderReport(UnusableOrderReport report) { unusableReport_ = std::move(report); }

  // A feed is dispatching to this machine (its waits are running).
  bool dispatching(const std::string& machineName) const { return dispatching_.count(machineName) != 0; }

 private:
  struct ListedOrder {
    std::filesystem::path file;
    OrderInformation order;
    std::size_t size = 0;  // bytes the file held when read
  };
  // The pick rule over the orders not passed over; an unusable candidate is told, passed over
  // and the rule runs again. `design` gets the chosen order's design record.
  struct Choice {
    std::optional<std::size_t> index;
    FeedOutcome outcome = FeedOutcome::NoOrders;  // when nothing was chosen
    DesignDataRecord design;
  };
  Choice chooseOrder(const ProductionFolder& folder, const std::string& machineName,
                     const std::vector<ListedOrder>& listed, bool retry);
  void tellUnusable(const std::string& machineName, const ListedOrder& listed, const std::string& reason);
  // `ordersListing`: the pass's one listing of Orders; none: the folder is listed for this machine.
  std::vector<ListedOrder> readOrders(const ProductionFolder& folder, const std::string& machineName, bool retry,
                                      const std::vector<std::string>* ordersListing = nullptr);
  std::optional<Bytes> readWithRetry(const std::filesystem::path& file, std::size_t size, bool retry);
  bool rewriteExisting(const std::filesystem::path& file, const OrderInformation& order, bool retry);
  void fillMachineTable(const std::vector<MachineInfoRecord>& records);
  FeedOutcome sendOrder(const ProductionFolder& folder, const std::string& machineName, OrderFeedKind kind,
                        const ListedOrder& listed, const DesignDataRecord& design);

  OrderMachines& machines_;
  OrderFeedTiming timing_;
  std::vector<std::string> machineTable_;
  std::vector<std::string> skippedMachineNames_;
  std::set<std::string> dispatching_;
  UnusableOrderReport unusableReport_;
  // The records told, with the size and time they had then.
  std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> told_;
};

// The missing sidecar of a production design: written from the default header (atomically,
// never over an existing one, in any letter case). False when the design is no regular file,
// or its sidecar is missing and could not be written.
bool ensureProductionSidecar(const std::filesystem::path& designPath);
