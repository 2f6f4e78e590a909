/*
 * Splits a path into three optional parts and joins them again; SplitPath sets only the parts it
 * finds, so a part the new path lacks keeps its old value unless SetPath or Clear ran first.
 */
#include "common/core/TuFileName.h"

void TuFileName::SplitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::size_t start = 0;
  if (slash != std::string_view::npos) {
    folder_ = std::string(path.substr(0, slash + 1));
    start = slash + 1;
  }
  const std::string_view rest = path.substr(start);
  // The first dot after the last '/': "a/b.tar.gz" gives "a/", "b" and "tar.gz".
  const std::size_t dot = rest.find('.');
  baseName_ = std::string(rest.substr(0, dot));
  if (dot != std::string_view::npos) extension_ = std::string(rest.substr(dot + 1));
}

std::string TuFileName::MakePath(std::optional<std::string_view> extension) const {
  std::string out = folder_.value_or("") + baseName_.value_or("");
  if (extension) {
    out += '.';
    out += *extension;
  } else if (extension_) {
    out += '.';
    out += *extension_;
  }
  return out;
}
