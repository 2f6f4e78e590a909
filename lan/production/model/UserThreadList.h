#pragma once
// The user thread list of production control: "UserThreadList.dat" in the production folder's
// "CommonList", 1000 records of 32 bytes back to back (entry n at 32 x (n - 1), a free slot is
// 32 zero bytes), read and written whole, and the pages in which the machines receive it.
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
#include <optional>
#include <string>

#include "common/core/BoundedRetry.h"
#include "common/core/Bytes.h"

namespace userthreads {
inline constexpr std::size_t EntryCount = 1000;
inline constexpr std::size_t RecordSize = 32;
inline constexpr std::size_t FileSize = EntryCount * RecordSize;  // 32000
inline constexpr std::size_t PageEntries = 100;
inline constexpr std::size_t PageCount = EntryCount / PageEntries;
inline constexpr std::size_t PageFrameSize = 3217;
inline constexpr auto RetryTime = std::chrono::seconds(2);
inline constexpr const char* FolderName = "CommonList";
inline constexpr const char* FileName = "UserThreadList.dat";
}  // namespace userthreads

// The whole list as it lies in the file.
using UserThreadTable = std::array<std::uint8_t, userthreads::FileSize>;

// `<production folder>/CommonList/UserThreadList.dat`, the folder made when missing. None when
// the production folder is not set or does not exist: then the list is neither read nor written
// anywhere else.
std::optional<std::filesystem::path> userThreadListPath(const std::filesystem::path& productionFolder);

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

// One entry of the list as the editor shows it. Texts are UTF-8 (Latin-1 in the file).
struct UserThreadEntry {
  std::uint16_t entryNo = 0;       // 0: free slot; else the entry's own number (position + 1)
  std::uint32_t threadColor = 0;   // 0x00BBGGRR
  std::string threadCode;          // up to 2 bytes
  std::uint16_t threadNum = 0;     // 0 to 9999; 0: none
  std::string threadName;          // up to 20 bytes
};
// Entry `index` (0 to 999) of the table.
UserThreadEntry readUserThreadEntry(const UserThreadTable& table, std::size_t index);
// Writes the fields of the entry (texts as ASCII, cut to their fields); the reserved bytes
// keep what they held.
void storeUserThreadEntry(UserThreadTable& table, std::size_t index, const UserThreadEntry& entry);
// Marks the entry in use (its number := index + 1), its fields as they are.
void markUserThreadEntry(UserThreadTable& table, std::size_t index);
// Makes the entry a free slot: 32 zero bytes.
void clearUserThreadEntry(UserThreadTable& table, std::size_t index);
