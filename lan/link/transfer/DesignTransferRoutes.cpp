/*
 * Forwards a machine window's transfer frames either to the link's DesignTransfer or to the
 * program-wide DesignListCacheService. Each route first checks for a null link, so it does nothing
 * once the guarded link is gone. Every cache call gets three things: the link's display name as
 * the host, whether the last transfer began with the sidecar, and whether a transfer is running.
 */
#include "lan/link/transfer/DesignTransferRoutes.h"

#include "common/protocol/transfer/DesignListCache.h"
#include "lan/link/transfer/DesignListCacheService.h"

namespace {

// Names from the machine are kept as the bytes it sent; the decoders hand them on as
// Latin-1 decoded text.
std::string machineBytes(const QString& text) { return text.toLatin1().toStdString(); }

std::string hostOf(MachineLink* link) { return link->displayName().toStdString(); }

// DesignTransfer::of makes the link's transfer on first use, so a cache call can create one for a
// link that never sent.
bool sidecarSent(MachineLink* link) { return DesignTransfer::of(link)->sidecarSent(); }

// The cache result maps to three cases. No result gives no outer value. A result without a current
// design path gives an outer value holding nothing. Otherwise the result gives that path,
// converted from its std::string.
std::optional<std::optional<QString>> reconciled(const std::optional<DesignListCache::Reconciled>& result) {
  if (!result) return std::nullopt;
  if (!result->currentDesignPath) return std::optional<QString>();
  return std::optional<QString>(QString::fromStdString(*result->currentDesignPath));
}

}  // namespace

namespace DesignTransferRoutes {

void BlockAcknowledge(MachineLink* link, const FrameView& frame) {
  if (link) DesignTransfer::of(link)->onAcknowledge(frame);
}

void MachineError(MachineLink* link, const QString& errorText) {
  if (link) DesignTransfer::of(link)->onMachineError(errorText);
}

void ConfirmSentDesign8(MachineLink* link, const FrameView& frame) {
  if (!link) return;
  DesignListCacheService::instance()->ConfirmSentDesign8(frame.bytes(), hostOf(link), sidecarSent(link),
                                                         link->transferRunning());
}

void ConfirmSentDesign16(MachineLink* link, const FrameView& frame) {
  if (!link) return;
  DesignListCacheService::instance()->ConfirmSentDesign16(frame.bytes(), hostOf(link), sidecarSent(link),
                                                          link->transferRunning());
}

std::optional<std::optional<QString>> ReconcileDesignList8(MachineLink* link, const FrameView& frame) {
  if (!link) return std::nullopt;
  return reconciled(DesignListCacheService::instance()->ReconcileDesignList8(
      frame.bytes(), hostOf(link), sidecarSent(link), link->transferRunning()));
}

std::optional<std::optional<QString>> ReconcileDesignList16(MachineLink* link, int current,
                                                            const std::vector<PatternListEntry>& list) {
  if (!link) return std::nullopt;
  MachineDesignList machine;
  machine.current = current;
  // The 16-bit list arrives already parsed. Each entry is rebuilt as the cache's record: its name
  // is turned back into the machine's bytes and its stitch count is narrowed to int32.
  for (const PatternListEntry& entry : list)
    machine.designs.push_back({entry.number, machineBytes(QString::fromStdString(entry.name)),
                               static_cast<std::int32_t>(entry.stitches)});
  return reconciled(DesignListCacheService::instance()->ReconcileDesignList16(machine, hostOf(link),
                                                                              sidecarSent(link),
                                                                              link->transferRunning()));
}

std::optional<QString> FindCurrentDesignFile(MachineLink* link, int number, const QString& name,
                                             std::uint32_t stitches) {
  if (!link) return std::nullopt;
  const DesignFileLookup lookup = DesignListCacheService::instance()->FindCurrentDesignFile(
      hostOf(link), number, machineBytes(name), static_cast<std::int32_t>(stitches));
  // A lookup with no path gives nothing, the same answer as a null link.
  if (!lookup.path) return std::nullopt;
  return QString::fromStdString(*lookup.path);
}

}  // namespace DesignTransferRoutes
