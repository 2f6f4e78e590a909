#pragma once
// Rewrites a TAP file so that no colour change follows another: of each run of colour-change
// records (00 00 C3 exactly) only the first stays, and nothing after the end record is kept.
// The file is replaced as a whole (a temporary file in its folder renamed over it), so a
// failure leaves it exactly as it was.

#include <filesystem>
#include <string>

struct SqueezeResult {
  bool ok = false;
  std::string error;  // the system's text of what went wrong; empty on success
  explicit operator bool() const { return ok; }
};

SqueezeResult SqueezeColorChanges(const std::filesystem::path& tapFile);
