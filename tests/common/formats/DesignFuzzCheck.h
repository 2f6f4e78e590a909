#pragma once
// One input through one reader, with the checks every list must pass: it opens with a colour
// change, every jump marker is followed by a move, no move exceeds 121, nothing but the end
// record's own move follows an end; and the writers take whatever the reader made. Shared by
// the robustness test and the libFuzzer targets. Returns a description of the first broken
// rule, or nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "common/formats/BlockColourRule.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeDecoder.h"
#include "common/formats/TapeDialect.h"
#include "common/formats/TapeEncoder.h"

inline std::optional<std::string> checkStitchList(const StitchList& list) {
  const auto records = list.Records();
  if (records.empty() || !records[0].IsColourChange()) return "no opening colour change";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    if (r.IsJumpMarker() && (i + 1 >= records.size() || !records[i + 1].IsMove()))
      return "jump marker without a move at " + std::to_string(i);
    if (r.IsMove() && (r.Dx() < -121 || r.Dx() > 121 || r.Dy() < -121 || r.Dy() > 121))
      return "move out of range at " + std::to_string(i);
    if (r.IsEnd()) {
      for (std::size_t j = i + 1; j < records.size(); ++j)
        if (!records[j].IsMove() && !records[j].IsJumpMarker()) return "records after the end";
    }
  }
  return std::nullopt;
}

// The readers by number: 0..5 are TAP Zorvo, Brd, Zsk, .dst, .dsb, .dsz (larger numbers wrap).
inline TapeReadPolicy readerPolicy(int selector) {
  switch (static_cast<unsigned>(selector) % 6) {
    case 0: return TapeReadPolicy::Tap(TapeDialect::Zorvo);
    case 1: return TapeReadPolicy::Tap(TapeDialect::Brd);
    case 2: return TapeReadPolicy::Tap(TapeDialect::Zsk);
    case 3: return TapeReadPolicy::Dst();
    case 4: return TapeReadPolicy::Dsb();
    default: return TapeReadPolicy::Dsz();
  }
}

// `sidecar` may be empty.
inline std::optional<std::string> fuzzOneDesign(int selector, ByteView file, ByteView sidecar) {
  const TapeReadPolicy policy = readerPolicy(selector);
  std::uint32_t needleZero = 1;
  NeedleColours needles;
  BlockColourRule colours(sidecar, needles, needleZero);
  StitchList list;
  decodeTape(file, policy, colours, list);
  if (auto broken = checkStitchList(list)) return broken;

  SidecarHeader header = SidecarHeader::Default("fuzz.tap");
  copySidecarInto(header, sidecar, policy.sidecarExtent);
  (void)detectTapeDialect(file);

  // Whatever a reader made, each writer encodes, and reading that back gives a sound list.
  for (TapeDialect form : {TapeDialect::Zorvo, TapeDialect::Brd, TapeDialect::Zsk}) {
    const Bytes written = encodeTape(list, form);
    BlockColourRule again({}, needles, needleZero);
    StitchList back;
    decodeTape(written, TapeReadPolicy::Tap(form), again, back);
    if (auto broken = checkStitchList(back)) return "after writing: " + *broken;
  }
  return std::nullopt;
}
