#pragma once
// Text tables of fixed-width fields, read by a schema: each line of the file is one row, each
// field a range of columns. The schema is either built in by the caller or read from a schema
// text of the form
//
//   [name]
//   FILETYPE = FIXED
//   Field1 = Head,NUMBER,6,00,00          name, type, width, decimals, offset
//   Field2 = Production,NUMBER,16,00,06
//
// A row that does not fit the schema (shorter or longer than its fields reach, a number field
// that holds no number) is refused, and the error names the file, the line and the column (both
// from 1) where it goes wrong. Such a row either refuses the whole file or is left out while the
// other rows are read, as the caller chooses. Lines end with CR LF or LF; a last line without
// one counts.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FixedWidthField {
  enum class Type { Text, Number };
  std::string name;
  Type type = Type::Text;
  std::size_t offset = 0;  // first column, from 0
  std::size_t width = 0;
};

struct FixedWidthSchema {
  std::vector<FixedWidthField> fields;
  // The width of a row: where the last field ends.
  std::size_t RowWidth() const;
};

struct FixedWidthError {
  std::string file;
  std::size_t line = 0;    // from 1; 0: the file as a whole
  std::size_t column = 0;  // from 1; 0: the line as a whole
  std::string what;
  // "<file>, line 3, column 41: <what>"
  std::string Text() const;
};

struct FixedWidthTable {
  std::vector<std::string> names;               // the fields' names
  std::vector<std::vector<std::string>> rows;   // the fields' texts without their blanks
};

// What a row that does not fit does to the file it is in.
enum class FixedWidthRowFaults {
  RefuseFile,  // the file is refused at its first such row: no rows at all
  SkipRow,     // the row is left out and named in `skipped`; the other rows are read
};

struct FixedWidthReadResult {
  FixedWidthTable table;
  std::optional<FixedWidthError> error;  // set: the table is empty
  std::vector<FixedWidthError> skipped;  // the rows left out, in file order (SkipRow only)
  explicit operator bool() const { return !error.has_value(); }
};

// The largest file the reader takes.
inline constexpr std::uintmax_t FixedWidthFileLimit = 64u * 1024u * 1024u;

// Reads `text` (named `fileName` in errors) by `schema`.
FixedWidthReadResult readFixedWidthTable(std::string_view text, const FixedWidthSchema& schema,
                                         std::string_view fileName,
                                         FixedWidthRowFaults faults = FixedWidthRowFaults::RefuseFile);
// Reads the file at `path`; a file that cannot be read or is over the limit is an error too.
FixedWidthReadResult readFixedWidthFile(const std::filesystem::path& path, const FixedWidthSchema& schema,
                                        FixedWidthRowFaults faults = FixedWidthRowFaults::RefuseFile);

// A schema text as above; an error names the schema's line when it cannot be read (no fields,
// not FIXED, a field line that does not parse, fields that overlap).
struct FixedWidthSchemaResult {
  FixedWidthSchema schema;
  std::optional<FixedWidthError> error;
};
FixedWidthSchemaResult parseFixedWidthSchema(std::string_view text, std::string_view fileName);
// The schema file at `path`; a file that cannot be read or is over the limit is an error too.
FixedWidthSchemaResult readFixedWidthSchemaFile(const std::filesystem::path& path);
