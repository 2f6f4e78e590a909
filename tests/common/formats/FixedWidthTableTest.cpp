// The fixed-width text-table reader: rows by a schema, rows that do not fit refused with file,
// line and column, schema texts, files on disk.
#include <gtest/gtest.h>

#include <string>

#include "common/formats/FixedWidthTable.h"
#include "common/formats/ProductionSummary.h"
#include "tests/support/TempFolder.h"

namespace {

// Fields at 0 (3 wide, a number) and 3 (5 wide, a text): rows of 8 characters.
FixedWidthSchema smallSchema() {
  return FixedWidthSchema{{{"No", FixedWidthField::Type::Number, 0, 3}, {"Name", FixedWidthField::Type::Text, 3, 5}}};
}

}  // namespace

TEST(FixedWidthTable, ReadsRowsByTheSchema) {
  const auto read = readFixedWidthTable("  1  abc\r\n 22ROSES\n333 x y ", smallSchema(), "list.txt");
  ASSERT_TRUE(read) << read.error->Text();
  EXPECT_EQ(read.table.names, (std::vector<std::string>{"No", "Name"}));
  ASSERT_EQ(read.table.rows.size(), 3u);
  EXPECT_EQ(read.table.rows[0], (std::vector<std::string>{"1", "abc"}));
  EXPECT_EQ(read.table.rows[1], (std::vector<std::string>{"22", "ROSES"}));
  EXPECT_EQ(read.table.rows[2], (std::vector<std::string>{"333", "x y"}));
  EXPECT_TRUE(readFixedWidthTable("", smallSchema(), "empty.txt").table.rows.empty());
}

// Each fault names the file, the line and the column (both from 1) where the row stops fitting.
TEST(FixedWidthTable, RowsThatDoNotFitAreRefusedWithFileLineAndColumn) {
  const struct {
    const char* text;
    std::size_t line;
    std::size_t column;
  } cases[] = {
      {"  1  abc\r\n  2  ab\r\n", 2, 8},        // one short: the last field's last column is missing
      {"  1  abc\r\n  2  abcd\r\n", 2, 9},      // one long: the first column past the fields
      {"  1  abc\r\n\r\n", 2, 1},               // an empty line
      {"  1  abc\r\n 2x  abc\r\n", 2, 3},       // a number field holding a letter
      {"  1  abc\r\n  2  abc\r\n- 3  abc", 3, 2},  // a sign without digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = readFixedWidthTable(c.text, smallSchema(), "$edc.zvo");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error->file, "$edc.zvo");
    EXPECT_EQ(read.error->line, c.line);
    EXPECT_EQ(read.error->column, c.column);
    EXPECT_TRUE(read.table.rows.empty()) << "a refused file gives no rows";
    EXPECT_EQ(read.error->Text().rfind("$edc.zvo, line " + std::to_string(c.line) + ", column " +
                                           std::to_string(c.column) + ": ",
                                       0),
              0u)
        << read.error->Text();
    // Read leaving such rows out: the same fault named, every other row kept.
    const auto kept = readFixedWidthTable(c.text, smallSchema(), "$edc.zvo", FixedWidthRowFaults::SkipRow);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept.skipped.size(), 1u);
    EXPECT_EQ(kept.skipped[0].line, c.line);
    EXPECT_EQ(kept.skipped[0].column, c.column);
    EXPECT_EQ(kept.table.rows.size(), c.line == 3 ? 2u : 1u);
    EXPECT_EQ(kept.table.rows[0], (std::vector<std::string>{"1", "abc"}));
  }
}

TEST(FixedWidthTable, ProductionTextReadsBackIntoSixColumns) {
  const std::string text = "     1             240                 5             30.0000            240.0000"
                           "            480.0000\r\n";
  const auto read = readFixedWidthTable(text, productionTextSchema({"Head", "Production", "Thread-break", "hr", "8",
                                                                    "16"}),
                                        "$edc.zvo");
  ASSERT_TRUE(read) << read.error->Text();
  ASSERT_EQ(read.table.rows.size(), 1u);
  EXPECT_EQ(read.table.rows[0],
            (std::vector<std::string>{"1", "240", "5", "30.0000", "240.0000", "480.0000"}));
  // A rate wider than its column shifts the line: refused at column 101.
  const auto shifted = readFixedWidthTable(text.substr(0, 100) + "0\r\n", productionTextSchema({}), "$edc.zvo");
  ASSERT_FALSE(shifted);
  EXPECT_EQ(shifted.error->column, 101u);
}

TEST(FixedWidthTable, SchemaTextGivesTheFields) {
  const std::string schema =
      "[host]\r\n"
      "FILETYPE = FIXED\r\n"
      "CHARSET = ascii\r\n"
      "Field1 = Head,NUMBER,6,00,00\r\n"
      "Field2 = Production,NUMBER,16,00,06\r\n"
      "Field3 = Note,CHAR,4,00,22\r\n";
  const auto parsed = parseFixedWidthSchema(schema, "host.sch");
  ASSERT_FALSE(parsed.error.has_value()) << parsed.error->Text();
  ASSERT_EQ(parsed.schema.fields.size(), 3u);
  EXPECT_EQ(parsed.schema.fields[1].name, "Production");
  EXPECT_EQ(parsed.schema.fields[1].offset, 6u);
  EXPECT_EQ(parsed.schema.fields[1].width, 16u);
  EXPECT_EQ(parsed.schema.fields[1].type, FixedWidthField::Type::Number);
  EXPECT_EQ(parsed.schema.fields[2].type, FixedWidthField::Type::Text);
  EXPECT_EQ(parsed.schema.RowWidth(), 26u);

  const struct {
    const char* text;
    std::size_t line;
  } bad[] = {
      {"[a]\nFILETYPE = VARYING\nField1 = A,NUMBER,6,00,00\n", 2},
      {"[a]\nFILETYPE = FIXED\nField1 = A,NUMBER\n", 3},
      {"[a]\nFILETYPE = FIXED\nField1 = A,NUMBER,x,00,00\n", 3},
      {"[a]\nFILETYPE = FIXED\nField1 = A,NUMBER,6,00,00\nField2 = B,NUMBER,6,00,05\n", 4},  // overlaps A
      {"[a]\nFILETYPE = FIXED\n", 0},                                                        // no fields
      {"[a]\nField1 = A,NUMBER,6,00,00\n", 0},                                               // not FIXED
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    const auto refused = parseFixedWidthSchema(b.text, "a.sch");
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->line, b.line);
    EXPECT_TRUE(refused.schema.fields.empty());
  }
}

TEST(FixedWidthTable, FilesOnDisk) {
  TempFolder folder;
  writeBytes(folder / "t.txt", "  1  abc\r\n");
  const auto read = readFixedWidthFile(folder / "t.txt", smallSchema());
  ASSERT_TRUE(read);
  EXPECT_EQ(read.table.rows.size(), 1u);
  const auto missing = readFixedWidthFile(folder / "none.txt", smallSchema());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error->file, "none.txt");
  EXPECT_EQ(missing.error->line, 0u);
}
