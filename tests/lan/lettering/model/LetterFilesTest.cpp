// Letter files: the name each typed character stands for, which stored folder text the letters
// and the file pane follow, which stored texts name a folder, and the lookup of a letter file
// by its exact name and then by a name of another letter case, in real temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "lan/lettering/model/LetterFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using letters::ChosenFolderText;
using letters::FindLetterFile;
using letters::LetterFileName;
using letters::SingleSeparators;
using letters::StoredFolder;

TEST(LetterFileName, NamesDigitsLettersSpaceAndTheTwelveSymbols) {
  struct Case {
    char32_t character;
    int direction;
    const char* name;
  };
  const Case cases[] = {
      {U'0', 0, "Number_0.tap"},
      {U'9', 0, "Number_9.tap"},
      {U'5', 1, "Number_5.tap"},
      {U'a', 0, "Lower_a.tap"},
      {U'z', 0, "Lower_z.tap"},
      {U'm', 1, "Lower_m.tap"},
      {U'A', 0, "Upper_A.tap"},
      {U'Z', 0, "Upper_Z.tap"},
      {U'Q', 2, "Upper_Q.tap"},
      // Only a line running down (direction 1) takes the vertical space.
      {U' ', 0, "Space.tap"},
      {U' ', 1, "SpaceV.tap"},
      {U' ', 2, "Space.tap"},
      {U'-', 0, "Symbol_01.tap"},
      {U',', 0, "Symbol_02.tap"},
      {U'.', 0, "Symbol_03.tap"},
      {U'\'', 0, "Symbol_04.tap"},
      {U'/', 0, "Symbol_05.tap"},
      {U'?', 0, "Symbol_06.tap"},
      {U'!', 0, "Symbol_07.tap"},
      {U'&', 0, "Symbol_08.tap"},
      {U'<', 0, "Symbol_09.tap"},
      {U'>', 1, "Symbol_10.tap"},
      {U'(', 0, "Symbol_11.tap"},
      {U')', 0, "Symbol_12.tap"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> name = LetterFileName(c.character, c.direction);
    ASSERT_TRUE(name.has_value()) << static_cast<unsigned>(c.character);
    EXPECT_EQ(*name, c.name) << static_cast<unsigned>(c.character) << " direction " << c.direction;
  }
}

TEST(LetterFileName, GivesNothingForAnyOtherCharacter) {
  // The neighbours of each range, control characters, and letters beyond ASCII.
  for (const char32_t character :
       {U':', U'@', U'[', U'`', U'{', U'*', U'"', U'_', U'\t', U'\r', char32_t{8}, char32_t{27}, char32_t{0},
        char32_t{0x7F}, U'\u00C4', U'\u00E9', U'\u0416', U'\U0001F600'})
    EXPECT_EQ(LetterFileName(character, 0), std::nullopt) << static_cast<unsigned>(character);
}

TEST(ChosenFolderText, LettersFallBackToTheDesignsFolderOnlyWhileNoneIsRegistered) {
  struct Case {
    bool letters;
    const char* letterFolder;
    const char* designFolder;
    const char* chosen;
  };
  const Case cases[] = {
      {true, "/l/", "/d/", "/l/"},
      {true, "0", "/d/", "/d/"},
      {true, "0", "0", "0"},
      // A registered letters folder is the letters folder, even one that has gone.
      {true, "/gone/", "/d/", "/gone/"},
      {false, "/l/", "/d/", "/d/"},
      {false, "/l/", "0", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChosenFolderText(c.letters, c.letterFolder, c.designFolder), c.chosen)
        << c.letters << ' ' << c.letterFolder << ' ' << c.designFolder;
}

TEST(StoredFolder, IsAnExistingAbsoluteFolderWithOneTrailingSeparator) {
  TempFolder temp;
  std::filesystem::create_directory(temp / "letters");
  writeBytes(temp / "file.tap", "x");
  const std::string root = temp.path().string();
  struct Case {
    std::string stored;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {root + "/letters", root + "/letters/"},
      {root + "/letters/", root + "/letters/"},
      {root + "//letters//", root + "/letters/"},
      {"0", std::nullopt},
      {"", std::nullopt},
      {root + "/gone", std::nullopt},
      {root + "/file.tap", std::nullopt},
      // Relative to whatever the current folder is: never taken.
      {"letters", std::nullopt},
      {".", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredFolder(c.stored), c.folder) << '"' << c.stored << '"';
}

TEST(SingleSeparators, MakesEveryRunOfSeparatorsOne) {
  struct Case {
    const char* path;
    const char* single;
  };
  const Case cases[] = {{"/d//letters///A.tap", "/d/letters/A.tap"},
                        {"//d/A.tap", "/d/A.tap"},
                        {"/d/letters/", "/d/letters/"},
                        {"/d/A.tap", "/d/A.tap"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(SingleSeparators(c.path), c.single) << c.path;
}

TEST(FindLetterFile, TakesTheExactNameFirstThenANameOfAnotherLetterCase) {
  struct Case {
    const char* label;
    std::vector<std::string> files;    // written into the folder
    std::vector<std::string> folders;  // made in the folder
    const char* asked;
    std::optional<std::string> found;  // the name found in the folder
  };
  const Case cases[] = {
      {"exact", {"Upper_A.tap"}, {}, "Upper_A.tap", "Upper_A.tap"},
      {"other case only", {"UPPER_A.TAP"}, {}, "Upper_A.tap", "UPPER_A.TAP"},
      {"exact beside another case",
       {"UPPER_A.TAP", "Upper_A.tap", "upper_a.tap"},
       {},
       "Upper_A.tap",
       "Upper_A.tap"},
      // Two names of other cases: the first in name order, whatever order the folder gives.
      {"first by name", {"upper_a.tap", "UPPER_A.TAP", "Upper_a.Tap"}, {}, "Upper_A.tap", "UPPER_A.TAP"},
      {"missing", {"Upper_B.tap"}, {}, "Upper_A.tap", std::nullopt},
      {"a longer name is another name", {"Upper_A.tap.bak", "XUpper_A.tap"}, {}, "Upper_A.tap", std::nullopt},
      {"a folder of that name", {}, {"Upper_A.tap", "UPPER_A.TAP"}, "Upper_A.tap", std::nullopt},
      {"a path is no letter name", {"sub/Upper_A.tap"}, {"sub"}, "sub/Upper_A.tap", std::nullopt},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    for (const std::string& folder : c.folders) std::filesystem::create_directory(temp / folder);
    for (const std::string& file : c.files) writeBytes(temp / file, "x");
    const std::optional<std::filesystem::path> found = FindLetterFile(temp.path(), c.asked);
    if (c.found) {
      ASSERT_TRUE(found.has_value()) << c.label;
      EXPECT_EQ(*found, temp.path() / *c.found) << c.label;
    } else {
      EXPECT_EQ(found, std::nullopt) << c.label;
    }
  }
}

TEST(FindLetterFile, FindsNothingInAFolderThatIsNotThere) {
  TempFolder temp;
  EXPECT_EQ(FindLetterFile(temp / "gone", "Upper_A.tap"), std::nullopt);
}

}  // namespace
