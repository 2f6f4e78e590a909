#pragma once
// Which file a typed character places, and where the layout window finds the designs and
// letters folders. Letter files are design files named after their character ("Upper_A.tap",
// "Lower_a.tap", "Number_7.tap", "Space.tap", "Symbol_05.tap", ...) in the letters folder, or in
// the designs folder while no letters folder is registered. Both folders are stored as folder
// texts with a trailing '/' ("0" when none is registered); a stored text counts only when it
// names a folder that exists, so a stale or foreign value never sends a lookup elsewhere (the
// file-system root, the current folder).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace letters {

// What "0" (or an absent value) stands for in the stored folder texts.
inline constexpr std::string_view NoFolderText = "0";

// The letter file's name for `character`, ".tap" included: digits "Number_d", a..z "Lower_x",
// A..Z "Upper_X", a space "SpaceV" when the line runs down (direction 1) and "Space" otherwise,
// and the twelve symbols - , . ' / ? ! & < > ( ) "Symbol_01" to "Symbol_12" in that order.
// Nothing for any other character.
std::optional<std::string> LetterFileName(char32_t character, int direction);

// The stored text the file pane and the letters follow: the letters folder when `letters` is
// chosen and it is registered, else the designs folder.
std::string_view ChosenFolderText(bool letters, std::string_view letterFolder, std::string_view designFolder);

// The folder a stored text stands for, with a trailing '/' whether it was stored with one or
// not; nothing for an empty text, "0", a relative path or a path that is not an existing folder.
std::optional<std::string> StoredFolder(std::string_view stored);

// Every run of '/' in `path` made a single one ("/d//letters///A.tap" is "/d/letters/A.tap").
std::string SingleSeparators(std::string_view path);

// The regular file `name` in `folder`: the exact name first; else the first file of the folder,
// in name order, whose name matches `name` when letter case is ignored (A..Z, a..z), so that
// "UPPER_A.TAP" serves for "Upper_A.tap". Nothing when there is none or the folder cannot be
// read.
std::optional<std::filesystem::path> FindLetterFile(const std::filesystem::path& folder,
                                                    std::string_view name);

}  // namespace letters
