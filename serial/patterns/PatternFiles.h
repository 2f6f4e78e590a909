#pragma once
// What the main window asks of the pattern files: open a pattern in a window of its own,
// open dropped files, and clear away the temporary sidecars of the open patterns when the
// program ends.

#include <QString>
#include <QStringList>

#include <filesystem>

#include "common/formats/TapeDialect.h"

namespace zorvolink {
class TViewForm;
}

class PatternFiles {
 public:
  virtual ~PatternFiles() = default;
  // Opens the pattern at `path` (handed over by a start, or the command line's): a pattern open
  // already comes to the front, one that cannot be read is told to the operator, neither in a
  // box that waits for an answer. True when a new pattern window shows it.
  virtual bool OpenPatternFile(const QString& path) = 0;
  // Opens the pattern chosen in the Open dialog, TAP in the given form (Auto: detected), with
  // a default sidecar when it has none.
  virtual bool OpenChosenPattern(const QString& path, TapeDialect tapeDialect) = 0;
  // Opens the pattern files among dropped local files.
  virtual void OpenDroppedFiles(const QStringList& paths) = 0;
  // Deletes the temporary sidecars of every open pattern.
  virtual void DeleteTempSidecars() = 0;
  // A window's pattern was saved under a new path: the old one leaves the list of open
  // patterns (its temporary sidecar removed) and the new one takes its place.
  virtual void PatternSavedAs(zorvolink::TViewForm& window, const std::filesystem::path& newPath) {
    (void)window;
    (void)newPath;
  }
};

// Opens nothing: the program without its pattern windows.
class NoPatternFiles final : public PatternFiles {
 public:
  bool OpenPatternFile(const QString&) override { return false; }
  bool OpenChosenPattern(const QString&, TapeDialect) override { return false; }
  void OpenDroppedFiles(const QStringList&) override {}
  void DeleteTempSidecars() override {}
};
