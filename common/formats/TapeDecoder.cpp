#include "common/formats/TapeDecoder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "common/formats/TapeRecord.h"

namespace {

constexpr int MaxMove = StitchRecord::MaxMove;
// The most list records one file record gives: a control record, then a move split into
// three pieces of which the last two follow their jump markers.
constexpr std::size_t MostPerRecord = 6;

constexpr StitchRecord signedMove(int mx, int my, bool negativeX, bool negativeY) {
  return StitchRecord::Move(negativeX ? -mx : mx, negativeY ? -my : my);
}

// The control kind of every flags byte, so that the common records cost one look-up.
template <TapeControl (*control)(std::uint8_t)>
constexpr std::array<TapeControl, 256> controlTable() {
  std::array<TapeControl, 256> table{};
  for (int f = 0; f < 256; ++f) table[static_cast<std::size_t>(f)] = control(static_cast<std::uint8_t>(f));
  return table;
}
constexpr auto BrdControls = controlTable<BrdRecord::Control>();
// Zsk: a flagged record may also be the 0xE5 end, so those are looked at one by one.
constexpr TapeControl zskPlainControl(std::uint8_t f) {
  return ZskRecord::Flagged(f) && ZskRecord::Control(f) != TapeControl::Jump ? TapeControl::End : ZskRecord::Control(f);
}
constexpr auto ZskControls = controlTable<zskPlainControl>();

}  // namespace

TapeStreamDecoder::TapeStreamDecoder(const TapeReadPolicy& policy, BlockColourRule& colours, StitchList& list,
                                     std::uint64_t fileSize)
    : policy_(policy), colours_(colours), list_(list), headerLeft_(policy.headerBytes) {
  // One list record per file record, plus room for the jump markers that jump records add
  // (far fewer than one in eight in real designs); a list that needs more grows as usual.
  const auto records = static_cast<std::size_t>(fileSize / 3);
  list_.Reserve(list_.Count() + records + records / 8 + 2);
  list_.Append(StitchRecord::ColourChange(colours_.NextBlock(true)));
  if (headerLeft_ == 0) phase_ = Phase::Lead;
}

void TapeStreamDecoder::Feed(ByteView bytes) {
  while (!bytes.empty()) {
    switch (phase_) {
      case Phase::Done: return;
      case Phase::Header: {
        const std::size_t skip = std::min(headerLeft_, bytes.size());
        headerLeft_ -= skip;
        bytes = bytes.subspan(skip);
        if (headerLeft_ == 0) phase_ = Phase::Lead;
        break;
      }
      case Phase::Lead: lead(bytes); break;
      case Phase::LeadSkip: {
        const std::size_t skip = std::min(leadSkipLeft_, bytes.size());
        leadSkipLeft_ -= skip;
        bytes = bytes.subspan(skip);
        if (leadSkipLeft_ == 0) phase_ = Phase::Records;
        break;
      }
      case Phase::Records: {
        std::size_t at = 0;
        if (partialCount_ != 0) {
          while (partialCount_ < 3 && at < bytes.size()) partial_[partialCount_++] = bytes[at++];
          if (partialCount_ < 3) return;
          partialCount_ = 0;
          records(partial_, 1);
        }
        const std::size_t whole = (bytes.size() - at) / 3;
        records(bytes.data() + at, whole);
        at += 3 * whole;
        if (phase_ != Phase::Done)
          while (at < bytes.size()) partial_[partialCount_++] = bytes[at++];
        return;
      }
    }
  }
}

void TapeStreamDecoder::lead(ByteView& bytes) {
  std::size_t i = 0;
  switch (policy_.form) {
    case TapeDialect::Auto:
    case TapeDialect::Zorvo:
      if (!policy_.resyncFirstRecord) break;
      // The first byte with bits 0 and 1 set ends the first record; up to two bytes before it
      // (or zeros) are its start.
      for (; i < bytes.size(); ++i) {
        window_[0] = window_[1];
        window_[1] = window_[2];
        window_[2] = bytes[i];
        if ((bytes[i] & 0x03) == 0x03) break;
      }
      if (i == bytes.size()) {
        bytes = {};
        return;
      }
      ++i;
      firstZorvoRecord();
      break;
    case TapeDialect::Brd:
    case TapeDialect::Zsk:
      // Anything up to the first byte with bit 7 set is skipped; a Brd file's lead record
      // E1 00 00 takes two more bytes, a Zsk file's 00 00 81 none.
      while (i < bytes.size() && !(bytes[i] & 0x80)) ++i;
      if (i == bytes.size()) {
        bytes = {};
        return;
      }
      ++i;
      if (policy_.form == TapeDialect::Brd) {
        leadSkipLeft_ = 2;
        bytes = bytes.subspan(i);
        phase_ = Phase::LeadSkip;
        return;
      }
      break;
  }
  bytes = bytes.subspan(i);
  if (phase_ != Phase::Done) phase_ = Phase::Records;
}

void TapeStreamDecoder::firstZorvoRecord() {
  const TapeControl control = ZorvoRecord::Control(window_[2]);
  appendControl(control);
  const TapeMove move = ZorvoRecord::Move(window_[0], window_[1], window_[2]);
  list_.Append(StitchRecord::Move(move.dx, move.dy));
  if (control == TapeControl::End) phase_ = Phase::Done;
}

void TapeStreamDecoder::Finish() {
  if (finished_) return;
  finished_ = true;
  // A file that ends before a byte syncs (or before its header ends) may still give its
  // first record: the last three bytes read, zeros before a shorter body.
  const bool inLead = phase_ == Phase::Header || phase_ == Phase::Lead;
  const bool zorvo = policy_.form == TapeDialect::Zorvo || policy_.form == TapeDialect::Auto;
  if (inLead && zorvo && policy_.resyncFirstRecord && policy_.firstRecordFromWindow) firstZorvoRecord();
  phase_ = Phase::Done;
  // The room was reckoned from the file's size; a design that ends early (a short design
  // padded to a large file) gives back what it did not use.
  if (list_.CapacityBytes() / sizeof(StitchRecord) > 2 * list_.Count() + 1024) list_.ShrinkToFit();
}

// Whole records, in batches that fit the list's room whatever they hold, so that the common
// records (plain moves) are written straight into the list without a check each.
void TapeStreamDecoder::records(const std::uint8_t* p, std::size_t count) {
  while (count > 0 && phase_ != Phase::Done) {
    const std::size_t batch = std::min(count, list_.Spare() / MostPerRecord);
    if (batch == 0) {
      switch (policy_.form) {
        case TapeDialect::Auto:
        case TapeDialect::Zorvo: zorvoRecord(p); break;
        case TapeDialect::Brd: brdRecord(p); break;
        case TapeDialect::Zsk: zskRecord(p); break;
      }
      p += 3;
      --count;
      continue;
    }
    count -= batch;
    const std::uint8_t* end = p + 3 * batch;
    switch (policy_.form) {
      case TapeDialect::Auto:
      case TapeDialect::Zorvo: p = zorvoBatch(p, end); break;
      case TapeDialect::Brd: p = brdBatch(p, end); break;
      case TapeDialect::Zsk: p = zskBatch(p, end); break;
    }
  }
}

namespace {

// Every record's plain move is one 32-bit word from table look-ups: bits 0-7 dx, 8-15 dy (the
// record as it is stored), any bit from 16 on set when the record is not a plain move. A batch
// then writes the words of a block of records and checks them together, which leaves the
// common case a few look-ups and additions per record with no branch of its own.
constexpr std::uint32_t NotPlainBits = 0xFFFF0000u;

// Zorvo: a byte's digits as dx + bias and dy + bias, the biases of the three bytes adding up
// to 128, so that the sum of the three words is each axis plus 128 (7..249) and no lane carries
// into the next; flipping bit 7 of each lane takes the bias off again. Byte 2 with its control
// bit set marks the record as not plain.
constexpr std::array<std::uint8_t, 3> ZorvoBias{10, 30, 88};
constexpr std::array<std::array<std::uint32_t, 256>, 3> zorvoWords() {
  using namespace tape_detail;
  std::array<std::array<std::uint32_t, 256>, 3> table{};
  for (std::size_t position = 0; position < 3; ++position)
    for (std::size_t v = 0; v < 256; ++v) {
      const auto x = static_cast<std::uint32_t>(XDecode[position][v] + ZorvoBias[position]);
      const auto y = static_cast<std::uint32_t>(YDecode[position][v] + ZorvoBias[position]);
      const std::uint32_t control = position == 2 && (v & 0x80) ? 0x10000u : 0u;
      table[position][v] = x | (y << 8) | control;
    }
  return table;
}
constexpr auto ZorvoWords = zorvoWords();
static_assert(ZorvoBias[0] + ZorvoBias[1] + ZorvoBias[2] == 128, "the lanes come out as the move plus 128");
inline std::uint32_t zorvoWord(const std::uint8_t* r) {
  return (ZorvoWords[0][r[0]] + ZorvoWords[1][r[1]] + ZorvoWords[2][r[2]]) ^ 0x8080u;
}

// Brd and Zsk: a magnitude looked up at (base | magnitude), the base taken from the flags
// byte: base 0 the magnitude as it is, 256 negated, 512 a record that may be more than a plain
// move (a control kind, a Zsk flag). One table gives dx in bits 0-7, the other dy in bits
// 8-15; a magnitude over a move's reach, or base 512, sets a bit from 16 on. No branch on the
// signs, which in a design are as good as random.
template <int shift>
constexpr std::array<std::uint32_t, 1024> signedMagnitudes() {
  std::array<std::uint32_t, 1024> table{};
  for (int base = 0; base < 1024; base += 256)
    for (int m = 0; m < 256; ++m)
      table[static_cast<std::size_t>(base | m)] =
          base >= 512 || m > MaxMove ? 0x10000u << shift
                                     : static_cast<std::uint32_t>(static_cast<std::uint8_t>(base == 256 ? -m : m))
                                           << shift;
  return table;
}
constexpr auto SignedX = signedMagnitudes<0>();
constexpr auto SignedY = signedMagnitudes<8>();

// The base of dx from the flags byte; dy never depends on more than its sign bit, which is
// shifted into place rather than looked up, a look-up fewer per record.
template <int signBit, bool (*notPlain)(std::uint8_t)>
constexpr std::array<std::uint16_t, 256> baseTable() {
  std::array<std::uint16_t, 256> table{};
  for (int f = 0; f < 256; ++f)
    table[static_cast<std::size_t>(f)] =
        notPlain(static_cast<std::uint8_t>(f)) ? 512 : (f & signBit) ? 256 : 0;
  return table;
}
constexpr bool brdMayControl(std::uint8_t f) { return (f & 0x80) && (f & 0x09); }
// Brd (F Y X): x negative with bit 5, y with bit 6. Zsk (Y X F): x with bit 6, y with bit 5.
constexpr auto BrdXBase = baseTable<0x20, brdMayControl>();
constexpr auto ZskXBase = baseTable<0x40, ZskRecord::Flagged>();

inline std::uint32_t brdWord(const std::uint8_t* r) {
  const std::size_t f = r[0];
  return SignedX[std::size_t{BrdXBase[f]} | r[2]] | SignedY[((f & 0x40) << 2) | r[1]];
}
inline std::uint32_t zskWord(const std::uint8_t* r) {
  const std::size_t f = r[2];
  return SignedX[std::size_t{ZskXBase[f]} | r[1]] | SignedY[((f & 0x20) << 3) | r[0]];
}

inline StitchRecord recordOf(std::uint32_t word) {
  return std::bit_cast<StitchRecord>(static_cast<std::uint16_t>(word));
}
static_assert(std::endian::native == std::endian::little, "a record's word is dx then dy");

// Records checked together: one branch for the block instead of one per record.
constexpr std::size_t RecordsPerCheck = 8;

}  // namespace

template <std::uint32_t (*word)(const std::uint8_t*),
          StitchRecord* (TapeStreamDecoder::*one)(const std::uint8_t*, StitchRecord*), std::ptrdiff_t flagsAt>
const std::uint8_t* TapeStreamDecoder::batch(const std::uint8_t* p, const std::uint8_t* end) {
  // The previous record's flags (for an end after a colour change) are taken from the bytes
  // when a record needs them, so that plain moves cost nothing for them.
  const std::uint8_t* const start = p;
  StitchRecord* out = list_.AppendPosition();
  const auto slow = [&](const std::uint8_t* r) {
    if (r != start) previousFlags_ = r[flagsAt - 3];
    return (this->*one)(r, out);
  };
  // A block's words are written before they are checked; the room of a batch holds them, and
  // a block with a record that is more than a plain move is written again record by record.
  while (static_cast<std::size_t>(end - p) >= 3 * RecordsPerCheck) {
    std::uint32_t all = 0;
    for (std::size_t i = 0; i < RecordsPerCheck; ++i) {
      const std::uint32_t w = word(p + 3 * i);
      all |= w;
      out[i] = recordOf(w);
    }
    if ((all & NotPlainBits) == 0) [[likely]] {
      out += RecordsPerCheck;
      p += 3 * RecordsPerCheck;
      continue;
    }
    for (std::size_t i = 0; i < RecordsPerCheck; ++i, p += 3) {
      const std::uint32_t w = word(p);
      if ((w & NotPlainBits) == 0) {
        *out++ = recordOf(w);
        continue;
      }
      out = slow(p);
      if (!out) return end;
    }
  }
  for (; p != end; p += 3) {
    const std::uint32_t w = word(p);
    if ((w & NotPlainBits) == 0) {
      *out++ = recordOf(w);
      continue;
    }
    out = slow(p);
    if (!out) return end;
  }
  if (p != start) previousFlags_ = p[flagsAt - 3];
  list_.CommitAppend(out);
  return p;
}

// The flags byte of a Brd record is its first, of a Zsk record its last (Zorvo keeps none).
const std::uint8_t* TapeStreamDecoder::zorvoBatch(const std::uint8_t* p, const std::uint8_t* end) {
  return batch<zorvoWord, &TapeStreamDecoder::zorvoOne, 2>(p, end);
}

const std::uint8_t* TapeStreamDecoder::brdBatch(const std::uint8_t* p, const std::uint8_t* end) {
  return batch<brdWord, &TapeStreamDecoder::brdOne, 0>(p, end);
}

const std::uint8_t* TapeStreamDecoder::zskBatch(const std::uint8_t* p, const std::uint8_t* end) {
  return batch<zskWord, &TapeStreamDecoder::zskOne, 2>(p, end);
}

// One record inside a batch: plain moves and jumps with a move straight into the list, the
// rest through the list's own appends. Where the next record goes; nullptr when the record
// ended the design.
StitchRecord* TapeStreamDecoder::zorvoOne(const std::uint8_t* r, StitchRecord* out) {
  const std::uint8_t b2 = r[2];
  if (!(b2 & 0x80)) {
    *out++ = recordOf(zorvoWord(r));
    return out;
  }
  const StitchRecord move = recordOf(zorvoWord(r));
  if ((b2 & 0xC0) == 0x80 && move != StitchRecord::Move(0, 0)) {
    *out++ = StitchRecord::JumpMarker();
    *out++ = move;
    return out;
  }
  list_.CommitAppend(out);
  zorvoRecord(r);
  out = list_.AppendPosition();
  return phase_ == Phase::Done ? nullptr : out;
}

StitchRecord* TapeStreamDecoder::brdOne(const std::uint8_t* r, StitchRecord* out) {
  const std::uint8_t f = r[0];
  const TapeControl control = BrdControls[f];
  if ((control == TapeControl::None || (control == TapeControl::Jump && (r[1] | r[2]) != 0)) && r[1] <= MaxMove &&
      r[2] <= MaxMove) {
    if (control == TapeControl::Jump) *out++ = StitchRecord::JumpMarker();
    *out++ = signedMove(r[2], r[1], (f & 0x20) != 0, (f & 0x40) != 0);
    previousFlags_ = f;
    return out;
  }
  list_.CommitAppend(out);
  brdRecord(r);
  out = list_.AppendPosition();
  return phase_ == Phase::Done ? nullptr : out;
}

StitchRecord* TapeStreamDecoder::zskOne(const std::uint8_t* r, StitchRecord* out) {
  const std::uint8_t f = r[2];
  // A jump cannot be the 0xE5 end when both magnitudes are within a move.
  const TapeControl control = ZskControls[f];
  if ((control == TapeControl::None || (control == TapeControl::Jump && (r[0] | r[1]) != 0)) && r[0] <= MaxMove &&
      r[1] <= MaxMove) {
    if (control == TapeControl::Jump) *out++ = StitchRecord::JumpMarker();
    *out++ = signedMove(r[1], r[0], (f & 0x40) != 0, (f & 0x20) != 0);
    previousFlags_ = f;
    return out;
  }
  list_.CommitAppend(out);
  zskRecord(r);
  out = list_.AppendPosition();
  return phase_ == Phase::Done ? nullptr : out;
}

void TapeStreamDecoder::zorvoRecord(const std::uint8_t* r) {
  const TapeMove move = ZorvoRecord::Move(r[0], r[1], r[2]);
  take(ZorvoRecord::Control(r[2]), move.dx, move.dy, false);
}

void TapeStreamDecoder::brdRecord(const std::uint8_t* r) {
  const std::uint8_t f = r[0];
  const bool previousWasColourChange = BrdRecord::Control(previousFlags_) == TapeControl::ColourChange;
  takeMagnitudes(BrdRecord::Control(f), r[2], r[1], (f & 0x20) != 0, (f & 0x40) != 0, previousWasColourChange);
  previousFlags_ = f;
}

void TapeStreamDecoder::zskRecord(const std::uint8_t* r) {
  const std::uint8_t f = r[2];
  const bool previousWasColourChange = ZskRecord::Control(previousFlags_) == TapeControl::ColourChange;
  if (policy_.zskE5EndsDesign && ZskRecord::Flagged(f) && (r[0] == 0xE5 || r[1] == 0xE5)) {
    appendEnd(previousWasColourChange);
    phase_ = Phase::Done;
    return;
  }
  takeMagnitudes(ZskRecord::Control(f), r[1], r[0], (f & 0x40) != 0, (f & 0x20) != 0, previousWasColourChange);
  previousFlags_ = f;
}

void TapeStreamDecoder::appendControl(TapeControl control) {
  switch (control) {
    case TapeControl::None: break;
    case TapeControl::Jump: list_.Append(StitchRecord::JumpMarker()); break;
    case TapeControl::ColourChange: list_.Append(StitchRecord::ColourChange(colours_.NextBlock(false))); break;
    case TapeControl::End: list_.Append(StitchRecord::End()); break;
  }
}

void TapeStreamDecoder::appendEnd(bool previousWasColourChange) {
  const StitchRecord* last = list_.Last();
  // Only a colour change that really is the last record is replaced; after a split record
  // or a colour change with a move the end goes after it.
  if (previousWasColourChange && last && last->IsColourChange() && list_.Count() > 1) {
    list_.SetCursorIndex(list_.Count() - 1);
    list_.ReplaceCurrent(StitchRecord::End());
  } else {
    list_.Append(StitchRecord::End());
  }
}

void TapeStreamDecoder::take(TapeControl control, int dx, int dy, bool previousWasColourChange) {
  if (control == TapeControl::End) phase_ = Phase::Done;
  if (dx != 0 || dy != 0) {
    appendControl(control);
    list_.Append(StitchRecord::Move(dx, dy));
    return;
  }
  switch (control) {
    case TapeControl::End: appendEnd(previousWasColourChange); break;
    case TapeControl::ColourChange: list_.Append(StitchRecord::ColourChange(colours_.NextBlock(true))); break;
    case TapeControl::Jump:
      if (policy_.keepZeroLengthJumps) {
        list_.Append(StitchRecord::JumpMarker());
        list_.Append(StitchRecord::Move(0, 0));
      }
      break;
    case TapeControl::None: list_.Append(StitchRecord::Move(0, 0)); break;
  }
}

void TapeStreamDecoder::takeLong(TapeControl control, int mx, int my, bool negativeX, bool negativeY) {
  if (control == TapeControl::End) phase_ = Phase::Done;
  appendControl(control);
  const int largest = mx > my ? mx : my;
  const int pieces = (largest + MaxMove - 1) / MaxMove;
  for (int i = 0; i < pieces; ++i) {
    const int px = mx * (i + 1) / pieces - mx * i / pieces;
    const int py = my * (i + 1) / pieces - my * i / pieces;
    if (i > 0) list_.Append(StitchRecord::JumpMarker());
    list_.Append(signedMove(px, py, negativeX, negativeY));
  }
}

// Magnitudes and sign bits of a Brd or Zsk record.
void TapeStreamDecoder::takeMagnitudes(TapeControl control, int mx, int my, bool negativeX, bool negativeY,
                                       bool previousWasColourChange) {
  if (mx > MaxMove || my > MaxMove) {
    takeLong(control, mx, my, negativeX, negativeY);
    return;
  }
  take(control, negativeX ? -mx : mx, negativeY ? -my : my, previousWasColourChange);
}

void decodeTape(ByteView file, const TapeReadPolicy& policy, BlockColourRule& colours, StitchList& list) {
  TapeStreamDecoder decoder(policy, colours, list, file.size());
  decoder.Feed(file);
  decoder.Finish();
}
