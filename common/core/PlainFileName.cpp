/*
 * Checks each refusal rule in turn; a name passes only when none of them applies.
 */
#include "common/core/PlainFileName.h"

#include <algorithm>

bool isPlainFileName(std::string_view name, std::size_t maxLength) {
  if (name.empty() || name == ".") return false;
  if (maxLength != 0 && name.size() > maxLength) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Cast to unsigned so bytes of 0x80 and above, negative as char, are not read as control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
  });
}
