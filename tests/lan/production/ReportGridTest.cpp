// The detail window's grid over real report files in a temporary folder: the report text read
// through the schema beside it (the generated thread-break schema byte for byte, a template-form
// schema with CR LF), rows that do not fit left out with file, line and column, and files that
// cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/protocol/MachineLog.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/production/ReportGrid.h"
#include "lan/production/model/ProductionReports.h"
#include "tests/support/TempFolder.h"

namespace {

std::string padded33(std::string line) {
  line.resize(33, ' ');
  return line;
}

// The thread-break schema of 3 needles as the system writes it: LF only, field lines padded to
// 33 characters, each followed by an empty line, then the Total field at 10 x 3 + 10.
std::string threadBreakSchema() {
  return "[VXA2-01]\n"
         "Filetype=Fixed \n"
         "CharSet=ascii \n" +
         padded33("Field1=Head No,Char,10,00,00") + "\n\n" + padded33("Field2=Needle 1,Float,10,00,10") + "\n\n" +
         padded33("Field3=Needle 2,Float,10,00,20") + "\n\n" + padded33("Field4=Needle 3,Float,10,00,30") + "\n\n" +
         "Field5=Total,Float,10,00,40\n";
}

// Two heads and the Total line, 50 characters each, CR LF.
const std::string ThreadBreakText =
    "    Head 1         1         2     65535     65538\r\n"
    "    Head 2        10         0         7        17\r\n"
    "     Total        11         2     65542     65555\r\n";

std::vector<std::string> rowOf(const ProductionTableModel& model, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < model.columnCount(); ++c) cells.push_back(model.index(row, c).data().toString().toStdString());
  return cells;
}

std::vector<std::string> titlesOf(const ProductionTableModel& model) {
  std::vector<std::string> titles;
  for (int c = 0; c < model.columnCount(); ++c)
    titles.push_back(model.headerData(c, Qt::Horizontal).toString().toStdString());
  return titles;
}

}  // namespace

TEST(ReportGrid, ReportTextReadBackWithTheSchemasColumns) {
  TempFolder folder;
  writeBytes(folder / "VXA2-01.sch", threadBreakSchema());
  writeBytes(folder / "VXA2-01.zvo", ThreadBreakText);
  ProductionTableModel grid;
  const ReportGridLoad load = LoadReportGrid(grid, folder / "VXA2-01.zvo");
  EXPECT_TRUE(load.shown);
  EXPECT_TRUE(load.problem.isEmpty()) << load.problem.toStdString();
  EXPECT_EQ(titlesOf(grid), (std::vector<std::string>{"Head No", "Needle 1", "Needle 2", "Needle 3", "Total"}));
  ASSERT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(rowOf(grid, 0), (std::vector<std::string>{"Head 1", "1", "2", "65535", "65538"}));
  EXPECT_EQ(rowOf(grid, 2), (std::vector<std::string>{"Total", "11", "2", "65542", "65555"}));
  EXPECT_EQ(grid.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable, Qt::NoItemFlags);
  // Nothing else is made beside the two files, and they stay as they were.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
  EXPECT_EQ(readBytes(folder / "VXA2-01.zvo"), ThreadBreakText);
}

// A template-form schema with CR LF line ends and a text field; 8-bit names show as Latin-1.
TEST(ReportGrid, TemplateFormSchemaAndEightBitNames) {
  TempFolder folder;
  writeBytes(folder / "m.sch",
             "[m]\r\nFiletype=Fixed\r\nCharSet=ascii\r\n\r\n"
             "Field1=No,Float,10,00,00\r\n\r\n"
             "Field2=User Name,Char,20,00,10\r\n");
  writeBytes(folder / "m.zvo",
             "         1          \xC9milie Dur\r\n"
             "        12    OPERATOR-SIXTEEN\r\n");
  ProductionTableModel grid;
  const ReportGridLoad load = LoadReportGrid(grid, folder / "m.zvo");
  ASSERT_TRUE(load.shown);
  EXPECT_TRUE(load.problem.isEmpty()) << load.problem.toStdString();
  EXPECT_EQ(titlesOf(grid), (std::vector<std::string>{"No", "User Name"}));
  ASSERT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(grid.index(0, 1).data().toString(), QString::fromUtf8("\xC3\x89milie Dur"));
  EXPECT_EQ(rowOf(grid, 1), (std::vector<std::string>{"12", "OPERATOR-SIXTEEN"}));
}

// A line that does not fit is left out and named by file, line and column; the others show.
TEST(ReportGrid, LinesThatDoNotFitAreNamedAndTheOthersShown) {
  const struct {
    std::string text;
    int rows;
    std::string problem;
  } cases[] = {
      {"    Head 1         1         2     65535     65538\r\n"
       "    Head 2        10         0         7\r\n"  // cut short
       "     Total        11         2     65542     65555\r\n",
       2, "VXA2-01.zvo, line 2, column 41: "},
      {"    Head 1         1         2     65535     65538\r\n"
       "    Head 2        10         0         7        17\r\n"
       "     Total        11         2     6554212345678901\r\n",  // a value longer than its column
       2, "VXA2-01.zvo, line 3, column 51: "},
      {"    Head 1         1        x2     65535     65538\r\n"  // no number under Needle 2
       "    Head 2        10         0         7        17\r\n"
       "     Total\r\n",
       1, "VXA2-01.zvo, line 1, column 29: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    TempFolder folder;
    writeBytes(folder / "VXA2-01.sch", threadBreakSchema());
    writeBytes(folder / "VXA2-01.zvo", c.text);
    ProductionTableModel grid;
    const ReportGridLoad load = LoadReportGrid(grid, folder / "VXA2-01.zvo");
    EXPECT_TRUE(load.shown);
    EXPECT_EQ(grid.rowCount(), c.rows);
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(load.problem.toStdString().rfind(c.problem, 0), 0u) << load.problem.toStdString();
  }
  TempFolder folder;
  writeBytes(folder / "VXA2-01.sch", threadBreakSchema());
  writeBytes(folder / "VXA2-01.zvo", "x\r\n" + ThreadBreakText + "y\r\n");
  ProductionTableModel grid;
  const ReportGridLoad load = LoadReportGrid(grid, folder / "VXA2-01.zvo");
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_TRUE(load.problem.startsWith(QStringLiteral("VXA2-01.zvo, line 1, column 2: "))) << load.problem.toStdString();
  EXPECT_TRUE(load.problem.endsWith(QStringLiteral("Lines left out: 2."))) << load.problem.toStdString();
}

// A schema or text that cannot be read shows nothing new: the grid keeps what it showed.
TEST(ReportGrid, FilesThatCannotBeReadKeepTheGrid) {
  TempFolder folder;
  writeBytes(folder / "VXA2-01.sch", threadBreakSchema());
  writeBytes(folder / "VXA2-01.zvo", ThreadBreakText);
  ProductionTableModel grid;
  ASSERT_TRUE(LoadReportGrid(grid, folder / "VXA2-01.zvo").shown);
  const struct {
    std::string name;  // the report text; its schema is the same name with ".sch"
    std::string schema;
    bool writeText;
    std::string problem;
  } cases[] = {
      {"nosch.zvo", "", true, "nosch.sch"},
      {"notext.zvo", threadBreakSchema(), false, "notext.zvo"},
      {"varying.zvo", "[varying]\nFiletype=Varying\nField1=A,Char,1,00,00\n", true, "varying.sch, line 2"},
      {"nofields.zvo", "[nofields]\nFiletype=Fixed \nCharSet=ascii \n", true, "nofields.sch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.schema.empty()) writeBytes(folder / (c.name.substr(0, c.name.size() - 4) + ".sch"), c.schema);
    if (c.writeText) writeBytes(folder / c.name, ThreadBreakText);
    const ReportGridLoad load = LoadReportGrid(grid, folder / c.name);
    EXPECT_FALSE(load.shown);
    EXPECT_EQ(load.problem.toStdString().rfind(c.problem, 0), 0u) << load.problem.toStdString();
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(rowOf(grid, 0)[0], "Head 1");
  }
}

namespace {

HistoryTimestamp stamp(int day, int hour, int minute, int second) {
  HistoryTimestamp t;
  t.century = 20;
  t.yearInCentury = 16;
  t.month = 3;
  t.day = static_cast<std::uint8_t>(day);
  t.hour = static_cast<std::uint8_t>(hour);
  t.minute = static_cast<std::uint8_t>(minute);
  t.second = static_cast<std::uint8_t>(second);
  return t;
}

// Writes the kind's report text and schema for the machine "VXA2-01" as the detail window does,
// then shows them in a grid.
struct WrittenReport {
  ProductionTableModel grid;
  ReportGridLoad load;
};

void writeAndShow(WrittenReport& out, ProductionHistoryData& data, ReportKind kind, const TempFolder& folder) {
  ASSERT_TRUE(WriteReportText(data, kind, folder.path()));
  ASSERT_TRUE(WriteReportSchema(BuiltInReportTemplates(), kind, "VXA2-01", data.needleCount(), folder.path()));
  out.load = LoadReportGrid(out.grid, folder / machineFileName("VXA2-01", MachineFileKind::ReportText));
}

}  // namespace

// Each history as the window writes it reads back whole through the schema written beside it.
TEST(ReportGrid, WrittenReportsOfEveryHistoryReadBack) {
  ProductionHistoryData data;
  data.hostName = "VXA2-01";
  data.setReportedMachineName(Bytes{'V', 'X', 'A', '2'});
  ProductionHistoryRecord& job = data.record(0);
  job.number = 1;
  job.userId = 7;
  job.userName = {0xC9, 'M', 'I', 'L', 'E'};
  job.designId = 42;
  job.output = 12;
  job.designName = {'R', 'O', 'S', 'E'};
  job.stitches = 12345;
  job.start = stamp(15, 9, 30, 0);
  job.end = stamp(15, 10, 45, 30);  // 75.5 minutes
  job.pauseSeconds = 300;
  ProductionHistoryRecord& off = data.record(1);
  off.number = 2;
  off.userId = 255;
  off.start = stamp(15, 11, 0, 0);
  off.end = stamp(15, 11, 30, 15);
  data.setRecordCount(2);
  data.power[0] = PowerHistoryEntry{stamp(15, 8, 0, 0), stamp(15, 17, 0, 0), 1000};
  data.setBreakShape(2, 3);
  data.breakCounts[0] = 1;
  data.breakCounts[16 + 2] = 7;
  data.errorCodes[0] = 12;
  data.errorTimes[0] = stamp(16, 7, 5, 0);
  data.errorCounts[12] = 3;

  TempFolder folder;
  {
    WrittenReport report;
    writeAndShow(report, data, ReportKind::Detailed, folder);
    EXPECT_TRUE(report.load.shown);
    EXPECT_TRUE(report.load.problem.isEmpty()) << report.load.problem.toStdString();
    ASSERT_EQ(report.grid.columnCount(), 22);
    ASSERT_EQ(report.grid.rowCount(), 2);
    const std::vector<std::string> row = rowOf(report.grid, 0);
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(report.grid.index(0, 2).data().toString(), QString::fromUtf8("\xC3\x89MILE"));
    EXPECT_EQ(row[8], "2016/03/15 09:30:00");
    EXPECT_EQ(row[10], "75.50");
    EXPECT_EQ(row[16], "93.38%");  // 70.5 / 75.5
    // 10:45:30 to 11:00:00; the text writes "14.50," and the grid shows the minutes alone.
    EXPECT_EQ(row[21], "14.50");
    const std::vector<std::string> power = rowOf(report.grid, 1);
    EXPECT_EQ(power[1], "");
    EXPECT_EQ(power[13], "2016/03/15 11:00:00");
    EXPECT_EQ(power[15], "30.25");
  }
  {
    WrittenReport report;
    writeAndShow(report, data, ReportKind::Simple, folder);
    EXPECT_TRUE(report.load.problem.isEmpty()) << report.load.problem.toStdString();
    ASSERT_EQ(report.grid.rowCount(), 11);
    EXPECT_EQ(rowOf(report.grid, 0),
              (std::vector<std::string>{"1", "2016/03/15 08:00:00", "2016/03/15 17:00:00", "1000"}));
    EXPECT_EQ(rowOf(report.grid, 10)[0], "Total");
  }
  {
    WrittenReport report;
    writeAndShow(report, data, ReportKind::ThreadBreaks, folder);
    EXPECT_TRUE(report.load.problem.isEmpty()) << report.load.problem.toStdString();
    EXPECT_EQ(titlesOf(report.grid),
              (std::vector<std::string>{"Head No", "Needle 1", "Needle 2", "Needle 3", "Total"}));
    ASSERT_EQ(report.grid.rowCount(), 3);
    EXPECT_EQ(rowOf(report.grid, 1), (std::vector<std::string>{"Head 2", "0", "0", "7", "7"}));
    EXPECT_EQ(rowOf(report.grid, 2), (std::vector<std::string>{"Total", "1", "0", "7", "8"}));
  }
  for (const ReportKind view : {ReportKind::None, ReportKind::ErrorLogView}) {
    WrittenReport report;
    writeAndShow(report, data, ReportKind::Errors | view, folder);
    EXPECT_TRUE(report.load.problem.isEmpty()) << report.load.problem.toStdString();
    ASSERT_EQ(report.grid.rowCount(), 256);
    ASSERT_EQ(report.grid.columnCount(), 5);
    // Both views show the log entry and the count of each line, in their own order.
    std::vector<std::string> first = rowOf(report.grid, 0);
    std::vector<std::string> thirteenth = rowOf(report.grid, 12);
    std::sort(first.begin(), first.end());
    std::sort(thirteenth.begin(), thirteenth.end());
    EXPECT_EQ(first, (std::vector<std::string>{"0", "001", "2016/03/16 07:05:00", "E-000", "E-012"}));
    EXPECT_EQ(thirteenth, (std::vector<std::string>{"", "", "", "3", "E-012"}));
  }
}

// The hand-written report texts of the production fixtures read through their schemas: the
// thread-break schema as written out by hand, the detailed one from the shipped template.
TEST(ReportGrid, HandWrittenReportTextsReadBack) {
  const std::filesystem::path fixtures = std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tests/fixtures/production";
  TempFolder folder;
  writeBytes(folder / "emb-01.zvo", readBytes(fixtures / "breaks.zvo"));
  writeBytes(folder / "emb-01.sch", readBytes(fixtures / "breaks-3.sch"));
  ProductionTableModel breaks;
  const ReportGridLoad breaksLoad = LoadReportGrid(breaks, folder / "emb-01.zvo");
  EXPECT_TRUE(breaksLoad.problem.isEmpty()) << breaksLoad.problem.toStdString();
  ASSERT_EQ(breaks.rowCount(), 3);
  EXPECT_EQ(rowOf(breaks, 0), (std::vector<std::string>{"Head 1", "1", "0", "65535", "65536"}));

  writeBytes(folder / "emb-01.zvo", readBytes(fixtures / "detailed.zvo"));
  ASSERT_TRUE(WriteReportSchema(BuiltInReportTemplates(), ReportKind::Detailed, "emb-01", 0, folder.path()));
  ProductionTableModel detailed;
  const ReportGridLoad load = LoadReportGrid(detailed, folder / "emb-01.zvo");
  EXPECT_TRUE(load.problem.isEmpty()) << load.problem.toStdString();
  ASSERT_EQ(detailed.rowCount(), 3);
  ASSERT_EQ(detailed.columnCount(), 22);
  EXPECT_EQ(rowOf(detailed, 0)[16], "80.00%");
  EXPECT_EQ(rowOf(detailed, 0)[21], "5.00");  // "5.00," in the text
  EXPECT_EQ(rowOf(detailed, 1)[15], "90.50");
  EXPECT_EQ(rowOf(detailed, 2)[17], "100.00%");
  EXPECT_EQ(rowOf(detailed, 2)[18], "");  // no productivity for a job of no duration
}
