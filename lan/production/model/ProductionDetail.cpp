/*
 * Computes the figures and files of the production detail window and lays out its two printed
 * reports. productionDetailTimes derives the still time, running time and operating rate from a
 * summary, and both the CSV text and the printed production page start from it, so they show the
 * same numbers. The batch-size file is built byte by byte, with the int32 first, and only those
 * four bytes are read back. printMachineLog draws the header once, then sends every log line
 * through one row counter that opens a new page with its frame when the current page is full.
 */
#include "lan/production/model/ProductionDetail.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "common/reports/ProductionPage.h"
#include "common/reports/ReportCanvas.h"
#include "common/reports/ReportColumns.h"
#include "common/reports/TextWrap.h"

namespace {

// Every CSV line ends with this pair, including the empty line after the title line.
constexpr const char* LineEnd = "\r\n";
constexpr int LeftColumn = 300;
constexpr int ClockFromRight = 850;
constexpr int RuleMargin = 200;
constexpr int LogDateX = 400;
constexpr int LogHeadingMessageX = 1300;
constexpr int LogMessageX = 1308;
// Log rows begin one line below the lower heading rule at 7a; rows per page subtract this plus one
// from the page's line count.
constexpr int LogFirstRow = 8;

// The bytes must already reach offset + 4; the signed value is stored as its unsigned 32-bit
// pattern.
void putInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
  le::put32(MutableByteView(bytes.data(), bytes.size()), offset, static_cast<std::uint32_t>(value));
}

// 'A', `blanks` blanks, 'I'.
void appendField(Bytes& bytes, std::size_t blanks) {
  bytes.push_back('A');
  bytes.insert(bytes.end(), blanks, ' ');
  bytes.push_back('I');
}

}  // namespace

// Only a positive running time yields a rate, so a zero or negative running time leaves it at 0.
// Example: running 150 and still 50 give 150 / 200 * 100 = 75.
ProductionDetailTimes productionDetailTimes(const ProductionSummary& summary) {
  ProductionDetailTimes times;
  times.stillMinutes = summary.stillMinutes;
  times.runningMinutes = summary.TotalMinusStill();
  if (times.runningMinutes > 0) {
    const float running = static_cast<float>(times.runningMinutes);
    times.operatingRate = running / (running + static_cast<float>(summary.stillMinutes)) * 100.0f;
  }
  times.operatingRateText = operatingRateText(times.operatingRate);
  return times;
}

std::string productionDetailCsv(const ProductionDetailTexts& texts, const ProductionSummary& summary,
                                std::string_view clockText) {
  const ProductionDetailTimes times = productionDetailTimes(summary);
  // The title line and an empty line come first; productionCsv appends the times, the heading and
  // the rows.
  std::string csv = texts.title + "," + std::string(clockText) + LineEnd + LineEnd;
  const ProductionCsvTexts csvTexts{texts.stillTime, texts.runningTime, texts.operatingRate,
                                    texts.csvHeading};
  csv += productionCsv(csvTexts, summary.stillMinutes, times.runningMinutes, times.operatingRateText,
                       productionText(summary));
  return csv;
}

// Traced layout: 4 bytes of number, then fields of 9, 22, 17 and 17 bytes end at offset 69; resize
// fills the file out to 77 bytes, so the two int32 at 69 and 73 end exactly at 77.
Bytes batchSizeFileBytes(std::int32_t batchSize) {
  Bytes bytes(4, 0);
  putInt32(bytes, 0, batchSize);
  appendField(bytes, 7);
  appendField(bytes, 20);
  appendField(bytes, 15);
  appendField(bytes, 15);
  bytes.resize(BatchSizeFileSize);
  putInt32(bytes, 69, 65536);
  putInt32(bytes, 73, 65536);
  return bytes;
}

// Only the first four bytes are read, so the rest of the 77-byte layout is never checked; a
// missing or short file gives nothing.
std::optional<std::int32_t> readBatchSizeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::uint8_t bytes[4] = {};
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return std::nullopt;
  const auto value = le::s32(ByteView(bytes, sizeof bytes), 0);
  if (!value || *value < 0) return std::nullopt;
  return value;
}

WriteResult writeBatchSizeFile(const std::filesystem::path& file, std::int32_t batchSize) {
  const Bytes bytes = batchSizeFileBytes(batchSize);
  return writeFileAtomically(file, ByteView(bytes.data(), bytes.size()));
}

bool isDigitsOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value accumulates in 64 bits and the loop stops as soon as it passes INT32_MAX, so a long
// run of digits cannot overflow. "2147483648" gives nothing, and leading zeros pass: "0042" gives
// 42.
std::optional<std::int32_t> parseBatchSize(std::string_view digits) {
  if (digits.empty() || !isDigitsOnly(digits)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// The cast turns a negative batch size into a large unsigned value: -1 becomes 4294967295 and is
// returned.
std::uint32_t machineTotalAxisMaximum(std::int32_t batchSize, std::uint32_t total) {
  const auto batch = static_cast<std::uint32_t>(batchSize);
  return batch > total ? batch : total;
}

// The thresholds are strict: 500 gives 510, 501 gives 601, 20 gives 25 and 21 gives 31.
int headAxisMaximum(int largestCount) {
  if (largestCount > 500) return largestCount + 100;
  if (largestCount > 20) return largestCount + 10;
  return largestCount + 5;
}

std::uint32_t productionTotal(const ProductionSummary& summary) {
  std::uint32_t total = 0;
  for (const ProductionHead& head : summary.heads) total += head.production;
  return total;
}

// Starting from 0 means a summary without heads gives 0.
int largestHeadProduction(const ProductionSummary& summary) {
  int largest = 0;
  for (const ProductionHead& head : summary.heads) largest = std::max<int>(largest, head.production);
  return largest;
}

// Each time is its label, two blanks, then its value. The rows are split from the same production
// text that the CSV uses, by head count.
void printProductionDetail(ReportCanvas& canvas, const ProductionDetailTexts& texts,
                           const ProductionSummary& summary, std::string_view clockText, int a) {
  const ProductionDetailTimes times = productionDetailTimes(summary);
  ProductionPage page;
  page.title = texts.title;
  page.clock = std::string(clockText);
  page.times = {texts.stillTime + "  " + std::to_string(times.stillMinutes),
                texts.runningTime + "  " + std::to_string(times.runningMinutes),
                texts.operatingRate + "  " + times.operatingRateText};
  page.headings = texts.printHeadings;
  page.rows = productionPrintRows(productionText(summary), static_cast<int>(summary.heads.size()));
  printProductionPage(canvas, page, a);
}

// rowsPerPage handles a non-positive a and never drops below one, so the row counter always moves
// on. Example: pageHeight 3300 and a 60 give 55 - 9 = 46 lines.
void printMachineLog(ReportCanvas& canvas, const MachineLogPrintTexts& texts,
                     const std::vector<std::string>& lines, std::string_view clockText, int a,
                     int pageHeight) {
  const int width = canvas.PageWidth();
  const int rowsPerPage = std::max(1, (a > 0 ? pageHeight / a : 0) - (LogFirstRow + 1));
  // The frame is drawn on the first page and after every NewPage, so the headings repeat; the
  // title and clock appear only on the first page.
  const auto pageFrame = [&] {
    canvas.Line(RuleMargin, 5 * a, width - RuleMargin, 5 * a);
    canvas.TextOut(LogDateX, 6 * a, texts.dateTime);
    canvas.TextOut(LogHeadingMessageX, 6 * a, texts.message);
    canvas.Line(RuleMargin, 7 * a, width - RuleMargin, 7 * a);
  };
  canvas.SetFontSize(ReportFontPoints);
  canvas.TextOut(LeftColumn, 2 * a, texts.title);
  canvas.TextOut(width - ClockFromRight, 3 * a, clockText);
  pageFrame();
  // A text too long for the rest of its line goes on on the lines below it, in its column.
  const ReportType type{ReportFontPoints, 100};
  const int right = width - TableRightMargin;
  int row = 0;
  // A page break happens only when another row is actually needed, so a full last page is not
  // followed by an empty page. The lambda returns the y of the row it hands out.
  const auto nextRow = [&] {
    if (row == rowsPerPage) {
      canvas.NewPage();
      pageFrame();
      row = 0;
    }
    return a * (LogFirstRow + row++);
  };
  // Each wrapped part takes its own row, so a long text may continue onto the next page.
  const auto wrapped = [&](int x, std::string_view text) {
    for (const std::string_view part : wrapToWidth(canvas, text, type, right - x)) canvas.TextOut(x, nextRow(), part);
  };
  for (const std::string& line : lines) {
    const std::size_t tab = line.find('\t');
    // A line without a TAB has no date column and wraps from x 400.
    if (tab == std::string::npos) {
      wrapped(LogDateX, line);
      continue;
    }
    // The date and time kept before the message, however long the machine made it.
    const std::vector<std::string_view> message =
        wrapToWidth(canvas, std::string_view(line).substr(tab + 1), type, right - LogMessageX);
    // The message is wrapped before its row is taken, and its first part shares that row with the
    // date, which is drawn in the column that ends at LogMessageX.
    const int y = nextRow();
    canvas.TextOutInColumn(LogDateX, y, std::string_view(line).substr(0, tab), LogMessageX);
    canvas.TextOut(LogMessageX, y, message.front());
    for (std::size_t i = 1; i < message.size(); ++i) canvas.TextOut(LogMessageX, nextRow(), message[i]);
  }
}
