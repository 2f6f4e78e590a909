#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/AssemblerFuzz.h"

// The saved fuzz corpus replayed through the same checks the fuzzer runs.
TEST(AssemblerCorpus, EveryInputPassesTheFuzzChecks) {
  replayCorpus(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/corpus",
               [](const std::string& bytes) -> std::optional<std::string> {
                 if (assembleAndCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
                   return std::nullopt;
                 return "the checks failed";
               });
}
