#pragma once
// What the viewer tests share: a temporary folder, in-memory settings and fixed disks, and the
// host the viewer gets from them.

#include <QString>

#include <filesystem>

#include "common/core/Settings.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/support/TempFolder.h"

inline QString qPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

struct ViewerFixture {
  TempFolder dir;
  MemorySettingsStore settings;
  FakeVolumes volumes{DriveKind::Fixed};

  ViewerHost baseHost() {
    ViewerHost h;
    h.settings = &settings;
    h.volumes = &volumes;
    h.startFolder = qPath(dir / "start");
    return h;
  }
};
