#pragma once
// The production folder (ProductControlFolder) and the names of everything production control
// keeps in it: the folder tree, the order files "Orders/<machine>_<number>.dat", the design
// records "DesignData/<design number>.dat", the machine files "MachineInfo/MacInfo_*.dat" and
// the user thread list "CommonList/UserThreadList.dat".
//
// Nothing outside the folder is ever named: a machine name or design number that becomes part
// of a file name must be one plain file name within its record field (isPlainFileName), or no
// path is made for it. Without the folder there is nothing: no paths into it, no folders made
// (the file-system root is never a stand-in for it). Sub-folders are made on demand, only
// while the folder itself exists.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class ProductionFolder {
 public:
  // The folders of the tree.
  static constexpr std::string_view InitializeData = "InitializeData";
  static constexpr std::string_view DbInit = "DB_INIT";
  static constexpr std::string_view Db = "DB";
  static constexpr std::string_view MachineInfo = "MachineInfo";
  static constexpr std::string_view CommonList = "CommonList";
  static constexpr std::string_view DesignData = "DesignData";
  static constexpr std::string_view DesignBmp = "DesignBMP";
  static constexpr std::string_view Orders = "Orders";
  static constexpr std::string_view Log = "Log";
  // Files.
  static constexpr std::string_view MasterList = "PRD_Master.db";
  static constexpr std::string_view MachineInfoPattern = "MacInfo_*.dat";
  // What the order feed reads machine records from: every "*.dat*" of MachineInfo.
  static constexpr std::string_view MachineRecordPattern = "*.dat*";
  static constexpr std::string_view OrderFilePattern = "*.dat";

  ProductionFolder() = default;
  // Doubled separators of the setting count as one ("a//b" is "a/b").
  explicit ProductionFolder(const std::filesystem::path& root);

  const std::filesystem::path& root() const { return root_; }
  // The folder is set and is a folder now.
  bool exists() const;

  // root/name (no check of the name: callers pass the folder names above).
  std::filesystem::path folder(std::string_view name) const;
  // Makes root/name when the root exists and the sub-folder is missing. The sub-folder when it
  // is there afterwards; nothing without the root or when it could not be made.
  std::optional<std::filesystem::path> ensureFolder(std::string_view name) const;

  // "<machine>_<number>.dat", the number with at least six digits ("%06d"; 1234567 keeps its
  // seven). Nothing for a machine name that is no plain file name of at most 16 bytes.
  static std::optional<std::string> orderFileName(std::string_view machineName, std::uint32_t sequenceNo);
  // The pattern "<machine>_*.dat" with the name taken literally; nothing for a name that is no
  // plain file name.
  static std::optional<std::string> orderFilesPattern(std::string_view machineName);
  // A name the pattern matched is an order file of that machine only when digits alone stand
  // between "<machine>_" and ".dat": "EMB_2_000001.dat" is machine "EMB_2"'s, never "EMB"'s.
  static bool isOrderFileOf(std::string_view fileName, std::string_view machineName);
  // Orders/<machine>_<number>.dat; nothing without the folder or for an unusable name.
  std::optional<std::filesystem::path> orderFile(std::string_view machineName, std::uint32_t sequenceNo) const;
  // DesignData/<design number>.dat; nothing without the folder or for a number that is no
  // plain file name within its 16-byte field.
  std::optional<std::filesystem::path> designDataFile(std::string_view designNo) const;
  // CommonList/UserThreadList.dat; nothing without the folder.
  std::optional<std::filesystem::path> userThreadListFile() const;

 private:
  std::filesystem::path root_;
};

// The one text form of doubled separators made single, for folder settings.
std::string collapseDoubledSeparators(std::string_view path);
