#include "common/formats/TapeDecoder.h"

#include "common/formats/TapeRecord.h"

namespace {

constexpr int MaxMove = StitchRecord::MaxMove;

class Decoder {
 public:
  Decoder(const TapeReadPolicy& policy, BlockColourRule& colours, StitchList& list)
      : policy_(policy), colours_(colours), list_(list) {}

  void Run(ByteView body) {
    switch (policy_.form) {
      case TapeDialect::Auto:
      case TapeDialect::Zorvo: zorvo(body); break;
      case TapeDialect::Brd: brd(body); break;
      case TapeDialect::Zsk: zsk(body); break;
    }
  }

 private:
  void appendControl(TapeControl control) {
    switch (control) {
      case TapeControl::None: break;
      case TapeControl::Jump: list_.Append(StitchRecord::JumpMarker()); break;
      case TapeControl::ColourChange: list_.Append(StitchRecord::ColourChange(colours_.NextBlock(false))); break;
      case TapeControl::End: list_.Append(StitchRecord::End()); break;
    }
  }

  void appendEnd(bool previousWasColourChange) {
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

  void take(TapeControl control, int dx, int dy, bool previousWasColourChange) {
    if (control == TapeControl::End) stop_ = true;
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

  void takeLong(TapeControl control, int mx, int my, bool negativeX, bool negativeY) {
    if (control == TapeControl::End) stop_ = true;
    appendControl(control);
    const int largest = mx > my ? mx : my;
    const int pieces = (largest + MaxMove - 1) / MaxMove;
    for (int i = 0; i < pieces; ++i) {
      const int px = mx * (i + 1) / pieces - mx * i / pieces;
      const int py = my * (i + 1) / pieces - my * i / pieces;
      if (i > 0) list_.Append(StitchRecord::JumpMarker());
      list_.Append(StitchRecord::Move(negativeX ? -px : px, negativeY ? -py : py));
    }
  }

  // Magnitudes and sign bits of a Brd or Zsk record.
  void takeMagnitudes(TapeControl control, int mx, int my, bool negativeX, bool negativeY,
                      bool previousWasColourChange) {
    if (mx > MaxMove || my > MaxMove) {
      takeLong(control, mx, my, negativeX, negativeY);
      return;
    }
    take(control, negativeX ? -mx : mx, negativeY ? -my : my, previousWasColourChange);
  }

  void zorvo(ByteView body) {
    std::size_t pos = 0;
    if (policy_.resyncFirstRecord) {
      // The first byte with bits 0 and 1 set ends the first record; up to two bytes before it
      // (or zeros) are its start. No such byte: no records, or with firstRecordFromWindow the
      // last three bytes (or zeros) are the first record.
      std::size_t i = 0;
      while (i < body.size() && (body[i] & 0x03) != 0x03) ++i;
      if (i == body.size() && !policy_.firstRecordFromWindow) return;
      const std::size_t end = i < body.size() ? i + 1 : body.size();  // just past the first record
      const std::uint8_t b0 = end >= 3 ? body[end - 3] : 0;
      const std::uint8_t b1 = end >= 2 ? body[end - 2] : 0;
      const std::uint8_t b2 = end >= 1 ? body[end - 1] : 0;
      pos = end;
      const TapeControl control = ZorvoRecord::Control(b2);
      if (control == TapeControl::End) stop_ = true;
      appendControl(control);
      const TapeMove move = ZorvoRecord::Move(b0, b1, b2);
      list_.Append(StitchRecord::Move(move.dx, move.dy));
    }
    while (!stop_ && body.size() - pos >= 3) {
      const std::uint8_t* r = body.data() + pos;
      pos += 3;
      const TapeMove move = ZorvoRecord::Move(r[0], r[1], r[2]);
      take(ZorvoRecord::Control(r[2]), move.dx, move.dy, false);
    }
  }

  // Index just past the first byte with bit 7 set, or the size when there is none.
  static std::size_t pastFirstMarked(ByteView body) {
    std::size_t i = 0;
    while (i < body.size() && !(body[i] & 0x80)) ++i;
    return i < body.size() ? i + 1 : body.size();
  }

  void brd(ByteView body) {
    // The lead record E1 00 00 (and anything before it) is skipped.
    std::size_t pos = pastFirstMarked(body);
    pos = body.size() - pos >= 2 ? pos + 2 : body.size();
    std::uint8_t previousFlags = 0;
    while (!stop_ && body.size() - pos >= 3) {
      const std::uint8_t* r = body.data() + pos;
      pos += 3;
      const std::uint8_t f = r[0];
      const bool previousWasColourChange = BrdRecord::Control(previousFlags) == TapeControl::ColourChange;
      takeMagnitudes(BrdRecord::Control(f), r[2], r[1], (f & 0x20) != 0, (f & 0x40) != 0, previousWasColourChange);
      previousFlags = f;
    }
  }

  void zsk(ByteView body) {
    // The two leading zeros and the lead record 00 00 81 are skipped.
    std::size_t pos = pastFirstMarked(body);
    std::uint8_t previousFlags = 0;
    while (!stop_ && body.size() - pos >= 3) {
      const std::uint8_t* r = body.data() + pos;
      pos += 3;
      const std::uint8_t f = r[2];
      const bool previousWasColourChange = ZskRecord::Control(previousFlags) == TapeControl::ColourChange;
      if (policy_.zskE5EndsDesign && ZskRecord::Flagged(f) && (r[0] == 0xE5 || r[1] == 0xE5)) {
        appendEnd(previousWasColourChange);
        stop_ = true;
        break;
      }
      takeMagnitudes(ZskRecord::Control(f), r[1], r[0], (f & 0x40) != 0, (f & 0x20) != 0, previousWasColourChange);
      previousFlags = f;
    }
  }

  const TapeReadPolicy& policy_;
  BlockColourRule& colours_;
  StitchList& list_;
  bool stop_ = false;
};

}  // namespace

void decodeTape(ByteView file, const TapeReadPolicy& policy, BlockColourRule& colours, StitchList& list) {
  // One list record per file record, plus room for the jump markers that jump records add
  // (far fewer than one in eight in real designs); a list that needs more grows as usual.
  const std::size_t records = file.size() / 3;
  list.Reserve(list.Count() + records + records / 8 + 2);
  list.Append(StitchRecord::ColourChange(colours.NextBlock(true)));
  if (file.size() > policy.headerBytes) {
    Decoder(policy, colours, list).Run(file.subspan(policy.headerBytes));
  } else if (policy.firstRecordFromWindow) {
    Decoder(policy, colours, list).Run(ByteView{});
  }
  // The room was reckoned from the file's size; a design that ends early (a short design
  // padded to a large file) gives back what it did not use.
  if (list.CapacityBytes() / sizeof(StitchRecord) > 2 * list.Count() + 1024) list.ShrinkToFit();
}
