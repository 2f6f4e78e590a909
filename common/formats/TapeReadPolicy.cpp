/*
 * Builds read policies. Plain tap files take the chosen form, with Auto read as Zorvo. DST-family
 * files skip a 512-byte header and keep no zero-length jumps. The plugin policy resyncs and may
 * rebuild the first record from the window at Finish. ForKind picks one policy by file kind.
 */
#include "common/formats/TapeReadPolicy.h"

TapeReadPolicy TapeReadPolicy::Tap(TapeDialect form) {
  TapeReadPolicy p;
  p.form = form == TapeDialect::Auto ? TapeDialect::Zorvo : form;
  // The 0xE5 end test is on only for Zsk.
  p.zskE5EndsDesign = p.form == TapeDialect::Zsk;
  return p;
}

TapeReadPolicy TapeReadPolicy::TapOfDetectedForm() {
  // Starts from the Zorvo tap policy, so the E5 end stays off; only formFromFile differs.
  TapeReadPolicy p = Tap(TapeDialect::Zorvo);
  p.formFromFile = true;
  return p;
}

namespace {
TapeReadPolicy dstFamily(TapeDialect form) {
  TapeReadPolicy p;
  p.form = form;
  p.headerBytes = 512;
  // Only Dst resyncs; Dsb and Dsz do not.
  p.resyncFirstRecord = form == TapeDialect::Zorvo;
  p.keepZeroLengthJumps = false;
  p.sidecarExtent = SidecarReadExtent::Whole;
  return p;
}
}  // namespace

TapeReadPolicy TapeReadPolicy::Dst() { return dstFamily(TapeDialect::Zorvo); }
TapeReadPolicy TapeReadPolicy::Dsb() { return dstFamily(TapeDialect::Brd); }
TapeReadPolicy TapeReadPolicy::Dsz() { return dstFamily(TapeDialect::Zsk); }

TapeReadPolicy TapeReadPolicy::TapePlugin() {
  TapeReadPolicy p;
  p.form = TapeDialect::Zorvo;
  p.resyncFirstRecord = true;
  p.firstRecordFromWindow = true;
  p.keepZeroLengthJumps = false;
  return p;
}

TapeReadPolicy TapeReadPolicy::ForKind(DesignFileKind kind, TapeDialect tapDialect) {
  switch (kind) {
    case DesignFileKind::Dst: return Dst();
    case DesignFileKind::Dsb: return Dsb();
    case DesignFileKind::Dsz: return Dsz();
    case DesignFileKind::Tap:
    // Tap and None both fall through to the tap-dialect choice.
    case DesignFileKind::None: break;
  }
  return tapDialect == TapeDialect::Auto ? TapOfDetectedForm() : Tap(tapDialect);
}
