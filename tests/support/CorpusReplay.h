#pragma once
// Replays a saved fuzz corpus (one input per file) through the checks its fuzz target runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

// `check` gives a description of what broke, or nothing when the input passed. Every file of
// the folder is one input; an empty or missing corpus fails.
inline void replayCorpus(const std::filesystem::path& corpus,
                         const std::function<std::optional<std::string>(const std::string&)>& check) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto broken = check(bytes);
    EXPECT_FALSE(broken) << entry.path().filename() << ": " << broken.value_or("");
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}
