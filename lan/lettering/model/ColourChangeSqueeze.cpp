// The colour-change squeeze of a written TAP file: read whole, rewritten in memory, and put in
// place by a rename so that the file is never half written.
#include "lan/lettering/model/ColourChangeSqueeze.h"

#include <array>
#include <cstdint>

#include "common/core/AtomicFile.h"
#include "common/formats/DesignFile.h"

namespace {

constexpr std::size_t RecordBytes = 3;
constexpr std::array<std::uint8_t, RecordBytes> ColourChangeRecord{0x00, 0x00, 0xC3};
constexpr std::array<std::uint8_t, RecordBytes> EndRecord{0x00, 0x00, 0xF3};

bool isRecord(ByteView file, std::size_t at, const std::array<std::uint8_t, RecordBytes>& record) {
  return file[at] == record[0] && file[at + 1] == record[1] && file[at + 2] == record[2];
}

}  // namespace

Bytes SqueezedTap(ByteView file) {
  Bytes out;
  out.reserve(file.size());
  bool lastWasColourChange = false;
  std::size_t at = 0;
  for (; at + RecordBytes <= file.size(); at += RecordBytes) {
    const bool colourChange = isRecord(file, at, ColourChangeRecord);
    if (colourChange && lastWasColourChange) continue;
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
               file.begin() + static_cast<std::ptrdiff_t>(at + RecordBytes));
    lastWasColourChange = colourChange;
    if (isRecord(file, at, EndRecord)) return out;
  }
  // No end record: a last part shorter than a record stays as the writer left it.
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
  return out;
}

SqueezeResult SqueezeColorChanges(const std::filesystem::path& tapFile) {
  SqueezeResult result;
  const DesignFileBytes read = readDesignFile(tapFile);
  if (!read) {
    result.error = "cannot be read: " + std::string(designReadStatusName(read.status));
    return result;
  }
  const WriteResult written = writeLinkedFileAtomically(tapFile, SqueezedTap(read.bytes));
  if (!written) {
    result.error = written.error;
    return result;
  }
  result.ok = true;
  return result;
}
