#pragma once
// The pattern files of zorvolink: each pattern opens in a pattern window of its own inside the
// main window's MDI area, fitted to the area and centred. Three ways lead there: the Open
// command (its dialog's tape form, a default sidecar when the pattern has none), dropped files
// and a path handed over by a start (the tape form always detected, no default sidecar). A
// pattern is open at most once (by its absolute, cleaned path); one that cannot be read leaves
// no window and no entry in the open list behind.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "common/formats/DesignReader.h"
#include "common/formats/PatternPaths.h"
#include "common/formats/TapeDialect.h"
#include "serial/patterns/PatternFiles.h"
#include "serial/patterns/PatternSidecars.h"
#include "serial/patterns/TViewForm.h"

class PatternHost;
class QMdiArea;

namespace zorvolink {

enum class OpenWay { Command, Drop, HandOver };

// What opening asks of the rest of the program.
struct PatternOpenHooks {
  // The Open command's default sidecar for a pattern without one, which also becomes the
  // window's record (empty: nothing is written).
  std::function<void(const std::filesystem::path& design, const DesignReadContext&, SidecarHeader* windowHeader)>
      createMissingSidecar = [](const std::filesystem::path& design, const DesignReadContext& context,
                                SidecarHeader* windowHeader) {
        CreateMissingSidecar(design, context, windowHeader);
      };
};

class PatternWindows final : public PatternFiles {
 public:
  // The read context (settings, volumes, the data folder) as the main window has it now.
  using ReadContextSource = std::function<DesignReadContext()>;
  using Hooks = PatternOpenHooks;
  PatternWindows(QMdiArea& area, PatternHost& host, ReadContextSource readContext, Hooks hooks = Hooks());

  // Opens one pattern the given way; `tapeDialect` is the tape form of the Open command (Auto:
  // detected); the other ways always detect. The Open command and a drop tell the operator in
  // a box when the pattern is open already, and a read of theirs that fails is silent. A path
  // handed over asks no answer of the operator (it is opened in the hand-over timer's tick): a
  // pattern open already is brought to the front, a read that fails is told to the host. True
  // when a new window shows it.
  bool Open(const QString& path, OpenWay way, TapeDialect tapeDialect = TapeDialect::Auto);

  bool OpenPatternFile(const QString& path) override;
  bool OpenChosenPattern(const QString& path, TapeDialect tapeDialect) override;
  // Opens the dropped files in their order; the first one of no design kind ends the drop.
  void OpenDroppedFiles(const QStringList& paths) override;
  // The temporary sidecars of every open pattern.
  void DeleteTempSidecars() override;
  void PatternSavedAs(TViewForm& window, const std::filesystem::path& newPath) override;

  // The absolute, cleaned paths of the open patterns, in the order they were opened.
  const ::OpenPatternList& OpenPatterns() const { return openList_; }

  // The window the last successful open showed.
  TViewForm* LastOpened() const { return lastOpened_; }

 private:
  QPointer<QMdiArea> area_;
  PatternHost& host_;
  ReadContextSource readContext_;
  Hooks hooks_;
  ::OpenPatternList openList_;
  // Each open window's entry in the list (it follows a save under a new path).
  std::map<const QObject*, std::shared_ptr<std::filesystem::path>> entries_;
  QObject guard_;  // ends the windows' connections to this object with it
  QPointer<TViewForm> lastOpened_;

  // The window of an open pattern raised over the others and made the active one, the main
  // window with it.
  void BringToFront(const std::filesystem::path& file);
};

}  // namespace zorvolink
