#include "lan/production/model/UserThreadList.h"

#include <algorithm>
#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/RegularFile.h"
#include "common/core/TextField.h"
#include "common/protocol/Frames.h"

namespace fs = std::filesystem;

std::optional<fs::path> userThreadListPath(const fs::path& productionFolder) {
  std::error_code error;
  if (productionFolder.empty() || !fs::is_directory(productionFolder, error)) return std::nullopt;
  const fs::path folder = productionFolder / userthreads::FolderName;
  fs::create_directories(folder, error);
  return folder / userthreads::FileName;
}

bool LoadUserThreadList(const fs::path& file, UserThreadTable& table, const RetryWait& wait, const RetryClock& now) {
  const auto attempt = [&] {
    const RegularFileBytes read = readRegularFile(file, userthreads::FileSize, OverCap::ReadUpToCap);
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
    if (!fs::is_regular_file(file, error)) return false;
    return writeFileAtomically(file, ByteView(table.data(), table.size())).ok;
  };
  return retryWithin({.time = userthreads::RetryTime}, attempt, wait, now).succeeded;
}

Bytes threadListPageFrame(const UserThreadTable& table, std::size_t page) {
  if (page >= userthreads::PageCount) return {};
  const char letters[] = {'C', 'S', static_cast<char>(page)};
  const std::size_t bytes = userthreads::PageEntries * userthreads::RecordSize;
  return buildCommandFrame('p', std::string_view(letters, 3), ByteView(table.data() + page * bytes, bytes));
}

namespace {

// The record's fields.
constexpr std::size_t EntryNo = 0;
constexpr std::size_t ThreadColor = 2;
constexpr std::size_t ThreadCode = 6;
constexpr std::size_t ThreadCodeSize = 2;
constexpr std::size_t ThreadNum = 8;
constexpr std::size_t ThreadName = 10;
constexpr std::size_t ThreadNameSize = 20;

MutableByteView recordOf(UserThreadTable& table, std::size_t index) {
  if (index >= userthreads::EntryCount) return {};
  return MutableByteView(table.data() + index * userthreads::RecordSize, userthreads::RecordSize);
}

ByteView recordOf(const UserThreadTable& table, std::size_t index) {
  if (index >= userthreads::EntryCount) return {};
  return ByteView(table.data() + index * userthreads::RecordSize, userthreads::RecordSize);
}

}  // namespace

UserThreadEntry readUserThreadEntry(const UserThreadTable& table, std::size_t index) {
  const ByteView record = recordOf(table, index);
  UserThreadEntry entry;
  entry.entryNo = le::u16(record, EntryNo).value_or(0);
  entry.threadColor = le::u32(record, ThreadColor).value_or(0);
  entry.threadCode = textField(record, ThreadCode, ThreadCodeSize);
  entry.threadNum = le::u16(record, ThreadNum).value_or(0);
  entry.threadName = textField(record, ThreadName, ThreadNameSize);
  return entry;
}

void storeUserThreadEntry(UserThreadTable& table, std::size_t index, const UserThreadEntry& entry) {
  const MutableByteView record = recordOf(table, index);
  le::put16(record, EntryNo, entry.entryNo);
  le::put32(record, ThreadColor, entry.threadColor);
  putTextField(record, ThreadCode, ThreadCodeSize, entry.threadCode, FieldEnd::FullWidth);
  le::put16(record, ThreadNum, entry.threadNum);
  putTextField(record, ThreadName, ThreadNameSize, entry.threadName, FieldEnd::FullWidth);
}

void markUserThreadEntry(UserThreadTable& table, std::size_t index) {
  le::put16(recordOf(table, index), EntryNo, static_cast<std::uint16_t>(index + 1));
}

void clearUserThreadEntry(UserThreadTable& table, std::size_t index) {
  for (std::uint8_t& byte : recordOf(table, index)) byte = 0;
}
