/*
 * Decodes a machine's production reply into a ProductionSummary with per-head rates, and derives
 * the operating rate. It renders the heads as fixed-width text, from which the CSV body and the
 * print rows are made by splitting on blanks. The text is the hub: productionText builds it line
 * by line, productionCsvBody and productionPrintRows re-read it, and productionTextSchema
 * describes it with the same column widths and offsets. parseProductionReply sets zeroRunningTime,
 * which RunningMinutes reads, so the shown running time matches the 1-minute running time the
 * rates used.
 */
#include "common/formats/ProductionSummary.h"

#include <algorithm>
#include <string>

#include "common/core/NumberText.h"
#include "common/protocol/FrameView.h"

namespace {

constexpr std::size_t HeadCountOffset = 9;
constexpr std::size_t ThreadBreaksOffset = 10;
constexpr std::size_t ProductionOffset = 74;
constexpr std::size_t StillTimeOffset = 138;
constexpr std::size_t TotalTimeOffset = 146;

// Pads on the left to the column width; a longer text is appended whole, never cut.
void appendRight(std::string& line, const std::string& text, std::size_t width) {
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += text;
}

}  // namespace

std::int64_t ProductionSummary::TotalMinusStill() const {
  return static_cast<std::int64_t>(totalMinutes) - static_cast<std::int64_t>(stillMinutes);
}

std::int64_t ProductionSummary::RunningMinutes() const {
  // With total 120 and still 120, a summary whose head produced shows 1 minute; without production
  // it shows 0.
  if (totalMinutes == stillMinutes && zeroRunningTime) return 1;
  return TotalMinusStill();
}

float ProductionSummary::OperatingRate() const {
  const std::int64_t running = RunningMinutes();
  // A running time of zero or below gives 0 rather than a negative rate or a division by zero;
  // running 90 with still 30 gives 90 / 120 x 100 = 75.
  if (running <= 0) return 0.0f;
  const float r = static_cast<float>(running);
  return r / (r + static_cast<float>(stillMinutes)) * 100.0f;
}

// Production 5 over 60 minutes, with total 130 and still 10, gives 300 / 120 = 2.5 per hour; with
// total 0 it stays 300.
float productionRate(std::uint16_t production, int minutes, std::uint32_t stillMinutes, std::uint32_t totalMinutes) {
  if (production == 0) return 0.0f;
  const float pieces = static_cast<float>(production) * static_cast<float>(minutes);
  if (totalMinutes == 0) return pieces;
  std::int64_t running = static_cast<std::int64_t>(totalMinutes) - static_cast<std::int64_t>(stillMinutes);
  // Equal times are checked here, after the zero total has already returned, so the case with both
  // at 0 never reaches it.
  if (totalMinutes == stillMinutes) running = 1;
  // A still time above the total is a faulty reply: no rate rather than a negative one.
  if (running < 0) return 0.0f;
  return pieces / static_cast<float>(running);
}

std::optional<ProductionSummary> parseProductionReply(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  // 150 bytes cover the last fixed field, total time at 146..149. With the head count clamped to
  // 32, head 31's thread breaks lie at 72..73 and its production at 136..137, all inside the
  // minimum.
  if (frame.size() < ProductionReplyMinimumSize) return std::nullopt;
  ProductionSummary summary;
  // The count byte may be 0..255 and is cut to 32; a missing byte counts as no heads.
  const int heads = std::min<int>(le::u8(frame, HeadCountOffset).value_or(0), ProductionReplyHeadRoom);
  summary.stillMinutes = le::u32(frame, StillTimeOffset).value_or(0);
  summary.totalMinutes = le::u32(frame, TotalTimeOffset).value_or(0);
  summary.heads.reserve(static_cast<std::size_t>(heads));
  for (int i = 0; i < heads; ++i) {
    ProductionHead head;
    head.number = i + 1;
    const auto offset = static_cast<std::size_t>(2 * i);
    head.production = le::u16(frame, ProductionOffset + offset).value_or(0);
    head.threadBreaks = le::u16(frame, ThreadBreaksOffset + offset).value_or(0);
    head.perHour = productionRate(head.production, 60, summary.stillMinutes, summary.totalMinutes);
    head.per8Hours = productionRate(head.production, 480, summary.stillMinutes, summary.totalMinutes);
    head.per16Hours = productionRate(head.production, 960, summary.stillMinutes, summary.totalMinutes);
    // The flag is set if any head produced with equal times, whichever head it is.
    if (head.production > 0 && summary.totalMinutes == summary.stillMinutes) summary.zeroRunningTime = true;
    summary.heads.push_back(head);
  }
  return summary;
}

std::string productionRateText(float rate) { return fixedNumberText(rate, 4, 4); }

std::string operatingRateText(float rate) { return fixedNumberText(rate, 4, 2); }

std::string productionTextLine(const ProductionHead& head) {
  std::string line;
  // The column widths 6 + 16 + 18 + 20 + 20 + 20 add up to the 100-character line.
  line.reserve(ProductionLineWidth);
  appendRight(line, std::to_string(head.number), ProductionColumnWidths[0]);
  appendRight(line, std::to_string(head.production), ProductionColumnWidths[1]);
  appendRight(line, std::to_string(head.threadBreaks), ProductionColumnWidths[2]);
  appendRight(line, productionRateText(head.perHour), ProductionColumnWidths[3]);
  appendRight(line, productionRateText(head.per8Hours), ProductionColumnWidths[4]);
  appendRight(line, productionRateText(head.per16Hours), ProductionColumnWidths[5]);
  return line;
}

std::string productionText(const ProductionSummary& summary) {
  std::string text;
  // The extra 2 per line are the CR LF.
  text.reserve(summary.heads.size() * (ProductionLineWidth + 2));
  for (const ProductionHead& head : summary.heads) {
    text += productionTextLine(head);
    text += "\r\n";
  }
  return text;
}

// "  1  2 \r\n" becomes "1,2,\r\n": the leading run is dropped, and the run between the words and
// the one before the line end each become a comma.
std::string productionCsvBody(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool lineStart = true;
  bool inBlanks = false;
  for (const char c : text) {
    if (c == ' ') {
      inBlanks = true;
      continue;
    }
    const bool lineEnd = c == '\r' || c == '\n';
    // Blanks at the start of a line go; blanks before the line end become a comma like any
    // other run.
    if (inBlanks && !lineStart) out += ',';
    inBlanks = false;
    out += c;
    // A line end keeps lineStart true, so in CR LF the LF also counts as a line start and the next
    // line's leading blanks are dropped.
    lineStart = lineEnd;
  }
  // A trailing run of blanks at the very end of a text without a line end still yields a comma.
  if (inBlanks && !lineStart) out += ',';
  return out;
}

// The operating rate arrives as ready text, such as operatingRateText's "87.50". totalMinusStill
// is written with its sign when negative.
std::string productionCsv(const ProductionCsvTexts& texts, std::uint32_t stillMinutes, std::int64_t totalMinusStill,
                          std::string_view operatingRate, std::string_view productionText) {
  std::string csv;
  csv += texts.stillTime + "," + std::to_string(stillMinutes) + "\r\n";
  csv += texts.runningTime + "," + std::to_string(totalMinusStill) + "\r\n";
  csv += texts.operatingRate + ",";
  csv += operatingRate;
  csv += "\r\n\r\n";
  csv += texts.heading + "\r\n";
  csv += productionCsvBody(productionText);
  return csv;
}

std::vector<std::array<std::string, 6>> productionPrintRows(std::string_view text, int rows) {
  std::vector<std::array<std::string, 6>> out;
  if (rows <= 0) return out;
  std::array<std::string, 6> row;
  std::size_t column = 0;
  std::size_t i = 0;
  // Each pass skips separators, takes one word into the next cell and closes the row after six
  // cells.
  while (i < text.size() && static_cast<int>(out.size()) < rows) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\r' && text[i] != '\n') ++i;
    // An empty word means only separators were left before the end of the text.
    if (i == start) break;
    row[column++] = std::string(text.substr(start, i - start));
    if (column == row.size()) {
      out.push_back(row);
      row = {};
      column = 0;
    }
  }
  // A partial last row is kept with its missing cells empty: 8 words with room for 5 rows give one
  // full row and one row of 2 words.
  if (column > 0 && static_cast<int>(out.size()) < rows) out.push_back(row);
  return out;
}

FixedWidthSchema productionTextSchema(const std::vector<std::string>& names) {
  FixedWidthSchema schema;
  // Missing names are generated from the column number: with two names given, the rest are
  // "Field3" to "Field6".
  for (std::size_t i = 0; i < ProductionColumnWidths.size(); ++i)
    schema.fields.push_back(FixedWidthField{i < names.size() ? names[i] : "Field" + std::to_string(i + 1),
                                            FixedWidthField::Type::Number, ProductionColumnOffsets[i],
                                            ProductionColumnWidths[i]});
  return schema;
}
