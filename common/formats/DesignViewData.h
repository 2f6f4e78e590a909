#pragma once
// Everything a design window holds about the design it shows, in one object: the stitch list,
// the sidecar record, the pattern information and colour blocks, the lists and records the
// needle, frame-out and thread dialogs work on, and the small values those dialogs and the
// window change ("cells"). A design window owns one and hands it by reference to each dialog
// it opens; a dialog changes the design only through it. The LAN program's viewer and the
// serial program's pattern window hold the same object.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/formats/DesignFileKind.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeDialect.h"

// 34 values lent to the needle, frame-out and thread dialogs; value 17 + n holds the thread
// palette index of needle n (n = 1..15).
struct NeedleColorRecord {
  static constexpr int Size = 34;
  std::array<std::int32_t, Size> values{};

  static constexpr int IndexOfNeedle(int needle) { return 17 + needle; }
};

// Six values handed along with the colour-change lists; nothing in the viewer reads them.
struct DesignInfoRecord {
  std::array<std::int32_t, 6> values{};
};

// The values the window and its dialogs change in place. Defaults are those of a new window.
struct DesignViewCells {
  bool edited = false;           // stitches changed and not saved
  bool settingsChanged = false;  // a dialog changed the sidecar record
  bool readOnly = false;         // read from .dst/.dsb/.dsz: stitches are not edited
  bool jumpLine = true;          // the move after a jump code is drawn as a line
  bool each = false;             // only the block of the edit cursor is drawn
  bool needleDown = false;       // needle-down points are drawn
  bool dotSize = false;          // needle-down points are 3 x 3 pixels
  bool needleUse = false;
  bool adjustUse = false;
  bool repeatUse = false;
  bool offsetUse = false;
  bool frameOutUse = false;
  bool jumpFlag = false;  // the record being edited is the move of a jump
  std::int32_t needleUseWord = 0;
  std::int32_t adjustUseWord = 0;
  std::int32_t repeatUseWord = 0;
  std::int32_t stitchCursor = 0;  // number of the record at the edit cursor
  std::uint8_t searchMethod = 0;  // 0x81, 0x82, 0x80, or 0..3 for steps of 1, 10, 100, 1000
  std::uint32_t backColor = 0xFFFFFF;  // cloth colour setting, 0x00BBGGRR
  // The serial pattern window's own: the adjust dialog's scale in percent and its adjust value
  // (100, 100 and 0 after set-up, save, undo and revert).
  std::int32_t scalePercentX = 100;
  std::int32_t scalePercentY = 100;
  std::int32_t adjust = 0;
};

struct DesignViewData {
  // The design as opened.
  std::filesystem::path designPath;
  DesignFileKind kind = DesignFileKind::Tap;
  TapeDialect tapeDialect = TapeDialect::Auto;  // the form chosen for a .tap (Auto: detected)
  bool designOpen = false;                      // the last read succeeded

  StitchList stitches;
  SidecarHeader header;
  PatternInfo patternInfo;
  std::vector<ColorBlock> colorBlocks;

  // Lent to the needle, frame-out and thread dialogs.
  NeedleColorRecord needleColors;
  std::int32_t colorChangeCount = 0;
  std::vector<ColorChangeEntry> colorChangeList;
  std::vector<ColorChangeEntry> colorChangeWorkList;
  DesignInfoRecord designInfo;
  ColorChangeEntry needleEntry;

  DesignViewCells cells;
};
