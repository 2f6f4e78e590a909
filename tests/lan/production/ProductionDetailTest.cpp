// The production detail of the other machine types without its window: the summary reply read
// from real reply bytes into the production text, times and CSV file; the batch-size file; the
// chart maxima; the printed page and the printed log on a recording canvas; and the one
// log-clear operation over real files in a temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/formats/ProductionSummary.h"
#include "common/protocol/Frames.h"
#include "lan/production/model/MachineLogClear.h"
#include "lan/production/model/ProductionDetail.h"
#include "tests/support/RecordingReportCanvas.h"
#include "tests/support/TempFolder.h"

namespace {

// One head's values in a reply, in the order production, then thread breaks. {5, 0} is 5 pieces
// and no breaks.
struct Head {
  std::uint16_t production = 0;
  std::uint16_t breaks = 0;
};

// The reply I "%C" 0xFF as the machine sends it: 'U' '>' 'U' 'I', the length, '%' 'C' 0xFF, the
// head count at 9, thread breaks of head i at 10 + 2(i - 1), production at 74 + 2(i - 1), still
// time at 138, total time at 146, the name at 150; 166 bytes.
Bytes reply(int headCount, const std::vector<Head>& heads, std::uint32_t still, std::uint32_t total,
            std::size_t size = 166) {
  // Builds the full 166 bytes and resizes at the end, so a smaller `size` cuts the tail off. 149
  // loses the last byte of the total time.
  Bytes frame(166, 0);
  const std::uint8_t head[] = {'U', '>', 'U', 'I', 160, 0, '%', 'C', 0xFF};
  std::copy(std::begin(head), std::end(head), frame.begin());
  // The count is written as given, apart from the heads vector, so a count above the reply's room
  // of 32 can be tested.
  frame[9] = static_cast<std::uint8_t>(headCount);
  // Little-endian: 40000 is 0x9C40, written as 0x40 and then 0x9C.
  auto put16 = [&frame](std::size_t at, std::uint16_t v) {
    frame[at] = static_cast<std::uint8_t>(v & 0xFF);
    frame[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // Two 16-bit halves, low half first: 60000 is 0x0000EA60, written as 0x60, 0xEA, 0, 0.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(at + 2, static_cast<std::uint16_t>(v >> 16));
  };
  // At most 32 heads fit. Head 32's breaks end at 10 + 62 + 1 = 73, before production at 74, and
  // its production ends at 137, before the still time at 138.
  for (std::size_t i = 0; i < heads.size() && i < 32; ++i) {
    put16(10 + 2 * i, heads[i].breaks);
    put16(74 + 2 * i, heads[i].production);
  }
  put32(138, still);
  put32(146, total);
  // Six characters with no terminator. The rest of the 16-byte name field up to 166 stays zero.
  const char name[] = "HALL-3";
  std::copy(name, name + 6, frame.begin() + 150);
  frame.resize(size);
  return frame;
}

// Pads on the left only. A text as long as the width or longer comes back unchanged, not cut.
std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// One line of the production text: six right-aligned columns 6, 16, 18, 20, 20, 20 wide.
std::string line(const char* head, const char* production, const char* breaks, const char* hour,
                 const char* hours8, const char* hours16) {
  // 6 + 16 + 18 + 20 + 20 + 20 = 100 characters plus CR LF makes 102, the length the window test
  // reads from the production file.
  return right(head, 6) + right(production, 16) + right(breaks, 18) + right(hour, 20) + right(hours8, 20) +
         right(hours16, 20) + "\r\n";
}

// A failed parse is recorded as a test failure and gives an empty summary, so the remaining checks
// still run.
ProductionSummary summaryOf(const Bytes& frame) {
  const auto summary = parseProductionReply(ByteView(frame));
  EXPECT_TRUE(summary);
  return summary.value_or(ProductionSummary{});
}

ProductionDetailTexts texts() {
  ProductionDetailTexts t;
  t.title = "Production Data";
  t.stillTime = "Still-time";
  t.runningTime = "Running time";
  t.operatingRate = "Operating rate";
  t.csvHeading = "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs";
  t.printHeadings = {"Head", "Production", "Thread-break", "Product./hr", "Product./8hrs", "Product/16hrs"};
  return t;
}

// The clock text is passed in as it stands. The CSV and the printed page put it out unchanged.
const std::string Clock = "12/14/2026  PM01:05:09";

}  // namespace

// ---- the reply, the production text and the times ------------------------------------------------

TEST(ProductionDetail, TheReplyMakesTheTextAndTheTimes) {
  // Each head's hourly rate is its production times 60 over the running minutes (total minus
  // still), using 1 when that is not positive. For example, S = 30 and T = 120 leaves 90, so 120 *
  // 60 / 90 = 80; eight hours give 640 and sixteen give 1280. In the 40000 case, 40000 * 60 /
  // 60000 = 40.
  const struct {
    const char* name;
    Bytes frame;
    std::string text;
    std::int64_t running;
    const char* rate;
  } cases[] = {
      {"no heads", reply(0, {}, 0, 0), "", 0, "0.00"},
      // Total equal to still: the rates are divided by 1, the running time is 0.
      {"T = S > 0", reply(1, {{5, 0}}, 40, 40), line("1", "5", "0", "300.0000", "2400.0000", "4800.0000"), 0,
       "0.00"},
      // No total time: the rates are not divided.
      {"T = 0", reply(1, {{2, 1}}, 0, 0), line("1", "2", "1", "120.0000", "960.0000", "1920.0000"), 0,
       "0.00"},
      {"40000 pieces", reply(1, {{40000, 7}}, 0, 60000),
       line("1", "40000", "7", "40.0000", "320.0000", "640.0000"), 60000, "100.00"},
      // 90 minutes running of 120: 120 pieces make 80 an hour; 90 / (90 + 30) = 75 %.
      {"S = 30, T = 120", reply(2, {{120, 3}, {0, 2}}, 30, 120),
       line("1", "120", "3", "80.0000", "640.0000", "1280.0000") +
           line("2", "0", "2", "0.0000", "0.0000", "0.0000"),
       90, "75.00"},
      // More still time than total: a negative running time and no rate.
      {"T < S", reply(1, {{0, 0}}, 120, 30), line("1", "0", "0", "0.0000", "0.0000", "0.0000"), -90, "0.00"},
  };
  // SCOPED_TRACE labels any failure with the case's name, since all cases share one loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProductionSummary summary = summaryOf(c.frame);
    EXPECT_EQ(productionText(summary), c.text);
    const ProductionDetailTimes times = productionDetailTimes(summary);
    EXPECT_EQ(times.runningMinutes, c.running);
    EXPECT_EQ(times.operatingRateText, c.rate);
  }
}

// A count of 33 is cut to 32, and heads are numbered from 1. A reply of 150 bytes ends right after
// the total time at 146..149, so the name is not needed. At 149 bytes the total time is cut and
// the reply is none.
TEST(ProductionDetail, AHeadCountAboveTheRepliesRoomIsCutToItAndAShortReplyIsNone) {
  std::vector<Head> heads(32, Head{1, 0});
  const ProductionSummary summary = summaryOf(reply(33, heads, 0, 0));
  ASSERT_EQ(summary.heads.size(), 32u);
  EXPECT_EQ(summary.heads.back().number, 32);
  EXPECT_FALSE(parseProductionReply(ByteView(reply(2, {{1, 0}, {1, 0}}, 0, 0, 149))));
  EXPECT_TRUE(parseProductionReply(ByteView(reply(2, {{1, 0}, {1, 0}}, 0, 0, 150))));
}

// The second head: 45 * 60 / 90 = 30 an hour, 240 for eight hours, 480 for sixteen. The CSV has
// one line a head, separated by commas, each ending in CR LF.
TEST(ProductionDetail, TheCsvFileHoldsTheTitleTheTimesTheHeadingAndOneLineAHead) {
  const std::string titles =
      "Production Data," + Clock + "\r\n\r\n" +
      "Still-time,30\r\nRunning time,90\r\nOperating rate,75.00\r\n\r\n"
      "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs\r\n";
  EXPECT_EQ(productionDetailCsv(texts(), summaryOf(reply(2, {{120, 3}, {45, 0}}, 30, 120)), Clock),
            titles + "1,120,3,80.0000,640.0000,1280.0000\r\n2,45,0,30.0000,240.0000,480.0000\r\n");
  // Without heads only the titles.
  EXPECT_EQ(
      productionDetailCsv(texts(), summaryOf(reply(0, {}, 0, 0)), Clock),
      "Production Data," + Clock +
          "\r\n\r\nStill-time,0\r\nRunning time,0\r\nOperating rate,0.00\r\n\r\n"
          "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs\r\n");
}

// ---- batch size and charts -------------------------------------------------------------------------

TEST(ProductionDetail, TheBatchSizeFileHasItsSeventySevenBytes) {
  // 4 + 9 + 22 + 17 + 17 + 8 = 77 bytes. Only the leading four-byte little-endian number changes
  // with the batch size; the rest is fixed.
  std::string expected("\xE8\x03\x00\x00", 4);  // 1000
  expected += "A       I";
  expected += "A                    I";
  expected += "A               I";
  expected += "A               I";
  expected += std::string("\x00\x00\x01\x00\x00\x00\x01\x00", 8);  // 65536 twice
  ASSERT_EQ(expected.size(), 77u);
  const Bytes bytes = batchSizeFileBytes(1000);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  TempFolder folder;
  // The largest signed 32-bit value is written little-endian as FF FF FF 7F and reads back the
  // same.
  ASSERT_TRUE(writeBatchSizeFile(folder / "HEAD_A.prd", 2147483647));
  EXPECT_EQ(readBytes(folder / "HEAD_A.prd").substr(0, 4), std::string("\xFF\xFF\xFF\x7F", 4));
  EXPECT_EQ(readBatchSizeFile(folder / "HEAD_A.prd"), 2147483647);
  // Read back: only the first 4 bytes count; too few or a negative number is no batch size.
  writeBytes(folder / "four.prd", std::string("\x07\x00\x00\x00", 4));
  EXPECT_EQ(readBatchSizeFile(folder / "four.prd"), 7);
  writeBytes(folder / "short.prd", std::string("\x07\x00\x00", 3));
  EXPECT_FALSE(readBatchSizeFile(folder / "short.prd"));
  // Four 0xFF bytes read as the signed number -1, which is refused.
  writeBytes(folder / "negative.prd", std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_FALSE(readBatchSizeFile(folder / "negative.prd"));
  EXPECT_FALSE(readBatchSizeFile(folder / "missing.prd"));
}

// Leading zeros are allowed. 2147483648 is one above the signed 32-bit limit, and the twenty-digit
// text would overflow any 64-bit read; both are refused. The empty text, a letter and a minus sign
// fail as not digits.
TEST(ProductionDetail, ABatchSizeIsDigitsUpToTheLargestSigned32BitNumber) {
  EXPECT_EQ(parseBatchSize("2147483647"), 2147483647);
  EXPECT_EQ(parseBatchSize("0"), 0);
  EXPECT_EQ(parseBatchSize("00042"), 42);
  EXPECT_FALSE(parseBatchSize("2147483648"));
  EXPECT_FALSE(parseBatchSize("99999999999999999999"));
  EXPECT_FALSE(parseBatchSize(""));
  EXPECT_FALSE(parseBatchSize("12a"));
  EXPECT_FALSE(parseBatchSize("-5"));
  EXPECT_TRUE(isDigitsOnly("0123456789"));
  EXPECT_FALSE(isDigitsOnly("1 2"));
}

// The margin above the largest head steps with its size: 5 up to 20, 10 from 21 to 500, 100 above
// 500. So 21 gives 31 and 501 gives 601.
TEST(ProductionDetail, ChartAxisMaxima) {
  const struct {
    int largest;
    int maximum;
  } heads[] = {{0, 5}, {20, 25}, {21, 31}, {500, 510}, {501, 601}, {65535, 65635}};
  for (const auto& c : heads) EXPECT_EQ(headAxisMaximum(c.largest), c.maximum) << c.largest;
  // The total axis is the larger of the two arguments: the batch size 1000 over the machine total
  // 165, or 165 when that is larger or equal.
  EXPECT_EQ(machineTotalAxisMaximum(1000, 165), 1000u);
  EXPECT_EQ(machineTotalAxisMaximum(100, 165), 165u);
  EXPECT_EQ(machineTotalAxisMaximum(165, 165), 165u);
  EXPECT_EQ(machineTotalAxisMaximum(0, 0), 0u);

  // The total sums all heads, 120 + 45 + 300 = 465. The largest is 300, and with no heads both
  // give 0.
  const ProductionSummary summary = summaryOf(reply(3, {{120, 0}, {45, 0}, {300, 0}}, 0, 0));
  EXPECT_EQ(productionTotal(summary), 465u);
  EXPECT_EQ(largestHeadProduction(summary), 300);
  EXPECT_EQ(largestHeadProduction(summaryOf(reply(0, {}, 0, 0))), 0);
}

// ---- printing ------------------------------------------------------------------------------------------

TEST(ProductionDetail, ThePrintedPageHasTheTimesTheHeadingsAndOneRowAHead) {
  // A is the line height, so text on line n sits at y = n * A. Width is the page width in the
  // canvas's units; the clock starts 850 from its right edge.
  constexpr int A = 93;
  constexpr int Width = 4960;
  RecordingReportCanvas canvas(Width);
  printProductionDetail(canvas, texts(), summaryOf(reply(2, {{120, 3}, {45, 0}}, 30, 120)), Clock, A);
  ASSERT_EQ(canvas.pages.size(), 1u);
  const auto& page = canvas.pages[0];
  EXPECT_EQ(page.at(300, 2 * A), "Production Data");
  EXPECT_EQ(page.at(Width - 850, 3 * A), Clock);
  EXPECT_EQ(page.at(300, 6 * A), "Still-time  30");
  EXPECT_EQ(page.at(300, 7 * A), "Running time  90");
  EXPECT_EQ(page.at(300, 8 * A), "Operating rate  75.00");
  EXPECT_EQ(page.line(10 * A), (std::vector<std::string>{"Head", "Production", "Thread-break", "Product./hr",
                                                         "Product./8hrs", "Product/16hrs"}));
  EXPECT_EQ(page.at(300, 10 * A), "Head");
  EXPECT_EQ(page.line(11 * A),
            (std::vector<std::string>{"1", "120", "3", "80.0000", "640.0000", "1280.0000"}));
  EXPECT_EQ(page.at(page.xOf("Product/16hrs", 10 * A), 12 * A), "480.0000");
  EXPECT_TRUE(page.line(13 * A).empty());
  EXPECT_EQ(page.rules, (std::vector<RecordingReportCanvas::Rule>{{200, 5 * A, Width - 200, 5 * A},
                                                                  {200, 35 * A, Width - 200, 35 * A}}));
}

// Heads beyond a page go on on the next one under the title and the headings; the closing
// rule stands on line 35 or under the last row of a fuller page; every head once; every table
// text ends two word spaces or more before its column's end, so none needs squeezing.
TEST(ProductionDetail, ThePrintedHeadsGoOnOverPagesAboveTheirClosingRule) {
  constexpr int A = 93;
  constexpr int Width = 4960;
  constexpr int Height = 7016;  // A4: 75 lines, rows on lines 11 to 72, the rule on 73
  const struct {
    int heads;
    std::vector<int> rowsPerPage;
  } cases[] = {{1, {1}}, {24, {24}}, {32, {32}}, {62, {62}}, {64, {62, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heads);
    ProductionSummary summary;
    summary.totalMinutes = 1;
    for (int i = 1; i <= c.heads; ++i)
      summary.heads.push_back(ProductionHead{i, 65535, 65535, 3932100.0f, 31456800.0f, 62913600.0f});
    RecordingReportCanvas canvas(Width, Height);
    printProductionDetail(canvas, texts(), summary, Clock, A);
    ASSERT_EQ(canvas.pages.size(), c.rowsPerPage.size());
    int head = 0;
    for (std::size_t p = 0; p < canvas.pages.size(); ++p) {
      SCOPED_TRACE(p);
      const auto& page = canvas.pages[p];
      EXPECT_EQ(page.at(300, 2 * A), "Production Data");
      EXPECT_EQ(page.at(300, 6 * A).has_value(), p == 0) << "the times on the first page only";
      EXPECT_EQ(page.line(10 * A).size(), 6u);
      const int rows = c.rowsPerPage[p];
      for (int r = 0; r < rows; ++r) EXPECT_EQ(page.at(300, (11 + r) * A), std::to_string(++head));
      EXPECT_TRUE(page.line((11 + rows) * A).empty());
      ASSERT_EQ(page.rules.size(), 2u);
      const int ruleLine = std::max(35, 11 + rows);
      EXPECT_EQ(page.rules.back(), (RecordingReportCanvas::Rule{200, ruleLine * A, Width - 200, ruleLine * A}));
      EXPECT_LT(page.rules.back().y0, Height);
      for (const auto& text : page.texts) {
        // columnEnd 0 marks texts outside a table column, such as the title and the times, which
        // have no column end to keep to.
        if (text.columnEnd == 0) continue;
        const ReportType type{text.fontSize, text.typeWidth};
        EXPECT_LE(text.x + canvas.TextWidth(text.text, type) + 2 * canvas.TextWidth(" ", type), text.columnEnd)
            << text.text;
      }
    }
    EXPECT_EQ(head, c.heads);
  }
}

TEST(ProductionDetail, ThePrintedLogGoesOnOverPagesWithItsHeadings) {
  constexpr int A = 100;
  constexpr int Width = 4960;
  constexpr int Height = 1500;  // 15 lines: rows on lines 8 to 13, 6 a page
  std::vector<std::string> lines;
  for (int i = 0; i < 8; ++i)
    lines.push_back("04/2" + std::to_string(i) + "/13:07\tmessage " + std::to_string(i));
  lines.push_back("no tab here");
  RecordingReportCanvas canvas(Width);
  // The page height is passed to printMachineLog itself, not to the canvas.
  printMachineLog(canvas, {"Log message", "Date Time", "Message"}, lines, Clock, A, Height);
  ASSERT_EQ(canvas.pages.size(), 2u);
  const auto& first = canvas.pages[0];
  EXPECT_EQ(first.at(300, 2 * A), "Log message");
  EXPECT_EQ(first.at(Width - 850, 3 * A), Clock);
  EXPECT_EQ(first.at(400, 6 * A), "Date Time");
  EXPECT_EQ(first.at(1300, 6 * A), "Message");
  EXPECT_EQ(first.at(400, 8 * A), "04/20/13:07");
  // Messages are drawn at 1308, eight units right of their heading at 1300.
  EXPECT_EQ(first.at(1308, 8 * A), "message 0");
  EXPECT_EQ(first.at(1308, 13 * A), "message 5");
  EXPECT_EQ(first.rules, (std::vector<RecordingReportCanvas::Rule>{{200, 5 * A, Width - 200, 5 * A},
                                                                   {200, 7 * A, Width - 200, 7 * A}}));
  const auto& second = canvas.pages[1];
  // The title is printed on the first page only. The column headings repeat on every page.
  EXPECT_FALSE(second.has("Log message"));
  EXPECT_EQ(second.at(400, 6 * A), "Date Time");
  EXPECT_EQ(second.at(400, 8 * A), "04/26/13:07");
  // The seventh and eighth lines fill rows 8 and 9 of the second page. The line without a TAB
  // follows on row 10 in the date column.
  EXPECT_EQ(second.at(1308, 9 * A), "message 7");
  EXPECT_EQ(second.at(400, 10 * A), "no tab here");
  EXPECT_EQ(second.rules.size(), 2u);
}

// The date and time of a log line end before its message begins, however long the machine made
// them; a line without a TAB has no message and is drawn whole.
TEST(ProductionDetail, ThePrintedLogKeepsTheDateBeforeTheMessage) {
  RecordingReportCanvas canvas(4960);
  // The first line's date part runs long up to its TAB. Its column end at 1308 is where the
  // message begins, which keeps it before the message.
  const std::vector<std::string> lines{"04/20/13:07 and a long tail the machine wrote\tmessage", "no tab here"};
  printMachineLog(canvas, {"Log message", "Date Time", "Message"}, lines, Clock, 93, 7016);
  const auto& page = canvas.pages.at(0);
  ASSERT_EQ(page.line(8 * 93).size(), 2u);
  for (const auto& text : page.texts) {
    if (text.text == "04/20/13:07 and a long tail the machine wrote") {
      EXPECT_EQ(text.columnEnd, 1308);
    } else if (text.text == "no tab here" || text.text == "message") {
      EXPECT_EQ(text.columnEnd, 0);
    }
  }
}

// ---- the log clear ---------------------------------------------------------------------------------------

TEST(MachineLogClear, TheFrameHasItsFiftyBytes) {
  // 17 bytes of header and command, 31 zero bytes, then 0x0D 0x00: 17 + 31 + 2 = 50.
  Bytes expected{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'I', 0x26, 0x00, 'G', 0xFF, 0xFF, 0xFF, 0x20};
  expected.insert(expected.end(), 31, 0);
  expected.push_back(0x0D);
  expected.push_back(0x00);
  ASSERT_EQ(expected.size(), 50u);
  EXPECT_EQ(machineLogClearFrame(), expected);
  // The reset kind byte, here 'S', follows '%' 'R'. The window test sends this frame and the
  // simulated machine records the kind.
  EXPECT_EQ(productionResetFrame('S'),
            (Bytes{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'I', 0x07, 0x00, '%', 'R', 'S', 0x0F, 0xFF, 0x0D, 0x00}));
}

namespace {

// Records the order of steps the clear took, the frames it sent, which files it made, and its
// result.
struct ClearRun {
  std::vector<std::string> steps;
  std::vector<Bytes> sent;
  MachineLogFilesCleared files;
  bool done = false;
};

// `ok` is the confirm answer. With `sends` false, no send hook is set and the clear goes on
// without one, as the first run's steps show.
ClearRun clearLog(const TempFolder& folder, bool ok, bool sends) {
  ClearRun run;
  MachineLogClear steps;
  steps.confirm = [&run, ok] {
    run.steps.push_back("confirm");
    return ok;
  };
  steps.clearShownLog = [&run] { run.steps.push_back("memo"); };
  if (sends)
    steps.send = [&run](ByteView frame) {
      run.steps.push_back("send");
      run.sent.emplace_back(frame.begin(), frame.end());
    };
  steps.logFile = folder / "HEAD_A.lgh";
  steps.backupFile = folder / "HEAD_A.BAK";
  steps.clearOwnerLog = [&run] { run.steps.push_back("owner"); };
  // Returns false when the confirm is refused. The files record is filled through the pointer.
  run.done = clearMachineLog(steps, &run.files);
  return run;
}

}  // namespace

// Each clear leaves an empty log. A backup is made only when the log has content and no backup is
// there yet, so the first log's content is the one kept.
TEST(MachineLogClear, TheFirstBackupIsKeptAndEveryClearLeavesAnEmptyLog) {
  TempFolder folder;
  const auto log = folder / "HEAD_A.lgh";
  const auto backup = folder / "HEAD_A.BAK";

  // No log file: no backup, an empty log.
  ClearRun run = clearLog(folder, true, false);
  EXPECT_TRUE(run.done);
  EXPECT_EQ(run.steps, (std::vector<std::string>{"confirm", "memo", "owner"}));
  EXPECT_TRUE(run.sent.empty());
  EXPECT_FALSE(run.files.backupMade);
  EXPECT_TRUE(std::filesystem::exists(log));
  EXPECT_EQ(readBytes(log), "");
  EXPECT_FALSE(std::filesystem::exists(backup));

  // The first log becomes the backup.
  writeBytes(log, "04/25/13:07\tfirst\r\n");
  run = clearLog(folder, true, true);
  EXPECT_EQ(run.steps, (std::vector<std::string>{"confirm", "send", "memo", "owner"}));
  ASSERT_EQ(run.sent.size(), 1u);
  EXPECT_EQ(run.sent[0], machineLogClearFrame());
  EXPECT_TRUE(run.files.backupMade);
  EXPECT_EQ(readBytes(backup), "04/25/13:07\tfirst\r\n");
  EXPECT_EQ(readBytes(log), "");

  // A second clear keeps the first backup and empties the log all the same.
  writeBytes(log, "04/26/08:00\tsecond\r\n");
  run = clearLog(folder, true, false);
  // The backup already exists, so the second log is dropped rather than backed up, but
  // emptyLogMade shows the log was still emptied.
  EXPECT_FALSE(run.files.backupMade);
  EXPECT_TRUE(run.files.emptyLogMade);
  EXPECT_EQ(readBytes(backup), "04/25/13:07\tfirst\r\n");
  EXPECT_EQ(readBytes(log), "");
}

TEST(MachineLogClear, CancelChangesNothing) {
  TempFolder folder;
  writeBytes(folder / "HEAD_A.lgh", "04/25/13:07\tkept\r\n");
  // Cancel stops right after the confirm: no send, no shown-log clear and no owner clear, and the
  // file is untouched.
  const ClearRun run = clearLog(folder, false, true);
  EXPECT_FALSE(run.done);
  EXPECT_EQ(run.steps, (std::vector<std::string>{"confirm"}));
  EXPECT_TRUE(run.sent.empty());
  EXPECT_EQ(readBytes(folder / "HEAD_A.lgh"), "04/25/13:07\tkept\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "HEAD_A.BAK"));
}
