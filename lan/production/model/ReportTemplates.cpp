// The schema templates: built into the program (generated from the template files beside this
// unit) or read from a folder.
#include "lan/production/model/ReportTemplates.h"

#include "common/core/PlainFileName.h"
#include "common/core/RegularFile.h"
#include "lan/production/model/ReportTemplateBytes.h"

std::optional<std::string> BuiltInReportTemplates::read(std::string_view name) const {
  for (const BuiltInReportTemplate& entry : builtInReportTemplates())
    if (entry.name == name) return std::string(entry.bytes);
  return std::nullopt;
}

std::optional<std::string> FolderReportTemplates::read(std::string_view name) const {
  if (!isPlainFileName(name)) return std::nullopt;
  const RegularFileBytes file = readRegularFile(folder_ / std::string(name), SizeCap, OverCap::Refuse);
  if (!file) return std::nullopt;
  return std::string(file.bytes.begin(), file.bytes.end());
}
