#pragma once
// Where a design's sidecar is. The sidecar is the design's path with the file name's extension
// replaced by ".zv1" (a name without extension gets ".zv1" added); its name is found in any
// letter case, since designs and sidecars come from systems whose file names ignore case, and
// new ones are always written as ".zv1". Sidecars are keyed by base name, so "C.tap" and "C.dst" in one folder
// share "C.zv1": that is how the files have always been paired.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "common/formats/DriveKind.h"

// The name a new sidecar of this design gets.
std::filesystem::path sidecarPathFor(const std::filesystem::path& designPath);

struct SidecarLookup {
  std::optional<std::filesystem::path> found;  // an existing regular file
  // errno of a look-up that failed for another reason than "not there" (EACCES, EIO, ...);
  // 0 otherwise. The save procedure reports it as a device that is not ready.
  int error = 0;
};

// The existing sidecar of a design: "name.zv1", then "name.ZV1", then any other spelling of
// the whole name in the folder ("NAME.Zv1" for "name.tap"; the first by name when several
// differ only in case).
//
// Names in other spellings come from a listing of the folder that is kept while the folder is
// unchanged, so a folder of designs without sidecars is listed once, not once per design.
SidecarLookup findSidecar(const std::filesystem::path& designPath);

// How many folder listings findSidecar has made in this process (tests and benchmarks).
std::uint64_t sidecarFolderListings();

enum class SidecarPlacement {
  BesideDesign,  // always beside the design (the "plain" readers)
  ByDriveKind,   // by the volume the design lies on (see locateSidecar)
};

struct SidecarSearch {
  SidecarPlacement placement = SidecarPlacement::BesideDesign;
  const VolumeInfo* volumes = nullptr;  // nullptr: every path counts as a fixed disk
  // The program's data folder, below which read-only media keep their sidecars.
  std::filesystem::path temporaryRoot;
  std::string_view readOnlyMediaFolder = "zvoctemp";

  // The serial program's search: by the design's volume, read-only media in "zvoctemp300"
  // below its data folder.
  static SidecarSearch serialProgram(const VolumeInfo* volumes, std::filesystem::path dataFolder) {
    return SidecarSearch{SidecarPlacement::ByDriveKind, volumes, std::move(dataFolder), "zvoctemp300"};
  }
};

// The sidecar a reader takes for a design, or nothing:
//  - beside the design, on fixed, removable, remote and RAM volumes;
//  - for a design on a CD-ROM, the file of the same name in <temporaryRoot>/<readOnlyMediaFolder> (the
//    folder is made when missing; failure to make it only means nothing is found there);
//  - nothing on a volume whose kind is unknown or that has no root.
std::optional<std::filesystem::path> locateSidecar(const std::filesystem::path& designPath,
                                                   const SidecarSearch& search);
