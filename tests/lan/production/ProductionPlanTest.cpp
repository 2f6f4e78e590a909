// The production plan over real files in a temporary production folder: the master list, the
// schedule and its texts, the merge that takes finished orders out, the details, the logs and
// the planner's commands. Records are written byte by byte from their layouts.
#include "lan/production/model/ProductionPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Stores a 16-bit value little-endian, low byte first. The record layouts here are read back the
// same way by u16At.
void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
// Stores a 32-bit value little-endian. For example, 45000 (0x0000AFC8) becomes the bytes C8 AF 00
// 00 at at..at+3.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Writes exactly text.size() bytes and no terminator. The rest of the field stays zero only
// because every record buffer starts out all zero.
void putText(std::string& b, std::size_t at, const std::string& text) { b.replace(at, text.size(), text); }
// Rebuilds a little-endian 32-bit value by shifting in bytes from the highest (at+3) down to the
// lowest. The cast to unsigned char keeps sign extension out of the result.
std::uint32_t u32At(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
// Little-endian 16-bit read, the inverse of put16.
std::uint16_t u16At(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// Returns a fixed-width text field cut at its first NUL. When the field has no NUL, all width
// bytes come back.
std::string textAt(const std::string& b, std::size_t at, std::size_t width) {
  const std::string field = b.substr(at, width);
  return field.substr(0, field.find('\0'));
}

// ORDER_INFORMATION, 512 bytes: machineName@0[16] sequenceNo@16 u32, orderNo@20[16],
// designNo@36[16], quantity@52 u16, doneCount@54 u16, deliveryDate@56 s32, jobMinutes@60 s32,
// embPosition@64[16], product@80[16], dispatched@96 u16, reserved 98..511.
struct Order {
  // An empty machine name together with place 0 is how the tests write an unallocated entry.
  std::string machine{};
  std::uint32_t place = 0;
  std::string orderNo{};
  // Defaults let each test name only the fields it cares about. Every order has design D1 and
  // quantity 1 unless it says otherwise.
  std::string designNo = "D1";
  std::uint16_t quantity = 1;
  std::uint16_t done = 0;
  std::int32_t minutes = 0;
  std::uint16_t dispatched = 0;
  std::int32_t date = 0;
};
// Lays out one 512-byte order record. The fields follow the layout above, and embPosition and
// product are always "Chest" and "Shirt". Tests that compare whole files against orderRecord(...)
// therefore also check that these fields and the reserved byte survive unchanged.
std::string orderRecord(const Order& o) {
  std::string b(512, '\0');
  putText(b, 0, o.machine);
  put32(b, 16, o.place);
  putText(b, 20, o.orderNo);
  putText(b, 36, o.designNo);
  put16(b, 52, o.quantity);
  put16(b, 54, o.done);
  // The signed date and minutes go through put32 as their two's-complement bit pattern.
  put32(b, 56, static_cast<std::uint32_t>(o.date));
  put32(b, 60, static_cast<std::uint32_t>(o.minutes));
  putText(b, 64, "Chest");
  putText(b, 80, "Shirt");
  put16(b, 96, o.dispatched);
  b[300] = static_cast<char>(0xA5);  // a reserved byte the program keeps
  return b;
}

// MachineInfoRecord, 128 bytes: machineName@0[16], needleThreadNo@16 u16[15], needleCount@46,
// headCount@48, maxSpeed@50, capSpeed@52, status@62 s16, frameType@64[16].
MachineInfoRecord machineRecord(const std::string& name, std::uint16_t heads, std::vector<std::uint16_t> needles = {},
                                std::int16_t status = 0, std::uint16_t needleCount = 0) {
  // Builds a 128-byte machine record and parses it with MachineInfoRecord::read, so each test
  // machine passes through the real reader.
  std::string b(128, '\0');
  putText(b, 0, name);
  // At most 15 needle thread numbers fit. Any extra values in the vector are dropped.
  for (std::size_t i = 0; i < needles.size() && i < 15; ++i) put16(b, 16 + 2 * i, needles[i]);
  // needleCount defaults to the number of needles given. A nonzero argument overrides it, as the
  // M3 machine does with 20 needles declared but only 15 filled.
  put16(b, 46, needleCount ? needleCount : static_cast<std::uint16_t>(needles.size()));
  put16(b, 48, heads);
  put16(b, 50, 1200);
  put16(b, 52, 850);
  // A negative status is stored as its 16-bit two's-complement pattern.
  put16(b, 62, static_cast<std::uint16_t>(status));
  putText(b, 64, "Tubular");
  const Bytes bytes(b.begin(), b.end());
  return MachineInfoRecord::read(bytes);
}

// A plan machine with caption, type and a one-head record by default. Caption and record name are
// the same string.
PlanMachine machine(const std::string& caption, const std::string& type, std::uint16_t heads = 1) {
  return {caption, type, machineRecord(caption, heads)};
}

// Each Folder has its own temporary Production folder with an Orders subfolder and a fixed clock.
// Tests therefore share no files, and every time stamp is 2026/12/14 09:05.
struct Folder {
  TempFolder temp;
  fs::path root = temp / "Production";
  PlanTime time{2026, 12, 14, 9, 5};
  Folder() { fs::create_directories(root / "Orders"); }
  fs::path orders() const { return root / "Orders"; }
  fs::path masterFile() const { return orders() / "PRD_Master.db"; }
  // The plan asks for its folder and local time through these callbacks. Because they capture
  // this, the Folder must outlive any plan it hands out.
  ProductionPlan plan() const {
    return ProductionPlan({.folder = [this] { return ProductionFolder(root); }, .localTime = [this] { return time; }});
  }
  void writeMaster(const std::vector<Order>& orders) const {
    std::string bytes;
    for (const Order& o : orders) bytes += orderRecord(o);
    writeBytes(masterFile(), bytes);
  }
  // Writes one order record under the given file name in Orders, with no master entry implied.
  void writeOrderFile(const std::string& name, const Order& o) const { writeBytes(orders() / name, orderRecord(o)); }
  // Only .dat files count as order files. Other files in Orders, such as notes.txt, are left out.
  std::set<std::string> orderFiles() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(orders()))
      if (entry.path().extension() == ".dat") names.insert(entry.path().filename().string());
    return names;
  }
  // The master file on disk as (machine, place, order) per record.
  std::vector<std::string> masterOnDisk() const {
    // Whole 512-byte records only, and the same for a trailing partial record. Each row takes the
    // form "machine#place order", for example "M1#2 A3" or "#0 U1" for an unallocated order.
    const std::string bytes = readBytes(masterFile());
    std::vector<std::string> rows;
    for (std::size_t at = 0; at + 512 <= bytes.size(); at += 512)
      rows.push_back(textAt(bytes, at, 16) + "#" + std::to_string(u32At(bytes, at + 16)) + " " +
                     textAt(bytes, at + 20, 16));
    return rows;
  }
  std::string log(const std::string& name) const { return readBytes(root / "Log" / (name + ".log")); }
};

// Same row format as masterOnDisk, built from the plan's in-memory list, so the two can be
// compared directly.
std::vector<std::string> masterRows(const ProductionPlan& plan) {
  std::vector<std::string> rows;
  for (const OrderInformation& o : plan.master())
    rows.push_back(o.machineName + "#" + std::to_string(o.sequenceNo) + " " + o.orderNo);
  return rows;
}

// Master list, order files and records agree: every allocated entry has exactly one order file
// "<machine>_<number>.dat" holding its order, design and machine, a machine's files run in the
// order of its places, unallocated entries have none, and no file stands for no entry.
void expectConsistent(const Folder& folder, const ProductionPlan& plan) {
  // Tags every failure below so it can be told apart from the calling test's own checks.
  SCOPED_TRACE("consistency");
  // The saved file must match the list in memory record for record.
  EXPECT_EQ(folder.masterOnDisk(), masterRows(plan));
  std::map<std::string, std::string> fileOfOrder;
  // First pass, over the files: each one must be a whole record, be named after the machine its
  // record holds, match some entry on order, machine and design, and be the only file for its
  // order number.
  for (const std::string& name : folder.orderFiles()) {
    const std::string bytes = readBytes(folder.orders() / name);
    ASSERT_EQ(bytes.size(), 512u) << name;
    const std::string machine = textAt(bytes, 0, 16);
    // Only the prefix is checked. The number after the underscore need not equal the entry's
    // place, because after a merge or a move the two differ.
    EXPECT_EQ(name.substr(0, machine.size() + 1), machine + "_") << name;
    const std::string orderNo = textAt(bytes, 20, 16);
    const auto entry = std::find_if(plan.master().begin(), plan.master().end(), [&](const OrderInformation& o) {
      return o.orderNo == orderNo && o.machineName == machine && o.designNo == textAt(bytes, 36, 16);
    });
    EXPECT_NE(entry, plan.master().end()) << name << " stands for no entry";
    EXPECT_TRUE(fileOfOrder.emplace(orderNo, name).second) << orderNo << " has two files";
  }
  // Second pass, over the entries: it collects (place, file name) per machine so the places and
  // file names can be checked together.
  std::map<std::string, std::vector<std::pair<std::uint32_t, std::string>>> byMachine;
  for (const OrderInformation& o : plan.master()) {
    // An unallocated entry must have place 0 and no order file.
    if (o.machineName.empty()) {
      EXPECT_EQ(o.sequenceNo, 0u);
      EXPECT_EQ(fileOfOrder.count(o.orderNo), 0u) << o.orderNo << " is not allocated but has a file";
      continue;
    }
    ASSERT_EQ(fileOfOrder.count(o.orderNo), 1u) << o.orderNo << " has no order file";
    // operator[] here only reads, since the ASSERT above has just guaranteed the key exists.
    byMachine[o.machineName].push_back({o.sequenceNo, fileOfOrder[o.orderNo]});
  }
  for (auto& [name, places] : byMachine) {
    // Sorting by place puts the pairs in schedule order for the two checks below.
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < places.size(); ++i) {
      // Places must be exactly 1, 2, 3 and so on. For example, after the order at place 2 is taken
      // out, the one at place 3 must have moved up to 2.
      EXPECT_EQ(places[i].first, i + 1) << name << " places run without gaps";
      if (i > 0) {
        // File names are compared as strings. This matches numeric order only because the numbers
        // are zero-padded to the same width, for example M1_000002.dat < M1_000003.dat.
        EXPECT_LT(places[i - 1].second, places[i].second) << name << " files in place order";
      }
    }
  }
}

}  // namespace

// The time shown in a schedule cell depends on the machine type and its head count. Some types run
// in rounds of ceil(quantity / heads) jobs, for example ceil(5 / 2) = 3 rounds × 30 = 90 min =
// 01:30. VXM multiplies by the quantity, 5 × 30 = 150 min = 02:30. The result shows as hh:mm with
// the hours taken modulo 24.
TEST(ProductionSchedule, JobTimeByMachineType) {
  struct Case {
    const char* type;
    std::uint16_t heads;
    std::int32_t minutes;
    std::uint16_t quantity;
    const char* time;
  };
  // VXA2, VXM, VXA3, VYA, VXK2 and VXB2 are the six types this test accepts. VXA3: ceil(5 / 4) = 2
  // rounds × 30 = 01:00. VYA: ceil(7 / 3) = 3 × 10 = 00:30. VXK2: 1500 min = 25 h, shown as 01:00.
  const Case cases[] = {
      {"VXA2", 2, 30, 5, "01:30"},  // 3 rounds
      {"VXM", 2, 30, 5, "02:30"},   // per piece
      {"VXA3", 4, 30, 5, "01:00"},  // 2 rounds
      {"VYA", 3, 10, 7, "00:30"},   // 3 rounds
      {"VXK2", 1, 1500, 1, "01:00"},  // 25 hours, taken modulo 24
      {"VXB2", 2, 59, 1, "00:59"},
      {"VXM", 2, 60, 1, "01:00"},
      {"VXM", 0, 30, 5, "00:00"},  // no heads reported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.time);
    // A fresh folder per case, so no master list carries over from one case to the next.
    Folder folder;
    folder.writeMaster({{.machine = "M1", .place = 1, .orderNo = "O1", .quantity = c.quantity, .minutes = c.minutes}});
    ProductionPlan plan = folder.plan();
    plan.LoadMasterList();
    const ScheduleGrid grid = plan.FillSchedule({machine("M1", c.type, c.heads)});
    // Row 2 is place 1 and column 1 is the first machine. An order that was not dispatched shows
    // its quantity in parentheses.
    EXPECT_EQ(grid.text(2, 1), "O1\n( " + std::to_string(c.quantity) + " )\n" + c.time);
  }
  // A window that sent no "CC" block yet has no heads: no time.
  PlanMachine silent{"M1", "VXA2", std::nullopt};
  Order order{.machine = "M1", .place = 1, .orderNo = "O1", .quantity = 5, .minutes = 30};
  const std::string bytes = orderRecord(order);
  // scheduleJobMinutes is called directly with the parsed order. It must give 0 rather than divide
  // by a missing head count.
  EXPECT_EQ(scheduleJobMinutes(OrderInformation::read(Bytes(bytes.begin(), bytes.end())), &silent), 0);
}

// A dispatched order shows "done / quantity", and one not yet dispatched shows "( quantity )".
// Both show the time for the full quantity, 10 × 3 = 30 min with VXM. Done pieces are not
// subtracted.
TEST(ProductionSchedule, CellTextsAndLabels) {
  Folder folder;
  folder.writeMaster({
      {.machine = "M1", .place = 1, .orderNo = "O7", .quantity = 10, .done = 3, .minutes = 3, .dispatched = 1},
      {.machine = "M1", .place = 2, .orderNo = "O8", .quantity = 10, .minutes = 3},
  });
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  const ScheduleGrid grid = plan.FillSchedule({machine("M1", "VXM")});
  EXPECT_TRUE(grid.visible);
  EXPECT_EQ(grid.text(2, 1), "O7\n3 / 10\n00:30");
  EXPECT_EQ(grid.text(3, 1), "O8\n( 10 )\n00:30");
  // Column 0 holds the row labels and row 0 the column titles. Row 1 is labelled "END Time", and
  // row r from 2 on is labelled with place r − 1.
  EXPECT_EQ(grid.text(0, 0), "Machine list");
  EXPECT_EQ(grid.text(1, 0), "END Time");
  EXPECT_EQ(grid.text(2, 0), "1");
  // The label at row 256 is 255, the last place any row has.
  EXPECT_EQ(grid.text(256, 0), "255");
  EXPECT_EQ(grid.text(0, 1), "M1");
  // Row count is the highest place in use plus 3. Here it is 2 + 3 = 5, which leaves one empty row
  // after the last order.
  EXPECT_EQ(grid.rowCount, 5);
  // One label column plus one column per accepted machine.
  EXPECT_EQ(grid.columnCount, 2);
  // The cell at index [0][2] must carry an entry value, and that value must be 1.
  ASSERT_TRUE(grid.cells[0][2].entry);
  EXPECT_EQ(*grid.cells[0][2].entry, 1u);
}

// Machines are matched against the type list case by case. "vxm" and "VXA" are refused although
// close to accepted types, and so is "VZ9". Master entries match a column's caption whatever their
// case.
TEST(ProductionSchedule, OnlyTheSixListedTypesGetColumns) {
  Folder folder;
  folder.writeMaster({
      {.machine = "A", .place = 1, .orderNo = "OA"},
      {.machine = "B", .place = 1, .orderNo = "OB"},
      {.machine = "c", .place = 1, .orderNo = "OC"},  // the column's name in another case
  });
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  const ScheduleGrid grid = plan.FillSchedule(
      {machine("A", "VXM"), machine("B", "VZ9"), machine("C", "VYA"), machine("D", "vxm"), machine("E", "VXA")});
  // Only A (VXM) and C (VYA) get columns, in the order given. Entry "c" lands under "C".
  ASSERT_EQ(grid.machines, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(grid.columnCount, 3);
  EXPECT_EQ(grid.text(2, 1).substr(0, 2), "OA");
  EXPECT_EQ(grid.text(2, 2).substr(0, 2), "OC");
  // B's order must not appear in any column, even though B is in the machine list and has an
  // entry.
  for (int column = 0; column < grid.columnCount; ++column)
    EXPECT_EQ(grid.text(2, column).find("OB"), std::string::npos);

  // With no accepted machine the grid is hidden but still has its label column.
  const ScheduleGrid none = plan.FillSchedule({machine("B", "VZ9")});
  EXPECT_FALSE(none.visible);
  EXPECT_EQ(none.columnCount, 1);
}

// Places 0xFFFFFFFF and 256 lie past the last label row and must not produce rows or show up in a
// cell. Place 255 is still accepted.
TEST(ProductionSchedule, PlacesPastTheLastLabelAreIgnored) {
  Folder folder;
  folder.writeMaster({
      {.machine = "M1", .place = 0xFFFFFFFF, .orderNo = "BAD"},
      {.machine = "M1", .place = 256, .orderNo = "BAD2"},
      {.machine = "M1", .place = 2, .orderNo = "OK"},
      {.machine = "M1", .place = 255, .orderNo = "LAST"},
  });
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  const ScheduleGrid grid = plan.FillSchedule({machine("M1", "VXM")});
  // 255 + 3: the entries the grid ignores do not raise the row count.
  EXPECT_EQ(grid.rowCount, 258);
  EXPECT_EQ(grid.text(3, 1).substr(0, 2), "OK");
  EXPECT_EQ(grid.text(256, 1).substr(0, 4), "LAST");
  for (int row = 0; row < grid.rowCount; ++row) EXPECT_EQ(grid.text(row, 1).find("BAD"), std::string::npos);

  // With only an out-of-range place left, the row count falls back to 0 + 3.
  folder.writeMaster({{.machine = "M1", .place = 0xFFFFFFFF, .orderNo = "BAD"}});
  plan.LoadMasterList();
  EXPECT_EQ(plan.FillSchedule({machine("M1", "VXM")}).rowCount, 3);
}

// Only whole 512-byte records are loaded, and the remainder is reported as an ignored tail. For
// example, 1000 bytes give 1 record and 1000 − 512 = 488 tail bytes. 511 bytes give no record and
// a 511-byte tail.
TEST(ProductionMasterList, WholeRecordsOnly) {
  struct Case {
    std::size_t size;
    std::size_t records;
    std::size_t tail;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{511, 0, 511}, Case{1000, 1, 488}, Case{1024, 2, 0}, Case{1536, 3, 0}}) {
    SCOPED_TRACE(c.size);
    Folder folder;
    std::string bytes = orderRecord({.machine = "M1", .place = 1, .orderNo = "O1"}) +
                        orderRecord({.orderNo = "O2"}) + orderRecord({.orderNo = "O3"});
    // Cuts the three-record buffer down or pads it with 'x' to the case's size. At 1536 the buffer
    // is exactly the three records.
    bytes.resize(c.size, 'x');
    writeBytes(folder.masterFile(), bytes);
    ProductionPlan plan = folder.plan();
    const MasterLoad load = plan.LoadMasterList();
    EXPECT_TRUE(load.found);
    EXPECT_EQ(load.records, c.records);
    EXPECT_EQ(load.ignoredTail, c.tail);
    ASSERT_EQ(plan.master().size(), c.records);
    if (c.records > 0) {
      EXPECT_EQ(plan.master()[0].orderNo, "O1");
    }
  }
  // A missing master list loads as not found and leaves an empty list. This is a separate case
  // from a list that is there but cannot be read.
  Folder missing;
  ProductionPlan plan = missing.plan();
  EXPECT_FALSE(plan.LoadMasterList().found);
  EXPECT_TRUE(plan.master().empty());
}

// A save writes the loaded records back to back from what was read. The reserved byte at 300 and
// the date survive, and the partial "tail" after them is dropped.
TEST(ProductionMasterList, SaveWritesTheRecordsBackToBack) {
  Folder folder;
  const std::string first = orderRecord({.machine = "M1", .place = 1, .orderNo = "O1", .quantity = 4});
  const std::string second = orderRecord({.orderNo = "O2", .date = 45000});
  writeBytes(folder.masterFile(), first + second + "tail");
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  ASSERT_TRUE(plan.SaveMasterList());
  EXPECT_EQ(readBytes(folder.masterFile()), first + second);  // reserved bytes kept, tail gone
  // Every file name in Orders must not start with a dot, since a dot-led name would be a temporary
  // file left by the save.
  for (const auto& entry : fs::directory_iterator(folder.orders()))
    EXPECT_EQ(entry.path().filename().string().front() == '.', false) << "no temporary file left";
}

// A master list that is there but cannot be read (over the size the list ever reaches, or no
// regular file) loads as empty: no command and no merge may write that empty list over it. Once
// it can be read again, the next command reads it first.
TEST(ProductionMasterList, AListThatCannotBeReadIsNeverWrittenOver) {
  // Builds an unallocated order by parsing a record, as the window would hand one over.
  const auto newOrder = [](const std::string& number) {
    const std::string bytes = orderRecord({.orderNo = number});
    return OrderInformation::read(Bytes(bytes.begin(), bytes.end()));
  };
  {
    Folder folder;
    folder.writeMaster({{.orderNo = "O1"}});
    fs::resize_file(folder.masterFile(), 65ull * 1024 * 1024);  // sparse: cheap to make
    ProductionPlan plan = folder.plan();
    const MasterLoad load = plan.LoadMasterList();
    // Loading reports an error instead of loading an empty list.
    EXPECT_FALSE(load.error.empty());
    EXPECT_EQ(plan.RegisterOrder(newOrder("U1")).error, PlanError::MasterUnreadable);
    EXPECT_EQ(plan.SaveMasterList().error, PlanError::MasterUnreadable);
    // Filling the schedule also merges, so it must not save either.
    plan.FillSchedule({});
    EXPECT_EQ(fs::file_size(folder.masterFile()), 65ull * 1024 * 1024);

    fs::resize_file(folder.masterFile(), 512);  // readable again: its order comes back
    ASSERT_TRUE(plan.RegisterOrder(newOrder("U2")));
    // resize_file to 512 keeps only the first record, O1. The next command reloads it before
    // appending U2, so O1 is not lost.
    EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"#0 O1", "#0 U2"}));
  }
  {
    Folder folder;
    // A directory standing at the master list's path is also unreadable. Registering an order must
    // not replace it.
    fs::create_directories(folder.masterFile());
    ProductionPlan plan = folder.plan();
    EXPECT_FALSE(plan.LoadMasterList().error.empty());
    EXPECT_EQ(plan.RegisterOrder(newOrder("U1")).error, PlanError::MasterUnreadable);
    EXPECT_TRUE(fs::is_directory(folder.masterFile()));
  }
}

// The production folder set to another folder while the window lives: the list shown and saved
// is that folder's own; the first folder's list is left as it was. A folder that appears later
// brings its list too, instead of having it overwritten by the empty one read before.
TEST(ProductionMasterList, AnotherFolderBringsItsOwnList) {
  TempFolder temp;
  // Path of a production root's master list, so the test can switch roots freely.
  const auto master = [](const fs::path& root) { return root / "Orders" / "PRD_Master.db"; };
  const auto orderNumbers = [&](const fs::path& root) {
    const std::string bytes = readBytes(master(root));
    std::vector<std::string> numbers;
    for (std::size_t at = 0; at + 512 <= bytes.size(); at += 512) numbers.push_back(textAt(bytes, at + 20, 16));
    return numbers;
  };
  const auto newOrder = [](const std::string& number) {
    const std::string bytes = orderRecord({.orderNo = number});
    return OrderInformation::read(Bytes(bytes.begin(), bytes.end()));
  };
  const fs::path a = temp / "A", b = temp / "B", c = temp / "C";
  fs::create_directories(a / "Orders");
  fs::create_directories(b / "Orders");
  writeBytes(master(a), orderRecord({.orderNo = "O1"}));
  writeBytes(master(b), orderRecord({.orderNo = "P1"}));
  fs::path current = a;
  // The folder callback reads current each time it is called, so changing current changes the
  // production folder the plan sees. No localTime callback is given here.
  ProductionPlan plan({.folder = [&] { return ProductionFolder(current); }});
  plan.LoadMasterList();
  ASSERT_EQ(masterRows(plan), std::vector<std::string>{"#0 O1"});

  current = b;
  // A FillSchedule after the folder changes is expected to reload the list from B.
  plan.FillSchedule({});
  EXPECT_EQ(masterRows(plan), std::vector<std::string>{"#0 P1"});
  ASSERT_TRUE(plan.RegisterOrder(newOrder("U1")));
  // The new order is saved into B's list and A's list is left untouched.
  EXPECT_EQ(orderNumbers(b), (std::vector<std::string>{"P1", "U1"}));
  EXPECT_EQ(orderNumbers(a), std::vector<std::string>{"O1"});

  current = c;
  // C has no Orders folder yet, so the list shown is empty.
  plan.FillSchedule({});
  EXPECT_TRUE(plan.master().empty());
  fs::create_directories(c / "Orders");
  writeBytes(master(c), orderRecord({.orderNo = "Q1"}));
  // C's list appeared after the empty read. Registering must first pick up Q1, then append U2,
  // rather than write a list holding only U2.
  ASSERT_TRUE(plan.RegisterOrder(newOrder("U2")));
  EXPECT_EQ(orderNumbers(c), (std::vector<std::string>{"Q1", "U2"}));
}

// A2 is dispatched and has done == quantity (4 of 4), so the merge takes it out. A1, dispatched
// with 2 of 5 done, stays. A3 moves up from place 3 to place 2, but its file keeps the name
// M1_000003.dat.
TEST(ProductionMerge, FinishedOrderAtPlaceTwoIsTakenOut) {
  Folder folder;
  const Order a1{.machine = "M1", .place = 1, .orderNo = "A1", .quantity = 5, .done = 2, .dispatched = 1};
  const Order a2{.machine = "M1", .place = 2, .orderNo = "A2", .designNo = "D2", .quantity = 4, .done = 4,
                 .dispatched = 1};
  const Order a3{.machine = "M1", .place = 3, .orderNo = "A3"};
  const Order b1{.machine = "M2", .place = 1, .orderNo = "B1"};
  const Order u1{.orderNo = "U1"};
  folder.writeMaster({a1, a2, a3, b1, u1});
  folder.writeOrderFile("M1_000001.dat", a1);
  folder.writeOrderFile("M1_000002.dat", a2);
  folder.writeOrderFile("M1_000003.dat", a3);
  folder.writeOrderFile("M2_000001.dat", b1);

  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  PlanResult merged;
  // Passing a PlanResult lets the test see the merge's finished orders and error.
  const ScheduleGrid grid = plan.FillSchedule({machine("M1", "VXM"), machine("M2", "VXM")}, &merged);

  // The unallocated U1 keeps its position at the end with place 0.
  const std::vector<std::string> expected{"M1#1 A1", "M1#2 A3", "M2#1 B1", "#0 U1"};
  EXPECT_EQ(masterRows(plan), expected);
  EXPECT_EQ(folder.masterOnDisk(), expected) << "saved at once";
  EXPECT_EQ(folder.orderFiles(), (std::set<std::string>{"M1_000001.dat", "M1_000003.dat", "M2_000001.dat"}));
  EXPECT_EQ(grid.text(2, 1).substr(0, 2), "A1");
  EXPECT_EQ(grid.text(3, 1).substr(0, 2), "A3");
  // Row 4 (place 3) is empty now that only two places are in use.
  EXPECT_EQ(grid.text(4, 1), "");

  // The finish line built from the fixed clock, followed by order, design, quantity with "piece"
  // and "END".
  const std::string text = "2026/12/14 09:05  A2 D2 4piece  END";
  ASSERT_EQ(merged.finished.size(), 1u);
  EXPECT_EQ(merged.finished[0].machineName, "M1");
  EXPECT_EQ(merged.finished[0].text, text);
  // The ALL log prefixes the machine in brackets and padding, the machine's own log holds the bare
  // line, and the CSV log holds comma-separated fields without "END".
  EXPECT_EQ(folder.log("ALL"), "[M1]" + std::string(14, ' ') + " " + text + "\n");
  EXPECT_EQ(folder.log("M1"), text + "\n");
  EXPECT_EQ(folder.log("CSV"), "M1,2026/12/14 09:05,A2,D2,4piece\n");
  expectConsistent(folder, plan);
}

// The list says A1 has 0 of 3 done, while its order file says 3 of 3. The first merge only copies
// the file's progress into the list. The next merge sees the finish and takes A1 out.
TEST(ProductionMerge, AReportedFinishIsCopiedFirstAndTakenOutByTheNextMerge) {
  for (bool notice : {true, false}) {
    SCOPED_TRACE(notice ? "notice on" : "notice off");
    Folder folder;
    folder.writeMaster({{.machine = "M1", .place = 1, .orderNo = "A1", .quantity = 3, .dispatched = 1},
                        {.machine = "M1", .place = 2, .orderNo = "A2"}});
    folder.writeOrderFile("M1_000001.dat",
                          {.machine = "M1", .place = 1, .orderNo = "A1", .quantity = 3, .done = 3, .dispatched = 1});
    folder.writeOrderFile("M1_000002.dat", {.machine = "M1", .place = 2, .orderNo = "A2"});
    ProductionPlan plan = folder.plan();
    // The finish notice setting decides whether finished orders are reported and logged. It does
    // not decide whether they are taken out.
    plan.setFinishNotification(notice);
    plan.LoadMasterList();
    const std::vector<PlanMachine> machines{machine("M1", "VXM")};

    PlanResult first;
    plan.FillSchedule(machines, &first);
    EXPECT_TRUE(first.finished.empty());
    ASSERT_EQ(plan.master().size(), 2u);
    EXPECT_EQ(plan.master()[0].doneCount, 3);
    EXPECT_EQ(folder.orderFiles().size(), 2u);
    // Scanning stays pending while some machine has an order at place 1.
    EXPECT_TRUE(plan.scanPending()) << "an order stands at place 1";

    PlanResult second;
    plan.FillSchedule(machines, &second);
    EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 A2"}));
    EXPECT_EQ(folder.orderFiles(), (std::set<std::string>{"M1_000002.dat"}));
    EXPECT_EQ(second.finished.size(), notice ? 1u : 0u);
    // With the notice off, no ALL log is written at all.
    EXPECT_EQ(fs::exists(folder.root / "Log" / "ALL.log"), notice);
  }
}

// The machine window's feed deletes the file of an order its machine finished; the list already
// holds the finish (the progress reached it): the entry leaves the schedule all the same, with
// its notice and log lines, and the order behind it moves up.
TEST(ProductionMerge, AFinishedOrderWhoseFileTheFeedDeletedIsTakenOut) {
  Folder folder;
  const Order a1{.machine = "M1", .place = 1, .orderNo = "A1", .quantity = 3, .done = 3, .dispatched = 1};
  const Order a2{.machine = "M1", .place = 2, .orderNo = "A2"};
  const Order b1{.machine = "M2", .place = 1, .orderNo = "B1", .quantity = 5, .done = 2, .dispatched = 1};
  folder.writeMaster({a1, a2, b1});
  // No M1_000001.dat is written, so A1 has no order file.
  folder.writeOrderFile("M1_000002.dat", a2);
  folder.writeOrderFile("M2_000001.dat", b1);

  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  PlanResult merged;
  const ScheduleGrid grid = plan.FillSchedule({machine("M1", "VXM"), machine("M2", "VXM")}, &merged);

  const std::vector<std::string> expected{"M1#1 A2", "M2#1 B1"};
  EXPECT_EQ(masterRows(plan), expected);
  EXPECT_EQ(folder.masterOnDisk(), expected);
  EXPECT_EQ(grid.text(2, 1).substr(0, 2), "A2");
  const std::string text = "2026/12/14 09:05  A1 D1 3piece  END";
  ASSERT_EQ(merged.finished.size(), 1u);
  EXPECT_EQ(merged.finished[0].text, text);
  EXPECT_EQ(folder.log("ALL"), "[M1]" + std::string(14, ' ') + " " + text + "\n");
  EXPECT_EQ(folder.log("M1"), text + "\n");
  EXPECT_EQ(folder.log("CSV"), "M1,2026/12/14 09:05,A1,D1,3piece\n");
  expectConsistent(folder, plan);
}

// A list holding only unallocated orders has no place-1 order on any machine, so the first
// schedule fill ends the scan.
TEST(ProductionMerge, ScanStopsWhenNoMachineHasAnOrderAtPlaceOne) {
  Folder folder;
  folder.writeMaster({{.orderNo = "U1"}});
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  EXPECT_TRUE(plan.scanPending());
  plan.FillSchedule({machine("M1", "VXM")});
  EXPECT_FALSE(plan.scanPending());
}

// ScanOrderFiles(4) rewrites the order files from the list. It deletes the stale OLD file and
// writes each allocated entry under "<machine>_<place padded to six digits>.dat", so place 12
// gives M2_000012.dat. ScanOrderFiles(2) deletes every .dat file. Both keep the master list and
// non-.dat files.
TEST(ProductionModes, RewriteAndDeleteOrderFiles) {
  Folder folder;
  folder.writeMaster({{.machine = "M1", .place = 1, .orderNo = "A1"}, {.orderNo = "U1"},
                      {.machine = "M2", .place = 12, .orderNo = "B1"}});
  folder.writeOrderFile("OLD_000001.dat", {.machine = "OLD", .place = 1, .orderNo = "X"});
  writeBytes(folder.orders() / "notes.txt", "kept");
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  ASSERT_TRUE(plan.ScanOrderFiles(4));
  EXPECT_EQ(folder.orderFiles(), (std::set<std::string>{"M1_000001.dat", "M2_000012.dat"}));
  const std::string b1 = readBytes(folder.orders() / "M2_000012.dat");
  EXPECT_EQ(b1, orderRecord({.machine = "M2", .place = 12, .orderNo = "B1"}));
  EXPECT_TRUE(fs::exists(folder.masterFile()));

  ASSERT_TRUE(plan.ScanOrderFiles(2));
  EXPECT_TRUE(folder.orderFiles().empty());
  EXPECT_TRUE(fs::exists(folder.masterFile()));
  EXPECT_TRUE(fs::exists(folder.orders() / "notes.txt"));
}

TEST(ProductionDetails, OrderDetails) {
  struct Case {
    std::int32_t days;
    CivilDate date;
  };
  // Day numbers count from 1899-12-30 as day 0, with negatives before it. Each date is checked in
  // both directions, so the two conversions must be exact inverses.
  const Case dates[] = {{0, {1899, 12, 30}}, {1, {1899, 12, 31}}, {2, {1900, 1, 1}},
                        {-1, {1899, 12, 29}}, {45000, {2023, 3, 15}}, {46005, {2025, 12, 14}}};
  for (const Case& c : dates) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(civilDateFromDayNumber(c.days), c.date);
    EXPECT_EQ(dayNumberFromCivilDate(c.date), c.days);
  }

  Folder folder;
  folder.writeMaster({{.orderNo = "O1", .designNo = "D1", .quantity = 5, .minutes = 30, .date = 45000},
                      {.orderNo = "O2", .designNo = "D2"}});
  fs::create_directories(folder.root / "DesignBMP");
  writeBytes(folder.root / "DesignBMP" / "D1.BMP", "BM");
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  // The order list holds the unallocated entries, numbered from 1.
  const std::vector<OrderRow> rows = plan.FillOrderList();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].number, 1);
  EXPECT_EQ(rows[0].orderNo, "O1");
  EXPECT_EQ(rows[0].quantity, 5);

  // Details are looked up by order number.
  const OrderDetails one = plan.ShowOrderDetails(rows[0].entry);
  ASSERT_TRUE(one.found);
  EXPECT_EQ(one.designNo, "D1");
  EXPECT_EQ(one.quantity, "5");
  EXPECT_EQ(one.delivery, (CivilDate{2023, 3, 15}));
  // Without a machine the job time is minutes × quantity, 30 × 5 = 150.
  EXPECT_EQ(one.jobTime, "150 min.");
  EXPECT_EQ(one.product, "Shirt");
  EXPECT_EQ(one.embPosition, "Chest");
  // The picture is DesignBMP/<design>.BMP when that file exists. O2's design D2 has no such file.
  ASSERT_TRUE(one.picture);
  EXPECT_EQ(one.picture->filename(), "D1.BMP");
  EXPECT_FALSE(plan.ShowOrderDetails("O2").picture);
  EXPECT_FALSE(plan.ShowOrderDetails("none").found);
}

TEST(ProductionDetails, MachineDetailsAndNeedlePanels) {
  Folder folder;
  // UserThreadRecord, 32 bytes: entryNo@0 u16, threadColor@2 u32 (0x00BBGGRR).
  std::string threads(32000, '\0');
  // Colors are stored as 0x00BBGGRR, and the panels are expected as 0xRRGGBB. For example,
  // 0x00000080 becomes 0x800000.
  const std::uint32_t colors[] = {0x00FFFFFF, 0x00000080, 0x007FFFFF, 0x007FFFFE};
  for (std::size_t i = 0; i < 4; ++i) {
    put16(threads, 32 * i, static_cast<std::uint16_t>(i + 1));
    put32(threads, 32 * i + 2, colors[i]);
  }
  fs::create_directories(folder.root / "CommonList");
  writeBytes(folder.root / "CommonList" / "UserThreadList.dat", threads);
  ProductionPlan plan = folder.plan();
  // M1 uses six needles, one of them numbered 1001 with no thread and one numbered 0. M2's type
  // VZ9 is not accepted. M3 has status 7 and declares 20 needles with 15 filled.
  const std::vector<PlanMachine> machines{
      {"M1", "VXA2", machineRecord("M1", 2, {1, 2, 3, 4, 1001, 0}, 1)},
      {"M2", "VZ9", machineRecord("M2", 2, {1}, 0)},
      {"M3", "VXM", machineRecord("M3", 1, std::vector<std::uint16_t>(15, 2), 7, 20)},
  };
  // Lookup by caption ignores case: "m1" finds M1.
  const MachineDetails m1 = plan.ShowMachineDetails("m1", machines);
  ASSERT_TRUE(m1.shown);
  EXPECT_EQ(m1.name, "M1");
  EXPECT_EQ(m1.status, "Running");
  EXPECT_EQ(m1.needles, "6");
  EXPECT_EQ(m1.heads, "2");
  EXPECT_EQ(m1.maxSpeed, "1200");
  EXPECT_EQ(m1.capSpeed, "850");
  EXPECT_EQ(m1.frameType, "Tubular");
  struct Panel {
    const char* text;
    std::uint32_t rgb;
    std::uint32_t textRgb;
  };
  // The digit color flips between two neighbouring colors, 0x7FFFFF and 0x7FFFFE. A needle whose
  // thread is not found gets a white panel with black digits.
  const Panel expected[] = {
      {"0001", 0xFFFFFF, 0x000000},  // white thread: black digits
      {"0002", 0x800000, 0xFFFFFF},  // dark red: white digits
      {"0003", 0xFFFF7F, 0x000000},  // 0x7FFFFF: black from there up
      {"0004", 0xFEFF7F, 0xFFFFFF},  // 0x7FFFFE: still white digits
      {"1001", 0xFFFFFF, 0x000000},  // no such thread
      {"0000", 0xFFFFFF, 0x000000},
      {"", 0xFFFFFF, 0x000000},  // past the needles in use: blank
  };
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(m1.panels[k].text, expected[k].text);
    EXPECT_EQ(m1.panels[k].rgb, expected[k].rgb);
    // Text color is checked only on panels that show a needle number.
    if (!m1.panels[k].text.empty()) {
      EXPECT_EQ(m1.panels[k].textRgb, expected[k].textRgb);
    }
  }
  // A machine of a type that is not accepted is not shown, and neither is an unknown caption.
  EXPECT_FALSE(plan.ShowMachineDetails("M2", machines).shown);
  EXPECT_FALSE(plan.ShowMachineDetails("M9", machines).shown);
  const MachineDetails m3 = plan.ShowMachineDetails("M3", machines);
  EXPECT_EQ(m3.status, "Unknown");
  // The last of the 15 panels is filled, although the record declares 20 needles.
  EXPECT_EQ(m3.panels[14].text, "0002");

  const std::pair<std::int16_t, const char*> statuses[] = {
      {0, "Waiting"}, {1, "Running"}, {2, "Operations"}, {3, "Unknown"}, {-1, "Unknown"}};
  for (const auto& [status, text] : statuses) EXPECT_EQ(machineStatusText(status), text);
}

// Log lines are written as given, UTF-8 bytes included, and each ends with a newline. Names that
// could leave the Log folder are flattened: "../evil" becomes "_._evil.log" and "a/b" becomes
// "a_b.log". Nothing is written outside Log.
TEST(ProductionLog, AppendsUtf8LinesUnderPlainNames) {
  Folder folder;
  ProductionPlan plan = folder.plan();
  ASSERT_TRUE(plan.AppendLog("M1", "Z\xC3\xBCrich 1"));
  ASSERT_TRUE(plan.AppendLog("M1", "second"));
  EXPECT_EQ(folder.log("M1"), "Z\xC3\xBCrich 1\nsecond\n");
  ASSERT_TRUE(plan.AppendLog("../evil", "x"));
  ASSERT_TRUE(plan.AppendLog("a/b", "y"));
  EXPECT_FALSE(fs::exists(folder.root / "evil.log"));
  EXPECT_FALSE(fs::exists(folder.temp / "evil.log"));
  std::set<std::string> logs;
  for (const auto& entry : fs::directory_iterator(folder.root / "Log")) logs.insert(entry.path().filename().string());
  EXPECT_EQ(logs, (std::set<std::string>{"M1.log", "_._evil.log", "a_b.log"}));

  // With no production folder, appending fails and creates neither the folder nor a log.
  ProductionPlan without({.folder = [&] { return ProductionFolder(folder.temp / "missing"); }});
  EXPECT_FALSE(without.AppendLog("M1", "x"));
  EXPECT_FALSE(fs::exists(folder.temp / "missing"));
}

TEST(ProductionCommands, RegisterOrder) {
  Folder folder;
  const Order o1{.machine = "M1", .place = 1, .orderNo = "O1"};
  folder.writeMaster({o1});
  folder.writeOrderFile("M1_000001.dat", o1);
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();

  // A record as typed in the window, with a machine and place that registration must clear.
  std::string typed(512, '\0');
  putText(typed, 0, "M9");  // ignored: a new order is not allocated
  put32(typed, 16, 4);
  putText(typed, 20, "N1");
  putText(typed, 36, "D9");
  put16(typed, 52, 3);
  put32(typed, 56, 45000);
  put32(typed, 60, 7);
  ASSERT_TRUE(plan.RegisterOrder(OrderInformation::read(Bytes(typed.begin(), typed.end()))));
  const std::string disk = readBytes(folder.masterFile());
  ASSERT_EQ(disk.size(), 1024u);
  const std::string record = disk.substr(512);
  // The first 20 bytes, machine name and place, are all zero in the saved record, while the other
  // fields are kept.
  EXPECT_EQ(record.substr(0, 20), std::string(20, '\0'));
  EXPECT_EQ(textAt(record, 20, 16), "N1");
  EXPECT_EQ(textAt(record, 36, 16), "D9");
  EXPECT_EQ(u16At(record, 52), 3);
  EXPECT_EQ(u32At(record, 56), 45000u);
  EXPECT_EQ(u32At(record, 60), 7u);
  // Only N1 is unallocated, so it is the only row in the order list.
  EXPECT_EQ(plan.FillOrderList().size(), 1u);
  expectConsistent(folder, plan);

  struct Refusal {
    const char* orderNo;
    const char* designNo;
    PlanError error;
  };
  // Each refusal leaves the file and the list as they were. Order numbers must be nonempty and
  // new. A 17-character order number and a 16-character design number are both too long.
  for (const Refusal& r : {Refusal{"O1", "D1", PlanError::DuplicateOrderNo}, Refusal{"", "D1", PlanError::EmptyOrderNo},
                           Refusal{"12345678901234567", "D1", PlanError::OrderNoTooLong},
                           Refusal{"N2", "1234567890123456", PlanError::DesignNoTooLong}}) {
    SCOPED_TRACE(r.orderNo);
    OrderInformation order;
    order.orderNo = r.orderNo;
    order.designNo = r.designNo;
    EXPECT_EQ(plan.RegisterOrder(order).error, r.error);
    EXPECT_EQ(readBytes(folder.masterFile()), disk);
    EXPECT_EQ(plan.master().size(), 2u);
  }

  // Registration with no production folder fails without creating it.
  ProductionPlan without({.folder = [&] { return ProductionFolder(folder.temp / "missing"); }});
  OrderInformation order;
  order.orderNo = "N3";
  EXPECT_EQ(without.RegisterOrder(order).error, PlanError::NoFolder);
  EXPECT_FALSE(fs::exists(folder.temp / "missing"));
}

TEST(ProductionCommands, MoveOrderToAMachine) {
  Folder folder;
  const Order o1{.machine = "M1", .place = 1, .orderNo = "O1"};
  const Order o2{.machine = "M1", .place = 2, .orderNo = "O2"};
  folder.writeMaster({o1, o2, {.orderNo = "U1", .designNo = "D5", .quantity = 6, .minutes = 4}});
  folder.writeOrderFile("M1_000001.dat", o1);
  folder.writeOrderFile("M1_000002.dat", o2);
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();

  // An unallocated order goes last into M1's schedule, its file written whole.
  ASSERT_TRUE(plan.MoveOrder(2, "U1", "M1"));
  EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 O1", "M1#2 O2", "M1#3 U1"}));
  const std::string file = readBytes(folder.orders() / "M1_000003.dat");
  EXPECT_EQ(file, orderRecord({.machine = "M1", .place = 3, .orderNo = "U1", .designNo = "D5", .quantity = 6,
                               .minutes = 4}));
  // U1 is now allocated, so the order list of unallocated entries is empty.
  EXPECT_TRUE(plan.FillOrderList().empty());
  expectConsistent(folder, plan);

  // From M1's first place to M2: M1's orders behind it move up, its old file goes.
  ASSERT_TRUE(plan.MoveOrder(0, "O1", "M2"));
  EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M2#1 O1", "M1#1 O2", "M1#2 U1"}));
  EXPECT_FALSE(fs::exists(folder.orders() / "M1_000001.dat"));
  EXPECT_TRUE(fs::exists(folder.orders() / "M2_000001.dat"));
  expectConsistent(folder, plan);

  // A stale entry or another name is refused without a change.
  const std::string before = readBytes(folder.masterFile());
  // Index 0 now holds O1, so "O2" does not match it, and index 9 is past the list. Both count as a
  // stale entry.
  EXPECT_EQ(plan.MoveOrder(0, "O2", "M1").error, PlanError::NoSuchOrder);
  EXPECT_EQ(plan.MoveOrder(9, "O2", "M1").error, PlanError::NoSuchOrder);
  // A machine name with a path in it, or an empty one, is refused before anything is written.
  EXPECT_EQ(plan.MoveOrder(1, "O2", "../x").error, PlanError::BadMachineName);
  EXPECT_EQ(plan.MoveOrder(1, "O2", "").error, PlanError::BadMachineName);
  EXPECT_EQ(readBytes(folder.masterFile()), before);
  expectConsistent(folder, plan);
}

// An order that is dispatched, whether in the list or only in its order file, may not be moved.
// The refusal also copies the file's dispatched flag into the list.
TEST(ProductionCommands, AnOrderInProductionStaysWithItsMachine) {
  Folder folder;
  const Order sewing{.machine = "M1", .place = 1, .orderNo = "O1", .quantity = 5, .done = 1, .dispatched = 1};
  const Order next{.machine = "M1", .place = 2, .orderNo = "O2"};
  folder.writeMaster({sewing, next});
  folder.writeOrderFile("M1_000001.dat", sewing);
  // The feed has marked the next one since the list was read.
  folder.writeOrderFile("M1_000002.dat", {.machine = "M1", .place = 2, .orderNo = "O2", .dispatched = 1});
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  const std::string master = readBytes(folder.masterFile());
  const std::set<std::string> files = folder.orderFiles();

  EXPECT_EQ(plan.MoveOrder(0, "O1", "M2").error, PlanError::InProduction);
  EXPECT_EQ(plan.MoveOrder(1, "O2", "M2").error, PlanError::InProduction);
  EXPECT_EQ(plan.master()[1].dispatched, 1);
  EXPECT_EQ(readBytes(folder.masterFile()), master);
  EXPECT_EQ(folder.orderFiles(), files);
}

TEST(ProductionCommands, MoveAfterAFinishKeepsTheMachinesOrder) {
  // After a merge the remaining files keep the numbers the machine knows them by; a new order
  // takes the place right behind the machine's last order (no empty place between them) and a
  // file numbered behind every one of them, its record carrying that number.
  Folder folder;
  // A1 is finished (1 of 1, dispatched), so the first schedule fill takes it out.
  const Order done{.machine = "M1", .place = 1, .orderNo = "A1", .quantity = 1, .done = 1, .dispatched = 1};
  const Order a2{.machine = "M1", .place = 2, .orderNo = "A2"};
  folder.writeMaster({done, a2, {.orderNo = "U1"}});
  folder.writeOrderFile("M1_000001.dat", done);
  folder.writeOrderFile("M1_000002.dat", a2);
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  plan.FillSchedule({machine("M1", "VXM")});
  // A2 has moved up to place 1 in the list, while its file is still M1_000002.dat.
  ASSERT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 A2", "#0 U1"}));

  // U1 is at index 1 after the merge.
  ASSERT_TRUE(plan.MoveOrder(1, "U1", "M1"));
  EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 A2", "M1#2 U1"}));
  EXPECT_EQ(folder.masterOnDisk(), masterRows(plan));
  // The new file number is one past the highest existing file number, 3, while the list place is
  // 2.
  EXPECT_EQ(folder.orderFiles(), (std::set<std::string>{"M1_000002.dat", "M1_000003.dat"}));
  EXPECT_EQ(readBytes(folder.orders() / "M1_000002.dat"), orderRecord(a2)) << "the waiting order is untouched";
  EXPECT_EQ(readBytes(folder.orders() / "M1_000003.dat"), orderRecord({.machine = "M1", .place = 3, .orderNo = "U1"}));
  const ScheduleGrid grid = plan.FillSchedule({machine("M1", "VXM")});
  EXPECT_EQ(grid.text(3, 1).substr(0, 2), "U1");
  EXPECT_EQ(grid.rowCount, 5);
  expectConsistent(folder, plan);

  // A hostile file name whose number no record field can hold leaves no number to take.
  writeBytes(folder.orders() / "M1_99999999999999999999.dat", orderRecord({.machine = "M1", .place = 9, .orderNo = "X"}));
  const std::string u2 = orderRecord({.orderNo = "U2"});
  // U2 is appended at index 2.
  ASSERT_TRUE(plan.RegisterOrder(OrderInformation::read(Bytes(u2.begin(), u2.end()))));
  EXPECT_EQ(plan.MoveOrder(2, "U2", "M1").error, PlanError::ScheduleFull);
  EXPECT_EQ(plan.master()[2].sequenceNo, 0u);
}

TEST(ProductionCommands, DeleteOrder) {
  Folder folder;
  const Order o1{.machine = "M1", .place = 1, .orderNo = "O1"};
  const Order o2{.machine = "M1", .place = 2, .orderNo = "O2"};
  const Order p1{.machine = "M2", .place = 1, .orderNo = "P1"};
  folder.writeMaster({o1, o2, p1, {.orderNo = "U1"}});
  folder.writeOrderFile("M1_000001.dat", o1);
  folder.writeOrderFile("M1_000002.dat", o2);
  folder.writeOrderFile("M2_000001.dat", p1);
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();

  // Deleting O1 moves O2 up to place 1 and removes O1's file. M2's file is not touched.
  ASSERT_TRUE(plan.DeleteOrder(0, "O1"));
  EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 O2", "M2#1 P1", "#0 U1"}));
  EXPECT_EQ(folder.orderFiles(), (std::set<std::string>{"M1_000002.dat", "M2_000001.dat"}));
  EXPECT_EQ(readBytes(folder.orders() / "M2_000001.dat"), orderRecord(p1));
  expectConsistent(folder, plan);

  // U1 is at index 2 after the first delete, and an unallocated entry has no file to remove.
  ASSERT_TRUE(plan.DeleteOrder(2, "U1"));
  EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 O2", "M2#1 P1"}));
  EXPECT_EQ(folder.orderFiles().size(), 2u);
  expectConsistent(folder, plan);

  // Index 0 now holds O2, so the number P1 does not match it.
  EXPECT_EQ(plan.DeleteOrder(0, "P1").error, PlanError::NoSuchOrder);
  EXPECT_EQ(masterRows(plan).size(), 2u);
}

// Progress taken from a stored record updates the list's done count and dispatched flag and keeps
// the scan pending.
TEST(ProductionCommands, ProgressReachesTheOrderList) {
  Folder folder;
  folder.writeMaster({{.machine = "M1", .place = 1, .orderNo = "O1", .quantity = 5}});
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  plan.FillSchedule({});
  const std::string stored =
      orderRecord({.machine = "M1", .place = 1, .orderNo = "O1", .quantity = 5, .done = 2, .dispatched = 1});
  EXPECT_TRUE(plan.TakeOrderProgress(OrderInformation::read(Bytes(stored.begin(), stored.end()))));
  EXPECT_EQ(plan.master()[0].doneCount, 2);
  EXPECT_EQ(plan.master()[0].dispatched, 1);
  EXPECT_TRUE(plan.scanPending());
}

TEST(ProductionMasterList, AFailedSaveChangesNothing) {
  Folder folder;
  const Order done{.machine = "M1", .place = 1, .orderNo = "A1", .quantity = 2, .done = 2, .dispatched = 1};
  folder.writeMaster({done, {.orderNo = "U1"}});
  folder.writeOrderFile("M1_000001.dat", done);
  ProductionPlan plan = folder.plan();
  plan.LoadMasterList();
  // Something that cannot be replaced by a file now stands where the master list goes.
  fs::remove(folder.masterFile());
  fs::create_directories(folder.masterFile() / "inside");

  PlanResult merged;
  // The merge would take A1 out, but its save fails. The list, A1's file and the logs must all
  // stay as they were, with no finished orders reported.
  plan.FillSchedule({machine("M1", "VXM")}, &merged);
  EXPECT_EQ(merged.error, PlanError::SaveFailed);
  EXPECT_TRUE(merged.finished.empty());
  EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 A1", "#0 U1"}));
  EXPECT_TRUE(fs::exists(folder.orders() / "M1_000001.dat")) << "the order stays until the list without it is saved";
  EXPECT_FALSE(fs::exists(folder.root / "Log"));

  OrderInformation order;
  order.orderNo = "N1";
  // Each command that changes the list must roll back when its save fails.
  EXPECT_EQ(plan.RegisterOrder(order).error, PlanError::SaveFailed);
  EXPECT_EQ(plan.master().size(), 2u);
  EXPECT_EQ(plan.MoveOrder(1, "U1", "M1").error, PlanError::SaveFailed);
  EXPECT_EQ(masterRows(plan), (std::vector<std::string>{"M1#1 A1", "#0 U1"}));
  // The failed move leaves no M1_000002.dat behind.
  EXPECT_EQ(folder.orderFiles(), (std::set<std::string>{"M1_000001.dat"}));
  // The failed delete must put back the order file it removed, byte for byte.
  EXPECT_EQ(plan.DeleteOrder(0, "A1").error, PlanError::SaveFailed);
  EXPECT_EQ(readBytes(folder.orders() / "M1_000001.dat"), orderRecord(done)) << "the deleted order's file is back";
}
