#pragma once
// Whole files written on a few threads of their own, so that whoever hands them over never
// waits for the disk. Different files are written side by side: each write waits for its
// flushes to reach the disk, and the disk commits flushes that come together at once, so a
// hall's two thousand logs at the end take a fraction of the time one writer would. Writes of
// one file never overlap and keep their order: a file being written is taken by no other
// writer until that write ends. The queue keeps only the newest content of each file: content
// handed over while an earlier one still waits replaces it, so a file that changes a hundred
// times in a burst is written once or twice, never a hundred times. Files are taken in the
// order their waiting content was first handed over. Each write is atomic (a temporary
// file in the same folder, flushed, renamed into place): a crash at any moment leaves every
// file with its old or its new content, never a torn one, and the temporary file it leaves is
// removed at the next start (RemoveInterruptedWrites).
//
// Content whose write failed is kept (Newest answers it) until a later write of the same file
// succeeds; it is written again when the file's next content comes, or by RetryFailed.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/core/Bytes.h"

// Steps of one write, for fault injection in tests.
enum class WriteStage { Opened, HalfWritten, Written, BackupKept };

// Called at each step of a write; a non-zero error number fails the write there, as the
// system would have (the temporary file is removed, the file stays as it was).
using WriteFaultHook = std::function<int(const std::filesystem::path& path, WriteStage stage)>;

// One atomic whole-file write. With `backup` set, the file's previous content is kept under
// that name (a second link, or a copy) just before the new content replaces it.
WriteResult writeWholeFile(const std::filesystem::path& path, ByteView content,
                           const std::filesystem::path& backup = {}, const WriteFaultHook& fault = {});

class FileWriteQueue {
 public:
  // Told on the writer thread after every write, whether it worked or not. Writer threads
  // call it side by side; for one file the calls come one after the other, in write order.
  using Reporter = std::function<void(const std::filesystem::path& path, const WriteResult& result)>;

  // More than a few writers gain nothing: the disk's journal commits their flushes together
  // already.
  static constexpr std::size_t DefaultWriters = 4;

  // The fault hook, like the reporter, is called from several writer threads at once.
  explicit FileWriteQueue(Reporter reporter = {}, WriteFaultHook fault = {}, std::size_t writers = DefaultWriters);
  FileWriteQueue(const FileWriteQueue&) = delete;
  FileWriteQueue& operator=(const FileWriteQueue&) = delete;
  // Completes every write handed over, then stops the threads.
  ~FileWriteQueue();

  // The file's new content; returns at once.
  void Submit(const std::filesystem::path& path, Bytes content, const std::filesystem::path& backup = {});
  // The newest content of a file that is not known to be on disk yet (waiting, being written,
  // or failed); none when the file itself holds the newest content.
  std::optional<Bytes> Newest(const std::filesystem::path& path) const;
  // Waits until every write handed over before has been done or has failed; `eachWrite`, when
  // given, runs on the waiting thread as writes end meanwhile (writes that end together may be
  // told by one call).
  void Flush(const std::function<void()>& eachWrite = {});
  bool Idle() const;
  // Writes once more, and waits for, every file whose last write failed.
  void RetryFailed();
  std::size_t writesDone() const;

  // Removes the temporary files that writes interrupted by a crash left in `folder`, for the
  // files that `ours` accepts (by file name). Returns how many were removed.
  static std::size_t RemoveInterruptedWrites(const std::filesystem::path& folder,
                                             const std::function<bool(std::string_view fileName)>& ours);

 private:
  struct Job {
    std::shared_ptr<const Bytes> content;
    std::filesystem::path backup;
  };
  void run();
  // The first waiting file that no writer has under way.
  std::deque<std::filesystem::path>::iterator nextFree();

  Reporter reporter_;
  WriteFaultHook fault_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::filesystem::path> order_;
  std::map<std::filesystem::path, Job> waiting_;
  std::map<std::filesystem::path, Job> failed_;
  std::map<std::filesystem::path, Job> writing_;
  std::size_t writesDone_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The program's writer, while one runs; tools and tests that build no program write at once.
FileWriteQueue* programWriteQueue();
void setProgramWriteQueue(FileWriteQueue* queue);

// Through the program's writer when it runs (the result then only says the content was
// taken; failures are told by the writer), else written at once.
WriteResult submitWholeFile(const std::filesystem::path& path, Bytes content,
                            const std::filesystem::path& backup = {});
// The newest content of a file: what the program's writer still holds for it, else the file's
// own bytes (up to maxBytes). False when neither exists or the file cannot be read.
bool readNewestContent(const std::filesystem::path& path, std::size_t maxBytes, Bytes& content);
