#pragma once
// A machine's production summary: its reply I "%C" 0xFF read with bounds, the rates per hour,
// per 8 and per 16 hours of every head, and the texts made of it: the fixed-width production
// text (one 100-character line per head, CR LF), the CSV body and the rows of the printed
// table. Both programs' production windows show the same report.
//
// Reply (offsets from the frame's first 'U', little-endian): byte 9 head count, thread breaks
// of head i (from 0) at 10 + 2i and production at 74 + 2i (unsigned 16-bit), still time at 138
// and total time at 146 (unsigned 32-bit, minutes). The reply has room for 32 heads.
//
// Production text columns, right-aligned without separators: head 6, production 16, thread
// breaks 18, per hour 20, per 8 hours 20, per 16 hours 20. The rates are written with 4
// significant digits and 4 decimals (62.5 gives 62.5000).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/Bytes.h"
#include "common/formats/FixedWidthTable.h"

inline constexpr std::size_t ProductionReplyMinimumSize = 150;
inline constexpr int ProductionReplyHeadRoom = 32;
inline constexpr std::size_t ProductionLineWidth = 100;
inline constexpr std::array<std::size_t, 6> ProductionColumnWidths{6, 16, 18, 20, 20, 20};
inline constexpr std::array<std::size_t, 6> ProductionColumnOffsets{0, 6, 22, 40, 60, 80};

struct ProductionHead {
  int number = 0;  // 1 upwards
  std::uint16_t production = 0;
  std::uint16_t threadBreaks = 0;
  float perHour = 0;
  float per8Hours = 0;
  float per16Hours = 0;
};

struct ProductionSummary {
  std::uint32_t stillMinutes = 0;
  std::uint32_t totalMinutes = 0;
  // A head produced while total and still time were equal: its rates were worked out with a
  // running time of 1 minute, and so is the shown running time.
  bool zeroRunningTime = false;
  std::vector<ProductionHead> heads;

  // Total minus still, as the reply gives them (negative when the machine reports a still time
  // above its total).
  std::int64_t TotalMinusStill() const;
  // The running time shown: total minus still, or 1 when they are equal and a head produced.
  std::int64_t RunningMinutes() const;
  // Running / (running + still) x 100 in single precision when running > 0, else 0.
  float OperatingRate() const;
};

// The rate of `production` pieces per `minutes` (60, 480, 960) for the given times: 0 without
// production; production x minutes when total is 0; else divided by the running time (total
// minus still, 1 when they are equal), in single precision; 0 when total is below still.
float productionRate(std::uint16_t production, int minutes, std::uint32_t stillMinutes, std::uint32_t totalMinutes);

// The reply, read with bounds: nothing when it is shorter than 150 bytes; the head count is
// clamped to the reply's 32.
std::optional<ProductionSummary> parseProductionReply(ByteView frame);

// The rates' text: 4 significant digits, 4 decimals, '.' whatever the locale.
std::string productionRateText(float rate);
// The operating rate's text: 4 significant digits, 2 decimals (87.5 gives 87.50).
std::string operatingRateText(float rate);

// One line of the production text without its line end: 100 characters (a text longer than
// its column is written whole and shifts the rest of the line).
std::string productionTextLine(const ProductionHead& head);
// The whole production text, every line ending CR LF.
std::string productionText(const ProductionSummary& summary);

// The CSV body made of a production text: blanks at the start of a line dropped, every other
// run of blanks one comma, everything else (line ends too) copied.
std::string productionCsvBody(std::string_view text);

// The texts of the CSV's first lines and heading, in the program's language (UTF-8).
struct ProductionCsvTexts {
  std::string stillTime;      // "Still-time"
  std::string runningTime;    // "Running time"
  std::string operatingRate;  // "Operating rate"
  std::string heading;        // "Head,Production,Thread-break,..."
};

// The serial program's CSV: still time, total minus still and the operating rate's text, each
// "label,value" CR LF, an empty line, the heading, then the body of the production text.
std::string productionCsv(const ProductionCsvTexts& texts, std::uint32_t stillMinutes, std::int64_t totalMinusStill,
                          std::string_view operatingRate, std::string_view productionText);

// The printed table's rows: the text's words (separated by blanks and line ends), six to a
// row, at most `rows` rows.
std::vector<std::array<std::string, 6>> productionPrintRows(std::string_view text, int rows);

// The production text's schema: six number fields at the columns above, with the given names.
FixedWidthSchema productionTextSchema(const std::vector<std::string>& names);

// The serial program's file of the production text, in its data folder.
inline constexpr const char* SerialProductionTextName = "$edc.zvo";
