/*
 * Tells a tape file's record form from its first bytes: each test checks the marker bits of two
 * consecutive three-byte records, Zorvo and Brd at offset 0, Zsk at offset 0 or after a lead of
 * two zeros and any bytes up to one with bit 7 set. Reads past the data see 0xFF. The path
 * overloads read a capped prefix, and resolving turns an undecided Auto into Zorvo.
 */
#include "common/formats/TapeDialect.h"

#include "common/formats/DesignFile.h"

namespace {

struct Prefix {
  ByteView bytes;
  // 0xFF has bits 0, 1 and 7 all set, so a missing byte fails every test that needs one of those
  // bits clear.
  std::uint8_t at(std::size_t i) const { return i < bytes.size() ? bytes[i] : 0xFF; }
};

bool zorvoRecord(const Prefix& p, std::size_t i) {
  return (p.at(i) & 3) != 3 && (p.at(i + 1) & 3) != 3 && (p.at(i + 2) & 3) == 3;
}

bool brdRecord(const Prefix& p, std::size_t i) {
  return (p.at(i) & 0x80) && !(p.at(i + 1) & 0x80) && !(p.at(i + 2) & 0x80);
}

bool zskRecord(const Prefix& p, std::size_t i) {
  return !(p.at(i) & 0x80) && !(p.at(i + 1) & 0x80) && (p.at(i + 2) & 0x80);
}

}  // namespace

TapeDialect detectTapeDialect(ByteView start) {
  // Bytes past the prefix are never looked at.
  if (start.size() > DialectDetectionPrefix) start = start.first(DialectDetectionPrefix);
  const Prefix p{start};
  if (zorvoRecord(p, 0) && zorvoRecord(p, 3)) return TapeDialect::Zorvo;
  if (brdRecord(p, 0) && brdRecord(p, 3)) return TapeDialect::Brd;
  std::size_t first = 0;
  // For 00 00 00 00 81 the scan stops at the 0x81 byte and first becomes 5.
  if (p.at(0) == 0 && p.at(1) == 0) {
    first = 2;
    while (first < start.size() && !(start[first] & 0x80)) ++first;
    if (first >= start.size()) return TapeDialect::Auto;
    ++first;
  }
  if (zskRecord(p, first) && zskRecord(p, first + 3)) return TapeDialect::Zsk;
  return TapeDialect::Auto;
}

TapeDialect DetectTapeDialect(const std::filesystem::path& path) {
  const DesignFileBytes start = readDesignPrefix(path, DialectDetectionPrefix);
  if (!start) return TapeDialect::Auto;
  return detectTapeDialect(start.bytes);
}

TapeDialect resolveTapeDialect(TapeDialect chosen, const std::filesystem::path& path) {
  if (chosen != TapeDialect::Auto) return chosen;
  const TapeDialect detected = DetectTapeDialect(path);
  return detected == TapeDialect::Auto ? TapeDialect::Zorvo : detected;
}
