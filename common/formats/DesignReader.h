#pragma once
// The design readers: TAP files in their three forms (TNewZorvoTape) and .dst, .dsb, .dsz
// (TTajimaDST). Each reads a design into the caller's stitch list and fills the caller's
// sidecar record from the design's sidecar when there is one.
//
// A read appends to the list (callers pass an empty one) and leaves its cursor on the first
// record. When the design cannot be read (missing, not a regular file, over the size cap,
// unreadable) the result says why and neither the list nor the record is touched. A missing
// or unreadable sidecar is no failure: blocks keep their counter colours and the record keeps
// what the caller put in it (normally SidecarHeader::Default).
//
// The "full" readers find the sidecar by the design's volume (SidecarPlacement::ByDriveKind);
// the "Plain" ones always beside the design.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/core/AtomicFile.h"
#include "common/formats/DesignFile.h"
#include "common/formats/DesignFileKind.h"
#include "common/formats/DriveKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/SidecarPath.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeDialect.h"
#include "common/formats/TapeReadPolicy.h"

class SettingsStore;

// What a reader needs from its program: the settings that hold the needle colours (read once
// per design read; nullptr gives the default colours), the volume layer and the data folder
// for sidecars of designs on read-only media, and the size cap.
//
// The two programs read with the same decoder; where their readers differ, it is one of the
// fields after the size cap (the defaults are the LAN program's, serialProgram() gives the
// serial program's).
struct DesignReadContext {
  const SettingsStore* settings = nullptr;
  const VolumeInfo* volumes = nullptr;
  std::filesystem::path temporaryRoot;
  std::uint64_t sizeCap = DesignFileSizeCap;

  // Whether sidecars are read at all. The serial program reads them only while its switch
  // RDSET/Zv1Rd is 0; without, every block keeps its counter colour and the caller's record
  // stays as the caller filled it.
  bool readSidecars = true;
  // The folder below temporaryRoot that holds the sidecars of designs on read-only media.
  std::string_view readOnlyMediaFolder = "zvoctemp";
  // .dst, .dsb and .dsz keep zero-length jumps as [0x82, 0] [0, 0], as TAP files always do;
  // the LAN program's readers drop them.
  bool dstFamilyKeepsZeroLengthJumps = false;
  // The name field of the record a design without sidecar starts from.
  SidecarNameRule defaultNameRule = SidecarNameRule::Lan;

  // The serial program's readers: its settings (needle colours from NDLCOL, sidecars read
  // while RDSET/Zv1Rd is 0, both as stored now; no settings: the defaults, Zv1Rd 1), its volume
  // layer (nullptr: every path a fixed disk) and its data folder, whose "zvoctemp300" holds the
  // sidecars of designs on read-only media.
  static DesignReadContext serialProgram(const SettingsStore* settings, const VolumeInfo* volumes,
                                         std::filesystem::path dataFolder);
};

// The reading rules of a design kind under a program's context (TAP: in form `tapDialect`,
// Auto resolved by the caller).
TapeReadPolicy readPolicyFor(DesignFileKind kind, TapeDialect tapDialect, const DesignReadContext& context);

struct DesignReadResult {
  DesignReadStatus status = DesignReadStatus::CannotOpen;
  std::optional<std::filesystem::path> sidecar;  // the sidecar that was read, if any
  explicit operator bool() const { return status == DesignReadStatus::Ok; }
};

// The common work of every reader. `needleZeroNumber` belongs to the reader object.
DesignReadResult readTapeDesign(const std::filesystem::path& path, SidecarHeader& header, StitchList& list,
                                const TapeReadPolicy& policy, SidecarPlacement placement,
                                const DesignReadContext& context, std::uint32_t& needleZeroNumber);

class TNewZorvoTape {
 public:
  explicit TNewZorvoTape(StitchList& list, DesignReadContext context = {});

  DesignReadResult ReadZorvoTape(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadBrdTape(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadZskTape(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadZorvoTapePlain(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadBrdTapePlain(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadZskTapePlain(const std::filesystem::path& path, SidecarHeader& header);
  // Any form; Auto is resolved from the file (Zorvo when no test passes).
  DesignReadResult Read(const std::filesystem::path& path, SidecarHeader& header, TapeDialect form,
                        SidecarPlacement placement);

  // The sidecar is not written here (see SidecarSave.h).
  WriteResult WriteZorvoTape(const std::filesystem::path& path) const;
  WriteResult WriteBrdTape(const std::filesystem::path& path) const;
  WriteResult WriteZskTape(const std::filesystem::path& path) const;

 private:
  StitchList& list_;
  DesignReadContext context_;
  std::uint32_t needleZeroNumber_ = 1;
};

class TTajimaDST {
 public:
  explicit TTajimaDST(StitchList& list, DesignReadContext context = {});

  DesignReadResult ReadDstFile(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadDsbFile(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadDszFile(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadDstPlain(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadDsbPlain(const std::filesystem::path& path, SidecarHeader& header);
  DesignReadResult ReadDszPlain(const std::filesystem::path& path, SidecarHeader& header);

 private:
  StitchList& list_;
  DesignReadContext context_;
  std::uint32_t needleZeroNumber_ = 1;
};

// A design of any kind, as the viewer and browser open it: TAP in `tapDialect` (Auto resolved
// from the file), .dst/.dsb/.dsz by their own readers. A path of no design kind is read as TAP.
DesignReadResult readDesign(const std::filesystem::path& path, SidecarHeader& header, StitchList& list,
                            TapeDialect tapDialect, SidecarPlacement placement, const DesignReadContext& context);
// The same with the reader of a kind the caller knows (a window reading its design again reads
// it as it opened it, whatever the path's extension says).
DesignReadResult readDesignAs(DesignFileKind kind, const std::filesystem::path& path, SidecarHeader& header,
                              StitchList& list, TapeDialect tapDialect, SidecarPlacement placement,
                              const DesignReadContext& context);
