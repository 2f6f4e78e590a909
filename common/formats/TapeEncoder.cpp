#include "TapeEncoder.h"

#include <cstdlib>

#include "TapeRecord.h"

namespace {

class Encoder {
 public:
  Encoder(TapeDialect form, Bytes& out) : form_(form), out_(out) {}

  void Emit(TapeControl control, int dx, int dy) {
    TapeBytes bytes;
    switch (form_) {
      case TapeDialect::Brd: bytes = BrdRecord::Encode(control, dx, dy); break;
      case TapeDialect::Zsk: bytes = ZskRecord::Encode(control, dx, dy); break;
      case TapeDialect::Auto:
      case TapeDialect::Zorvo: bytes = ZorvoRecord::Encode(control, dx, dy); break;
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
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

 private:
  TapeDialect form_;
  Bytes& out_;
};

}  // namespace

Bytes encodeTape(const StitchList& list, TapeDialect form) {
  if (form == TapeDialect::Auto) form = TapeDialect::Zorvo;
  Bytes out;
  out.reserve(list.Count() * 3 + 8);
  if (form == TapeDialect::Brd) out.insert(out.end(), {0xE1, 0x00, 0x00});
  if (form == TapeDialect::Zsk) out.insert(out.end(), {0x00, 0x00, 0x00, 0x00, 0x81});
  Encoder encoder(form, out);
  const auto records = list.Records();
  for (std::size_t i = 1; i < records.size(); ++i) {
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
  return out;
}

WriteResult writeTapeFile(const StitchList& list, TapeDialect form, const std::filesystem::path& path) {
  const Bytes bytes = encodeTape(list, form);
  return writeFileAtomically(path, bytes);
}
