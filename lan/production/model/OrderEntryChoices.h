#pragma once
// What the order registration dialog offers: the designs registered for production (the
// records "DesignData/<designNo>.dat" with their sewing time per piece), and the preview
// picture of a design, "DesignBMP/<designNo>.bmp" found in any letter case.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lan/production/model/ProductionFolder.h"

struct DesignChoice {
  // The record's file name without ".dat": the number the order feed looks the record up by.
  std::string designNo;
  std::int32_t sewingMinutes = 0;  // one piece
};

// The registered designs, sorted by number. Files larger than a record, unreadable files and
// names that are no design number (more than 15 bytes) are left out; none without the folder.
std::vector<DesignChoice> listDesignChoices(const ProductionFolder& folder);

// DesignBMP/<designNo>.bmp, the extension and the number in any letter case; none when there
// is no such regular file or the number is no plain file name.
std::optional<std::filesystem::path> findDesignPicture(const ProductionFolder& folder,
                                                       std::string_view designNo);
