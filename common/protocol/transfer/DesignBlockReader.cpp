/*
 * Builds the frames of a design's payload blocks and reads each block's bytes from the file only
 * when it is asked for. open() opens the file through DesignSource and plans the payload from the
 * kind the name gives and from the file size. It then joins the block store shared by every reader
 * with the same file identity, payload offset and size. frame() serves blocks from that store and
 * reads the file only for blocks no reader has loaded yet.
 */
#include "common/protocol/transfer/DesignBlockReader.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "common/protocol/transfer/DesignBlockFrame.h"

// The payload bytes of one file state, filled block by block as readers need them.
struct DesignBlockReader::SharedBlocks {
  std::mutex mutex;
  Bytes bytes;
  // One flag per block: a block's bytes in bytes are valid only once its flag is set.
  std::vector<bool> loaded;
};

namespace {

using SharedKey = std::tuple<DesignSource::Identity, std::uint64_t, std::uint64_t>;  // file, payload offset, size

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

// Shared bytes live while a reader holds them; the registry only finds them.
template <typename Blocks>
std::shared_ptr<Blocks> sharedBlocksFor(const SharedKey& key, std::uint64_t size, std::uint32_t blocks) {
  static std::map<SharedKey, std::weak_ptr<Blocks>> registry;
  std::lock_guard lock(registryMutex());
  // Entries whose stores every reader has dropped are pruned on each call.
  for (auto it = registry.begin(); it != registry.end();) it = it->second.expired() ? registry.erase(it) : std::next(it);
  // operator[] adds an empty entry for a new key, and its lock() yields null, so a new store is
  // made below.
  if (auto found = registry[key].lock()) return found;
  auto made = std::make_shared<Blocks>();
  made->bytes.assign(static_cast<std::size_t>(size), 0);
  made->loaded.assign(blocks, false);
  registry[key] = made;
  return made;
}

}  // namespace

void DesignBlockReader::close() {
  source_.close();
  shared_.reset();
}

DesignBlockReader::Status DesignBlockReader::open(const std::filesystem::path& path,
                                                  const std::filesystem::path& canonicalRoot) {
  payload_ = {};
  switch (source_.open(path, canonicalRoot)) {
    case DesignSource::Status::Ok: break;
    case DesignSource::Status::NotFound: return Status::NotFound;
    case DesignSource::Status::NotRegularFile: return Status::NotRegularFile;
    case DesignSource::Status::CannotOpen: return Status::CannotOpen;
    case DesignSource::Status::OutsideRoot: return Status::OutsideRoot;
  }
  payload_ = planDesignPayload(designSendKindFor(path.string()), source_.size());
  if (payload_.tooLarge) {
    source_.close();
    return Status::TooLarge;
  }
  shared_ = sharedBlocksFor<SharedBlocks>(SharedKey{source_.identity(), payload_.offset, payload_.size}, payload_.size,
                                          payload_.blockCount);
  return Status::Ok;
}

bool DesignBlockReader::frame(std::uint32_t number, Bytes& out) {
  if (number == 0 || number > payload_.blockCount) return false;
  const std::uint64_t start = std::uint64_t{number - 1} * DesignBlockDataSize;
  // With 3072-byte blocks and a 7000-byte payload, block 3 starts at 6144 and holds 856 bytes; the
  // rest of its data area stays zero because the frame was built with no data.
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(DesignBlockDataSize, payload_.size - start));
  out = buildDesignBlockFrame(static_cast<std::uint16_t>(number), static_cast<std::uint16_t>(payload_.blockCount), {});
  if (!shared_) return source_.readAt(payload_.offset + start, MutableByteView(out).subspan(DesignBlockDataOffset, count));
  // The lock is held across the file read, so a reader asking for a block that another reader is
  // loading waits, then copies it instead of reading the file again.
  std::lock_guard lock(shared_->mutex);
  const MutableByteView bytes = MutableByteView(shared_->bytes).subspan(static_cast<std::size_t>(start), count);
  if (!shared_->loaded[number - 1]) {
    // A failed read leaves the flag clear, so the next request for this block tries the file
    // again.
    if (!source_.readAt(payload_.offset + start, bytes)) return false;
    shared_->loaded[number - 1] = true;
  }
  std::copy(bytes.begin(), bytes.end(), out.begin() + DesignBlockDataOffset);
  return true;
}
