/*
 * Wraps the design-list operations in load, change and save steps on the cache file, and keeps the
 * send counter. Each public operation loads the list afresh and applies one pure operation from
 * DesignListOperations. It writes the result back unless the caller's transfer is running. The
 * paired Confirm and Reconcile entry points differ only in how the machine's frame is parsed. The
 * counter is read from the settings at construction and written back on each counted send.
 */
#include "common/protocol/transfer/DesignListCache.h"

#include <limits>

#include "common/core/LanSettings.h"

namespace {
// The count is kept as a signed 32-bit number in the cache and the settings: after the
// largest one it starts again at 1, and a count that an earlier run let run over goes on
// from 1 as well.
int nextSendNumber(int current) {
  // Examples: 0 or -3 gives 1, 41 gives 42, and 2147483647 gives 1 instead of overflowing.
  return current < 1 || current == std::numeric_limits<std::int32_t>::max() ? 1 : current + 1;
}
}  // namespace

// Without settings the counter starts from the default and is never stored.
DesignListCache::DesignListCache(std::filesystem::path folder, SettingsStore* settings)
    : file_(std::move(folder)),
      settings_(settings),
      sendCounter_(settings ? readInt(*settings, LanSettings::SendNumber, LanSettings::DefaultSendNumber)
                            : LanSettings::DefaultSendNumber) {}

namespace {

TEmbThumbnail entryOf(const SentDesign& sent, int sendNumber) {
  TEmbThumbnail entry;
  entry.sendNumber = sendNumber;
  entry.driveType = sent.driveType;
  // The entry is named by the base name of the file read, without its extension:
  // "/designs/rose.dst" names it "rose".
  entry.designName = std::filesystem::path(sent.readPath).stem().string();
  entry.machineAddress = sent.machineAddress;
  entry.machineHost = sent.machineHost;
  entry.designPath = sent.designPath;
  return entry;
}

}  // namespace

// Checks the same entry CountSentDesign builds; only its texts are measured against limits, so the
// send number given here does not matter.
bool DesignListCache::Storable(const SentDesign& sent) { return fitsDesignListReader(entryOf(sent, 0)); }

WriteResult DesignListCache::CountSentDesign(const SentDesign& sent) {
  DesignList list = file_.load();
  // The counter advances and is written to the settings whether or not the entry fits the cache or
  // the save succeeds; serialiseDesignList drops an entry that does not fit.
  sendCounter_ = nextSendNumber(sendCounter_);
  addSentDesign(list, entryOf(sent, sendCounter_));
  if (settings_) writeInt(*settings_, LanSettings::SendNumber, sendCounter_);
  return file_.save(list);
}

bool DesignListCache::confirm(std::optional<MachineDesign> design, const std::string& host, bool sidecarSent,
                              bool transferRunning) {
  // A frame too short to read returns false without touching the file.
  if (!design) return false;
  DesignList list = file_.load();
  const bool changed = confirmSentDesign(list, host, *design, sidecarSent);
  // The return value reports the change made to the loaded list even when that change is not
  // written.
  if (!transferRunning) file_.save(list);
  return changed;
}

bool DesignListCache::ConfirmSentDesign8(ByteView frame, const std::string& host, bool sidecarSent,
                                         bool transferRunning) {
  return confirm(readConfirmation8(frame), host, sidecarSent, transferRunning);
}

bool DesignListCache::ConfirmSentDesign16(ByteView frame, const std::string& host, bool sidecarSent,
                                          bool transferRunning) {
  return confirm(readConfirmation16(frame), host, sidecarSent, transferRunning);
}

std::optional<DesignListCache::Reconciled> DesignListCache::reconcile(const MachineDesignList& machine,
                                                                      const std::string& host, bool sidecarSent,
                                                                      bool transferRunning, DesignNumberWidth width) {
  // Checked here as well, so a list with no current design costs no file access.
  if (machine.current == 0) return std::nullopt;
  DesignList list = file_.load();
  Reconciled result;
  result.currentDesignPath = reconcileDesignList(list, host, machine, sidecarSent, width);
  if (!transferRunning) file_.save(list);
  return result;
}

std::optional<DesignListCache::Reconciled> DesignListCache::ReconcileDesignList8(ByteView frame,
                                                                                 const std::string& host,
                                                                                 bool sidecarSent,
                                                                                 bool transferRunning) {
  const auto machine = readPatternNames8(frame);
  // An unreadable frame gives nothing; a readable one whose current number is 0 is turned away by
  // reconcile.
  if (!machine) return std::nullopt;
  return reconcile(*machine, host, sidecarSent, transferRunning, DesignNumberWidth::Eight);
}

std::optional<DesignListCache::Reconciled> DesignListCache::ReconcileDesignList16(const MachineDesignList& machine,
                                                                                  const std::string& host,
                                                                                  bool sidecarSent,
                                                                                  bool transferRunning) {
  return reconcile(machine, host, sidecarSent, transferRunning, DesignNumberWidth::Sixteen);
}

DesignFileLookup DesignListCache::FindCurrentDesignFile(const std::string& host, std::int32_t number,
                                                        const std::string& name, std::int32_t stitches) {
  DesignList list = file_.load();
  DesignFileLookup lookup = findCurrentDesignFile(list, host, number, name, stitches);
  // Written back even when nothing was found: a damaged tail leaves the file this way.
  if (!lookup.suspended) file_.save(list);
  return lookup;
}
