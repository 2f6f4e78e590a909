#pragma once
// The production detail window of the other machine types, without its window: the times it
// shows, the CSV file, the batch-size file <host>.prd, the maxima of its two bar charts, and the
// page layouts of its printed production data and machine log.
//
// The running time is total minus still as the machine reports them (negative when the machine
// reports more still time than total time); the operating rate is running / (running + still) x
// 100 in single precision when the running time is above 0, else 0, shown with 4 significant
// digits and 2 decimals.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/core/Bytes.h"
#include "common/formats/ProductionSummary.h"

class ReportCanvas;

struct ProductionDetailTimes {
  std::int64_t stillMinutes = 0;
  std::int64_t runningMinutes = 0;
  float operatingRate = 0;        // percent
  std::string operatingRateText;  // "75.00"
};
ProductionDetailTimes productionDetailTimes(const ProductionSummary& summary);

// The texts of the CSV file and of the printed page, in the program's language (UTF-8).
struct ProductionDetailTexts {
  std::string title;                       // "Production Data"
  std::string stillTime;                   // "Still-time"
  std::string runningTime;                 // "Running time"
  std::string operatingRate;               // "Operating rate"
  std::string csvHeading;                  // "Head,Production,Thread-break,Production per hr,..."
  std::vector<std::string> printHeadings;  // "Head", "Production", ... (six)
};

// The CSV file: "<title>,<clock>", an empty line, the three times ("label,value"), an empty line,
// the heading, then the production text with its leading blanks dropped and every other run of
// blanks one comma. Every line ends CR LF.
std::string productionDetailCsv(const ProductionDetailTexts& texts, const ProductionSummary& summary,
                                std::string_view clockText);

// The batch-size file, 77 bytes: the batch size (int32), then 'A' 7 blanks 'I', 'A' 20 blanks 'I',
// 'A' 15 blanks 'I' twice, and the int32 65536 twice. Only its first 4 bytes are read back.
inline constexpr std::size_t BatchSizeFileSize = 77;
Bytes batchSizeFileBytes(std::int32_t batchSize);
// The batch size kept in the file: nothing when there is no such file, it holds fewer than 4
// bytes, or its number is negative (no batch size the operator can have set).
std::optional<std::int32_t> readBatchSizeFile(const std::filesystem::path& file);
WriteResult writeBatchSizeFile(const std::filesystem::path& file, std::int32_t batchSize);

// The batch size the operator typed: digits only, at most 2147483647; nothing otherwise.
std::optional<std::int32_t> parseBatchSize(std::string_view digits);
// Whether a text holds nothing but the digits 0 to 9 (the batch-size edit keeps nothing else).
bool isDigitsOnly(std::string_view text);

// The machine-total chart's axis maximum: the batch size when it is above the total (compared
// unsigned), else the total.
std::uint32_t machineTotalAxisMaximum(std::int32_t batchSize, std::uint32_t total);
// The per-head chart's axis maximum: the largest head count plus 100 above 500, plus 10 above
// 20, else plus 5.
int headAxisMaximum(int largestCount);
// The sum of the heads' production and the largest of them (0 without heads).
std::uint32_t productionTotal(const ProductionSummary& summary);
int largestHeadProduction(const ProductionSummary& summary);

// The printed production data (the page both programs print, common/reports/ProductionPage.h)
// with this window's texts and figures: the three times as "label  value".
void printProductionDetail(ReportCanvas& canvas, const ProductionDetailTexts& texts,
                           const ProductionSummary& summary, std::string_view clockText, int a);

struct MachineLogPrintTexts {
  std::string title;     // "Log message"
  std::string dateTime;  // "Date Time", over the dates
  std::string message;   // "Message", over the messages
};
// The machine log on pages of `pageHeight` dots: the title and clock on the first page, on
// every page rules on 5a and 7a and the headings on 6a ("Date Time" at x 400, "Message" at x
// 1300); line r of a page on (8 + r)a, the text before its TAB at x 400 and the rest at x 1308,
// pageHeight / a - 9 lines a page (at least one). A message too long for the page goes on on the
// lines below it at x 1308, broken between words (see wrapToWidth), and a line without a TAB
// the same way at x 400; the lines of one text may go on on the next page.
void printMachineLog(ReportCanvas& canvas, const MachineLogPrintTexts& texts,
                     const std::vector<std::string>& lines, std::string_view clockText, int a,
                     int pageHeight);
