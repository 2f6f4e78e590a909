#pragma once
// Pattern windows in the running main window over real pattern files in a temporary folder:
// the fixture the pattern window tests share, and a flower of four petals to open.

#include <QDir>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/formats/DriveKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/patterns/TViewForm.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/support/TempFolder.h"

namespace patterntest {

using R = StitchRecord;
using zorvolink::PatternWindows;
using zorvolink::TViewForm;

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A flower of four coloured petals, about 60 x 60 mm, with jumps between the petals.
inline StitchList flower() {
  StitchList list;
  const int colours[] = {2, 37, 86, 150};
  const int directions[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  list.Append(R::ColourChange(static_cast<std::uint8_t>(colours[0])));
  for (int petal = 0; petal < 4; ++petal) {
    if (petal > 0) list.Append(R::ColourChange(static_cast<std::uint8_t>(colours[petal])));
    const int dx = directions[petal][0], dy = directions[petal][1];
    for (int i = 0; i < 30; ++i) {
      const int side = (i % 2 == 0) ? 40 : -40;
      list.Append(R::Move(dx * 10 + dy * side, dy * 10 + dx * side));
    }
    list.Append(R::JumpMarker());
    list.Append(R::Move(-dx * 100, -dy * 100));
    list.Append(R::JumpMarker());
    list.Append(R::Move(-dx * 100, -dy * 100));
    list.Append(R::JumpMarker());
    list.Append(R::Move(-dx * 100, -dy * 100));
  }
  list.Append(R::End());
  return list;
}

class PatternWindowFixture : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.patterns = nullptr;
    options.volumes = &drives;
    // The save dialog of a Yes to saving is cancelled (the save tests choose names themselves).
    options.saveDialog = [](TMainForm&, const QString&) { return QString(); };
    options.makePatterns = [](TMainForm& form) -> std::unique_ptr<PatternFiles> {
      return std::make_unique<PatternWindows>(*form.mdiArea, form, [&form] { return form.PatternReadContext(); });
    };
  }
  PatternWindows& windows(TMainForm& form) { return static_cast<PatternWindows&>(form.patternFiles()); }
  QString pattern(const std::string& name, const StitchList& list) {
    const auto path = folder_ / name;
    EXPECT_TRUE(writeTapeFile(list, TapeDialect::Zorvo, path).ok);
    return QString::fromStdString(path.string());
  }
  // The pattern's sidecar with needles 1, 3, 6 and 9 for its four blocks (their colours come
  // from the needle colour settings).
  void sidecarFor(const std::string& name, SidecarHeader sidecar) {
    const int needles[] = {1, 3, 6, 9};
    for (int block = 1; block <= 4; ++block) {
      ColorChangeEntry entry;
      entry.b0 = static_cast<std::uint8_t>(needles[block - 1]);
      sidecar.SetEntry(block, entry);
    }
    writeBytes(folder_ / name, Bytes(sidecar.Data().begin(), sidecar.Data().end()));
  }
  static void saveShot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral("/tmp/pattern-shots"));
    widget.grab().save(QStringLiteral("/tmp/pattern-shots/") + name);
  }

  TempFolder folder_;
  FixedDrives drives;
};

}  // namespace patterntest
