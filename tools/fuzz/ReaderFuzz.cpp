/*
 * Runs one reader of outside input per call, chosen by OutsideReader, and checks what it gives.
 * Readers that take a path get the input written first by fileHolding. That goes into a
 * per-process temporary folder that ownFolder makes on first use and OwnFolder's destructor
 * removes at exit. Each call overwrites the same named file. Most checks either bound what was
 * read (sizes, counts, widths) or write what was read and read it again to see that it holds. The
 * remaining calls are made only so that their reading runs under the sanitizers. Each check
 * returns the first broken rule, or nothing.
 */
#include "tools/fuzz/ReaderFuzz.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "common/formats/ComPortNames.h"
#include "common/formats/FixedWidthTable.h"
#include "common/formats/ProductionSummary.h"
#include "common/formats/UserFrames.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/DesignDataList.h"
#include "lan/production/model/HistorySession.h"
#include "lan/production/model/ProductionDetail.h"
#include "lan/production/model/ProductionHistory.h"
#include "lan/production/model/ReportTemplates.h"
#include "lan/production/model/UserThreadList.h"

namespace {

using Result = std::optional<std::string>;

// A folder of this process for the readers that take a file, removed when the process ends.
class OwnFolder {
 public:
  // Naming the folder by process id gives each fuzz process its own folder. create_directories
  // also accepts a folder that already exists.
  OwnFolder() : path_(std::filesystem::temp_directory_path() / ("zv-reader-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~OwnFolder() {
    std::error_code ignored;
    // The error_code overload keeps removal from throwing in a destructor; a failure is dropped.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted so that only one object removes the folder.
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& ownFolder() {
  // The function-local static creates the folder on first use and destroys it, removing the
  // folder, at program end.
  static const OwnFolder folder;
  return folder.path();
}

std::filesystem::path fileHolding(const char* name, ByteView bytes) {
  const std::filesystem::path path = ownFolder() / name;
  // trunc discards what an earlier input left, so the file holds exactly these bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A reply the parser refuses is acceptable. One it accepts must be at least
// ProductionReplyMinimumSize long and hold no more than ProductionReplyHeadRoom heads.
Result productionReply(ByteView bytes) {
  const auto summary = parseProductionReply(bytes);
  if (!summary) return std::nullopt;
  if (bytes.size() < ProductionReplyMinimumSize) return "a summary from a reply shorter than its fields";
  if (summary->heads.size() > static_cast<std::size_t>(ProductionReplyHeadRoom)) return "more heads than the reply holds";
  // The text and summary then feed the CSV, print, time, total and rate helpers, whose results are
  // not checked; only their reading is exercised.
  const std::string text = productionText(*summary);
  // A head line may exceed ProductionLineWidth by at most two characters.
  for (const ProductionHead& head : summary->heads)
    if (productionTextLine(head).size() > ProductionLineWidth + 2) return "a head line wider than the table";
  (void)productionCsvBody(text);
  (void)productionPrintRows(text, 40);
  (void)productionDetailTimes(*summary);
  (void)productionTotal(*summary);
  (void)summary->OperatingRate();
  return std::nullopt;
}

Result historyRecords(ByteView bytes) {
  ProductionHistoryData data;
  // Each offset from 0 up to 127, or up to the input's end when it is shorter, is tried as a start
  // for every history reader.
  for (std::size_t offset = 0; offset < bytes.size() && offset < 128; ++offset) {
    if (const auto time = readHistoryTimestamp(bytes, offset)) (void)FormatTimestamp(*time);
    if (const auto record = readProductionHistoryRecord(bytes, offset)) {
      // A record accepted at an offset must fit. At offset 10 of a 20-byte input,
      // ProductionHistoryRecord::Size may be at most 10.
      if (offset + ProductionHistoryRecord::Size > bytes.size()) return "a history record past the bytes";
      (void)record->userNameText();
      (void)record->designNameText();
    }
    if (const auto power = readPowerHistoryEntry(bytes, offset)) (void)power->inUse();
    (void)data.appendRecord(bytes, offset);
  }
  (void)data.storePowerHistory(bytes);
  (void)data.storeBreakCounts(bytes);
  (void)data.storeErrorCounts(bytes);
  (void)data.storeErrorCodes(bytes);
  (void)data.storeErrorTimes(bytes);
  // The machine name is taken from the first 16 bytes, and only when there are that many.
  if (bytes.size() >= 16) data.setReportedMachineName(ByteView(bytes.data(), 16));
  (void)data.reportedMachineNameText();
  if (data.recordCount() > 4096) return "more history records than the history keeps";
  return std::nullopt;
}

// Byte 0: the history asked for; then replies, each a selector byte (which store takes it),
// a 16-bit length and that many bytes (as far as the input holds them).
Result historyExchange(ByteView bytes) {
  // An empty input has no history choice and is passed over.
  if (bytes.empty()) return std::nullopt;
  // The templates are built once and shared by every run.
  static const BuiltInReportTemplates templates;
  // Every host hook does nothing, so the session runs without a connection; checkBusy answers 0 at
  // once.
  HistorySession::Host host;
  host.send = [](ByteView) {};
  host.startWatchdog = [](std::chrono::milliseconds) {};
  host.stopWatchdog = [] {};
  host.checkBusy = [](std::function<void(int)> done) { done(0); };
  host.changed = [] {};
  host.message = [](HistorySession::Message) {};
  host.showReport = [](ReportKind) {};
  host.close = [] {};
  host.trace = [](const std::string&) {};
  HistorySession session(host, "FUZZ", ownFolder(), templates);
  session.start();
  constexpr ReportKind Kinds[] = {ReportKind::Detailed, ReportKind::Simple, ReportKind::ThreadBreaks, ReportKind::Errors};
  // Byte 0 modulo 4 picks the report kind: a byte of 6 gives 6 % 4 = 2, ThreadBreaks.
  session.requestHistory(Kinds[bytes[0] % 4]);
  std::size_t at = 1;
  // A tail shorter than the three header bytes is ignored.
  while (at + 3 <= bytes.size()) {
    const std::uint8_t store = bytes[at];
    // The length is little-endian, so bytes 0x10 0x01 give 272. A length past the input is cut to
    // what remains, which makes that frame the last.
    const std::size_t length = bytes[at + 1] + 256u * bytes[at + 2];
    at += 3;
    const ByteView frame(bytes.data() + at, std::min(length, bytes.size() - at));
    at += frame.size();
    // The selector is taken modulo 6, so 5, 11, 17 and so on fire the watchdog instead of storing
    // a frame.
    switch (store % 6) {
      case 0: session.StoreOperatingTimes(frame); break;
      case 1: session.StoreDetailedHistory(frame); break;
      case 2: session.StorePowerHistory(frame); break;
      case 3: session.StoreThreadBreakHistory(frame); break;
      case 4: session.StoreErrorHistory(frame); break;
      default: session.watchdogFired(); break;
    }
  }
  (void)session.stillTimeText();
  (void)session.runningTimeText();
  (void)session.operatingRateText();
  if (session.data().recordCount() > 4096) return "more history records than the history keeps";
  return std::nullopt;
}

// The schema text up to the first zero byte, the table text after it.
Result fixedWidthTable(ByteView bytes) {
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t split = all.find('\0');
  const std::string_view schemaText = all.substr(0, split);
  // Without a zero byte the whole input is the schema and the table text is empty.
  const std::string_view tableText = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);
  const FixedWidthSchemaResult schema = parseFixedWidthSchema(schemaText, "fuzz.sch");
  // A refused schema ends the check once its message text has been built.
  if (schema.error) {
    (void)schema.error->Text();
    return std::nullopt;
  }
  // The table is read under both fault modes. With either one, a read that reports an error must
  // keep no rows, and every kept row must have as many fields as there are names.
  for (const FixedWidthRowFaults faults : {FixedWidthRowFaults::RefuseFile, FixedWidthRowFaults::SkipRow}) {
    const FixedWidthReadResult read = readFixedWidthTable(tableText, schema.schema, "fuzz.txt", faults);
    if (read.error && !read.table.rows.empty()) return "rows kept from a refused file";
    for (const auto& row : read.table.rows)
      if (row.size() != read.table.names.size()) return "a row with another count of fields than the names";
  }
  return std::nullopt;
}

Result comPortNames(ByteView bytes) {
  const ComPortNames::Table table = ComPortNames::decode(bytes);
  const Bytes written = ComPortNames::encode(table);
  // Whatever the input's length, the encoded table must be exactly FileBytes long.
  if (written.size() != ComPortNames::FileBytes) return "a table written at another size than the file's";
  // Writing cuts an over-long name once; what was written is read and written again unchanged.
  const ComPortNames::Table again = ComPortNames::decode(written);
  if (ComPortNames::encode(again) != written) return "names that change when written and read again";
  // Reading the same bytes from a file must give the same table that decode gave.
  const auto read = ComPortNames::read(fileHolding("ComPortName.bin", bytes));
  if (read.table != table) return "the file read otherwise than its bytes";
  return std::nullopt;
}

Result userHoops(ByteView bytes) {
  const UserFrames frames = ReadUserFrames(fileHolding("zvocustom.cus", bytes));
  // Frames 0 to 4 are looked up whatever the file's size.
  for (int index = 0; index < 5; ++index) (void)UserFrameText(UserFrameAt(frames, index));
  // Each frame byte must equal the file byte at its index, or 0 where the file is shorter: a
  // 3-byte file leaves frame 3 onward at 0.
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i] != (i < bytes.size() ? bytes[i] : 0)) return "hoop bytes other than the file's";
  return std::nullopt;
}

// A record read and written again is read the same and written the same.
template <typename Record>
Result recordRoundTrip(ByteView bytes) {
  // read takes input of any length. The first read may normalise, but its write must be Size long,
  // and a second read and write must reproduce it byte for byte.
  const Record first = Record::read(bytes);
  const Bytes written = first.write();
  if (written.size() != Record::Size) return "a record written at another size";
  if (Record::read(written).write() != written) return "a record that changes when read and written again";
  return std::nullopt;
}

Result userThreadList(ByteView bytes) {
  UserThreadTable table{};
  // Any file content must load; the callback ignores what it is given.
  if (!LoadUserThreadList(fileHolding("UserThreadList.dat", bytes), table, [](auto) {})) return "the list not read";
  for (std::size_t page = 0; page < userthreads::PageCount; ++page)
    if (threadListPageFrame(table, page).size() != userthreads::PageFrameSize) return "a page of another size";
  // These indices and threads are looked up only to run the lookups; their results are not
  // checked.
  for (std::size_t index : {std::size_t{0}, std::size_t{499}, std::size_t{999}}) (void)userThreadRecord(table, index);
  for (std::uint16_t thread : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{1000}, std::uint16_t{1001}})
    (void)userThreadColour(table, thread);
  return std::nullopt;
}

Result batchSize(ByteView bytes) {
  // The same bytes go through the file reader and, as text, through parseBatchSize.
  const auto stored = readBatchSizeFile(fileHolding("FUZZ.prd", bytes));
  if (stored && *stored < 0) return "a negative batch size";
  const std::string_view digits(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Typed text may give a value only when that value is non-negative and the text is digits only,
  // so "-5" or "12a" must be refused.
  if (const auto typed = parseBatchSize(digits); typed && (*typed < 0 || !isDigitsOnly(digits)))
    return "a batch size from other than digits";
  return std::nullopt;
}

}  // namespace

const char* outsideReaderName(OutsideReader reader) {
  switch (reader) {
    case OutsideReader::ProductionReply: return "production-reply";
    case OutsideReader::HistoryRecords: return "history-records";
    case OutsideReader::HistoryExchange: return "history-exchange";
    case OutsideReader::FixedWidthTable: return "fixed-width-table";
    case OutsideReader::ComPortNames: return "com-port-names";
    case OutsideReader::UserHoops: return "user-hoops";
    case OutsideReader::OrderRecord: return "order-record";
    case OutsideReader::DesignDataRecord: return "design-data-record";
    case OutsideReader::MachineInfoRecord: return "machine-info-record";
    case OutsideReader::UserThreadList: return "user-thread-list";
    case OutsideReader::BatchSize: return "batch-size";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::optional<std::string> readOutsideAndCheck(OutsideReader reader, const std::uint8_t* data, std::size_t size) {
  const ByteView bytes(data, size);
  switch (reader) {
    case OutsideReader::ProductionReply: return productionReply(bytes);
    case OutsideReader::HistoryRecords: return historyRecords(bytes);
    case OutsideReader::HistoryExchange: return historyExchange(bytes);
    case OutsideReader::FixedWidthTable: return fixedWidthTable(bytes);
    case OutsideReader::ComPortNames: return comPortNames(bytes);
    case OutsideReader::UserHoops: return userHoops(bytes);
    case OutsideReader::OrderRecord: return recordRoundTrip<OrderInformation>(bytes);
    case OutsideReader::DesignDataRecord: return recordRoundTrip<DesignDataRecord>(bytes);
    case OutsideReader::MachineInfoRecord: return recordRoundTrip<MachineInfoRecord>(bytes);
    case OutsideReader::UserThreadList: return userThreadList(bytes);
    case OutsideReader::BatchSize: return batchSize(bytes);
  }
  // Reached only for a value outside the enumerators.
  return std::nullopt;
}
