#pragma once
// The design-list cache as the machine windows use it: every operation loads the file,
// changes the list and writes it back, so the windows of all machines share one cache and
// no window trusts a list it read earlier. Also keeps the program's count of designs sent
// (SendCounter): the program's one cache (DesignListCacheService) is its only owner.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/core/Bytes.h"
#include "common/protocol/transfer/DesignListCacheFile.h"
#include "common/protocol/transfer/DesignListOperations.h"

class SettingsStore;

// What a send records.
struct SentDesign {
  std::string designPath;  // as handed to the send
  std::string readPath;    // the file the blocks are read from; its base name names the entry
  std::string machineAddress;
  std::string machineHost;
  std::int32_t driveType = 0;
};

class DesignListCache {
 public:
  // settings keeps the send counter (DSENDNUM psendnum); may be null in tests.
  DesignListCache(std::filesystem::path folder, SettingsStore* settings);

  const DesignListCacheFile& file() const { return file_; }
  // The program's own cache: read once, then kept in memory (see DesignListCacheFile).
  void keepInMemory(bool keep) { file_.keepInMemory(keep); }
  int sendCounter() const { return sendCounter_; }

  // A new pending entry for this send, numbered with the next send counter. An entry that the
  // cache cannot hold (a text over its limit, such as a path over 259 bytes) is counted but
  // not stored: see Storable().
  WriteResult CountSentDesign(const SentDesign& sent);
  // Whether the entry of this send fits the cache's limits.
  static bool Storable(const SentDesign& sent);

  // M "PPE" / M "PPF". While the window's own transfer runs the change is not written (and is
  // lost at the next load), as the machine windows have always done.
  bool ConfirmSentDesign8(ByteView frame, const std::string& host, bool sidecarSent, bool transferRunning);
  bool ConfirmSentDesign16(ByteView frame, const std::string& host, bool sidecarSent, bool transferRunning);

  struct Reconciled {
    std::optional<std::string> currentDesignPath;  // set: the thumbnail shows this file
  };
  // M "PPN". Nothing (and no file access) when the frame names no current design.
  std::optional<Reconciled> ReconcileDesignList8(ByteView frame, const std::string& host, bool sidecarSent,
                                                 bool transferRunning);
  // The last M "PPM" page: the machine's list as the window collected it.
  std::optional<Reconciled> ReconcileDesignList16(const MachineDesignList& machine, const std::string& host,
                                                  bool sidecarSent, bool transferRunning);

  // A status frame M "PI" names the machine's current design.
  DesignFileLookup FindCurrentDesignFile(const std::string& host, std::int32_t number, const std::string& name,
                                         std::int32_t stitches);

 private:
  bool confirm(std::optional<MachineDesign> design, const std::string& host, bool sidecarSent, bool transferRunning);
  std::optional<Reconciled> reconcile(const MachineDesignList& machine, const std::string& host, bool sidecarSent,
                                      bool transferRunning, DesignNumberWidth width);

  DesignListCacheFile file_;
  SettingsStore* settings_;
  int sendCounter_;
};
