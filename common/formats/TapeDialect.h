#pragma once
// The three record forms of tape (TAP) files, and how a file's form is told from its first
// records. The DST-family files use the same forms behind a 512-byte header: .dst Zorvo,
// .dsb Brd, .dsz Zsk.

#include <cstddef>
#include <filesystem>

#include "common/core/Bytes.h"

enum class TapeDialect { Auto = 0, Zorvo = 1, Brd = 2, Zsk = 3 };

// How much of a file the detection looks at. The Zsk test skips leading bytes up to the first
// byte with bit 7 set; a file that has none within this prefix passes no test.
inline constexpr std::size_t DialectDetectionPrefix = 64 * 1024;

// Zorvo, Brd or Zsk by the first test that passes (in that order), Auto when none does. Bytes
// past the end of the data count as 0xFF.
TapeDialect detectTapeDialect(ByteView start);
// The same over the start of a file; Auto when it is not a readable regular file.
TapeDialect DetectTapeDialect(const std::filesystem::path& path);
// Auto resolved the way the viewer resolves it: the detected form, else Zorvo.
TapeDialect resolveTapeDialect(TapeDialect chosen, const std::filesystem::path& path);
