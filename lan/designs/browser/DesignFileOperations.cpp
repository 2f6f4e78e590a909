#include "lan/designs/browser/DesignFileOperations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QMimeData>
#include <QStringList>

#include <cerrno>
#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/SidecarPath.h"

namespace browser {
namespace {

std::string systemText(int error) { return std::generic_category().message(error); }

std::string pathText(const std::filesystem::path& path, int error) {
  return path.string() + ": " + systemText(error);
}

// Copies are read in pieces of this size.
constexpr std::size_t CopyPiece = 1 << 20;
// A sidecar is 3072 bytes; one this much larger is not patched, only renamed.
constexpr off_t LargestSidecar = 1 << 20;

struct FileState {
  int error = 0;  // errno of lstat; 0 when the entry exists
  bool regular = false;  // a regular file, or a link that leads to one
  bool link = false;
};

FileState stateOf(const std::filesystem::path& path) {
  FileState state;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    state.error = errno;
    return state;
  }
  state.link = S_ISLNK(status.st_mode);
  if (state.link) {
    struct stat target {};
    state.regular = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
  } else {
    state.regular = S_ISREG(status.st_mode);
  }
  return state;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// rename(2) that never replaces: renameat2 with RENAME_NOREPLACE, and where the file system
// does not offer it, a refusal of an existing target before a plain rename.
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int error = errno;
  if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return error;
  struct stat status {};
  if (::lstat(to.c_str(), &status) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

enum class CopyOutcome { Copied, Skipped, Failed };

// One file copied whole: written under a temporary name and renamed into place, so the target
// is either the old file or the complete copy.
CopyOutcome copyOneFile(const std::filesystem::path& source, const std::filesystem::path& target,
                        const OverwriteQuestion& overwrite, std::string& failure) {
  const FileState existing = stateOf(target);
  if (existing.error == 0) {
    if (!existing.regular) {
      failure = pathText(target, EISDIR);
      return CopyOutcome::Failed;
    }
    if (!overwrite || !overwrite(target)) return CopyOutcome::Skipped;
  }
  // O_NONBLOCK: should the source have become a FIFO since it was checked, opening it does not
  // wait for a writer; the check below then refuses it.
  const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (input == -1) {
    failure = pathText(source, errno);
    return CopyOutcome::Failed;
  }
  struct stat status {};
  if (::fstat(input, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(input);
    failure = pathText(source, EINVAL);
    return CopyOutcome::Failed;
  }
  AtomicFileWriter writer(target);
  bool written = writer.Open();
  std::vector<char> piece(CopyPiece);
  while (written) {
    const ssize_t got = ::read(input, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure = pathText(source, errno);
      writer.Discard();
      ::close(input);
      return CopyOutcome::Failed;
    }
    if (got == 0) break;
    written = writer.Write(piece.data(), static_cast<std::size_t>(got));
  }
  ::close(input);
  if (!written || !writer.Commit()) {
    failure = target.string() + ": " + writer.Error();
    return CopyOutcome::Failed;
  }
  return CopyOutcome::Copied;
}

// A new file holding `bytes`, with the permissions `mode`, put at `target` without replacing
// anything there. 0 or the errno of the step that failed (the temporary file is then gone).
int writeNewFile(const std::filesystem::path& target, const std::string& bytes, mode_t mode) {
  AtomicFileWriter writer(target);
  if (!writer.Open()) return writer.ErrorNumber();
  ::chmod(writer.TemporaryPath().c_str(), mode & 07777);
  if (writer.Write(bytes.data(), bytes.size()) && writer.Commit(false)) return 0;
  return writer.ErrorNumber();
}

// The whole of a file, when it is a regular file of at most `limit` bytes.
bool readSmallFile(const std::filesystem::path& path, off_t limit, std::string& bytes, mode_t& mode, int& error) {
  const int input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (input == -1) {
    error = errno;
    return false;
  }
  struct stat status {};
  if (::fstat(input, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit) {
    error = EINVAL;
    ::close(input);
    return false;
  }
  mode = status.st_mode;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(input, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(input);
  bytes.resize(done);
  return true;
}

// The new base name as the sidecar's name field stores it: ASCII, cut to 8, blank-padded.
std::string nameField(std::string_view baseName) {
  SidecarHeader header;
  header.SetName(baseName);
  return header.Name();
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

bool validBaseName(std::string_view name) {
  if (name.empty() || name.front() == '.' || characterCount(name) > 8) return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

namespace {

struct NoticeEntry {
  FileNotice notice;
  const char* id;
  const char* builtIn;
};

// The texts by their names; the first is the program's table's own.
const NoticeEntry NoticeTexts[] = {
    //% "Pattern Name already exists."
    {FileNotice::PatternNameExists, QT_TRID_NOOP("SFileAlreadyExists"), "Pattern Name already exists."},
    //% "The design is already in this folder."
    {FileNotice::CopyOntoItself, QT_TRID_NOOP("TfrmPattern.CopyOntoItself"), "The design is already in this folder."},
    //% "Please select a folder."
    {FileNotice::NoDestination, QT_TRID_NOOP("TfrmPattern.NoDestination"), "Please select a folder."},
    //% "This is not a design file."
    {FileNotice::NotADesignFile, QT_TRID_NOOP("TfrmPattern.NotADesignFile"), "This is not a design file."},
    //% "The file does not exist."
    {FileNotice::SourceMissing, QT_TRID_NOOP("TfrmPattern.SourceMissing"), "The file does not exist."},
    //% "There is nothing to paste."
    {FileNotice::NothingToPaste, QT_TRID_NOOP("TfrmPattern.NothingToPaste"), "There is nothing to paste."},
    //% "The name is not valid."
    {FileNotice::InvalidName, QT_TRID_NOOP("TfrmPattern.InvalidName"), "The name is not valid."},
    //% "The file operation failed."
    {FileNotice::SystemError, QT_TRID_NOOP("TfrmPattern.FileOperationFailed"), "The file operation failed."},
};

}  // namespace

QString noticeText(FileNotice notice, const std::string& detail) {
  for (const NoticeEntry& entry : NoticeTexts) {
    if (entry.notice != notice) continue;
    // Without a translation for the id, qtTrId gives the id back.
    QString text = qtTrId(entry.id);
    if (text.isEmpty() || text == QLatin1String(entry.id)) text = QString::fromUtf8(entry.builtIn);
    if (!detail.empty()) text += QLatin1Char('\n') + QString::fromStdString(detail);
    return text;
  }
  return QString();
}

QMimeData* designPathsMimeData(const std::vector<std::filesystem::path>& paths) {
  auto* data = new QMimeData;
  QByteArray list;
  QStringList texts;
  for (const auto& path : paths) {
    if (!list.isEmpty()) list.append('\0');
    list.append(path.c_str(), static_cast<qsizetype>(path.native().size()));
    texts << QString::fromStdString(path.string());
  }
  data->setData(QString::fromLatin1(DesignPathsMimeType), list);
  data->setText(texts.join(QLatin1Char(';')));
  return data;
}

bool hasDesignPaths(const QMimeData* data) {
  return data && data->hasFormat(QString::fromLatin1(DesignPathsMimeType));
}

PasteSources pasteSourcesFrom(const QMimeData* data) {
  PasteSources sources;
  std::vector<std::string> paths;
  if (hasDesignPaths(data)) {
    // Our own list keeps every byte of a name, ';' and all.
    for (const QByteArray& piece : data->data(QString::fromLatin1(DesignPathsMimeType)).split('\0'))
      if (!piece.isEmpty()) paths.push_back(piece.toStdString());
  } else if (data && data->hasText()) {
    QString text = data->text();
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    for (const QString& piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) paths.push_back(piece.toStdString());
  }
  if (paths.empty()) {
    sources.refusal = FileNotice::NothingToPaste;
    return sources;
  }
  for (const std::string& path : paths) {
    // A relative path would be taken from whatever the current folder is.
    const FileState state = path.front() == '/' ? stateOf(path) : FileState{ENOENT};
    if (state.error != 0 || !state.regular) {
      sources.files.clear();
      sources.refusal = state.error != 0 ? FileNotice::SourceMissing : FileNotice::NotADesignFile;
      sources.detail = path;
      return sources;
    }
    sources.files.emplace_back(path);
  }
  return sources;
}

CopyResult copyDesignFiles(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& destination,
                           const OverwriteQuestion& overwrite) {
  CopyResult result;
  struct stat folder {};
  if (destination.empty() || ::stat(destination.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    result.notice = FileNotice::NoDestination;
    result.detail = destination.string();
    return result;
  }
  if (sources.empty()) {
    result.notice = FileNotice::NothingToPaste;
    return result;
  }
  // Every source is checked before anything is copied.
  for (const auto& source : sources) {
    const FileState state = source.is_absolute() ? stateOf(source) : FileState{ENOENT};
    if (state.error != 0 || !state.regular) {
      result.notice = state.error != 0 ? FileNotice::SourceMissing : FileNotice::NotADesignFile;
      result.detail = source.string();
      return result;
    }
    if (sameFile(source, destination / source.filename())) {
      result.notice = FileNotice::CopyOntoItself;
      result.detail = source.string();
      return result;
    }
  }
  for (const auto& source : sources) {
    const std::filesystem::path target = destination / source.filename();
    std::string failure;
    switch (copyOneFile(source, target, overwrite, failure)) {
      case CopyOutcome::Copied: result.copied.push_back(target); break;
      case CopyOutcome::Skipped: result.skipped.push_back(target); break;
      case CopyOutcome::Failed:
        result.notice = FileNotice::SystemError;
        result.detail = failure;
        return result;
    }
  }
  // A single design brings its sidecar, into the sidecar the copy has in its new folder.
  if (sources.size() == 1 && result.copied.size() == 1) {
    const auto companion = findSidecar(sources.front()).found;
    if (companion) {
      const std::filesystem::path copy = result.copied.front();
      const std::filesystem::path target = findSidecar(copy).found.value_or(sidecarPathFor(copy));
      std::string failure;
      switch (copyOneFile(*companion, target, overwrite, failure)) {
        case CopyOutcome::Copied: result.companionCopied = true; break;
        case CopyOutcome::Skipped: break;
        case CopyOutcome::Failed:
          result.notice = FileNotice::SystemError;
          result.detail = failure;
          break;
      }
    }
  }
  return result;
}

DeleteResult deleteDesignFile(const std::filesystem::path& design) {
  DeleteResult result;
  const FileState state = stateOf(design);
  if (state.error != 0 || !state.regular) {
    result.notice = state.error != 0 ? FileNotice::SourceMissing : FileNotice::NotADesignFile;
    result.detail = design.string();
    return result;
  }
  const auto companion = findSidecar(design).found;
  if (::unlink(design.c_str()) != 0) {
    result.notice = FileNotice::SystemError;
    result.detail = pathText(design, errno);
    return result;  // the sidecar stays with the design
  }
  result.designDeleted = true;
  if (companion && stateOf(*companion).regular) {
    if (::unlink(companion->c_str()) == 0) {
      result.companionDeleted = true;
    } else {
      result.notice = FileNotice::SystemError;
      result.detail = pathText(*companion, errno);
    }
  }
  return result;
}

RenameResult renameDesignFile(const std::filesystem::path& design, std::string_view newBaseName) {
  RenameResult result;
  if (!validBaseName(newBaseName)) {
    result.notice = FileNotice::InvalidName;
    result.detail = std::string(newBaseName);
    return result;
  }
  const FileState state = stateOf(design);
  if (state.error != 0 || !state.regular) {
    result.notice = state.error != 0 ? FileNotice::SourceMissing : FileNotice::NotADesignFile;
    result.detail = design.string();
    return result;
  }
  const std::filesystem::path renamed = design.parent_path() / (std::string(newBaseName) + design.extension().string());
  if (renamed == design || stateOf(renamed).error != ENOENT) {
    result.notice = FileNotice::PatternNameExists;
    return result;
  }
  // The sidecar's new name is checked before anything is renamed: a sidecar there that is not
  // this design's own belongs to another design and must not be replaced.
  const SidecarLookup companion = findSidecar(design);
  if (companion.error != 0) {
    result.notice = FileNotice::SystemError;
    result.detail = pathText(design, companion.error);
    return result;
  }
  const std::filesystem::path newCompanion = sidecarPathFor(renamed);
  for (const auto& taken : {findSidecar(renamed).found, std::optional<std::filesystem::path>(newCompanion)}) {
    if (!taken || stateOf(*taken).error == ENOENT) continue;
    if (companion.found && sameFile(*taken, *companion.found)) continue;
    result.notice = FileNotice::PatternNameExists;
    return result;
  }

  if (const int error = renameWithoutReplacing(design, renamed); error != 0) {
    result.notice = error == EEXIST ? FileNotice::PatternNameExists : FileNotice::SystemError;
    if (error != EEXIST) result.detail = pathText(design, error);
    return result;
  }
  result.newPath = renamed;
  if (!companion.found) return result;

  // The sidecar goes to its new name with the new name in its name field, written as a new
  // file; the old one is removed only once the new one is in place.
  std::string bytes;
  mode_t mode = 0644;
  int error = 0;
  if (readSmallFile(*companion.found, LargestSidecar, bytes, mode, error)) {
    if (bytes.size() >= SidecarOffset::Name + SidecarOffset::NameLength)
      bytes.replace(SidecarOffset::Name, SidecarOffset::NameLength, nameField(newBaseName));
    error = writeNewFile(newCompanion, bytes, mode);
    if (error == 0 && ::unlink(companion.found->c_str()) != 0) {
      // Both names now hold the sidecar; the design and its new sidecar are whole.
      result.companionRenamed = true;
      result.notice = FileNotice::SystemError;
      result.detail = pathText(*companion.found, errno);
      return result;
    }
  } else if (error == EINVAL || error == ELOOP) {
    // Too large to be a sidecar: carried along unchanged.
    error = renameWithoutReplacing(*companion.found, newCompanion);
  }
  if (error == 0) {
    result.companionRenamed = true;
    return result;
  }
  // The design does not go without its sidecar: its rename is undone.
  result.notice = FileNotice::SystemError;
  result.detail = pathText(newCompanion, error);
  if (renameWithoutReplacing(renamed, design) == 0) result.newPath.clear();
  return result;
}

}  // namespace browser
