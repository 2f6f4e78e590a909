#pragma once
// A plain-text account of a design file: its kind and form, what the reader made of it
// (records, colour blocks, extent) and the sidecar fields. The developer tool prints it; tests
// and reviews compare designs through it.

#include <filesystem>
#include <string>

#include "common/formats/DesignReader.h"

struct DesignReportOptions {
  TapeDialect tapDialect = TapeDialect::Auto;
  bool listRecords = true;
  DesignReadContext context;  // default colours, the LAN program's rules
  // Where the sidecar is looked for; ByDriveKind needs context.volumes (nullptr: a fixed disk).
  SidecarPlacement placement = SidecarPlacement::BesideDesign;
  // The name of the reading rules in the "rules:" line ("LAN", "serial").
  std::string rulesName = "LAN";
};

std::string describeDesign(const std::filesystem::path& path, const DesignReportOptions& options = {});
