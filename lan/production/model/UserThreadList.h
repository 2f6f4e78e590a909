#pragma once
// The user thread list of production control: "UserThreadList.dat" in the production folder's
// "CommonList" (ProductionFolder), 1000 UserThreadRecord of 32 bytes back to back (entry n at
// 32 x (n - 1), a free slot is 32 zero bytes), read and written whole, and the pages in which
// the machines receive it.
//
// Another program may hold the file for a moment: reading and writing are tried again for up
// to 2 s, with the caller's wait between tries (on the user-interface thread one that keeps the
// event loop running). Nothing here reports a failure to the operator; a list that cannot be
// read leaves the table as the caller cleared it.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "common/core/BoundedRetry.h"
#include "common/core/Bytes.h"
#include "common/protocol/transfer/ProductionRecords.h"

namespace userthreads {
inline constexpr std::size_t EntryCount = UserThreadList::Entries;
inline constexpr std::size_t RecordSize = UserThreadRecord::Size;
inline constexpr std::size_t FileSize = UserThreadList::Size;  // 32000
inline constexpr std::size_t PageEntries = 100;
inline constexpr std::size_t PageCount = EntryCount / PageEntries;
inline constexpr std::size_t PageFrameSize = 3217;
inline constexpr auto RetryTime = std::chrono::seconds(2);
}  // namespace userthreads

// The whole list as it lies in the file.
using UserThreadTable = std::array<std::uint8_t, userthreads::FileSize>;

// Reads the file into `table`: as much as it holds, up to 32000 bytes; the bytes after a short
// file keep what they held. Tries again until 2 s have passed; false when no try succeeded.
bool LoadUserThreadList(const std::filesystem::path& file, UserThreadTable& table, const RetryWait& wait,
                        const RetryClock& now = {});
// Writes the whole table over the file, atomically, and only over a file that exists: the list
// is made by the production-data reset, never here. Tries again until 2 s have passed.
bool SaveUserThreadList(const std::filesystem::path& file, const UserThreadTable& table, const RetryWait& wait,
                        const RetryClock& now = {});

// The thread-list page k (0 to 9) for a machine, 3217 bytes:
//   00 x6 'U' '<' 'U' 'p' | u16 3205 | 'C' 'S' k | records 100k .. 100k + 99 | 0D 00.
// Empty for a page above 9.
Bytes threadListPageFrame(const UserThreadTable& table, std::size_t page);

// Entry `index` (0 to 999) of the table, and the entry written back (its reserved bytes as the
// record keeps them). An index past the list gives a free slot and writes nothing.
UserThreadRecord userThreadRecord(const UserThreadTable& table, std::size_t index);
void putUserThreadRecord(UserThreadTable& table, std::size_t index, const UserThreadRecord& record);
