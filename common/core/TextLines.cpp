/*
 * Joins lines into one CR LF text written through writeFileAtomically, and splits text into lines,
 * either from memory or from a regular file that readRegularFile refuses when it is over the cap;
 * the read status is passed on, and lines are filled only when it is Ok.
 */
#include "common/core/TextLines.h"

WriteResult writeCrLfTextFile(const std::filesystem::path& target, std::span<const std::string> lines) {
  std::string text;
  std::size_t size = 0;
  // Exact length, each line plus CR LF, reserved once.
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return writeFileAtomically(
      target, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> splitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Stopping once start reaches the end means a final line end adds no empty line: "a\n\n" gives
  // "a" and "".
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      std::string_view last = text.substr(start);
      // last is never empty here, because start is below the text's size.
      if (last.back() == '\r') last.remove_suffix(1);
      lines.emplace_back(last);
      break;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

TextFileLines readTextFileLines(const std::filesystem::path& path, std::uint64_t sizeCap) {
  TextFileLines result;
  const RegularFileBytes file = readRegularFile(path, sizeCap, OverCap::Refuse);
  result.status = file.status;
  if (file) {
    result.lines = splitTextLines(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
  }
  return result;
}
