/*
 * Turns the production folder setting into paths inside it and creates its sub-folders on demand.
 * The constructor normalises the root once. Each path builder first checks exists(), and for names
 * taken from records it also checks isPlainFileName against the field size; if either check fails,
 * it returns nothing. Order file names and the pattern that finds them are built from the same
 * machine name, and isOrderFileOf keeps only the matches whose number part is all digits.
 */
#include "lan/production/model/ProductionFolder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "common/core/FolderListing.h"
#include "common/core/PlainFileName.h"
#include "common/protocol/transfer/ProductionRecords.h"

// Drops each slash that directly follows another, so "a///b" becomes "a/b"; a single leading slash
// is kept and backslashes are left unchanged.
std::string collapseDoubledSeparators(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

ProductionFolder::ProductionFolder(const std::filesystem::path& root)
    : root_(collapseDoubledSeparators(root.string())) {}

bool ProductionFolder::exists() const {
  if (root_.empty()) return false;
  std::error_code error;
  return std::filesystem::is_directory(root_, error);
}

std::filesystem::path ProductionFolder::folder(std::string_view name) const { return root_ / std::string(name); }

// symlink_status sees a link as itself, not as its target, so any existing entry other than a real
// directory gives nothing. The status is checked again after create_directory, so a directory that
// appeared in the meantime still counts.
std::optional<std::filesystem::path> ProductionFolder::ensureFolder(std::string_view name) const {
  if (!exists()) return std::nullopt;
  const std::filesystem::path sub = folder(name);
  std::error_code error;
  // A link standing where a sub-folder belongs is not taken for it.
  const auto status = std::filesystem::symlink_status(sub, error);
  if (std::filesystem::is_directory(status)) return sub;
  if (status.type() != std::filesystem::file_type::not_found) return std::nullopt;
  std::filesystem::create_directory(sub, error);
  if (error || !std::filesystem::is_directory(std::filesystem::symlink_status(sub, error))) return std::nullopt;
  return sub;
}

std::optional<std::string> ProductionFolder::orderFileName(std::string_view machineName, std::uint32_t sequenceNo) {
  if (!isPlainFileName(machineName, OrderInformation::MachineNameSize)) return std::nullopt;
  char number[16];
  // 42 gives "000042"; larger numbers keep all their digits, and 16 bytes hold the ten digits of
  // any uint32 plus the terminator.
  std::snprintf(number, sizeof number, "%06u", static_cast<unsigned>(sequenceNo));
  return std::string(machineName) + "_" + number + ".dat";
}

std::optional<std::string> ProductionFolder::orderFilesPattern(std::string_view machineName) {
  if (!isPlainFileName(machineName, OrderInformation::MachineNameSize)) return std::nullopt;
  return literalNamePattern(machineName) + "_*.dat";
}

// first is the index just past "<machine>_", and a name with nothing between there and ".dat" is
// refused. For "EMB", "EMB_2_000001.dat" leaves "2_000001", whose '_' fails the digit check.
bool ProductionFolder::isOrderFileOf(std::string_view fileName, std::string_view machineName) {
  const auto pattern = orderFilesPattern(machineName);
  if (!pattern || !matchesNamePattern(fileName, *pattern, NameCase::IgnoreAsciiCase)) return false;
  constexpr std::size_t Extension = 4;  // ".dat"
  const std::size_t first = machineName.size() + 1;
  if (fileName.size() <= first + Extension) return false;
  const std::string_view number = fileName.substr(first, fileName.size() - first - Extension);
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::filesystem::path> ProductionFolder::orderFile(std::string_view machineName,
                                                                 std::uint32_t sequenceNo) const {
  const auto name = orderFileName(machineName, sequenceNo);
  if (!name || !exists()) return std::nullopt;
  return folder(Orders) / *name;
}

std::optional<std::filesystem::path> ProductionFolder::designDataFile(std::string_view designNo) const {
  if (!isPlainFileName(designNo, DesignDataRecord::DesignNoSize) || !exists()) return std::nullopt;
  return folder(DesignData) / (std::string(designNo) + ".dat");
}

std::optional<std::filesystem::path> ProductionFolder::userThreadListFile() const {
  if (!exists()) return std::nullopt;
  return folder(CommonList) / std::string(UserThreadList::FileName);
}
