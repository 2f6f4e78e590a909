/*
 * Writes a default sidecar beside a design that has none, atomically and only on the drive kinds
 * listed in the switch; a failed write is only logged.
 */
#include "serial/patterns/MissingSidecar.h"

#include <QDebug>

#include "common/core/AtomicFile.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/SidecarPath.h"

void CreateMissingSidecar(const std::filesystem::path& designPath, const DesignReadContext& context) {
  // A sidecar that already exists is left untouched.
  if (findSidecar(designPath).found) return;
  // Without a volume layer the design counts as on a fixed drive, so a sidecar is still written.
  const DriveKind kind = context.volumes ? context.volumes->DriveKindOf(designPath) : DriveKind::Fixed;
  switch (kind) {
    case DriveKind::Fixed:
    case DriveKind::Remote:
    case DriveKind::RamDisk:
    case DriveKind::Removable:
      break;
    default:
      return;
  }
  const SidecarHeader header = SidecarHeader::Default(designPath.filename().string());
  const auto& bytes = header.Data();
  const WriteResult written = writeFileAtomically(sidecarPathFor(designPath), ByteView(bytes.data(), bytes.size()));
  if (!written)
    qWarning().noquote() << "The default sidecar of" << QString::fromStdString(designPath.string())
                         << "could not be written:" << QString::fromStdString(written.error);
}
