#pragma once
// The schema templates built into the program: their bytes as the template files beside this
// unit hold them, generated into a source when the program is built.

#include <span>
#include <string_view>

struct BuiltInReportTemplate {
  std::string_view name;   // "$DPI.sch"
  std::string_view bytes;  // the whole file, its section line first
};

std::span<const BuiltInReportTemplate> builtInReportTemplates();
