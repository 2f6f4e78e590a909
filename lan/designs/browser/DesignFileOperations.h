#pragma once
// The browser's file operations on designs, each carrying the design's sidecar (its ".zv1"
// companion) along. The window asks the operator first ("Copy. Sure?", "Sure? Delete") and
// shows the notice a result names; these functions never ask anything themselves except
// through the overwrite question they are given.
//
// Safe forms throughout: only regular files are copied or deleted (never a folder, so a
// pasted "/" copies nothing and a folder item named "x.tap" is never removed); a rename never
// replaces an existing file, and the sidecar's new name is checked before anything is
// renamed; the sidecar's name field is written only after the design was renamed, into a new
// file that replaces nothing.

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace browser {

// What the window tells the operator after an operation.
enum class FileNotice {
  None,
  PatternNameExists,   // "Pattern Name already exists." (SFileAlreadyExists)
  CopyOntoItself,      // a design copied into the folder it is in
  NoDestination,       // no folder chosen (the tree's top node) or the folder is gone
  NotADesignFile,      // a source or item that is no regular file: a folder, "/", a FIFO
  SourceMissing,       // a source that does not exist (any more)
  NothingToPaste,      // the clipboard holds no path
  InvalidName,         // a new name that is empty, too long, or holds '/'
  SystemError,         // the system refused; the result's detail holds its text
};

// The notice's text in the language in use; `detail` (a path, the system's text) is added
// on a line of its own where the notice has one.
QString noticeText(FileNotice notice, const std::string& detail = {});
// The names of the program's texts the window uses around these operations.
inline constexpr const char* CopySureText = "SCopySure";        // "Copy. Sure?"
inline constexpr const char* DeleteSureText = "SFileDelete";    // "Sure? Delete"
inline constexpr const char* NameExistsText = "SFileAlreadyExists";  // "Pattern Name already exists."

// ---- Clipboard and drag sources -------------------------------------------------------

// The private MIME type of the browser's own list of design paths (UTF-8, NUL-separated).
inline constexpr const char* DesignPathsMimeType = "application/x-zorvolan-design-paths";

// The clipboard (or drag) content for paths: our own list, and as text the paths joined by
// ";" for other programs. The caller owns the result.
QMimeData* designPathsMimeData(const std::vector<std::filesystem::path>& paths);

struct PasteSources {
  std::vector<std::filesystem::path> files;  // existing regular files, absolute
  FileNotice refusal = FileNotice::None;     // why nothing may be pasted
  std::string detail;                        // the refused path
  bool ok() const { return refusal == FileNotice::None; }
};

// The sources a paste or drop may copy: our own list when the data has it, else the text
// split on ";". Every path must be an absolute path of an existing regular file; one that is
// not (a folder, "/", a FIFO, a missing or relative path) refuses the whole paste.
PasteSources pasteSourcesFrom(const QMimeData* data);
// Whether a drop carries our own list (the tree accepts nothing else).
bool hasDesignPaths(const QMimeData* data);

// ---- Copy -------------------------------------------------------------------------------

// Asked before an existing file is replaced; true replaces it, false keeps it (that file is
// then skipped).
using OverwriteQuestion = std::function<bool(const std::filesystem::path& existing)>;

struct CopyResult {
  FileNotice notice = FileNotice::None;  // None when every source was copied or skipped
  std::string detail;
  std::vector<std::filesystem::path> copied;   // the files written in the destination
  std::vector<std::filesystem::path> skipped;  // existing files the operator kept
  bool companionCopied = false;
  bool ok() const { return notice == FileNotice::None; }
};

// Copies the sources into the folder `destination`. All sources are checked first (regular
// files; the destination an existing folder; no source copied onto itself): a refusal copies
// nothing. Each file is written whole under a temporary name and renamed into place, so a
// failed copy leaves no half-written file. With a single source that was copied, its sidecar
// follows (into the sidecar name the copy has there, new ones as ".zv1").
CopyResult copyDesignFiles(const std::vector<std::filesystem::path>& sources,
                           const std::filesystem::path& destination, const OverwriteQuestion& overwrite);

// ---- Delete -----------------------------------------------------------------------------

struct DeleteResult {
  FileNotice notice = FileNotice::None;
  std::string detail;
  bool designDeleted = false;
  bool companionDeleted = false;
  bool ok() const { return notice == FileNotice::None; }
};

// Deletes a design file for good, and its sidecar only when the design was deleted. Anything
// but a regular file (or a link to one, of which the link goes) is refused.
DeleteResult deleteDesignFile(const std::filesystem::path& design);

// ---- Rename -----------------------------------------------------------------------------

struct RenameResult {
  FileNotice notice = FileNotice::None;
  std::string detail;
  std::filesystem::path newPath;  // the design's new path when it was renamed
  bool companionRenamed = false;
  bool ok() const { return notice == FileNotice::None; }
};

// Renames a design to a new base name, keeping its extension as written. Refused with
// PatternNameExists when the new path is the old one, when a file of the new name exists, or
// when a sidecar of the new name exists that is not this design's own: then nothing is
// renamed. After the design is renamed its sidecar, if any, goes to the new base name +
// ".zv1" with the name field (8 bytes at 240) holding the new name padded with blanks; when
// that fails the design's rename is undone.
RenameResult renameDesignFile(const std::filesystem::path& design, std::string_view newBaseName);

}  // namespace browser
