#pragma once
// Text files the system defines line by line (production reports, CSV files): written whole,
// atomically, with CR LF after every line whatever the platform; read back as lines without
// their line ends.
//
// Reading: LF ends a line, and a CR directly before it is dropped with it (so CR LF and LF both
// end a line); a CR elsewhere is part of the text, except a CR that ends the file (a CR LF cut
// short). A last line without a line end counts; an empty file has no lines. Only regular files
// are read, the open never waits (a FIFO is refused), and nothing past the size cap is read.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/core/RegularFile.h"

// Every line followed by CR LF, the file replaced as a whole (AtomicFileWriter); a line's own bytes
// are written unchanged. A failure is reported and leaves an old file at the path as it was.
WriteResult writeCrLfTextFile(const std::filesystem::path& target, std::span<const std::string> lines);

using TextReadStatus = FileReadStatus;

inline std::string_view textReadStatusName(TextReadStatus status) { return fileReadStatusName(status); }

inline constexpr std::uint64_t TextFileSizeCap = 64ull * 1024 * 1024;

struct TextFileLines {
  TextReadStatus status = TextReadStatus::CannotOpen;
  std::vector<std::string> lines;  // empty unless the status is Ok
  explicit operator bool() const { return status == TextReadStatus::Ok; }
};

// The lines of a regular file of at most sizeCap bytes.
TextFileLines readTextFileLines(const std::filesystem::path& path, std::uint64_t sizeCap = TextFileSizeCap);

// The same split of text already in memory.
std::vector<std::string> splitTextLines(std::string_view text);
