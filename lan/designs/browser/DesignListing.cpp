/*
 * Reads one design folder and builds the texts of its columns. listDesignFolder opens the folder
 * once and does every further lookup (stat, access check) relative to that handle, keeps only
 * design-named regular files and folders, and sorts them with browserNameLess, the same order the
 * folder tree uses. attributeText, sizeText and dateText each turn one ListedEntry into a column's
 * text and share no state.
 */
#include "lan/designs/browser/DesignListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace browser {
namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string systemText(int error) { return std::generic_category().message(error); }

}  // namespace

// ASCII letters are folded before comparing unsigned bytes, so "abc" comes before "ABD" ('c' <
// 'd'); a shorter name that is a prefix of the other comes first.
bool browserNameLess(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char x = foldAscii(a[i]);
    const char y = foldAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Reached only for names equal but for case, which keeps the order strict: "Ab" before "ab",
  // since 'A' (65) < 'a' (97).
  return a < b;
}

FolderListing listDesignFolder(const std::filesystem::path& folder) {
  FolderListing listing;
  listing.folder = folder;
  // O_NONBLOCK keeps the open from waiting on the folder; the handle is kept for fstatat and
  // faccessat below, and closedir closes it once fdopendir has taken it.
  const int folderHandle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (folderHandle == -1) {
    listing.error = errno;
    listing.errorText = systemText(listing.error);
    return listing;
  }
  DIR* directory = ::fdopendir(folderHandle);
  if (!directory) {
    listing.error = errno;
    listing.errorText = systemText(listing.error);
    ::close(folderHandle);
    return listing;
  }
  const uid_t user = ::geteuid();
  for (;;) {
    // readdir signals both the end and an error by returning null; errno, cleared before each
    // call, tells them apart.
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (!entry) {
      if (errno != 0) {
        listing.error = errno;
        listing.errorText = systemText(listing.error);
        // A read that fails partway gives no entries at all, never a partial list.
        listing.entries.clear();
      }
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const DesignFileKind kind = designFileKindOf(std::filesystem::path(name));
    if (kind == DesignFileKind::None) continue;
    // stat, never open: a FIFO or device is only looked at. Links count as what they lead to.
    struct stat status {};
    // An entry that cannot be looked at, such as a link leading nowhere, is left out.
    if (::fstatat(folderHandle, entry->d_name, &status, 0) != 0) continue;
    const bool isFolder = S_ISDIR(status.st_mode);
    if (!isFolder && !S_ISREG(status.st_mode)) continue;
    ListedEntry item;
    item.name = std::string(name);
    item.isFolder = isFolder;
    item.kind = kind;
    item.size = isFolder ? 0 : static_cast<std::uint64_t>(status.st_size);
    // A zero access time is taken as none given, so the date column stays empty.
    if (status.st_atim.tv_sec != 0 || status.st_atim.tv_nsec != 0)
      item.lastAccess = std::chrono::system_clock::time_point(
          std::chrono::duration_cast<std::chrono::system_clock::duration>(
              std::chrono::seconds(status.st_atim.tv_sec) + std::chrono::nanoseconds(status.st_atim.tv_nsec)));
    item.hidden = name.front() == '.';
    // For effective user 0 nothing is marked read-only; AT_EACCESS checks with the effective ids,
    // the same ones geteuid returned.
    item.readOnly = user != 0 && ::faccessat(folderHandle, entry->d_name, W_OK, AT_EACCESS) != 0;
    listing.entries.push_back(std::move(item));
  }
  ::closedir(directory);
  // Folders sort before files: the comparison returns true only when a is the folder of the two.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const ListedEntry& a, const ListedEntry& b) {
              if (a.isFolder != b.isFolder) return a.isFolder;
              return browserNameLess(a.name, b.name);
            });
  return listing;
}

std::string attributeText(const ListedEntry& entry) {
  std::string text;
  if (entry.isFolder) text += "Folder    ";
  // A hidden read-only folder gives "Folder    Hidden    Read only "; a plain file alone gives
  // "Normal    ".
  if (!entry.isFolder && !entry.hidden && !entry.readOnly) text += "Normal    ";
  if (entry.hidden) text += "Hidden    ";
  if (entry.readOnly) text += "Read only ";
  return text;
}

std::string sizeText(const ListedEntry& entry) { return std::to_string(entry.size); }

QString dateText(const ListedEntry& entry) {
  if (!entry.lastAccess) return QString();
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(entry.lastAccess->time_since_epoch()).count();
  // fromMSecsSinceEpoch yields local time, which the date and time parts below are formatted from.
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds);
  const QLocale locale = QLocale::system();
  // The long time format of a locale may end in the time zone; the column shows the time alone.
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t')).replace(QLatin1String("  "), QLatin1String(" "));
  return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(local.time(), timeFormat.trimmed());
}

}  // namespace browser
