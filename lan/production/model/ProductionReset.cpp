/*
 * ResetProductionData runs the reset as a fixed sequence of steps over the production folder's
 * subfolders, and copyWhole does each single file copy. Both append a text to the one `failures`
 * list that the result carries; nothing throws and no step checks an earlier step's outcome. The
 * machine table is built from the MachineInfo files as they stand after the factory copies of step
 * 2.
 */
#include "lan/production/model/ProductionReset.h"

#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/FolderListing.h"
#include "common/core/RegularFile.h"
#include "common/protocol/transfer/ProductionRecords.h"

namespace {

// Factory files are small; anything larger than this is no factory file.
constexpr std::uint64_t MaximumCopiedSize = 64ull * 1024 * 1024;

// Errors go into the error code instead of throwing, so a path that cannot be examined counts as
// no folder.
bool folderAt(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// A missing source or target folder skips the copy silently and adds no failure. A source over 64
// MiB is refused and reported, not truncated.
void copyWhole(const std::filesystem::path& from, const std::filesystem::path& to, std::vector<std::string>& failures) {
  if (!folderAt(from.parent_path()) || !folderAt(to.parent_path())) return;
  const RegularFileBytes read = readRegularFile(from, MaximumCopiedSize, OverCap::Refuse);
  if (!read) {
    failures.push_back("cannot read " + from.string() + ": " + std::string(fileReadStatusName(read.status)));
    return;
  }
  const WriteResult written = writeFileAtomically(to, read.bytes);
  if (!written) failures.push_back("cannot write " + to.string() + ": " + written.error);
}

}  // namespace

ProductionResetResult ResetProductionData(const ProductionFolder& folder) {
  ProductionResetResult result;
  if (!folder.exists()) return result;
  // Both folders are ensured before either is checked, so failing to make one does not stop the
  // other being made.
  const auto initial = folder.ensureFolder(ProductionFolder::InitializeData);
  const auto machineInfo = folder.ensureFolder(ProductionFolder::MachineInfo);
  if (!initial) result.failures.push_back("cannot make " + folder.folder(ProductionFolder::InitializeData).string());
  if (!machineInfo) result.failures.push_back("cannot make " + folder.folder(ProductionFolder::MachineInfo).string());

  // 2. The factory machine files.
  if (initial && machineInfo) {
    for (const std::string& name :
         listFolder(*initial, ProductionFolder::MachineInfoPattern, ListedKind::Files, NameCase::IgnoreAsciiCase).names)
      copyWhole(*initial / name, *machineInfo / name, result.failures);
  }

  // 3. The machine table.
  if (machineInfo) {
    for (const std::string& name :
         listFolder(*machineInfo, ProductionFolder::MachineInfoPattern, ListedKind::Files, NameCase::IgnoreAsciiCase)
             .names) {
      // Reading is capped at one record's size, so a longer file gives its first record rather
      // than being refused.
      const RegularFileBytes read = readRegularFile(*machineInfo / name, MachineInfoRecord::Size, OverCap::ReadUpToCap);
      if (!read) {
        result.failures.push_back("cannot read " + (*machineInfo / name).string());
        continue;
      }
      result.machineTable.push_back(MachineInfoRecord::read(read.bytes).machineName);
    }
  }

  // 4. The lists and the database files.
  const auto copyInto = [&](std::string_view fromFolder, std::string_view toFolder, std::string_view name) {
    // Paths come from folder.folder even when ensureFolder failed in step 1, so such copies fall
    // to copyWhole's folder check.
    copyWhole(folder.folder(fromFolder) / std::string(name), folder.folder(toFolder) / std::string(name), result.failures);
  };
  copyInto(ProductionFolder::InitializeData, ProductionFolder::CommonList, UserThreadList::FileName);
  copyInto(ProductionFolder::InitializeData, ProductionFolder::CommonList, "ZorvoFrameList.dat");
  for (std::string_view name : {"Material.xml", "History.xml", "Orders.xml", "Setup.xml"})
    copyInto(ProductionFolder::DbInit, ProductionFolder::Db, name);

  // 5. The scheduled orders.
  const std::filesystem::path orders = folder.folder(ProductionFolder::Orders);
  for (const std::string& name : listFolder(orders, ProductionFolder::OrderFilePattern, ListedKind::Files, NameCase::IgnoreAsciiCase).names) {
    std::error_code error;
    // remove returns false without an error when the file is already gone, and only a real error
    // is reported.
    if (!std::filesystem::remove(orders / name, error) && error)
      result.failures.push_back("cannot delete " + (orders / name).string() + ": " + error.message());
  }
  return result;
}
