#pragma once
// Splits a path into folder (up to and including the last '/'), base name (up to the first
// following dot) and extension (the rest, which may hold further dots).

#include <optional>
#include <string>
#include <string_view>

class TuFileName {
 public:
  void SetPath(std::string_view path) {
    Clear();
    SplitPath(path);
  }
  void SplitPath(std::string_view path);

  // Folder + base name, then "." and the given extension, else "." and the held one.
  std::string MakePath(std::optional<std::string_view> extension = std::nullopt) const;
  // Length of MakePath() with no extension given.
  std::size_t PathLength() const { return MakePath().size(); }

  const std::optional<std::string>& GetFolder() const { return folder_; }
  const std::optional<std::string>& GetBaseName() const { return baseName_; }
  const std::optional<std::string>& GetExtension() const { return extension_; }

  // Exact, case-sensitive comparison.
  bool ExtensionIs(std::string_view text) const { return extension_ && *extension_ == text; }
  void SetExtension(std::string_view text) { extension_ = std::string(text); }
  void Clear() {
    folder_.reset();
    baseName_.reset();
    extension_.reset();
  }

 private:
  std::optional<std::string> folder_;
  std::optional<std::string> baseName_;
  std::optional<std::string> extension_;
};
