#pragma once
// The serial program's edit panel labels for the record at the stitch cursor: its number, its
// kind and its move in millimetres. Plain text, '.' whatever the locale.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/formats/StitchRecord.h"

// The kind words of the program's text table ("jump", "chg", "end").
struct StitchWords {
  std::string jump = "jump";
  std::string colourChange = "chg";
  std::string end = "end";
};

struct StitchCursorText {
  std::string number;    // cursor number - 2
  std::string function;  // a word, or "-" for a plain stitch
  std::string x;
  std::string y;
  friend bool operator==(const StitchCursorText&, const StitchCursorText&) = default;
};

// A move of `tenths` as the serial program shows it: the shortest form ("1.2", "-0.5", "4"),
// and "0.0" for 0.
std::string SerialTenthsText(int tenths);

// The labels for the record at `index` of `records` with cursor number `cursor`; all empty
// when `index` is past the list. A stitch after a jump code shows "jump"; a jump code shows the
// move after it ("-" for X and Y when none follows); a colour change and the end show "0.0".
StitchCursorText ShowCurrentStitch(std::span<const StitchRecord> records, std::size_t index, std::int32_t cursor,
                                   const StitchWords& words);
