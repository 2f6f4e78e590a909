/*
 * Reads and writes the cache's entry format. parseDesignList walks the bytes with a bounds-checked
 * Reader and takes whole entries until one is cut short or holds a text over its limit.
 * serialiseDesignList writes only the entries that fitsDesignListReader accepts, so the parser
 * takes back every entry it writes.
 */
#include "common/protocol/transfer/DesignListEntry.h"

namespace {

// The four i32 fields that open every entry.
constexpr std::size_t FixedPart = 16;

void appendText(Bytes& out, const std::string& text) {
  le::append32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

class Reader {
 public:
  explicit Reader(ByteView bytes) : bytes_(bytes) {}
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool atEnd() const { return position_ == bytes_.size(); }

  std::optional<std::int32_t> int32() {
    auto value = le::s32(bytes_, position_);
    if (value) position_ += 4;
    return value;
  }
  std::optional<std::string> text(std::size_t limit) {
    const auto length = le::u32(bytes_, position_);
    if (!length) return std::nullopt;
    // The u32 read succeeded, so at least 4 bytes remain and remaining() - 4 cannot wrap; the
    // position moves only once the whole text is known to be there.
    if (*length > limit || *length > remaining() - 4) return std::nullopt;
    position_ += 4;
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), *length);
    position_ += *length;
    return text;
  }
  std::optional<std::uint8_t> byte() {
    auto value = le::u8(bytes_, position_);
    if (value) ++position_;
    return value;
  }

 private:
  ByteView bytes_;
  std::size_t position_ = 0;
};

std::optional<TEmbThumbnail> readEntry(Reader& reader) {
  // Checking the 16 fixed bytes up front is what makes the four dereferences below valid.
  if (reader.remaining() < FixedPart) return std::nullopt;
  TEmbThumbnail entry;
  entry.designNumber = *reader.int32();
  entry.designStitches = *reader.int32();
  entry.sendNumber = *reader.int32();
  entry.driveType = *reader.int32();
  auto name = reader.text(DesignListLimits::Name);
  if (!name) return std::nullopt;
  auto address = reader.text(DesignListLimits::Address);
  if (!address) return std::nullopt;
  auto host = reader.text(DesignListLimits::Host);
  if (!host) return std::nullopt;
  auto path = reader.text(DesignListLimits::Path);
  if (!path) return std::nullopt;
  // The same check covers the flag byte and the two line-end bytes.
  if (reader.remaining() < 3) return std::nullopt;
  reader.byte();  // the in-memory flag: always read as clear
  entry.lineEnd[0] = *reader.byte();
  entry.lineEnd[1] = *reader.byte();
  entry.designName = std::move(*name);
  entry.machineAddress = std::move(*address);
  entry.machineHost = std::move(*host);
  entry.designPath = std::move(*path);
  return entry;
}

}  // namespace

bool fitsDesignListReader(const TEmbThumbnail& entry) {
  return entry.designName.size() <= DesignListLimits::Name && entry.machineAddress.size() <= DesignListLimits::Address &&
         entry.machineHost.size() <= DesignListLimits::Host && entry.designPath.size() <= DesignListLimits::Path;
}

DesignList parseDesignList(ByteView bytes) {
  DesignList list;
  Reader reader(bytes);
  while (!reader.atEnd()) {
    auto entry = readEntry(reader);
    if (!entry) break;
    list.push_back(std::move(*entry));
  }
  return list;
}

Bytes serialiseDesignList(const DesignList& list) {
  Bytes out;
  for (const TEmbThumbnail& entry : list) {
    if (!fitsDesignListReader(entry)) continue;
    // Each i32 is written as its two's-complement bit pattern, which s32 reads back to the same
    // value: -1 is stored as FF FF FF FF.
    le::append32(out, static_cast<std::uint32_t>(entry.designNumber));
    le::append32(out, static_cast<std::uint32_t>(entry.designStitches));
    le::append32(out, static_cast<std::uint32_t>(entry.sendNumber));
    le::append32(out, static_cast<std::uint32_t>(entry.driveType));
    appendText(out, entry.designName);
    appendText(out, entry.machineAddress);
    appendText(out, entry.machineHost);
    appendText(out, entry.designPath);
    // The in-memory flag is always written clear.
    out.push_back(0);
    out.push_back(entry.lineEnd[0]);
    out.push_back(entry.lineEnd[1]);
  }
  return out;
}
