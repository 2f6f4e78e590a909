/*
 * Tests the LAN settings readers and writers over a MemorySettingsStore: how the port, child mode
 * and needle count fall back or are clamped when the stored text is missing or bad, how truth
 * values are read, and that the start pattern path is removed once taken.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/core/LanSettings.h"

using namespace LanSettings;

// A stored port must be a whole number in 1..65535. Anything else, such as 0, 65536, a negative or
// trailing letters, gives the default 7891.
TEST(LanSettings, PortAndModeFallBackToDefaults) {
  struct Case {
    const char* stored;  // nullptr: missing
    int port;
  } cases[] = {{"7895", 7895},   {"abc", 7891},   {nullptr, 7891}, {"70000", 7891}, {"0", 7891},
               {"7900", 7900},   {"7891x", 7891}, {"-1", 7891},
               // A stored port is used as it is, outside the range the dialog lets one type too.
               {"7890", 7890},   {"7901", 7901},  {"1", 1},        {"65535", 65535}, {"65536", 7891}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    MemorySettingsStore store;
    if (c.stored) store.writeText(EthPortNumber.section, EthPortNumber.name, c.stored);
    EXPECT_EQ(readPort(store), c.port);
  }

  // Child mode accepts only 0 and 1; any other text reads as 0.
  struct ModeCase {
    const char* stored;
    int mode;
  } modes[] = {{"0", 0}, {"1", 1}, {"2", 0}, {"-1", 0}, {"x", 0}};
  for (const auto& c : modes) {
    SCOPED_TRACE(c.stored);
    MemorySettingsStore store;
    store.writeText(ChildMode.section, ChildMode.name, c.stored);
    EXPECT_EQ(readChildMode(store), c.mode);
  }
}

// The needle count is held to 6..15 whatever is stored, and reading it writes nothing.
TEST(LanSettings, NeedleCountIsHeldToItsRange) {
  // Surrounding blanks and leading zeros are accepted, and values far past 32 bits still clamp by
  // their sign. Text holding letters, and the empty text, give 15.
  struct Case {
    const char* stored;  // nullptr: missing
    int count;
  } cases[] = {{nullptr, 15},
               {"8", 8},
               {"6", 6},
               {"15", 15},
               {"3", 6},
               {"99", 15},
               {"0", 6},
               {"-4", 6},
               {"abc", 15},
               {"8x", 15},
               {"", 15},
               {"99999999999999999999999999999999999999", 15},  // far too long for 32 bits
               {"-99999999999999999999999999999999999999", 6},
               {"00000000000000000000000000000000000007", 7},
               {" 9 ", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    MemorySettingsStore store;
    if (c.stored) store.writeText(NdlNumber.section, NdlNumber.name, c.stored);
    EXPECT_EQ(readNeedleCount(store), c.count);
    // A key that was missing must still be absent afterwards, not filled in with the default.
    const auto after = store.readText(NdlNumber.section, NdlNumber.name);
    if (c.stored) {
      EXPECT_EQ(after, std::optional<std::string>(c.stored));
    } else {
      EXPECT_FALSE(after.has_value());
    }
  }
}

// Any non-zero number reads true and "0" reads false; writeBool stores false as "0".
TEST(LanSettings, TruthValuesAreAnyNonZeroNumber) {
  MemorySettingsStore store;
  EXPECT_TRUE(readBool(store, FirstStart, DefaultFirstStart));
  store.writeText(FirstStart.section, FirstStart.name, "0");
  EXPECT_FALSE(readBool(store, FirstStart, DefaultFirstStart));
  store.writeText(FirstStart.section, FirstStart.name, "5");
  EXPECT_TRUE(readBool(store, FirstStart, DefaultFirstStart));
  writeBool(store, FirstStart, false);
  EXPECT_EQ(store.readText(FirstStart.section, FirstStart.name), "0");
}

// takeStartPatternPath returns the stored path and deletes the key, so the next call finds nothing
// and returns an empty text.
TEST(LanSettings, StartPatternPathIsUsedOnce) {
  MemorySettingsStore store;
  EXPECT_EQ(takeStartPatternPath(store), "");
  writeString(store, StartPatternPath, "/designs/a.tap");
  EXPECT_EQ(takeStartPatternPath(store), "/designs/a.tap");
  EXPECT_FALSE(store.readText(StartPatternPath.section, StartPatternPath.name).has_value());
  EXPECT_EQ(takeStartPatternPath(store), "");
}

TEST(LanSettings, DefaultsAndRoundTrip) {
  MemorySettingsStore store;
  EXPECT_EQ(readString(store, FormSkin, ""), "");
  EXPECT_EQ(readNeedleColour(store, 1), 21);
  EXPECT_EQ(readNeedleColour(store, 15), 245);
  writeInt(store, NdlColKey(3), 300);
  // A stored colour outside the palette reads as 0, not as the needle's default.
  EXPECT_EQ(readNeedleColour(store, 3), 0);  // outside the palette
  writeInt(store, SendNumber, 42);
  EXPECT_EQ(store.readText(SendNumber.section, SendNumber.name), "42");
  EXPECT_EQ(readInt(store, SendNumber, DefaultSendNumber), 42);
  // The production control folder is the given base folder with "/Production" appended.
  EXPECT_EQ(readProductControlFolder(store, "/var/zv"), "/var/zv/Production");
}
