/*
 * Wraps the global sidecar functions for the main window. Each wrapper takes the volume layer from
 * the read context, or a static fixed-drive layer when the context carries none. A failed write or
 * removal becomes a warning in the sidecars log category and is not passed up.
 * CreateMissingSidecar returns the global result unchanged after logging; the two release
 * functions return nothing.
 */
#include "serial/patterns/PatternSidecars.h"

#include <QLoggingCategory>
#include <QString>

namespace {
Q_LOGGING_CATEGORY(lcSidecars, "zorvo.patterns.sidecars")

QString shown(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

const VolumeInfo& volumesOf(const DesignReadContext& context) {
  // A function-local static is built once on first use, so the returned reference stays valid
  // after the call; it is used whenever context.volumes is null.
  static const FixedDrives fixed;
  return context.volumes ? *context.volumes : fixed;
}

void logRemoval(const TempSidecarRemoval& removal, const std::filesystem::path& patternPath) {
  // A removal result that tests false is a failure, and its error code's message goes into the
  // warning.
  if (!removal)
    qCWarning(lcSidecars).noquote() << "the temporary sidecar of" << shown(patternPath)
                                    << "could not be removed:" << QString::fromStdString(removal.error.message());
}
}  // namespace

namespace zorvolink {

MissingSidecarResult CreateMissingSidecar(const std::filesystem::path& patternPath, const DesignReadContext& context,
                                          SidecarHeader* windowHeader) {
  const MissingSidecarResult result = ::CreateMissingSidecar(patternPath, volumesOf(context), windowHeader);
  if (result.outcome == MissingSidecarOutcome::Failed)
    qCWarning(lcSidecars).noquote() << "the default sidecar" << shown(result.sidecar)
                                    << "could not be written:" << QString::fromStdString(result.error);
  return result;
}

void ReleaseTempCopy(OpenPatternList& list, const std::filesystem::path& patternPath,
                     const DesignReadContext& context) {
  logRemoval(::ReleaseTempCopy(list, patternPath, context.temporaryRoot, volumesOf(context)), patternPath);
}

void DeleteTempSidecars(const OpenPatternList& list, const DesignReadContext& context) {
  // Each path still in the list gets its own removal attempt; a failure is only logged, and the
  // loop goes on with the next path.
  for (const std::filesystem::path& path : list.Paths())
    logRemoval(DeleteTempSidecar(path, context.temporaryRoot, volumesOf(context)), path);
}

}  // namespace zorvolink
