// The production report files against golden files written by hand from their layouts
// (tests/fixtures/production), under the C locale and a German one; the arranged CSV's walk over
// the record table; single columns of the detailed text; the schemas and their templates; the
// proposed CSV names.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "common/formats/FixedWidthTable.h"
#include "lan/production/model/ProductionReports.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TempFolder.h"

namespace {

// Golden files are read in place from the source folder that the build passes in as
// ZV_TEST_SOURCE_DIR.
const std::filesystem::path Fixtures = std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tests/fixtures/production";

// Returns the golden file's raw bytes, so every comparison is byte for byte: line endings and
// trailing blanks count.
std::string fixture(const std::string& name) { return readBytes(Fixtures / name); }

// Defaults to March of year 16 in century 20, so at(15, 9, 30) prints as 2016/03/15 09:30:00. Note
// the argument order: day, hour, minute and then the optional second, month and year.
HistoryTimestamp at(int day, int hour, int minute, int second = 0, int month = 3, int year = 16) {
  HistoryTimestamp t;
  t.century = 20;
  t.month = static_cast<std::uint8_t>(month);
  t.day = static_cast<std::uint8_t>(day);
  t.yearInCentury = static_cast<std::uint8_t>(year);
  t.hour = static_cast<std::uint8_t>(hour);
  t.minute = static_cast<std::uint8_t>(minute);
  t.second = static_cast<std::uint8_t>(second);
  return t;
}

// Zeroes the whole array first, so a shorter text is NUL-padded. Only the first N bytes are
// copied, so a text of exactly N bytes (the 16-byte "OPERATOR-SIXTEEN") is left with no NUL after
// it.
template <std::size_t N>
void setName(std::array<std::uint8_t, N>& field, std::string_view text) {
  field.fill(0);
  std::copy_n(text.begin(), std::min(N, text.size()), field.begin());
}

// Each number is narrowed to int16 with static_cast, so the cases' -32768, -1 and -2 are stored as
// they are. Counters not listed here keep the record's default values, and callers set them where
// a case needs them.
ProductionHistoryRecord job(int number, int user, std::string_view userName, int design, std::string_view designName,
                            int output, HistoryTimestamp start, HistoryTimestamp end, std::uint32_t pause = 0) {
  ProductionHistoryRecord r;
  r.number = static_cast<std::int16_t>(number);
  r.userId = static_cast<std::int16_t>(user);
  setName(r.userName, userName);
  r.designId = static_cast<std::int16_t>(design);
  setName(r.designName, designName);
  r.output = static_cast<std::int16_t>(output);
  r.start = start;
  r.end = end;
  r.pauseSeconds = pause;
  return r;
}

// User ID 255 marks a power-off record, with design 0, an empty design name and output 0. The
// start stamp is the power-off time and the end stamp the power-on time.
ProductionHistoryRecord powerOff(int number, std::string_view userName, HistoryTimestamp off, HistoryTimestamp on) {
  ProductionHistoryRecord r = job(number, 255, userName, 0, "", 0, off, on);
  return r;
}

// Clears first so that no record from an earlier history stays behind. It fills the table by
// position and only then sets the count, so record(i) matches position i of the vector.
void setRecords(ProductionHistoryData& data, const std::vector<ProductionHistoryRecord>& records) {
  data.clearRecords();
  for (std::size_t i = 0; i < records.size(); ++i) data.record(i) = records[i];
  data.setRecordCount(records.size());
}

// The histories of the golden files.
ProductionHistoryData goldenData() {
  ProductionHistoryData data;
  // The host name gives the report text its file name (emb-01.zvo) and the schema its name
  // (emb-01.sch).
  data.hostName = "emb-01";
  const std::string machine = "ZV-1501";
  // The machine name is handed over as raw bytes through a ByteView rather than as a string.
  data.setReportedMachineName(ByteView(reinterpret_cast<const std::uint8_t*>(machine.data()), machine.size()));

  // A 30-minute job from 09:30 to 10:00 with 360 seconds (6 minutes) of pause.
  ProductionHistoryRecord first = job(1, 7, "ANNA", 12, "ROSE", 5, at(15, 9, 30), at(15, 10, 0), 360);
  first.stitches = 12000;
  first.threadBreaks = 2;
  first.errors = 1;
  // Start equals end, so this job has a length of zero minutes.
  ProductionHistoryRecord idle = job(3, 8, "BERT", 3, "STAR", 2, at(15, 12, 0), at(15, 12, 0));
  idle.stitches = 500;
  // The No. values 1, 2 and 3 match the positions, with the power-off record between the two jobs.
  setRecords(data, {first, powerOff(2, "ANNA", at(15, 10, 5), at(15, 11, 35, 30)), idle});

  // The first stamp is power-on and the second power-off. Entry 1 has no power-off stamp, and
  // entry 10 runs from the 14th over to 00:00 of the 16th.
  data.power[0] = {at(15, 8, 0), at(15, 12, 0), 1000};
  data.power[1] = {at(15, 13, 0), HistoryTimestamp{}, 250};
  data.power[5] = {HistoryTimestamp{}, at(15, 14, 0), 7};  // not in use: its power-on month is 0
  data.power[10] = {at(14, 7, 0), at(16, 0, 0), 5};

  // Break counts sit at head * 16 + needle whatever the shape, so head 1, needle 2 is index 18.
  // Only needles below the needle count of 3 are shown.
  data.setBreakShape(2, 3);
  data.breakCounts[0 * 16 + 0] = 1;
  // 65535 checks that a five-digit count fills its column.
  data.breakCounts[0 * 16 + 2] = 65535;
  data.breakCounts[1 * 16 + 0] = 4;
  data.breakCounts[1 * 16 + 1] = 5;
  data.breakCounts[1 * 16 + 2] = 6;
  data.breakCounts[0 * 16 + 3] = 99;  // a needle beyond the needle count: not shown

  // Codes and times are parallel arrays. Entry 0 has both, entry 1 only a time, and entry 2 the
  // highest code 255 with no time.
  data.errorCodes[0] = 12;
  data.errorTimes[0] = at(15, 9, 30);
  data.errorTimes[1] = at(15, 10, 0);  // a time without a code
  data.errorCodes[2] = 255;
  data.errorCodes[100] = 7;  // beyond the log's 100 entries
  data.errorTimes[100] = at(15, 11, 0);
  // Counts are indexed by error code itself, one for each of the 256 codes the counts view lists.
  data.errorCounts[0] = 3;
  data.errorCounts[12] = 2;
  data.errorCounts[255] = 65535;
  return data;
}

// Every golden file runs once in the C locale and once in a German one (decimal comma).
class ReportGoldenFiles : public ::testing::TestWithParam<const char*> {
 protected:
  // The name is copied into a string because the pointer setlocale returns may be overwritten by
  // the next call. The assertion makes a missing German locale fail the test instead of quietly
  // running it in C.
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << "locale " << GetParam() << " is not installed";
  }
  // Puts the earlier locale back so that later tests do not run with a decimal comma.
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  // Locale name in force before SetUp, restored by TearDown.
  std::string saved_;
};

// Every kind writes the same emb-01.zvo (named after the host), so each case is checked straight
// after its own write.
TEST_P(ReportGoldenFiles, ReportTextsOfTheFourHistories) {
  TempFolder folder;
  struct Case {
    ReportKind kind;
    const char* golden;
  } cases[] = {
      {ReportKind::Detailed, "detailed.zvo"},
      {ReportKind::Simple, "simple.zvo"},
      {ReportKind::ThreadBreaks, "breaks.zvo"},
      {ReportKind::Errors | ReportKind::ErrorLogView, "errors.zvo"},
  };
  for (const auto& c : cases) {
    // A fresh history for each case, because writing a report text can change the data, as the
    // comment in the CSV test below shows.
    ProductionHistoryData data = goldenData();
    // Errors together with ErrorLogView selects the log view, while Errors alone selects the
    // counts view, as the schema tests below show.
    const WriteResult written = WriteReportText(data, c.kind, folder.path());
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(readBytes(folder / "emb-01.zvo"), fixture(c.golden)) << c.golden;
  }
}

// Each CSV is compared after its report text has been written, because the CSV depends on what
// that write leaves in the data.
TEST_P(ReportGoldenFiles, CsvFilesOfTheFourHistories) {
  TempFolder folder;
  struct Case {
    ReportKind kind;
    const char* golden;
  } cases[] = {
      {ReportKind::Detailed, "detailed-standard.csv"},
      {ReportKind::Simple, "simple.csv"},
      {ReportKind::ThreadBreaks, "breaks.csv"},
      {ReportKind::Errors, "errors.csv"},
  };
  for (const auto& c : cases) {
    ProductionHistoryData data = goldenData();
    // The window writes the report text first: the simple history's Total takes entry 0's power-off.
    ASSERT_TRUE(WriteReportText(data, c.kind, folder.path()));
    // Every case overwrites the same out.csv, so each comparison sees only its own write.
    const auto file = folder / "out.csv";
    const WriteResult written = WriteReportCsv(data, c.kind, file);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(readBytes(file), fixture(c.golden)) << c.golden;
  }
}

TEST_P(ReportGoldenFiles, ArrangedCsvMergesOneJob) {
  // The golden history supplies the host and machine names, and its records are replaced below.
  ProductionHistoryData data = goldenData();
  // Two records of one job (merged: outputs, pauses, breaks and errors summed, the 10-minute gap
  // between them counted as pause), a power-off record, the same job again (kept apart by the
  // power-off record), another job.
  ProductionHistoryRecord a1 = job(1, 7, "ANNA", 12, "ROSE", 5, at(15, 9, 0), at(15, 9, 30), 60);
  ProductionHistoryRecord a2 = job(2, 7, "ANNA", 12, "ROSE", 4, at(15, 9, 40), at(15, 10, 0), 120);
  // Same user, design and names as a1, but the power-off record No. 3 comes before it, so it makes
  // a line of its own.
  ProductionHistoryRecord a3 = job(4, 7, "ANNA", 12, "ROSE", 1, at(15, 10, 30), at(15, 10, 45));
  ProductionHistoryRecord b = job(5, 8, "BERT", 3, "STAR", 2, at(15, 11, 0), at(15, 11, 30));
  a1.stitches = a2.stitches = a3.stitches = 12000;
  a2.stitches = 999;  // not summed: the group keeps its first record's
  b.stitches = 500;
  a1.threadBreaks = 1;
  a2.threadBreaks = 2;
  a2.errors = 1;
  // The No. values 1 to 5 follow the table positions, with the power-off record at No. 3.
  setRecords(data, {a1, a2, powerOff(3, "ANNA", at(15, 10, 10), at(15, 10, 20)), a3, b});
  TempFolder folder;
  const auto file = folder / "arranged.csv";
  ASSERT_TRUE(WriteReportCsv(data, ReportKind::Detailed | ReportKind::ArrangedCsv, file));
  EXPECT_EQ(readBytes(file), fixture("detailed-arranged.csv"));
}

// The template holds only its section line, so the expected schemas show what the writer adds for
// each needle count.
TEST_P(ReportGoldenFiles, ThreadBreakSchemas) {
  TempFolder folder;
  const FolderReportTemplates templates(folder.path());
  // The template named $TBR.sch is the one used for thread-break schemas.
  writeBytes(folder / "$TBR.sch", "[$TBR]\n");
  ProductionHistoryData data = goldenData();
  ASSERT_TRUE(WriteReportSchema(templates, ReportKind::ThreadBreaks, "emb-01", 3, folder.path()));
  EXPECT_EQ(readBytes(folder / "emb-01.sch"), fixture("breaks-3.sch"));
  ASSERT_TRUE(WriteReportSchema(templates, ReportKind::ThreadBreaks, "emb-01", 16, folder.path()));
  EXPECT_EQ(readBytes(folder / "emb-01.sch"), fixture("breaks-16.sch"));
  // 40 needles give the same schema as 16, so the needle count is held at 16, the row stride of
  // the break table.
  ASSERT_TRUE(WriteReportSchema(templates, ReportKind::ThreadBreaks, "emb-01", 40, folder.path()));
  EXPECT_EQ(readBytes(folder / "emb-01.sch"), fixture("breaks-16.sch"));
}

// Each test of the suite runs once per locale, and de_DE.UTF-8 must be installed or SetUp fails.
INSTANTIATE_TEST_SUITE_P(Locales, ReportGoldenFiles, ::testing::Values("C", "de_DE.UTF-8"));

// Positions of the arranged walk: the No. of every record and the first field of every line
// written (heading left out).
TEST(ArrangedCsv, WalkOverTheRecordTable) {
  struct Case {
    const char* name;
    std::vector<int> numbers;
    std::vector<std::string> written;
  } cases[] = {
      {"no records: the heading only", {}, {}},
      {"numbers as positions", {1, 2, 3}, {"1", "2", "3"}},
      {"last No. -1", {1, -1}, {"1", "-1"}},
      {"last No. 0 reads as an empty record", {1, 2, 0}, {"1", "2"}},
      {"last No. 30000, beyond the table", {1, 30000}, {"1", "30000"}},
      {"last No. -2, before the table", {1, -2}, {"1", "-2"}},
      // The end is position 1, so the walk starts at position 2 and stops at the empty record.
      {"last No. 0: the walk runs from the position after 1", {1, 2, 3, 0}, {"3"}},
  };
  // Each case builds a table whose No. values are the case's numbers and compares the first field
  // of every written line.
  for (const auto& c : cases) {
    ProductionHistoryData data;
    std::vector<ProductionHistoryRecord> records;
    // Design IDs alternate between 0 and 1, so neighbouring records are never the same job and
    // each one written makes its own line. Record i runs from minute i to minute i + 1.
    for (std::size_t i = 0; i < c.numbers.size(); ++i)
      records.push_back(job(c.numbers[i], 7, "ANNA", static_cast<int>(i % 2), "ROSE", 1, at(15, 9, int(i)),
                            at(15, 9, int(i) + 1)));
    setRecords(data, records);
    const auto lines = reportCsvLines(data, ReportKind::Detailed | ReportKind::ArrangedCsv);
    ASSERT_EQ(lines.size(), c.written.size() + 1) << c.name;
    for (std::size_t i = 0; i < c.written.size(); ++i)
      EXPECT_EQ(lines[i + 1].substr(0, lines[i + 1].find(',')), c.written[i]) << c.name << " line " << i;
  }
}

// Every gap inside a group counts as pause: three records of one job with gaps of 10 and 15
// minutes are one line of 60 minutes, 25 of them pause.
TEST(ArrangedCsv, EveryGapOfAGroupCountsAsPause) {
  // Three records of one job with gaps of 10 minutes (09:10 to 09:20) and 15 minutes (09:30 to
  // 09:45).
  ProductionHistoryData data;
  setRecords(data, {job(1, 7, "ANNA", 12, "ROSE", 1, at(15, 9, 0), at(15, 9, 10)),
                    job(2, 7, "ANNA", 12, "ROSE", 2, at(15, 9, 20), at(15, 9, 30)),
                    job(3, 7, "ANNA", 12, "ROSE", 3, at(15, 9, 45), at(15, 10, 0))});
  // All three merge into one line after the heading.
  const auto lines = reportCsvLines(data, ReportKind::Detailed | ReportKind::ArrangedCsv);
  ASSERT_EQ(lines.size(), 2u);
  // The line keeps the first record's No. 1, with IDs padded to three digits. Total 60 = run 35 +
  // pause 25, and outputs 1 + 2 + 3 = 6. Run share 35/60 = 58.33%, pause share 25/60 = 41.67%, and
  // 6 outputs in 60 minutes give 6.00 per hour.
  EXPECT_EQ(lines[1], "1,'007','ANNA',,'012','ROSE',0,6,2016/03/15 09:00:00,2016/03/15 10:00:00,     60.00,     35.00,"
                      "     25.00,,,,     58.33%,     41.67%,      6.00,0,0,      0.00,");
}

TEST(ArrangedCsv, FullTableWrapsAfterPosition4096) {
  // Every record a job of its own; the last one's No. is 4096, so the walk starts at the position
  // after 4096, which is 1, and ends where the table ends.
  ProductionHistoryData data;
  // Design IDs alternate, so all 4096 records are different jobs, each with the No. of its
  // position.
  for (std::size_t i = 0; i < 4096; ++i)
    data.record(i) = job(static_cast<int>(i + 1), 7, "ANNA", static_cast<int>(i % 2), "ROSE", 1, at(15, 9, 0),
                         at(15, 9, 1));
  data.setRecordCount(4096);
  const auto lines = reportCsvLines(data, ReportKind::Detailed | ReportKind::ArrangedCsv);
  // 4095 job lines after the heading: the walk writes positions 2 to 4096.
  ASSERT_EQ(lines.size(), 1u + 4095u);
  EXPECT_EQ(lines[1].substr(0, 2), "2,");
  EXPECT_EQ(lines.back().substr(0, 5), "4096,");
  EXPECT_EQ(lines.back().substr(lines.back().size() - 11), "      0.00,");

  // One job over the whole table: a single line, whatever No. the last record carries.
  for (int last : {4096, 7, -1}) {
    // Design IDs are set again on every round; only the last record's No. changes between rounds.
    for (std::size_t i = 0; i < 4096; ++i) data.record(i).designId = 1;
    data.record(4095).number = static_cast<std::int16_t>(last);
    EXPECT_EQ(reportCsvLines(data, ReportKind::Detailed | ReportKind::ArrangedCsv).size(), 2u) << last;
  }
}

// One job record's columns in the report text: (first column from 1, width) and the text there.
TEST(DetailedReportText, ColumnsOfUnusualRecords) {
  // Offset counted from 0 into the line, with width, and the expected text; an empty text stands
  // for a column of blanks.
  struct Column {
    std::size_t offset, width;
    const char* text;
  };
  struct Case {
    const char* name;
    ProductionHistoryRecord record;
    std::vector<Column> columns;
  } cases[] = {
      {"pause longer than the job: a negative run",
       job(1, 1, "A", 1, "D", 1, at(15, 9, 0), at(15, 9, 10), 900),
       {{140, 10, "     10.00"}, {150, 10, "     -5.00"}, {160, 10, "     15.00"}, {230, 10, "   -50.00%"},
        {240, 10, "   150.00%"}, {250, 10, "      6.00"}}},
      {"end before start: total 0",
       job(1, 1, "A", 1, "D", 1, at(15, 9, 10), at(15, 9, 0)),
       {{140, 10, "      0.00"}, {230, 10, "     0.00%"}, {240, 10, "   100.00%"}, {250, 10, "          "}}},
      {"run and pause above 9999 minutes",
       job(1, 1, "A", 1, "D", 0, at(1, 0, 0), at(11, 0, 0), 700000),
       {{140, 10, "  14400.00"}, {150, 10, "   2733.33"}, {160, 10, "   9999.00"}}},
      {"run above 9999 minutes",
       job(1, 1, "A", 1, "D", 0, at(1, 0, 0), at(11, 0, 0)),
       {{150, 10, "   9999.00"}, {160, 10, "      0.00"}, {230, 10, "    69.44%"}, {240, 10, "    30.56%"}}},
      {"user ID 255: a power-off record over 30 years",
       powerOff(9, "OPERATOR-SIXTEEN", at(1, 0, 0, 0, 1, 0), at(1, 0, 0, 0, 1, 30)),
       {{0, 10, "         9"}, {10, 10, "          "}, {20, 20, "    OPERATOR-SIXTEEN"}, {60, 110, ""},
        {170, 20, " 2000/01/01 00:00:00"}, {190, 20, " 2030/01/01 00:00:00"}, {210, 20, "          9999999.00"},
        {230, 60, ""}}},
      {"a 16-byte user name without NUL and a full design name",
       job(-32768, 0, "OPERATOR-SIXTEEN", -1, "ABCDEFGH", -2, at(15, 9, 0), at(15, 9, 0)),
       {{0, 10, "    -32768"}, {10, 10, "       000"}, {20, 20, "    OPERATOR-SIXTEEN"}, {60, 10, "       -01"},
        {70, 10, "  ABCDEFGH"}, {90, 10, "        -2"}}},
  };
  for (auto& c : cases) {
    ProductionHistoryData data;
    setRecords(data, {c.record});
    const auto lines = reportTextLines(data, ReportKind::Detailed);
    ASSERT_EQ(lines.size(), 1u);
    // A report text line normally has exactly this width; LongerValueIsWrittenWhole shows the one
    // case where it grows.
    ASSERT_EQ(lines[0].size(), DetailedReportLineWidth) << c.name;
    for (const Column& column : c.columns) {
      // Turns an empty expected text into blanks of the column's width.
      const std::string expected = *column.text ? column.text : std::string(column.width, ' ');
      EXPECT_EQ(lines[0].substr(column.offset, column.width), expected) << c.name << " at " << column.offset;
    }
  }
}

// Single fields of a standard CSV line (fields counted from 0): run and pause have no limit
// there, and a name field loses its trailing blanks only when its last byte is a blank.
TEST(DetailedCsv, FieldsOfUnusualRecords) {
  struct Case {
    const char* name;
    ProductionHistoryRecord record;
    std::vector<std::pair<std::size_t, const char*>> fields;
  } cases[] = {
      {"run above 9999 minutes",
       job(1, 1, "A", 1, "D", 0, at(1, 0, 0), at(11, 0, 0)),
       {{10, "  14400.00"}, {11, "  14400.00"}, {12, "      0.00"}, {16, "    100.00%"}}},
      {"pause above 9999 minutes",
       job(1, 1, "A", 1, "D", 0, at(1, 0, 0), at(11, 0, 0), 700000),
       {{11, "   2733.33"}, {12, "  11666.67"}, {16, "     18.98%"}, {17, "     81.02%"}}},
      {"names filling their fields and ending in blanks",
       job(1, 1, "OPERATOR        ", 1, "ROSE    ", 0, at(1, 0, 0), at(1, 0, 0)),
       {{2, "'OPERATOR'"}, {5, "'ROSE'"}}},
      {"names ending in blanks before a NUL",
       job(1, 1, "OP  ", 1, "RO  ", 0, at(1, 0, 0), at(1, 0, 0)),
       {{2, "'OP  '"}, {5, "'RO  '"}}},
      {"a power-off record's user name ending in blanks",
       powerOff(2, "ANNA            ", at(1, 0, 0), at(1, 0, 0, 30)),
       {{1, ""}, {2, "'ANNA'"}, {13, "2016/03/01 00:00:00"}, {15, "      0.50"}}},
  };
  for (const auto& c : cases) {
    ProductionHistoryData data;
    setRecords(data, {c.record});
    const auto lines = reportCsvLines(data, ReportKind::Detailed);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> fields;
    // Collects the text before each comma. The line ends in a comma, so its 22 fields are exactly
    // the 22 pieces found.
    for (std::size_t from = 0, comma; (comma = lines[1].find(',', from)) != std::string::npos; from = comma + 1)
      fields.push_back(lines[1].substr(from, comma - from));
    ASSERT_EQ(fields.size(), 22u) << c.name;
    for (const auto& [index, text] : c.fields) EXPECT_EQ(fields[index], text) << c.name << " field " << index;
  }
}

// The error text's log columns: number and code when the entry has a code, the time when its
// first byte (the century) is not 0, whatever its month.
TEST(ErrorReportText, LogColumnsOfAnEntry) {
  // Day and month are both 0, but the century is set, so the time is still printed as 2016/00/00.
  HistoryTimestamp noMonth = at(0, 9, 30);
  noMonth.month = 0;
  // Century 0 is the one case that blanks the time column, even though the rest of the stamp is
  // valid.
  HistoryTimestamp noCentury = at(15, 9, 30);
  noCentury.century = 0;
  struct Case {
    std::uint8_t code;
    HistoryTimestamp time;
    const char* columns;  // the first 40 characters of line 1
  } cases[] = {
      {5, at(15, 9, 30), "       001    E-005  2016/03/15 09:30:00"},
      {5, noMonth, "       001    E-005  2016/00/00 09:30:00"},
      {5, noCentury, "       001    E-005                     "},
      {0, at(15, 9, 30), "                     2016/03/15 09:30:00"},
  };
  for (const auto& c : cases) {
    ProductionHistoryData data;
    data.errorCodes[0] = c.code;
    data.errorTimes[0] = c.time;
    const auto lines = reportTextLines(data, ReportKind::Errors);
    // The error text has 256 lines whatever the log holds.
    ASSERT_EQ(lines.size(), 256u);
    // Entry numbers are three digits with zeros, and codes print as E- and three digits; code 0
    // blanks both columns.
    EXPECT_EQ(lines[0].substr(0, 40), c.columns) << c.columns;
  }
}

TEST(DetailedReportText, LongerValueIsWrittenWhole) {
  ProductionHistoryData data;
  // Century 255 and year 100 print as 255100, so each date takes 21 characters.
  HistoryTimestamp odd = at(1, 0, 0);
  odd.century = 255;
  odd.yearInCentury = 100;
  setRecords(data, {job(1, 1, "A", 1, "D", 1, odd, odd)});
  const auto line = reportTextLines(data, ReportKind::Detailed).at(0);
  // A date column is 20 wide: a blank and 19 characters. Each of the two 21-character dates fills
  // its column with no blank and pushes the rest of the line right by 1, so the line grows by 2.
  EXPECT_EQ(line.size(), DetailedReportLineWidth + 2);
  EXPECT_EQ(line.substr(100, 42), "255100/03/01 00:00:00255100/03/01 00:00:00");
}

TEST(ReportSchema, TemplateBytesAfterTheSectionLine) {
  TempFolder folder;
  const FolderReportTemplates templates(folder.path());
  // One template for each kind: $DPI for detailed, $PRD for simple, $ELR1 for the log view, $ELR2
  // for the counts and $edc for the production text. The CRLF endings of $DPI must pass through
  // unchanged.
  writeBytes(folder / "$DPI.sch", "[$DPI]\r\nFiletype=Fixed\r\nField1=A,Char,1,00,00\r\n");
  writeBytes(folder / "$PRD.sch", "[$PRD]\nP");
  writeBytes(folder / "$ELR1.sch", "[$ELR1]\nlog");
  writeBytes(folder / "$ELR2.sch", "[$ELR2]\ncounts");
  writeBytes(folder / "$edc.sch", "[$edc]\nedc");
  struct Case {
    ReportKind kind;
    const char* schema;
  } cases[] = {
      {ReportKind::Detailed, "[m 1]\r\nFiletype=Fixed\r\nField1=A,Char,1,00,00\r\n"},
      {ReportKind::Simple, "[m 1]\nP"},
      {ReportKind::Errors | ReportKind::ErrorLogView, "[m 1]\nlog"},
      {ReportKind::Errors, "[m 1]\ncounts"},
  };
  for (const auto& c : cases) {
    // The machine name "m 1" is written as m%201 both in the file name and in the new section
    // line.
    ASSERT_TRUE(WriteReportSchema(templates, c.kind, "m 1", 0, folder.path()));
    // c.schema + 5 skips "[m 1]", leaving the template bytes that must follow the escaped section
    // line.
    EXPECT_EQ(readBytes(folder / "m%201.sch"), std::string("[m%201]") + (c.schema + 5)) << int(c.kind);
  }
  ASSERT_TRUE(WriteProductionTextSchema(templates, "m 1", folder.path()));
  EXPECT_EQ(readBytes(folder / "m%201.sch"), "[m%201]\nedc");
}

TEST(ReportSchema, MissingTemplateOrUnwritableSchemaFails) {
  TempFolder folder;
  // The folder holds no templates, so every kind must fail with an error text.
  const FolderReportTemplates empty(folder.path());
  for (ReportKind kind : {ReportKind::Detailed, ReportKind::Simple, ReportKind::ThreadBreaks, ReportKind::Errors,
                          ReportKind::Errors | ReportKind::ErrorLogView}) {
    const WriteResult result = WriteReportSchema(empty, kind, "emb-01", 3, folder.path());
    EXPECT_FALSE(result) << int(kind);
    EXPECT_FALSE(result.error.empty());
  }
  EXPECT_FALSE(WriteProductionTextSchema(empty, "emb-01", folder.path()));
  // A failed schema write leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "emb-01.sch"));

  const BuiltInReportTemplates builtIn;
  // The built-in templates exist, so these fail only on the missing destination folder and on
  // ReportKind::None.
  EXPECT_FALSE(WriteReportSchema(builtIn, ReportKind::Detailed, "emb-01", 0, folder / "missing"));
  EXPECT_FALSE(WriteReportSchema(builtIn, ReportKind::None, "emb-01", 0, folder.path()));

  // A template source never leaves its folder.
  writeBytes(folder / "outside.sch", "[$DPI]\nx");
  std::filesystem::create_directory(folder / "inner");
  // A name that climbs out of the template folder is refused, though the file exists one level up.
  EXPECT_FALSE(FolderReportTemplates(folder / "inner").read("../outside.sch"));
}

TEST(ReportFiles, FailuresComeBackAsErrors) {
  TempFolder folder;
  ProductionHistoryData data = goldenData();
  // The error text names the file that could not be written.
  const WriteResult text = WriteReportText(data, ReportKind::Detailed, folder / "missing");
  EXPECT_FALSE(text);
  EXPECT_NE(text.error.find("emb-01.zvo"), std::string::npos) << text.error;
  EXPECT_FALSE(WriteReportText(data, ReportKind::None, folder.path()));
  const WriteResult csv = WriteReportCsv(data, ReportKind::Errors, folder / "missing" / "e.csv");
  EXPECT_FALSE(csv);
  EXPECT_FALSE(csv.error.empty());

  // An old file stays as it was when its replacement fails.
  writeBytes(folder / "old.csv", "old");
  // Read and search only, so the folder's entries can be read but not created.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // The mode may not block writes, for instance when the test runs with rights that ignore it, so
  // the probe decides whether the failure check can run.
  const bool readOnly = !std::ofstream(folder / "probe").is_open();
  if (readOnly) {
    EXPECT_FALSE(WriteReportCsv(data, ReportKind::Errors, folder / "old.csv"));
  }
  // Full rights again, so the old file can be read and the folder removed afterwards.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(readBytes(folder / "old.csv"), "old");
}

TEST(ReportFiles, CsvThroughALinkReplacesTheFileBehindIt) {
  TempFolder folder;
  ProductionHistoryData data = goldenData();
  std::filesystem::create_directory(folder / "kept");
  writeBytes(folder / "kept" / "breaks.csv", "old");
  // link.csv points at kept/breaks.csv in another folder.
  std::filesystem::create_symlink(folder / "kept" / "breaks.csv", folder / "link.csv");
  ASSERT_TRUE(WriteReportCsv(data, ReportKind::ThreadBreaks, folder / "link.csv"));
  // The link itself stays a link, and the new content lands in the file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.csv"));
  EXPECT_EQ(readBytes(folder / "kept" / "breaks.csv"), fixture("breaks.csv"));
}

// The templates that ship with the program describe the report texts: every line of the golden
// histories reads back through the schema made of them, and each view has its column titles.
TEST(ReportSchema, BuiltInTemplatesReadTheReportTexts) {
  TempFolder folder;
  const BuiltInReportTemplates templates;
  struct Case {
    ReportKind kind;
    std::size_t rows;
    std::vector<std::string> firstTitles;
    std::string firstValue;
  } cases[] = {
      {ReportKind::Detailed, 3, {"No.", "User ID.", "User Name"}, "1"},
      {ReportKind::Simple, 11, {"No.", "Power ON", "Power OFF"}, "1"},
      {ReportKind::ThreadBreaks, 3, {"Head No", "Needle 1", "Needle 2"}, "Head 1"},
      {ReportKind::Errors | ReportKind::ErrorLogView, 256, {"No.", "Error", "Date"}, "001"},
      {ReportKind::Errors, 256, {"Error Code", "Count", "No."}, "E-000"},
  };
  for (const auto& c : cases) {
    ProductionHistoryData data = goldenData();
    ASSERT_TRUE(WriteReportText(data, c.kind, folder.path()));
    // The schema is made with the history's needle count, so the break columns match the text that
    // was written.
    ASSERT_TRUE(WriteReportSchema(templates, c.kind, data.hostName, data.needleCount(), folder.path()));
    const auto schema = parseFixedWidthSchema(readBytes(folder / "emb-01.sch"), "emb-01.sch");
    ASSERT_FALSE(schema.error) << schema.error->Text();
    const auto table = readFixedWidthFile(folder / "emb-01.zvo", schema.schema);
    ASSERT_FALSE(table.error) << table.error->Text();
    EXPECT_EQ(table.table.rows.size(), c.rows) << int(c.kind);
    EXPECT_EQ(std::vector<std::string>(table.table.names.begin(), table.table.names.begin() + 3), c.firstTitles);
    EXPECT_EQ(table.table.rows.at(0).at(0), c.firstValue);
  }
  // The production text template is checked on its own, field by field.
  const auto edc = templates.read("$edc.sch");
  ASSERT_TRUE(edc);
  const auto schema = parseFixedWidthSchema(*edc, "$edc.sch");
  ASSERT_FALSE(schema.error);
  ASSERT_EQ(schema.schema.fields.size(), 6u);
  // Each offset is the previous offset plus its width: 0+6=6, 6+16=22, 22+18=40, 40+20=60,
  // 60+20=80.
  const std::size_t offsets[] = {0, 6, 22, 40, 60, 80};
  const std::size_t widths[] = {6, 16, 18, 20, 20, 20};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(schema.schema.fields[i].offset, offsets[i]);
    EXPECT_EQ(schema.schema.fields[i].width, widths[i]);
  }
}

TEST(ProposedCsvName, PrefixMachineAndDate) {
  // The name has a prefix for the kind, the cleaned machine name and a date part.
  struct Case {
    ReportKind kind;
    std::string machine;
    std::string clock;
    std::string name;
  } cases[] = {
      {ReportKind::Detailed, "ZV-1501", "2016/03/15 09:30:00", "ProductionReport-Standard_ZV-1501_20160315"},
      {ReportKind::Detailed | ReportKind::ArrangedCsv, "ZV-1501", "2016/03/15 09:30", "ProductionReport-Arranged_ZV-1501_20160315"},
      {ReportKind::Simple, "ZV", "2016/03/15 09:30", "StitchReport_ZV_20160315"},
      {ReportKind::ThreadBreaks, "ZV", "2016/03/15 09:30", "BreakReport_ZV_20160315"},
      {ReportKind::Errors | ReportKind::ErrorLogView, "ZV", "2016/03/15 09:30", "ErrorReport_ZV_20160315"},
      {ReportKind::Simple, "LINE/2", "15.03.2016 09:30", "StitchReport_LINE2_15.03.2016"},
      {ReportKind::Simple, "A\x01" "B\x7F" "C\x85", "2016/03/15", "StitchReport_A_B_C__20160315"},
      {ReportKind::Simple, "Z\xC9", "", "StitchReport_Z\xC3\x89_"},
      {ReportKind::Simple, "", "x\ty z", "StitchReport__x_y"},
  };
  for (const auto& c : cases) EXPECT_EQ(proposedCsvName(c.kind, c.machine, c.clock), c.name) << c.machine;
}

TEST(ArrangedCsv, SameJobRule) {
  // The base record; each case changes one copy of it and compares.
  const ProductionHistoryRecord base = job(1, 7, "ANNA", 12, "ROSE", 1, at(15, 9, 0), at(15, 9, 1));
  struct Case {
    const char* name;
    void (*change)(ProductionHistoryRecord&);
    bool same;
  } cases[] = {
      {"identical", [](ProductionHistoryRecord&) {}, true},
      {"other output and times", [](ProductionHistoryRecord& r) { r.output = 9, r.start.hour = 11; }, true},
      {"other user ID", [](ProductionHistoryRecord& r) { r.userId = 8; }, false},
      {"other design ID", [](ProductionHistoryRecord& r) { r.designId = 13; }, false},
      {"a byte after the design name's NUL", [](ProductionHistoryRecord& r) { r.designName[7] = 'x'; }, false},
      {"a byte after the user name's NUL", [](ProductionHistoryRecord& r) { r.userName[15] = 'x'; }, false},
  };
  for (const auto& c : cases) {
    ProductionHistoryRecord other = base;
    c.change(other);
    EXPECT_EQ(IsSameJob(base, other), c.same) << c.name;
  }
  ProductionHistoryRecord off = base;
  off.userId = 255;
  // A record with user ID 255 is never the same job, not even as itself.
  EXPECT_FALSE(IsSameJob(off, off));
}

}  // namespace

// A report saved over an older one, the process killed at each step of the write: the file is
// the old report or the whole new one, never a torn one; the next save of it leaves no
// temporary file beside it.
TEST(ReportFiles, AReportKilledAtEachStepIsOldOrWhole) {
  TempFolder folder;
  const auto file = folder / "report.csv";
  ProductionHistoryData data = goldenData();
  // A normal first save gives the full new content, kept as the expected whole file.
  ASSERT_TRUE(WriteReportCsv(data, ReportKind::Detailed, file));
  const std::string whole = readBytes(file);
  const std::string old = "an older report\r\n";
  // Each round kills the write one step later, until a run finishes without being killed.
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    // Each round starts from the old report again.
    writeBytes(file, old);
    const killtest::KillOutcome outcome =
        killtest::runKilledAtStep(step, [&] { (void)WriteReportCsv(data, ReportKind::Detailed, file); });
    ASSERT_NE(outcome, killtest::KillOutcome::Failed);
    const std::string left = readBytes(file);
    EXPECT_TRUE(left == old || left == whole) << left.size() << " bytes";
    // A save after the kill must give the whole new content, whatever state the kill left.
    ASSERT_TRUE(WriteReportCsv(data, ReportKind::Detailed, file));
    EXPECT_EQ(readBytes(file), whole);
    // No temporary file may be left beside the report after that save.
    EXPECT_EQ(killtest::temporaryNames(folder.path()), std::vector<std::string>{});
    if (outcome == killtest::KillOutcome::Finished) break;
  }
  // The write finished only after more than three kill points, so it was cut off at several
  // distinct steps.
  EXPECT_GT(step, 3);
}
