#pragma once
// The main window's side of a pattern window, as the benchmarks need it: one window, no simple
// edit, a white cloth.

#include <cstdint>
#include <optional>

#include "serial/patterns/PatternHost.h"

class BenchPatternHost final : public PatternHost {
 public:
  bool SimpleEditShown() const override { return false; }
  int PatternWindowCount() const override { return 1; }
  void PatternWindowActivated(const PatternActivation&) override {}
  void CloseSimpleEditPanel() override {}
  void PatternWindowClosed(bool) override {}
  std::optional<std::uint32_t> StoredClothColour() const override { return 0x00FFFFFFu; }
};
