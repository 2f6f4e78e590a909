#pragma once
// Reading a design for one of its pictures. Each picture has always read designs its own way:
//  - the browser's thumbnails: design kinds only, the sidecar found by the design's volume,
//    a TAP file in the form its first records show (Zorvo when none);
//  - the machine window's thumbnail and the design information dialog: design kinds only,
//    the sidecar always beside the design, TAP forms as above;
//  - the file information dialog: any file, one of no design kind read as TAP; TAP in the
//    form the operator chose (Auto: as above), the sidecar found by the design's volume.
// Plain C++: the picture workers call it off the UI thread.

#include <filesystem>
#include <optional>

#include "common/formats/DesignReader.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeDialect.h"

enum class PictureReadRule {
  BrowserThumbnail,
  MachineDesign,
  FileInformation,
};

struct DesignPictureRead {
  // Empty when the path's kind is not read under the rule (nothing was tried).
  std::optional<DesignReadResult> result;
  bool ok() const { return result && result->status == DesignReadStatus::Ok; }
};

// Reads `path` into `list` (expected empty) and `header`, which is set to the default record
// for the file's name first. Whatever the list holds afterwards is what the picture shows.
DesignPictureRead readDesignPicture(const std::filesystem::path& path, PictureReadRule rule, TapeDialect tapDialect,
                                    const DesignReadContext& context, StitchList& list, SidecarHeader& header);
