// The detail window's grid over real report files in a temporary folder: the report text read
// through the schema beside it (the generated thread-break schema byte for byte, a template-form
// schema with CR LF), rows that do not fit left out with file, line and column, and files that
// cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "common/widgets/ProductionTableModel.h"
#include "lan/production/ReportGrid.h"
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
const std::string ThreadBreakText = "    Head 1         1         2     65535     65538\r\n"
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
  writeBytes(folder / "m.sch", "[m]\r\nFiletype=Fixed\r\nCharSet=ascii\r\n\r\n"
                               "Field1=No,Float,10,00,00\r\n\r\n"
                               "Field2=User Name,Char,20,00,10\r\n");
  writeBytes(folder / "m.zvo", "         1          \xC9milie Dur\r\n"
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
  EXPECT_TRUE(load.problem.endsWith(QStringLiteral("(1 more lines were left out.)"))) << load.problem.toStdString();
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
