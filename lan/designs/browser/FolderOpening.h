#pragma once
// Which folder the browser opens for a path. Only the folder part of a path counts: a path
// without a trailing '/' opens its parent ("/d/a/x.tap" and "/d/a" open "/d/"; "/d/a/" opens
// "/d/a/"). The folder is followed down the tree from the volume it lies on for as long as each
// step is a folder the tree shows (an existing folder that is not hidden); the deepest such
// folder is opened, so a path deeper than exists, or through a hidden folder, opens the last
// folder that exists. A path on no volume of the tree selects the tree's top node and lists
// nothing. Asking for the very path that is open (compared exactly) does nothing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

struct FolderOpenPlan {
  bool act = false;           // false: the path is the one already open; nothing changes
  std::string currentFolder;  // the path as asked: the next request is compared with it
  // The tree's nodes to expand and select, the volume's first, the one to select last; each a
  // full path ending in '/'. Empty when the path lies on no volume: the top node is selected.
  std::vector<std::string> nodes;
  std::string listedFolder;  // the folder to list ("" for none): the last node
};

FolderOpenPlan planOpenFolder(std::string_view path, std::string_view currentFolder,
                              const std::vector<std::filesystem::path>& volumeRoots);

// The folder the browser starts in from the stored DESIGNPATH DesignFolder: nothing for an
// empty or missing value, "0", or a folder that does not exist; otherwise that folder with a
// trailing '/', whether it was stored with one or not.
std::optional<std::string> initialFolderFrom(std::string_view stored);

}  // namespace browser
