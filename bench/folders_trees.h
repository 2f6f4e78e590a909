#pragma once
// The trees the folder benchmarks walk, made once per run in a temporary folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"

class BenchTree {
 public:
  BenchTree() {
    root_ = makeBenchFolder();
  }
  ~BenchTree() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  BenchTree(const BenchTree&) = delete;
  BenchTree& operator=(const BenchTree&) = delete;
  const std::filesystem::path& root() const { return root_; }

  static void file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // One folder of designs: long names (each needs an alias) and 8.3 DST names with labels.
  static std::filesystem::path designFolder(const std::filesystem::path& root, int designs) {
    const std::filesystem::path folder = root / "designs";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < designs; ++i) {
      const std::string number = std::to_string(100000 + i).substr(1);
      if (i % 2) file(folder / ("Customer design " + number + ".tap"), "tap");
      else file(folder / ("D" + number + ".DST"), "LA:LABEL " + number + "       rest");
    }
    return folder;
  }

  // A tree of files in folders of 100: designs of every kind and other files among them.
  static std::filesystem::path searchTree(const std::filesystem::path& root, int files) {
    const std::filesystem::path tree = root / "tree";
    static const char* const extensions[] = {".tap", ".DST", ".dsb", ".txt", ".dsz", ".jpg"};
    for (int i = 0; i < files; ++i) {
      const std::filesystem::path folder = tree / ("group" + std::to_string(i / 1000)) / ("sub" + std::to_string(i / 100));
      if (i % 100 == 0) std::filesystem::create_directories(folder);
      file(folder / ("design" + std::to_string(i) + extensions[i % 6]), "x");
    }
    return tree;
  }

 private:
  std::filesystem::path root_;
};
