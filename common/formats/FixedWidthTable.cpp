/*
 * Reads fixed-width text tables. A schema text of key = value lines, holding FILETYPE = FIXED and
 * FIELD entries of name, type, width, decimals and offset, becomes a list of fields. Each line of
 * a data file is then cut into those fields, trimmed, and its number fields checked. Both kinds of
 * file are read whole, up to FixedWidthFileLimit, before parsing. Errors carry the file, and a
 * line and column counted from 1, where 0 means none; by FixedWidthRowFaults, a faulty row either
 * ends the read with no rows or is dropped and kept in skipped.
 */
#include "common/formats/FixedWidthTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "common/core/Bytes.h"
#include "common/core/RegularFile.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Spaces and tabs go from both ends, a carriage return only from the end: " a\t\r" gives "a".
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The position (from 0) of the first character that keeps `text` from being a number
// ([-]digits[.digits][E[+-]digits]); text.size() when it is one.
std::size_t numberFault(std::string_view text) {
  // Example: "3.5x" stops at the x and gives 3.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // Neither whole nor fraction digits, as in "abc": the fault is where the scan stopped, here 0.
  if (digits == 0) return i;
  // An exponent needs a digit: in "2E+x" the fault is the x, at 3.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t first = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == first) return i;
  }
  return i;
}

FixedWidthError errorAt(std::string_view file, std::size_t line, std::size_t column, std::string what) {
  return FixedWidthError{std::string(file), line, column, std::move(what)};
}

// Splits `field` of `line` (one row without its line end); an error when it does not fit.
std::optional<FixedWidthError> readField(std::string_view line, const FixedWidthField& field, std::string_view file,
                                         std::size_t lineNumber, std::string& out) {
  // Only called on a line exactly RowWidth() long, which is at least offset + width, so the cut
  // always lies inside the line.
  const std::string_view raw = line.substr(field.offset, field.width);
  // Only spaces are trimmed here, not tabs.
  std::size_t lead = 0;
  while (lead < raw.size() && raw[lead] == ' ') ++lead;
  std::size_t end = raw.size();
  while (end > lead && raw[end - 1] == ' ') --end;
  const std::string_view value = raw.substr(lead, end - lead);
  // An empty number field is accepted and kept as an empty string.
  if (field.type == FixedWidthField::Type::Number && !value.empty()) {
    const std::size_t fault = numberFault(value);
    // The column counts from 1: offset 10, two leading spaces and "4x" (fault 1) give column 14.
    if (fault != value.size())
      return errorAt(file, lineNumber, field.offset + lead + fault + 1,
                     "the field " + field.name + " holds no number");
  }
  // Number fields are kept as their trimmed text; nothing is converted.
  out.assign(value);
  return std::nullopt;
}

// The whole of a file of up to the reader's limit; an error names the file as `name`. The bytes
// are read into room that is not zero-filled first.
std::optional<FixedWidthError> readWholeFile(const std::filesystem::path& path, std::string_view name, Bytes& text) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // Errors here have line and column 0, so Text() shows only the name and the message.
  if (error) return errorAt(name, 0, 0, error.message());
  // The size is checked first, so an oversized file is refused before any read.
  if (size > FixedWidthFileLimit)
    return errorAt(name, 0, 0, "the file is larger than " + std::to_string(FixedWidthFileLimit) + " bytes");
  RegularFileBytes read = readRegularFile(path, FixedWidthFileLimit, OverCap::Refuse);
  if (!read) return errorAt(name, 0, 0, "the file cannot be read");
  text = std::move(read.bytes);
  return std::nullopt;
}

// A view over the bytes without a copy; it lives only as long as `bytes`.
std::string_view textOf(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

}  // namespace

// The end of the field that reaches furthest, gaps included: fields at (0, 5) and (8, 3) give 11;
// no fields give 0.
std::size_t FixedWidthSchema::RowWidth() const {
  std::size_t width = 0;
  for (const FixedWidthField& field : fields) width = std::max(width, field.offset + field.width);
  return width;
}

std::string FixedWidthError::Text() const {
  std::string text = file;
  if (line > 0) text += ", line " + std::to_string(line);
  if (column > 0) text += ", column " + std::to_string(column);
  return text + ": " + what;
}

FixedWidthReadResult readFixedWidthTable(std::string_view text, const FixedWidthSchema& schema,
                                         std::string_view fileName, FixedWidthRowFaults faults) {
  FixedWidthReadResult result;
  // The names follow schema order, one for each field, whatever rows are read.
  for (const FixedWidthField& field : schema.fields) result.table.names.push_back(field.name);
  const std::size_t width = schema.RowWidth();
  // A row a line: the table's rows are placed once rather than moved as the table grows. No
  // more than rows of full width can fit, however many (empty) lines a bad file holds.
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  // Example: 100 bytes of text and width 9 reserve at most 100 / 10 + 1 = 11 rows, even with 100
  // newlines.
  result.table.rows.reserve(std::min(lines, text.size() / (std::max<std::size_t>(width, 1) + 1) + 1));
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  // A newline at the very end makes no empty last row; empty lines before it do, and fault as
  // short ones.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Lines ended by CR LF lose their CR too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    start = next;
    std::optional<FixedWidthError> fault;
    std::vector<std::string> row(schema.fields.size());
    // A row must be exactly the row width, padding spaces included. With width 11, a 7-character
    // line faults at column 8 and a 13-character one at column 12.
    if (line.size() != width) {
      // Short: the first column the fields need; long: the first column past them.
      fault = errorAt(fileName, lineNumber, std::min(line.size(), width) + 1,
                      line.size() < width ? "the line ends before its last field (" + std::to_string(width) +
                                                " characters)"
                                          : "the line is longer than its fields (" + std::to_string(width) +
                                                " characters)");
    }
    // Reading stops at the first field that faults.
    for (std::size_t f = 0; !fault && f < schema.fields.size(); ++f)
      fault = readField(line, schema.fields[f], fileName, lineNumber, row[f]);
    if (!fault) {
      result.table.rows.push_back(std::move(row));
    } else if (faults == FixedWidthRowFaults::SkipRow) {
      // The row is dropped, but line numbers still count it.
      result.skipped.push_back(std::move(*fault));
    } else {
      result.error = std::move(fault);
      // Rows read before the fault are dropped too, so an error always comes with an empty table.
      result.table.rows.clear();
      return result;
    }
  }
  return result;
}

FixedWidthReadResult readFixedWidthFile(const std::filesystem::path& path, const FixedWidthSchema& schema,
                                        FixedWidthRowFaults faults) {
  // Errors name the file only, not its folder.
  const std::string name = path.filename().string();
  FixedWidthReadResult result;
  Bytes text;
  if (auto error = readWholeFile(path, name, text)) {
    result.error = std::move(error);
    return result;
  }
  return readFixedWidthTable(textOf(text), schema, name, faults);
}

FixedWidthSchemaResult parseFixedWidthSchema(std::string_view text, std::string_view fileName) {
  FixedWidthSchemaResult result;
  bool fixed = false;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  // Captures lineNumber by reference, so the error names the line being read; it returns the
  // result with no fields.
  auto fail = [&](std::size_t column, std::string what) {
    result.schema.fields.clear();
    result.error = errorAt(fileName, lineNumber, column, std::move(what));
    return result;
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(start, end - start));
    // Past the last line, start goes beyond the text and the loop ends.
    start = end + 1;
    ++lineNumber;
    // Blank lines, section headers in brackets and lines starting with ';' are skipped.
    if (line.empty() || line.front() == '[' || line.front() == ';') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail(0, "a line without '='");
    std::string key(trimmed(line.substr(0, equals)));
    // Keys are matched without regard to case.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (key == "FILETYPE") {
      std::string type(value);
      std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
      if (type != "FIXED") return fail(0, "the table is not of fixed-width fields");
      fixed = true;
      continue;
    }
    // Other keys are ignored; any key beginning with FIELD is read as a field.
    if (!key.starts_with("FIELD")) continue;
    // name, type, width, decimals, offset
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Splits on every comma: "a,,b" gives three parts, the middle one empty.
    while (true) {
      const std::size_t comma = value.find(',', from);
      parts.push_back(trimmed(value.substr(from, comma == std::string_view::npos ? value.size() - from : comma - from)));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    // The decimals part (parts[3]) is required but never read.
    if (parts.size() < 5 || parts[0].empty()) return fail(0, "a field needs name, type, width, decimals and offset");
    // The whole part must be digits: from_chars into an unsigned value takes no sign, so "+5" and
    // "-1" fail.
    auto number = [](std::string_view part, std::size_t& out) {
      const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
      return error == std::errc() && end == part.data() + part.size();
    };
    FixedWidthField field;
    field.name = std::string(parts[0]);
    std::string type(parts[1]);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    // Any other type name is read as text.
    field.type = type == "NUMBER" || type == "FLOAT" || type == "LONGINT" || type == "BCD"
                     ? FixedWidthField::Type::Number
                     : FixedWidthField::Type::Text;
    // Widths lie in 1..65535 and offsets in 0..65535, so offset + width cannot overflow.
    if (!number(parts[2], field.width) || field.width == 0 || field.width > 65535)
      return fail(0, "the field " + field.name + " has no width");
    if (!number(parts[4], field.offset) || field.offset > 65535)
      return fail(0, "the field " + field.name + " has no offset");
    // Fields are half-open ranges: (0, 5) and (4, 3) overlap, (0, 5) and (5, 3) do not.
    for (const FixedWidthField& other : result.schema.fields)
      if (field.offset < other.offset + other.width && other.offset < field.offset + field.width)
        return fail(0, "the field " + field.name + " overlaps " + other.name);
    result.schema.fields.push_back(std::move(field));
  }
  // The checks below are about the whole file, so their errors carry no line.
  lineNumber = 0;
  // FILETYPE may come anywhere in the file, even after the fields.
  if (!fixed) return fail(0, "FILETYPE = FIXED is missing");
  if (result.schema.fields.empty()) return fail(0, "the schema has no fields");
  return result;
}

FixedWidthSchemaResult readFixedWidthSchemaFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  Bytes text;
  if (auto error = readWholeFile(path, name, text)) {
    FixedWidthSchemaResult result;
    result.error = std::move(error);
    return result;
  }
  return parseFixedWidthSchema(textOf(text), name);
}
