/*
 * Reads designs of every kind through one routine, readTapeDesign. It opens the file as a capped
 * regular file, finds and reads the sidecar record, and feeds the file piece by piece to the tape
 * stream decoder. The decoder adds records to the caller's stitch list, with block colours taken
 * from the sidecar and the needle colour settings. The DST family uses the same routine with a
 * policy chosen by kind. TNewZorvoTape and TTajimaDST bind a list and a context; each read method
 * fixes a form and a sidecar placement, and their member needleZeroNumber_ is passed by reference
 * to every read.
 */
#include "common/formats/DesignReader.h"

#include <array>
#include <span>

#include "common/core/RegularFile.h"
#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/formats/BlockColourRule.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/TapeDecoder.h"
#include "common/formats/TapeEncoder.h"

namespace {
// Small enough to stay in the cache while it is decoded, large enough that a read call costs
// little per byte.
constexpr std::size_t ReadPiece = 64 * 1024;
}  // namespace

// The sidecar is copied into `header` only after the whole file has decoded, so a failed read
// leaves the header as the caller gave it.
DesignReadResult readTapeDesign(const std::filesystem::path& path, SidecarHeader& header, StitchList& list,
                                const TapeReadPolicy& policy, SidecarPlacement placement,
                                const DesignReadContext& context, std::uint32_t& needleZeroNumber) {
  DesignReadResult result;
  RegularFileReader file(path, context.sizeCap, OverCap::Refuse);
  result.status = file.Status();
  // A file that cannot be opened or is over the cap returns before any sidecar lookup, with
  // result.sidecar empty.
  if (result.status != DesignReadStatus::Ok) return result;

  SidecarSearch search;
  search.placement = placement;
  search.volumes = context.volumes;
  search.temporaryRoot = context.temporaryRoot;
  search.readOnlyMediaFolder = context.readOnlyMediaFolder;
  Bytes sidecar;
  // With readSidecars off no sidecar is looked for, so BlockColourRule gets empty bytes and the
  // header keeps whatever the caller put in it.
  const auto location = context.readSidecars ? locateSidecar(path, search) : std::nullopt;
  if (location) {
    // Only the record's bytes matter; a longer file's tail is never looked at.
    DesignFileBytes read = readDesignPrefix(*location, SidecarOffset::Size);
    // A sidecar that cannot be read counts as none: result.sidecar stays empty and the header is
    // not touched.
    if (read) {
      sidecar = std::move(read.bytes);
      result.sidecar = location;
    }
  }

  // Without a settings store the needle colours are those of a default-constructed NeedleColours.
  const NeedleColours needles = context.settings ? NeedleColours::load(*context.settings) : NeedleColours();
  BlockColourRule colours(sidecar, needles, needleZeroNumber);
  // Decoded piece by piece as it is read: the file's bytes are never held whole beside the list.
  const std::size_t countBefore = list.Count();
  const std::size_t cursorBefore = list.CursorIndex();
  const std::uint32_t needleZeroBefore = needleZeroNumber;
  {
    std::array<std::uint8_t, ReadPiece> piece;
    // Detection looks only at the first piece, so that piece must be able to hold the whole
    // detection prefix.
    static_assert(ReadPiece >= DialectDetectionPrefix, "the first piece holds what the form is told from");
    // A read that fails part way leaves the caller's list and record as they were.
    const auto failed = [&] {
      list.Truncate(countBefore);
      list.SetCursorIndex(cursorBefore);
      needleZeroNumber = needleZeroBefore;
      result.status = file.Status();
      result.sidecar.reset();
    };
    // A TAP file of no given form: its first piece, read whole, tells the form.
    std::size_t first = 0;
    if (policy.formFromFile) {
      // Reads repeat until the piece is full or the file ends, since one read may return fewer
      // bytes than asked; `first` counts the bytes held for detection.
      for (;;) {
        const std::optional<MutableByteView> got = file.Read(std::span(piece).subspan(first));
        if (!got) {
          failed();
          return result;
        }
        // An empty read means end of file; a file shorter than a piece leaves `first` below the
        // piece size, and an empty file leaves it at 0.
        if (got->empty() || (first += got->size()) == piece.size()) break;
      }
    }
    // A policy with a fixed form uses that form and detects nothing.
    const TapeDialect told = policy.formFromFile ? detectTapeDialect(ByteView(piece.data(), first)) : policy.form;
    const TapeReadPolicy resolved =
        policy.formFromFile ? TapeReadPolicy::Tap(told == TapeDialect::Auto ? TapeDialect::Zorvo : told) : policy;
    TapeStreamDecoder decoder(resolved, colours, list, file.Size());
    // The detection bytes are fed first, so the loop below continues where detection stopped and
    // no byte is read twice or skipped.
    if (first != 0) decoder.Feed(ByteView(piece.data(), first));
    for (;;) {
      const std::optional<MutableByteView> got = file.Read(piece);
      // A failure in the middle of the file also rolls back every record already decoded from it.
      if (!got) {
        failed();
        return result;
      }
      if (got->empty()) break;
      decoder.Feed(*got);
    }
    // Called only once end of file is reached, never on the failure paths, which return earlier.
    decoder.Finish();
  }
  if (result.sidecar) copySidecarInto(header, sidecar, policy.sidecarExtent);
  // Rewound only on success; the failure path puts the cursor back where it was instead.
  list.Rewind();
  return result;
}

DesignReadContext DesignReadContext::serialProgram(const SettingsStore* settings, const VolumeInfo* volumes,
                                                    std::filesystem::path dataFolder) {
  DesignReadContext context;
  context.settings = settings;
  context.volumes = volumes;
  context.temporaryRoot = std::move(dataFolder);
  // Sidecars are read only when the setting is 0; without a settings store, the setting's default
  // decides.
  const int zv1Rd = settings ? readInt(*settings, SerialSettings::Zv1Rd, SerialSettings::DefaultZv1Rd)
                             : SerialSettings::DefaultZv1Rd;
  context.readSidecars = zv1Rd == 0;
  // Only the read-only media folder is taken from the serial program's sidecar search; the
  // placement is chosen per read in readTapeDesign.
  context.readOnlyMediaFolder = SidecarSearch::serialProgram(volumes, {}).readOnlyMediaFolder;
  context.dstFamilyKeepsZeroLengthJumps = true;
  context.defaultNameRule = SidecarNameRule::Serial;
  // The rest is the shared decoder's, for both programs: a Zorvo record 00 00 00 is a null
  // stitch; Brd, Zsk, .dsb and .dsz magnitudes are read unsigned and anything over 121 is
  // split; a split record's control is entered once; blocks after 250 keep their counter
  // colour and needles 16..63 give colour 0; a partial last record is ignored; the needle
  // colours are one snapshot of NDLCOL per read (NeedleColours), and the writers replace
  // files atomically and report failure.
  return context;
}

TapeReadPolicy readPolicyFor(DesignFileKind kind, TapeDialect tapDialect, const DesignReadContext& context) {
  // Starts from the kind's policy; only the DST family takes its zero-length-jump choice from the
  // context, so .tap reads ignore that setting.
  TapeReadPolicy policy = TapeReadPolicy::ForKind(kind, tapDialect);
  if (kind == DesignFileKind::Dst || kind == DesignFileKind::Dsb || kind == DesignFileKind::Dsz)
    policy.keepZeroLengthJumps = context.dstFamilyKeepsZeroLengthJumps;
  return policy;
}

TNewZorvoTape::TNewZorvoTape(StitchList& list, DesignReadContext context)
    : list_(list), context_(std::move(context)) {}

DesignReadResult TNewZorvoTape::Read(const std::filesystem::path& path, SidecarHeader& header, TapeDialect form,
                                     SidecarPlacement placement) {
  // Auto: the form is told from the file as it is read.
  return readTapeDesign(path, header, list_, TapeReadPolicy::ForKind(DesignFileKind::Tap, form), placement, context_,
                        needleZeroNumber_);
}

DesignReadResult TNewZorvoTape::ReadZorvoTape(const std::filesystem::path& path, SidecarHeader& header) {
  return Read(path, header, TapeDialect::Zorvo, SidecarPlacement::ByDriveKind);
}
DesignReadResult TNewZorvoTape::ReadBrdTape(const std::filesystem::path& path, SidecarHeader& header) {
  return Read(path, header, TapeDialect::Brd, SidecarPlacement::ByDriveKind);
}
DesignReadResult TNewZorvoTape::ReadZskTape(const std::filesystem::path& path, SidecarHeader& header) {
  return Read(path, header, TapeDialect::Zsk, SidecarPlacement::ByDriveKind);
}
// The plain variants differ from the others only in passing SidecarPlacement::BesideDesign instead
// of ByDriveKind.
DesignReadResult TNewZorvoTape::ReadZorvoTapePlain(const std::filesystem::path& path, SidecarHeader& header) {
  return Read(path, header, TapeDialect::Zorvo, SidecarPlacement::BesideDesign);
}
DesignReadResult TNewZorvoTape::ReadBrdTapePlain(const std::filesystem::path& path, SidecarHeader& header) {
  return Read(path, header, TapeDialect::Brd, SidecarPlacement::BesideDesign);
}
DesignReadResult TNewZorvoTape::ReadZskTapePlain(const std::filesystem::path& path, SidecarHeader& header) {
  return Read(path, header, TapeDialect::Zsk, SidecarPlacement::BesideDesign);
}

// Writes use only the bound list and the named form, whatever form it was read in; no context or
// sidecar takes part.
WriteResult TNewZorvoTape::WriteZorvoTape(const std::filesystem::path& path) const {
  return writeTapeFile(list_, TapeDialect::Zorvo, path);
}
WriteResult TNewZorvoTape::WriteBrdTape(const std::filesystem::path& path) const {
  return writeTapeFile(list_, TapeDialect::Brd, path);
}
WriteResult TNewZorvoTape::WriteZskTape(const std::filesystem::path& path) const {
  return writeTapeFile(list_, TapeDialect::Zsk, path);
}

TTajimaDST::TTajimaDST(StitchList& list, DesignReadContext context) : list_(list), context_(std::move(context)) {}

namespace {
DesignReadResult readDstFamily(const std::filesystem::path& path, SidecarHeader& header, StitchList& list,
                               DesignFileKind kind, SidecarPlacement placement, const DesignReadContext& context,
                               std::uint32_t& needleZeroNumber) {
  // The DST family is always read with TapeDialect::Auto as the tape form, and readPolicyFor adds
  // the context's zero-length-jump choice.
  return readTapeDesign(path, header, list, readPolicyFor(kind, TapeDialect::Auto, context), placement, context,
                        needleZeroNumber);
}
}  // namespace

DesignReadResult TTajimaDST::ReadDstFile(const std::filesystem::path& path, SidecarHeader& header) {
  return readDstFamily(path, header, list_, DesignFileKind::Dst, SidecarPlacement::ByDriveKind, context_,
                       needleZeroNumber_);
}
DesignReadResult TTajimaDST::ReadDsbFile(const std::filesystem::path& path, SidecarHeader& header) {
  return readDstFamily(path, header, list_, DesignFileKind::Dsb, SidecarPlacement::ByDriveKind, context_,
                       needleZeroNumber_);
}
DesignReadResult TTajimaDST::ReadDszFile(const std::filesystem::path& path, SidecarHeader& header) {
  return readDstFamily(path, header, list_, DesignFileKind::Dsz, SidecarPlacement::ByDriveKind, context_,
                       needleZeroNumber_);
}
DesignReadResult TTajimaDST::ReadDstPlain(const std::filesystem::path& path, SidecarHeader& header) {
  return readDstFamily(path, header, list_, DesignFileKind::Dst, SidecarPlacement::BesideDesign, context_,
                       needleZeroNumber_);
}
DesignReadResult TTajimaDST::ReadDsbPlain(const std::filesystem::path& path, SidecarHeader& header) {
  return readDstFamily(path, header, list_, DesignFileKind::Dsb, SidecarPlacement::BesideDesign, context_,
                       needleZeroNumber_);
}
DesignReadResult TTajimaDST::ReadDszPlain(const std::filesystem::path& path, SidecarHeader& header) {
  return readDstFamily(path, header, list_, DesignFileKind::Dsz, SidecarPlacement::BesideDesign, context_,
                       needleZeroNumber_);
}

DesignReadResult readDesign(const std::filesystem::path& path, SidecarHeader& header, StitchList& list,
                            TapeDialect tapDialect, SidecarPlacement placement, const DesignReadContext& context) {
  // The kind comes from the extension alone, so a path of no known kind reaches readDesignAs as
  // None.
  return readDesignAs(designFileKindOf(path), path, header, list, tapDialect, placement, context);
}

DesignReadResult readDesignAs(DesignFileKind kind, const std::filesystem::path& path, SidecarHeader& header,
                              StitchList& list, TapeDialect tapDialect, SidecarPlacement placement,
                              const DesignReadContext& context) {
  // Starts at 1 for every call: unlike the wrapper classes, nothing carries over from an earlier
  // read.
  std::uint32_t needleZeroNumber = 1;
  return readTapeDesign(path, header, list, readPolicyFor(kind, tapDialect, context), placement, context,
                        needleZeroNumber);
}
