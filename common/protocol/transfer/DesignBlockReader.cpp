#include "common/protocol/transfer/DesignBlockReader.h"

#include <algorithm>

#include "common/protocol/transfer/DesignBlockFrame.h"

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
  return Status::Ok;
}

bool DesignBlockReader::frame(std::uint32_t number, Bytes& out) {
  if (number == 0 || number > payload_.blockCount) return false;
  const std::uint64_t start = std::uint64_t{number - 1} * DesignBlockDataSize;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(DesignBlockDataSize, payload_.size - start));
  out = buildDesignBlockFrame(static_cast<std::uint16_t>(number), static_cast<std::uint16_t>(payload_.blockCount), {});
  return source_.readAt(payload_.offset + start, MutableByteView(out).subspan(DesignBlockDataOffset, count));
}
