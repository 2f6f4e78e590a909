/*
 * Stores the active pattern's sidecar through StoreSerialSidecar. On failure it logs the pattern
 * path, the sidecar path and the error under its own logging category, then shows the operator a
 * warning box.
 */
#include "serial/patterns/ActiveSidecarStore.h"

#include <QLoggingCategory>
#include <QString>

#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"

namespace {
Q_LOGGING_CATEGORY(lcStore, "zorvo.patterns.sidecars")
}  // namespace

namespace zorvolink {

void ShowSidecarStoreFailure(QWidget* owner) {
  messageBoxKind().showOk(owner, MessageBoxKind::Icon::Warning, message(MessageId::STitleError),
                          message(MessageId::SMediaNotReady));
}

bool SaveActiveSidecar(QWidget* owner, const std::filesystem::path& patternPath, const SidecarHeader& header,
                       const DesignReadContext& context, const std::filesystem::path& carryFrom) {
  // Used when the context carries no volume layer; being static, one instance serves every call.
  static const FixedDrives fixed;
  const SerialSidecarStoreResult stored = StoreSerialSidecar(
      patternPath, header, context.volumes ? *context.volumes : fixed, context.temporaryRoot, carryFrom);
  // The result tests true on success; on failure its sidecar path and error feed the log line
  // below.
  if (stored) return true;
  qCWarning(lcStore).noquote() << "the sidecar of" << QString::fromStdString(patternPath.string())
                               << "could not be stored" << QString::fromStdString(stored.sidecar.string())
                               << QString::fromStdString(stored.error);
  ShowSidecarStoreFailure(owner);
  return false;
}

}  // namespace zorvolink
