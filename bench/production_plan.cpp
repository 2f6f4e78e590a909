// The production main window's refresh, as the window runs it every 10 s and after every
// production frame: the merge of the order files into the master list, the schedule grid, the
// order list, the order details and the machine details with the thread list.
//   Refresh              1,000 master entries: 20 machines with 40 orders each (800 order files
//                        read by the merge) and 200 unallocated orders (target 50 ms or less);
//   RefreshWithoutMerge  the same once nothing is pending (grids and details only).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/ProductionPlan.h"

namespace fs = std::filesystem;

namespace {

constexpr int Machines = 20;
constexpr int OrdersPerMachine = 40;
constexpr int Unallocated = 200;

// Writes the bytes in one fwrite. If the file cannot be opened, it returns without writing
// anything or reporting the failure.
void writeFile(const fs::path& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string machineName(int m) { return "EMB" + std::to_string(m + 1); }

// top is declared before root because members are initialised in declaration order and root is
// built from top.
struct PlanFolder {
  fs::path top = makeBenchFolder();
  fs::path root = top / "Production";
  std::vector<PlanMachine> machines;

  PlanFolder() {
    fs::create_directories(root / "Orders");
    fs::create_directories(root / "CommonList");
    fs::create_directories(root / "DesignBMP");
    // Every order's bytes are also appended here in creation order, machine orders first and
    // unallocated ones last, to form PRD_Master.db.
    Bytes master;
    for (int m = 0; m < Machines; ++m) {
      MachineInfoRecord record;
      record.machineName = machineName(m);
      record.headCount = 6;
      record.needleCount = 15;
      for (std::size_t k = 0; k < MachineInfoRecord::Needles; ++k)
        record.needleThreadNo[k] = static_cast<std::uint16_t>(k + 1);
      // Odd machine indices get type "VXA2" and even ones "VXM"; names are one-based, so index 0
      // is "EMB1".
      machines.push_back({machineName(m), m % 2 ? "VXA2" : "VXM", record});
      for (int place = 1; place <= OrdersPerMachine; ++place) {
        OrderInformation order;
        order.machineName = machineName(m);
        order.sequenceNo = static_cast<std::uint32_t>(place);
        // place never reaches 100, so m * 100 + place keeps order numbers unique. Machine 0, place
        // 1 gives "O1"; machine 19, place 40 gives "O1940".
        order.orderNo = "O" + std::to_string(m * 100 + place);
        order.designNo = "D" + std::to_string(place);
        order.quantity = 12;
        // Only each machine's first order is dispatched, with 3 of its 12 done.
        order.doneCount = place == 1 ? 3 : 0;
        order.dispatched = place == 1 ? 1 : 0;
        order.jobMinutes = 17;
        const Bytes bytes = order.write();
        master.insert(master.end(), bytes.begin(), bytes.end());
        char name[64];
        // Each machine order also gets its own file, named from the machine and the zero-padded
        // place, such as "EMB1_000001.dat".
        std::snprintf(name, sizeof name, "%s_%06d.dat", order.machineName.c_str(), place);
        writeFile(root / "Orders" / name, bytes);
      }
    }
    // Unallocated orders have no machine name and no order file of their own; they exist only in
    // the master list.
    for (int u = 0; u < Unallocated; ++u) {
      OrderInformation order;
      order.orderNo = "U" + std::to_string(u);
      order.designNo = "D1";
      order.quantity = 5;
      const Bytes bytes = order.write();
      master.insert(master.end(), bytes.begin(), bytes.end());
    }
    writeFile(root / "Orders" / "PRD_Master.db", master);
    writeFile(root / "CommonList" / "UserThreadList.dat", Bytes(UserThreadList::Size, 0x11));
    // Design D1 is the design of every machine's first order and of all unallocated orders.
    writeFile(root / "DesignBMP" / "D1.bmp", Bytes(64, 0));
  }
  // The error_code overload keeps the destructor from throwing. An empty top means no folder was
  // made.
  ~PlanFolder() {
    std::error_code ignored;
    if (!top.empty()) fs::remove_all(top, ignored);
  }
  // The folder callback captures this, so the returned plan must not outlive the PlanFolder.
  ProductionPlan plan() const {
    return ProductionPlan({.folder = [this] { return ProductionFolder(root); }});
  }
};

// Runs the refresh steps in the window's order and sums the sizes of their results, so that
// DoNotOptimize keeps all four. With an empty order list the order details are asked for entry 0,
// and the machine details take the text of grid cell (0, 1).
std::size_t refresh(ProductionPlan& plan, const std::vector<PlanMachine>& machines) {
  PlanResult merged;
  const ScheduleGrid grid = plan.FillSchedule(machines, &merged);
  const std::vector<OrderRow> rows = plan.FillOrderList();
  const OrderDetails order = plan.ShowOrderDetails(rows.empty() ? 0 : rows.front().entry);
  const MachineDetails machine = plan.ShowMachineDetails(grid.text(0, 1), machines);
  return grid.cells.size() + rows.size() + order.jobTime.size() + machine.panels.size();
}

void Refresh(benchmark::State& state) {
  PlanFolder folder;
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  for (auto _ : state) {
    // Marks a scan pending before every pass, so each iteration's FillSchedule includes the merge;
    // RefreshWithoutMerge clears the flag instead.
    plan.setScanPending(true);
    benchmark::DoNotOptimize(refresh(plan, folder.machines));
  }
  state.counters["entries"] = static_cast<double>(plan.master().size());
}
BENCHMARK(Refresh)->Unit(benchmark::kMillisecond);

void RefreshWithoutMerge(benchmark::State& state) {
  PlanFolder folder;
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  for (auto _ : state) {
    plan.setScanPending(false);
    benchmark::DoNotOptimize(refresh(plan, folder.machines));
  }
}
BENCHMARK(RefreshWithoutMerge)->Unit(benchmark::kMillisecond);

}  // namespace
