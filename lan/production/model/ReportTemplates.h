#pragma once
// Where the schema templates of the production reports come from. The program reads the ones
// built into it; a folder source reads the same names from a folder (tests, or an installation
// that keeps its own).
//
// Templates: "$edc.sch" (the production text of the other machine types), "$DPI.sch" (detailed
// history), "$PRD.sch" (power-on periods), "$TBR.sch" (thread breaks: it must exist, the schema
// itself is generated), "$ELR1.sch" and "$ELR2.sch" (the two views of the error history). Each
// starts with its section line ("[$DPI]"); what follows it is copied into a machine's schema.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class ReportTemplateSource {
 public:
  virtual ~ReportTemplateSource() = default;
  // The template's bytes; nothing when there is no such template or it cannot be read.
  virtual std::optional<std::string> read(std::string_view name) const = 0;
};

// The templates that ship with the program.
class BuiltInReportTemplates final : public ReportTemplateSource {
 public:
  std::optional<std::string> read(std::string_view name) const override;
};

// Templates as files of one folder: only a plain name of the folder, only a regular file of at
// most 64 KiB.
class FolderReportTemplates final : public ReportTemplateSource {
 public:
  static constexpr std::uint64_t SizeCap = 64 * 1024;
  explicit FolderReportTemplates(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::optional<std::string> read(std::string_view name) const override;

 private:
  std::filesystem::path folder_;
};
