#include "lan/production/model/OrderFeed.h"

#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/FolderListing.h"
#include "common/core/PlainFileName.h"
#include "common/core/RegularFile.h"
#include "common/formats/DesignFileKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/SidecarPath.h"

namespace {

// A regular file stands at the path (a link is not taken for one).
bool regularFileAt(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

// Releases a machine's "dispatch in progress" mark however the dispatch ends.
class DispatchMark {
 public:
  DispatchMark(std::set<std::string>& marks, std::string name) : marks_(marks), name_(std::move(name)) {
    marks_.insert(name_);
  }
  ~DispatchMark() { marks_.erase(name_); }
  DispatchMark(const DispatchMark&) = delete;
  DispatchMark& operator=(const DispatchMark&) = delete;

 private:
  std::set<std::string>& marks_;
  std::string name_;
};

}  // namespace

OrderPick pickOrder(const std::vector<OrderInformation>& orders) {
  OrderPick pick;
  std::uint32_t lowest = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const OrderInformation& order = orders[i];
    if (order.finished()) continue;
    if (pick.blocked) continue;  // a dispatched candidate is never replaced
    if (order.sequenceNo < lowest) {
      pick.candidate = i;
      lowest = order.sequenceNo;
      pick.blocked = order.dispatched != 0;
    }
  }
  return pick;
}

bool ensureProductionSidecar(const std::filesystem::path& designPath) {
  std::error_code error;
  // No sidecar is made for a design that is not there.
  if (!std::filesystem::is_regular_file(designPath, error)) return false;
  if (findSidecar(designPath).found) return true;
  const SidecarHeader header = SidecarHeader::Default(designPath.filename().string());
  AtomicFileWriter writer(sidecarPathFor(designPath));
  // Never over a sidecar that appeared meanwhile.
  return writer.Open() && writer.Write(header.View()) && (writer.Commit(false) || regularFileAt(sidecarPathFor(designPath)));
}

OrderFeed::OrderFeed(OrderMachines& machines, OrderFeedTiming timing) : machines_(machines), timing_(std::move(timing)) {}

std::optional<Bytes> OrderFeed::readWithRetry(const std::filesystem::path& file, std::size_t size, bool retry) {
  std::optional<Bytes> bytes;
  bool gone = false;
  const auto attempt = [&] {
    RegularFileBytes read = readRegularFile(file, size, OverCap::ReadUpToCap);
    if (read.status == FileReadStatus::NotFound || read.status == FileReadStatus::NotRegularFile) {
      gone = true;
      return true;  // nothing to wait for
    }
    // A read gives a record only when it gave at least one byte.
    if (!read || read.bytes.empty()) return false;
    bytes = std::move(read.bytes);
    return true;
  };
  RetryBound bound;
  bound.pause = timing_.retryPause;
  if (retry && timing_.wait) bound.time = timing_.orderFileBound;
  else bound.tries = 1;
  retryWithin(bound, attempt, timing_.wait, timing_.now);
  if (gone) return std::nullopt;
  return bytes;
}

bool OrderFeed::rewriteExisting(const std::filesystem::path& file, const OrderInformation& order, bool retry) {
  const Bytes record = order.write();
  const auto attempt = [&] {
    // Order files are rewritten only while they exist: a file the production window has just
    // merged away stays away.
    if (!regularFileAt(file)) return true;
    return static_cast<bool>(writeFileAtomically(file, record));
  };
  RetryBound bound;
  bound.pause = timing_.retryPause;
  if (retry && timing_.wait) bound.time = timing_.orderFileBound;
  else bound.tries = 1;
  return retryWithin(bound, attempt, timing_.wait, timing_.now) && regularFileAt(file);
}

std::vector<OrderFeed::ListedOrder> OrderFeed::readOrders(const ProductionFolder& folder,
                                                          const std::string& machineName, bool retry,
                                                          const std::vector<std::string>* ordersListing) {
  std::vector<ListedOrder> orders;
  const auto pattern = ProductionFolder::orderFilesPattern(machineName);
  if (!pattern) return orders;
  const std::filesystem::path ordersFolder = folder.folder(ProductionFolder::Orders);
  // Order files come from Windows programs too: the machine's name matches in any letter case.
  std::vector<std::string> ownListing;
  if (!ordersListing)
    ownListing = listFolder(ordersFolder, *pattern, ListedKind::Files, NameCase::IgnoreAsciiCase).names;
  for (const std::string& name : ordersListing ? *ordersListing : ownListing) {
    if (!ProductionFolder::isOrderFileOf(name, machineName)) continue;
    const std::filesystem::path file = ordersFolder / name;
    const auto bytes = readWithRetry(file, OrderInformation::Size, retry);
    if (!bytes) continue;  // passed over in this pass
    orders.push_back({file, OrderInformation::read(*bytes), bytes->size()});
  }
  return orders;
}

namespace {

// A field of a record as the log shows it: bytes outside printable ASCII as \xNN.
std::string shownField(std::string_view field) {
  static const char* const digits = "0123456789ABCDEF";
  std::string shown;
  for (char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(c);
    } else {
      shown += "\\x";
      shown.push_back(digits[byte >> 4]);
      shown.push_back(digits[byte & 0x0F]);
    }
  }
  return shown;
}

}  // namespace

void OrderFeed::tellUnusable(const std::string& machineName, const ListedOrder& listed, const std::string& reason) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(listed.file, error);
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(listed.file, error);
  const auto stamp = std::make_pair(error ? std::uintmax_t{0} : size, time);
  auto [told, fresh] = told_.try_emplace(listed.file.string(), stamp);
  if (!fresh && told->second == stamp) return;
  told->second = stamp;
  if (unusableReport_) unusableReport_(machineName, listed.file, reason);
}

OrderFeed::Choice OrderFeed::chooseOrder(const ProductionFolder& folder, const std::string& machineName,
                                         const std::vector<ListedOrder>& listed, bool retry) {
  Choice choice;
  std::vector<bool> passedOver(listed.size(), false);
  const auto passOver = [&](std::size_t index, FeedOutcome why, const std::string& reason) {
    tellUnusable(machineName, listed[index], reason);
    passedOver[index] = true;
    choice.outcome = why;
  };
  for (;;) {
    std::vector<OrderInformation> orders;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < listed.size(); ++i)
      if (!passedOver[i]) {
        orders.push_back(listed[i].order);
        places.push_back(i);
      }
    const OrderPick pick = pickOrder(orders);
    if (!pick.candidate) return choice;
    const std::size_t index = places[*pick.candidate];
    const ListedOrder& candidate = listed[index];
    if (candidate.size < OrderInformation::Size) {
      passOver(index, FeedOutcome::Unusable,
               "the record is " + std::to_string(candidate.size) + " bytes, not " +
                   std::to_string(OrderInformation::Size));
      continue;
    }
    if (pick.blocked) {
      choice.outcome = FeedOutcome::Blocked;
      return choice;
    }
    const std::string designNo = "design number \"" + shownField(candidate.order.designNo) + "\"";
    const auto designFile = folder.designDataFile(candidate.order.designNo);
    if (!designFile) {
      passOver(index, FeedOutcome::NoDesignRecord, designNo + " cannot name a design record");
      continue;
    }
    RegularFileBytes designBytes = readRegularFile(*designFile, DesignDataRecord::Size, OverCap::Refuse);
    if (!designBytes || designBytes.bytes.empty()) {
      if (designBytes.status != FileReadStatus::CannotOpen && designBytes.status != FileReadStatus::ReadError) {
        passOver(index, FeedOutcome::NoDesignRecord,
                 "no usable design record for " + designNo + " (" +
                     std::string(fileReadStatusName(designBytes.status)) + ")");
        continue;
      }
      // There but not readable now (in use): read again within the bound, else next time.
      const auto retried = retry ? readWithRetry(*designFile, DesignDataRecord::Size, true) : std::nullopt;
      if (!retried) {
        choice.outcome = FeedOutcome::NoDesignRecord;
        return choice;
      }
      designBytes.bytes = *retried;
    }
    choice.index = index;
    choice.design = DesignDataRecord::read(designBytes.bytes);
    return choice;
  }
}

FeedOutcome OrderFeed::sendOrder(const ProductionFolder& folder, const std::string& machineName, OrderFeedKind kind,
                                 const ListedOrder& listed, const DesignDataRecord& design) {
  (void)folder;
  if (!machines_.MakeReady(machineName, kind)) return FeedOutcome::NotReady;
  const std::filesystem::path designPath(design.designPath);
  // One rule for every design kind, in any letter case; anything else is not sent.
  if (design.designPath.empty() || designFileKindOf(designPath) == DesignFileKind::None) return FeedOutcome::BadDesign;
  if (!ensureProductionSidecar(designPath)) return FeedOutcome::BadDesign;
  if (!machines_.SendProductionDesign(machineName, designPath, listed.order, design)) return FeedOutcome::SendFailed;
  return FeedOutcome::Sent;
}

std::vector<std::pair<std::string, FeedOutcome>> OrderFeed::DispatchProductionOrders(const ProductionFolder& folder) {
  std::vector<std::pair<std::string, FeedOutcome>> outcomes;
  if (!folder.ensureFolder(ProductionFolder::Orders)) {
    machineTable_.clear();
    return outcomes;
  }

  // The machine records, read once for the pass.
  std::vector<MachineInfoRecord> records;
  const std::filesystem::path infoFolder = folder.folder(ProductionFolder::MachineInfo);
  for (const std::string& name :
       listFolder(infoFolder, ProductionFolder::MachineRecordPattern, ListedKind::Files, NameCase::IgnoreAsciiCase).names) {
    RegularFileBytes read = readRegularFile(infoFolder / name, MachineInfoRecord::Size, OverCap::ReadUpToCap);
    if (read && !read.bytes.empty()) records.push_back(MachineInfoRecord::read(read.bytes));
  }

  // One listing of the order files serves the whole pass (in name order, as every machine's).
  const std::vector<std::string> ordersListing =
      listFolder(folder.folder(ProductionFolder::Orders), ProductionFolder::OrderFilePattern, ListedKind::Files,
                 NameCase::IgnoreAsciiCase)
          .names;
  const std::vector<std::string> table = machineTable_;
  for (const std::string& machineName : table) {
    const auto outcome = [&]() -> FeedOutcome {
      if (!isPlainFileName(machineName, MachineInfoRecord::MachineNameSize)) return FeedOutcome::Off;
      if (dispatching(machineName)) return FeedOutcome::InProgress;
      std::vector<ListedOrder> listed = readOrders(folder, machineName, true, &ordersListing);
      const Choice choice = chooseOrder(folder, machineName, listed, true);
      if (!choice.index) return choice.outcome;
      const MachineInfoRecord* machine = nullptr;
      for (const MachineInfoRecord& record : records)
        if (record.machineName == machineName) {
          machine = &record;
          break;
        }
      if (!machine || machine->status != 0) return FeedOutcome::MachineBusy;
      // A wait of the reading above ran the event loop: the other feed may have begun meanwhile.
      if (dispatching(machineName)) return FeedOutcome::InProgress;
      DispatchMark mark(dispatching_, machineName);

      // Marked before the design goes out, so that a pass running while this one waits passes
      // the order over. The mark goes into the file the order was read from.
      ListedOrder candidate = listed[*choice.index];
      // The other feed, or a program on another computer sharing the folder, may have sent it
      // while this pass waited for another file: the file as it is now decides.
      const auto now = readWithRetry(candidate.file, OrderInformation::Size, false);
      if (!now || now->size() < OrderInformation::Size) return FeedOutcome::NoOrders;
      const OrderInformation current = OrderInformation::read(*now);
      if (current.dispatched != 0 || current.sequenceNo != candidate.order.sequenceNo) return FeedOutcome::Blocked;
      candidate.order = current;
      candidate.order.dispatched = 1;
      candidate.order.doneCount = 0;
      candidate.order.jobMinutes = 0;
      // An order that cannot be marked is not sent: unmarked, it would go out again next pass.
      if (!rewriteExisting(candidate.file, candidate.order, true)) return FeedOutcome::SendFailed;

      const auto giveBack = [&](FeedOutcome why) {
        candidate.order.dispatched = 0;
        rewriteExisting(candidate.file, candidate.order, true);
        return why;
      };
      const FeedOutcome sent = sendOrder(folder, machineName, OrderFeedKind::Main, candidate, choice.design);
      if (sent != FeedOutcome::Sent) return giveBack(sent);
      return sent;
    }();
    outcomes.emplace_back(machineName, outcome);
  }

  // The machines of the next pass.
  fillMachineTable(records);
  return outcomes;
}

bool OrderFeed::PickNextOrder(const ProductionFolder& folder, const std::string& caption, std::int16_t statusWord,
                              FeedOutcome* outcome) {
  const auto result = [&](FeedOutcome what, bool done) {
    if (outcome) *outcome = what;
    return done;
  };
  // Without the folder, or for a name that cannot name a file, there are no orders.
  if (!isPlainFileName(caption, OrderInformation::MachineNameSize) || !folder.ensureFolder(ProductionFolder::Orders))
    return result(FeedOutcome::Off, true);
  if (dispatching(caption)) return result(FeedOutcome::InProgress, false);

  const std::filesystem::path ordersFolder = folder.folder(ProductionFolder::Orders);
  const auto pattern = ProductionFolder::orderFilesPattern(caption);
  std::vector<std::string> names = listFolder(ordersFolder, *pattern, ListedKind::Files, NameCase::IgnoreAsciiCase).names;
  std::erase_if(names, [&](const std::string& name) { return !ProductionFolder::isOrderFileOf(name, caption); });
  if (names.empty()) return result(FeedOutcome::NoOrders, true);

  std::vector<ListedOrder> listed;
  for (const std::string& name : names) {
    const std::filesystem::path file = ordersFolder / name;
    const auto bytes = readWithRetry(file, OrderInformation::Size, false);
    if (!bytes) continue;
    OrderInformation order = OrderInformation::read(*bytes);
    // Only a whole record is known to be finished; anything else stays as it is.
    if (bytes->size() >= OrderInformation::Size && order.finished()) {
      std::error_code error;
      std::filesystem::remove(file, error);
      continue;
    }
    listed.push_back({file, std::move(order), bytes->size()});
  }
  const Choice choice = chooseOrder(folder, caption, listed, false);
  if (!choice.index) return result(choice.outcome, false);
  if (statusWord != 0) return result(FeedOutcome::MachineBusy, false);

  ListedOrder candidate = listed[*choice.index];
  const DesignDataRecord& design = choice.design;

  DispatchMark mark(dispatching_, caption);
  const FeedOutcome sent = sendOrder(folder, caption, OrderFeedKind::Window, candidate, design);
  if (sent != FeedOutcome::Sent) return result(sent, false);
  // This feed marks the order once its send has started.
  candidate.order.dispatched = 1;
  candidate.order.doneCount = 0;
  rewriteExisting(candidate.file, candidate.order, false);
  return result(FeedOutcome::Sent, true);
}

bool OrderFeed::StoreOrderProgress(const ProductionFolder& folder, const std::string& senderName, ByteView report,
                                   OrderInformation* stored) {
  if (report.size() < OrderInformation::Size) return false;
  const OrderInformation progress = OrderInformation::read(report);
  // The report's name picks the file: it must be the sending machine's own, and a plain name.
  // Names compare in any letter case, as the feeds list a machine's order files.
  if (!matchesNamePattern(progress.machineName, literalNamePattern(senderName), NameCase::IgnoreAsciiCase))
    return false;
  if (!folder.ensureFolder(ProductionFolder::Orders)) return false;
  auto file = folder.orderFile(progress.machineName, progress.sequenceNo);
  if (!file) return false;
  if (!regularFileAt(*file)) {
    // The file the order came from may spell the name in another case.
    const FolderListing same = listFolder(folder.folder(ProductionFolder::Orders),
                                          literalNamePattern(file->filename().string()), ListedKind::Files,
                                          NameCase::IgnoreAsciiCase);
    if (!same || same.names.empty()) return false;
    file = folder.folder(ProductionFolder::Orders) / same.names.front();
  }

  std::optional<OrderInformation> merged;
  bool created = false;
  const auto readAttempt = [&] {
    RegularFileBytes read = readRegularFile(*file, OrderInformation::Size, OverCap::ReadUpToCap);
    if (read && !read.bytes.empty()) {
      merged = mergeOrderProgress(OrderInformation::read(read.bytes), progress);
      return true;
    }
    if (read.status == FileReadStatus::NotFound) {
      // Gone since it was looked for: the report becomes the whole record, unless a file
      // appeared again meanwhile (then it is read on the next try).
      AtomicFileWriter writer(*file);
      const Bytes whole(report.begin(), report.begin() + OrderInformation::Size);
      if (writer.Open() && writer.Write(whole) && writer.Commit(false)) {
        merged = progress;
        created = true;
        return true;
      }
    }
    return false;
  };
  RetryBound bound;
  bound.pause = timing_.retryPause;
  if (timing_.wait) bound.time = timing_.orderFileBound;
  else bound.tries = 1;
  if (!retryWithin(bound, readAttempt, timing_.wait, timing_.now) || !merged) return false;
  if (!created && !rewriteExisting(*file, *merged, true)) return false;
  if (stored) *stored = *merged;
  return true;
}

bool OrderFeed::ReturnOrder(const ProductionFolder& folder, const std::string& machineName,
                            const OrderInformation& order) {
  if (!folder.exists()) return false;
  for (ListedOrder& listed : readOrders(folder, machineName, false)) {
    if (listed.size < OrderInformation::Size || listed.order.sequenceNo != order.sequenceNo ||
        listed.order.orderNo != order.orderNo || listed.order.dispatched == 0)
      continue;
    listed.order.dispatched = 0;
    return rewriteExisting(listed.file, listed.order, true);
  }
  return false;
}

void OrderFeed::RebuildMachineTable(const ProductionFolder& folder) {
  std::vector<MachineInfoRecord> records;
  if (folder.exists()) {
    const std::filesystem::path infoFolder = folder.folder(ProductionFolder::MachineInfo);
    for (const std::string& name :
         listFolder(infoFolder, ProductionFolder::MachineRecordPattern, ListedKind::Files, NameCase::IgnoreAsciiCase).names) {
      RegularFileBytes read = readRegularFile(infoFolder / name, MachineInfoRecord::Size, OverCap::ReadUpToCap);
      if (read && !read.bytes.empty()) records.push_back(MachineInfoRecord::read(read.bytes));
    }
  }
  fillMachineTable(records);
}

void OrderFeed::fillMachineTable(const std::vector<MachineInfoRecord>& records) {
  machineTable_.clear();
  skippedMachineNames_.clear();
  for (const MachineInfoRecord& record : records) {
    if (isPlainFileName(record.machineName, MachineInfoRecord::MachineNameSize))
      machineTable_.push_back(record.machineName);
    else
      skippedMachineNames_.push_back(record.machineName);
  }
}
