/*
 * Loads and saves the 32000-byte user thread table, each through retryWithin for up to RetryTime
 * with the caller's wait and clock. It also cuts the table into machine page frames and single
 * records by fixed offsets. Record n starts at n × RecordSize, and page k covers records 100k to
 * 100k + 99.
 */
#include "lan/production/model/UserThreadList.h"

#include <algorithm>

#include "common/core/AtomicFile.h"
#include "common/core/RegularFile.h"
#include "common/protocol/Frames.h"

namespace fs = std::filesystem;

bool LoadUserThreadList(const fs::path& file, UserThreadTable& table, const RetryWait& wait, const RetryClock& now) {
  const auto attempt = [&] {
    const RegularFileBytes read = readRegularFile(file, userthreads::FileSize, OverCap::ReadUpToCap);
    // Only a read error clears the whole table. Other failures, and the tail after a short file,
    // keep what the table held. ReadUpToCap never yields more than FileSize bytes, so the copy
    // below fits.
    if (read.status == FileReadStatus::ReadError) table.fill(0);
    if (!read) return false;
    std::copy(read.bytes.begin(), read.bytes.end(), table.begin());
    return true;
  };
  return retryWithin({.time = userthreads::RetryTime}, attempt, wait, now).succeeded;
}

bool SaveUserThreadList(const fs::path& file, const UserThreadTable& table, const RetryWait& wait,
                        const RetryClock& now) {
  const auto attempt = [&] {
    std::error_code error;
    // A missing file fails every try until the time runs out, so this never creates the list.
    if (!fs::is_regular_file(file, error)) return false;
    return writeFileAtomically(file, ByteView(table.data(), table.size())).ok;
  };
  return retryWithin({.time = userthreads::RetryTime}, attempt, wait, now).succeeded;
}

Bytes threadListPageFrame(const UserThreadTable& table, std::size_t page) {
  if (page >= userthreads::PageCount) return {};
  // The page number goes into the frame as a raw byte, 0 to 9.
  const char letters[] = {'C', 'S', static_cast<char>(page)};
  // 100 × 32 = 3200 bytes per page, so page 3 starts at byte 9600.
  const std::size_t bytes = userthreads::PageEntries * userthreads::RecordSize;
  return buildCommandFrame('p', std::string_view(letters, 3), ByteView(table.data() + page * bytes, bytes));
}

UserThreadRecord userThreadRecord(const UserThreadTable& table, std::size_t index) {
  // An index of 1000 or more yields a default record without touching the table.
  if (index >= userthreads::EntryCount) return {};
  return UserThreadRecord::read(ByteView(table.data() + index * userthreads::RecordSize, userthreads::RecordSize));
}

void putUserThreadRecord(UserThreadTable& table, std::size_t index, const UserThreadRecord& record) {
  if (index >= userthreads::EntryCount) return;
  const Bytes bytes = record.write();
  std::copy(bytes.begin(), bytes.end(), table.begin() + static_cast<std::ptrdiff_t>(index * userthreads::RecordSize));
}
