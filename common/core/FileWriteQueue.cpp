/*
 * Writes whole files on worker threads, so that callers go on with the newest content in hand.
 * Submit keeps one pending content per path in waiting_ and puts the path once in order_. A worker
 * moves the job to writing_ and writes it with writeWholeFile outside the lock; on failure, with
 * nothing newer waiting, it parks the job in failed_. A program-wide queue, once set, carries
 * submitWholeFile and readNewestContent; without one they use the disk directly.
 */
#include "common/core/FileWriteQueue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace {

std::string systemText(const char* what, int errorNumber) {
  return std::string(what) + ": " + std::generic_category().message(errorNumber);
}

FileWriteQueue*& currentQueue() {
  static FileWriteQueue* queue = nullptr;
  return queue;
}

// AtomicFileWriter names its temporary file "." + the file's name + "." + six characters.
std::optional<std::string> interruptedTarget(std::string_view leaf) {
  constexpr std::size_t Suffix = 7;  // ".XXXXXX"
  // The leaf needs at least a dot, one name character and the seven-character suffix:
  // ".notes.txt.zvtmp2" (17 characters) gives characters 1 to 9, "notes.txt".
  if (leaf.size() < 1 + 1 + Suffix || leaf.front() != '.') return std::nullopt;
  const std::string_view suffix = leaf.substr(leaf.size() - Suffix);
  if (suffix.front() != '.') return std::nullopt;
  for (char c : suffix.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  return std::string(leaf.substr(1, leaf.size() - 1 - Suffix));
}

}  // namespace

WriteResult writeWholeFile(const std::filesystem::path& path, ByteView content, const std::filesystem::path& backup,
                           const WriteFaultHook& fault) {
  AtomicFileWriter writer(path);
  // The fault hook answers an error number for each stage. A nonzero number drops the temporary
  // file and returns a result worded like the writer's own, and the target stays untouched.
  auto injected = [&](WriteStage stage) -> std::optional<WriteResult> {
    if (!fault) return std::nullopt;
    const int errorNumber = fault(path, stage);
    if (errorNumber == 0) return std::nullopt;
    writer.Discard();
    const char* what = stage == WriteStage::Opened ? "cannot create a temporary file" : "write failed";
    return WriteResult{false, systemText(what, errorNumber)};
  };
  if (!writer.Open()) return {false, writer.Error()};
  if (auto failed = injected(WriteStage::Opened)) return *failed;
  // Two halves give the HalfWritten stage a partly written temporary file: 5 bytes go as 2 and
  // then 3, and empty content writes nothing twice.
  const std::size_t half = content.size() / 2;
  if (!writer.Write(content.first(half))) return {false, writer.Error()};
  if (auto failed = injected(WriteStage::HalfWritten)) return *failed;
  if (!writer.Write(content.subspan(half))) return {false, writer.Error()};
  if (auto failed = injected(WriteStage::Written)) return *failed;
  if (!backup.empty()) {
    // The old file becomes the backup by a second name, so the file stays whole until the
    // new one replaces it in one rename.
    std::error_code error;
    // The old backup goes first, as a hard link cannot replace a file. A copy stands in when
    // linking fails, and errors in this step do not stop the write.
    if (std::filesystem::is_regular_file(path, error)) {
      std::filesystem::remove(backup, error);
      std::filesystem::create_hard_link(path, backup, error);
      if (error) std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, error);
    }
    if (auto failed = injected(WriteStage::BackupKept)) return *failed;
  }
  if (!writer.Commit()) return {false, writer.Error()};
  return {true, {}};
}

FileWriteQueue::FileWriteQueue(Reporter reporter, WriteFaultHook fault, std::size_t writers)
    : reporter_(std::move(reporter)), fault_(std::move(fault)) {
  writers = std::max<std::size_t>(writers, 1);
  threads_.reserve(writers);
  // A std::thread destroyed while joinable ends the program, so the threads already started are
  // stopped and joined before the exception goes on.
  try {
    for (std::size_t i = 0; i < writers; ++i) threads_.emplace_back([this] { run(); });
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    throw;
  }
}

// Workers stop only once order_ is empty, so destruction waits until every waiting file is
// written.
FileWriteQueue::~FileWriteQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  if (programWriteQueue() == this) setProgramWriteQueue(nullptr);
}

// New content replaces a failed or still-waiting one for the path. The path enters order_ only
// once, so two submissions before a worker takes the path make one write, of the second content.
void FileWriteQueue::Submit(const std::filesystem::path& path, Bytes content, const std::filesystem::path& backup) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failed_.erase(path);
    auto [slot, fresh] = waiting_.insert_or_assign(path, Job{std::make_shared<const Bytes>(std::move(content)), backup});
    (void)slot;
    if (fresh) order_.push_back(path);
  }
  // A file under way is left waiting: the writer that ends its write looks for work again.
  wake_.notify_one();
}

// Waiting content is the newest, then the content being written, then a failed one; a copy is
// returned under the lock.
std::optional<Bytes> FileWriteQueue::Newest(const std::filesystem::path& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (const auto waiting = waiting_.find(path); waiting != waiting_.end()) return *waiting->second.content;
  if (const auto writing = writing_.find(path); writing != writing_.end()) return *writing->second.content;
  if (const auto failed = failed_.find(path); failed != failed_.end()) return *failed->second.content;
  return std::nullopt;
}

void FileWriteQueue::Flush(const std::function<void()>& eachWrite) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::size_t seen = writesDone_;
  for (;;) {
    // Failed files do not hold Flush up. With eachWrite set, Flush wakes whenever writesDone_
    // moves and calls it unlocked, once for one or more writes done meanwhile.
    done_.wait(lock, [&] { return (order_.empty() && writing_.empty()) || (eachWrite && writesDone_ != seen); });
    if (writesDone_ != seen && eachWrite) {
      seen = writesDone_;
      lock.unlock();
      eachWrite();
      lock.lock();
    }
    if (order_.empty() && writing_.empty()) return;
  }
}

bool FileWriteQueue::Idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return order_.empty() && writing_.empty();
}

// Moves every failed file back to waiting, then blocks in Flush until these and all other files
// are written or fail again.
void FileWriteQueue::RetryFailed() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [path, job] : failed_) {
      if (waiting_.count(path)) continue;
      waiting_.emplace(path, std::move(job));
      order_.push_back(path);
    }
    failed_.clear();
  }
  wake_.notify_all();
  Flush();
}

std::size_t FileWriteQueue::writesDone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writesDone_;
}

std::deque<std::filesystem::path>::iterator FileWriteQueue::nextFree() {
  // Only files under way are passed over, and each is waiting once at most: the search ends
  // within a writer count of steps.
  return std::find_if(order_.begin(), order_.end(), [this](const std::filesystem::path& path) {
    return !writing_.count(path);
  });
}

void FileWriteQueue::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    auto next = order_.end();
    wake_.wait(lock, [&] {
      next = nextFree();
      return next != order_.end() || (stopping_ && order_.empty());
    });
    if (next == order_.end()) return;
    const std::filesystem::path path = *next;
    order_.erase(next);
    auto waiting = waiting_.find(path);
    // The job is copied before its entry moves into writing_, because the write and a possible
    // failed_ entry use it after the lock is released.
    const Job job = waiting->second;
    writing_.emplace(path, std::move(waiting->second));
    waiting_.erase(waiting);
    // What this writer leaves is taken by another one; at the end, the writers that found only
    // files under way stop once nothing waits.
    if (nextFree() != order_.end()) wake_.notify_one();
    else if (stopping_ && order_.empty()) wake_.notify_all();
    lock.unlock();

    // The write runs outside the lock so that Submit, Newest and other workers go on meanwhile;
    // the reporter runs on this worker thread.
    const WriteResult result = writeWholeFile(path, *job.content, job.backup, fault_);
    if (reporter_) reporter_(path, result);

    lock.lock();
    writing_.erase(path);
    ++writesDone_;
    // Content handed over meanwhile supersedes what failed.
    if (!result && !waiting_.count(path)) failed_.insert_or_assign(path, job);
    done_.notify_all();
  }
}

std::size_t FileWriteQueue::RemoveInterruptedWrites(const std::filesystem::path& folder,
                                                    const std::function<bool(std::string_view fileName)>& ours) {
  std::size_t removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string leaf = entry->path().filename().string();
    const std::optional<std::string> target = interruptedTarget(leaf);
    if (!target || !ours(*target)) continue;
    std::error_code kind;
    // directory_entry::is_regular_file follows links, so the symlink test keeps links to regular
    // files out.
    if (!entry->is_regular_file(kind) || entry->is_symlink(kind)) continue;
    if (std::filesystem::remove(entry->path(), kind)) ++removed;
  }
  return removed;
}

FileWriteQueue* programWriteQueue() { return currentQueue(); }

void setProgramWriteQueue(FileWriteQueue* queue) { currentQueue() = queue; }

// With a queue the answer is always an immediate success, and the real outcome reaches only the
// queue's reporter; without a queue the write happens on the caller's thread.
WriteResult submitWholeFile(const std::filesystem::path& path, Bytes content, const std::filesystem::path& backup) {
  if (FileWriteQueue* queue = programWriteQueue()) {
    queue->Submit(path, std::move(content), backup);
    return {true, {}};
  }
  return writeWholeFile(path, content, backup);
}

bool readNewestContent(const std::filesystem::path& path, std::size_t maxBytes, Bytes& content) {
  if (FileWriteQueue* queue = programWriteQueue()) {
    if (std::optional<Bytes> newest = queue->Newest(path)) {
      content = std::move(*newest);
      if (content.size() > maxBytes) content.resize(maxBytes);
      return true;
    }
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The buffer is filled with maxBytes zeros and then cut to what the read delivered, so a short
  // file gives its exact size.
  content.assign(maxBytes, 0);
  in.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}
