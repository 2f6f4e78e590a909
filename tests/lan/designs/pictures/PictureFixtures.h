#pragma once
// Small hand-made designs written as real files for the picture tests.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

#include "common/core/Bytes.h"
#include "common/core/LanSettings.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/SidecarPath.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeEncoder.h"
#include "common/formats/ThreadPalette.h"
#include "common/formats/ThumbnailGeometry.h"
#include "common/services/QtSettingsStore.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace pictures_test {

// Moves by (dx, dy) in pieces of at most 121 units, as stitches.
inline void moveBy(StitchList& list, int dx, int dy) {
  while (dx != 0 || dy != 0) {
    const int stepX = dx > 121 ? 121 : (dx < -121 ? -121 : dx);
    const int stepY = dy > 121 ? 121 : (dy < -121 ? -121 : dy);
    list.Append(StitchRecord::Move(stepX, stepY));
    dx -= stepX;
    dy -= stepY;
  }
}

// One colour block: right by `width`, then up by `height`, then the end.
inline StitchList cornerDesign(int width, int height) {
  StitchList list;
  list.Append(StitchRecord::ColourChange(1));
  moveBy(list, width, 0);
  moveBy(list, 0, height);
  list.Append(StitchRecord::End());
  return list;
}

inline std::filesystem::path writeTap(const TempFolder& folder, const std::string& name, const StitchList& list) {
  const std::filesystem::path path = folder / name;
  writeTapeFile(list, TapeDialect::Zorvo, path);
  return path;
}

// A .dst: its 512-byte header, then the records in the form .dst files use.
inline std::filesystem::path writeDst(const TempFolder& folder, const std::string& name, const StitchList& list) {
  Bytes bytes = tajimaHeader();
  const Bytes body = encodeTape(list, TapeDialect::Zorvo);
  bytes.insert(bytes.end(), body.begin(), body.end());
  const std::filesystem::path path = folder / name;
  writeBytes(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

// A design whose first block is sewn with `needle`, as its sidecar says.
inline std::filesystem::path writeTapWithNeedle(const TempFolder& folder, const std::string& name,
                                                const StitchList& list, int needle) {
  const std::filesystem::path path = writeTap(folder, name, list);
  SidecarHeader sidecar = SidecarHeader::Default(name);
  sidecar.SetEntry(1, ColorChangeEntry{static_cast<std::uint8_t>(needle), 0});
  writeBytes(sidecarPathFor(path), std::string(sidecar.Data().begin(), sidecar.Data().end()));
  return path;
}

// A needle's colour in the LAN program's own settings file ([NDLCOL] NdlColN), as the operator
// sets it; gone again with the object.
class ProgramNeedleColour {
 public:
  ProgramNeedleColour(int needle, int colour) : needle_(needle) { set(colour); }
  ~ProgramNeedleColour() {
    auto settings = openLanSettings();
    const auto key = LanSettings::NdlColKey(needle_);
    settings->remove(key.section, key.name);
    settings->sync();
  }
  void set(int colour) {
    auto settings = openLanSettings();
    writeInt(*settings, LanSettings::NdlColKey(needle_), colour);
    settings->sync();
  }

 private:
  int needle_;
};

// How a palette entry shows in a picture.
inline std::uint32_t paletteEntryPixel(int entry) { return surfacePixelOf(ThreadPalette[static_cast<std::size_t>(entry)]); }

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Runs the event loop until `done` holds or 20 s have passed.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 20000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace pictures_test
