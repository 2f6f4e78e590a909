#pragma once
// The main window's sidecar work around its pattern windows, with the program's volume layer
// and data folder (as DesignReadContext carries them): the default sidecar of a pattern opened
// without one, and the temporary sidecars of patterns whose windows close. Failures are logged
// (category "zorvo.patterns.sidecars"); none of them stops an open or a close.

#include <filesystem>

#include "common/formats/DefaultSidecar.h"
#include "common/formats/DesignReader.h"
#include "common/formats/PatternPaths.h"

namespace zorvolink {

// After the Open command read a pattern: writes its default sidecar when it has none and its
// volume allows (see CreateMissingSidecar of DefaultSidecar.h), and sets `windowHeader` (when
// given) to the record written. `context.volumes` nullptr: a fixed disk.
MissingSidecarResult CreateMissingSidecar(const std::filesystem::path& patternPath, const DesignReadContext& context,
                                          SidecarHeader* windowHeader = nullptr);

// A pattern window closes: its path leaves `list`, its temporary sidecar below
// context.temporaryRoot is removed.
void ReleaseTempCopy(OpenPatternList& list, const std::filesystem::path& patternPath,
                     const DesignReadContext& context);

// The main window closes: the temporary sidecars of every pattern still in `list`.
void DeleteTempSidecars(const OpenPatternList& list, const DesignReadContext& context);

}  // namespace zorvolink
