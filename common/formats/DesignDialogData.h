#pragma once
// What a design window lends each parameter dialog: references into the window's
// DesignViewData (and the needle count the window was opened for), exactly the values the
// dialog works on and no more. The dialog changes the design through them in place.
//
// Every dialog that saves the sidecar also gets the design's path (the sidecar lies beside it)
// and the volume table the save asks what kind of drive that is.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/formats/DesignViewData.h"
#include "common/formats/DriveKind.h"

// Zeroes the needles' palette indices (values 17..33 of the record) before the record is lent
// to the needle, frame-out or thread dialog.
inline void ClearNeedleColors(NeedleColorRecord& record) {
  for (int i = 17; i < NeedleColorRecord::Size; ++i) record.values[static_cast<std::size_t>(i)] = 0;
}

// The needle selection dialog and the thread entry dialog: the same values.
struct NeedleDialogData {
  StitchList& stitches;
  std::vector<ColorBlock>& colorBlocks;
  NeedleColorRecord& needleColors;
  SidecarHeader& header;
  ColorChangeEntry& needleEntry;
  std::int32_t& colorChangeCount;
  std::vector<ColorChangeEntry>& colorChangeList;
  std::vector<ColorChangeEntry>& colorChangeWorkList;
  DesignInfoRecord& designInfo;
  PatternInfo& patternInfo;
  bool& needleUse;
  bool& edited;
  bool& settingsChanged;
  std::int32_t& needleUseWord;
  int needleCount;
  bool needleCountFromMachine;
  const std::filesystem::path& designPath;
  const VolumeInfo& volumes;
};

// The thread entry dialog (the registration of a design for production): the needle dialog's
// values, and the window's colour-block list and stitch copy, which the dialog rebuilds from
// the design (one entry per colour block: the block's four values, its needle byte and the
// byte after it; a copy of every stitch record).
struct ThreadEntryDialogData {
  NeedleDialogData design;
  std::vector<ColorBlock>& blockList;
  StitchList& stitchCopy;
};

struct AdjustDialogData {
  SidecarHeader& header;
  bool& adjustUse;
  bool& edited;
  bool& settingsChanged;
  std::int32_t& adjustUseWord;
  const std::filesystem::path& designPath;
  const VolumeInfo& volumes;
};

struct RepeatDialogData {
  SidecarHeader& header;
  bool& repeatUse;
  bool& edited;
  bool& settingsChanged;
  std::int32_t& repeatUseWord;
  const std::filesystem::path& designPath;
  const VolumeInfo& volumes;
};

struct FrameOutDialogData {
  StitchList& stitches;
  std::vector<ColorBlock>& colorBlocks;
  NeedleColorRecord& needleColors;
  SidecarHeader& header;
  ColorChangeEntry& needleEntry;
  std::int32_t& colorChangeCount;
  std::vector<ColorChangeEntry>& colorChangeList;
  std::vector<ColorChangeEntry>& colorChangeWorkList;
  DesignInfoRecord& designInfo;
  PatternInfo& patternInfo;
  bool& frameOutUse;
  bool& edited;
  bool& settingsChanged;
  const std::filesystem::path& designPath;
  const VolumeInfo& volumes;
};

struct OffsetDialogData {
  SidecarHeader& header;
  bool& offsetUse;
  bool& edited;
  bool& settingsChanged;
  const std::filesystem::path& designPath;
  const VolumeInfo& volumes;
};
