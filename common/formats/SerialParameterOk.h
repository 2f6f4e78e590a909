#pragma once
// What OK of zorvolink's needle selection and frame-out dialogs does with the pattern's data,
// apart from the widgets: which copies reach the pattern, which header fields change, whether
// the sidecar is stored, and what the indicator cell then shows. The store itself is the
// caller's (the program's one sidecar store); it reports success and has told any failure.

#include <cstdint>
#include <functional>
#include <vector>

#include "common/formats/FrameOutMarks.h"
#include "common/formats/NeedleAssignment.h"
#include "common/formats/SerialSidecarStore.h"

// The pattern window's values OK changes.
struct SerialPatternCells {
  SidecarHeader& header;
  std::vector<ColorBlock>& colorBlocks;
  StitchList& stitches;
  int colorChangeCount = 0;  // the pattern's colour-block count
  bool& changed;             // the window's changed cell
  bool& inUse;               // the dialog's indicator cell
};

enum class SerialOkOutcome {
  SidecarsOff,  // the sidecar switch is off
  NoTarget,     // the pattern's volume takes no sidecar: "Cancel write protection, and try again."
  Stored,
  StoreFailed,  // the store has told it
};

using SerialSidecarWrite = std::function<bool(const SidecarHeader&)>;

// Needle selection. Switch off: nothing is committed, written or marked changed (the dialog
// still ends with OK). Switch on: changed cell set; a volume that takes no sidecar (`place`
// Nowhere) keeps the pattern as it was; otherwise the work copies are committed (entries of
// blocks 1..250, offset 20 = block count held to 250, the window's blocks and stitches) and
// then stored. The indicator follows the header in every case.
SerialOkOutcome CommitSerialNeedles(const NeedleAssignment& assignment, SerialPatternCells cells, bool sidecarsInUse,
                                    SerialSidecarPlace place, const SerialSidecarWrite& store);

// Frame-out. The marks (entries of blocks 1..250) and the work lists reach the pattern and the
// changed cell is set whatever the switch says; only with the switch on do the distances
// (152, 154) and offset 20 (block count held to 250) change, and the header is stored. The
// indicator follows the header.
SerialOkOutcome CommitSerialFrameOut(const FrameOutMarks& marks, std::int16_t x, std::int16_t y,
                                     SerialPatternCells cells, bool sidecarsInUse, SerialSidecarPlace place,
                                     const SerialSidecarWrite& store);
