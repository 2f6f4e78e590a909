/*
 * Offers the order registration dialog the design records of the production folder's DesignData
 * folder and finds a design's preview picture in DesignBMP in any letter case. listDesignChoices
 * keeps each ".dat" record that the folder maps back to the same file name, reads its sewing
 * minutes and sorts by number. findDesignPicture gathers case-insensitive matches and prefers the
 * exact spelling. A folder that cannot be listed gives an empty result.
 */
#include "lan/production/model/OrderEntryChoices.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "common/protocol/transfer/ProductionRecords.h"

namespace fs = std::filesystem;

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast through unsigned char keeps bytes above 0x7F valid arguments for std::tolower.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The whole record, when the file is a regular file no larger than one.
std::optional<Bytes> readRecordFile(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const auto size = fs::file_size(file, error);
  // A size error or a file larger than one record is left out; an empty file passes and gives an
  // empty record.
  if (error || size > DesignDataRecord::Size) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return bytes;
}

}  // namespace

std::vector<DesignChoice> listDesignChoices(const ProductionFolder& folder) {
  std::vector<DesignChoice> choices;
  if (!folder.exists()) return choices;
  std::error_code error;
  fs::directory_iterator entries(folder.folder(ProductionFolder::DesignData), error);
  if (error) return choices;
  for (const fs::directory_entry& entry : entries) {
    const fs::path& path = entry.path();
    if (path.extension() != ".dat") continue;
    const std::string number = path.stem().string();
    // A stem as long as the record's number field or longer cannot be stored in an order.
    if (number.empty() || number.size() >= DesignDataRecord::DesignNoSize) continue;
    // Only a record the order feed will find under this number.
    const auto expected = folder.designDataFile(number);
    // When designDataFile names a different file for this number, the feed would read that file,
    // not this one, so this one is not offered.
    if (!expected || expected->filename() != path.filename()) continue;
    const auto bytes = readRecordFile(path);
    if (!bytes) continue;
    choices.push_back({number, DesignDataRecord::read(*bytes).sewingMinutes});
  }
  std::sort(choices.begin(), choices.end(),
            [](const DesignChoice& a, const DesignChoice& b) { return a.designNo < b.designNo; });
  return choices;
}

std::optional<fs::path> findDesignPicture(const ProductionFolder& folder, std::string_view designNo) {
  if (!folder.exists() || designNo.empty() || !folder.designDataFile(designNo)) return std::nullopt;
  const std::string wanted = lower(std::string(designNo) + ".bmp");
  std::error_code error;
  fs::directory_iterator entries(folder.folder(ProductionFolder::DesignBmp), error);
  if (error) return std::nullopt;
  // The exact spelling first, then any other spelling in name order.
  std::vector<fs::path> matches;
  for (const fs::directory_entry& entry : entries) {
    if (lower(entry.path().filename().string()) != wanted) continue;
    std::error_code kind;
    if (entry.is_regular_file(kind)) matches.push_back(entry.path());
  }
  if (matches.empty()) return std::nullopt;
  // Name order is byte order: for "A1" with "a1.BMP" and "a1.bmp" but no "A1.bmp", "a1.BMP" sorts
  // first and is returned.
  std::sort(matches.begin(), matches.end());
  const std::string exact = std::string(designNo) + ".bmp";
  for (const fs::path& match : matches)
    if (match.filename() == exact) return match;
  return matches.front();
}
