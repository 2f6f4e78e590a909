#pragma once
// The pattern files of zorvolink: each pattern opens in a pattern window of its own inside the
// main window's MDI area, fitted to the area and centred. A pattern that cannot be read leaves
// no window behind.

#include <QPointer>

#include <functional>

#include "common/formats/DesignReader.h"
#include "serial/patterns/PatternFiles.h"
#include "serial/patterns/TViewForm.h"

class PatternHost;
class QMdiArea;

namespace zorvolink {


class PatternWindows final : public PatternFiles {
 public:
  // The read context (settings, volumes, the start folder) as the main window has it now.
  using ReadContextSource = std::function<DesignReadContext()>;
  PatternWindows(QMdiArea& area, PatternHost& host, ReadContextSource readContext);

  bool OpenPatternFile(const QString& path) override;
  // Dropped files and the temporary sidecars come with the pattern open policy.
  void OpenDroppedFiles(const QStringList&) override {}
  void DeleteTempSidecars() override {}

  // The window the last successful open showed.
  TViewForm* LastOpened() const { return lastOpened_; }

 private:
  QPointer<QMdiArea> area_;
  PatternHost& host_;
  ReadContextSource readContext_;
  QPointer<TViewForm> lastOpened_;
};

}  // namespace zorvolink
