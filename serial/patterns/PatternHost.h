#pragma once
// What a pattern window asks of the main window that frames it: the main window's display
// buttons, indicators, Revert and status text brought up to date when the window becomes the
// active one, the simple edit panel, and the controls after a window has closed.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "serial/patterns/PatternCloseQuery.h"

namespace zorvolink {
class TViewForm;
}  // namespace zorvolink

// The figures of the status text: stitches, changes, width, height, +X, -X, +Y, -Y (lengths in
// tenths of a millimetre).
struct PatternStatusFigures {
  std::int64_t stitches = 0;
  std::int64_t changes = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t maxX = 0;
  std::int64_t minX = 0;
  std::int64_t maxY = 0;
  std::int64_t minY = 0;
};

// The indicator panels of the main window, in its order.
enum class PatternIndicator : int { Needle = 0, Adjust, Repeat, FrameOut, Offset, Edited };
inline constexpr int PatternIndicatorCount = 6;

// What an activated pattern window hands the main window.
struct PatternActivation {
  // The display options the window keeps; the main window's buttons take them over when more
  // than one pattern window is open (with one window its buttons are the window's own).
  bool jumpLine = true;
  bool each = false;
  bool needleDown = false;
  bool dotSize = false;
  std::array<bool, PatternIndicatorCount> indicators{};
  bool edited = false;  // Revert
  PatternStatusFigures figures;
  // In simple edit mode: the stitch edits are closed to a pattern of the DST family.
  bool readOnly = false;
  // The window that became active (the MDI area may not name it as current yet).
  zorvolink::TViewForm* window = nullptr;
};

class PatternHost {
 public:
  virtual ~PatternHost() = default;
  // The simple edit panel is shown.
  virtual bool SimpleEditShown() const = 0;
  // How many pattern windows are open.
  virtual int PatternWindowCount() const = 0;
  virtual void PatternWindowActivated(const PatternActivation& activation) = 0;
  // The simple edit panel is closed before a pattern window closes (with its own questions).
  virtual void CloseSimpleEditPanel() = 0;
  // A pattern window has closed; `othersRemain`: another one is still open.
  virtual void PatternWindowClosed(bool othersRemain) = 0;
  // The cloth colour setting (0x00BBGGRR) as it is stored now; nullopt when it cannot be read.
  virtual std::optional<std::uint32_t> StoredClothColour() const = 0;
  // A pattern has opened in the active window (its document set up as after a read): the main
  // window takes over its pattern settings and shows its indicators.
  virtual void SetUpPatternSettings() {}
  // A pattern named by its path (handed over by a start, or the command line's) could not be
  // read. Said where the operator sees it without an answer to give: the open runs in a
  // timer's tick.
  virtual void PatternNotOpened(const QString& path) { (void)path; }
  // The operator answered Yes to saving an edited window that closes: its save under a name
  // chosen in the save dialog. Saved lets the window close; Cancelled and Failed keep it open
  // with its edits.
  virtual SaveOutcome SavePatternAs(zorvolink::TViewForm& window) {
    (void)window;
    return SaveOutcome::Cancelled;
  }
};
