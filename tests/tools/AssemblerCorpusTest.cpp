#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/fuzz/AssemblerFuzz.h"

// The saved fuzz corpus replayed through the same checks the fuzzer runs.
TEST(AssemblerCorpus, EveryInputPassesTheFuzzChecks) {
  const std::filesystem::path corpus = std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/corpus";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(assembleAndCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        << entry.path().filename();
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}
