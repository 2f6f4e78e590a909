#pragma once
// Design kind by extension, case-insensitive: 1 tap, 2 dst, 3 dsb, 4 dsz, 0 anything else.
// Stands in for the shared decision until the formats library provides it.

#include <string_view>

namespace folders {

inline int designKindOfName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || fileName.size() - dot != 4) return 0;
  char e[3];
  for (int i = 0; i < 3; ++i) {
    char c = fileName[dot + 1 + static_cast<std::size_t>(i)];
    e[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::string_view extension(e, 3);
  if (extension == "tap") return 1;
  if (extension == "dst") return 2;
  if (extension == "dsb") return 3;
  if (extension == "dsz") return 4;
  return 0;
}

}  // namespace folders
