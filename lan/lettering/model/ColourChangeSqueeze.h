#pragma once
// Rewrites a TAP file so that no colour change follows another: of each run of colour-change
// records (00 00 C3 exactly) only the first stays, and nothing after the end record is kept.
// The file is replaced as a whole (a temporary file in its folder renamed over it), so a
// failure leaves it exactly as it was.

#include <filesystem>
#include <string>

#include "common/core/Bytes.h"

struct SqueezeResult {
  bool ok = false;
  std::string error;  // the system's text of what went wrong, without the file's name; empty on success
  explicit operator bool() const { return ok; }
};

// The records are 3 bytes each; only 00 00 C3 is a colour change and only 00 00 F3 the end
// record, which is kept and ends the file. A file without an end record is kept to its end, a
// last part shorter than a record as it is. A path that is a symbolic link keeps the link: the
// file behind it is replaced.
SqueezeResult SqueezeColorChanges(const std::filesystem::path& tapFile);

// The squeezed bytes of a TAP file's bytes, by the rules above.
Bytes SqueezedTap(ByteView file);
