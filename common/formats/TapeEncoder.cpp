#include "common/formats/TapeEncoder.h"

#include <cstdlib>

#include "common/formats/TapeRecord.h"

namespace {

// Writes records into a buffer sized beforehand: a list record never becomes more than two
// file records (a move byte is at most 128 away from zero, which cuts into two pieces).
class Encoder {
 public:
  Encoder(TapeDialect form, std::uint8_t* out) : form_(form), out_(out) {}

  void Lead(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) *out_++ = b;
  }

  void Emit(TapeControl control, int dx, int dy) {
    TapeBytes bytes;
    switch (form_) {
      case TapeDialect::Brd: bytes = BrdRecord::Encode(control, dx, dy); break;
      case TapeDialect::Zsk: bytes = ZskRecord::Encode(control, dx, dy); break;
      case TapeDialect::Auto:
      case TapeDialect::Zorvo: bytes = ZorvoRecord::Encode(control, dx, dy); break;
    }
    out_[0] = bytes[0];
    out_[1] = bytes[1];
    out_[2] = bytes[2];
    out_ += 3;
  }

  void EmitMove(TapeControl control, int dx, int dy) {
    const int mx = std::abs(dx), my = std::abs(dy);
    if (mx <= StitchRecord::MaxMove && my <= StitchRecord::MaxMove) {
      Emit(control, dx, dy);
      return;
    }
    const int largest = mx > my ? mx : my;
    const int pieces = (largest + StitchRecord::MaxMove - 1) / StitchRecord::MaxMove;
    for (int i = 0; i < pieces; ++i) {
      const int px = mx * (i + 1) / pieces - mx * i / pieces;
      const int py = my * (i + 1) / pieces - my * i / pieces;
      Emit(i == 0 ? control : TapeControl::Jump, dx < 0 ? -px : px, dy < 0 ? -py : py);
    }
  }

  std::uint8_t* End() const { return out_; }

 private:
  TapeDialect form_;
  std::uint8_t* out_;
};

}  // namespace

Bytes encodeTape(const StitchList& list, TapeDialect form) {
  if (form == TapeDialect::Auto) form = TapeDialect::Zorvo;
  Bytes out(5 + 6 * list.Count());
  Encoder encoder(form, out.data());
  if (form == TapeDialect::Brd) encoder.Lead({0xE1, 0x00, 0x00});
  if (form == TapeDialect::Zsk) encoder.Lead({0x00, 0x00, 0x00, 0x00, 0x81});
  const auto records = list.Records();
  // The opening colour change is the reader's, not the file's. A list whose first record is
  // anything else (the editor may have removed that colour change) keeps it.
  const std::size_t first = !records.empty() && records[0].IsColourChange() ? 1 : 0;
  for (std::size_t i = first; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    if (r.IsEnd()) {
      encoder.Emit(TapeControl::End, 0, 0);
    } else if (r.IsColourChange()) {
      encoder.Emit(TapeControl::ColourChange, 0, 0);
    } else if (r.IsJumpMarker()) {
      if (i + 1 < records.size() && records[i + 1].IsMove()) {
        ++i;
        encoder.EmitMove(TapeControl::Jump, records[i].Dx(), records[i].Dy());
      } else {
        encoder.Emit(TapeControl::Jump, 0, 0);
      }
    } else {
      encoder.EmitMove(TapeControl::None, r.Dx(), r.Dy());
    }
  }
  out.resize(static_cast<std::size_t>(encoder.End() - out.data()));
  return out;
}

WriteResult writeTapeFile(const StitchList& list, TapeDialect form, const std::filesystem::path& path) {
  const Bytes bytes = encodeTape(list, form);
  return writeFileAtomically(path, bytes);
}
